// The control channel with the modem: the message table, the pools and the
// transmit queue, sending, receive dispatch, the flow-control words, the
// data-sequence credit and the link-state machine that turns the modem's
// reports into media connect and disconnect.
#pragma once

#include "CfgFrame.h"
#include "KivraOs.h"
#include "LinkReport.h"
#include "MsgPool.h"
#include "PppClient.h"

namespace kivra {

// What the layers above the channel take from it (OID poll, Ethernet
// emulation); each On... call hands over the buffer.
class ICfgUpper {
public:
    virtual void OnOidMessage(CfgBuffer* buffer) = 0;
    virtual void OnIpPacket(CfgBuffer* buffer) = 0;
    virtual bool PortFiltered(u8 protocol, u16 port) = 0;
    virtual void KickWork() = 0;            // the Ethernet emulation's work timer
    virtual void OnLinkUpNotice() = 0;      // for the OID poll
    // Media connect or disconnect, indicated by the Ethernet emulation's
    // work timer so that the receive path never calls up.
    virtual void SetMediaStatus(u32 status) = 0;

protected:
    ~ICfgUpper() {}
};

class IUsbWriter {
public:
    virtual void StartWrite() = 0;

protected:
    ~IUsbWriter() {}
};

// `flowsendstop` bits: any refuses sending.
enum {
    SendStopReadFailed = 0x04,
    SendStopHalt = 0x10,
    SendStopNoCable = 0x14,
};

// `flowotastop` bits.
enum {
    OtaStopUserMode = 0x01,
    OtaStopDhcpRefused = 0x02,
    OtaStopLinkDown = 0x1C,
    OtaStopFlow = 0x20,
    OtaStopSendFailed = 0x40,
};

enum CardType { CardCdma1x = 0, CardGprs = 1, CardEdge = 2 };

struct CardTypeInfo {
    const char* name;
    u32 linkSpeed;              // bit/s
};
extern const CardTypeInfo g_cardTypes[3];

// Addresses and DHCP state that the link-state machine hands the Ethernet
// emulation.
struct LinkAddresses {
    u32 client;
    u32 mask;
    u32 gateway;
    u32 dns[2];
    s32 dhcpMode;
    bool renewal;
};

struct CfgSettings {
    u32 osType;                 // 1..8
    bool testGateway;
    u32 addressBase = 0;        // the IPAddress setting; 0 reads as 10.0.0.1
};

// The address defaults of an address base (10.0.0.1, 172.16.0.1 or
// 192.168.0.1), before the modem reports any.
LinkAddresses AddressDefaults(u32 base, bool testGateway);

class CCfgChannel : private IPppLower {
public:
    CCfgChannel(IKivraOs& os, ICfgUpper& upper);
    bool Start(const CfgSettings& settings);
    // The PPP client's timer and buffers, started in the driver's order
    // after the OID layer, which takes its phase notices; Stop stops it.
    bool StartPpp() { return m_ppp.Start(); }
    void Stop();
    void SetWriter(IUsbWriter* writer) { m_writer = writer; }

    // CfgSendMessage: the payload is copied.
    u32 SendMessage(u8 id, u8 subCode, const u8* payload, u16 length, u16 flagB, u16 flagA);
    // An IP packet in the current data mode.
    u32 SendData(const u8* packet, u16 length);
    // UsbDispatchRx: one completed read.
    void DispatchRx(const u8* data, u32 length);

    // The USB writer's side of the transmit queue.
    CfgBuffer* TakeTx() { return m_txQueue.RemoveHead(); }
    bool TxPending() { return !m_txQueue.IsEmpty(); }
    void RunTxHandler(CfgBuffer* buffer);

    void SetSendStop(u16 bits);
    u16 SendStop();
    u16 OtaStop();
    void SetOtaStop(u16 bits, bool set);

