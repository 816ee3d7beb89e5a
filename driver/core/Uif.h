// The Ethernet side Windows sees: frames from the protocol stack become IP
// packets for the modem, the modem's packets become frames; ARP is answered
// for every address with the emulated gateway's MAC and DHCP with the
// address the modem assigned. Indications and queued sends run in one work
// timer routine, so that the channel's receive handlers never call up.
#pragma once

#include "CfgChannel.h"
#include "KivraStats.h"

namespace kivra {

enum {
    UifFrameCopy = 2000,        // the longest frame a send copies
    UifEthHeader = 14,
    UifDhcpMaxReply = 342,
    UifArpReplyLength = 74,
    UifFilterEntries = 16,
};

// The kinds of frame a send can hold.
enum UifClass {
    UifDrop = 0,
    UifForward = 1,
    UifTestPort5000 = 5,
    UifTestPort5001 = 6,
    UifTestPort5005 = 7,
    UifArpOther = 8,
    UifArpGratuitous = 9,
    UifArpRequest = 10,
    UifDhcpDiscover = 12,
    UifDhcpRequest = 14,
    UifDhcpDecline = 17,
    UifDhcpInform = 18,
    UifDhcpRelease = 19,
};

enum { DhcpOffer = 2, DhcpAck = 5, DhcpNak = 6 };

struct UifFilterEntry {
    u16 protocol;               // 0: empty
    u16 sendLow, sendHigh;
    u16 receiveLow, receiveHigh;
};

struct UifLeaseTimes {
    u32 lease, renewal, rebinding;
};
UifLeaseTimes UifLeaseTimesFor(u32 osType);
extern const UifLeaseTimes g_uifLongLease;

u32 UifServerAddress(u32 client);

struct UifClassifyContext {
    bool enableWins;
    const UifFilterEntry* filter;   // UifFilterEntries entries
};
UifClass UifClassify(const u8* frame, u32 length, const UifClassifyContext& context);

// A DHCP reply of `type` to the request in `request` (at least 50 bytes),
// written into `out` (UifDhcpMaxReply bytes); answers its length.
struct UifDhcpAnswer {
    const u8* adapterMac;
    const LinkAddresses* addresses;
    UifLeaseTimes times;
};
u32 UifBuildDhcpReply(const u8* request, u8* out, u8 type, const UifDhcpAnswer& answer);
u32 UifBuildDhcpNak(const u8* request, u8* out, const UifDhcpAnswer& answer);
// The reply to an ARP request (42 bytes at least) into `out` (74 bytes).
u32 UifBuildArpReply(const u8* request, u8* out, const u8* adapterMac);

u16 InternetChecksum(const u8* data, u32 length);

// An NDIS packet as a chain of buffers; `next` links it in the send queue.
struct UifPiece {
    const u8* data;
    u32 length;
};
struct UifPacket {
    const UifPiece* pieces;
    u32 count;
    UifPacket* next;
};

// A frame being indicated: passed as the receive context so that
// transfer-data copies from this frame and no other.
struct UifReceive {
    const u8* data;             // after the Ethernet header
    u32 length;
};
// MiniportTransferData's copy; false for an offset beyond the data.
bool UifTransferData(const UifReceive* context, u32 offset, u8* to, u32 count, u32* copied);

class IUifHost {
public:
    virtual void IndicateReceive(const UifReceive* context, const u8* header, const u8* data,
                                 u32 length) = 0;
    virtual void SendComplete(UifPacket* packet, u32 status) = 0;

protected:
    ~IUifHost() {}
};

struct UifSettings {
    u8 mac[6];
    u32 osType;
    bool enableWins;
};

class CUifEmulation {
public:
    CUifEmulation(IKivraOs& os, CCfgChannel& channel, IUifHost& host, KivraStats& stats);
    bool Start(const UifSettings& settings);
    void Stop();

    u32 Send(UifPacket* packet);

    // The channel's upper edge.
    void OnIpPacket(CfgBuffer* buffer);
    bool PortFiltered(u8 protocol, u16 port);
    void Kick();
    // Records the status asked for; the work timer indicates it.
    void SetMediaStatus(u32 status);
    // The status last indicated.
    u32 MediaStatus();

    bool SetFilterEntry(u32 index, u8 protocol, u16 sendLow, u16 sendHigh, u16 receiveLow,
                        u16 receiveHigh);
    void SetPacketFilter(u32 filter) { __atomic_store_n(&m_packetFilter, filter, __ATOMIC_SEQ_CST); }
    u32 PacketFilter() const { return __atomic_load_n(&m_packetFilter, __ATOMIC_SEQ_CST); }
    void UseLongLease();
    UifLeaseTimes LeaseTimes();

    CUifEmulation(const CUifEmulation&) = delete;
    CUifEmulation& operator=(const CUifEmulation&) = delete;

private:
    static void WorkProc(void* context);
    void Work();
    void AnswerLocally(UifClass kind, const u8* frame, u32 length, u8* reply);
    void Indicate(const u8* frame, u32 length);
    u32 SendQueued(UifPacket* packet, u8* copy);
    void CountSent(u32 length);
    static u32 CopyPacket(const UifPacket* packet, u8* to, bool* tooLong);

    IKivraOs& m_os;
    CCfgChannel& m_channel;
    IUifHost& m_host;
    KivraStats& m_stats;
    UifSettings m_settings = {};
    CMsgPool m_work;                // one element per send: copy and local answer
    CMsgQueue m_rxQueue;
    KivraLock* m_lock = nullptr;
    KivraTimer* m_timer = nullptr;
    UifPacket* m_sendHead = nullptr;
    UifPacket* m_sendTail = nullptr;
    s32 m_workCount = 0;
    u32 m_requestedMedia = NdisStatusMediaDisconnect;
    u32 m_indicatedMedia = NdisStatusMediaDisconnect;
    bool m_mediaPulse = false;      // a disconnect then a connect, both owed
    UifLeaseTimes m_times = {};
    UifFilterEntry m_filter[UifFilterEntries] = {};
    u32 m_packetFilter = 11;
    bool m_started = false;
};

} // namespace kivra
