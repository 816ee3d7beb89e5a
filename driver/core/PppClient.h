// The PPP client the driver runs itself in data mode 1: LCP, PAP or
// CHAP-MD5 toward the peer, IPCP with both DNS addresses and Van Jacobson
// compression, over asynchronous framing carried in data messages.
#pragma once

#include "KivraOs.h"
#include "MsgPool.h"
#include "PppFrame.h"
#include "PppFsm.h"
#include "VjCompress.h"

namespace kivra {

enum PppPhase {
    PppPhaseDead = 0,
    PppPhaseInitialize = 1,
    PppPhaseEstablish = 4,
    PppPhaseAuthenticate = 5,
    PppPhaseNetwork = 7,
    PppPhaseRunning = 8,
    PppPhaseTerminate = 9,
};

enum PppError {
    PppErrorNone = 0,
    PppErrorPeerAuthFailed = 11,
    PppErrorPeerIdle = 15,
    PppErrorLoopback = 17,
    PppErrorAuthFailed = 19,
};

enum {
    PppProtoLcp = 0xC021,
    PppProtoPap = 0xC023,
    PppProtoChap = 0xC223,
    PppProtoIpcp = 0x8021,
    PppOutBuffer = 2000,
    PppVjBuffer = 2000,
    PppEscapeBuffer = 4000,
    PppDataPiece = 1996,        // the longest data message a frame is cut into
    PppTimeouts = 8,
    PppTickMs = 500,
};

// What the client needs from the control channel.
class IPppLower {
public:
    // The frame as data messages 35 of at most PppDataPiece bytes with
    // consecutive sequence numbers: all of them, or none and
    // NdisStatusResources when the credit does not cover every piece.
    virtual u32 PppSendData(const u8* frame, u32 length) = 0;
    // Control message 9 with the two bytes 0, 0.
    virtual void PppSendTerminated() = 0;
    // An IP packet for Windows, unless the receive port filter takes it.
    virtual void PppDeliverIp(const u8* packet, u32 length) = 0;
    // IPCP is up with these addresses (DNS 0 when not negotiated).
    virtual void PppNetworkUp(u32 local, u32 dns0, u32 dns1) = 0;
    // Every change of phase, for the OID poll.
    virtual void PppPhaseNotice(u8 phase) = 0;

protected:
    ~IPppLower() {}
};

class CPppClient : private IPppFsmHost, private IPppFrameSink {
public:
    CPppClient(IKivraOs& os, IPppLower& lower);
    bool Start();
    void Stop();

    // An IP packet to send in data mode 1: NdisStatusPending until the link
    // runs (the first one starts it), NdisStatusResources without credit.
    u32 SendIp(const u8* packet, u32 length);
    // The bytes of a data message 99.
    void Receive(const u8* data, u32 length);
    // Message 100 granted credit: queued control frames go out.
    void OnCredit();
    // The modem's link went down.
    void LowerDown();
    // One 500 ms tick of the periodic timer; public so that tests drive
    // the clock themselves.
    void Tick();

    u8 Phase() const { return m_phase; }
    u8 LastError() const { return m_lastError; }
    const char* CloseReason() const { return m_closeReason; }
    u32 LocalAddress() const { return m_ipcp.local; }
    u32 PeerAddress() const { return m_ipcp.peer; }
    u32 Dns(u32 i) const { return m_ipcp.dns[i & 1]; }
    bool VjSending() const { return m_ipcp.peerVj; }
    u32 Magic() const { return m_lcp.magic; }
    u32 TxAccm() const { return m_txMap.bits[0]; }
    bool AddressCompression() const { return m_txAcfc; }
    bool ProtocolCompression() const { return m_txPfc; }
    u32 ReceiveMru() const { return m_receiver.Mru(); }
    u32 ReceiveBufferSize() const { return m_inSize; }
    u32 QueuedFrames() const { return m_queued; }
    u32 TimeoutCount() const { return m_timeoutCount; }

    CPppClient(const CPppClient&) = delete;
    CPppClient& operator=(const CPppClient&) = delete;

