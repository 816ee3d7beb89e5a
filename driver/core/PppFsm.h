// The option negotiation automaton every PPP control protocol shares (LCP,
// IPCP): ten states, the restart timer and its counters. What a protocol
// asks and accepts comes from its table of callbacks.
#pragma once

#include "KivraTypes.h"

namespace kivra {

enum PppFsmState {
    FsmInitial = 0,
    FsmStarting,
    FsmClosed,
    FsmStopped,
    FsmClosing,
    FsmStopping,
    FsmReqSent,
    FsmAckRcvd,
    FsmAckSent,
    FsmOpened,
};

enum PppCode {
    PppConfReq = 1,
    PppConfAck = 2,
    PppConfNak = 3,
    PppConfRej = 4,
    PppTermReq = 5,
    PppTermAck = 6,
    PppCodeRej = 7,
};

enum {
    PppRestartSeconds = 3,
    PppMaxConfReq = 10,
    PppMaxTermReq = 2,
    PppMaxNak = 5,
    PppMaxPacket = 1600,        // the longest control packet built or answered
    PppMaxRequest = 64,         // our own Configure-Request's options
};

struct PppFsm;

// A protocol's part. `Request` reads the peer's options and writes the
// answer's options into `out`; it answers the code to send.
struct PppFsmCallbacks {
    void (*resetOptions)(PppFsm& f);
    u32 (*buildRequest)(PppFsm& f, u8* out);
    bool (*onAck)(PppFsm& f, const u8* options, u32 length);
    bool (*onNak)(PppFsm& f, const u8* options, u32 length);
    bool (*onReject)(PppFsm& f, const u8* options, u32 length);
    u8 (*onRequest)(PppFsm& f, const u8* options, u32 length, u8* out, u32* outLength,
                    bool rejectIfDisagree);
    void (*up)(PppFsm& f);
    void (*down)(PppFsm& f);
    void (*starting)(PppFsm& f);
    void (*finished)(PppFsm& f);
    // Codes beyond 7; false answers Code-Reject.
    bool (*otherCode)(PppFsm& f, u8 code, u8 id, const u8* data, u32 length);
};

// What the automaton needs from the link: sending and the restart timer.
class IPppFsmHost {
public:
    virtual void FsmSend(u16 protocol, u8 code, u8 id, const u8* data, u32 length) = 0;
    virtual void FsmTimeout(PppFsm& f, u32 seconds) = 0;     // (re)arm
    virtual void FsmUntimeout(PppFsm& f) = 0;

protected:
    ~IPppFsmHost() {}
};

struct PppFsm {
    u16 protocol;
    const PppFsmCallbacks* cb;
    IPppFsmHost* host;
    void* owner;
    PppFsmState state;
    u8 id;                      // of the next packet we send
    u8 requestId;               // of our last Configure-Request
    bool requestAnswered;
    s32 retransmits;
    u32 nakLoops;
    const char* reason;         // why it was closed, sent with Terminate-Request
    u8 answer[PppMaxPacket];    // the answer to the peer's request, built here

    void Init(u16 proto, const PppFsmCallbacks* callbacks, IPppFsmHost* h, void* o);
    void LowerUp();
    void LowerDown();
    void Open();
    void Close(const char* why);
    void Timeout();
    void Input(const u8* packet, u32 length);
    void ProtocolRejected();

private:
    void StartNegotiation();
    void SendRequest(bool retransmit);
    void SendTerminate();
    void OnConfRequest(u8 id, const u8* data, u32 length);
    void OnConfAck(u8 id, const u8* data, u32 length);
    void OnNakOrReject(u8 code, u8 id, const u8* data, u32 length);
    void OnTermRequest(u8 id);
    void OnTermAck();
    void Finished(PppFsmState next);
};

} // namespace kivra
