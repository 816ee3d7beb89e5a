// The data call that the modem originates itself: its name, times, byte
// counters, PPP phase and IP address; a connected call writes its
// call-log entry when it ends.
#pragma once

#include "ObjConn.h"

struct PacketCallInfo {
    CString strName;
    CTime timeDialStart;
    CTime timeConnectLocal;
    CTime timeEnd;
    CTime timeLastActivity;
    DWORD dwConnectTick;
    DWORD dwCount1;
    DWORD dwCount2;
    CString strEndText;
    int bOutgoing;
};

class CObjConnPacket : public CObjConn {
public:
    CObjConnPacket();
    virtual ~CObjConnPacket();

    void Reset() override;
    void Start(CString strName);
    void SetState(int nState);
    void End(CString strEndText, int bClearCredentials);
    PacketCallInfo& GetCallInfo(PacketCallInfo& info) const;
    void SetStatusText(LPCSTR lpszText);
    void SetByteCounts(DWORD dwCount1, DWORD dwCount2);
    int GetIdleSeconds() const;
    DWORD GetConnectedTime() const;
    void SetConnectedFor(DWORD dwMilliseconds);
    // Adopts a modem-originated call found up at start-up.
    BOOL SyncWithActiveCall();
    // The call has its IP address: tell the compression client.
    void NotifyConnected();

    BYTE m_bPppPhaseFlag;
    BYTE m_bEndedByUser;
    int m_nPppPhase;
    BYTE m_bIpObtained;
    CString m_strIp;
    BYTE m_bAutoDisconnectIssued;
    CString m_strStatus;
    CString m_strName;
    CTime m_timeDialStart;
    CTime m_timeConnectLocal;
    CTime m_timeEnd;
    CTime m_timeLastActivity;
    DWORD m_dwConnectTick;
    DWORD m_dwCount1;
    DWORD m_dwCount2;
    CString m_strEndText;
    int m_bOutgoing;
    int m_nState;
    BYTE m_bStarted;

protected:
    DECLARE_MESSAGE_MAP()
};
