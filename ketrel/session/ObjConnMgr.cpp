// The connection manager's data model, states and lifecycle, its dial-up
// progress reports and the hang-up confirmation of a dial-up data call.
#include "ObjConnMgr.h"

#include "CallNotifMessages.h"
#include "ConnMgrMessages.h"
#include "ConnSessionLink.h"
#include "DatERI.h"
#include "IConnMgrHost.h"
#include "IDunLayer.h"
#include "ObjConnCall.h"
#include "ObjConnIncoming.h"
#include "ObjConnPacket.h"
#include "ObjConnRasPacket.h"
#include "ObjConnVoice.h"
#include "ProcNotif.h"
#include "ZjBackup.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "ObjConnMgr";

// Macros, so that __LINE__ gives the line of the caller.
#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)
#define LOG1(text, level, value) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(value))

// Set at the end of construction and cleared early in destruction. Users read it once into a local
// or pass it on by value, because it can turn NULL between two reads.
std::atomic<CObjConnMgr*> g_pConnMgr(NULL);

// The number RAS posts its dial progress under, registered once at start-up.
static const UINT s_umRasDialEvent = CObjConnMgr::RegisterRasDialEvent();

// How long RAS gets to finish with a call ended by a session reset before
// the hang-up starts.
static const DWORD kRasSettleMs = 2000;

// How long the modem gets to report a call it originates connected.
static const DWORD kModemConnectWaitMs = 60000;

// RAS connection states that have a meaning here.
static const DWORD kRasAuthenticated = 14;
static const DWORD kRasConnected = 0x2000;
static const DWORD kRasDisconnected = 0x2001;

namespace {

// Stands in for the windows around the manager until they exist.
class CNoHost : public IConnMgrHost {
public:
    void UpdateMenus() override {}
    void ResetHeartbeat() override {}
    void ShowScratchPad(int) override {}
    void SetViewMode(int) override {}
    void SetSwitchFlag(BOOL) override {}
    HWND GetStatusDisplayWnd() override { return NULL; }
    void ShowTimedMessage(LPCSTR, int, DWORD) override {}
    void ShowLargeMessage(LPCSTR, int, DWORD) override {}
    void ClearTimedMessage(BOOL) override {}
    void UpdateDataPane(int, BOOL, BOOL) override {}
    void FillConnectionList(LPCSTR) override {}
    BYTE& DataPaneAutoFlag() override { return m_bAuto; }
    BYTE& DataPaneSecondFlag() override { return m_bSecond; }
    BOOL IsIotaSessionActive() override { return FALSE; }
    BOOL IsIotaCallPending() override { return FALSE; }
    BOOL IsIotaPending() override { return FALSE; }
    void SetIotaSessionEnded() override {}
    void ClearYmrCredentials() override {}
    void SetCompressionActive(BOOL, int, LPCSTR) override {}
    void AddCallLogEntry(const CallLogRecord&) override {}
    void ShowCallMessage(LPCSTR, BYTE, int) override {}
    void DisplayMIPError() override {}

private:
    BYTE m_bAuto = 0;
    BYTE m_bSecond = 0;
};

CNoHost s_noHost;

// What RAS reports without an error turns into, by its connection state.
struct RasStateRow {
    // Both ends of the range are included.
    DWORD dwFirst;
    DWORD dwLast;
    UINT nMessage;  // 0: nothing
    WPARAM wParam;
    LPARAM lParam;
};

// The ranges do not overlap, so the order of the rows does not matter. State 6 falls in 5 to 7 and
// posts UM_RAS_STATUS with the authenticating text and 1; a state in no row, such as 4, posts
// nothing.
const RasStateRow kRasStateRows[] = {
    {0, 3, UM_RAS_DIALLING, 0, 0},
    {16, 16, UM_RAS_DIALLING, 0, 0},
    {5, 7, UM_RAS_STATUS, IDS_RAS_AUTHENTICATING, 1},
    {9, 13, UM_RAS_STATUS, IDS_RAS_AUTHENTICATING, 1},
    {18, 18, UM_RAS_STATUS, IDS_RAS_AUTHENTICATING, 1},
    {8, 8, UM_RAS_STATUS, IDS_RAS_CALLBACK, 0},
    {15, 15, UM_RAS_STATUS, IDS_RAS_CALLBACK, 0},
    {17, 17, UM_RAS_STATUS, IDS_RAS_CALLBACK, 0},
    {kRasAuthenticated, kRasAuthenticated, UM_RAS_STATUS, IDS_RAS_AUTHENTICATED, 0},
    {kRasConnected, kRasConnected, UM_RAS_CONNECTED, 0, 0},
    {kRasDisconnected, kRasDisconnected, UM_RAS_DISCONNECTED, 0, 0},
};

}  // namespace

