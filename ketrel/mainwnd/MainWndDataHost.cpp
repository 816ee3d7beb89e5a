// See MainWndDataHost.h.
#include "MainWndDataHost.h"

#include <new>

#include "DlgKetrel.h"
#include "IndicatorBar.h"
#include "IndicatorFlags.h"
#include "StatusDisplay.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "messaging/DlgCallLog.h"
#include "messaging/DlgPhonebook.h"
#include "messaging/DlgSMSManager.h"
#include "messaging/DlgSpeedDial.h"
#include "messaging/SMSBox.h"
#include "session/ObjConnMgr.h"

// The log's source column names the class.
static const char kLogSource[] = "SMSBox";

// Serves the message, call log and phone book code with what the main window holds: its switches,
// indicator strip, status display and dialogs, along with dialling and provisioning. Dialogs the
// main window keeps are mostly checked for both an object and a live window, because the object
// can exist without one. View refreshes and the Call Log's closing are posted, so they run after
// the caller has returned. Where the target is absent, a request is dropped or answers FALSE or
// NULL.
BOOL CMainWndDataHost::IsAdvancedItems()
{
    return m_pDlg->m_bAdvancedItems;
}

BOOL CMainWndDataHost::IsDebugSwitch()
{
    return m_pDlg->m_bDebugSwitch;
}

BOOL CMainWndDataHost::IsConnMgrIdle()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    // With no connection manager the answer is FALSE, so "not idle" can also mean that there is no
    // manager.
    return pMgr && pMgr->GetConnState() == CObjConnMgr::StateIdle;
}

void CMainWndDataHost::SetMissedCallIndicator(BOOL bOn)
{
    m_pDlg->SetIndicator(CIndicatorFlags::MissedCalls, bOn);
}

BOOL CMainWndDataHost::IsSmsDebug()
{
    return m_pDlg->m_bSmsDebug;
}

void CMainWndDataHost::SetRedial(const CString& strNumber, const CString& strName)
{
    if (!g_pAppData)
        return;
    GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    // Number and name are replaced as a pair. An empty name overwrites too, so the previous
    // caller's name can't stay beside a new number.
    global.m_strLastConn = strNumber;
    global.m_strLastConnName = strName;
}

// In the display's own font, unlike the notices.
void CMainWndDataHost::ShowMissedCalls(const CString& strText)
{
    if (m_pDlg->m_pStatusDisplay)
        m_pDlg->m_pStatusDisplay->ShowTimedMessage(strText, CStatusMessageBoard::ModeSticky,
                                                   CStatusMessageBoard::KindNormal, NULL, 0, 0, 0);
}

void CMainWndDataHost::PlaySmsSound(LPCSTR lpszFile)
{
    // SND_FILENAME makes the string a file path instead of a system sound name; SND_ASYNC asks for
    // playing without holding up the caller.
    CUtility::PlaySoundFile(lpszFile, 0, SND_FILENAME | SND_ASYNC, 0, 0);
}

void CMainWndDataHost::RefreshCallLog()
{
    // The window is checked as well as the object, since posting needs a live handle. The posted
    // refresh lets the caller finish its change to the log before the view reloads.
    if (m_pDlg->m_pCallLogDlg && m_pDlg->m_pCallLogDlg->GetSafeHwnd())
        m_pDlg->m_pCallLogDlg->PostMessage(UM_REFRESH_VIEW);
}

BOOL CMainWndDataHost::UpdateVoiceMail(const CString&, const CString&, BOOL bStartup)
{
    // Both strings are ignored. The startup flag becomes the strip's quiet argument, narrowed by a
    // test and not a cast: a BOOL of 256 gives 1 here, while a cast to BYTE would give 0.
    return m_pDlg->m_pIndicatorBar && m_pDlg->m_pIndicatorBar->UpdateVoiceMail(bStartup ? 1 : 0);
}

void CMainWndDataHost::ShowPageAlert(const CString& strCallback)
{
    if (m_pDlg->m_pStatusDisplay)
        m_pDlg->m_pStatusDisplay->ShowAlert(0, strCallback, 0);
}

