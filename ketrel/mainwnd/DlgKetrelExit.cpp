// The way out of the program: the close request, the check that nothing
// is left half done, the user's confirmation, and the closing of the
// windows, the modem session, the timer and the session objects in order.
// After it the main window's modal run ends and start-up cleans up.
#include "DlgKetrel.h"
#include "DestroyAndDelete.h"
#include "DlgKetrelLog.h"

#include "DlgWarning.h"
#include "StatusMessageBoard.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "maintenance/DlgBinUpgrade.h"
#include "maintenance/DlgUpdateDL.h"
#include "messaging/DlgCallLog.h"
#include "messaging/DlgPhonebook.h"
#include "messaging/DlgSMSManager.h"
#include "resource.h"
#include "session/DunLayer.h"
#include "session/ModemCallbackGate.h"
#include "session/ObjConnIncoming.h"
#include "session/ObjConnMgr.h"
#include "session/ProcNotif.h"

using namespace mainwndlog;

namespace {

const int kQuitCode = 2;
const int kStickyMode = 2;
// The dial-up hang-up worker gives up after ten seconds of its own.
const DWORD kHangUpWorkerWaitMs = 12000;

// A window that keeps the program from ending, brought before the user.
void BringForward(CWnd* pWnd)
{
    pWnd->ShowWindow(SW_SHOW);
    pWnd->SetActiveWindow();
    pWnd->PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
}

}  // namespace

void CDlgKetrel::OnClose()
{
    if (!m_bExitDone) {
        if (!DoExit(!m_bUpdaterStarted))
            return;
        m_bExitDone = true;
        // Ends the program's run at once, whatever loop the close came from.
        if (m_nFlags & WF_MODALLOOP)
            ::PostQuitMessage(kQuitCode);
    }
    Default();
}

// Exit, Esc and the close box come here too.
void CDlgKetrel::OnCancel()
{
    if (!m_bExitDone) {
        if (!DoExit(!m_bUpdaterStarted))
            return;
        m_bExitDone = true;
    }
    CDialog::OnCancel();
}

void CDlgKetrel::OnEndSession(BOOL bEnding)
{
    // Windows ends the process after this: the steps of a normal exit and
    // start-up's clean-up, which start-up's own teardown may run again.
    if (bEnding && !m_bExitDone) {
        m_bExitDone = DoExit(FALSE) != FALSE;
        if (g_pAppData)
            g_pAppData->Cleanup();
    }
    CDialog::OnEndSession(bEnding);
}

BOOL CDlgKetrel::DoExit(BOOL bAsk)
{
    CString strGoodbye;
    strGoodbye.LoadString(IDS_GOODBYE);
    ShowTimedMessage(strGoodbye, kStickyMode, 0, CStatusMessageBoard::KindLarge);
    if (HWND hStatus = GetStatusDisplayWnd())
        ::PostMessageA(hStatus, UM_STATECHANGED, 0, 0);
    if (!IsSafeToExit()) {
        ClearTimedMessage(TRUE);
        return FALSE;
    }
    if (m_pConnMgr) {
        CObjConnIncoming* pIncoming = m_pConnMgr->GetIncomingObj();
        if (pIncoming && pIncoming->IsRinging())
            pIncoming->StopRinging();
    }
    CloseCallLogDlg();
    CloseDebugToolDlg();
    CloseSmsManagerDlg();
    CloseProtoStatsDlg();
    CloseUpdateDownloadDlg();
    bool bWarn = g_pAppData && g_pAppData->m_prefs.m_user.m_nExitWarning;
    if (bAsk && bWarn && m_pConnMgr && m_pConnMgr->GetConnState() != CObjConnMgr::StateNoSession &&
        !PromptUserExit()) {
        ClearTimedMessage(TRUE);
        return FALSE;
    }
    RemoveTrayIcon();
    SaveWindowPositions();
    if (CUtility* pUtility = g_pUtility)
        pUtility->CloseHelp();
    if (m_bApiOpen) {
        VyxSetNdisPowerCtrlStatus(0, CUtility::GetModemTimeout());
        if (m_bDebugFileOpen) {
            VYX_RCODE rc = VyxApiCloseDebugFile();
            if (rc != VYX_RC_OK)
                LOGV("CloseDbgFile failed %i", ERR, rc);
            m_bDebugFileOpen = false;
        }
        ProcNotif* pPump = g_pProcNotif;
        if (pPump && DunSetupDone())
            pPump->EnableNotifications(FALSE);
        // The provisioning library stops posting, and a configuration
        // switched for a session goes back before the session closes.
        m_IOTAHelper.PSAClose();
        m_IOTAHelper.RestoreNetConfAtExit();
        LOG("--ApiClose closing", LOW);
        VyxApiClose();
        LOG("--ApiClose closed", MEDIUM);
        m_bApiOpen = false;
    }
    if (g_pAppData) {
        g_pAppData->StopWindowTimer(&g_pAppData->m_nMainTimerId, this);
        g_pAppData->m_bShuttingDown = TRUE;
    }
    if (CUtility* pUtility = g_pUtility)
        pUtility->CloseCompressionClient();
    DestroySessionObjects();
    CloseModelessDialogs();
    CloseSpeedDialDlg();
    ClosePhoneBookDlg();
    CloseCompactWnd();
    return TRUE;
}