CString CObjConnMgr::LoadTextOf(UINT nId)
{
    CString strText;
    strText.LoadString(nId);
    return strText;
}

// The dial event's number is known only at run time, so it needs ON_REGISTERED_MESSAGE; the other
// messages have fixed numbers.
BEGIN_MESSAGE_MAP(CObjConnMgr, CWnd)
    ON_REGISTERED_MESSAGE(s_umRasDialEvent, OnRasDialEvent)
    ON_MESSAGE(UM_HANGUP_NOTICE, OnHangupNotice)
    // Call notifications
    ON_MESSAGE(UM_CNS_CALL_INCOMING, OnCallIncoming)
    ON_MESSAGE(UM_CNS_CALL_CALLER_ID, OnCallerId)
    ON_MESSAGE(UM_CNS_CALL_EXTENDED_CALLER_ID, OnExtendedCallerId)
    ON_MESSAGE(UM_CNS_CALL_CONNECTED, OnCallConnected)
    ON_MESSAGE(UM_CNS_CALL_DISCONNECTED, OnCallDisconnected)
    ON_MESSAGE(UM_CNS_CALL_CONNECTING, OnCallConnecting)
    ON_WM_TIMER()
    ON_MESSAGE(UM_TICK, OnTick)
    ON_MESSAGE(UM_DUN_DISCONNECT_DONE, OnDunDisconnectDone)
    ON_MESSAGE(UM_FORCE_RAS_DISCONNECT, OnForceRasDisconnect)
    ON_MESSAGE(UM_CNS_CALL_BYTE_COUNTER, OnByteCounter)
    ON_MESSAGE(UM_CNS_CALL_ERROR, OnCallError)
    ON_MESSAGE(UM_CNS_CALL_DORMANT, OnCallDormant)
    ON_MESSAGE(UM_NDIS_PPP_STATE, OnPppState)
    ON_MESSAGE(UM_CNS_OTASP, OnOtasp)
    ON_MESSAGE(UM_CNS_IOTA_STATUS, OnIotaStatus)
    ON_MESSAGE(UM_RAS_DIALING_STATE, OnRasDialingState)
    ON_MESSAGE(UM_RAS_ERROR, OnRasError)
    ON_MESSAGE(UM_RAS_DIALLING, OnRasDialling)
    ON_MESSAGE(UM_RAS_CONNECTED, OnRasConnected)
    ON_MESSAGE(UM_RAS_DISCONNECTED, OnRasDisconnected)
    ON_MESSAGE(UM_RAS_STATUS, OnRasStatus)
END_MESSAGE_MAP()

UINT CObjConnMgr::RegisterRasDialEvent()
{
    // Windows gives the same number to everyone who registers this text in a session, which is how
    // RAS and this window agree on it.
    return ::RegisterWindowMessageA("RasDialEvent");
}

// The state starts as session opened and the call objects as NULL, so the ResetSession below finds
// no call to end and only sets the defaults. The call objects come later, in Init.
CObjConnMgr::CObjConnMgr()
    : m_bVoiceOverDormant(0), m_pIncoming(NULL), m_bRasBusy(0), m_pEri(NULL), m_nSwitchMode(0), m_bZjFirstPass(1),
      m_pPacket(NULL), m_pRasPacket(NULL), m_nSavedSwitchMode(0), m_pVoice(NULL), m_pCall(NULL), m_pActiveConn(NULL),
      m_nState(StateSessionOpened), m_nCallKind(KindNone), m_bIgnoreRasEvents(0), m_bInitialised(0), m_pHost(NULL),
      m_pDun(NULL), m_pMip(NULL)
{
    m_dwModemConnectWaitMs = kModemConnectWaitMs;
    m_bLinkPaused = m_bLinkDialing = m_bLinkDone = 0;
    m_dwPauseTick = 0;
    m_pZjBackup = CZjBackup::GetInstance();
    InitializeCriticalSection(&m_csHangup);
    ResetSession(TRUE);
    // Published only after the reset, so that whoever finds the manager here finds its fields set.
    g_pConnMgr = this;
    ISessionLink::Set(&ConnSessionLink());
}

