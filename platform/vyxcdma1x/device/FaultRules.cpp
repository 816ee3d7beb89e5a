// Counting faults down as the calls come.
#include "FaultRules.h"

namespace zjmodem {

bool CFaultRules::Take(const std::string& function, Fault* fault)
{
    auto it = m_rules.find(function);
    if (it == m_rules.end())
        return false;
    if (it->second.after > 0) {
        --it->second.after;
        return false;
    }
    *fault = it->second;
    if (it->second.count > 0 && --it->second.count == 0)
        m_rules.erase(it);
    return true;
}

}  // namespace zjmodem
