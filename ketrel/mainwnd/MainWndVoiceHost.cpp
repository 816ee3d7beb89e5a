// See MainWndVoiceHost.h. Before the connection manager exists every key
// finds no session and does nothing, so the manager's absence only needs
// harmless answers here.
#include "MainWndVoiceHost.h"

#include "DlgKetrel.h"
#include "IndicatorFlags.h"
#include "PaneHost.h"
#include "StatusDisplay.h"
#include "VoiceKeys.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "resource.h"
#include "session/ObjConnIncoming.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnVoice.h"

namespace {

// A level message: shown now, a level bar, for two seconds.
const int kLevelMode = 0;
const int kLevelKind = 2;
const int kLevelMs = 2000;

// NULL covers both a missing manager and a manager without an incoming-call object, so callers
// need a single test.
CObjConnIncoming* Incoming()
{
    // The global is copied to a local so that the test and the use see the same pointer. The
    // methods below follow the same pattern.
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr ? pMgr->GetIncomingObj() : NULL;
}

}  // namespace

bool CMainWndVoiceHost::IsSessionReady()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr && pMgr->IsSessionReady();
}

void CMainWndVoiceHost::ResetIdleTimer()
{
    if (CObjConnMgr* pMgr = g_pConnMgr)
        pMgr->ResetIdleTimer();
}

// Returns a reference, so the caller's edits change the manager's keypad string directly. Without
// a manager they land in m_strNoDial, which stays in this object and is not carried over when a
// manager appears. Fetch the reference anew for each key and do not keep it.
CString& CMainWndVoiceHost::DialString()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr ? pMgr->m_strKeypad : m_strNoDial;
}

bool CMainWndVoiceHost::IsPowerSave()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr && pMgr->m_bPowerSave;
}

bool CMainWndVoiceHost::IsContinuousDtmf()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr && pMgr->m_bDtmfMode;
}

bool CMainWndVoiceHost::IsInVoiceCall()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    if (!pMgr)
        return false;
    // StateInUse alone is not enough, because calls of other kinds reach it too. In use with a
    // kind other than KindVoice counts only if m_bVoiceOverDormant is set, and that flag is
    // sufficient by itself whatever the state.
    return (pMgr->GetConnState() == CObjConnMgr::StateInUse && pMgr->m_nCallKind == CObjConnMgr::KindVoice) ||
           pMgr->m_bVoiceOverDormant;
}

DWORD CMainWndVoiceHost::CallStateBits()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    // One load gives one consistent set of bits. Test several bits on a single returned value,
    // since a second call may see a newer state.
    return pMgr ? pMgr->m_dwCallState.load() : 0;
}

bool CMainWndVoiceHost::IsModemLocked()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr && pMgr->IsModemLocked();
}

bool CMainWndVoiceHost::IsCallActive()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr && pMgr->IsCallActive();
}

bool CMainWndVoiceHost::IsLinkDialing()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr && pMgr->IsLinkDialing();
}

void CMainWndVoiceHost::ContinueLinkDialing()
{
    if (CObjConnMgr* pMgr = g_pConnMgr)
        pMgr->ContinueLinkDialing();
}

// The call is started with an empty name; DialVoice is the way to pass a label along.
void CMainWndVoiceHost::VoiceCallStart(LPCSTR lpszNumber)
{
    if (CObjConnMgr* pMgr = g_pConnMgr)
        pMgr->VoiceCall_Start(lpszNumber, "");
}

void CMainWndVoiceHost::VoiceCallEnd()
{
    if (CObjConnMgr* pMgr = g_pConnMgr)
        pMgr->VoiceCall_End();
}

void CMainWndVoiceHost::DialVoice(LPCSTR lpszNumber, LPCSTR lpszLabel)
{
    if (CObjConnMgr* pMgr = g_pConnMgr)
        pMgr->DialVoice(lpszNumber, lpszLabel, 0);
}

bool CMainWndVoiceHost::IsRinging()
{
    CObjConnIncoming* pIncoming = Incoming();
    return pIncoming && pIncoming->IsRinging();
}

// -1 means that there is no incoming-call object. It does not test for ringing, which IsRinging
// answers.
int CMainWndVoiceHost::RingingCallType()
{
    // Local storage that GetCallInfo needs for its answer; it lives just long enough to read the
    // one field.
    IncomingCallInfo info;
    CObjConnIncoming* pIncoming = Incoming();
    return pIncoming ? pIncoming->GetCallInfo(info).nCallType : -1;
}

bool CMainWndVoiceHost::IsRingingCallAlert()
{
    IncomingCallInfo info;
    CObjConnIncoming* pIncoming = Incoming();
    // The answer is the call's bCallWaiting flag, and false when there is no incoming-call object.
    return pIncoming && pIncoming->GetCallInfo(info).bCallWaiting;
}

void CMainWndVoiceHost::StopRinging()
{
    if (CObjConnIncoming* pIncoming = Incoming())
        pIncoming->StopRinging();
}

void CMainWndVoiceHost::EndRinging()
{
    if (CObjConnIncoming* pIncoming = Incoming())
        pIncoming->EndRinging(1);
}

// False also when no voice object exists, so it does not prove that a microphone is live.
bool CMainWndVoiceHost::IsMicMuted()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr && pMgr->GetVoiceObj() && pMgr->GetVoiceObj()->IsMicMuted();
}

void CMainWndVoiceHost::SetMicMute(bool bMuted)
{
    CObjConnMgr* pMgr = g_pConnMgr;
    // Without a voice object the request is dropped and not remembered, so it has no effect on a
    // voice object created later.
    if (pMgr && pMgr->GetVoiceObj())
        pMgr->GetVoiceObj()->SetMicMute(bMuted ? 1 : 0);
}

