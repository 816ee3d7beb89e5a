// Each read checks what remains first, then subtracts, then reads.
#include "WireReader.h"

#include "WireFormat.h"

namespace vyxwire {

// Walks a cursor through one frame body, with every field read going through Take. A string's
// length prefix is read first, and its bytes are then claimed by the same check as a number's. A
// prefix of 10 with 6 bytes left fails the reader and yields an empty string.
bool CWireReader::Take(size_t count, const uint8_t** at)
{
    if (!m_ok || count > m_left) {
        Fail();
        return false;
    }
    *at = m_data;
    m_data += count;
    m_left -= count;
    return true;
}

uint8_t CWireReader::U8()
{
    const uint8_t* p;
    return Take(1, &p) ? *p : 0;
}

uint32_t CWireReader::U32()
{
    const uint8_t* p;
    return Take(4, &p) ? GetLE32(p) : 0;
}

std::string CWireReader::Bytes(uint32_t maxLength)
{
    uint32_t length = U32();
    if (length > maxLength) {
        Fail();
        return std::string();
    }
    const uint8_t* p;
    if (!Take(length, &p))
        return std::string();
    return std::string(reinterpret_cast<const char*>(p), length);
}

std::string CWireReader::ShortText()
{
    uint8_t length = U8();
    const uint8_t* p;
    if (!Take(length, &p))
        return std::string();
    return std::string(reinterpret_cast<const char*>(p), length);
}

}  // namespace vyxwire