CObjConnMgr::~CObjConnMgr()
{
    // The link and the global pointer are withdrawn before Teardown deletes the call objects, so
    // code that looks the manager up meanwhile finds none. The lock goes last.
    ISessionLink::Set(NULL);
    g_pConnMgr = NULL;
    Teardown();
    DeleteCriticalSection(&m_csHangup);
}

void CObjConnMgr::SetHost(IConnMgrHost* pHost)
{
    // The host is borrowed: the manager never deletes it. After NULL, GetHost answers with the
    // do-nothing host.
    m_pHost = pHost;
}

IConnMgrHost& CObjConnMgr::GetHost() const
{
    return HostOf(this);
}

// Static, so that it also works without a manager. It always returns a usable host, and callers
// need no test.
IConnMgrHost& CObjConnMgr::HostOf(const CObjConnMgr* pMgr)
{
    return pMgr && pMgr->m_pHost ? *pMgr->m_pHost : s_noHost;
}

void CObjConnMgr::SetDunLayer(IDunLayer* pDun)
{
    m_pDun = pDun;
}

void CObjConnMgr::Init()
{
    // A second run would leak the first set of call objects.
    if (m_bInitialised)
        return;
    // Each allocation may yield NULL without an exception, which is why the code that uses these
    // objects tests them first.
    m_pIncoming = new (std::nothrow) CObjConnIncoming;
    m_pPacket = new (std::nothrow) CObjConnPacket;
    m_pVoice = new (std::nothrow) CObjConnVoice;
    m_pRasPacket = new (std::nothrow) CObjConnRasPacket;
    m_pCall = new (std::nothrow) CObjConnCall;
    SetLinkDialing(FALSE);
    m_bLinkDone = 0;
    m_bLinkDialing = 0;
    m_strLinkRemaining.Empty();
    m_strLinkSent.Empty();
    m_bLinkPaused = 0;
    m_dwPauseTick = 0;
    m_bIgnoreRasEvents = 0;
    m_bInitialised = 1;
}

// Each pointer is set to NULL after its delete, so a second run does nothing.
void CObjConnMgr::Teardown()
{
    delete m_pEri;
    m_pEri = NULL;
    delete m_pIncoming;
    m_pIncoming = NULL;
    delete m_pVoice;
    m_pVoice = NULL;
    delete m_pRasPacket;
    m_pRasPacket = NULL;
    delete m_pPacket;
    m_pPacket = NULL;
    delete m_pCall;
    m_pCall = NULL;
    // Only borrowed from whoever set the state, so it is cleared and not deleted.
    m_pActiveConn = NULL;
    if (m_pZjBackup) {
        CZjBackup::Release();
        m_pZjBackup = NULL;
    }
}

