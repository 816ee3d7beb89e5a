// The test-control client of the simulated modem, for GoogleTest (under
// Wine and natively) and for the command-line tool. One command at a time;
// each is a list of words as the "help" command lists them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "WireSocket.h"

class CModemControl {
public:
    bool Connect(uint16_t port, uint32_t timeoutMs = 3000);
    void Close() { m_socket.Close(); }
    bool IsConnected() const { return m_socket.IsOpen(); }

    // True when the modem did it. reply receives its answer text, or the
    // reason it refused, or why it could not be reached.
    bool Command(const std::vector<std::string>& words, std::string* reply = nullptr);
    const std::string& LastReply() const { return m_lastReply; }

    bool Set(const std::string& name, const std::string& value);
    std::string Get(const std::string& name);
    bool Event(const std::vector<std::string>& words);
    bool Fail(const std::string& function, uint32_t code, uint32_t count = 0);
    // The fault starts once nAfter calls have gone through.
    bool FailAfter(const std::string& function, uint32_t nAfter, uint32_t code, uint32_t count);
    bool Delay(const std::string& function, uint32_t ms, uint32_t count = 0);
    bool NoAnswer(const std::string& function, uint32_t count = 0);
    bool ClearFaults();
    // The calls the library made, one line each, oldest first.
    std::vector<std::string> Log();
    bool ClearLog();
    bool Shutdown();

private:
    CWireSocket m_socket;
    uint32_t m_seq = 0;
    std::string m_lastReply;
};
