// See MainWndNotifHost.h.
#include "MainWndNotifHost.h"

#include "DataPane.h"
#include "DlgKetrel.h"
#include "IndicatorBar.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "messaging/SMSBox.h"

// Passes what the notification pump reports on to the main window and to the parts it holds. Calls
// for the window itself are forwarded unchanged, while those for the indicator bar, the data pane
// and the Inbox first check that the target exists and are dropped if it does not. Nothing is
// queued here, so a dropped update is not repeated later.
void CMainWndNotifHost::UpdateRssi()
{
    m_pDlg->UpdateRssi();
}

void CMainWndNotifHost::UpdateRoaming()
{
    m_pDlg->UpdateRoaming();
}

void CMainWndNotifHost::Update1xIndicator()
{
    m_pDlg->Update1xIndicator();
}

void CMainWndNotifHost::RepaintStatus()
{
    m_pDlg->RepaintStatus();
}

void CMainWndNotifHost::SetTimeFromNetwork()
{
    m_pDlg->SetTimeFromNetwork();
}

void CMainWndNotifHost::SetIndicator(DWORD dwMask, BOOL bOn)
{
    m_pDlg->SetIndicator(dwMask, bOn);
}

void CMainWndNotifHost::UpdateCompression()
{
    m_pDlg->UpdateCompression();
}

// Without an indicator bar the position is ignored; pPosition is handed on as it came, with no
// copy made here.
void CMainWndNotifHost::UpdateGps(const DWORD* pPosition)
{
    if (m_pDlg->m_pIndicatorBar)
        m_pDlg->m_pIndicatorBar->UpdateGps(pPosition);
}

void CMainWndNotifHost::UpdatePowerOffWarning(const DWORD* pWarning)
{
    if (m_pDlg->m_pIndicatorBar)
        m_pDlg->m_pIndicatorBar->UpdatePowerOffWarning(pWarning);
}

BOOL CMainWndNotifHost::IsDunInitPending()
{
    return m_pDlg->m_bDunInitPending;
}

void CMainWndNotifHost::ReadModemState(int nReason)
{
    m_pDlg->ReadModemState(nReason);
}

void CMainWndNotifHost::CloseModemSession()
{
    m_pDlg->CloseModemSession();
}

void CMainWndNotifHost::ResetHeartbeat()
{
    m_pDlg->ResetHeartbeat();
}

// The main window's box: its caption, owner and auto-connect hold.
int CMainWndNotifHost::ShowMessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    // A null caption is turned into an empty string, so ShowMessageBox does not receive a null
    // there.
    return m_pDlg->ShowMessageBox(lpszText, lpszCaption ? lpszCaption : "", nType);
}

void CMainWndNotifHost::EndZjConnecting()
{
    // The flag has to be cleared before UpdateMenus runs, or the menus would be refreshed while it
    // still says disabled.
    m_pDlg->m_bMenusDisabled = false;
    m_pDlg->UpdateMenus();
}

void CMainWndNotifHost::UpdateDataPane(int nButton, BOOL bEnable, BOOL bFlag)
{
    // The pane is asked for at each call, since there may be none at the moment.
    if (CDataPane* pPane = m_pDlg->GetDataPane())
        pPane->UpdateState(nButton, bEnable, bFlag);
}

void CMainWndNotifHost::ShowTimedMessage(LPCSTR lpszText, int nMode, DWORD dwDuration)
{
    m_pDlg->ShowTimedMessage(lpszText, nMode, dwDuration);
}

void CMainWndNotifHost::ClearTimedMessage(BOOL bForced)
{
    m_pDlg->ClearTimedMessage(bForced);
}

void CMainWndNotifHost::GetNewSMS()
{
    // Both the application data and its Inbox have to exist; otherwise the request is dropped.
    if (g_pAppData && g_pAppData->m_pInbox)
        g_pAppData->m_pInbox->GetNewSMS(FALSE);
}