// Ends whatever rings or is connected, then puts every session value back to its default. Answers
// whether the preferences were saved; FALSE also when there are none or when the exit ran during
// the wait. bLogCall reaches only the two packet kinds.
BOOL CObjConnMgr::ResetSession(BOOL bLogCall)
{
    // A call still ringing is ended first and logged as missed.
    if (m_pIncoming && m_pIncoming->IsRinging())
        m_pIncoming->EndRinging(TRUE);

    if (m_nState == StateInUse) {
        // The active kind is still the data call under the voice call, so the switch below would
        // not end the voice call.
        if (m_bVoiceOverDormant && m_pVoice)
            m_pVoice->End("");
        switch (m_nCallKind) {
        case KindPacket:
            if (m_pPacket)
                m_pPacket->End("", bLogCall);
            break;
        case KindRasPacket:
            if (m_pRasPacket) {
                // The order is fixed: the record is ended, RAS gets its two seconds with messages
                // still served, and only then does the hang-up start.
                m_pRasPacket->End("", bLogCall);
                CUtility::WaitPumpingMessages(kRasSettleMs);
                // The exit can run in the wait and delete this object.
                if (IsShuttingDown())
                    return FALSE;
                if (m_pDun)
                    m_pDun->StartRasDisconnect();
            }
            break;
        case KindVoice:
            if (m_pVoice)
                m_pVoice->End("");
            break;
        case KindCall:
            if (m_pCall)
                m_pCall->End();
            break;
        default:
            break;
        }
    }

    m_strKeypad.Empty();
    m_bVoiceOverDormant = 0;
    // Here and in the two fields below, -1 means that nothing is known yet.
    m_nDunSetupState = -1;
    m_bZjConnected = 0;
    m_nRssi = -113;
    m_bInService = 0;
    m_nRoaming = 0;
    m_bV42bis = m_bCallPrivacy = m_bCompressionOn = m_bDtmfMode = 0;
    m_bActivated = 0;
    m_bNamValid = 1;
    m_nNamValidStatus = 0;
    m_bModemLocked = 0;
    m_bE911Mode = 0;
    m_bPowerSave = 0;
    m_nPrev = -1;
    m_nPacketZone = -1;
    m_bAutoConnected = 0;
    m_bDormant = 0;
    m_bAuthenticating = 0;
    m_bLinkLost = 0;
    m_bDataEnded = 0;
    m_bAutoConnectEnabled = 1;
    m_bAutoConnectSession = 1;
    m_bSyncSession = 0;
    m_bZjRadioDisconnected = 0;
    m_nRequestedKind = KindNone;
    // Up and down reports of the last session must not count towards the next hang-up.
    m_dwHangupMask = 0;
    // Reports of a dial ended in the last session are not waited for.
    m_bIgnoreRasEvents = 0;
    // Called once the values above are reset, since it refreshes the menus and the status display.
    // The state is session opened and not idle, so the idle timer does not start.
    SetConnState(StateSessionOpened, KindNone, NULL);

    m_cachedPwd.Clear();
    if (ProcNotif* pPump = g_pProcNotif)
        pPump->m_bCancelDuringValidation = 0;

    BOOL bSaved = FALSE;
    if (g_pAppData) {
        g_pAppData->m_prefs.SaveNamConnected(FALSE);
        // This second save alone decides the return value.
        bSaved = g_pAppData->m_prefs.SaveAppPath();
    }

    m_dwCallState = 0;
    m_nCallType = 0xFFFF;
    m_nEndReason = 0;
    m_nCallError = 0;
    if (m_pZjBackup)
        m_pZjBackup->Invalidate();
    return bSaved;
}

// The one place shown here that moves the state, kind and active object together. Entering idle
// starts the idle timer; any other state stores 0 as its start.
void CObjConnMgr::SetConnState(int nState, int nCallKind, CObjConn* pObj)
{
    if (nState == StateIdle)
        ResetIdleTimer();
    else
        m_dwIdleStart = 0;
    m_nState = nState;
    m_nCallKind = nCallKind;
    // Outside the in-use state no object is kept, whatever the caller passed.
    m_pActiveConn = nState == StateInUse ? pObj : NULL;

    IConnMgrHost& host = GetHost();
    host.UpdateMenus();
    // Posted after the fields are set, so the repaint finds the new state.
    HWND hDisplay = host.GetStatusDisplayWnd();
    if (hDisplay)
        ::PostMessage(hDisplay, UM_STATECHANGED, 0, 0);
}

void CObjConnMgr::ResetIdleTimer()
{
    m_dwIdleStart = GetTickCount();
    LOG("--Idle timer reset", 0);
}

// Means something only after ResetIdleTimer or BackdateIdleTimer: with a start of 0 it returns the
// bare tick count.
DWORD CObjConnMgr::GetIdleTime() const
{
    // Unsigned, so a tick count that wrapped still gives the elapsed time.
    return GetTickCount() - m_dwIdleStart;
}

void CObjConnMgr::BackdateIdleTimer()
{
    if (!g_pAppData)
        return;
    int nSeconds = g_pAppData->m_prefs.GetAutoConnectDelay();
    // Makes the delay look already spent: with 30 seconds the start lies 30000 ms back, and
    // GetIdleTime returns 30000 at once. A delay of -1 leaves the timer as it is.
    if (nSeconds != -1)
        m_dwIdleStart = GetTickCount() - (DWORD)nSeconds * 1000;
}

