// One notification record as the library hands it to the callback: word 0
// the id, the payload from byte 4. Zero-filled and long enough for every
// field its kind names, so the program never reads past its end.
#pragma once

#include <cstdint>
#include <string>

namespace zjmodem {

class CNotifyRecord {
public:
    explicit CNotifyRecord(uint32_t id, size_t minimum = 64);

    CNotifyRecord& Word(size_t offset, uint32_t value);
    CNotifyRecord& Half(size_t offset, uint16_t value);
    // A zero-terminated text at offset; cut so the record stays bounded.
    CNotifyRecord& Text(size_t offset, const std::string& text, size_t maxLength = 255);

    uint32_t Id() const;
    const std::string& Bytes() const { return m_bytes; }

private:
    void Reserve(size_t end);
    std::string m_bytes;
};

}  // namespace zjmodem
