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

class CObjConnVoice;

class CObjConnIncoming : public CWnd {
public:
    CObjConnIncoming();
    virtual ~CObjConnIncoming();

    // A call came in: it rings from the next tick on.
    void OnIncomingCall(const IncomingCallInfo& info);
    // The main timer's tick: the ring, auto-answer, a waiting call's end.
    void OnRingTick();
    // The call was answered; pVoice follows it (NULL for a waiting call
    // taken with a flash).
    void OnAnswered(CObjConnVoice* pVoice);
    BOOL IsRinging() const { return m_bRinging; }
    // Stops the ring of a call that ended without being answered.
    void EndRinging(BYTE bMissed);
    void StopRinging();
    void HideRing();
    void SetCallerId(LPCSTR lpszNumber);
    void SetCallerName(LPCSTR lpszName);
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
    // The ring on which "AutoAnswer" answers, 0 for never.
    static int AutoAnswerRing();
    // What the call log keeps of this call (missed or a waiting call taken).
    void LogCall(DWORD dwDirection, BYTE bCompleted);
};