void CObjConnMgr::PostToSelf(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // Without a window the message is dropped. Otherwise its handler runs only after the current
    // one has returned to the message loop.
    if (GetSafeHwnd())
        ::PostMessage(GetSafeHwnd(), nMessage, wParam, lParam);
}

// RAS passes the connection state in wParam and an error code in lParam. An error is passed on
// whatever the state; without one, the table picks the message to post.
LRESULT CObjConnMgr::OnRasDialEvent(WPARAM wParam, LPARAM lParam)
{
    if (IsShuttingDown() || m_bIgnoreRasEvents)
        return 0;
    DWORD dwState = (DWORD)wParam;
    if (lParam != 0) {
        PostToSelf(UM_RAS_ERROR, wParam, lParam);
        return 0;
    }
    // Cleared at once and not through a posted message. If it is still 1 when the hang-up
    // completes, CompleteHangup takes the password for wrong.
    if (dwState == kRasAuthenticated)
        m_bAuthenticating = 0;
    for (const RasStateRow& row : kRasStateRows) {
        if (dwState >= row.dwFirst && dwState <= row.dwLast) {
            PostToSelf(row.nMessage, row.wParam, row.lParam);
            break;
        }
    }
    return 0;
}

// Collects up and down reports from RAS and the modem until the hang-up is complete: both sides
// down, or the only side that came up is down again. After RasUp and ModemUp, RasDown leaves it
// pending and ModemDown completes it; after RasUp alone, RasDown completes it at once.
void CObjConnMgr::ConfirmHangup(DWORD dwBit)
{
    DWORD dwNotices = 0;
    EnterCriticalSection(&m_csHangup);
    LOG1("CSC_ND Old Mask (%i)", 1, m_dwHangupMask);
    LOG1("CSC_ND Bit (%i)", 1, dwBit);

    if (dwBit == HangupModemUp) {
        // The modem is up again, so its earlier down report no longer counts; otherwise the next
        // RAS down would complete the hang-up with the modem still connected.
        m_dwHangupMask &= ~(DWORD)HangupModemDown;
        LOG("-- CNS connected - reset CNS hangup bit", 0);
    } else if ((dwBit == HangupRasDown && !(m_dwHangupMask & HangupRasUp)) ||
               (dwBit == HangupModemDown && !(m_dwHangupMask & HangupModemUp))) {
        // A side reports down that never came up.
        LeaveCriticalSection(&m_csHangup);
        LOG("CSC_ND ghost disc bit, exit", 1);
        LOG1("CSC_ND New Mask (%i)", 1, m_dwHangupMask);
        return;
    }

    m_dwHangupMask |= dwBit;
    // An up report can never complete a hang-up, so it only joins the mask.
    if (dwBit == HangupRasUp || dwBit == HangupModemUp) {
        LeaveCriticalSection(&m_csHangup);
        LOG1("CSC_ND New Mask (%i)", 1, m_dwHangupMask);
        return;
    }

    const DWORD bothDown = HangupRasDown | HangupModemDown;
    const DWORD rasOnly = HangupRasUp | HangupRasDown;
    const DWORD modemOnly = HangupModemUp | HangupModemDown;
    // The last two comparisons are exact: if the other side has come up as well, its bit makes
    // them fail and its down report is awaited.
    if ((m_dwHangupMask & bothDown) == bothDown || m_dwHangupMask == rasOnly || m_dwHangupMask == modemOnly) {
        dwNotices = CompleteHangup();
        // Gone with its lock when the exit ran during the hang-up.
        if (IsShuttingDown())
            return;
    } else
        LOG1("Hangup pending (%i)!", 2, m_dwHangupMask);

    // Shows 0 after a completed hang-up, because CompleteHangup clears the mask.
    LOG1("CSC_ND New Mask (%i)", 1, m_dwHangupMask);
    LeaveCriticalSection(&m_csHangup);
    // A box runs a message loop of its own; it must not do so while the
    // hang-up lock is held.
    if (dwNotices)
        PostToSelf(UM_HANGUP_NOTICE, dwNotices, 0);
}

