// The modem's AT commands: one interpreter answers both the library's
// VyxAtCmd and the modem's serial side, so both see the same modem.
#pragma once

#include <string>
#include <vector>

#include "ModemState.h"

namespace zjmodem {

struct AtAnswer {
    bool silent = false;                // nothing comes back at all
    std::vector<std::string> pieces;    // sent one after the other
    std::string Whole() const;
};

class CAtInterpreter {
public:
    explicit CAtInterpreter(CModemState& state) : m_state(state) {}

    // lineText is one command as received, its carriage return removed.
    AtAnswer Answer(const std::string& lineText);

private:
    CModemState& m_state;
    bool m_echo = false;    // "ATE1"; a power cycle turns it off
};

}  // namespace zjmodem
