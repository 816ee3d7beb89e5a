// The control channel: sending, receive dispatch and the modem's reports.
// Lengths from the modem are checked against the transfer before any
// handler runs, and handlers read only within the payload: a pool element
// still holds the bytes of an earlier message past the current one.
#include "CfgChannel.h"

#include "CfgSignal.h"

namespace kivra {

const CardTypeInfo g_cardTypes[3] = {
    {"CDMA 1X", 153000},
    {"GPRS", 40000},
    {"EDGE", 220000},
};

namespace {

enum {
    IpProtoTcp = 6,
    IpProtoUdp = 17,
    CardTextEnds0 = 80,         // three text fields of message 121 end here
    CardTextEnds1 = 164,
    CardTextEnds2 = 244,
};

const u8 g_oidTxIds[] = {0, 1, 2, 3, 4, 9, 10, 11, 16, 36, 43, 44, 45, 46, 51};
const u8 g_cfgTxIds[] = {12, 14, 32, 33, 38, 40, 47, 48, 49};
const u8 g_oidQueuedIds[] = {67, 68, 79, 101, 106, 107, 108, 109, 110, 122};

} // namespace

CCfgChannel::CCfgChannel(IKivraOs& os, ICfgUpper& upper)
    : m_os(os), m_upper(upper), m_cfgTx(os), m_cfgRx(os), m_oidTx(os), m_oidRx(os),
      m_uifTx(os), m_uifRx(os), m_txQueue(os), m_ppp(os, *this)
{
}

LinkAddresses AddressDefaults(u32 base, bool testGateway)
{
    LinkAddresses a = {};
    a.client = base;
    u32 first = base >> 24;
    a.mask = first < 128 ? 0xFF000000 : first < 192 ? 0xFFFF0000 : 0xFFFFFF00;
    a.dns[0] = base + 1;
    a.dns[1] = base + 2;
    a.gateway = testGateway ? ((base & 0xFFFFFF00) | 254) : base;
    return a;
}

bool CCfgChannel::Start(const CfgSettings& settings)
{
    m_settings = settings;
    // Control start.
    if (!m_cfgRx.Open("CFG_RX") || !m_cfgTx.Open("CFG_TX") || !m_oidTx.Open("OID_TX")
        || !m_oidRx.Open("OID_RX") || !m_uifTx.Open("UIF_TX") || !m_uifRx.Open("UIF_RX")
        || !m_txQueue.Create()) {
        Stop();
        return false;
    }
    RegisterHandlers();
    m_nextSeq = 1;
    m_creditLimit = 0;
    // Flow start.
    m_sendStopLock = m_os.LockCreate();
    m_otaStopLock = m_os.LockCreate();
    m_creditLock = m_os.LockCreate();
    if (!m_sendStopLock || !m_otaStopLock || !m_creditLock) {
        Stop();
        return false;
    }
    m_sendStop = 0;
    m_otaStop = OtaStopLinkDown;
    MemZero(&m_addr, sizeof m_addr);
    m_linkState = 0;
    m_service = 0;
    m_dataMode = -1;
    m_signal = -1000;
    m_started = true;
    return true;
}

void CCfgChannel::Stop()
{
    m_ppp.Stop();
    // Whatever the writer never took goes back to its pool before the
    // pools close.
    if (m_started) {
        while (CfgBuffer* buffer = m_txQueue.RemoveHead())
            MsgRelease(buffer);
    }
    m_txQueue.Destroy();
    m_cfgTx.Close();
    m_cfgRx.Close();
    m_oidTx.Close();
    m_oidRx.Close();
    m_uifTx.Close();
    m_uifRx.Close();
    KivraLock** locks[] = {&m_sendStopLock, &m_otaStopLock, &m_creditLock};
    for (KivraLock** lock : locks) {
        if (*lock)
            m_os.LockDestroy(*lock);
        *lock = nullptr;
    }
    m_started = false;
}

bool CCfgChannel::RegisterHandler(u8 id, Handler handler, CMsgPool* pool)
{
    if (id > 127 || !handler || !pool)
        return false;
    m_table[id].handler = handler;
    m_table[id].pool = pool;
    return true;
}

void CCfgChannel::RegisterHandlers()
{
    for (u8 id : g_oidTxIds)
        RegisterHandler(id, &CCfgChannel::OnRelease, &m_oidTx);
    for (u8 id : g_cfgTxIds)
        RegisterHandler(id, &CCfgChannel::OnRelease, &m_cfgTx);
    RegisterHandler(35, &CCfgChannel::OnRelease, &m_uifTx);
    for (u8 id = 64; id <= 66; id++)
        RegisterHandler(id, &CCfgChannel::OnOidReply, &m_oidRx);
    for (u8 id : g_oidQueuedIds)
        RegisterHandler(id, &CCfgChannel::OnOidQueued, &m_oidRx);
    RegisterHandler(96, &CCfgChannel::OnPing, &m_cfgRx);
    RegisterHandler(97, &CCfgChannel::OnText, &m_cfgRx);
    RegisterHandler(98, &CCfgChannel::OnSession, &m_oidRx);
    RegisterHandler(99, &CCfgChannel::OnUserData, &m_uifRx);
    RegisterHandler(100, &CCfgChannel::OnFlow, &m_cfgRx);
    RegisterHandler(CfgMsgLinkState, &CCfgChannel::OnLinkState, &m_cfgRx);
    RegisterHandler(CfgMsgLinkState2, &CCfgChannel::OnLinkState, &m_cfgRx);
    RegisterHandler(117, &CCfgChannel::OnSignal, &m_cfgRx);
    RegisterHandler(121, &CCfgChannel::OnCardType, &m_cfgRx);
}

void CCfgChannel::SetSendStop(u16 bits)
{
    KivraLockHold hold(m_os, m_sendStopLock);
    m_sendStop |= bits;
}

u16 CCfgChannel::SendStop()
{
    KivraLockHold hold(m_os, m_sendStopLock);
    return m_sendStop;
}

u16 CCfgChannel::OtaStop()
{
    KivraLockHold hold(m_os, m_otaStopLock);
    return m_otaStop;
}

void CCfgChannel::SetOtaStop(u16 bits, bool set)
{
    KivraLockHold hold(m_os, m_otaStopLock);
    m_otaStop = set ? (u16)(m_otaStop | bits) : (u16)(m_otaStop & ~bits);
}

u32 CCfgChannel::SendMessage(u8 id, u8 subCode, const u8* payload, u16 length, u16 flagB,
                             u16 flagA)
{
    u32 status = QueueMessage(id, subCode, payload, length, flagB, flagA);
    if (status == NdisStatusSuccess && m_writer)
        m_writer->StartWrite();
    return status;
}

u32 CCfgChannel::QueueMessage(u8 id, u8 subCode, const u8* payload, u16 length, u16 flagB,
                              u16 flagA)
{
    u16 stop = SendStop();
    if (stop)
        return (stop & SendStopNoCable) ? NdisStatusNoCable : NdisStatusFailure;
    // Only ids below 64 go to the modem; a payload the length word cannot
    // carry would also run past the buffer.
    if (id >= 64 || !m_table[id].pool || length > CfgMaxPayload)
        return NdisStatusRequestAborted;
    CfgBuffer* buffer = m_table[id].pool->Take();
    if (!buffer)
        return NdisStatusRequestAborted;
    CfgBuildHeader(buffer->wire, id, subCode, payload, length, flagB, flagA, buffer->desc);
    m_txQueue.Append(buffer);
    return NdisStatusSuccess;
}

u32 CCfgChannel::SendData(const u8* packet, u16 length)
{
    if (m_dataMode == 1)
        return m_ppp.SendIp(packet, length);
    if (m_dataMode != 0)
        return NdisStatusSuccess;       // no link to send on
    u32 status;
    {
        // The sequence is taken and the message queued under one lock, so
        // that messages reach the queue in sequence order.
        KivraLockHold hold(m_os, m_creditLock);
        if (!FlowWithinCredit(m_nextSeq, m_creditLimit, 1))
            return NdisStatusResources;
        status = QueueMessage(35, m_nextSeq, packet, length, CfgFlagB, 0);
        if (status == NdisStatusSuccess)
            m_nextSeq++;
    }
    if (status == NdisStatusSuccess && m_writer)
        m_writer->StartWrite();
    return status;
}

void CCfgChannel::RunTxHandler(CfgBuffer* buffer)
{
    Handler handler = m_table[buffer->desc.id & 0x7F].handler;
    if (handler)
        (this->*handler)(buffer);
    else
        MsgRelease(buffer);
}

void CCfgChannel::DispatchRx(const u8* data, u32 length)
{
    if (length < CfgHeaderSize || length >= CfgWireSize) {
        m_dropped++;
        return;
    }
    CfgHeader header;
    CfgParseHeader(data, header);
    if (header.id < 64 || header.id > 126)
        return;
    const Entry& entry = m_table[header.id];
    u32 offset = CfgHeaderSize + (header.extraBytes ? CfgExtraBytes : 0);
    if (!entry.handler || !entry.pool || header.length > CfgMaxPayload
        || offset + header.length > length) {
        m_dropped++;
        return;
    }
    CfgBuffer* buffer = entry.pool->Take();
    if (!buffer) {
        m_dropped++;
        return;
    }
    MemCopy(buffer->wire, data, length);
    // Texts in the payload are terminated in place; the byte after the
    // transfer is the buffer's own, not an earlier message's.
    buffer->wire[offset + header.length] = 0;
    CfgDesc& desc = buffer->desc;
    desc.header = buffer->wire;
    desc.payload = buffer->wire + offset;
    desc.payloadLength = header.length;
    desc.id = header.id;
    desc.subCode = header.subCode;
    desc.flagA = header.flagA;
    desc.flagB = header.flagB;
    (this->*entry.handler)(buffer);
}

void CCfgChannel::OnRelease(CfgBuffer* buffer)
{
    MsgRelease(buffer);
}

void CCfgChannel::OnOidQueued(CfgBuffer* buffer)
{
    m_upper.OnOidMessage(buffer);
}

void CCfgChannel::OnOidReply(CfgBuffer* buffer)
{
    m_oidSubState = 1;
    m_upper.OnOidMessage(buffer);
}

void CCfgChannel::OnPing(CfgBuffer* buffer)
{
    u16 flagB = buffer->desc.flagA ? (u16)CfgFlagB : (u16)0;
    MsgRelease(buffer);
    SendMessage(32, 0, nullptr, 0, flagB, 0);
}

void CCfgChannel::OnText(CfgBuffer* buffer)
{
    MsgRelease(buffer);
}

void CCfgChannel::OnSession(CfgBuffer* buffer)
{
    switch (buffer->desc.subCode) {
    case 0:
        m_oidSession = 2;
        {
            KivraLockHold hold(m_os, m_creditLock);
            m_creditLimit = 0;
            m_nextSeq = 1;
        }
        break;
    case 1:
    case 2:
        if (m_oidSession == -1)
            m_oidSession = 2;
        else if (m_oidSession == 0 && m_oidReset == 0)
            m_oidReset = 1;
        break;
    case 3:
        m_oidReset = 1;
        break;
    default:
        break;
    }
    m_upper.OnOidMessage(buffer);
}

void CCfgChannel::OnUserData(CfgBuffer* buffer)
{
    if (m_dataMode == 1)
        m_ppp.Receive(buffer->desc.payload, buffer->desc.payloadLength);
    if (m_dataMode != 0 || IpFiltered(buffer->desc.payload, buffer->desc.payloadLength)) {
        MsgRelease(buffer);
        return;
    }
    m_upper.OnIpPacket(buffer);
}

bool CCfgChannel::IpFiltered(const u8* ip, u32 length)
{
    u8 protocol = 0;
    u16 port = 0;
    if (length >= 20 && (ip[0] >> 4) == 4) {
        protocol = ip[9];
        if (protocol == IpProtoTcp || protocol == IpProtoUdp) {
            // The port lies after the header length the packet gives; a
            // packet too short to hold it is not a packet of its protocol.
            u32 headerLength = (ip[0] & 0x0F) * 4u;
            if (headerLength >= 20 && length >= headerLength + 2)
                port = GetBe16(ip + headerLength);
            else
                protocol = 0;
        }
    }
    return protocol == 0 || m_upper.PortFiltered(protocol, port);
}

u32 CCfgChannel::PppSendData(const u8* frame, u32 length)
{
    u32 pieces = (length + PppDataPiece - 1) / PppDataPiece;
    u32 status = NdisStatusSuccess;
    {
        KivraLockHold hold(m_os, m_creditLock);
        if (!FlowWithinCredit(m_nextSeq, m_creditLimit, pieces))
            return NdisStatusResources;
        for (u32 at = 0; at < length && status == NdisStatusSuccess; at += PppDataPiece) {
            u32 n = length - at < (u32)PppDataPiece ? length - at : (u32)PppDataPiece;
            status = QueueMessage(35, m_nextSeq, frame + at, (u16)n, CfgFlagB, 0);
            if (status == NdisStatusSuccess)
                m_nextSeq++;
        }
    }
    if (m_writer)
        m_writer->StartWrite();
    return status;
}

void CCfgChannel::PppSendTerminated()
{
    const u8 payload[2] = {0, 0};
    SendMessage(9, 0, payload, 2, CfgFlagB, 0);
}

void CCfgChannel::PppDeliverIp(const u8* packet, u32 length)
{
    if ((SendStop() & SendStopHalt) || length > CfgMaxPayload || IpFiltered(packet, length))
        return;
    CfgBuffer* buffer = m_uifRx.Take();
    if (!buffer) {
        m_dropped++;
        return;
    }
    MemCopy(buffer->wire + CfgHeaderSize, packet, length);
    buffer->desc.header = buffer->wire;
    buffer->desc.payload = buffer->wire + CfgHeaderSize;
    buffer->desc.payloadLength = (u16)length;
    buffer->desc.id = 99;
    buffer->desc.subCode = 0;
    m_upper.OnIpPacket(buffer);
}

void CCfgChannel::PppNetworkUp(u32 local, u32 dns0, u32 dns1)
{
    if (SendStop() & SendStopHalt)
        return;
    bool changed = false, dnsChanged = false;
    if (local != m_addr.client) {
        s32 dhcpMode = m_addr.dhcpMode;
        bool renewal = m_addr.renewal;
        m_addr = AddressDefaults(m_settings.addressBase ? m_settings.addressBase : 0x0A000001,
                                 m_settings.testGateway);
        m_addr.dhcpMode = dhcpMode;
        m_addr.renewal = renewal;
        SetClient(local);
        changed = true;
    }
    const u32 dns[2] = {dns0, dns1};
    for (u32 i = 0; i < 2; i++) {
        if (dns[i] && dns[i] != m_addr.dns[i]) {
            m_addr.dns[i] = dns[i];
            changed = dnsChanged = true;
        }
    }
    SetOtaStop(OtaStopLinkDown, false);
    if (changed) {
        m_addr.dhcpMode = dnsChanged ? 0 : 1;
        m_addr.renewal = true;
        // Both, in this order: Windows asks for its address again only
        // when it sees the media go and come back.
        m_upper.SetMediaStatus(NdisStatusMediaDisconnect);
        m_upper.SetMediaStatus(NdisStatusMediaConnect);
        if (m_settings.osType == 7)
            m_upper.OnLinkUpNotice();
    }
    SetOtaStop(OtaStopSendFailed, false);
}

void CCfgChannel::PppPhaseNotice(u8 phase)
{
    // Once Halt has begun the layers above may already be gone.
    if (SendStop() & SendStopHalt)
        return;
    CfgBuffer* notice = m_oidRx.Take();
    if (!notice)
        return;
    const u8 bytes[9] = {67, 0, 0, 0, 0, 4, 1, 0, phase};
    MemCopy(notice->wire, bytes, 9);
    notice->desc.header = notice->wire;
    notice->desc.payload = notice->wire;
    notice->desc.payloadLength = 9;
    notice->desc.id = 128;
    notice->desc.subCode = 0;
    m_upper.OnOidMessage(notice);
}

void CCfgChannel::OnFlow(CfgBuffer* buffer)
{
    {
        KivraLockHold hold(m_os, m_creditLock);
        m_creditLimit = buffer->desc.subCode;
    }
    bool stop = buffer->desc.payloadLength >= 1 && buffer->desc.payload[0] == 1;
    MsgRelease(buffer);
    SetOtaStop(OtaStopFlow, stop);
    m_ppp.OnCredit();
    m_upper.KickWork();
}

void CCfgChannel::OnSignal(CfgBuffer* buffer)
{
    if (buffer->desc.payloadLength >= 4)
        m_signal = CfgSignalDbm((s32)GetBe32(buffer->desc.payload));
    MsgRelease(buffer);
}

void CCfgChannel::OnCardType(CfgBuffer* buffer)
{
    u32 length = buffer->desc.payloadLength;
    u8* payload = buffer->desc.payload;
    if (length > 0) {
        const u32 ends[] = {CardTextEnds0, CardTextEnds1, CardTextEnds2};
        for (u32 at : ends) {
            if (at < length)
                payload[at] = 0;
        }
        m_cardChar = payload[0];
        CfgCardTypeFromChar(m_cardChar, m_cardType);
    }
    MsgRelease(buffer);
}

void CCfgChannel::OnLinkState(CfgBuffer* buffer)
{
    LinkReport report;
    bool valid = LinkParseReport(buffer->desc.id, buffer->desc.payload,
                                 buffer->desc.payloadLength, report);
    MsgRelease(buffer);
    if (!valid) {
        m_dropped++;
        return;
    }
    switch (LinkDecide(m_linkState, report.newState)) {
    case LinkActionDown:
        LinkDown();
        break;
    case LinkActionDownRenew:
        LinkDown();
        m_addr.renewal = true;
        break;
    case LinkActionUp:
        if (!DormancyCheck(report.service))
            LinkUp(report);
        break;
    case LinkActionUpdate:
        if (!DormancyCheck(report.service))
            AddressUpdate(report);
        break;
    }
    m_linkState = report.newState;
    if (report.service >= 0)
        m_service = report.service;
}

void CCfgChannel::LinkDown()
{
    SetOtaStop(OtaStopLinkDown, true);
    m_upper.SetMediaStatus(NdisStatusMediaDisconnect);
    if (m_dataMode == 1)
        m_ppp.LowerDown();
    m_dataMode = -1;
    m_addr.dhcpMode = 2;
}

bool CCfgChannel::DormancyCheck(s32 newService)
{
    if ((newService & LinkServiceDormant) && !(m_service & LinkServiceDormant)) {
        LinkDown();
        m_addr.renewal = true;
        return true;
    }
    return false;
}

void CCfgChannel::SetClient(u32 address)
{
    m_addr.client = address;
    m_addr.mask = 0xFFFFFFFF;
    m_addr.gateway = m_settings.testGateway ? ((address & 0xFFFFFF00) | 254) : address;
}

void CCfgChannel::LinkUp(const LinkReport& report)
{
    if (report.status != 0 || report.address[0] == 0)
        return;
    SetOtaStop(OtaStopLinkDown, false);
    if (report.address[1])
        m_addr.dns[0] = report.address[1];
    if (report.address[2])
        m_addr.dns[1] = report.address[2];
    SetClient(report.address[0]);
    m_msg49 = true;
    m_dataMode = m_linkUpDataMode;
    m_addr.dhcpMode = (report.address[1] == 0 && report.address[2] == 0) ? 1 : 0;
    m_addr.renewal = true;
    SetOtaStop(OtaStopSendFailed, false);
    // Told last: the layer above may send as soon as it hears of the link.
    m_upper.SetMediaStatus(NdisStatusMediaConnect);
    u32 os = m_settings.osType;
    if (os == 1 || os == 2 || os == 3 || os == 7)
        m_upper.OnLinkUpNotice();
}

void CCfgChannel::AddressUpdate(const LinkReport& report)
{
    if (report.status != 0 || m_dataMode != 0)
        return;
    // An address the report does not carry is no change of address.
    if (report.address[0] && report.address[0] != m_addr.client) {
        SetClient(report.address[0]);
        m_addr.renewal = true;
    }
    for (u32 i = 0; i < 2; i++) {
        if (report.address[i + 1] && report.address[i + 1] != m_addr.dns[i]) {
            m_addr.dns[i] = report.address[i + 1];
            m_addr.renewal = true;
        }
    }
}

} // namespace kivra