void CMainWndDataHost::ShowNewMessages(const CString& strText)
{
    // Application data is needed because the font comes from it; without it the notice is not
    // shown at all.
    if (m_pDlg->m_pStatusDisplay && g_pAppData)
        m_pDlg->m_pStatusDisplay->ShowTimedMessage(strText, CStatusMessageBoard::ModeSticky,
                                                   CStatusMessageBoard::KindNormal, g_pAppData->m_pFontSansBold, 0,
                                                   0, 1);
}

BOOL CMainWndDataHost::CheckServiceAvailable(CWnd*)
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr && pMgr->CheckServiceAvailable();
}

void CMainWndDataHost::CloseSmsManager(CWnd* pManager)
{
    // The main window's own manager goes through its close routine, which can look after
    // m_pSmsManagerDlg; another window is destroyed directly. pManager may be gone afterwards, so
    // the code below must not touch it.
    if (pManager == (CWnd*)m_pDlg->m_pSmsManagerDlg)
        m_pDlg->CloseSmsManagerDlg();
    else
        pManager->DestroyWindow();
    m_pDlg->ClearTimedMessage(FALSE);
}

void CMainWndDataHost::RefreshViews()
{
    // Done before the manager is looked at, so the icon follows the messages even when no manager
    // window is open.
    UpdateSmsIndicator();
    CDlgSMSManager* pManager = m_pDlg->m_pSmsManagerDlg;
    if (pManager && pManager->GetSafeHwnd())
        pManager->PostMessage(CDlgSMSManager::UM_SMS_REFRESH, 0, 0);
}

void CMainWndDataHost::ShowInboxPage()
{
    CDlgSMSManager* pManager = m_pDlg->m_pSmsManagerDlg;
    if (!pManager || !pManager->GetSafeHwnd())
        return;
    // GetActiveWindow answers for the calling thread. When another window is active the page is
    // left alone, so the user's place in the outbox doesn't change behind their back.
    if (CWnd::GetActiveWindow() != pManager) {
        CUtility::LogMessage("SMS in/outbox is NOT currently in focus", kLogSource, 0, __LINE__);
        return;
    }
    if (pManager->GetActivePage() == pManager->GetInboxPage()) {
        CUtility::LogMessage("SMS Inbox IS currently in focus", kLogSource, 0, __LINE__);
        return;
    }
    CUtility::LogMessage("SMS Outbox IS currently in focus", kLogSource, 0, __LINE__);
    pManager->SetActivePage(pManager->GetInboxPage());
}

void CMainWndDataHost::ClearTimedMessage()
{
    m_pDlg->ClearTimedMessage(FALSE);
}

void CMainWndDataHost::UpdateSmsIndicator()
{
    if (m_pDlg->m_pIndicatorBar)
        m_pDlg->m_pIndicatorBar->UpdateSms();
}

void CMainWndDataHost::DialVoice(const CString& strNumber)
{
    // Passes an empty name on to the two-argument form, which keeps the connection manager check
    // in one place.
    DialVoice(strNumber, CString());
}

void CMainWndDataHost::DialVoice(const CString& strNumber, const CString& strName)
{
    if (CObjConnMgr* pMgr = g_pConnMgr)
        pMgr->DialVoice(strNumber, strName, 0);
}

CString CMainWndDataHost::GetVoiceMailNumber()
{
    return m_pDlg->DialVoiceMail();
}

void CMainWndDataHost::ActivatePhoneBook()
{
    if (CDlgPhonebook* pBook = CDlgPhonebook::GetInstance()) {
        // Shown first, because a hidden window should not be made the active one.
        pBook->ShowWindow(SW_SHOW);
        pBook->SetActiveWindow();
    }
}

