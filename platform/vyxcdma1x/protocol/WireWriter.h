// Builds one frame: the length word is filled in when the frame is taken.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vyxwire {

class CWireWriter {
public:
    CWireWriter(uint8_t type, uint32_t seq);

    void U8(uint8_t v) { m_data.push_back(v); }
    void U32(uint32_t v);
    void Bytes(const std::string& bytes);
    void Bytes(const void* data, size_t length);
    // Texts longer than 255 bytes are cut; names never come near that.
    void ShortText(const std::string& text);
    void Raw(const void* data, size_t length);

    // The finished frame, length word included.
    std::vector<uint8_t> Take();

private:
    std::vector<uint8_t> m_data;
};

}  // namespace vyxwire
