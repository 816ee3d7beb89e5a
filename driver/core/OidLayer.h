// The adapter's answers to NDIS queries and sets, and the two private OIDs
// through which user-mode programs talk to the modem, poll its messages and
// read the driver's counters. Every request is read and answered within the
// caller's buffer.
#pragma once

#include "Uif.h"

namespace kivra {

enum {
    OidPrivate = 0xFF000100,
    OidPrivateStandard = 0xFF000200,
    OidSupportedCount = 42,
};

extern const u32 g_oidSupportedList[OidSupportedCount];

struct OidSettings {
    u8 mac[6];
    u32 osType;
    u32 ipPacketSize;
    const char* vendorDesc;     // at most 20 characters are kept
};

class COidLayer {
public:
    COidLayer(IKivraOs& os, CCfgChannel& channel, CUifEmulation& uif, KivraStats& stats);
    bool Start(const OidSettings& settings);
    void Stop();

    u32 Query(u32 oid, u8* buffer, u32 length, u32* written, u32* needed);
    u32 Set(u32 oid, const u8* buffer, u32 length, u32* read, u32* needed);

    // The channel's upper edge for the OID layer.
    void OnOidMessage(CfgBuffer* buffer);
    void OnLinkUpNotice();
    u32 Lookahead() const { return m_lookahead; }

    COidLayer(const COidLayer&) = delete;
    COidLayer& operator=(const COidLayer&) = delete;

private:
    u32 Private(u8* buffer, u32 length, u32* written);
    u32 PrivateStandard(u8* buffer, u32 length, u32* written);
    void Poll(u8* buffer, u32 length, u32* written);
    void SendCommand(u8* buffer, u32 length, u32* written);
    void CounterQuery(u8* buffer, u32 length, u32* written);
    void ShortAnswer(u8* buffer, u32 length, u32 neededBytes, bool bigEndian, u32* written);

    IKivraOs& m_os;
    CCfgChannel& m_channel;
    CUifEmulation& m_uif;
    KivraStats& m_stats;
    OidSettings m_settings = {};
    char m_description[40] = {};
    u32 m_descriptionLength = 0;
    u32 m_lookahead = 1514;
    CMsgPool m_notices;
    // The OID receive queue; a message a poll could not deliver goes back
    // to its head.
    KivraLock* m_queueLock = nullptr;
    CfgBuffer* m_head = nullptr;
    CfgBuffer* m_tail = nullptr;
    void Append(CfgBuffer* buffer);
    CfgBuffer* TakeHead();
    void PutBack(CfgBuffer* buffer);
    bool m_firstSend = true;
    bool m_started = false;
};

} // namespace kivra
