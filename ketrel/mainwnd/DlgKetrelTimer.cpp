// The main window's 500 ms timer: the tick of the windows that follow the
// modem, the open attempts while there is no session, the end of a
// program whose modem firmware does not suit it, the dial-up set-up
// retries, the watch on the modem's heartbeat and the periodic saves.
#include "DlgKetrel.h"
#include "DataPane.h"
#include "IndicatorBar.h"
#include "PaneHost.h"
#include "SignalPanel.h"
#include "StatusDisplay.h"
#include "DlgKetrelLog.h"

#include <afxres.h>

#include <functional>

#include "app/AppData.h"
#include "app/ShuttingDown.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "maintenance/DlgBinUpgrade.h"
#include "messaging/LogList.h"
#include "messaging/SMSBox.h"
#include "resource.h"
#include "session/ObjConnMgr.h"
#include "session/ProcNotif.h"

using namespace mainwndlog;

namespace {

// After the start-up, one open attempt every this many ticks.
const int kOpenEveryTicks = 4;
const int kDunRetryLimit = 60;
const int kCarrierShortText = 2;
const int kHeartbeatTicks = 20;
const int kHeartbeatProbes = 2;
const int kHeartbeatLostMs = 10000;
const DWORD kSaveEveryMs = 30000;

}  // namespace

CString CDlgKetrel::DunRetryIdleText(int nFailures, bool bGaveUp, bool bShortText)
{
    CString strText;
    if (bGaveUp) {
        strText.LoadString(bShortText ? IDS_DUN_FAILED : IDS_DUN_FAILED_KETREL);
        return strText;
    }
    strText.LoadString(IDS_INIT_CONNECTIONS);
    for (int i = 0; i <= nFailures % 3; i++)
        strText += '.';
    return strText;
}

void CDlgKetrel::OnTimer(UINT_PTR nIDEvent)
{
    if (!g_pAppData || nIDEvent != g_pAppData->m_nMainTimerId) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    if (IsShuttingDown() || !m_pConnMgr)
        return;
    TickWindows();
    UpdateTray();
    UpdateMenuChecks();
    switch (m_pConnMgr->GetConnState()) {
    case CObjConnMgr::StateNoSession:
        TickNoSession();
        break;
    case CObjConnMgr::StateFirmwareUnsuited:
        // Ticks that come while the open attempt still waits (the splash's
        // time) leave the state to it: it would otherwise open again.
        if (m_bOpenAttemptRunning)
            break;
        LOG("OnTimer: MODE_INIT_EXIT_PENDING", HIGH);
        m_pConnMgr->SetConnState(CObjConnMgr::StateNoSession, CObjConnMgr::KindNone, NULL);
        LOG("OnTimer: ShutDown Ketrel", HIGH);
        PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
        break;
    default:
        TickDunRetry();
        if (IsShuttingDown() || !m_pConnMgr)
            return;
        if (TickHeartbeat()) {
            TickManager();
            return;
        }
        break;
    }
    TickSaves();
    TickManager();
    // The manager's tick can ask the user, and the exit can come meanwhile.
    if (IsShuttingDown())
        return;
    CDialog::OnTimer(nIDEvent);
}

// The windows are this thread's own: the tick is handed to them directly.
// A posted tick would cost each of them a trip through the message queue
// every half second, which is most of what an idle program does.
void CDlgKetrel::TickWindows()
{
    const WPARAM nPaneMode = m_pPaneHost ? m_pPaneHost->GetMode() : 0;
    if (HWND hStatus = GetStatusDisplayWnd())
        ::SendMessageA(hStatus, UM_TICK, nPaneMode, 0);
    for (CWnd* pWnd : {(CWnd*)m_pIndicatorBar, (CWnd*)m_pSignalPanel})
        if (pWnd && pWnd->GetSafeHwnd())
            pWnd->SendMessage(UM_TICK, 0, 0);
}

// Last, since its checks may ask the user: nothing of the tick runs after
// their loops but the test of the program's end.
void CDlgKetrel::TickManager()
{
    if (!IsShuttingDown() && m_pConnMgr && m_pConnMgr->GetSafeHwnd())
        m_pConnMgr->SendMessage(UM_TICK, 0, 0);
}

void CDlgKetrel::TickNoSession()
{
    m_nOpenTicks++;
    if (m_bStartupDone && m_nOpenTicks < kOpenEveryTicks) {
        LOGV("--Delay #%i", ERR, m_nOpenTicks);
        return;
    }
    m_nOpenTicks = 0;
    if (m_bApiOpen) {
        // The last close was refused: try it again before opening anew, or
        // the open attempts would wait on an open session for good.
        VYX_RCODE rc = VyxApiClose();
        if (rc != VYX_RC_OK) {
            LOGV("ApiClose failed(%i)!", ERR, rc);
            return;
        }
        LOG("--ApiClose OK", LOW);
        m_bApiOpen = false;
        m_bDunInitPending = false;
    }
    PostMessage(UM_OPENMODEM, 0, 0);
}

