// The dial-up (RAS) data call: entry, number, times of dialling,
// connecting, last traffic and end, byte counters and the status line;
// a connected call writes its call-log entry when it ends.
#pragma once

#include "ObjConn.h"

struct RasPacketCallInfo {
    CString strEntry;
    CTime timeDialStart;
    CTime timeConnectLocal;
    CTime timeEnd;
    CTime timeLastActivity;
    DWORD dwConnectTick;
    DWORD dwDialTick;
    CString strNumber;
    DWORD dwCount1;
    DWORD dwCount2;
    CString strEndText;
    int bOutgoing;
};

class CObjConnRasPacket : public CObjConn {
public:
    CObjConnRasPacket();
    virtual ~CObjConnRasPacket();

    void Reset() override;
    void Start(CString strEntry, CString strNumber, int bOutgoing);
    void SetState(int nState);
    // bClearCredentials: also forget the remote-access credentials.
    void End(CString strEndText, int bClearCredentials);
    RasPacketCallInfo& GetCallInfo(RasPacketCallInfo& info) const;
    void SetStatusText(LPCSTR lpszText);
    void SetByteCounts(DWORD dwCount1, DWORD dwCount2);
    // Seconds since the last traffic while connected, else -1.
    int GetIdleSeconds() const;
    DWORD GetConnectedTime() const;
    DWORD GetDialingTime() const;
    // For a connection that was up before the program saw it.
    void SetConnectedFor(DWORD dwMilliseconds);
    // Adopts a dial-up connection found up at start-up.
    BOOL SyncWithActiveConnection();

    BYTE m_bDisconnecting;
    BYTE m_bEndedByUser;
    BYTE m_bDisconnectIssued;
    BYTE m_bIdleDisconnect;
    CString m_strStatus;
    CString m_strEntry;
    CTime m_timeDialStart;
    CTime m_timeConnectLocal;
    CTime m_timeEnd;
    CTime m_timeLastActivity;
    DWORD m_dwConnectTick;
    DWORD m_dwDialTick;
    CString m_strNumber;
    DWORD m_dwCount1;
    DWORD m_dwCount2;
    CString m_strEndText;
    int m_bOutgoing;
    int m_nState;
    BYTE m_bStarted;

protected:
    DECLARE_MESSAGE_MAP()
};