void CDlgKetrel::DestroySessionObjects()
{
    RemoveSessionHosts();
    // Cleared before it goes, and a callback under way finishes first.
    if (ProcNotif* pPump = g_pProcNotif.exchange(NULL)) {
        CModemCallbackGate::WaitForCallbacks();
        DestroyAndDelete(pPump);
    }
    DestroyAndDelete(m_pConnMgr);
    // A dial-up hang-up still under way logs until it ends: what it uses
    // goes only after it.
    if (!DunWaitForHangUpWorker(kHangUpWorkerWaitMs))
        LOG("Exit: the dial-up hang-up did not end", ERR);
}

BOOL CDlgKetrel::IsSafeToExit()
{
    if (m_pConnMgr && m_pConnMgr->GetConnState() == CObjConnMgr::StateInUse) {
        switch (m_pConnMgr->m_nCallKind) {
        case CObjConnMgr::KindVoice:
            if (g_pAppData && g_pAppData->m_prefs.m_user.m_nExitWarning && !PromptUserExit())
                return FALSE;
            if (m_pConnMgr)
                m_pConnMgr->EndAllAndExit();
            return FALSE;
        case CObjConnMgr::KindPacket:
        case CObjConnMgr::KindRasPacket:
            LOG("IsSafeToExit(): ZJVesta: must act like\t\t\t\t\t\t\t\t\tNIC thus don't terminate data calls when "
                "exiting Ketrel",
                LOW);
            break;
        default:
            break;
        }
    }
    // The phone book made hidden for caller-name lookups counts as well.
    CDlgPhonebook* pPhoneBook = m_pPhoneBookDlg ? m_pPhoneBookDlg : CDlgPhonebook::GetInstance();
    // The first window at work decides; the user finishes there first.
    const struct {
        bool bBusy;
        CWnd* pWnd;
        UINT nText;
    } windows[] = {
        // A flash cut off midway leaves the card without firmware.
        {CDlgBinUpgrade::IsUpgradeRunning(), m_pBinUpgradeDlg, IDS_UPGRADE_IN_PROGRESS},
        {m_pUpdateDlDlg && m_pUpdateDlDlg->IsDownloading(), m_pUpdateDlDlg, IDS_CLOSE_DOWNLOAD_FIRST},
        {m_pSmsManagerDlg && m_pSmsManagerDlg->GetSafeHwnd() &&
             (m_pSmsManagerDlg->GetComposeCount() > 0 || m_pSmsManagerDlg->IsPageBusy()),
         m_pSmsManagerDlg, IDS_CLOSE_SMS_FIRST_FMT},
        {pPhoneBook && pPhoneBook->IsBusy(), pPhoneBook, IDS_CLOSE_CONTACTS_FIRST},
        {m_pCallLogDlg && m_pCallLogDlg->IsBusy(), m_pCallLogDlg, IDS_CLOSE_CONTACTS_FIRST},
    };
    for (const auto& window : windows) {
        if (!window.bBusy)
            continue;
        CString strText;
        if (window.nText == IDS_CLOSE_SMS_FIRST_FMT)
            strText.Format(LoadText(window.nText), (LPCSTR)CDlgSMSManager::GetServiceName());
        else
            strText = LoadText(window.nText);
        // The window may close while the box is up: found again by its
        // handle afterwards.
        HWND hWnd = window.pWnd ? window.pWnd->GetSafeHwnd() : NULL;
        ShowMessageBox(strText, "", MB_OK);
        if (CWnd* pWnd = ::IsWindow(hWnd) ? CWnd::FromHandlePermanent(hWnd) : NULL)
            BringForward(pWnd);
        return FALSE;
    }
    return TRUE;
}

BOOL CDlgKetrel::PromptUserExit()
{
    UINT nText = IDS_EXIT_VOICE_FMT;
    if (!g_pAppData || !g_pAppData->m_prefs.m_pri.m_bVoice) {
        LOG("PromptUserExit(): ZJVesta: data-only - don't warn when exiting ", LOW);
        nText = IDS_EXIT_DATA_FMT;
    }
    CString strFormat, strText;
    strFormat.LoadString(nText);
    CString strName;
    if (g_pAppData && g_pAppData->m_pProductInfo)
        strName = g_pAppData->m_pProductInfo->GetAppNameText();
    strText.Format(strFormat, (LPCSTR)strName);
    int nDummy = 1;
    int* pShow = g_pAppData ? &g_pAppData->m_prefs.m_user.m_nExitWarning : &nDummy;
    CDlgWarning box(IDS_WARNING, IDS_ATTENTION, strText, 0, pShow, BoxOwner());
    BOOL bContinue = box.DoModal() == IDOK;
    if (g_pAppData)
        g_pAppData->m_prefs.SaveDisplayWarnings();
    return bContinue;
}
