// The calls the program made, as the modem saw them, for tests to read back.
// Bounded: the oldest lines go first.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace zjmodem {

class CCallLog {
public:
    explicit CCallLog(size_t capacity = 5000) : m_capacity(capacity) {}

    void Add(std::string line);
    void Clear() { m_lines.clear(); }
    // Every line, oldest first, each ended by a newline.
    std::string Text() const;
    size_t Size() const { return m_lines.size(); }

private:
    size_t m_capacity;
    std::deque<std::string> m_lines;
};

}  // namespace zjmodem