    // The protocols' negotiated state.
    struct Lcp {
        u32 magic;
        bool askMagic, askAccm, askPfc, askAcfc, askMru;
        u32 mru;                // ours
        u32 accm;               // ours, what the peer escapes toward us
        // The peer's request as acknowledged.
        u32 peerMru, peerAccm;
        bool peerPfc, peerAcfc;
        u16 peerAuth;           // 0, PAP or CHAP
        u32 loopbacks;
        bool loopbackClose;
    };
    struct Ipcp {
        u32 local, peer, dns[2];
        bool askAddress, askVj, askDns[2];
        u32 vjSlots;            // ours, to receive
        bool vjCompressSlot;
        bool weVj;              // the peer acknowledged our compression
        bool peerVj;            // the peer asked for compression toward it
        u32 peerVjSlots;
        bool peerVjCompressSlot;
    };

private:
    // IPppFsmHost
    void FsmSend(u16 protocol, u8 code, u8 id, const u8* data, u32 length) override;
    void FsmTimeout(PppFsm& f, u32 seconds) override;
    void FsmUntimeout(PppFsm& f) override;
    // IPppFrameSink
    void OnFrame(u16 protocol, const u8* info, u32 length) override;

    typedef void (*TimeoutProc)(CPppClient& self, void* arg);
    void AddTimeout(TimeoutProc proc, void* arg, u32 seconds);
    void RemoveTimeout(TimeoutProc proc, void* arg);
    static void FsmTimerExpired(CPppClient& self, void* arg);
    static void PapTimerExpired(CPppClient& self, void* arg);
    static void TimerProc(void* context);

    void SetPhase(u8 phase);
    void StartLink();
    void SendFrame(u16 protocol, const u8* info, u32 length);
    u32 FrameInto(u16 protocol, const u8* info, u32 length, u8* out, u32 room);
    void ResetFraming();
    bool ResizeReceive(u32 mru);
    void Terminated();

public:
    // The protocols' callbacks reach these.
    void LcpReset();
    u32 LcpBuild(u8* out);
    bool LcpNak(const u8* p, u32 length);
    bool LcpReject(const u8* p, u32 length);
    u8 LcpRequest(const u8* p, u32 length, u8* out, u32* outLength, bool rejectIfDisagree);
    void IpcpReset();
    u32 IpcpBuild(u8* out);
    bool IpcpNak(const u8* p, u32 length);
    bool IpcpReject(const u8* p, u32 length);
    u8 IpcpRequest(const u8* p, u32 length, u8* out, u32* outLength, bool rejectIfDisagree);
    void LcpUp();
    void LcpDown();
    void LcpFinished();
    bool LcpOtherCode(u8 code, u8 id, const u8* data, u32 length);
    void IpcpUp();
    void IpcpDown();
    void IpcpFinished();
    u32 Random();
    Lcp m_lcp = {};
    Ipcp m_ipcp = {};
    PppFsm m_lcpFsm = {};
    PppFsm m_ipcpFsm = {};

private:
    void AuthStart();
    void AuthDone();
    void AuthFailed();
    void SendPapRequest();
    void OnPap(const u8* packet, u32 length);
    void OnChap(const u8* packet, u32 length);
    void ProtocolReject(u16 protocol, const u8* info, u32 length);
    void CloseLink(const char* reason);

    IKivraOs& m_os;
    IPppLower& m_lower;
    KivraLock* m_lock = nullptr;
    KivraTimer* m_timer = nullptr;
    bool m_timerRunning = false;
    u32 m_ticks = 0;
    struct Timeout {
        u32 expiry;
        TimeoutProc proc;
        void* arg;
    };
    Timeout m_timeouts[PppTimeouts] = {};
    u32 m_timeoutCount = 0;

    u8 m_phase = PppPhaseInitialize;
    u8 m_lastError = PppErrorNone;
    const char* m_closeReason = nullptr;
    u32 m_seed = 1;

    u8* m_in = nullptr;
    u32 m_inSize = 0;
    u8* m_out = nullptr;
    u8* m_vj = nullptr;
    u8* m_escape = nullptr;
    CPppReceiver m_receiver;
    PppTxMap m_txMap = {};
    bool m_txAcfc = false;
    bool m_txPfc = false;

    CMsgPool m_txPool;
    CfgBuffer* m_txHead = nullptr;     // the PPP transmit queue
    u32 m_queued = 0;

    // Authentication toward the peer; the credentials block is empty since
    // nothing in the driver writes it.
    char m_user[256] = {};
    char m_password[256] = {};
    bool m_papPending = false;
    s32 m_papTries = 0;
    u8 m_papId = 0;
    bool m_chapAnswered = false;
    bool m_authDone = false;

    u8 m_scratch[PppMaxPacket + 16];
    CVjCompressor m_vjTx;
    CVjDecompressor m_vjRx;
    bool m_started = false;
};

} // namespace kivra
