// See MainWndConnHost.h.
#include "MainWndConnHost.h"

#include "DlgKetrel.h"
#include "app/AppData.h"
#include "app/Utility.h"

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

// One full window until the compact view exists.
void CMainWndConnHost::SetViewMode(int) {}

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

void CMainWndConnHost::ShowCallMessage(LPCSTR lpszText, BYTE, int)
{
    CUtility::AppMessageBox(lpszText, m_pDlg->GetSafeHwnd(), MB_OK | MB_ICONEXCLAMATION);
}
