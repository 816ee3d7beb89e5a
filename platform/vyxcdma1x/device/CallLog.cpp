// Call log storage.
#include "CallLog.h"

namespace zjmodem {

void CCallLog::Add(std::string line)
{
    // At the default limit of 5000 lines the oldest goes before the new one is added.
    if (m_lines.size() >= m_capacity)
        m_lines.pop_front();
    m_lines.push_back(std::move(line));
}

std::string CCallLog::Text() const
{
    std::string text;
    for (const std::string& line : m_lines)
        text += line + "\n";
    return text;
}

}  // namespace zjmodem
