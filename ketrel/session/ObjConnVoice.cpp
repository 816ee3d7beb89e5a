// The voice call's record.
#include "ObjConnVoice.h"

#include "IConnMgrHost.h"
#include "ObjConnMgr.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "ObjConnVoice";

// Bits of the modem's call state.
static const DWORD kCallStateVoice = 0x02;
// Only tested by AdoptCall() once the voice bit is found: 0x402 adopts a call that stays out of
// the log, while 0x400 alone adopts nothing.
static const DWORD kCallStateNotLogged = 0x400;

BEGIN_MESSAGE_MAP(CObjConnVoice, CObjConn)
END_MESSAGE_MAP()

CObjConnVoice::CObjConnVoice()
{
    CObjConnVoice::Reset();
    m_nState = StateIdle;
    // Reset() leaves these four flags alone, so they are cleared here and again by StartCall() for
    // each new call.
    m_bProvisioningCall = m_bProvisioningFailed = m_bProvisioningCommitted = m_bNotLogged = 0;
}

CObjConnVoice::~CObjConnVoice() {}

void CObjConnVoice::Reset()
{
    m_timeDial = m_timeConnect = m_timeEnd = 0;
    m_dwConnectTick = 0;
    m_strName.Empty();
    m_strNumber.Empty();
    m_strEndText.Empty();
    m_nDirection = 1;
    m_bMuted = 0;
    m_bShown = 0;
    m_bRedraw = 0;
    CObjConn::Reset();
}

// Clears the previous call first, then stores the new one, and finally brings the call view
// forward. The state stays idle until SetState() is called.
void CObjConnVoice::StartCall(CString strNumber, int nDirection, CString strName)
{
    Reset();
    m_nState = StateIdle;
    m_strStatus1.Empty();
    m_strStatus2.Empty();
    m_strStatus3.Empty();
    m_strNumber = strNumber;
    m_nDirection = nDirection;
    m_bProvisioningCall = m_bProvisioningFailed = m_bProvisioningCommitted = m_bNotLogged = 0;
    if (!strName.IsEmpty())
        m_strName = strName;
    else
        CUtility::LookupContactName(m_strNumber, m_strName, NULL, FALSE);

    // The data pane's auto-connect gives way to the voice call.
    IConnMgrHost& host = Host();
    // A reference to the host's own flag, so the assignment below changes the host. Its old value
    // has to be tested before it is cleared, because the second flag is set only if auto-connect
    // was on.
    BYTE& bAuto = host.DataPaneAutoFlag();
    if (bAuto == 1)
        host.DataPaneSecondFlag() = 1;
    bAuto = 0;
    host.ShowScratchPad(0);
    host.SetViewMode(1);
    m_bShown = 1;
}

void CObjConnVoice::SetState(int nState)
{
    switch (nState) {
    case StateDialling:
        m_strStatus1.LoadString(IDS_CONN_DIALING);
        m_nState = StateDialling;
        m_timeDial = Now();
        break;
    case StateConnected:
        m_strStatus1.Empty();
        m_timeConnect = Now();
        m_timeConnected = NetworkTimeOr(m_timeConnect);
        m_dwConnectTick = GetTickCount();
        m_nState = StateConnected;
        break;
    default:
        // Other states are stored without touching times or status lines.
        m_nState = nState;
        break;
    }
    PostStateChanged();
}

void CObjConnVoice::End(CString strEndText)
{
    // The log entry is made before Reset() empties number, name and times. It needs a connected
    // call, a non-zero connect time and no not-logged mark.
    if (m_nState == StateConnected) {
        m_timeEnd = Now();
        m_strEndText = strEndText;
        if (m_timeConnected != 0 && !m_bNotLogged)
            AddCallLogEntry(CObjConnMgr::KindVoice, m_nDirection, m_timeConnected, m_timeEnd, m_strNumber, m_strName);
    }
    Reset();
    CUtility::LogMessage("attempting to set audio routing", kLogSource, 0, __LINE__);
    m_nState = StateEnded;
}

// The call state carries neither number nor direction, so the call is taken as outgoing with an
// empty number.
BOOL CObjConnVoice::AdoptCall()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    DWORD dwCallState = pMgr ? pMgr->m_dwCallState.load() : 0;
    if (!(dwCallState & kCallStateVoice))
        return FALSE;
    StartCall("", 1, "");
    SetState(StateConnected);
    // Has to follow StartCall(), which clears the flag.
    if (dwCallState & kCallStateNotLogged)
        m_bNotLogged = 1;

    DWORD dwMilliseconds;
    // Replaces the connect time that SetState() stamped just now; if the duration can't be read,
    // the call counts from its adoption.
    if (ReadCallDuration(dwMilliseconds))
        SetConnectedFor(dwMilliseconds);
    WORD wMuted = 0;
    if (VyxGetMICMuteStatus(&wMuted, CUtility::GetModemTimeout()) != VYX_RC_OK) {
        CUtility::LogMessage("Get MICMute failed!", kLogSource, 3, __LINE__);
        // The call is adopted even so, with the mute flag at the 0 that Reset() gave it.
        return TRUE;
    }
    m_bMuted = wMuted != 0;
    PostStateChanged();
    return TRUE;
}

void CObjConnVoice::SetConnectedFor(DWORD dwMilliseconds)
{
    m_dwConnectTick = GetTickCount() - dwMilliseconds;
    m_timeConnect = Now() - CTimeSpan(dwMilliseconds / 1000);
    m_timeConnected = NetworkTimeOr(m_timeConnect);
}

// Shifts from the oldest line up, so no text is overwritten before it is copied: lines A, B, C and
// a new D become D, A, B.
void CObjConnVoice::PushStatusLine(LPCSTR lpszText)
{
    m_strStatus3 = m_strStatus2;
    m_strStatus2 = m_strStatus1;
    m_strStatus1 = lpszText;
    PostStateChanged();
}

VoiceCallInfo& CObjConnVoice::GetCallInfo(VoiceCallInfo& info) const
{
    info.strName = m_strName;
    info.strNumber = m_strNumber;
    info.strEndText = m_strEndText;
    info.timeDial = m_timeDial;
    info.timeConnect = m_timeConnect;
    info.dwConnectTick = m_dwConnectTick;
    info.timeEnd = m_timeEnd;
    info.nDirection = m_nDirection;
    info.bMuted = m_bMuted;
    return info;
}

// Records and shows the mute state only; no modem call is made here.
void CObjConnVoice::SetMicMute(BYTE bMuted)
{
    m_bMuted = bMuted;
    RequestRedraw();
}

DWORD CObjConnVoice::GetConnectedTime() const
{
    return GetTickCount() - m_dwConnectTick;
}

void CObjConnVoice::RequestRedraw()
{
    m_bRedraw = 1;
    PostStateChanged();
}

// Call it after StartCall(), which clears both marks. End() reads the first of them.
void CObjConnVoice::SetUnlogged(BYTE bProvisioning)
{
    m_bNotLogged = 1;
    m_bProvisioningCall = bProvisioning;
}
