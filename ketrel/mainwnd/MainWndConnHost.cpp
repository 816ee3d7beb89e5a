// See MainWndConnHost.h.
#include "MainWndConnHost.h"

#include "DlgKetrel.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "session/ObjConnMgr.h"

void CMainWndConnHost::UpdateMenus()
{
    m_pDlg->UpdateMenus();
}

void CMainWndConnHost::ResetHeartbeat()
{
    m_pDlg->ResetHeartbeat();
}

void CMainWndConnHost::ShowScratchPad(int nFlag)
{
    m_pDlg->ShowScratchPad(nFlag != 0);
}

void CMainWndConnHost::SetViewMode(int nMode)
{
    m_pDlg->SetViewMode(nMode);
}

void CMainWndConnHost::SetSwitchFlag(BOOL bSet)
{
    m_bSwitchFlag = bSet != FALSE;
    m_pDlg->UpdateMenus();
}

HWND CMainWndConnHost::GetStatusDisplayWnd()
{
    return m_pDlg->GetStatusDisplayWnd();
}

void CMainWndConnHost::ShowTimedMessage(LPCSTR lpszText, int nMode, DWORD dwDuration)
{
    m_pDlg->ShowTimedMessage(lpszText, nMode, dwDuration);
}

void CMainWndConnHost::ClearTimedMessage(BOOL bForced)
{
    m_pDlg->ClearTimedMessage(bForced);
}

void CMainWndConnHost::UpdateDataPane(int, BOOL, BOOL) {}

void CMainWndConnHost::FillConnectionList(LPCSTR) {}

void CMainWndConnHost::SetCompressionActive(BOOL bActive, int nKind, LPCSTR lpszEntry)
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->SetCompressionActive(bActive, nKind, lpszEntry);
}

void CMainWndConnHost::AddCallLogEntry(const CallLogRecord& record)
{
    if (g_pAppData)
        g_pAppData->m_callLog.AddCallLogEntry(record);
}

// The boxes are the main window's: its caption, owner and auto-connect hold.
void CMainWndConnHost::ShowCallMessage(LPCSTR lpszText, BYTE, int)
{
    m_pDlg->ShowMessageBox(lpszText, "", MB_OK | MB_ICONEXCLAMATION);
}

void CMainWndConnHost::ShowMessageBox(LPCSTR lpszText)
{
    m_pDlg->ShowMessageBox(lpszText, "", MB_OK);
}

void CMainWndConnHost::PostConnectError(LPCSTR lpszText, UINT nIconFlags)
{
    m_pDlg->PostConnectError(lpszText, nIconFlags);
}

void CMainWndConnHost::QueryEndSession()
{
    m_pDlg->PostMessage(UM_QUERYENDSESSION, 0, 0);
}

void CMainWndConnHost::DisplayMIPError()
{
    if (CObjConnMgr* pMgr = g_pConnMgr)
        pMgr->DisplayMIPError();
}

void CMainWndConnHost::CloseModelessDialogs()
{
    m_pDlg->CloseModelessDialogs();
}

void CMainWndConnHost::UpdateCompression()
{
    m_pDlg->UpdateCompression();
}

void CMainWndConnHost::UpdateMipList()
{
    m_pDlg->UpdateMipList();
}

// Menus and connect controls wait until the vehicle modem's call is up.
void CMainWndConnHost::SetZjConnecting()
{
    m_pDlg->m_bMenusDisabled = true;
    m_pDlg->UpdateMenus();
}

int CMainWndConnHost::ShowMessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    return m_pDlg->ShowMessageBox(lpszText, lpszCaption ? lpszCaption : "", nType);
}

HWND CMainWndConnHost::GetMainWnd()
{
    return m_pDlg->GetSafeHwnd();
}

void CMainWndConnHost::RepairConnectoids()
{
    m_pDlg->RepairConnectoids();
}

void CMainWndConnHost::CloseModemSession()
{
    m_pDlg->CloseModemSession();
}
