// kivrahost's own source of the driver's parameters, in place of the
// adapter's registry key: NAME=VALUE texts under the registry's value names.
// Integers are read as NdisReadConfiguration reads a string value, decimal
// or hexadecimal as the reader asks; a value that is no number is absent.
#pragma once

#include "KivraParams.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

class CHostConfig : public kivra::IKivraConfig {
public:
    // False for a text without "=".
    bool Add(const std::string& assignment)
    {
        size_t equals = assignment.find('=');
        if (equals == std::string::npos || equals == 0)
            return false;
        m_values[assignment.substr(0, equals)] = assignment.substr(equals + 1);
        return true;
    }
    void Set(const std::string& name, const std::string& value) { m_values[name] = value; }
    void Remove(const std::string& name) { m_values.erase(name); }
    // A source that cannot be opened, as a missing configuration key.
    void SetUnavailable(bool unavailable) { m_unavailable = unavailable; }

    bool Open() override { return !m_unavailable; }
    void Close() override {}
    kivra::ConfigRead ReadInteger(const char* name, bool hexadecimal, kivra::u32* value) override
    {
        auto it = m_values.find(name);
        if (it == m_values.end() || it->second.empty())
            return kivra::ConfigAbsent;
        char* end;
        unsigned long n = strtoul(it->second.c_str(), &end, hexadecimal ? 16 : 10);
        if (*end)
            return kivra::ConfigAbsent;
        *value = (kivra::u32)n;
        return kivra::ConfigFound;
    }
    kivra::ConfigRead ReadString(const char* name, char* text, kivra::u32 size) override
    {
        auto it = m_values.find(name);
        if (it == m_values.end())
            return kivra::ConfigAbsent;
        const std::string& v = it->second;
        size_t n = v.size() < size - 1 ? v.size() : size - 1;
        memcpy(text, v.data(), n);
        text[n] = 0;
        return v.size() < size ? kivra::ConfigFound : kivra::ConfigTooLong;
    }

private:
    std::map<std::string, std::string> m_values;
    bool m_unavailable = false;
};
