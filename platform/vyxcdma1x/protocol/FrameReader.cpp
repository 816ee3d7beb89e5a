// Frame cutting: the declared length is checked before anything is kept.
#include "FrameReader.h"

#include "WireFormat.h"

namespace vyxwire {

// Collects incoming bytes in m_pending, hands each complete frame to the handler in stream order,
// and keeps a partial tail for the next call. Body pointers point into m_pending, so they hold
// only while the handler runs. A length word of 12 consumes 16 bytes and leaves a 7-byte body.
bool CFrameReader::Feed(const uint8_t* data, size_t length)
{
    if (m_broken)
        return false;
    m_pending.insert(m_pending.end(), data, data + length);
    size_t used = 0;
    while (m_pending.size() - used >= 4) {
        uint32_t declared = GetLE32(&m_pending[used]);
        if (declared < kFrameHeader || declared > kMaxFrame) {
            m_broken = true;
            m_pending.clear();
            return false;
        }
        if (m_pending.size() - used - 4 < declared)
            break;
        const uint8_t* frame = &m_pending[used + 4];
        Frame out;
        out.type = frame[0];
        out.seq = GetLE32(frame + 1);
        out.body = frame + kFrameHeader;
        out.bodyLength = declared - kFrameHeader;
        used += 4 + declared;
        m_handler(out);
        // The handler may have called Break(), so frames already buffered behind this one are
        // dropped undelivered.
        if (m_broken) {
            m_pending.clear();
            return false;
        }
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + used);
    return true;
}

}  // namespace vyxwire
