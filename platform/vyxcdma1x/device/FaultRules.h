// Faults a test asks for, per library function: answer with a given code,
// answer late, or not at all; for the next N calls or until cleared,
// optionally only after some calls have gone through untouched.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zjmodem {

struct Fault {
    bool fail = false;      // answer with code instead of doing the work
    uint32_t code = 0;
    uint32_t delayMs = 0;   // answer this much later
    bool noAnswer = false;  // never answer; the caller's time-out runs out
    uint32_t count = 0;     // calls left; 0 = until cleared
    uint32_t after = 0;     // calls that pass untouched before the fault starts
};

class CFaultRules {
public:
    void Set(const std::string& function, const Fault& fault) { m_rules[function] = fault; }
    void Clear(const std::string& function) { m_rules.erase(function); }
    void ClearAll() { m_rules.clear(); }

    // The fault for this call, used up by one; false when there is none.
    bool Take(const std::string& function, Fault* fault);

private:
    std::map<std::string, Fault> m_rules;
};

}  // namespace zjmodem
