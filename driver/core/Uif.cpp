/*
 * Lets an IP-only channel look like an Ethernet adapter: ARP and DHCP are answered here, other
 * IPv4 frames lose their Ethernet header on the way out, and received packets gain one. Send
 * copies and classifies a frame, then drops it, answers it or queues it. Kick counts work and arms
 * a timer, whose Work routine reports media changes, indicates received packets and drains the
 * send queue, in that order. m_lock guards the send queue, filter, lease times, work count and
 * media state, and is released before calls into the host. Start comes first, and Stop waits for
 * Work to finish.
 */
#include "Uif.h"

namespace kivra {

namespace {

const u8 g_gatewayMac[6] = {0x00, 0xA0, 0xD4, 0x00, 0x00, 0x01};
const u8 g_broadcastMac[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

enum {
    EthTypeIp = 0x0800,
    EthTypeArp = 0x0806,
    ProtoTcp = 6,
    ProtoUdp = 17,
    // 14 bytes of Ethernet, 20 of IP, 8 of UDP, 236 of BOOTP and the 4-byte cookie.
    DhcpOptionsAt = 282,
    DhcpNakFrame = 342,
    // The 342-byte frame less its Ethernet header; taking off the 20-byte IP header as well gives
    // the 308 below.
    DhcpNakIpLength = 328,
    DhcpNakUdpLength = 308,
    ArpFrame = 42,
    // A send's pool element: the frame's copy, then its local answer.
    ReplyAt = 2048,
};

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

// Writes code, length 4 and a big-endian value, six bytes in all, and returns where the next
// option goes.
u8* PutOption(u8* p, u8 code, u32 value)
{
    p[0] = code;
    p[1] = 4;
    PutBe32(p + 2, value);
    return p + 6;
}

bool FilterMatch(const UifFilterEntry* filter, u8 protocol, u16 port, bool sending)
{
    for (u32 i = 0; i < UifFilterEntries; i++) {
        const UifFilterEntry& e = filter[i];
        // Protocol 0 marks an unused entry.
        if (e.protocol == 0 || e.protocol != protocol)
            continue;
        u16 low = sending ? e.sendLow : e.receiveLow;
        u16 high = sending ? e.sendHigh : e.receiveHigh;
        // Port 0 stands for a protocol without ports, such as ICMP. It matches only an entry
        // spanning 1 to 65535, so a rule for a few ports never catches it.
        if (port == 0 ? (low == 1 && high == 65535) : (port >= low && port <= high))
            return true;
    }
    return false;
}

// Headers, addresses and checksums shared by the replies and the NAK.
void FinishDhcpFrame(const u8* request, u8* out, u32 ipLength, u32 udpLength, u32 sumEnd,
                     u32 server)
{
    MemCopy(out, g_broadcastMac, 6);
    MemCopy(out + 6, g_gatewayMac, 6);
    PutBe16(out + 12, EthTypeIp);
    out[14] = 0x45;
    out[15] = 0;
    PutBe16(out + 16, ipLength);
    // The identification is derived from the request's; the high byte wraps modulo 256.
    out[18] = (u8)(request[18] + 121);
    out[19] = request[19];
    PutBe16(out + 20, 0);
    out[23] = ProtoUdp;
    PutBe32(out + 26, server);
    PutBe32(out + 30, 0xFFFFFFFF);
    PutBe16(out + 34, 67);
    PutBe16(out + 36, 68);
    PutBe16(out + 38, udpLength);
    // The client pairs an answer with its request by this transaction id.
    MemCopy(out + 46, request + 46, 4);
    // With TTL 0 and the UDP length where the header checksum goes, the
    // bytes from the TTL on sum as the UDP pseudo-header and datagram.
    out[22] = 0;
    PutBe16(out + 24, udpLength);
    // Zeroed because the sum covers this field too. The BOOTP part and the options must already be
    // in place, up to sumEnd.
    PutBe16(out + 40, 0);
    PutBe16(out + 40, InternetChecksum(out + 22, sumEnd - 22));
    // Only after the UDP sum may the real TTL go in and the borrowed field be cleared, since the
    // header checksum is taken over both.
    out[22] = 128;
    PutBe16(out + 24, 0);
    PutBe16(out + 24, InternetChecksum(out + 14, 20));
}

// Fills only the fields that are not zero, so the caller clears the frame first. The NAK passes 0
// for yiaddr because it grants no address.
void PutBootp(u8* out, const u8* adapterMac, u32 yiaddr)
{
    out[42] = 2;
    out[43] = 1;
    out[44] = 6;
    out[45] = 0;
    PutBe32(out + 58, yiaddr);
    MemCopy(out + 70, adapterMac, 6);
    PutBe32(out + 278, 0x63825363);
}

} // namespace

// Three days, with renewal at half the lease and rebinding at seven eighths.
const UifLeaseTimes g_uifLongLease = {259200, 129600, 226800};

// Types 1, 2 and 7 get an eight-second lease renewed after four; types not listed get the long
// one.
UifLeaseTimes UifLeaseTimesFor(u32 osType)
{
    switch (osType) {
    case 1: case 2: case 7: return {8, 4, 7};
    case 3: return {8, 22, 7};
    default: return g_uifLongLease;
    }
}

// Invents a DHCP server in the client's own /24: host 253, or 252 when the client itself is 253,
// so the two never coincide.
u32 UifServerAddress(u32 client)
{
    return (client & 0xFFFFFF00) | ((client & 0xFF) == 253 ? 252 : 253);
}

// Ones' complement sum of big-endian words, so the result is written back with PutBe16. For
// example 0xFFFF + 0x0001 gives 0x10000, which folds to 1 and returns 0xFFFE. The 32-bit sum
// cannot overflow for anything up to 128 KB.
u16 InternetChecksum(const u8* data, u32 length)
{
    u32 sum = 0;
    for (u32 i = 0; i + 1 < length; i += 2)
        sum += (u32)((data[i] << 8) | data[i + 1]);
    // An odd last byte counts as the high half of a word padded with zero.
    if (length & 1)
        sum += (u32)data[length - 1] << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return (u16)~sum;
}

UifClass UifClassify(const u8* frame, u32 length, const UifClassifyContext& context)
{
    if (length < UifEthHeader)
        return UifDrop;
    u16 type = GetBe16(frame + 12);
    if (type == EthTypeArp) {
        if (length < ArpFrame)
            return UifDrop;
        u32 sender = GetBe32(frame + 28), target = GetBe32(frame + 38);
        bool targetMacZero = !(frame[32] | frame[33] | frame[34] | frame[35] | frame[36] | frame[37]);
        // Tested before the broadcast check and the zero-sender check, so an announcement is
        // recognised whatever its destination MAC and opcode.
        if (targetMacZero && sender == target)
            return UifArpGratuitous;
        if (!(frame[0] == 0xFF && frame[1] == 0xFF))
            return UifArpOther;
        u16 opcode = GetBe16(frame + 20);
        // A request with sender 0 is a probe for whether the address is taken. Answering it would
        // make the system believe in a conflict, so it is dropped.
        if (opcode == 1 && sender == 0)
            return UifDrop;
        if (opcode == 1 && sender != target)
            return UifArpRequest;
        return UifArpOther;
    }
    if (type != EthTypeIp)
        return UifDrop;
    if (length < 34 || (frame[14] >> 4) != 4)
        return UifDrop;
    u8 protocol = frame[23];
    u32 destination = GetBe32(frame + 30);
    u16 sourcePort = 0, destinationPort = 0;
    if (protocol == ProtoUdp || protocol == ProtoTcp) {
        // The IP header may carry options, so the ports are found through its length field: 5
        // words put them at offset 34, 6 words at 38.
        u32 ports = UifEthHeader + (frame[14] & 0x0F) * 4u;
        if ((frame[14] & 0x0F) < 5 || length < ports + 4)
            return UifDrop;
        sourcePort = GetBe16(frame + ports);
        destinationPort = GetBe16(frame + ports + 2);
    }
    if (protocol == ProtoUdp) {
        // These test ports are told apart before any filter applies; Send completes such frames
        // without forwarding them.
        if (destination == 0xC0000201) {
            if (destinationPort == 5000) return UifTestPort5000;
            if (destinationPort == 5001) return UifTestPort5001;
            if (destinationPort == 5005) return UifTestPort5005;
        }
        // DHCP is recognised ahead of the filter and the broadcast check below, which would
        // otherwise drop a Discover sent to the broadcast address.
        if (sourcePort == 67 || sourcePort == 68) {
            for (u32 i = DhcpOptionsAt; i + 2 < length; i++) {
                if (frame[i] != 53)
                    continue;
                // Option 53 is laid out as code, length, value, so the message type sits two bytes
                // past the code; the loop bound keeps that read inside the frame.
                switch (frame[i + 2]) {
                case 1: return UifDhcpDiscover;
                case 3: return UifDhcpRequest;
                case 4: return UifDhcpDecline;
                case 8: return UifDhcpInform;
                case 7: return UifDhcpRelease;
                }
                break;
            }
        }
    }
    // Sending is filtered by source port, which is still 0 here for anything but TCP and UDP.
    if (FilterMatch(context.filter, protocol, sourcePort, true))
        return UifDrop;
    if (!context.enableWins && sourcePort >= 137 && sourcePort <= 139)
        return UifDrop;
    // Multicast, and any address ending in 255 whatever the subnet mask, stays off the channel.
    if ((destination >> 28) == 0xE || (destination & 0xFF) == 255)
        return UifDrop;
    return UifForward;
}

// The frame length follows from the options written. Type and five four-byte options run from 282
// to 315, so the end marker makes 316; a gateway adds 6 for 322, and one or two DNS servers add 6
// or 10 for 328 or 332.
u32 UifBuildDhcpReply(const u8* request, u8* out, u8 type, const UifDhcpAnswer& answer)
{
    const LinkAddresses& a = *answer.addresses;
    u32 server = UifServerAddress(a.client);
    MemZero(out, UifDhcpMaxReply);
    PutBootp(out, answer.adapterMac, a.client);
    u8* p = out + DhcpOptionsAt;
    *p++ = 53;
    *p++ = 1;
    *p++ = type;
    p = PutOption(p, 58, answer.times.renewal);
    p = PutOption(p, 59, answer.times.rebinding);
    p = PutOption(p, 51, answer.times.lease);
    p = PutOption(p, 54, server);
    p = PutOption(p, 1, a.mask);
    u32 length = 316;
    // The gateway is sent in modes 0 and 1, the DNS servers in mode 0 only; other modes keep the
    // 316-byte frame.
    if (a.dhcpMode == 0 || a.dhcpMode == 1)
        p = PutOption(p, 3, a.gateway);
    if (a.dhcpMode == 0) {
        u32 count = (a.dns[0] != 0) + (a.dns[1] != 0);
        if (count) {
            *p++ = 6;
            *p++ = (u8)(4 * count);
            for (u32 dns : a.dns)
                if (dns) {
                    PutBe32(p, dns);
                    p += 4;
                }
        }
        // Without DNS the frame keeps two bytes of padding after the end.
        length = count == 2 ? 332 : count == 1 ? 328 : 324;
    } else if (a.dhcpMode == 1) {
        length = 322;
    }
    *p = 255;
    // Comes last, because the UDP checksum covers every option and the end marker.
    FinishDhcpFrame(request, out, length - UifEthHeader, length - 34, length, server);
    return length;
}

// Carries only the message type and the server address; the zeroed rest of the fixed-size frame is
// padding after the end marker.
u32 UifBuildDhcpNak(const u8* request, u8* out, const UifDhcpAnswer& answer)
{
    u32 server = UifServerAddress(answer.addresses->client);
    MemZero(out, DhcpNakFrame);
    PutBootp(out, answer.adapterMac, 0);
    u8* p = out + DhcpOptionsAt;
    *p++ = 53;
    *p++ = 1;
    *p++ = DhcpNak;
    p = PutOption(p, 54, server);
    *p = 255;
    FinishDhcpFrame(request, out, DhcpNakIpLength, DhcpNakUdpLength, UifEthHeader + DhcpNakIpLength,
                    server);
    return DhcpNakFrame;
}

// Whatever address is asked for, the answer is the one gateway MAC, so every frame the system
// sends comes to this driver. Sender and target change places: the requested address at 38 becomes
// the sender at 28.
u32 UifBuildArpReply(const u8* request, u8* out, const u8* adapterMac)
{
    MemZero(out, UifArpReplyLength);
    MemCopy(out, adapterMac, 6);
    MemCopy(out + 6, g_gatewayMac, 6);
    MemCopy(out + 12, request + 12, 8);     // type, hardware and protocol kinds and sizes
    PutBe16(out + 20, 2);
    MemCopy(out + 22, g_gatewayMac, 6);
    MemCopy(out + 28, request + 38, 4);
    MemCopy(out + 32, adapterMac, 6);
    MemCopy(out + 38, request + 28, 4);
    return UifArpReplyLength;
}

// Offsets count from after the Ethernet header. An offset equal to the length succeeds with 0
// bytes copied; one past it fails, also with copied at 0. A count beyond the end is cut to what is
// left.
bool UifTransferData(const UifReceive* context, u32 offset, u8* to, u32 count, u32* copied)
{
    *copied = 0;
    if (!context || offset > context->length)
        return false;
    u32 left = context->length - offset;
    u32 n = count < left ? count : left;
    MemCopy(to, context->data + offset, n);
    *copied = n;
    return true;
}

CUifEmulation::CUifEmulation(IKivraOs& os, CCfgChannel& channel, IUifHost& host, KivraStats& stats)
    : m_os(os), m_channel(channel), m_host(host), m_stats(stats), m_work(os), m_rxQueue(os)
{
}

bool CUifEmulation::Start(const UifSettings& settings)
{
    m_settings = settings;
    m_times = UifLeaseTimesFor(settings.osType);
    m_channel.SetDhcpMode(settings.osType == 1 ? 1 : 2);
    // With renewal set, the first DHCP Request is refused with a NAK, unless a Discover comes
    // before it and clears the flag.
    m_channel.SetRenewal(settings.osType != 1);
    m_lock = m_os.LockCreate();
    m_timer = m_os.TimerCreate(&CUifEmulation::WorkProc, this);
    if (!m_lock || !m_timer || !m_work.Open("UIF_WORK") || !m_rxQueue.Create()) {
        // m_started is still false here, so Stop skips the draining and only gives back what was
        // created.
        Stop();
        return false;
    }
    m_workCount = 0;
    m_requestedMedia = m_indicatedMedia = NdisStatusMediaDisconnect;
    m_started = true;
    return true;
}

// The order matters: queued sends are completed, then running work is waited for, and only after
// that do the timer, the queue, the pool and the lock go, since Work uses all of them.
void CUifEmulation::Stop()
{
    if (m_started) {
        UifPacket* pending;
        {
            KivraLockHold hold(m_os, m_lock);
            // The list is detached under the lock and completed outside it, so the host is not
            // called with the lock held.
            pending = m_sendHead;
            m_sendHead = m_sendTail = nullptr;
        }
        while (pending) {
            // Read first, because the packet belongs to the host again once SendComplete is
            // called.
            UifPacket* next = pending->next;
            m_host.SendComplete(pending, NdisStatusSuccess);
            pending = next;
        }
        for (;;) {
            s32 count;
            {
                KivraLockHold hold(m_os, m_lock);
                // The lock is dropped before sleeping, since Work needs it to bring the count
                // down.
                count = m_workCount;
            }
            if (!count)
                break;
            m_os.Sleep(100);
        }
        while (CfgBuffer* buffer = m_rxQueue.RemoveHead())
            MsgRelease(buffer);
        m_started = false;
    }
    if (m_timer) {
        m_os.TimerCancel(m_timer);
        m_os.TimerDestroy(m_timer);
        m_timer = nullptr;
    }
    m_rxQueue.Destroy();
    m_work.Close();
    if (m_lock) {
        m_os.LockDestroy(m_lock);
        m_lock = nullptr;
    }
}

void CUifEmulation::UseLongLease()
{
    KivraLockHold hold(m_os, m_lock);
    m_times = g_uifLongLease;
}

UifLeaseTimes CUifEmulation::LeaseTimes()
{
    KivraLockHold hold(m_os, m_lock);
    return m_times;
}

bool CUifEmulation::SetFilterEntry(u32 index, u8 protocol, u16 sendLow, u16 sendHigh,
                                   u16 receiveLow, u16 receiveHigh)
{
    // Reversed ranges are refused, so a stored entry has low no greater than high on both sides.
    if (index >= UifFilterEntries || sendHigh < sendLow || receiveHigh < receiveLow)
        return false;
    KivraLockHold hold(m_os, m_lock);
    m_filter[index] = {protocol, sendLow, sendHigh, receiveLow, receiveHigh};
    return true;
}

bool CUifEmulation::PortFiltered(u8 protocol, u16 port)
{
    KivraLockHold hold(m_os, m_lock);
    return FilterMatch(m_filter, protocol, port, false);
}

u32 CUifEmulation::CopyPacket(const UifPacket* packet, u8* to, bool* tooLong)
{
    u32 total = 0;
    *tooLong = false;
    for (u32 i = 0; i < packet->count; i++) {
        u32 n = packet->pieces[i].length;
        // Written as a subtraction because total never exceeds UifFrameCopy, whereas total + n
        // could wrap for a huge piece.
        if (n > UifFrameCopy - total) {
            *tooLong = true;
            return 0;
        }
        MemCopy(to + total, packet->pieces[i].data, n);
        total += n;
    }
    return total;
}

void CUifEmulation::CountSent(u32 length)
{
    KivraStats::Add(m_stats.general[0], 1);
    KivraStats::Add(m_stats.modem[2], length);
    KivraStats::Add(m_stats.modem[0], 1);
}

// Success hands the packet straight back, and is also the answer for frames dropped on purpose.
// Pending means the packet is on the send queue and stays ours until Work or Stop completes it
// through SendComplete.
u32 CUifEmulation::Send(UifPacket* packet)
{
    if (PacketFilter() == 0 || m_channel.SendStop() != 0)
        return NdisStatusSuccess;
    // Each send works in an element of its own: sends on other processors
    // never see its copy or its answer.
    CfgBuffer* work = m_work.Take();
    if (!work)
        return NdisStatusSuccess;
    u8* frame = work->wire;
    MemZero(frame, UifFrameCopy);
    bool tooLong;
    u32 length = CopyPacket(packet, frame, &tooLong);
    if (tooLong) {
        MsgRelease(work);
        return NdisStatusSuccess;
    }
    if (length == 0) {
        MsgRelease(work);
        return NdisStatusFailure;
    }
    // A private copy lets the classifier run without the lock while entries may be changed.
    UifFilterEntry filter[UifFilterEntries];
    {
        KivraLockHold hold(m_os, m_lock);
        MemCopy(filter, m_filter, sizeof filter);
    }
    UifClassifyContext context = {m_settings.enableWins, filter};
    UifClass kind = UifClassify(frame, length, context);
    // After a NAK only DHCP and gratuitous ARP pass, until a gratuitous ARP or an acknowledged
    // Request clears the flag; the rest is dropped as if sent.
    if (m_channel.OtaStop() & OtaStopDhcpRefused) {
        bool goesOn = kind == UifArpGratuitous || kind == UifDhcpRequest || kind == UifDhcpDecline
                      || kind == UifDhcpInform || kind == UifDhcpRelease || kind == UifDhcpDiscover;
        if (!goesOn) {
            MsgRelease(work);
            return NdisStatusSuccess;
        }
    }
    u32 status = NdisStatusSuccess;
    switch (kind) {
    case UifForward:
        // The copy served only for classifying. The packet itself is queued, and SendQueued copies
        // it again into Work's own element.
        MsgRelease(work);
        {
            KivraLockHold hold(m_os, m_lock);
            packet->next = nullptr;
            if (m_sendTail)
                m_sendTail->next = packet;
            else
                m_sendHead = packet;
            m_sendTail = packet;
        }
        // From the unlock above, Work may already have completed the packet on another processor,
        // so it is not touched again.
        Kick();
        return NdisStatusPending;
    case UifArpOther:
        KivraStats::Add(m_stats.general[0], 1);
        break;
    case UifArpGratuitous:
    case UifArpRequest:
    case UifDhcpDiscover:
    case UifDhcpRequest:
    case UifDhcpDecline:
    case UifDhcpInform:
    case UifDhcpRelease:
        CountSent(length);
        AnswerLocally(kind, frame, length, work->wire + ReplyAt);
        break;
    default:
        break;
    }
    MsgRelease(work);
    return status;
}

// Decline, Inform and Release get no answer. When renewal is set, a Request runs like this: NAK
// and the refused flag, then Discover and Offer, then a second Request, its Ack and the flag
// cleared.
void CUifEmulation::AnswerLocally(UifClass kind, const u8* frame, u32 length, u8* reply)
{
    (void)length;
    if (kind == UifArpGratuitous) {
        m_channel.SetOtaStop(OtaStopDhcpRefused, false);
        return;
    }
    if (kind == UifArpRequest) {
        Indicate(reply, UifBuildArpReply(frame, reply, m_settings.mac));
        return;
    }
    if (kind != UifDhcpDiscover && kind != UifDhcpRequest)
        return;
    LinkAddresses addresses;
    // Holds a pointer to addresses, which is filled in under the lock below before a reply is
    // built.
    UifDhcpAnswer answer = {m_settings.mac, &addresses, {}};
    bool nak = false, message49 = false;
    {
        KivraLockHold hold(m_os, m_lock);
        addresses = m_channel.Addresses();
        answer.times = m_times;
        // message49 is taken only when the Request will be acknowledged, so a NAK leaves it for
        // the Request that succeeds.
        if (kind == UifDhcpRequest && addresses.renewal)
            nak = true;
        else if (kind == UifDhcpRequest)
            message49 = m_channel.TakeMessage49();
        // Cleared for Discover too, so at most one NAK follows each time renewal is set.
        m_channel.SetRenewal(false);
    }
    u32 replyLength;
    if (kind == UifDhcpDiscover) {
        replyLength = UifBuildDhcpReply(frame, reply, DhcpOffer, answer);
    } else if (nak) {
        // Set before the NAK is indicated, so that traffic the system sends in response already
        // meets the stop.
        m_channel.SetOtaStop(OtaStopDhcpRefused, true);
        replyLength = UifBuildDhcpNak(frame, reply, answer);
    } else {
        replyLength = UifBuildDhcpReply(frame, reply, DhcpAck, answer);
    }
    Indicate(reply, replyLength);
    if (kind == UifDhcpRequest && !nak) {
        m_channel.SetOtaStop(OtaStopDhcpRefused, false);
        if (message49)
            m_channel.SendMessage(49, 0, nullptr, 0, 0, 0);
    }
}

void CUifEmulation::Indicate(const u8* frame, u32 length)
{
    if (PacketFilter() == 0)
        return;
    // Lives on this stack, so UifTransferData can use it only until IndicateReceive returns.
    UifReceive context = {frame + UifEthHeader, length - UifEthHeader};
    m_host.IndicateReceive(&context, frame, context.data, context.length);
    KivraStats::Add(m_stats.general[1], 1);
    KivraStats::Add(m_stats.modem[3], context.length);
    KivraStats::Add(m_stats.modem[1], 1);
}

// The buffer passes to the queue here; Work releases it after indicating it, and Stop releases
// those left over.
void CUifEmulation::OnIpPacket(CfgBuffer* buffer)
{
    m_rxQueue.Append(buffer);
    Kick();
}

// Only the step from 0 to 1 arms the timer, so Work never runs twice at once. A Kick while it runs
// raises the count, and Work makes another pass for it, so no wake-up is lost.
void CUifEmulation::Kick()
{
    bool arm;
    {
        KivraLockHold hold(m_os, m_lock);
        arm = ++m_workCount == 1;
    }
    if (arm)
        m_os.TimerSet(m_timer, 0);
}

void CUifEmulation::SetMediaStatus(u32 status)
{
    {
        KivraLockHold hold(m_os, m_lock);
        // A disconnect and a connect asked for before the timer ran still
        // reach Windows as both: it renews its address only on seeing them.
        if (status == NdisStatusMediaConnect && m_requestedMedia == NdisStatusMediaDisconnect
            && m_indicatedMedia == NdisStatusMediaConnect)
            m_mediaPulse = true;
        else if (status == NdisStatusMediaDisconnect)
            m_mediaPulse = false;
        m_requestedMedia = status;
    }
    Kick();
}

u32 CUifEmulation::MediaStatus()
{
    // The OID layer starts first: until the emulation has, nothing was indicated.
    if (!m_lock)
        return NdisStatusMediaDisconnect;
    KivraLockHold hold(m_os, m_lock);
    return m_indicatedMedia;
}

void CUifEmulation::WorkProc(void* context)
{
    static_cast<CUifEmulation*>(context)->Work();
}

// Success means the packet is finished with, whether sent or dropped; Pending asks the caller to
// keep it for another try.
u32 CUifEmulation::SendQueued(UifPacket* packet, u8* copy)
{
    if (m_channel.OtaStop() & 0x7C)
        return NdisStatusSuccess;
    MemZero(copy, UifFrameCopy);
    bool tooLong;
    u32 length = CopyPacket(packet, copy, &tooLong);
    // A frame of nothing but an Ethernet header has no IP packet to send and is dropped.
    if (tooLong || length <= UifEthHeader || m_channel.SendStop() != 0)
        return NdisStatusSuccess;
    u32 result = m_channel.SendData(copy + UifEthHeader, (u16)(length - UifEthHeader));
    switch (result) {
    case NdisStatusSuccess:
        CountSent(length - UifEthHeader);
        return NdisStatusSuccess;
    case NdisStatusFailure:
    case NdisStatusNoCable:
        // The packet is dropped, not retried, and the flag records the failure for later checks of
        // OtaStop.
        m_channel.SetOtaStop(OtaStopSendFailed, true);
        return NdisStatusSuccess;
    // These are passing conditions, so the packet is kept.
    case NdisStatusResources:
    case NdisStatusRequestAborted:
    case NdisStatusResetInProgress:
    case NdisStatusPending:
        return NdisStatusPending;
    default:
        return NdisStatusSuccess;
    }
}

void CUifEmulation::Work()
{
    for (;;) {
        // A connect undone before the timer ran is no change.
        u32 media = 0;
        bool pulse = false;
        {
            KivraLockHold hold(m_os, m_lock);
            // The pulse stands only if a connect is still what is wanted. Requested and indicated
            // then match, so without it the comparison below would see no change.
            pulse = m_mediaPulse && m_requestedMedia == NdisStatusMediaConnect;
            m_mediaPulse = false;
            // Recorded under the lock and reported after it is released; 0 in media means there is
            // nothing to report.
            if (m_requestedMedia != m_indicatedMedia)
                media = m_indicatedMedia = m_requestedMedia;
        }
        if (pulse) {
            m_os.IndicateStatus(NdisStatusMediaDisconnect);
            m_os.IndicateStatus(NdisStatusMediaConnect);
        } else if (media) {
            m_os.IndicateStatus(media);
        }
        while (CfgBuffer* buffer = m_rxQueue.RemoveHead()) {
            u32 length = buffer->desc.payloadLength;
            // The packet is indicated straight from its message buffer,
            // whole as lookahead, behind a header of its own.
            u8 header[UifEthHeader];
            MemCopy(header, m_settings.mac, 6);
            MemCopy(header + 6, g_gatewayMac, 6);
            PutBe16(header + 12, EthTypeIp);
            // With no packet filter set the packet is dropped, but its buffer is still released
            // below.
            if (PacketFilter() != 0) {
                UifReceive context = {buffer->desc.payload, length};
                m_host.IndicateReceive(&context, header, context.data, length);
                KivraStats::Add(m_stats.general[1], 1);
                KivraStats::Add(m_stats.modem[3], length);
                KivraStats::Add(m_stats.modem[1], 1);
            }
            MsgRelease(buffer);
        }
        // One element serves the whole queue. If none is free, the first packet is treated as
        // pending and stays queued.
        CfgBuffer* work = m_work.Take();
        for (;;) {
            UifPacket* packet;
            {
                KivraLockHold hold(m_os, m_lock);
                packet = m_sendHead;
                if (packet) {
                    m_sendHead = packet->next;
                    if (!m_sendHead)
                        m_sendTail = nullptr;
                }
            }
            if (!packet)
                break;
            u32 result = work ? SendQueued(packet, work->wire) : (u32)NdisStatusPending;
            if (result == NdisStatusPending) {
                KivraLockHold hold(m_os, m_lock);
                // Back to the head, and the loop stops, so later packets cannot overtake it; it
                // waits for the next pass. More may have been queued while the lock was free, so
                // the tail is set only if the queue was empty.
                packet->next = m_sendHead;
                m_sendHead = packet;
                if (!m_sendTail)
                    m_sendTail = packet;
                break;
            }
            m_host.SendComplete(packet, NdisStatusSuccess);
        }
        if (work)
            MsgRelease(work);
        KivraLockHold hold(m_os, m_lock);
        // One pass is paid for each Kick. Testing the count under the lock means a Kick either
        // lands before it and gets another pass, or after it and arms the timer.
        if (--m_workCount == 0)
            break;
    }
}

} // namespace kivra