// Runs with the hang-up lock held, so it shows no box itself but returns the notices that
// ConfirmHangup posts once the lock is free. Answers 0 when the exit ran meanwhile; the object
// must not be touched after that.
DWORD CObjConnMgr::CompleteHangup()
{
    IConnMgrHost& host = GetHost();
    DWORD dwNotices = 0;
    LOG1("Hangup Confirmation complete (%i)!", 2, m_dwHangupMask);
    host.ResetHeartbeat();
    RestoreSwitchMode();
    // The switch waits for the modem with the window answering: the exit
    // can run meanwhile and delete this object.
    if (IsShuttingDown())
        return 0;
    ResetIdleTimer();
    m_bRasBusy = 0;
    host.ClearTimedMessage(FALSE);
    LOG1("-- Sync session %i", 1, m_bSyncSession);

    // Read before the record is ended below. A hang-up the user asked for brings neither the
    // password message nor the lost-connection notice.
    BOOL bEndedByUser = m_pRasPacket && m_pRasPacket->m_bEndedByUser;
    // Authentication began but never finished. This case goes before a lost link, so only one of
    // the two is reported, and automatic connection is switched off for the session. The timed
    // message is no box, so it may be shown under the lock.
    if (m_bAuthenticating == 1 && !bEndedByUser && !host.IsIotaSessionActive()) {
        CString strText;
        strText.LoadString(IDS_CONN_BAD_PASSWORD);
        LOG(strText, 2);
        host.ShowTimedMessage(strText, 0, 5000);
        m_bAuthenticating = 0;
        EnableAutoConnectSession(FALSE);
    } else if (m_bLinkLost == 1 && !bEndedByUser && !m_bSyncSession && !host.IsIotaSessionActive() &&
               !host.IsIotaCallPending() && !host.IsIotaPending()) {
        dwNotices |= NoticeLinkLost;
        m_bLinkLost = 0;
    }

    // Ended with logging on, unlike in ResetSession, where the caller decides.
    if (m_pRasPacket)
        m_pRasPacket->End("", TRUE);
    m_nRequestedKind = KindNone;
    // With the up bits gone, a down report that comes late is dropped as a ghost by ConfirmHangup.
    m_dwHangupMask = 0;
    m_bAutoConnected = 0;

    if (m_bDormant) {
        m_bDormant = 0;
        LOG("Ketrel Leaving Dormant mode ...", 2);
    }
    if (!host.IsIotaSessionActive()) {
        host.UpdateDataPane(0, FALSE, FALSE);
        m_bDataEnded = 1;
    }
    // Has to follow the tests of the IOTA session above, which still need to see it as active.
    host.SetIotaSessionEnded();
    // Cleared this late because the lost-link test above reads it.
    m_bSyncSession = 0;
    LOG("Sync session false", 1);
    LOG("calling DisplayMIPError()", 2);
    // Added on each completed hang-up, so ConfirmHangup then has at least this notice to post.
    dwNotices |= NoticeMipError;
    return dwNotices;
}

// Shows what CompleteHangup asked for, now outside the lock. Both bits can be set; the lost
// connection comes first, and the shutdown test is repeated after its box.
LRESULT CObjConnMgr::OnHangupNotice(WPARAM wParam, LPARAM)
{
    if (IsShuttingDown())
        return 0;
    if (wParam & NoticeLinkLost) {
        CString strText;
        strText.LoadString(IDS_CONN_LOST);
        // The expression yields 0 or 1, so the cast to BYTE below loses nothing.
        BOOL bWarn = g_pAppData && g_pAppData->m_prefs.m_user.m_nWarnNetLost != 0;
        GetHost().ShowCallMessage(strText, (BYTE)bWarn, 1);
        // The box's loop may have run the exit, which deletes the host.
        if (IsShuttingDown())
            return 0;
    }
    if (wParam & NoticeMipError)
        GetHost().DisplayMIPError();
    return 0;
}

void CObjConnMgr::SetLinkDialing(BOOL bDialing)
{
    // Compared first because a bare cast keeps only the low byte: a BOOL of 256 would turn into 0.
    m_bLinkDialing = (BYTE)(bDialing != FALSE);
}
