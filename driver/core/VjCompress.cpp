// The compressed header: a change mask, the slot when it changed (or always
// without slot-id compression), the TCP checksum, then the deltas of the
// fields the mask names. A delta of 1..255 is one byte; others are 0 and two
// bytes.
#include "VjCompress.h"

namespace kivra {

namespace {

// The New values and PushBit are bits of the change mask sent on the wire; the Tcp values are bits
// of byte 13 of the TCP header. The two sets overlap in value and must not be mixed.
enum {
    NewU = 0x01,
    NewW = 0x02,
    NewA = 0x04,
    NewS = 0x08,
    PushBit = 0x10,
    NewI = 0x20,
    NewC = 0x40,
    // These two patterns are given up as ordinary masks. They stand for predictable steps, so no
    // urgent, window, ack or sequence delta follows them, though an IP ID delta still can.
    SpecialI = NewS | NewW | NewU,          // echoed interactive traffic
    SpecialD = NewS | NewA | NewW | NewU,   // one-way data
    SpecialsMask = SpecialD,
    TcpFin = 0x01,
    TcpSyn = 0x02,
    TcpRst = 0x04,
    TcpPush = 0x08,
    TcpAck = 0x10,
    TcpUrg = 0x20,
    ProtoTcp = 6,
};

// The upper half of v is dropped. The window and IP ID sums in Uncompress rely on this to wrap at
// 65536.
void PutBe16(u8* p, u32 v)
{
    p[0] = (u8)(v >> 8);
    p[1] = (u8)v;
}

void PutBe32(u8* p, u32 v)
{
    p[0] = (u8)(v >> 24);
    p[1] = (u8)(v >> 16);
    p[2] = (u8)(v >> 8);
    p[3] = (u8)v;
}

// A delta of 0 takes the long form, so that 0 as a first byte means "two
// bytes follow".
void Encode(u8*& p, u32 n)
{
    // For example, 300 is written as 0, 1, 44, while 200 is the single byte 200.
    if (n >= 256 || n == 0) {
        *p++ = 0;
        PutBe16(p, n);
        p += 2;
    } else {
        *p++ = (u8)n;
    }
}

// For the fields where 0 is a value worth sending short.
void EncodeZ(u8*& p, u32 n)
{
    if (n >= 256) {
        *p++ = 0;
        PutBe16(p, n);
        p += 2;
    } else {
        *p++ = (u8)n;
    }
}

// One's complement sum of 16-bit words: carries are folded back in until none is left. The
// checksum field has to be zero beforehand.
u16 HeaderChecksum(const u8* ip, u32 length)
{
    u32 sum = 0;
    for (u32 i = 0; i + 1 < length; i += 2)
        sum += (u32)((ip[i] << 8) | ip[i + 1]);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return (u16)~sum;
}

// Reads one delta within [p, end).
bool Decode(const u8*& p, const u8* end, u32* value)
{
    // On a failure neither p nor the value is changed.
    if (p >= end)
        return false;
    if (*p) {
        *value = *p++;
        return true;
    }
    if (end - p < 3)
        return false;
    *value = GetBe16(p + 1);
    p += 3;
    return true;
}

} // namespace

void CVjCompressor::Init(u32 slots, bool compressSlotId)
{
    if (slots < 1 || slots > VjMaxSlots)
        slots = VjDefaultSlots;
    MemZero(m_slot, sizeof m_slot);
    m_slots = slots;
    m_compressSlotId = compressSlotId;
    // No slot has this number, so the first compressed packet carries its slot even when slot ids
    // are compressed.
    m_lastSent = 0xFFFFFFFF;
    m_clock = 0;
}

// Returns the PPP protocol to send under, with start and newLength describing what to send. The
// work is done inside the caller's buffer: a compressed header overwrites the end of the old one,
// and a full packet gets its protocol byte replaced.
u16 CVjCompressor::Compress(u8* packet, u32 length, u8** start, u32* newLength)
{
    *start = packet;
    *newLength = length;
    if (!m_slots || length < 40 || (packet[0] >> 4) != 4 || packet[9] != ProtoTcp)
        return PppProtoIp;
    u32 ipLength = (packet[0] & 0x0F) * 4u;
    // The mask 0x3FFF covers the more-fragments bit and the fragment offset; a packet with just
    // don't-fragment set (0x4000) still passes.
    if (ipLength < 20 || (GetBe16(packet + 6) & 0x3FFF) || length < ipLength + 20)
        return PppProtoIp;
    const u8* tcp = packet + ipLength;
    u32 tcpLength = (tcp[12] >> 4) * 4u;
    u32 headerLength = ipLength + tcpLength;
    if (tcpLength < 20 || length < headerLength || headerLength > VjMaxHeader)
        return PppProtoIp;
    // ACK must be set and SYN, FIN and RST clear. Anything else goes out as plain IP and leaves
    // the slots untouched.
    if ((tcp[13] & (TcpSyn | TcpFin | TcpRst | TcpAck)) != TcpAck)
        return PppProtoIp;

    // The connection: same addresses and ports.
    u32 found = m_slots, oldest = 0;
    for (u32 i = 0; i < m_slots; i++) {
        const VjSlot& s = m_slot[i];
        if (s.used && BytesEqual(s.header + 12, packet + 12, 8)
            && s.headerLength >= (s.header[0] & 0x0F) * 4u + 4
            && BytesEqual(s.header + (s.header[0] & 0x0F) * 4, tcp, 4)) {
            found = i;
            break;
        }
        // A free slot wins over a used one; with none free, the least recently used connection is
        // replaced.
        if (!s.used || (m_slot[oldest].used && s.lastUse < m_slot[oldest].lastUse))
            oldest = i;
    }
    u32 id = found < m_slots ? found : oldest;
    VjSlot& slot = m_slot[id];
    slot.lastUse = ++m_clock;
    // A connection without a slot has no old header to compare with, so its first packet goes in
    // full.
    bool compressible = found < m_slots;
    u8 changes = 0;
    // At most five deltas of three bytes each are written, 15 in all. Their order (urgent, window,
    // ack, sequence, IP ID) is the order in which Uncompress reads them.
    u8 deltas[16];
    u8* d = deltas;
    const u8* old = slot.header;
    const u8* oldTcp = old + ((old[0] & 0x0F) * 4u);
    if (compressible) {
        // Anything but the fields the deltas carry must be unchanged.
        compressible = GetBe16(old) == GetBe16(packet) && GetBe16(old + 6) == GetBe16(packet + 6)
                       && GetBe16(old + 8) == GetBe16(packet + 8)
                       && slot.headerLength == headerLength && (oldTcp[12] >> 4) == (tcp[12] >> 4)
                       && BytesEqual(old + 20, packet + 20, ipLength - 20)
                       && BytesEqual(oldTcp + 20, tcp + 20, tcpLength - 20);
    }
    u32 deltaS = 0, deltaA = 0;
    if (compressible) {
        if (tcp[13] & TcpUrg) {
            EncodeZ(d, GetBe16(tcp + 18));
            changes |= NewU;
        } else if (GetBe16(tcp + 18) != GetBe16(oldTcp + 18)) {
            // Without URG the mask has no way to tell the receiver about a changed urgent pointer.
            compressible = false;
        }
    }
    if (compressible) {
        // The difference wraps at 16 bits: a window going from 1000 to 900 gives 65436, and adding
        // that at the far end gives 900 again.
        u32 window = (u16)(GetBe16(tcp + 14) - GetBe16(oldTcp + 14));
        if (window) {
            Encode(d, window);
            changes |= NewW;
        }
        deltaA = GetBe32(tcp + 8) - GetBe32(oldTcp + 8);
        if (deltaA) {
            // An ack that moves backwards wraps to a huge unsigned difference and ends here too,
            // as does a sequence number below.
            if (deltaA > 0xFFFF)
                compressible = false;
            else {
                Encode(d, deltaA);
                changes |= NewA;
            }
        }
    }
    if (compressible) {
        deltaS = GetBe32(tcp + 4) - GetBe32(oldTcp + 4);
        if (deltaS) {
            if (deltaS > 0xFFFF)
                compressible = false;
            else {
                Encode(d, deltaS);
                changes |= NewS;
            }
        }
    }
    if (compressible) {
        // The payload length of the connection's previous packet, which is the amount the special
        // cases expect the sequence number to advance by.
        u32 oldData = GetBe16(old + 2) - slot.headerLength;
        switch (changes) {
        case 0:
            // A packet with data after one without is worth compressing;
            // a repeat of the same is a retransmission and goes in full.
            if (!(GetBe16(packet + 2) != GetBe16(old + 2) && GetBe16(old + 2) == slot.headerLength))
                compressible = false;
            break;
        case SpecialI:
        case SpecialD:
            compressible = false;       // the mask would read as a special case
            break;
        case NewS | NewA:
            // After a packet with 1 data byte, sequence and ack both up by 1 become mask 0x0B, and
            // the deltas already written are discarded.
            if (deltaS == deltaA && deltaS == oldData) {
                changes = SpecialI;
                d = deltas;
            }
            break;
        case NewS:
            // After 512 data bytes, a sequence number up by 512 with nothing else changed becomes
            // mask 0x0F with no delta.
            if (deltaS == oldData) {
                changes = SpecialD;
                d = deltas;
            }
            break;
        default:
            break;
        }
    }
    if (compressible) {
        // An IP ID one higher is the default and costs nothing. NewI and PushBit join the mask
        // only after the switch, which compares the whole mask.
        u32 ipId = (u16)(GetBe16(packet + 4) - GetBe16(old + 4));
        if (ipId != 1) {
            EncodeZ(d, ipId);
            changes |= NewI;
        }
        if (tcp[13] & TcpPush)
            changes |= PushBit;
    }
    // Saved before byte 9 is overwritten below; otherwise the slot number would be stored as the
    // protocol and the next comparison would fail.
    MemCopy(slot.header, packet, headerLength);
    slot.headerLength = headerLength;
    slot.used = true;
    if (!compressible) {
        // Sent in full with the slot in place of the protocol number.
        packet[9] = (u8)id;
        m_lastSent = id;
        return PppProtoVjUncompressed;
    }
    u32 deltaLength = (u32)(d - deltas);
    bool sendSlot = !m_compressSlotId || m_lastSent != id;
    u32 newHeader = 1 + (sendSlot ? 1 : 0) + 2 + deltaLength;
    // The new header is placed right against the payload, so no data moves. With a 40-byte header
    // and 4 new bytes it starts at offset 36.
    u8* p = packet + headerLength - newHeader;
    *start = p;
    *newLength = length - headerLength + newHeader;
    // Read before anything is written: in that same example the mask byte lands on the checksum at
    // offset 36.
    u16 checksum = GetBe16(tcp + 16);
    *p++ = (u8)(changes | (sendSlot ? NewC : 0));
    if (sendSlot)
        *p++ = (u8)id;
    PutBe16(p, checksum);
    p += 2;
    MemCopy(p, deltas, deltaLength);
    m_lastSent = id;
    return PppProtoVjCompressed;
}

void CVjDecompressor::Init(u32 slots)
{
    if (slots < 1 || slots > VjMaxSlots)
        slots = VjDefaultSlots;
    MemZero(m_slot, sizeof m_slot);
    m_slots = slots;
    m_lastReceived = 0;
    m_haveLast = false;
}

// Marks the last slot after a bad packet, because a lost one may have changed the slot. Compressed
// packets without a slot number are then dropped until one names its slot or a full packet
// arrives.
void CVjDecompressor::Toss()
{
    if (m_haveLast && m_lastReceived < m_slots)
        m_slot[m_lastReceived].toss = true;
}

// Rebuilds the packet in out and returns its length, or 0 when it is dropped.
u32 CVjDecompressor::Uncompress(u16 protocol, const u8* packet, u32 length, u8* out, u32 room)
{
    if (!m_slots)
        return 0;
    if (protocol == PppProtoVjUncompressed) {
        if (length < 40 || (packet[0] >> 4) != 4) {
            Toss();
            return 0;
        }
        u32 ipLength = (packet[0] & 0x0F) * 4u;
        u32 id = packet[9];
        if (id >= m_slots || ipLength < 20 || length < ipLength + 20) {
            Toss();
            return 0;
        }
        u32 headerLength = ipLength + (packet[ipLength + 12] >> 4) * 4u;
        if ((packet[ipLength + 12] >> 4) < 5 || headerLength > VjMaxHeader || length < headerLength
            || length > room) {
            Toss();
            return 0;
        }
        VjSlot& slot = m_slot[id];
        MemCopy(out, packet, length);
        // The sender put the slot number here; restoring TCP makes the header match its IP
        // checksum again, and the corrected copy is what the slot keeps.
        out[9] = ProtoTcp;
        MemCopy(slot.header, out, headerLength);
        slot.headerLength = headerLength;
        slot.used = true;
        slot.toss = false;
        m_lastReceived = id;
        m_haveLast = true;
        return length;
    }
    if (protocol != PppProtoVjCompressed)
        return 0;
    const u8* p = packet;
    const u8* end = packet + length;
    if (p >= end) {
        Toss();
        return 0;
    }
    u8 changes = *p++;
    if (changes & NewC) {
        if (p >= end || *p >= m_slots) {
            Toss();
            return 0;
        }
        m_lastReceived = *p++;
        m_haveLast = true;
        m_slot[m_lastReceived].toss = false;
    } else if (!m_haveLast || m_slot[m_lastReceived].toss) {
        return 0;
    }
    VjSlot& slot = m_slot[m_lastReceived];
    if (!slot.used || end - p < 2) {
        slot.toss = true;
        return 0;
    }
    // The deltas are applied to a copy, so a packet that fails halfway leaves the stored header as
    // it was.
    u8 header[VjMaxHeader];
    MemCopy(header, slot.header, slot.headerLength);
    u32 headerLength = slot.headerLength;
    u8* tcp = header + (header[0] & 0x0F) * 4u;
    tcp[16] = p[0];
    tcp[17] = p[1];
    p += 2;
    if (changes & PushBit)
        tcp[13] |= TcpPush;
    else
        tcp[13] &= (u8)~TcpPush;
    u32 oldData = GetBe16(header + 2) - headerLength;
    bool ok = true;
    u32 v;
    // The mask removes PushBit, NewI and NewC, which may accompany a special case.
    switch (changes & SpecialsMask) {
    case SpecialI:
        PutBe32(tcp + 8, GetBe32(tcp + 8) + oldData);
        PutBe32(tcp + 4, GetBe32(tcp + 4) + oldData);
        break;
    case SpecialD:
        PutBe32(tcp + 4, GetBe32(tcp + 4) + oldData);
        break;
    default:
        if (changes & NewU) {
            tcp[13] |= TcpUrg;
            if ((ok = Decode(p, end, &v)))
                PutBe16(tcp + 18, v);
        } else {
            tcp[13] &= (u8)~TcpUrg;
        }
        if (ok && (changes & NewW) && (ok = Decode(p, end, &v)))
            PutBe16(tcp + 14, GetBe16(tcp + 14) + v);
        if (ok && (changes & NewA) && (ok = Decode(p, end, &v)))
            PutBe32(tcp + 8, GetBe32(tcp + 8) + v);
        if (ok && (changes & NewS) && (ok = Decode(p, end, &v)))
            PutBe32(tcp + 4, GetBe32(tcp + 4) + v);
        break;
    }
    if (ok && (changes & NewI)) {
        if ((ok = Decode(p, end, &v)))
            PutBe16(header + 4, GetBe16(header + 4) + v);
    } else if (ok) {
        PutBe16(header + 4, GetBe16(header + 4) + 1);
    }
    u32 data = (u32)(end - p);
    u32 total = headerLength + data;
    if (!ok || total > room || total > 0xFFFF) {
        slot.toss = true;
        return 0;
    }
    // The total length and IP checksum are not sent, so both are computed here. The stored length
    // also gives the next packet its oldData.
    PutBe16(header + 2, total);
    PutBe16(header + 10, 0);
    PutBe16(header + 10, HeaderChecksum(header, (header[0] & 0x0F) * 4u));
    MemCopy(slot.header, header, headerLength);
    MemCopy(out, header, headerLength);
    MemCopy(out + headerLength, p, data);
    return total;
}

} // namespace kivra
