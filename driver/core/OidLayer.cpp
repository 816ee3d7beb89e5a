/*
 * Answers the adapter's OID queries and sets, and carries a private command protocol inside two
 * further OIDs. Query checks the length, then answers from the settings, the channel, the media
 * state and the counters, or hands the buffer to the private handlers. Those use one buffer for
 * request and answer: a command byte, a four-byte status, then data. Messages from the channel and
 * link-up notices wait in one queue until a poll fetches them. The session, sub and reset states
 * kept in the channel decide what a poll returns and which messages a program may send. Start must
 * succeed before the queue is used.
 */
#include "OidLayer.h"

namespace kivra {

// The order is what a query for 0x10101 returns, as 42 little-endian words or 168 bytes. Being
// listed does not promise a query answer: 0x10117 is refused as not supported and 0x1010103 is
// taken only by Set.
const u32 g_oidSupportedList[OidSupportedCount] = {
    0x10101, 0x10102, 0x10103, 0x10104, 0x10105, 0x10106, 0x10107, 0x10108, 0x10109, 0x1010A,
    0x1010B, 0x1010C, 0x1010D, 0x1010E, 0x1010F, 0x10110, 0x10111, 0x10112, 0x10113, 0x10114,
    0x10115, 0x10116, 0x10202, 0xD010206, 0xD010102, 0x10117, 0x10118, 0x20101, 0x20102, 0x20103,
    0x20104, 0x20105, 0x1010101, 0x1010102, 0x1010103, 0x1010104, 0x1010105, 0x1020101, 0x1020102,
    0x1020103, 0xFF000100, 0xFF000200,
};

namespace {

enum { NoticeId = 128, PollMessage = 64, PollReset = 65, PollNothing = 66, PollNotice = 67 };

void PutLe16(u8* p, u32 v)
{
    p[0] = (u8)v;
    p[1] = (u8)(v >> 8);
}

void PutLe32(u8* p, u32 v)
{
    for (int i = 0; i < 4; i++)
        p[i] = (u8)(v >> (8 * i));
}

u32 GetLe16(const u8* p) { return p[0] | (p[1] << 8); }
u32 GetLe32(const u8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((u32)p[3] << 24); }

// The minimum buffer a query needs before it is answered; 0: the answer
// checks for itself.
u32 MinimumLength(u32 oid, u32* needed)
{
    if ((oid >= 0x10105 && oid <= 0x1010B) || oid == 0x1010F || oid == 0x10111
        || (oid >= 0x10113 && oid <= 0x10116) || oid == 0x10202 || oid == 0x1010104
        || oid == 0x1010105 || oid == 0xD010206)
        return *needed = 4;
    if (oid == 0x10110)
        return *needed = 2;
    // The statistics accept a four-byte buffer but advertise eight, so a caller that offers less
    // than four is told to come back with room for the 64-bit form.
    if ((oid >= 0x20101 && oid <= 0x20105) || (oid >= 0x1020101 && oid <= 0x1020103)) {
        *needed = 8;
        return 4;
    }
    if (oid == 0xD010102)
        return *needed = 36;
    // Five bytes hold the command and its status, which lets the private handlers write a status
    // without checking the length again. The standard variant needs seven because a two-byte
    // length comes ahead of its status.
    if (oid == OidPrivate)
        return *needed = 5;
    if (oid == OidPrivateStandard)
        return *needed = 7;
    return 0;
}

} // namespace

COidLayer::COidLayer(IKivraOs& os, CCfgChannel& channel, CUifEmulation& uif, KivraStats& stats)
    : m_os(os), m_channel(channel), m_uif(uif), m_stats(stats), m_notices(os)
{
}

bool COidLayer::Start(const OidSettings& settings)
{
    m_settings = settings;
    const char* prefix = "Corvane ";
    const char* suffix = " Adapter";
    u32 n = 0;
    for (const char* p = prefix; *p; p++)
        m_description[n++] = *p;
    // At most 20 characters are taken, so the text needs 8 + 20 + 8 characters and a terminator,
    // 37 of the 40 bytes. A null vendorDesc adds nothing.
    for (u32 i = 0; settings.vendorDesc && settings.vendorDesc[i] && i < 20; i++)
        m_description[n++] = settings.vendorDesc[i];
    for (const char* p = suffix; *p; p++)
        m_description[n++] = *p;
    m_description[n++] = 0;
    m_descriptionLength = n;
    // With the session at -1, SendCommand refuses every id, while Poll still delivers whatever is
    // queued.
    m_channel.SetOidSessionState(-1);
    m_channel.SetOidSubState(-1);
    m_channel.SetOidResetState(-1);
    m_queueLock = m_os.LockCreate();
    if (!m_queueLock || !m_notices.Open("OID_NOTE")) {
        Stop();
        return false;
    }
    m_started = true;
    return true;
}

void COidLayer::Stop()
{
    if (m_queueLock) {
        // The queue is drained while its lock still exists, because TakeHead takes it, and before
        // m_notices closes, because queued notices belong to that pool.
        while (CfgBuffer* buffer = TakeHead())
            MsgRelease(buffer);
        m_os.LockDestroy(m_queueLock);
        m_queueLock = nullptr;
    }
    m_notices.Close();
    m_started = false;
}

void COidLayer::Append(CfgBuffer* buffer)
{
    KivraLockHold hold(m_os, m_queueLock);
    buffer->next = nullptr;
    if (m_tail)
        m_tail->next = buffer;
    else
        m_head = buffer;
    m_tail = buffer;
}

CfgBuffer* COidLayer::TakeHead()
{
    KivraLockHold hold(m_os, m_queueLock);
    CfgBuffer* buffer = m_head;
    if (buffer) {
        m_head = buffer->next;
        if (!m_head)
            m_tail = nullptr;
    }
    return buffer;
}

void COidLayer::PutBack(CfgBuffer* buffer)
{
    KivraLockHold hold(m_os, m_queueLock);
    // Going back to the head keeps the order: the message that did not fit is the first one the
    // next poll sees.
    buffer->next = m_head;
    m_head = buffer;
    if (!m_tail)
        m_tail = buffer;
}

void COidLayer::OnOidMessage(CfgBuffer* buffer)
{
    Append(buffer);
}

void COidLayer::OnLinkUpNotice()
{
    CfgBuffer* notice = m_notices.Take();
    if (!notice)
        return;
    // The bytes are already laid out as a poll answer: the code, four status bytes of zero, then
    // four bytes of data. The NoticeId below makes Poll copy them as they stand instead of
    // building a message header.
    u8 bytes[9] = {PollNotice, 0, 0, 0, 0, 2, 1, 0, 0};
    MemCopy(notice->wire, bytes, 9);
    notice->desc.id = NoticeId;
    notice->desc.payload = notice->wire;
    notice->desc.payloadLength = 9;
    Append(notice);
}

u32 COidLayer::Query(u32 oid, u8* buffer, u32 length, u32* written, u32* needed)
{
    *written = 0;
    *needed = 0;
    u32 wanted;
    u32 minimum = MinimumLength(oid, &wanted);
    if (minimum && length < minimum) {
        *needed = wanted;
        // The answer is refused before the switch runs, so the cases covered by MinimumLength
        // write without checking again. The others check for themselves through need.
        return NdisStatusInvalidLength;
    }
    auto put32 = [&](u32 value) {
        PutLe32(buffer, value);
        *written = 4;
        return (u32)NdisStatusSuccess;
    };
    auto need = [&](u32 bytes) {
        *needed = bytes;
        return (u32)NdisStatusInvalidLength;
    };
    u32 size = m_settings.ipPacketSize;
    switch (oid) {
    case 0x10101:
        if (length < sizeof g_oidSupportedList)
            return need(sizeof g_oidSupportedList);
        for (u32 i = 0; i < OidSupportedCount; i++)
            PutLe32(buffer + 4 * i, g_oidSupportedList[i]);
        *written = sizeof g_oidSupportedList;
        return NdisStatusSuccess;
    case 0x10102: case 0x10103: case 0x10104:
        if (length < 4)
            return need(4);
        return put32(0);
    case 0x10105: case 0x10109: case 0x1010B:
        return put32(1514);
    case 0x10106:
        return put32(size);
    case 0x10107:
        // NDIS counts link speed in units of 100 bits per second, hence the division.
        return put32(g_cardTypes[m_channel.CardTypeIndex()].linkSpeed / 100);
    case 0x10108: case 0x1010A: case 0x10111:
        // The 14 bytes are the Ethernet header in front of an IP packet; a packet size of 1500
        // reports 1514.
        return put32(size + 14);
    case 0x1010C:
        if (length < 3)
            return need(3);
        MemCopy(buffer, m_settings.mac, 3);
        *written = 3;
        return NdisStatusSuccess;
    case 0x1010D:
        if (length < m_descriptionLength)
            return need(m_descriptionLength);
        MemCopy(buffer, m_description, m_descriptionLength);
        *written = m_descriptionLength;
        return NdisStatusSuccess;
    case 0x1010E: case 0x10112: case 0x10118:
        return NdisStatusSuccess;
    case 0x1010F:
        return put32(m_lookahead);
    case 0x10110:
        PutLe16(buffer, 0x0501);
        *written = 2;
        return NdisStatusSuccess;
    case 0x10113:
        return put32(15);
    case 0x10114:
        return put32(m_uif.MediaStatus() == NdisStatusMediaConnect ? 0 : 1);
    case 0x10115: case 0x10116:
        return put32(1);
    case 0x10117: case 0x10201: case 0xFD010100:
        return NdisStatusNotSupported;
    case 0x10202:
        return put32(8);
    case 0x20101: case 0x20102: case 0x20103: case 0x20104: case 0x20105:
    case 0x1020101: case 0x1020102: case 0x1020103: {
        // The low OIDs index the general counters directly, so 0x20103 reads general[2]. The
        // 0x10201xx group has no counter behind it and reports zero.
        u32 value = oid < 0x1000000 ? KivraStats::Read(m_stats.general[oid - 0x20101]) : 0;
        put32(value);
        // The counters are 32 bits wide. A caller with eight bytes gets a zero upper half, one
        // with four to seven gets the low word alone.
        if (length >= 8) {
            PutLe32(buffer + 4, 0);
            *written = 8;
        }
        return NdisStatusSuccess;
    }
    case 0x1010101: case 0x1010102:
        if (length < 6)
            return need(6);
        MemCopy(buffer, m_settings.mac, 6);
        *written = 6;
        return NdisStatusSuccess;
    case 0x1010104:
        return put32(32);
    case 0x1010105:
        return put32(0);
    case 0xD010102: {
        const char* name = g_cardTypes[m_channel.CardTypeIndex()].name;
        u32 n = 0;
        while (name[n])
            n++;
        // The answer has a fixed size: a four-byte length and 32 bytes of name, zero-filled. Names
        // in g_cardTypes therefore have to fit 32 bytes, and an unterminated one of exactly 32 is
        // still described by its length.
        MemZero(buffer, 36);
        PutLe32(buffer, n);
        MemCopy(buffer + 4, name, n);
        *written = 36;
        return NdisStatusSuccess;
    }
    case 0xD010206:
        return put32((u32)m_channel.SignalDbm());
    case OidPrivate:
        return Private(buffer, length, written);
    case OidPrivateStandard:
        return PrivateStandard(buffer, length, written);
    default:
        return NdisStatusInvalidOid;
    }
}

u32 COidLayer::Set(u32 oid, const u8* buffer, u32 length, u32* read, u32* needed)
{
    if (!buffer || length == 0 || !read || !needed)
        return NdisStatusFailure;
    *read = 0;
    *needed = 0;
    // This is a plain numeric cut: all OIDs up to 0x1010D are refused here, before any length
    // check.
    if (oid <= 0x1010D)
        return NdisStatusInvalidOid;
    if (oid == 0x1010E || oid == 0x1010F) {
        if (length < 4) {
            *needed = 4;
            return NdisStatusInvalidLength;
        }
        *read = 4;
        u32 value = GetLe32(buffer);
        if (oid == 0x1010E) {
            // A filter with any bit of 0xF050 is refused whole and the previous one stays. *read
            // already says 4 by then, so it does not show that the value was taken.
            if (value & 0xF050)
                return NdisStatusNotSupported;
            m_uif.SetPacketFilter(value);
            return NdisStatusSuccess;
        }
        if (value > 1514)
            return NdisStatusInvalidLength;
        m_lookahead = value;
        return NdisStatusSuccess;
    }
    if (oid == 0x10118)
        return NdisStatusSuccess;
    // The list must be whole six-byte addresses: 12 bytes pass, 13 do not. It is accepted without
    // being stored, and *read stays 0.
    if (oid == 0x1010103)
        return length % 6 == 0 ? NdisStatusSuccess : NdisStatusInvalidLength;
    if (oid == 0xFD010103) {
        *read = 4;
        return NdisStatusNotSupported;
    }
    return NdisStatusInvalidOid;
}

// A request too short for its fields: the status, and the needed length in
// bytes 5-6 when the buffer holds them.
void COidLayer::ShortAnswer(u8* buffer, u32 length, u32 neededBytes, bool bigEndian, u32* written)
{
    PutLe32(buffer + 1, NdisStatusInvalidLength);
    *written = 5;
    if (length >= 7) {
        // Poll reports the length low byte first and the other commands high byte first, so a need
        // of 15 reads 0F 00 or 00 0F. Callers guarantee five bytes; the length itself appears only
        // from seven on.
        if (bigEndian) {
            buffer[5] = (u8)(neededBytes >> 8);
            buffer[6] = (u8)neededBytes;
        } else {
            PutLe16(buffer + 5, neededBytes);
        }
        *written = 7;
    }
}

u32 COidLayer::Private(u8* buffer, u32 length, u32* written)
{
    *written = 0;
    // The stop bits are tested before the command byte, so while either is set not even a poll
    // gets through.
    if (m_channel.SendStop() & 0x18) {
        PutLe32(buffer + 1, NdisStatusNotAccepted);
        return NdisStatusSuccess;
    }
    u8 command = buffer[0];
    auto status = [&](u32 value) {
        PutLe32(buffer + 1, value);
        *written = 5;
    };
    // Two counters make 5 + 4 + 4 = 13 bytes. They are read one after the other, so they need not
    // belong to the same instant.
    auto counters = [&](u32 needBytes, u32 first, u32 second) {
        if (length < needBytes) {
            ShortAnswer(buffer, length, needBytes, true, written);
            return;
        }
        status(0);
        PutLe32(buffer + 5, first);
        PutLe32(buffer + 9, second);
        *written = 13;
    };
    switch (command) {
    case 0:
        Poll(buffer, length, written);
        break;
    case 1:
        SendCommand(buffer, length, written);
        break;
    case 2:
        // From here polls answer PollNothing until the reset state becomes 1, when they answer
        // PollReset. SendCommand refuses everything while the reset state is 0.
        m_channel.SetOidSessionState(0);
        m_channel.SetOidResetState(0);
        status(NdisStatusPending);
        break;
    case 3:
        // Each counter is cleared by its own atomic store, because others may be updating them. A
        // reader in between can see some cleared and some not. The modem counters are left alone.
        for (u32& c : m_stats.general)
            __atomic_store_n(&c, 0, __ATOMIC_RELAXED);
        status(0);
        break;
    case 4: case 5: case 9: case 10: case 11: case 12: case 14: case 15: case 17: case 18: case 19:
        status(0);
        break;
    case 6:
        if (length <= 8) {
            ShortAnswer(buffer, length, 9, true, written);
            break;
        }
        status(0);
        PutLe32(buffer + 5, m_channel.Addresses().client);
        *written = 9;
        break;
    case 7:
        counters(13, KivraStats::Read(m_stats.modem[2]), KivraStats::Read(m_stats.modem[0]));
        break;
    case 8:
        counters(13, KivraStats::Read(m_stats.modem[3]), KivraStats::Read(m_stats.modem[1]));
        break;
    case 13:
        if (length < 17) {
            ShortAnswer(buffer, length, 17, true, written);
            break;
        }
        status(0);
        // The text is exactly 12 bytes and goes out without a terminator, which gives the 17
        // checked above.
        MemCopy(buffer + 5, "R1_0_8_kivra", 12);
        *written = 17;
        break;
    case 16:
        CounterQuery(buffer, length, written);
        break;
    case 21: {
        if (length < 15) {
            ShortAnswer(buffer, length, 15, true, written);
            break;
        }
        // The entry's fields are read from bytes 5 to 14 before the status is written over bytes 1
        // to 4 of the same buffer.
        bool ok = m_uif.SetFilterEntry(buffer[5], buffer[6], (u16)GetLe16(buffer + 7),
                                       (u16)GetLe16(buffer + 9), (u16)GetLe16(buffer + 11),
                                       (u16)GetLe16(buffer + 13));
        status(ok ? NdisStatusSuccess : NdisStatusFailure);
        break;
    }
    default:
        break;
    }
    return NdisStatusSuccess;
}

void COidLayer::Poll(u8* buffer, u32 length, u32* written)
{
    s32 session = m_channel.OidSessionState();
    s32 sub = m_channel.OidSubState();
    // A success status of five bytes is the starting answer, so the early returns below only have
    // to set the code in byte 0.
    PutLe32(buffer + 1, 0);
    *written = 5;
    if (session == 3) {
        if (length < 9) {
            ShortAnswer(buffer, length, 9, false, written);
            return;
        }
        buffer[0] = PollNotice;
        buffer[5] = 1;
        buffer[6] = 1;
        buffer[7] = 0;
        buffer[8] = 3;
        *written = 9;
        // Sending is halted only once the notice has fitted the caller's buffer; a short poll
        // leaves things as they are and can be repeated.
        m_channel.SetSendStop(SendStopHalt);
        return;
    }
    // Within session 1 the queue is handed out only while the sub state is 1. In the other sub
    // states messages stay queued and the poll reports nothing.
    if (session == 1 && (sub == 0 || sub == 2 || sub == -1)) {
        buffer[0] = PollNothing;
        return;
    }
    if (session == 0) {
        s32 reset = m_channel.OidResetState();
        if (reset == 0)
            buffer[0] = PollNothing;
        else if (reset == 1)
            buffer[0] = PollReset;
        return;
    }
    CfgBuffer* message = TakeHead();
    if (!message) {
        buffer[0] = PollNothing;
        return;
    }
    bool notice = message->desc.id == NoticeId;
    // Nine bytes come ahead of a message's payload: code, status, two header bytes, id and
    // subcode. With a payload of 100 the total is 109, and a 64-byte buffer puts the message back
    // and reports 109.
    u32 total = notice ? 9 : 9u + message->desc.payloadLength;
    if (length < total) {
        PutBack(message);
        ShortAnswer(buffer, length, total, false, written);
        return;
    }
    if (notice) {
        MemCopy(buffer, message->desc.payload, 9);
    } else {
        buffer[0] = PollMessage;
        MemCopy(buffer + 5, message->desc.header, 2);
        buffer[7] = message->desc.id;
        buffer[8] = message->desc.subCode;
        MemCopy(buffer + 9, message->desc.payload, message->desc.payloadLength);
        // Delivering id 64 or 65 moves the sub state off 1, so later polls return nothing until a
        // command changes the state again.
        if (session == 1 && sub == 1) {
            if (message->desc.id == 64)
                m_channel.SetOidSubState(2);
            else if (message->desc.id == 65)
                m_channel.SetOidSubState(-1);
        }
    }
    *written = total;
    MsgRelease(message);
}

void COidLayer::SendCommand(u8* buffer, u32 length, u32* written)
{
    // The refusal is written first, so each plain return below leaves a complete answer behind.
    PutLe32(buffer + 1, NdisStatusNotAccepted);
    *written = 5;
    // The length word and the id are read only from a request that holds them.
    if (length < 9) {
        ShortAnswer(buffer, length, 9, true, written);
        return;
    }
    u32 word = GetBe16(buffer + 5);
    // The big-endian word carries the payload length in its low 11 bits and two flags on top:
    // 0x8010 means 16 bytes with CfgFlagB.
    u32 payloadLength = word & 0x7FF;
    u8 id = buffer[7];
    s32 session = m_channel.OidSessionState();
    s32 sub = m_channel.OidSubState();
    bool allowed;
    if (session == 0) {
        s32 reset = m_channel.OidResetState();
        // With the reset state at 0 nothing may be sent, at 1 only ids 0 and 40. Session 1 takes
        // id 2 at any time and 1, 4, 33 and 40 once the sub state has left 0. Session 2 takes
        // everything except those ids and 0.
        allowed = !(reset == 0 || (reset == 1 && id != 0 && id != 40));
    } else if (session == 1) {
        allowed = id == 2 || ((id == 1 || id == 4 || id == 33 || id == 40) && sub != 0);
    } else if (session == 2) {
        allowed = !(id == 0 || id == 1 || id == 2 || id == 4 || id == 33 || id == 40);
    } else {
        allowed = false;
    }
    if (!allowed)
        return;
    if (length < 9 + payloadLength) {
        ShortAnswer(buffer, length, 9 + payloadLength, true, written);
        return;
    }
    if (payloadLength > 1996)
        return;
    // This is decided once, on the first command that passes all checks, and the flag is spent
    // whether or not the lease changes or the send succeeds.
    if (m_firstSend) {
        m_firstSend = false;
        u32 os = m_settings.osType;
        u8 card = m_channel.CardChar();
        if ((os == 1 || os == 2) && card != '@' && card != 'A' && card != 'B')
            m_uif.UseLongLease();
    }
    u32 result = m_channel.SendMessage(id, buffer[8], buffer + 9, (u16)payloadLength,
                                       (u16)(word & 0x8000 ? CfgFlagB : 0),
                                       (u16)(word & 0x4000 ? CfgFlagA : 0));
    if (result != NdisStatusSuccess) {
        PutLe32(buffer + 1, NdisStatusResources);
        return;
    }
    // The states below change only after the channel has accepted the message; a failed send
    // leaves the session where it was.
    PutLe32(buffer + 1, NdisStatusPending);
    switch (id) {
    case 0:
        // Messages from before the new session are thrown away, so its first poll cannot return an
        // old one.
        while (CfgBuffer* old = TakeHead())
            MsgRelease(old);
        m_channel.SetOtaStop(OtaStopUserMode, true);
        m_channel.SetOidSessionState(1);
        m_channel.SetOidSubState(0);
        break;
    case 1: case 2: case 4:
        m_channel.SetOidSubState(0);
        break;
    case 11:
        // Session and reset state both at 0 block further sends until the reset state moves on.
        m_channel.SetOidSessionState(0);
        m_channel.SetOidResetState(0);
        break;
    case 40:
        m_channel.SetOidSessionState(-1);
        m_channel.SetOidResetState(-1);
        break;
    }
}

void COidLayer::CounterQuery(u8* buffer, u32 length, u32* written)
{
    PutLe32(buffer + 1, NdisStatusFailure);
    *written = 5;
    // Query has made sure of five bytes, so this cannot wrap below zero.
    u32 requestLength = length - 5;
    if (requestLength > 2000)
        return;
    CfgBuffer* work = m_notices.Take();
    if (!work)
        return;
    u8* request = work->wire;
    // The request is copied aside because the answer is written over it from byte 5 and grows
    // faster than the request is read: a one-counter group takes three bytes and returns six.
    MemCopy(request, buffer + 5, requestLength);
    const u32* groups[5] = {m_stats.general, m_stats.reserved1, m_stats.reserved2, m_stats.reserved3,
                            m_stats.modem};
    const u32 sizes[5] = {5, 4, 5, 1, 5};
    u32 out = 5, missing = 0, i = 0;
    bool ended = false, valid = true;
    while (i < requestLength) {
        u8 type = request[i];
        if (type == 255) {
            // Only a terminator ahead of the request's last five bytes
            // ends it; one later leaves the request unterminated.
            ended = requestLength > 5 && i < requestLength - 5;
            break;
        }
        if (type > 4 || i + 1 >= requestLength) {
            valid = false;
            break;
        }
        u32 count = request[i + 1];
        // Groups of type 0 and 3 are checked for length and then skipped without an answer. The
        // others have limits on their count, and the index bytes must lie inside the request.
        if (count == 0 || (type == 1 && count > 3) || ((type == 2 || type == 4) && count > 4)
            || i + 2 + count > requestLength) {
            valid = false;
            break;
        }
        if (type == 1 || type == 2 || type == 4) {
            u32 size = 1 + 5 * count;
            // Once one group does not fit, no later group is written either; their sizes are only
            // added up for the short answer. With nine request bytes starting 4, 1, 0, 255 the
            // group takes bytes 5 to 10 and out ends at 11.
            if (out + size <= length && !missing) {
                buffer[out] = type;
                for (u32 k = 0; k < count; k++) {
                    u8 index = request[i + 2 + k];
                    // The index comes from user mode: only the group's own
                    // counters are read.
                    if (index >= sizes[type]) {
                        MsgRelease(work);
                        PutLe32(buffer + 1, NdisStatusFailure);
                        *written = 5;
                        return;
                    }
                    buffer[out + 1 + 5 * k] = index;
                    PutLe32(buffer + out + 2 + 5 * k, KivraStats::Read(groups[type][index]));
                }
                out += size;
            } else {
                missing += size;
            }
        }
        i += 2 + count;
    }
    MsgRelease(work);
    // A request that ran out without a terminator fails even if its groups were good, and *written
    // hides the groups already stored.
    if (!valid || !ended) {
        PutLe32(buffer + 1, NdisStatusFailure);
        *written = 5;
        return;
    }
    if (missing) {
        ShortAnswer(buffer, length, missing, true, written);
        return;
    }
    PutLe32(buffer + 1, 0);
    *written = out;
}

u32 COidLayer::PrivateStandard(u8* buffer, u32 length, u32* written)
{
    *written = 0;
    if (m_channel.SendStop() & 0x18) {
        PutLe32(buffer + 1, NdisStatusNotAccepted);
        return NdisStatusSuccess;
    }
    if (buffer[0] != 0)
        return NdisStatusSuccess;
    // The OID, and room for its four-byte answer after it.
    if (length < 15) {
        PutLe16(buffer + 1, 15);
        PutLe32(buffer + 3, NdisStatusInvalidLength);
        *written = 7;
        return NdisStatusSuccess;
    }
    // The request holds the OID at bytes 7 to 10. The answer puts the total length at 1, the
    // status at 3 and the data from 11 on, so the OID survives for the caller.
    u32 oid = GetLe32(buffer + 7);
    u32 answer = 0, needed = 0;
    u32 status = NdisStatusNotAccepted;
    // Just these two OIDs are passed on to Query; others get NotAccepted with no data. A four-byte
    // answer makes the total 15.
    if (oid == 0x10107 || oid == 0x10114)
        status = Query(oid, buffer + 11, length - 11, &answer, &needed);
    PutLe16(buffer + 1, 11 + answer);
    PutLe32(buffer + 3, status);
    *written = 11 + answer;
    return NdisStatusSuccess;
}

} // namespace kivra
