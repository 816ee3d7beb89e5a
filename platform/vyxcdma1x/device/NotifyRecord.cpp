// Record building; sizes grow in whole words.
#include "NotifyRecord.h"

#include "WireFormat.h"

namespace zjmodem {

// Builds a little-endian record in a growing byte string: every setter first has Reserve lengthen
// it with zeros, so fields may be set in any order. The floor of four bytes keeps Id readable
// whatever minimum is given.
CNotifyRecord::CNotifyRecord(uint32_t id, size_t minimum)
{
    Reserve(minimum < 4 ? 4 : minimum);
    Word(0, id);
}

void CNotifyRecord::Reserve(size_t end)
{
    // Rounds up to a multiple of four and never shrinks: a five-letter text at offset 4 ends at 10
    // with its zero, so 12 bytes are held.
    end = (end + 3) & ~(size_t)3;
    if (m_bytes.size() < end)
        m_bytes.resize(end, '\0');
}

CNotifyRecord& CNotifyRecord::Word(size_t offset, uint32_t value)
{
    Reserve(offset + 4);
    vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&m_bytes[offset]), value);
    return *this;
}

CNotifyRecord& CNotifyRecord::Half(size_t offset, uint16_t value)
{
    Reserve(offset + 2);
    vyxwire::PutLE16(reinterpret_cast<uint8_t*>(&m_bytes[offset]), value);
    return *this;
}

CNotifyRecord& CNotifyRecord::Text(size_t offset, const std::string& text, size_t maxLength)
{
    size_t length = text.size() < maxLength ? text.size() : maxLength;
    Reserve(offset + length + 1);
    m_bytes.replace(offset, length, text, 0, length);
    m_bytes[offset + length] = '\0';
    return *this;
}

uint32_t CNotifyRecord::Id() const
{
    return vyxwire::GetLE32(reinterpret_cast<const uint8_t*>(m_bytes.data()));
}

}  // namespace zjmodem
