// The client runs under one lock: the receive path, the senders, the credit
// grant and the timer all enter through the public calls below, and
// nothing the client calls on the channel comes back into it.
#include "PppClient.h"

#include "Md5.h"

namespace kivra {

namespace {

// Option types, packet codes and limits share this enum, so values repeat: 8 is both the LcpAcfc
// option and the LcpProtocolReject code. Which is meant depends on where it is compared.
enum {
    LcpMru = 1,
    LcpAccm = 2,
    LcpAuth = 3,
    LcpQuality = 4,
    LcpMagic = 5,
    LcpPfc = 7,
    LcpAcfc = 8,
    LcpCallback = 13,
    LcpProtocolReject = 8,
    LcpEchoRequest = 9,
    LcpEchoReply = 10,
    LcpDiscard = 11,
    LcpIdentification = 12,
    LcpTimeRemaining = 13,
    IpcpAddresses = 1,
    IpcpCompression = 2,
    IpcpAddress = 3,
    IpcpDns1 = 129,
    IpcpDns2 = 131,
    ChapMd5 = 5,
    MaxLoopbacks = 10,
    PapMaxRequests = 10,
    // The seed has to be non-zero, since Random would return zero for ever from a zero state.
    RandomSeed = 0x1D2C3B4A,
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

u32 TextLength(const char* text, u32 max)
{
    u32 n = 0;
    while (n < max && text[n])
        n++;
    return n;
}

CPppClient& Owner(PppFsm& f) { return *static_cast<CPppClient*>(f.owner); }

// Walks the options of a packet; false for one whose length runs out.
struct OptionWalk {
    const u8* p;
    u32 left;
    u8 type = 0, length = 0;
    const u8* data = nullptr;
    bool bad = false;
    bool Next()
    {
        if (left == 0)
            return false;
        // The length byte counts its own two-byte header. A value below 2 would keep the walk from
        // advancing, and one above `left` would read past the packet.
        if (left < 2 || p[1] < 2 || p[1] > left) {
            bad = true;
            return false;
        }
        type = p[0];
        length = p[1];
        data = p + 2;
        // After a good step p is already past the option, so callers find its start at p - length.
        // After a bad one p and left still cover the unread rest, which the request handlers
        // reject as a block.
        p += length;
        left -= length;
        return true;
    }
};

// The entries are matched by position, so their order has to follow PppFsmCallbacks.
const PppFsmCallbacks g_lcpCallbacks = {
    [](PppFsm& f) { Owner(f).LcpReset(); },
    [](PppFsm& f, u8* out) { return Owner(f).LcpBuild(out); },
    [](PppFsm& f, const u8* p, u32 n) {
        u8 mine[PppMaxRequest];
        // An acknowledgement must repeat our request byte for byte. The request is rebuilt for the
        // comparison, so LcpBuild has to give the same bytes as long as the options have not
        // changed.
        u32 length = Owner(f).LcpBuild(mine);
        return n == length && BytesEqual(p, mine, n);
    },
    [](PppFsm& f, const u8* p, u32 n) { return Owner(f).LcpNak(p, n); },
    [](PppFsm& f, const u8* p, u32 n) { return Owner(f).LcpReject(p, n); },
    [](PppFsm& f, const u8* p, u32 n, u8* out, u32* outLength, bool rejectIfDisagree) {
        return Owner(f).LcpRequest(p, n, out, outLength, rejectIfDisagree);
    },
    [](PppFsm& f) { Owner(f).LcpUp(); },
    [](PppFsm& f) { Owner(f).LcpDown(); },
    nullptr,
    [](PppFsm& f) { Owner(f).LcpFinished(); },
    [](PppFsm& f, u8 code, u8 id, const u8* p, u32 n) { return Owner(f).LcpOtherCode(code, id, p, n); },
};

const PppFsmCallbacks g_ipcpCallbacks = {
    [](PppFsm& f) { Owner(f).IpcpReset(); },
    [](PppFsm& f, u8* out) { return Owner(f).IpcpBuild(out); },
    [](PppFsm& f, const u8* p, u32 n) {
        u8 mine[PppMaxRequest];
        CPppClient& c = Owner(f);
        u32 length = c.IpcpBuild(mine);
        if (n != length || !BytesEqual(p, mine, n))
            return false;
        // We expect compressed packets only after the peer has acknowledged the option; asking for
        // it is not enough.
        c.m_ipcp.weVj = c.m_ipcp.askVj;
        return true;
    },
    [](PppFsm& f, const u8* p, u32 n) { return Owner(f).IpcpNak(p, n); },
    [](PppFsm& f, const u8* p, u32 n) { return Owner(f).IpcpReject(p, n); },
    [](PppFsm& f, const u8* p, u32 n, u8* out, u32* outLength, bool rejectIfDisagree) {
        return Owner(f).IpcpRequest(p, n, out, outLength, rejectIfDisagree);
    },
    [](PppFsm& f) { Owner(f).IpcpUp(); },
    [](PppFsm& f) { Owner(f).IpcpDown(); },
    nullptr,
    [](PppFsm& f) { Owner(f).IpcpFinished(); },
    nullptr,
};

// The answer to a peer's request: options acknowledged, naked or rejected.
struct Answer {
    u8* rej;
    u32 rejLength = 0;
    u8* nak;
    u32 nakLength = 0;
    bool rejectIfDisagree;
    void Reject(const u8* option, u32 length)
    {
        // Rejected options go straight into the output while suggestions collect elsewhere, since
        // one request can produce both and the choice is made in Finish.
        MemCopy(rej + rejLength, option, length);
        rejLength += length;
    }
    // A suggestion, or a rejection once the peer has ignored enough of them.
    void Nak(const u8* option, u32 length, const u8* suggestion, u32 suggestionLength)
    {
        if (rejectIfDisagree) {
            Reject(option, length);
            return;
        }
        MemCopy(nak + nakLength, suggestion, suggestionLength);
        nakLength += suggestionLength;
    }
    u8 Finish(const u8* request, u32 length, u8* out, u32* outLength)
    {
        // One rejection outranks all suggestions, which are then dropped; an acknowledgement is
        // sent only when neither list has an entry, and repeats the request unchanged.
        if (rejLength) {
            *outLength = rejLength;     // already in `out`
            return PppConfRej;
        }
        if (nakLength) {
            MemCopy(out, nak, nakLength);
            *outLength = nakLength;
            return PppConfNak;
        }
        MemCopy(out, request, length);
        *outLength = length;
        return PppConfAck;
    }
};

} // namespace

CPppClient::CPppClient(IKivraOs& os, IPppLower& lower)
    : m_os(os), m_lower(lower), m_txPool(os)
{
}

bool CPppClient::Start()
{
    m_lock = m_os.LockCreate();
    m_timer = m_os.TimerCreate(&CPppClient::TimerProc, this);
    m_inSize = PppDefaultMru + PppRxSlack;
    m_in = (u8*)m_os.Alloc(m_inSize);
    m_out = (u8*)m_os.Alloc(PppOutBuffer);
    m_vj = (u8*)m_os.Alloc(PppVjBuffer);
    m_escape = (u8*)m_os.Alloc(PppEscapeBuffer);
    // All allocations are tried before this single test; Stop copes with any mixture of set and
    // null members.
    if (!m_lock || !m_timer || !m_in || !m_out || !m_vj || !m_escape || !m_txPool.Open("PPP_TX")) {
        Stop();
        return false;
    }
    m_receiver.Attach(m_in, m_inSize);
    m_seed = RandomSeed;
    m_lcpFsm.Init(PppProtoLcp, &g_lcpCallbacks, this, this);
    m_ipcpFsm.Init(PppProtoIpcp, &g_ipcpCallbacks, this, this);
    m_lcp.mru = PppDefaultMru;
    ResetFraming();
    m_timeoutCount = 0;
    m_ticks = 0;
    m_txHead = nullptr;
    m_queued = 0;
    m_started = true;
    // Starting from the dead phase makes the next call a real change, so the lower layer is told
    // of it.
    m_phase = PppPhaseDead;
    SetPhase(PppPhaseInitialize);
    return true;
}

void CPppClient::Stop()
{
    if (m_lock) {
        KivraLockHold hold(m_os, m_lock);
        // Clearing both flags under the lock turns away later entries and keeps the timer routine
        // from setting itself again.
        m_started = false;
        m_timerRunning = false;
    }
    // Cancelled outside the lock: the timer routine takes it.
    if (m_timer) {
        m_os.TimerCancel(m_timer);
        m_os.TimerDestroy(m_timer);
        m_timer = nullptr;
    }
    while (CfgBuffer* buffer = m_txHead) {
        m_txHead = buffer->next;
        MsgRelease(buffer);
    }
    m_queued = 0;
    m_txPool.Close();
    m_timeoutCount = 0;
    u8** buffers[] = {&m_in, &m_out, &m_vj, &m_escape};
    for (u8** b : buffers) {
        if (*b)
            m_os.Free(*b);
        *b = nullptr;
    }
    m_receiver.Attach(nullptr, 0);
    if (m_lock) {
        // The lock goes last, and a null m_lock then makes the public entry points return at once.
        m_os.LockDestroy(m_lock);
        m_lock = nullptr;
    }
}

// Magic numbers only have to differ from the peer's and never be zero:
// shifting a non-zero state into itself keeps it non-zero, in 32 bits.
u32 CPppClient::Random()
{
    u32 x = m_seed;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_seed = x;
    return x;
}

void CPppClient::SetPhase(u8 phase)
{
    // The lower layer hears of changes only; setting the current phase again is silent.
    if (phase == m_phase)
        return;
    m_phase = phase;
    m_lower.PppPhaseNotice(phase);
}

void CPppClient::ResetFraming()
{
    // Until LCP has agreed on something else, both directions use PPP's defaults: uncompressed
    // header fields and control characters escaped.
    m_txMap.Reset();
    m_txAcfc = m_txPfc = false;
    m_receiver.SetAccm(0xFFFFFFFF);
    m_receiver.SetMru(PppDefaultMru);
    ResizeReceive(PppDefaultMru);
    m_receiver.Reset();
}

bool CPppClient::ResizeReceive(u32 mru)
{
    // The buffer never shrinks below the default size, so each mru up to PppDefaultMru gives the
    // same size and leaves the attached buffer in place.
    u32 size = (mru < (u32)PppDefaultMru ? (u32)PppDefaultMru : mru) + PppRxSlack;
    if (size == m_inSize && m_in)
        return true;
    // The new buffer is obtained before the old one is freed, so a failed allocation leaves the
    // receiver with a working buffer.
    u8* fresh = (u8*)m_os.Alloc(size);
    if (!fresh)
        return false;
    if (m_in)
        m_os.Free(m_in);
    m_in = fresh;
    m_inSize = size;
    m_receiver.Attach(m_in, m_inSize);
    return true;
}

// --- time-outs ----------------------------------------------------------

void CPppClient::AddTimeout(TimeoutProc proc, void* arg, u32 seconds)
{
    // Removing the same pair first means a procedure and argument have at most one entry, and
    // adding again restarts the wait.
    RemoveTimeout(proc, arg);
    if (m_timeoutCount == PppTimeouts)
        return;
    // Time is counted in ticks, two to the second: three seconds set at tick 10 expire at tick 16.
    u32 expiry = m_ticks + 2 * seconds;
    u32 at = m_timeoutCount;
    // The list stays sorted by expiry. The signed difference keeps the order when the tick count
    // wraps: 0xFFFFFFFE minus 2 is -4, so it still counts as earlier. Equal expiries keep the
    // order in which they were added.
    while (at > 0 && (s32)(m_timeouts[at - 1].expiry - expiry) > 0) {
        m_timeouts[at] = m_timeouts[at - 1];
        at--;
    }
    m_timeouts[at] = {expiry, proc, arg};
    m_timeoutCount++;
}

void CPppClient::RemoveTimeout(TimeoutProc proc, void* arg)
{
    for (u32 i = 0; i < m_timeoutCount; i++) {
        if (m_timeouts[i].proc == proc && m_timeouts[i].arg == arg) {
            for (u32 j = i + 1; j < m_timeoutCount; j++)
                m_timeouts[j - 1] = m_timeouts[j];
            m_timeoutCount--;
            return;
        }
    }
}

// The argument is the state machine itself, so LCP and IPCP have separate timers although they
// share the procedure.
void CPppClient::FsmTimeout(PppFsm& f, u32 seconds) { AddTimeout(&CPppClient::FsmTimerExpired, &f, seconds); }
void CPppClient::FsmUntimeout(PppFsm& f) { RemoveTimeout(&CPppClient::FsmTimerExpired, &f); }
void CPppClient::FsmTimerExpired(CPppClient&, void* arg) { static_cast<PppFsm*>(arg)->Timeout(); }

void CPppClient::Tick()
{
    if (!m_lock)
        return;     // never started
    KivraLockHold hold(m_os, m_lock);
    if (!m_started)
        return;
    m_ticks++;
    // Each expired entry leaves the list before it runs: it may set new ones.
    while (m_timeoutCount && (s32)(m_ticks - m_timeouts[0].expiry) >= 0) {
        // The entry is copied because shifting the list overwrites its slot. The procedure may
        // also empty the list, as Terminated does, so the loop reads the count afresh each time.
        Timeout t = m_timeouts[0];
        for (u32 j = 1; j < m_timeoutCount; j++)
            m_timeouts[j - 1] = m_timeouts[j];
        m_timeoutCount--;
        t.proc(*this, t.arg);
    }
}

void CPppClient::TimerProc(void* context)
{
    CPppClient* self = static_cast<CPppClient*>(context);
    self->Tick();
    bool again;
    {
        // The flag is read after Tick because an expired time-out can end the link and clear it;
        // the timer is then not set again.
        KivraLockHold hold(self->m_os, self->m_lock);
        again = self->m_timerRunning;
    }
    if (again)
        self->m_os.TimerSet(self->m_timer, PppTickMs);
}

// --- the link ----------------------------------------------------------

void CPppClient::StartLink()
{
    m_lastError = PppErrorNone;
    m_closeReason = nullptr;
    ResetFraming();
    // The machine is opened before the lower layer is reported up: in PPP's automaton that order
    // makes the up event send the first Configure-Request. The framing defaults and the phase are
    // in place by then.
    m_lcpFsm.Open();
    m_timerRunning = true;
    m_os.TimerSet(m_timer, PppTickMs);
    SetPhase(PppPhaseEstablish);
    m_lcpFsm.LowerUp();
}

void CPppClient::CloseLink(const char* reason)
{
    // Just the pointer is kept, so reasons have to outlive the link, as string literals do.
    m_closeReason = reason;
    if (m_phase != PppPhaseDead && m_phase != PppPhaseInitialize)
        SetPhase(PppPhaseTerminate);
    m_lcpFsm.Close(reason);
}

void CPppClient::Terminated()
{
    // The phase passes through dead so the lower layer is notified of the end, then rests at
    // initialize, from where the next IP packet can start the link again.
    SetPhase(PppPhaseDead);
    m_lower.PppSendTerminated();
    m_timerRunning = false;
    SetPhase(PppPhaseInitialize);
    m_lcpFsm.LowerDown();
    m_ipcpFsm.LowerDown();
    m_papPending = false;
    // All time-outs are dropped at once, after both machines have gone down, so none they set on
    // the way can fire on a dead link.
    m_timeoutCount = 0;
    m_vjTx.Init(VjDefaultSlots, false);
    m_vjRx.Init(VjDefaultSlots);
    m_ipcp.peerVj = m_ipcp.weVj = false;
    ResetFraming();
}

void CPppClient::LowerDown()
{
    if (!m_lock)
        return;     // never started
    KivraLockHold hold(m_os, m_lock);
    // Without a link there is nothing to take down, and a repeated loss report does nothing.
    if (!m_started || m_phase < PppPhaseEstablish)
        return;
    m_lcpFsm.LowerDown();
    m_ipcpFsm.LowerDown();
    m_papPending = false;
    m_timerRunning = false;
    m_timeoutCount = 0;
    m_ipcp.peerVj = m_ipcp.weVj = false;
    ResetFraming();
    SetPhase(PppPhaseDead);
}

u32 CPppClient::FrameInto(u16 protocol, const u8* info, u32 length, u8* out, u32 room)
{
    // The information sits 4 bytes into the packet buffer, with room for
    // the address, control and protocol fields in front.
    u8* start = m_out + 4;
    if (length > PppOutBuffer - 4)
        return 0;
    // FsmSend and SendIp build their packet at this very spot, so the copy is skipped for them.
    if (info != start)
        MemCopy(start, info, length);
    // LCP codes 1 to 7 always go out with full header fields and default escaping, whatever was
    // agreed, so that a peer that has lost its settings can still read them.
    bool lcpControl = protocol == PppProtoLcp && length >= 1 && info[0] >= 1 && info[0] <= 7;
    u8* p = start;
    // The fields are written backwards from the information. With both compressions on, an IP
    // packet gets the single byte 21 in front; an LCP request gets FF 03 C0 21.
    if (protocol < 0x100 && m_txPfc && !lcpControl) {
        *--p = (u8)protocol;
    } else {
        p -= 2;
        PutBe16(p, protocol);
    }
    if (!m_txAcfc || lcpControl) {
        p -= 2;
        p[0] = 0xFF;
        p[1] = 0x03;
    }
    return PppFrameEncode(p, (u32)(start + length - p), m_txMap, lcpControl, out, room);
}

void CPppClient::SendFrame(u16 protocol, const u8* info, u32 length)
{
    // A packet is tried at once only when none is waiting, otherwise it would overtake the queue.
    if (!m_queued) {
        u32 n = FrameInto(protocol, info, length, m_escape, PppEscapeBuffer);
        if (!n)
            return;
        u32 status = m_lower.PppSendData(m_escape, n);
        // Lack of credit is the one result that leads to queueing; after any other the packet is
        // finished with, sent or not.
        if (status != NdisStatusResources)
            return;
    }
    // No credit: the packet waits unframed, framed when it goes.
    if (length + 2 > CfgMaxPayload)
        return;
    CfgBuffer* buffer = m_txPool.Take();
    if (!buffer)
        return;
    PutBe16(buffer->wire, protocol);
    MemCopy(buffer->wire + 2, info, length);
    // This length leaves out the two protocol bytes in front, which OnCredit skips when it frames
    // the packet.
    buffer->desc.payloadLength = (u16)length;
    buffer->next = nullptr;
    CfgBuffer** tail = &m_txHead;
    while (*tail)
        tail = &(*tail)->next;
    *tail = buffer;
    m_queued++;
}

void CPppClient::OnCredit()
{
    if (!m_lock)
        return;     // never started
    KivraLockHold hold(m_os, m_lock);
    if (!m_started)
        return;
    while (CfgBuffer* buffer = m_txHead) {
        u32 n = FrameInto(GetBe16(buffer->wire), buffer->wire + 2, buffer->desc.payloadLength,
                          m_escape, PppEscapeBuffer);
        // A packet that cannot be framed counts as sent, so it is removed and does not block those
        // behind it.
        u32 status = n ? m_lower.PppSendData(m_escape, n) : (u32)NdisStatusSuccess;
        // The head stays linked when credit runs out and is framed again on the next grant, with
        // the settings valid then.
        if (status == NdisStatusResources)
            break;
        m_txHead = buffer->next;
        m_queued--;
        MsgRelease(buffer);
        if (status != NdisStatusSuccess)
            break;
    }
}

void CPppClient::FsmSend(u16 protocol, u8 code, u8 id, const u8* data, u32 length)
{
    if (length > PppMaxPacket)
        return;
    // The packet is built where FrameInto expects it, with the header fields going in front, so it
    // is still whole if SendFrame has to queue it. `data` must therefore not point into m_out.
    u8* p = m_out + 4;
    p[0] = code;
    p[1] = id;
    // The length field includes the four header bytes: 10 bytes of data give 14.
    PutBe16(p + 2, length + 4);
    if (length)
        MemCopy(p + 4, data, length);
    SendFrame(protocol, p, length + 4);
}

u32 CPppClient::SendIp(const u8* packet, u32 length)
{
    if (!m_lock)
        return NdisStatusSuccess;   // never started: nothing to send on
    KivraLockHold hold(m_os, m_lock);
    if (!m_started)
        return NdisStatusSuccess;
    // The first packet brings the link up but is not sent; NdisStatusPending tells the caller so.
    // Later ones get the same answer until the phase is running.
    if (m_phase < PppPhaseEstablish) {
        StartLink();
        return NdisStatusPending;
    }
    if (m_phase != PppPhaseRunning)
        return NdisStatusPending;
    if (length == 0 || length > PppOutBuffer - 4)
        return NdisStatusSuccess;
    u8* start = m_out + 4;
    MemCopy(start, packet, length);
    u16 protocol = PppProtoIp;
    if (m_ipcp.peerVj) {
        u8* compressed;
        u32 compressedLength;
        protocol = m_vjTx.Compress(start, length, &compressed, &compressedLength);
        // The fields in front are written before the compressed header.
        if (compressed != start) {
            u32 shift = (u32)(compressed - start);
            // Compression works in place and can leave its result further into the buffer. If it
            // starts 37 bytes in, start[0] takes start[37]; copying upwards is right because the
            // target lies below the source.
            for (u32 i = 0; i < compressedLength; i++)
                start[i] = start[i + shift];
        }
        length = compressedLength;
    }
    u32 n = FrameInto(protocol, start, length, m_escape, PppEscapeBuffer);
    if (!n)
        return NdisStatusSuccess;
    // IP packets never join the control queue, so a lack of credit goes back to the caller as the
    // status.
    return m_lower.PppSendData(m_escape, n);
}

void CPppClient::Receive(const u8* data, u32 length)
{
    if (!m_lock)
        return;     // never started
    KivraLockHold hold(m_os, m_lock);
    if (!m_started || m_phase < PppPhaseEstablish)
        return;
    // Feed hands finished frames to OnFrame on this object, so all protocol handling below runs
    // under the lock taken here.
    m_receiver.Feed(data, length, *this);
}

void CPppClient::OnFrame(u16 protocol, const u8* info, u32 length)
{
    if (protocol == PppProtoLcp) {
        m_lcpFsm.Input(info, length);
        // LcpRequest only raises this flag; the link is closed here, after Input has returned, so
        // the machine is not closed in the middle of its own request handling.
        if (m_lcp.loopbackClose) {
            m_lcp.loopbackClose = false;
            m_lastError = PppErrorLoopback;
            CloseLink("Loopback detected");
        }
        return;
    }
    // Nothing but LCP before LCP is open.
    if (m_lcpFsm.state != FsmOpened)
        return;
    switch (protocol) {
    case PppProtoPap:
        OnPap(info, length);
        return;
    case PppProtoChap:
        OnChap(info, length);
        return;
    case PppProtoIpcp:
        // IPCP is heard only after authentication has moved the phase to network, so a peer cannot
        // skip that step.
        if (m_phase >= PppPhaseNetwork && m_phase != PppPhaseTerminate)
            m_ipcpFsm.Input(info, length);
        return;
    case PppProtoIp:
        if (m_ipcpFsm.state == FsmOpened)
            m_lower.PppDeliverIp(info, length);
        return;
    case PppProtoVjCompressed:
    case PppProtoVjUncompressed:
        // Compressed packets count only if the peer acknowledged our option, since m_vjRx is set
        // up for just that case.
        if (m_ipcpFsm.state == FsmOpened && m_ipcp.weVj) {
            u32 n = m_vjRx.Uncompress(protocol, info, length, m_vj, PppVjBuffer);
            if (n)
                m_lower.PppDeliverIp(m_vj, n);
        }
        return;
    default:
        ProtocolReject(protocol, info, length);
        return;
    }
}

void CPppClient::ProtocolReject(u16 protocol, const u8* info, u32 length)
{
    // The rejected packet goes back as far as the peer can receive it.
    u32 room = m_lcp.peerMru > 8 ? m_lcp.peerMru - 6 : 0;
    // FsmSend drops anything longer than PppMaxPacket, so the copy is cut to fit along with the
    // two protocol bytes.
    if (room > PppMaxPacket - 2)
        room = PppMaxPacket - 2;
    if (length > room)
        length = room;
    u8* data = m_vj;
    PutBe16(data, protocol);
    MemCopy(data + 2, info, length);
    FsmSend(PppProtoLcp, LcpProtocolReject, m_lcpFsm.id++, data, length + 2);
}

// --- LCP ----------------------------------------------------------------

void CPppClient::LcpReset()
{
    // The default MRU applies without being asked for, so the option is sent only for a different
    // value.
    m_lcp.askMru = m_lcp.mru != PppDefaultMru;
    m_lcp.askAccm = m_lcp.askMagic = m_lcp.askPfc = m_lcp.askAcfc = true;
    // A zero map asks the peer to escape no control characters; LcpNak can only add to it.
    m_lcp.accm = 0;
    m_lcp.magic = Random();
    m_lcp.loopbacks = 0;
    m_lcp.loopbackClose = false;
    m_lcp.peerMru = PppDefaultMru;
    m_lcp.peerAccm = 0xFFFFFFFF;
    m_lcp.peerPfc = m_lcp.peerAcfc = false;
    m_lcp.peerAuth = 0;
}

u32 CPppClient::LcpBuild(u8* out)
{
    u8* p = out;
    if (m_lcp.askMru) {
        *p++ = LcpMru;
        *p++ = 4;
        PutBe16(p, m_lcp.mru);
        p += 2;
    }
    if (m_lcp.askAccm) {
        *p++ = LcpAccm;
        *p++ = 6;
        PutBe32(p, m_lcp.accm);
        p += 4;
    }
    if (m_lcp.askMagic) {
        *p++ = LcpMagic;
        *p++ = 6;
        PutBe32(p, m_lcp.magic);
        p += 4;
    }
    if (m_lcp.askPfc) {
        *p++ = LcpPfc;
        *p++ = 2;
    }
    if (m_lcp.askAcfc) {
        *p++ = LcpAcfc;
        *p++ = 2;
    }
    // With the default MRU the request is 16 bytes: two options of six and two of two. The last
    // two options carry no data, their presence is the request.
    return (u32)(p - out);
}

bool CPppClient::LcpNak(const u8* p, u32 length)
{
    OptionWalk w{p, length};
    while (w.Next()) {
        if (w.type == LcpMru && w.length == 4 && m_lcp.askMru) {
            u32 mru = GetBe16(w.data);
            // A suggestion outside this range is ignored, and the next request repeats the old
            // value.
            if (mru >= PppMinMru && mru <= PppDefaultMru)
                m_lcp.mru = mru;
        } else if (w.type == LcpAccm && w.length == 6 && m_lcp.askAccm) {
            // Suggested characters are added, never removed: 0 combined with 0x000A0000 asks for
            // 0x11 and 0x13 to be escaped.
            m_lcp.accm |= GetBe32(w.data);
        } else if (w.type == LcpMagic && w.length == 6 && m_lcp.askMagic) {
            // A fresh number is drawn and the peer's suggestion is not used.
            m_lcp.magic = Random();
        }
    }
    return !w.bad;
}

bool CPppClient::LcpReject(const u8* p, u32 length)
{
    OptionWalk w{p, length};
    while (w.Next()) {
        switch (w.type) {
        // A rejected option stays out of later requests until LcpReset turns it on again.
        case LcpMru: m_lcp.askMru = false; break;
        case LcpAccm: m_lcp.askAccm = false; break;
        case LcpMagic: m_lcp.askMagic = false; break;
        case LcpPfc: m_lcp.askPfc = false; break;
        case LcpAcfc: m_lcp.askAcfc = false; break;
        default: break;
        }
    }
    return !w.bad;
}

u8 CPppClient::LcpRequest(const u8* p, u32 length, u8* out, u32* outLength, bool rejectIfDisagree)
{
    // Each request stands alone: an option the peer leaves out this time falls back to its
    // default, whatever an earlier request said.
    m_lcp.peerMru = PppDefaultMru;
    m_lcp.peerAccm = 0xFFFFFFFF;
    m_lcp.peerPfc = m_lcp.peerAcfc = false;
    m_lcp.peerAuth = 0;
    Answer a;
    a.rej = out;
    a.nak = m_scratch;
    a.rejectIfDisagree = rejectIfDisagree;
    bool ownMagic = false;
    OptionWalk w{p, length};
    while (w.Next()) {
        // Next has already moved past the option, so its start is found by stepping back.
        const u8* option = w.p - w.length;
        switch (w.type) {
        case LcpMru:
            if (w.length != 4) {
                a.Reject(option, w.length);
            } else if (GetBe16(w.data) < PppMinMru) {
                const u8 suggestion[4] = {LcpMru, 4, PppMinMru >> 8, PppMinMru & 0xFF};
                a.Nak(option, w.length, suggestion, 4);
            } else {
                m_lcp.peerMru = GetBe16(w.data);
            }
            break;
        case LcpAccm:
            if (w.length != 6)
                a.Reject(option, w.length);
            else
                m_lcp.peerAccm = GetBe32(w.data);
            break;
        case LcpAuth:
            // Only the first usable authentication option counts; a second one in the same request
            // is rejected.
            if (m_lcp.peerAuth || w.length < 4) {
                a.Reject(option, w.length);
            } else if (GetBe16(w.data) == PppProtoPap && w.length == 4) {
                m_lcp.peerAuth = PppProtoPap;
            } else if (GetBe16(w.data) == PppProtoChap && w.length == 5 && w.data[2] == ChapMd5) {
                m_lcp.peerAuth = PppProtoChap;
            } else {
                // Any other method is answered with a suggestion of CHAP with MD5; PAP is taken if
                // the peer asks for it but never suggested.
                const u8 suggestion[5] = {LcpAuth, 5, PppProtoChap >> 8, PppProtoChap & 0xFF, ChapMd5};
                a.Nak(option, w.length, suggestion, 5);
            }
            break;
        case LcpMagic:
            if (w.length != 6) {
                a.Reject(option, w.length);
            } else if (m_lcp.askMagic && GetBe32(w.data) == m_lcp.magic) {
                // Our own number: maybe a line looped back. Always a Nak,
                // so that the count below can reach its limit.
                ownMagic = true;
                u8 suggestion[6] = {LcpMagic, 6};
                PutBe32(suggestion + 2, Random());
                // This bypasses Nak, which would turn the answer into a rejection once
                // rejectIfDisagree is set.
                MemCopy(a.nak + a.nakLength, suggestion, 6);
                a.nakLength += 6;
            }
            break;
        case LcpPfc:
            if (w.length != 2)
                a.Reject(option, w.length);
            else
                m_lcp.peerPfc = true;
            break;
        case LcpAcfc:
            if (w.length != 2)
                a.Reject(option, w.length);
            else
                m_lcp.peerAcfc = true;
            break;
        case LcpQuality:
        case LcpCallback:
        default:
            a.Reject(option, w.length);
            break;
        }
    }
    if (w.bad)
        a.Reject(w.p, w.left);
    if (ownMagic) {
        // The count covers requests in a row that carry our number; the tenth raises the flag and
        // a single request without it starts again from zero.
        if (++m_lcp.loopbacks >= MaxLoopbacks)
            m_lcp.loopbackClose = true;
    } else {
        m_lcp.loopbacks = 0;
    }
    return a.Finish(p, length, out, outLength);
}

void CPppClient::LcpUp()
{
    m_txMap.Reset();
    // Sending follows what the peer asked for, receiving follows what we asked for. If the peer
    // rejected our map option, the default of all control characters applies.
    m_txMap.SetControl(m_lcp.peerAccm);
    m_txPfc = m_lcp.peerPfc;
    m_txAcfc = m_lcp.peerAcfc;
    m_receiver.SetAccm(m_lcp.askAccm ? m_lcp.accm : 0xFFFFFFFF);
    u32 mru = m_lcp.askMru ? m_lcp.mru : (u32)PppDefaultMru;
    m_receiver.SetMru(mru);
    ResizeReceive(mru);
    // The phase changes before AuthStart, because without authentication that call moves on to the
    // network phase at once.
    SetPhase(PppPhaseAuthenticate);
    AuthStart();
}

void CPppClient::LcpDown()
{
    // The phase is set first, so that IpcpDown, should it run from the next line, finds it no
    // longer running and does not move it back to network.
    SetPhase(PppPhaseTerminate);
    m_ipcpFsm.LowerDown();
    RemoveTimeout(&CPppClient::PapTimerExpired, this);
    m_papPending = false;
    m_authDone = false;
    ResetFraming();
}

void CPppClient::LcpFinished()
{
    Terminated();
}

bool CPppClient::LcpOtherCode(u8 code, u8 id, const u8* data, u32 length)
{
    switch (code) {
    case LcpProtocolReject:
        if (m_lcpFsm.state == FsmOpened && length >= 2) {
            u16 protocol = GetBe16(data);
            if (protocol == PppProtoIpcp)
                m_ipcpFsm.ProtocolRejected();
        }
        // True means the code is known, even when the packet was too short or came too early to
        // act on. Only the default case reports an unknown code.
        return true;
    case LcpEchoRequest:
        if (m_lcpFsm.state == FsmOpened && length >= 4) {
            u8* reply = m_vj;
            // The reply keeps the request's data and length but carries our own magic number, or
            // zero if the peer rejected that option.
            PutBe32(reply, m_lcp.askMagic ? m_lcp.magic : 0);
            MemCopy(reply + 4, data + 4, length - 4);
            FsmSend(PppProtoLcp, LcpEchoReply, id, reply, length);
        }
        return true;
    case LcpEchoReply:
    case LcpDiscard:
    case LcpIdentification:
    case LcpTimeRemaining:
        return true;
    default:
        return false;
    }
}

// --- authentication ----------------------------------------------------

void CPppClient::AuthStart()
{
    // The credentials block stays empty: nothing in the driver writes it.
    m_user[0] = 0;
    m_password[0] = 0;
    m_authDone = false;
    m_chapAnswered = false;
    // With CHAP nothing is sent and no timer is set here; OnChap carries on when the challenge
    // arrives.
    if (m_lcp.peerAuth == PppProtoChap)
        return;                 // the peer's challenge starts it
    if (m_lcp.peerAuth == PppProtoPap) {
        m_papTries = PapMaxRequests;
        m_papId = 0;
        // Set before sending, because OnPap and the timer both ignore events while no request is
        // pending.
        m_papPending = true;
        SendPapRequest();
        return;
    }
    AuthDone();
}

void CPppClient::AuthDone()
{
    m_authDone = true;
    m_papPending = false;
    RemoveTimeout(&CPppClient::PapTimerExpired, this);
    m_lastError = PppErrorNone;
    // The phase is set before IPCP starts, since OnFrame drops IPCP packets in earlier phases.
    SetPhase(PppPhaseNetwork);
    m_ipcpFsm.Open();
    m_ipcpFsm.LowerUp();
}

void CPppClient::AuthFailed()
{
    m_papPending = false;
    RemoveTimeout(&CPppClient::PapTimerExpired, this);
    m_lastError = PppErrorAuthFailed;
    CloseLink("Failed to authenticate ourselves to peer");
}

void CPppClient::SendPapRequest()
{
    u32 user = TextLength(m_user, 255), password = TextLength(m_password, 255);
    u8* p = m_scratch;
    p[0] = (u8)user;
    MemCopy(p + 1, m_user, user);
    p[1 + user] = (u8)password;
    MemCopy(p + 2 + user, m_password, password);
    // Each try has a new id, and OnPap compares it, so a late answer to an earlier try is ignored.
    m_papId++;
    FsmSend(PppProtoPap, 1, m_papId, p, 2 + user + password);
    // Starting from 10, the tenth send brings this to 0, and the time-out after it gives up.
    m_papTries--;
    AddTimeout(&CPppClient::PapTimerExpired, this, PppRestartSeconds);
}

void CPppClient::PapTimerExpired(CPppClient& self, void*)
{
    if (!self.m_papPending)
        return;
    if (self.m_papTries <= 0)
        self.AuthFailed();
    else
        self.SendPapRequest();
}

void CPppClient::OnPap(const u8* packet, u32 length)
{
    // The declared length has to cover the four-byte header and fit the received data; bytes
    // beyond it are padding.
    if (length < 4 || GetBe16(packet + 2) < 4 || GetBe16(packet + 2) > length)
        return;
    if (!m_papPending || packet[1] != m_papId)
        return;
    if (packet[0] == 2)
        AuthDone();
    else if (packet[0] == 3)
        AuthFailed();
}

void CPppClient::OnChap(const u8* packet, u32 length)
{
    if (length < 4 || m_lcp.peerAuth != PppProtoChap)
        return;
    u32 declared = GetBe16(packet + 2);
    if (declared < 4 || declared > length)
        return;
    u8 code = packet[0], id = packet[1];
    if (code == 1) {
        // The value's size is in byte 4 and the value starts at 5, so a 16-byte challenge needs a
        // declared length of at least 21.
        if (declared < 5 || packet[4] == 0 || 5u + packet[4] > declared)
            return;
        u8 size = packet[4];
        u32 secret = TextLength(m_password, 255);
        CMd5 md5;
        // The digest covers the packet id, the secret and the challenge, in that order. The
        // response carries its size, 16, then the digest and the user name, with the same id.
        md5.Update(&id, 1);
        md5.Update((const u8*)m_password, secret);
        md5.Update(packet + 5, size);
        u8* p = m_scratch;
        p[0] = 16;
        md5.Final(p + 1);
        u32 user = TextLength(m_user, 255);
        MemCopy(p + 17, m_user, user);
        FsmSend(PppProtoChap, 2, id, p, 17 + user);
        m_chapAnswered = true;
    } else if (code == 3) {
        // A peer may challenge again later. The new challenge is answered, but a second success
        // must not open IPCP anew.
        if (m_chapAnswered && !m_authDone)
            AuthDone();
    } else if (code == 4) {
        if (m_chapAnswered)
            AuthFailed();
    }
}

// --- IPCP ---------------------------------------------------------------

void CPppClient::IpcpReset()
{
    // Zero asks the peer to assign the address: it answers with a Nak holding the real one, which
    // IpcpNak stores. The DNS servers are obtained the same way.
    m_ipcp.local = 0;
    m_ipcp.dns[0] = m_ipcp.dns[1] = 0;
    m_ipcp.askAddress = m_ipcp.askVj = true;
    m_ipcp.askDns[0] = m_ipcp.askDns[1] = true;
    m_ipcp.vjSlots = VjDefaultSlots;
    m_ipcp.vjCompressSlot = true;
    m_ipcp.weVj = false;
    m_ipcp.peer = 0;
    m_ipcp.peerVj = false;
}

u32 CPppClient::IpcpBuild(u8* out)
{
    u8* p = out;
    auto address = [&](u8 type, u32 value) {
        *p++ = type;
        *p++ = 6;
        PutBe32(p, value);
        p += 4;
    };
    if (m_ipcp.askAddress)
        address(IpcpAddress, m_ipcp.local);
    if (m_ipcp.askVj) {
        *p++ = IpcpCompression;
        *p++ = 6;
        PutBe16(p, PppProtoVjCompressed);
        // The option carries the highest slot number, not the count, so 16 slots are sent as 15.
        p[2] = (u8)(m_ipcp.vjSlots - 1);
        p[3] = m_ipcp.vjCompressSlot ? 1 : 0;
        p += 4;
    }
    if (m_ipcp.askDns[0])
        address(IpcpDns1, m_ipcp.dns[0]);
    if (m_ipcp.askDns[1])
        address(IpcpDns2, m_ipcp.dns[1]);
    return (u32)(p - out);
}

bool CPppClient::IpcpNak(const u8* p, u32 length)
{
    OptionWalk w{p, length};
    while (w.Next()) {
        if (w.type == IpcpAddress && w.length == 6 && m_ipcp.askAddress) {
            m_ipcp.local = GetBe32(w.data);
        } else if (w.type == IpcpCompression && m_ipcp.askVj) {
            if (w.length == 6 && GetBe16(w.data) == PppProtoVjCompressed && w.data[2] >= 1
                && w.data[2] <= 254) {
                // The peer's highest slot number becomes a count. Any other form of the option
                // makes us stop asking, and the link runs without receiving compressed headers.
                m_ipcp.vjSlots = w.data[2] + 1u;
                m_ipcp.vjCompressSlot = w.data[3] != 0;
            } else {
                m_ipcp.askVj = false;
            }
        } else if (w.type == IpcpDns1 && w.length == 6 && m_ipcp.askDns[0]) {
            m_ipcp.dns[0] = GetBe32(w.data);
        } else if (w.type == IpcpDns2 && w.length == 6 && m_ipcp.askDns[1]) {
            m_ipcp.dns[1] = GetBe32(w.data);
        }
    }
    return !w.bad;
}

bool CPppClient::IpcpReject(const u8* p, u32 length)
{
    OptionWalk w{p, length};
    while (w.Next()) {
        switch (w.type) {
        case IpcpAddress: m_ipcp.askAddress = false; break;
        case IpcpCompression: m_ipcp.askVj = false; break;
        case IpcpDns1: m_ipcp.askDns[0] = false; break;
        case IpcpDns2: m_ipcp.askDns[1] = false; break;
        default: break;
        }
    }
    return !w.bad;
}

u8 CPppClient::IpcpRequest(const u8* p, u32 length, u8* out, u32* outLength, bool rejectIfDisagree)
{
    m_ipcp.peer = 0;
    m_ipcp.peerVj = false;
    Answer a;
    a.rej = out;
    a.nak = m_scratch;
    a.rejectIfDisagree = rejectIfDisagree;
    OptionWalk w{p, length};
    while (w.Next()) {
        const u8* option = w.p - w.length;
        // An address of zero asks us to assign one. That fails this test and falls through to the
        // rejection at the end.
        if (w.type == IpcpAddress && w.length == 6 && GetBe32(w.data) != 0) {
            m_ipcp.peer = GetBe32(w.data);
        } else if (w.type == IpcpCompression && w.length >= 4) {
            if (w.length == 6 && GetBe16(w.data) == PppProtoVjCompressed && w.data[2] >= 1
                && w.data[2] <= 254 && w.data[3] <= 1) {
                m_ipcp.peerVj = true;
                m_ipcp.peerVjSlots = w.data[2] + 1u;
                m_ipcp.peerVjCompressSlot = w.data[3] != 0;
            } else {
                const u8 suggestion[6] = {IpcpCompression, 6, 0x00, 0x2D, VjDefaultSlots - 1, 1};
                a.Nak(option, w.length, suggestion, 6);
            }
        } else {
            a.Reject(option, w.length);
        }
    }
    if (w.bad)
        a.Reject(w.p, w.left);
    // Compression is used towards the peer only if the whole request is acknowledged; otherwise a
    // new request follows and decides again.
    if (a.rejLength || a.nakLength)
        m_ipcp.peerVj = false;
    return a.Finish(p, length, out, outLength);
}

void CPppClient::IpcpUp()
{
    // The negotiation can finish with an address still missing, for example when the peer rejected
    // the option; IPCP is then closed instead of reporting an unusable network.
    if (!m_ipcp.local) {
        m_ipcpFsm.Close("Could not determine local IP address");
        return;
    }
    if (!m_ipcp.peer) {
        m_ipcpFsm.Close("Could not determine remote IP address");
        return;
    }
    // The two directions are set up separately: sending uses the slots the peer offered, receiving
    // those we asked for.
    if (m_ipcp.peerVj)
        m_vjTx.Init(m_ipcp.peerVjSlots, m_ipcp.peerVjCompressSlot);
    if (m_ipcp.weVj)
        m_vjRx.Init(m_ipcp.vjSlots);
    // A DNS server the peer refused to give is reported as zero.
    m_lower.PppNetworkUp(m_ipcp.local, m_ipcp.askDns[0] ? m_ipcp.dns[0] : 0,
                         m_ipcp.askDns[1] ? m_ipcp.dns[1] : 0);
    m_lastError = PppErrorNone;
    SetPhase(PppPhaseRunning);
}

void CPppClient::IpcpDown()
{
    m_ipcp.peerVj = m_ipcp.weVj = false;
    // Only a running link steps back to the network phase; a phase already set to terminate stays.
    if (m_phase == PppPhaseRunning)
        SetPhase(PppPhaseNetwork);
}

void CPppClient::IpcpFinished()
{
    // IPCP is the one network protocol here, so its end also closes the link.
    CloseLink("No network protocols running");
}

} // namespace kivra