void CDlgKetrel::TickDunRetry()
{
    if (!m_bDunInitPending || DunSetupDone())
        return;
    CPreferences& prefs = g_pAppData->m_prefs;
    CString strIdle;
    CString strDialUp;
    if (m_nDunRetries < kDunRetryLimit) {
        LOG("calling InitDUN()...", LOW);
        if (InitDUN()) {
            m_nDunRetries = 0;
            return;
        }
        m_nDunRetries++;
        LOGV("--InitDUN fail #%i", ERR, m_nDunRetries);
        strIdle = DunRetryIdleText(m_nDunRetries, false, false);
    } else {
        bool bShort = prefs.m_pri.m_nCarrierId == kCarrierShortText || prefs.m_pri.m_bBranding;
        strIdle = DunRetryIdleText(m_nDunRetries, true, bShort);
        strDialUp = LoadText(IDS_DATA_DISABLED);
    }
    if (CDataPane* pPane = GetDataPane())
        pPane->SetDialUpStatusText(strDialUp);
    // Once the set-up has given up, every tick states the same text: the
    // display is repainted only when the text is new.
    if (m_pStatusDisplay && m_pStatusDisplay->IdleText() == strIdle)
        return;
    SetIdleText(strIdle);
    if (HWND hStatus = GetStatusDisplayWnd())
        ::PostMessageA(hStatus, UM_STATECHANGED, 0, 0);
}

BOOL CDlgKetrel::TickHeartbeat()
{
    if (m_pConnMgr->GetConnState() == CObjConnMgr::StateSessionOpened || m_pConnMgr->m_bStartupDlgOpen)
        return FALSE;
    // A card taking new firmware runs its boot loader and is silent until
    // its reset. Taken for lost, its session would close in the middle of
    // the flash, and the waits the closing brings (a refused close, a new
    // session's prompts) would run inside the upgrade's own.
    if (!m_bApiOpen || m_pConnMgr->m_bPowerSave || CDlgBinUpgrade::IsUpgradeRunning()) {
        ResetHeartbeat();
        return FALSE;
    }
    if (m_nHeartbeatTicks <= kHeartbeatTicks) {
        m_nHeartbeatTicks++;
        return FALSE;
    }
    for (int i = 0; i < kHeartbeatProbes; i++) {
        DWORD dwChannel = 0;
        if (VyxGetChannelNumber(&dwChannel, CUtility::GetModemTimeout()) == VYX_RC_OK) {
            if (ProcNotif* pPump = g_pProcNotif)
                pPump->EnableNotifications(TRUE);
            m_nHeartbeatTicks = 0;
            return TRUE;
        }
    }
    LOGV("CNS_HEART_BEAT has NOT been received for %i ms", MEDIUM, kHeartbeatLostMs);
    // The modem is gone: everything the session showed goes with it, as
    // when the modem reports its loss itself.
    CloseModemSession();
    return FALSE;
}

void CDlgKetrel::TickSaves()
{
    DWORD dwNow = ::GetTickCount();
    if (!m_bSaveStarted) {
        m_bSaveStarted = true;
        m_dwLastSave = dwNow;
    }
    if (dwNow - m_dwLastSave <= kSaveEveryMs)
        return;
    m_dwLastSave = dwNow;
    struct Store {
        bool bChanged;
        std::function<BOOL()> save;
        const char* pszSaved;
        const char* pszFailed;
    };
    CLogList& callLog = *g_pAppData->m_callLog;
    CSMSBox* pInbox = g_pAppData->m_pInbox;
    CSMSBox* pOutbox = g_pAppData->m_pOutbox;
    const Store stores[] = {
        {callLog.m_bModified != FALSE, [&] { return callLog.Save(); }, "Saved: CallLog", "Save Failed! CallLog"},
        {pInbox && pInbox->m_bDirty, [&] { return pInbox->Save(); }, "Saved: SMS Inbox", "Save Failed! SMS Inbox"},
        {pOutbox && pOutbox->m_bDirty, [&] { return pOutbox->Save(); }, "Saved: SMS Outbox",
         "Save Failed! SMS Outbox"},
    };
    for (const Store& store : stores) {
        if (!store.bChanged)
            continue;
        if (store.save())
            LOG(store.pszSaved, MEDIUM);
        else
            LOG(store.pszFailed, ERR);
    }
}
