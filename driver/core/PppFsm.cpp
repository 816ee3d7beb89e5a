// States are moved before the protocol is told, so that a callback that
// acts on the link (a finished LCP takes every protocol down) sees the
// automaton where it now is.
#include "PppFsm.h"

namespace kivra {

// Calls nothing and arms no timer. Table, host and owner are kept as pointers and must outlive the
// automaton.
void PppFsm::Init(u16 proto, const PppFsmCallbacks* callbacks, IPppFsmHost* h, void* o)
{
    protocol = proto;
    cb = callbacks;
    host = h;
    owner = o;
    state = FsmInitial;
    id = 1;
    requestId = 0;
    requestAnswered = false;
    retransmits = 0;
    nakLoops = 0;
    reason = nullptr;
}

// Callers cancel a running restart timer first; on the path from Timeout it has already fired.
void PppFsm::Finished(PppFsmState next)
{
    state = next;
    if (cb->finished)
        cb->finished(*this);
}

// A fresh round of Configure-Requests with our options as they start.
void PppFsm::StartNegotiation()
{
    // Must come before SendRequest, which builds the packet from the current options.
    if (cb->resetOptions)
        cb->resetOptions(*this);
    // SendRequest takes one off at once, so 10 means ten requests three seconds apart; the timeout
    // after the tenth finds 0 and gives up, some 30 seconds after the first.
    retransmits = PppMaxConfReq;
    nakLoops = 0;
    SendRequest(false);
    state = FsmReqSent;
}

void PppFsm::LowerUp()
{
    // Open and LowerUp may come in either order: the first moves Initial to Starting or Closed,
    // and the second begins the negotiation.
    switch (state) {
    case FsmInitial:
        state = FsmClosed;
        break;
    case FsmStarting:
        StartNegotiation();
        break;
    default:
        break;
    }
}

void PppFsm::LowerDown()
{
    // States in which the link is still wanted fall back to Starting, where the next LowerUp
    // negotiates afresh; Closed and Closing fall back to Initial and wait for Open.
    switch (state) {
    case FsmClosed:
        state = FsmInitial;
        break;
    case FsmStopped:
        state = FsmStarting;
        if (cb->starting)
            cb->starting(*this);
        break;
    case FsmClosing:
        host->FsmUntimeout(*this);
        state = FsmInitial;
        break;
    case FsmStopping:
    case FsmReqSent:
    case FsmAckRcvd:
    case FsmAckSent:
        host->FsmUntimeout(*this);
        state = FsmStarting;
        break;
    // No restart timer runs while Opened, so there is none to cancel.
    case FsmOpened:
        state = FsmStarting;
        if (cb->down)
            cb->down(*this);
        break;
    default:
        break;
    }
}

void PppFsm::Open()
{
    switch (state) {
    case FsmInitial:
        state = FsmStarting;
        if (cb->starting)
            cb->starting(*this);
        break;
    case FsmClosed:
        StartNegotiation();
        break;
    // The terminate exchange is left to finish, but it now ends in Stopped, where a request from
    // the peer can start negotiation again, and not in Closed.
    case FsmClosing:
        state = FsmStopping;
        break;
    default:
        break;
    }
}

void PppFsm::Close(const char* why)
{
    // Only the pointer is kept, and SendTerminate reads it again for every retransmission, so the
    // string has to stay valid.
    reason = why;
    switch (state) {
    case FsmStarting:
        Finished(FsmInitial);
        break;
    case FsmStopped:
        state = FsmClosed;
        break;
    case FsmStopping:
        state = FsmClosing;
        break;
    case FsmReqSent:
    case FsmAckRcvd:
    case FsmAckSent:
    case FsmOpened: {
        bool wasOpen = state == FsmOpened;
        if (!wasOpen)
            host->FsmUntimeout(*this);
        state = FsmClosing;
        if (wasOpen && cb->down)
            cb->down(*this);
        // The down callback may have moved the automaton, for example through LowerDown; a
        // Terminate-Request no longer belongs there.
        if (state != FsmClosing)
            break;
        retransmits = PppMaxTermReq;
        SendTerminate();
        break;
    }
    default:
        break;
    }
}

void PppFsm::SendTerminate()
{
    u32 length = 0;
    // At most 64 characters are sent, and a null reason gives a Terminate-Request without data.
    if (reason)
        while (reason[length] && length < 64)
            length++;
    // Overwriting requestId also makes a late answer to an earlier Configure-Request fail the
    // identifier check.
    requestId = id++;
    host->FsmSend(protocol, PppTermReq, requestId, (const u8*)reason, length);
    host->FsmTimeout(*this, PppRestartSeconds);
    retransmits--;
}

void PppFsm::SendRequest(bool retransmit)
{
    if (!retransmit) {
        requestId = id++;
    }
    u8 options[PppMaxRequest];
    u32 length = cb->buildRequest ? cb->buildRequest(*this, options) : 0;
    // Cleared before the packet leaves, so that exactly one answer to this identifier is taken.
    requestAnswered = false;
    host->FsmSend(protocol, PppConfReq, requestId, options, length);
    retransmits--;
    host->FsmTimeout(*this, PppRestartSeconds);
}

void PppFsm::Timeout()
{
    switch (state) {
    case FsmClosing:
    case FsmStopping:
        // Two Terminate-Requests go out before this gives up. After the peer's own
        // Terminate-Request the count is already 0, so the first timeout ends the wait.
        if (retransmits <= 0)
            Finished(state == FsmClosing ? FsmClosed : FsmStopped);
        else
            SendTerminate();
        break;
    case FsmReqSent:
    case FsmAckRcvd:
    case FsmAckSent:
        if (retransmits <= 0) {
            Finished(FsmStopped);
        } else {
            // A new identifier: an answer to the old request is stale.
            SendRequest(false);
            // The Ack we held was for the previous request and no longer counts. AckSent stays as
            // it is, because our Ack of the peer's options still stands.
            if (state == FsmAckRcvd)
                state = FsmReqSent;
        }
        break;
    default:
        break;
    }
}

void PppFsm::Input(const u8* packet, u32 length)
{
    if (length < 4)
        return;
    u8 code = packet[0], pid = packet[1];
    // The packet's own length field decides: bytes past it are padding and ignored, and a field
    // larger than what arrived drops the packet.
    u32 declared = GetBe16(packet + 2);
    if (declared < 4 || declared > length)
        return;
    const u8* data = packet + 4;
    u32 dataLength = declared - 4;
    if (state == FsmInitial || state == FsmStarting)
        return;
    // Holds the options to 1584 bytes, so an answer that repeats them fits in the 1600-byte answer
    // buffer.
    if (code == PppConfReq && dataLength > PppMaxPacket - 16)
        return;
    switch (code) {
    case PppConfReq:
        OnConfRequest(pid, data, dataLength);
        break;
    case PppConfAck:
        OnConfAck(pid, data, dataLength);
        break;
    case PppConfNak:
    case PppConfRej:
        OnNakOrReject(code, pid, data, dataLength);
        break;
    case PppTermReq:
        OnTermRequest(pid);
        break;
    case PppTermAck:
        OnTermAck();
        break;
    case PppCodeRej:
        break;
    default:
        if (!cb->otherCode || !cb->otherCode(*this, code, pid, data, dataLength)) {
            // The Code-Reject returns the unknown packet from its header on, cut to 1596 bytes so
            // that a four-byte header of its own still fits within PppMaxPacket.
            u32 n = declared;
            if (n > PppMaxPacket - 4)
                n = PppMaxPacket - 4;
            host->FsmSend(protocol, PppCodeRej, id++, packet, n);
        }
        break;
    }
}

void PppFsm::OnConfRequest(u8 pid, const u8* data, u32 length)
{
    switch (state) {
    case FsmClosed:
        host->FsmSend(protocol, PppTermAck, pid, nullptr, 0);
        return;
    case FsmClosing:
    case FsmStopping:
        return;
    case FsmOpened:
        state = FsmReqSent;
        if (cb->down)
            cb->down(*this);
        if (state != FsmReqSent)
            return;
        // The Ack that led to Opened put retransmits back to PppMaxConfReq, so the count is full
        // here without a refill.
        SendRequest(false);
        break;
    // A request from the peer revives a stopped link: our own request goes out first, then the
    // peer's is answered below.
    case FsmStopped:
        StartNegotiation();
        break;
    default:
        break;
    }
    u32 answerLength = 0;
    u8 code = PppConfAck;
    if (cb->onRequest) {
        // The first five Naks pass false here; after them the callback is told to reject, so that
        // two sides with fixed wishes do not exchange Naks for ever.
        code = cb->onRequest(*this, data, length, answer, &answerLength, nakLoops >= PppMaxNak);
    } else if (length) {
        // Without a callback no option is known, so all of them go back rejected; an empty request
        // is acknowledged.
        code = PppConfRej;
        answerLength = length < (u32)PppMaxPacket ? length : (u32)PppMaxPacket;
        MemCopy(answer, data, answerLength);
    }
    if (code == PppConfNak)
        nakLoops++;
    host->FsmSend(protocol, code, pid, answer, answerLength);
    if (code == PppConfAck) {
        // Opened needs an Ack in both directions. Ours completes the pair here; the peer's does so
        // in OnConfAck, from AckSent.
        if (state == FsmAckRcvd) {
            host->FsmUntimeout(*this);
            state = FsmOpened;
            if (cb->up)
                cb->up(*this);
        } else {
            state = FsmAckSent;
        }
    } else if (state == FsmAckSent) {
        state = FsmReqSent;
    }
}

void PppFsm::OnConfAck(u8 pid, const u8* data, u32 length)
{
    // A stale identifier, or a second answer to the same request, is dropped without a reply.
    if (pid != requestId || requestAnswered)
        return;
    // An Ack the protocol refuses leaves requestAnswered clear, so a proper one may still follow.
    if (cb->onAck && !cb->onAck(*this, data, length))
        return;
    requestAnswered = true;
    switch (state) {
    case FsmClosed:
    case FsmStopped:
        host->FsmSend(protocol, PppTermAck, pid, nullptr, 0);
        break;
    case FsmReqSent:
        // The timer armed by SendRequest keeps running, so a peer that never sends an acceptable
        // request still brings on Timeout.
        state = FsmAckRcvd;
        retransmits = PppMaxConfReq;
        break;
    case FsmAckRcvd:
        SendRequest(false);
        state = FsmReqSent;
        break;
    case FsmAckSent:
        host->FsmUntimeout(*this);
        state = FsmOpened;
        retransmits = PppMaxConfReq;
        if (cb->up)
            cb->up(*this);
        break;
    case FsmOpened:
        state = FsmReqSent;
        if (cb->down)
            cb->down(*this);
        if (state == FsmReqSent)
            SendRequest(false);
        break;
    default:
        break;
    }
}

void PppFsm::OnNakOrReject(u8 code, u8 pid, const u8* data, u32 length)
{
    if (pid != requestId || requestAnswered)
        return;
    bool (*handler)(PppFsm&, const u8*, u32) = code == PppConfNak ? cb->onNak : cb->onReject;
    // Runs before SendRequest below, so whatever the handler changes in our options is in the next
    // request.
    if (handler && !handler(*this, data, length))
        return;
    requestAnswered = true;
    switch (state) {
    case FsmClosed:
    case FsmStopped:
        host->FsmSend(protocol, PppTermAck, pid, nullptr, 0);
        break;
    case FsmReqSent:
    // The peer's options are already agreed in this state, so it is kept and only our own request
    // is repeated.
    case FsmAckSent:
        host->FsmUntimeout(*this);
        retransmits = PppMaxConfReq;
        SendRequest(false);
        break;
    case FsmAckRcvd:
        SendRequest(false);
        state = FsmReqSent;
        break;
    case FsmOpened:
        state = FsmReqSent;
        if (cb->down)
            cb->down(*this);
        if (state == FsmReqSent)
            SendRequest(false);
        break;
    default:
        break;
    }
}

void PppFsm::OnTermRequest(u8 pid)
{
    switch (state) {
    case FsmAckRcvd:
    case FsmAckSent:
        state = FsmReqSent;
        break;
    case FsmOpened:
        // Zero restart count: the link stops after one restart period.
        state = FsmStopping;
        retransmits = 0;
        // Armed before the down callback, so that a LowerDown made from inside it finds the timer
        // and cancels it.
        host->FsmTimeout(*this, PppRestartSeconds);
        if (cb->down)
            cb->down(*this);
        break;
    default:
        break;
    }
    // Sent in every state Input lets through, Closed included, so that the peer can finish its
    // side.
    host->FsmSend(protocol, PppTermAck, pid, nullptr, 0);
}

void PppFsm::OnTermAck()
{
    switch (state) {
    case FsmClosing:
        host->FsmUntimeout(*this);
        Finished(FsmClosed);
        break;
    case FsmStopping:
        host->FsmUntimeout(*this);
        Finished(FsmStopped);
        break;
    case FsmAckRcvd:
        state = FsmReqSent;
        break;
    // A Terminate-Ack nobody asked for shows that the peer has left Opened, so the options are
    // negotiated again.
    case FsmOpened:
        state = FsmReqSent;
        if (cb->down)
            cb->down(*this);
        if (state == FsmReqSent)
            SendRequest(false);
        break;
    default:
        break;
    }
}

// A negotiation in progress ends at once in Stopped, since the peer would answer no
// Terminate-Request for a protocol it rejects; an opened one is taken down first and then
// terminated with the usual retries.
void PppFsm::ProtocolRejected()
{
    switch (state) {
    case FsmClosing:
        host->FsmUntimeout(*this);
        Finished(FsmClosed);
        break;
    case FsmStopping:
    case FsmReqSent:
    case FsmAckRcvd:
    case FsmAckSent:
        host->FsmUntimeout(*this);
        Finished(FsmStopped);
        break;
    case FsmOpened:
        state = FsmStopping;
        if (cb->down)
            cb->down(*this);
        if (state == FsmStopping) {
            retransmits = PppMaxTermReq;
            SendTerminate();
        }
        break;
    default:
        break;
    }
}

} // namespace kivra