    s32 LinkState() const { return m_linkState; }
    s32 Service() const { return m_service; }
    s32 SignalDbm() const { return m_signal; }
    u32 CardTypeIndex() const { return m_cardType; }
    u8 CardChar() const { return m_cardChar; }
    s32 DataMode() const { return m_dataMode; }
    // The data mode a link-up sets: 0 (IP packets) or 1 (PPP frames).
    void SetLinkUpDataMode(s32 mode) { m_linkUpDataMode = mode == 1 ? 1 : 0; }
    CPppClient& Ppp() { return m_ppp; }
    bool Message49Wanted() const { return m_msg49; }
    const LinkAddresses& Addresses() const { return m_addr; }
    void SetRenewal(bool on) { m_addr.renewal = on; }
    void SetDhcpMode(s32 mode) { m_addr.dhcpMode = mode; }
    void SetAddresses(const LinkAddresses& addresses) { m_addr = addresses; }
    // Message 49 is owed once per link-up; the first caller takes it.
    bool TakeMessage49()
    {
        bool wanted = m_msg49;
        m_msg49 = false;
        return wanted;
    }
    u8 NextSequence() const { return m_nextSeq; }
    u8 CreditLimit() const { return m_creditLimit; }
    void SetSequence(u8 next, u8 limit) { m_nextSeq = next; m_creditLimit = limit; }
    s32 OidSessionState() const { return m_oidSession; }
    void SetOidSessionState(s32 state) { m_oidSession = state; }
    s32 OidResetState() const { return m_oidReset; }
    void SetOidResetState(s32 state) { m_oidReset = state; }
    void SetOidSubState(s32 state) { m_oidSubState = state; }
    s32 OidSubState() const { return m_oidSubState; }
    u32 Dropped() const { return m_dropped; }

    CCfgChannel(const CCfgChannel&) = delete;
    CCfgChannel& operator=(const CCfgChannel&) = delete;

private:
    typedef void (CCfgChannel::*Handler)(CfgBuffer* buffer);
    struct Entry {
        Handler handler;
        CMsgPool* pool;         // the buffer getter
    };

    u32 QueueMessage(u8 id, u8 subCode, const u8* payload, u16 length, u16 flagB, u16 flagA);
    void RegisterHandlers();
    bool RegisterHandler(u8 id, Handler handler, CMsgPool* pool);

    void OnRelease(CfgBuffer* buffer);
    void OnOidQueued(CfgBuffer* buffer);
    void OnOidReply(CfgBuffer* buffer);
    void OnPing(CfgBuffer* buffer);
    void OnText(CfgBuffer* buffer);
    void OnSession(CfgBuffer* buffer);
    void OnUserData(CfgBuffer* buffer);
    void OnFlow(CfgBuffer* buffer);
    void OnLinkState(CfgBuffer* buffer);
    void OnSignal(CfgBuffer* buffer);
    void OnCardType(CfgBuffer* buffer);

    bool IpFiltered(const u8* ip, u32 length);

    // IPppLower
    u32 PppSendData(const u8* frame, u32 length) override;
    void PppSendTerminated() override;
    void PppDeliverIp(const u8* packet, u32 length) override;
    void PppNetworkUp(u32 local, u32 dns0, u32 dns1) override;
    void PppPhaseNotice(u8 phase) override;

    void LinkDown();
    bool DormancyCheck(s32 newService);
    void LinkUp(const LinkReport& report);
    void AddressUpdate(const LinkReport& report);
    void SetClient(u32 address);

    IKivraOs& m_os;
    ICfgUpper& m_upper;
    IUsbWriter* m_writer = nullptr;
    CfgSettings m_settings = {};
    Entry m_table[128] = {};

    // Every pool the message table hands buffers from, so that a received
    // message always has one; the OID and Ethernet layers take theirs here.
    CMsgPool m_cfgTx, m_cfgRx, m_oidTx, m_oidRx, m_uifTx, m_uifRx;
    CMsgQueue m_txQueue;

    KivraLock* m_sendStopLock = nullptr;
    KivraLock* m_otaStopLock = nullptr;
    KivraLock* m_creditLock = nullptr;
    u16 m_sendStop = 0;
    u16 m_otaStop = 0;
    u8 m_nextSeq = 1;
    u8 m_creditLimit = 0;

    s32 m_linkState = 0;
    s32 m_service = 0;
    s32 m_signal = -1000;
    u32 m_cardType = CardCdma1x;
    u8 m_cardChar = 0;
    s32 m_dataMode = -1;
    s32 m_linkUpDataMode = 0;
    bool m_msg49 = false;
    LinkAddresses m_addr = {};
    s32 m_oidSession = -1;
    s32 m_oidReset = 0;
    s32 m_oidSubState = 0;
    u32 m_dropped = 0;
    bool m_started = false;
    CPppClient m_ppp;
};

} // namespace kivra
