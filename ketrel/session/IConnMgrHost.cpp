// The real boxes and main-window flags behind the manager's host.
#include "IConnMgrHost.h"

#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "mainwnd/DlgWarning.h"

BOOL IConnMgrHost::IsStartupDone()
{
    CDlgKetrel* pMain = g_pDlgKetrel;
    return pMain && pMain->m_bStartupDone;
}

BOOL IConnMgrHost::IsDebugSwitchOn()
{
    CDlgKetrel* pMain = g_pDlgKetrel;
    return pMain && pMain->m_bDebugSwitch;
}

void IConnMgrHost::ShowMessageBox(LPCSTR lpszText)
{
    CDlgKetrel* pMain = g_pDlgKetrel;
    CUtility::AppMessageBox(lpszText, pMain ? pMain->GetSafeHwnd() : NULL, MB_OK);
}

BOOL IConnMgrHost::ConfirmWarning(UINT nCaptionId, UINT nHeadingId, LPCSTR lpszText, int* pnShowPref)
{
    CDlgWarning dlg(nCaptionId, nHeadingId, lpszText, 0, pnShowPref, g_pDlgKetrel.load());
    return dlg.DoModal() != IDCANCEL;
}
