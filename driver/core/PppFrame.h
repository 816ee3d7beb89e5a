// Asynchronous HDLC-like framing of PPP: the 16-bit frame check sequence,
// the encoder that escapes a packet into one flagged frame, and the
// receiver that takes the modem's bytes in any pieces and hands each good
// frame on.
#pragma once

#include "KivraTypes.h"

namespace kivra {

enum {
    PppFlag = 0x7E,
    PppEscape = 0x7D,
    PppFcsInit = 0xFFFF,
    PppFcsGood = 0xF0B8,
    PppDefaultMru = 1500,
    PppMinMru = 128,
    PppRxSlack = 132,           // the receive buffer is MRU + this
};

u16 PppFcs16(u16 fcs, const u8* data, u32 length);

// A comparison of our own: the kernel exports no memcmp.
inline bool BytesEqual(const u8* a, const u8* b, u32 n)
{
    while (n--)
        if (*a++ != *b++)
            return false;
    return true;
}

// The transmit map: one bit per byte value that is sent escaped.
struct PppTxMap {
    u32 bits[8];
    void SetControl(u32 map) { bits[0] = map; }
    bool Escaped(u8 b) const { return (bits[b >> 5] >> (b & 31)) & 1; }
    // All 32 control characters escaped, 0x7D and 0x7E always.
    void Reset();
};

// Frames `length` bytes of packet (address, control, protocol and
// information as they go on the line) into `out`: flag, escaped bytes,
// escaped FCS, flag. With `allControl` every byte below 0x20 is escaped
// whatever the map says. Answers the frame's length, or 0 when it would
// not fit in `room`.
u32 PppFrameEncode(const u8* packet, u32 length, const PppTxMap& map, bool allControl, u8* out,
                   u32 room);

// Where each received frame goes: the protocol and its information, with
// the FCS, address and control fields already taken off.
class IPppFrameSink {
public:
    virtual void OnFrame(u16 protocol, const u8* info, u32 length) = 0;

protected:
    ~IPppFrameSink() {}
};

class CPppReceiver {
public:
    // `buffer` holds `size` bytes and stays the caller's; frames longer than
    // MRU + 6 are dropped whatever room it has.
    void Attach(u8* buffer, u32 size);
    void SetMru(u32 mru) { m_mru = mru; }
    u32 Mru() const { return m_mru; }
    void SetAccm(u32 accm) { m_accm = accm; }
    u32 Accm() const { return m_accm; }
    void Reset();
    void Feed(const u8* data, u32 length, IPppFrameSink& sink);
    u32 Discarded() const { return m_discarded; }

private:
    void EndFrame(IPppFrameSink& sink);

    u8* m_buffer = nullptr;
    u32 m_size = 0;
    u32 m_mru = PppDefaultMru;
    u32 m_accm = 0xFFFFFFFF;
    u32 m_length = 0;
    u16 m_fcs = PppFcsInit;
    bool m_escaped = false;
    bool m_tooLong = false;
    u32 m_discarded = 0;
};

} // namespace kivra
