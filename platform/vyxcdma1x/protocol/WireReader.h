// Reads the fields of one frame body. The error is sticky: once a read runs
// past the end, every later read gives a harmless default and Ok() is false,
// so a decoder checks once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vyxwire {

class CWireReader {
public:
    CWireReader(const uint8_t* data, size_t length) : m_data(data), m_left(length) {}

    uint8_t U8();
    uint32_t U32();
    // A u32 length, then that many bytes; refused when longer than maxLength.
    std::string Bytes(uint32_t maxLength);
    // A u8 length, then the text.
    std::string ShortText();

    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_ok && m_left == 0; }
    size_t Left() const { return m_left; }
    void Fail() { m_ok = false; m_left = 0; }

private:
    bool Take(size_t count, const uint8_t** at);

    const uint8_t* m_data;
    size_t m_left;
    bool m_ok = true;
};

}  // namespace vyxwire
