// See MainWndDataHost.h.
#include "MainWndDataHost.h"

#include "DlgKetrel.h"
#include "IndicatorBar.h"
#include "IndicatorFlags.h"
#include "StatusDisplay.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "messaging/DlgCallLog.h"
#include "messaging/DlgPhonebook.h"
#include "messaging/DlgSMSManager.h"
#include "session/ObjConnMgr.h"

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
    return pMgr && pMgr->GetConnState() == CObjConnMgr::StateIdle;
}

void CMainWndDataHost::SetMissedCallIndicator(BOOL bOn)
{
    m_pDlg->SetIndicator(CIndicatorFlags::MissedCalls, bOn);
}

void CMainWndDataHost::RefreshCallLog()
{
    if (m_pDlg->m_pCallLogDlg && m_pDlg->m_pCallLogDlg->GetSafeHwnd())
        m_pDlg->m_pCallLogDlg->PostMessage(UM_REFRESH_VIEW);
}

void CMainWndDataHost::RefreshViews()
{
    if (m_pDlg->m_pIndicatorBar)
        m_pDlg->m_pIndicatorBar->UpdateSms();
    if (m_pDlg->m_pSmsManagerDlg && m_pDlg->m_pSmsManagerDlg->GetSafeHwnd())
        m_pDlg->m_pSmsManagerDlg->PostMessage(UM_STATECHANGED);
}

BOOL CMainWndDataHost::UpdateVoiceMail(const CString&, const CString&, BOOL bStartup)
{
    return m_pDlg->m_pIndicatorBar && m_pDlg->m_pIndicatorBar->UpdateVoiceMail(bStartup ? 1 : 0);
}

void CMainWndDataHost::ShowPageAlert(const CString& strCallback)
{
    if (m_pDlg->m_pStatusDisplay)
        m_pDlg->m_pStatusDisplay->ShowAlert(0, strCallback, 0);
}

void CMainWndDataHost::ShowNewMessages(const CString& strText)
{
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
    if (pManager == (CWnd*)m_pDlg->m_pSmsManagerDlg)
        m_pDlg->CloseSmsManagerDlg();
    else
        pManager->DestroyWindow();
    m_pDlg->ClearTimedMessage(FALSE);
}

void CMainWndDataHost::DialVoice(const CString& strNumber)
{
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
        pBook->ShowWindow(SW_SHOW);
        pBook->SetActiveWindow();
    }
}

BOOL CMainWndDataHost::CanModifyPhoneBook(CWnd* pOwner)
{
    CDlgPhonebook* pBook = CDlgPhonebook::GetInstance();
    return !pBook || pBook->CanModify("", pOwner);
}

// Posted: the Call Log asks from inside its own close handler.
BOOL CMainWndDataHost::CloseCallLogDlg()
{
    if (!m_pDlg->m_pCallLogDlg)
        return FALSE;
    m_pDlg->PostMessage(UM_CLOSE_CALL_LOG);
    return TRUE;
}

void CMainWndDataHost::ClearMissedCallNotice()
{
    m_pDlg->SetIndicator(CIndicatorFlags::MissedCalls, FALSE);
    m_pDlg->ClearTimedMessage(TRUE);
}
