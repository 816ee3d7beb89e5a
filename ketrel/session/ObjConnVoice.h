// The voice call: number and name, its state and times, the microphone
// mute flag and three status lines for the status display; a connected
// call writes its call-log entry when it ends, unless it is not logged.
#pragma once

#include "ObjConn.h"

struct VoiceCallInfo {
    CString strName;
    CString strNumber;
    CString strEndText;
    CTime timeDial;
    CTime timeConnect;
    DWORD dwConnectTick;
    CTime timeEnd;
    int nDirection;
    BYTE bMuted;
};

class CObjConnVoice : public CObjConn {
public:
    // Object states.
    enum { StateIdle = 1, StateEnded = 2, StateDialling = 3, StateConnected = 4 };

    CObjConnVoice();
    virtual ~CObjConnVoice();

    void Reset() override;
    // nDirection: 1 outgoing, 0 incoming. An empty name is looked up in
    // the phone book.
    void StartCall(CString strNumber, int nDirection, CString strName);
    void SetState(int nState);
    void End(CString strEndText);
    // TRUE when the modem has a voice call up, which this object now follows.
    BOOL AdoptCall();
    void SetConnectedFor(DWORD dwMilliseconds);
    void PushStatusLine(LPCSTR lpszText);
    const CString& GetStatusLine1() const { return m_strStatus1; }
    const CString& GetStatusLine2() const { return m_strStatus2; }
    const CString& GetStatusLine3() const { return m_strStatus3; }
    VoiceCallInfo& GetCallInfo(VoiceCallInfo& info) const;
    void SetMicMute(BYTE bMuted);
    BYTE IsMicMuted() const { return m_bMuted; }
    DWORD GetConnectedTime() const;
    void RequestRedraw();
    // The call stays out of the call log; bProvisioning marks an
    // over-the-air programming call.
    void SetUnlogged(BYTE bProvisioning);

    BYTE m_bProvisioningCall;
    BYTE m_bProvisioningFailed;
    BYTE m_bProvisioningCommitted;
    CString m_strStatus1;
    CString m_strStatus2;
    CString m_strStatus3;
    CString m_strName;
    CString m_strNumber;
    CString m_strEndText;
    CTime m_timeDial;
    CTime m_timeConnect;
    DWORD m_dwConnectTick;
    CTime m_timeEnd;
    int m_nDirection;
    BYTE m_bMuted;
    int m_nState;
    BYTE m_bShown;
    BYTE m_bRedraw;
    BYTE m_bNotLogged;

protected:
    DECLARE_MESSAGE_MAP()
};
