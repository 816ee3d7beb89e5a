// The test-control commands: set and read the modem's state, inject network
// events, make library functions fail or answer late, read the call log.
// A command is a list of words, so texts with blanks need no quoting.
#pragma once

#include <string>
#include <vector>

namespace zjmodem {

class CDevice;
struct ControlAnswer;

class CControlInterpreter {
public:
    explicit CControlInterpreter(CDevice& device) : m_device(device) {}

    ControlAnswer Run(const std::vector<std::string>& args);

    // One line per command, for "help" and the command-line tool.
    static std::string Help();

private:
    using Args = std::vector<std::string>;

    ControlAnswer Get(const Args& a);
    ControlAnswer Set(const Args& a);
    ControlAnswer Dump(const Args& a);
    ControlAnswer Factory(const Args& a);
    ControlAnswer Fault(const Args& a);
    ControlAnswer Clear(const Args& a);
    ControlAnswer Log(const Args& a);
    ControlAnswer Sessions(const Args& a);
    ControlAnswer List(const Args& a);
    ControlAnswer Event(const Args& a);
    ControlAnswer Shutdown(const Args& a);
    ControlAnswer Ping(const Args& a);
    ControlAnswer HelpCommand(const Args& a);
    ControlAnswer Usb(const Args& a);
    ControlAnswer Serial(const Args& a);
    ControlAnswer SessionPassword(const Args& a);

    ControlAnswer RawNotify(const Args& a);
    ControlAnswer Position(const Args& a);
    ControlAnswer ExtIo(const Args& a);

    CDevice& m_device;
};

}  // namespace zjmodem
