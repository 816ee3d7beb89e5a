// The library calls the tests' simulated modem answered, read back as the
// models' tests compare them: each "Name(arguments; t=...)" without its
// result, for the calls whose names begin with the prefix.
#pragma once

#include <cstring>
#include <string>
#include <vector>

inline std::vector<std::string> ModemCallsNamed(const std::vector<std::string>& log, const char* prefix)
{
    std::vector<std::string> calls;
    for (const std::string& line : log) {
        size_t from = line.find("Vyx");
        if (from != std::string::npos && line.compare(from, strlen(prefix), prefix) == 0)
            calls.push_back(line.substr(from, line.find(" ->", from) - from));
    }
    return calls;
}
