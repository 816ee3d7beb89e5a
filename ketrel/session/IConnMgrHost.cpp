// The real boxes and main-window flags behind the manager's host.
#include "IConnMgrHost.h"

#include "DlgDunPassword.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "mainwnd/DlgWarning.h"

BOOL IConnMgrHost::IsStartupDone()
{
    // The global is read once, so the test and the use see the same pointer; without a main window
    // the answer is FALSE.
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
    // Any result other than IDCANCEL counts as consent.
    return dlg.DoModal() != IDCANCEL;
}

BOOL IConnMgrHost::AskDunPassword(LPCSTR lpszPrompt, LPCSTR lpszUserName, CString& strPassword, BOOL& bSave)
{
    CDlgDunPassword dlg(g_pDlgKetrel.load());
    dlg.m_strPrompt = lpszPrompt;
    dlg.m_strUserName = lpszUserName;
    // Turns any nonzero BOOL into 1, the checked value of a check box.
    dlg.m_bSavePassword = bSave ? 1 : 0;
    BOOL bOk = dlg.DoModal() == IDOK;
    // On Cancel the caller's password and save choice stay as they were.
    if (bOk) {
        strPassword = dlg.m_strPassword;
        bSave = dlg.m_bSavePassword != 0;
    }
    // The dialog's copy is not left lying in memory.
    dlg.m_strPassword.Empty();
    return bOk;
}
