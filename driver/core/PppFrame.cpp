/*
 * Packs packets into flagged, byte-stuffed frames and unpacks a received byte stream, with one
 * table-driven 16-bit FCS serving both directions. The encoder finishes in a single call and keeps
 * no state. The receiver needs a buffer attached first, then carries its length, running FCS and
 * escape state from one Feed to the next. Each flag hands what has gathered to EndFrame, which
 * checks it, strips it and calls the sink.
 */
#include "PppFrame.h"

namespace kivra {

namespace {

// Entry b is the register after b has been shifted out through eight steps, low bit first, so one
// lookup does the work of eight.
struct FcsTable {
    u16 v[256];
    constexpr FcsTable() : v()
    {
        for (u32 b = 0; b < 256; b++) {
            u32 r = b;
            for (int i = 0; i < 8; i++)
                r = (r & 1) ? (r >> 1) ^ 0x8408 : r >> 1;
            v[b] = (u16)r;
        }
    }
};
constexpr FcsTable g_fcs;

} // namespace

u16 PppFcs16(u16 fcs, const u8* data, u32 length)
{
    while (length--)
        fcs = (u16)((fcs >> 8) ^ g_fcs.v[(fcs ^ *data++) & 0xFF]);
    return fcs;
}

void PppTxMap::Reset()
{
    MemZero(bits, sizeof bits);
    bits[0] = 0xFFFFFFFF;
    bits[PppEscape >> 5] |= 1u << (PppEscape & 31);
    bits[PppFlag >> 5] |= 1u << (PppFlag & 31);
}

u32 PppFrameEncode(const u8* packet, u32 length, const PppTxMap& map, bool allControl, u8* out,
                   u32 room)
{
    // Every byte may double, plus two flags and an FCS that may double too.
    if (room < 2 || length > (room - 6) / 2)
        return 0;
    u8* p = out;
    *p++ = PppFlag;
    u16 fcs = PppFcsInit;
    auto put = [&](u8 b) {
        if (map.Escaped(b) || (allControl && b < 0x20)) {
            *p++ = PppEscape;
            *p++ = (u8)(b ^ 0x20);
        } else {
            *p++ = b;
        }
    };
    for (u32 i = 0; i < length; i++) {
        u8 b = packet[i];
        fcs = (u16)((fcs >> 8) ^ g_fcs.v[(fcs ^ b) & 0xFF]);
        put(b);
    }
    // The complement goes out low byte first; a receiver that runs its FCS over these two bytes as
    // well then ends at PppFcsGood.
    fcs ^= 0xFFFF;
    put((u8)fcs);
    put((u8)(fcs >> 8));
    *p++ = PppFlag;
    return (u32)(p - out);
}

void CPppReceiver::Attach(u8* buffer, u32 size)
{
    m_buffer = buffer;
    m_size = size;
    Reset();
}

void CPppReceiver::Reset()
{
    m_length = 0;
    m_fcs = PppFcsInit;
    m_escaped = false;
    m_tooLong = false;
}

void CPppReceiver::EndFrame(IPppFrameSink& sink)
{
    u32 length = m_length;
    // Six bytes, FCS included, is the least accepted. A flag straight after an escape aborts the
    // frame.
    bool good = !m_tooLong && !m_escaped && length > 5 && m_fcs == PppFcsGood;
    if (length && !good)
        m_discarded++;
    // Done before the sink runs, so the next frame starts clean whichever way this one ends.
    Reset();
    if (!good)
        return;
    length -= 2;
    const u8* p = m_buffer;
    if (p[0] == 0xFF && p[1] == 0x03) {
        p += 2;
        length -= 2;
    }
    u16 protocol;
    // A compressed protocol is a single odd byte, such as 0x21; a full one has an even first byte
    // and an odd second, such as 0xC0 0x21.
    if (p[0] & 1) {
        protocol = p[0];
        p++;
        length--;
    } else {
        if (length < 2 || !(p[1] & 1)) {
            m_discarded++;
            return;
        }
        protocol = GetBe16(p);
        p += 2;
        length -= 2;
    }
    sink.OnFrame(protocol, p, length);
}

void CPppReceiver::Feed(const u8* data, u32 length, IPppFrameSink& sink)
{
    if (!m_buffer)
        return;
    // The state lives in locals while bytes stream through: stores into the
    // frame buffer could otherwise alias it and force it back to memory.
    u32 limit = m_mru + 6 < m_size ? m_mru + 6 : m_size;
    u8* buffer = m_buffer;
    const u32 accm = m_accm;
    u32 n = m_length;
    u16 fcs = m_fcs;
    bool escaped = m_escaped, tooLong = m_tooLong;
    for (u32 i = 0; i < length; i++) {
        u8 b = data[i];
        if (b == PppFlag) {
            // EndFrame reads the members, so the locals are written back first; it resets the
            // members, and the locals follow below.
            m_length = n;
            m_fcs = fcs;
            m_escaped = escaped;
            m_tooLong = tooLong;
            EndFrame(sink);
            n = 0;
            fcs = PppFcsInit;
            escaped = tooLong = false;
            continue;
        }
        // The sender escapes the characters in this map, so a bare one was added by the line. It
        // is left out of the FCS and does not use up a pending escape.
        if (b < 0x20 && ((accm >> b) & 1))
            continue;
        if (b == PppEscape) {
            escaped = true;
            continue;
        }
        if (escaped) {
            b ^= 0x20;
            escaped = false;
        }
        // The rest of an overlong frame is skipped up to the next flag, where EndFrame counts it
        // once.
        if (n >= limit) {
            tooLong = true;
            continue;
        }
        buffer[n++] = b;
        fcs = (u16)((fcs >> 8) ^ g_fcs.v[(fcs ^ b) & 0xFF]);
    }
    m_length = n;
    m_fcs = fcs;
    m_escaped = escaped;
    m_tooLong = tooLong;
}

} // namespace kivra