BOOL CMainWndDataHost::CanModifyPhoneBook(CWnd* pOwner)
{
    CDlgPhonebook* pBook = CDlgPhonebook::GetInstance();
    // With no phone book window there is nothing open to object, so the answer is TRUE; otherwise
    // the window itself decides.
    return !pBook || pBook->CanModify("", pOwner);
}

// Posted: the Call Log asks from inside its own close handler.
BOOL CMainWndDataHost::CloseCallLogDlg()
{
    if (!m_pDlg->m_pCallLogDlg)
        return FALSE;
    m_pDlg->PostMessage(UM_CLOSE_CALL_LOG);
    // TRUE means that the close has been requested; the dialog still exists when this returns.
    return TRUE;
}

// Takes back both signs of missed calls, the icon and the text. The clear is forced here, while
// CloseSmsManager and ClearTimedMessage pass FALSE.
void CMainWndDataHost::ClearMissedCallNotice()
{
    m_pDlg->SetIndicator(CIndicatorFlags::MissedCalls, FALSE);
    m_pDlg->ClearTimedMessage(TRUE);
}

CWnd* CMainWndDataHost::GetBusyCallLog()
{
    CDlgCallLog* pLog = m_pDlg->m_pCallLogDlg;
    // The order of tests matters: IsBusy is asked only of a log that has a live window. NULL
    // covers no log, no window and not busy alike.
    return pLog && pLog->GetSafeHwnd() && pLog->IsBusy() ? pLog : NULL;
}

CWnd* CMainWndDataHost::GetBusySmsManager()
{
    CDlgSMSManager* pManager = m_pDlg->m_pSmsManagerDlg;
    return pManager && pManager->GetSafeHwnd() && pManager->IsPageBusy() ? pManager : NULL;
}

// Makes the dialog on first use and hands back the same one later. The main window holds the
// pointer, so callers must not delete what they get, and must expect NULL when creation fails.
CDlgSpeedDial* CMainWndDataHost::GetSpeedDial()
{
    // A reference to the main window's pointer, so the assignments below store the dialog there; a
    // plain copy would make a new dialog on each call.
    CDlgSpeedDial*& pDlg = m_pDlg->m_pSpeedDialDlg;
    if (!pDlg) {
        pDlg = new (std::nothrow) CDlgSpeedDial;
        if (pDlg && !pDlg->Create(CDlgSpeedDial::IDD, CWnd::GetDesktopWindow())) {
            delete pDlg;
            // Reset after the delete so that the main window keeps no dangling pointer and the
            // next call tries again.
            pDlg = NULL;
        }
    }
    return pDlg;
}

CDlgSMSManager* CMainWndDataHost::LaunchSmsManager()
{
    m_pDlg->SetViewMode(1);
    m_pDlg->OnSMSLaunch();
    // Read after the launch, since the launch may be what sets it. The window check then turns a
    // failed launch into NULL.
    CDlgSMSManager* pManager = m_pDlg->m_pSmsManagerDlg;
    return pManager && pManager->GetSafeHwnd() ? pManager : NULL;
}

void CMainWndDataHost::ShowDelivered(const CString& strText, const CTime& time)
{
    m_pDlg->QueueDelivery(strText, time);
}

BOOL CMainWndDataHost::ShowSaveFailed(const CString& strPath)
{
    // A save runs inside a fetch, a timer or a send: the box waits until
    // that has returned.
    if (!m_pDlg->GetSafeHwnd())
        return FALSE;
    m_pDlg->PostConnectError(CSMSBox::SaveFailedText(strPath), MB_OK | MB_ICONEXCLAMATION);
    // Tells the caller that the box was handed over for later, not that the user has seen it.
    return TRUE;
}

CString CMainWndDataHost::GetProvisioningServer()
{
    return m_pDlg->m_IOTAHelper.GetBootURL();
}

int CMainWndDataHost::LaunchIOTA(const CString& strServer)
{
    // The server named by the caller is passed on, and the helper's result goes back unchanged,
    // unlike the connection manager's launch, which drops it.
    return m_pDlg->m_IOTAHelper.LaunchIOTA(strServer, false, true);
}
