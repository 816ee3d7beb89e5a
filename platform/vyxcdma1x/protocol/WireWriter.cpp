// Frame building; see WireFormat.h for the layout.
#include "WireWriter.h"

#include "WireFormat.h"

namespace vyxwire {

// Builds a frame in one growing buffer. The constructor leaves four bytes for the length word
// ahead of type and sequence, the appends follow, and Take fills in the size without those four. A
// 3-byte body gives 12 bytes in total and a length word of 8. Take moves the buffer out, so it
// comes last.
CWireWriter::CWireWriter(uint8_t type, uint32_t seq)
{
    m_data.resize(4);
    U8(type);
    U32(seq);
}

void CWireWriter::U32(uint32_t v)
{
    uint8_t b[4];
    PutLE32(b, v);
    m_data.insert(m_data.end(), b, b + 4);
}

void CWireWriter::Bytes(const std::string& bytes)
{
    Bytes(bytes.data(), bytes.size());
}

void CWireWriter::Bytes(const void* data, size_t length)
{
    U32((uint32_t)length);
    Raw(data, length);
}

void CWireWriter::ShortText(const std::string& text)
{
    size_t length = text.size() > 255 ? 255 : text.size();
    U8((uint8_t)length);
    Raw(text.data(), length);
}

void CWireWriter::Raw(const void* data, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_data.insert(m_data.end(), p, p + length);
}

std::vector<uint8_t> CWireWriter::Take()
{
    PutLE32(m_data.data(), (uint32_t)(m_data.size() - 4));
    return std::move(m_data);
}

}  // namespace vyxwire