void CMainWndVoiceHost::RequestRedraw()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    if (pMgr && pMgr->GetVoiceObj())
        pMgr->GetVoiceObj()->RequestRedraw();
}

bool CMainWndVoiceHost::IsKeyGuardOn()
{
    return m_pPaneHost->IsKeyGuardOn();
}

bool CMainWndVoiceHost::IsScratchPadShown()
{
    return m_pDlg->m_bScratchPadShown;
}

void CMainWndVoiceHost::ToggleScratchPad()
{
    m_pDlg->ToggleScratchPad();
}

void CMainWndVoiceHost::AppendScratchPad(char ch)
{
    m_pDlg->m_dlgScratchPad.AppendChar(ch);
}

void CMainWndVoiceHost::ClearScratchPad()
{
    m_pDlg->m_dlgScratchPad.ClearText();
}

// The number is obtained by calling the window's DialVoiceMail, so treat this as an action and not
// as a plain read.
CString CMainWndVoiceHost::VoiceMailNumber()
{
    return m_pDlg->DialVoiceMail();
}

void CMainWndVoiceHost::OpenPhoneBook()
{
    // Posted and not called, so the key's handler returns before the phone book is opened.
    m_pDlg->PostMessage(CVoiceKeys::kPhoneBook, 0, 0);
}

void CMainWndVoiceHost::ReleaseTalkKey()
{
    m_pPaneHost->ReleaseTalkKey();
}

void CMainWndVoiceHost::ClearMessage()
{
    m_pDlg->ClearTimedMessage(TRUE);
}

bool CMainWndVoiceHost::IsAlertShown()
{
    return m_pDlg->m_pStatusDisplay && m_pDlg->m_pStatusDisplay->IsAlertShown();
}

// Without a status display this gives false and leaves strNumber untouched.
bool CMainWndVoiceHost::GetPageCallback(CString& strNumber)
{
    return m_pDlg->m_pStatusDisplay && m_pDlg->m_pStatusDisplay->GetPageCallback(strNumber);
}

void CMainWndVoiceHost::ShowLevel(UINT nTextId, int nLevel)
{
    if (!m_pDlg->m_pStatusDisplay)
        return;
    CString strText;
    strText.LoadString(nTextId);
    // Packs the level into the low word and the maximum into the high word, so that the bar can be
    // scaled from one value: level 3 with a maximum of 7 would be 0x00070003.
    DWORD dwLevel = MAKELONG((WORD)nLevel, CVoiceKeys::kMaxLevel);
    m_pDlg->m_pStatusDisplay->ShowTimedMessage(strText, kLevelMode, kLevelKind, NULL, kLevelMs, dwLevel, 0);
}

void CMainWndVoiceHost::RepaintStatus()
{
    // Posted, so the caller does not wait for the repaint; with no status window there is nothing
    // to do.
    if (HWND hStatus = m_pDlg->GetStatusDisplayWnd())
        ::PostMessageA(hStatus, UM_STATECHANGED, 0, 0);
}

// False without application data, in which case strMatch is left as the caller set it. IsStar2Code
// behaves the same way with strCode.
bool CMainWndVoiceHost::MatchEmergencyNumber(LPCSTR lpszDial, CString& strMatch)
{
    return g_pAppData && g_pAppData->MatchEmergencyNumber(lpszDial, &strMatch);
}

bool CMainWndVoiceHost::IsStar2Code(LPCSTR lpszDial, CString& strCode)
{
    return g_pAppData && g_pAppData->IsStar2Code(lpszDial, &strCode);
}

// The edition that lets the star-2 code through is the carrier the status
// display shows it for.
int CMainWndVoiceHost::EditionCode()
{
    return g_pAppData ? g_pAppData->m_prefs.m_pri.m_nCarrierId : 0;
}

bool CMainWndVoiceHost::IsSpeedDialOn()
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bSpeedDial;
}

bool CMainWndVoiceHost::IsAnyKeyAnswer()
{
    // The preference is an int, and any non-zero value counts as on.
    return g_pAppData && g_pAppData->m_prefs.m_user.m_nAnyKeyAnswer;
}

// Returns a reference to the live preference, so an assignment by the caller takes effect at once;
// nothing here saves it. Without application data the write goes to m_nNoRinger and does not reach
// the preferences.
int& CMainWndVoiceHost::RingerSwitch()
{
    return g_pAppData ? g_pAppData->m_prefs.m_user.m_nIncomingCall : m_nNoRinger;
}

bool CMainWndVoiceHost::IsSoundOn()
{
    return g_pAppData && g_pAppData->m_prefs.m_user.m_nSoundEnable;
}

void CMainWndVoiceHost::ShowSilentRinger(bool bOn)
{
    m_pDlg->SetIndicator(CIndicatorFlags::SilentRinger, bOn);
}

// The modem call timeout that the keypad hands back to the key and volume methods; 1000 stands in
// when there is no application data.
UINT CMainWndVoiceHost::ApiTimeout()
{
    return g_pAppData ? g_pAppData->m_nApiTimeout : 1000;
}

bool CMainWndVoiceHost::IsProvisioningActive()
{
    // The helper is a member of the main window, so it exists as long as the window object and
    // needs no null test.
    return m_pDlg->m_IOTAHelper.IsSessionActive();
}

void CMainWndVoiceHost::EndProvisioning()
{
    m_pDlg->m_IOTAHelper.TerminateIOTA();
}
