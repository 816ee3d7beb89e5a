// The incoming call: who calls, since when, and whether it rings. The
// manager makes it with its other call objects; ringing, the caller's
// number and name and the missed-call entry join it with the modem's call
// notifications.
#pragma once

#include <afxwin.h>

struct IncomingCallInfo {
    // -1 none, 1 data, 2 voice, 3 fax.
    int nCallType;
    CString strNumber;
    CString strName;
    DWORD dwSpare1;
    CTime timeArrived;
    DWORD dwSpare2;
    // The call arrived while another voice call was up.
    BYTE bCallWaiting;
};

class CObjConnIncoming : public CWnd {
public:
    CObjConnIncoming();
    virtual ~CObjConnIncoming();

    BOOL IsRinging() const { return m_bRinging; }
    // Pending i18-voice
    void StopRinging();
    // Stops the ring of a call that ended without being answered.
    void EndRinging(BYTE bMissed);
    IncomingCallInfo& GetCallInfo(IncomingCallInfo& info) const;

    IncomingCallInfo m_info;
    DWORD m_dwLastRingTick;
    DWORD m_dwAnswerGuardTick;
    int m_nRingCount;
    BYTE m_bRinging;
    BYTE m_bRingShown;
    BYTE m_bSoundStopped;
    BYTE m_bFirstRing;
    BYTE m_bSavedAutoFlag;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void Reset();
};
