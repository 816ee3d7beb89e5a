// TCP/IP header compression over a slow serial link (Van Jacobson, RFC
// 1144): the compressor keeps the last header sent on each connection and
// sends only what changed; the decompressor rebuilds headers from its own
// copy. Both sides number their connections in slots.
#pragma once

#include "PppFrame.h"

namespace kivra {

enum {
    PppProtoIp = 0x0021,
    PppProtoVjCompressed = 0x002D,
    PppProtoVjUncompressed = 0x002F,
    VjMaxSlots = 255,
    VjMaxHeader = 128,          // IP and TCP headers with their options
    VjDefaultSlots = 16,
};

struct VjSlot {
    u8 header[VjMaxHeader];
    u32 headerLength;
    u32 lastUse;
    bool used;
    bool toss;                  // receive side: drop until the peer resends in full
};

class CVjCompressor {
public:
    void Init(u32 slots, bool compressSlotId);
    // Compresses the TCP/IP packet `packet` of `length` bytes in place when
    // it can: answers the protocol to send it under and the new start and
    // length (the compressed header is built in front of the data).
    u16 Compress(u8* packet, u32 length, u8** start, u32* newLength);

private:
    VjSlot m_slot[VjMaxSlots];
    u32 m_slots = 0;
    bool m_compressSlotId = false;
    u32 m_lastSent = 0xFFFFFFFF;
    u32 m_clock = 0;
};

class CVjDecompressor {
public:
    void Init(u32 slots);
    // Rebuilds a packet of protocol 0x002D or 0x002F into `out` (`room`
    // bytes): answers its length, or 0 for a packet that is tossed.
    u32 Uncompress(u16 protocol, const u8* packet, u32 length, u8* out, u32 room);
    // A frame was lost: compressed packets are dropped until the peer sends
    // the next header in full.
    void Toss();

private:
    VjSlot m_slot[VjMaxSlots];
    u32 m_slots = 0;
    u32 m_lastReceived = 0;
    bool m_haveLast = false;
};

} // namespace kivra
