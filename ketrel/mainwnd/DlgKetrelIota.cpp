// The main window's side of over-the-air provisioning: the provisioning
// library's messages go to the helper, then to the default procedure, and
// the Data Provisioning command asks before it launches a session.
#include "DlgKetrel.h"

#include "AutoConnectHold.h"
#include "config/DlgIOTAURL.h"
#include "app/ShuttingDown.h"
#include "resource.h"

LRESULT CDlgKetrel::OnPsaReadFileCompleted(WPARAM wParam, LPARAM lParam)
{
    m_IOTAHelper.OnVyxPSAReadFileCompleted(wParam, lParam);
    if (m_pIotaUrlDlg && m_pIotaUrlDlg->GetSafeHwnd())
        m_pIotaUrlDlg->OnReadFileCompleted(wParam, lParam);
    return DefWindowProc(UM_PSA_READFILE_COMPLETED, wParam, lParam);
}

LRESULT CDlgKetrel::OnPsaPostFileCompleted(WPARAM wParam, LPARAM lParam)
{
    m_IOTAHelper.OnVyxPSAPostFileCompleted(wParam, lParam);
    if (m_pIotaUrlDlg && m_pIotaUrlDlg->GetSafeHwnd())
        m_pIotaUrlDlg->OnPostFileCompleted(wParam, lParam);
    return DefWindowProc(UM_PSA_POSTFILE_COMPLETED, wParam, lParam);
}

LRESULT CDlgKetrel::OnPsaNotify(WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(UM_PSA_NOTIFY, wParam, lParam);
}

LRESULT CDlgKetrel::OnPsaReset(WPARAM wParam, LPARAM lParam)
{
    m_IOTAHelper.OnVyxPSAReset();
    return DefWindowProc(UM_PSA_RESET, wParam, lParam);
}

LRESULT CDlgKetrel::OnPsaDisplay(WPARAM wParam, LPARAM lParam)
{
    m_IOTAHelper.OnVyxPSADisplay(wParam, lParam);
    RepaintStatus();
    return DefWindowProc(UM_PSA_DISPLAY, wParam, lParam);
}

// The box pumps messages: the program may have ended under it.
LRESULT CDlgKetrel::OnPsaDisplayConfirm(WPARAM wParam, LPARAM lParam)
{
    m_IOTAHelper.OnVyxPSADisplayConfirm(wParam, lParam);
    if (IsShuttingDown())
        return 0;
    return DefWindowProc(UM_PSA_DISPLAY_CONFIRM, wParam, lParam);
}

void CDlgKetrel::OnDataProvisioning()
{
    CAutoConnectHold hold(m_pConnMgr);
    int nAnswer = ShowMessageBoxId(IDS_LAUNCH_PROVISIONING, "", MB_YESNO | MB_ICONEXCLAMATION);
    if (IsShuttingDown() || nAnswer != IDYES)
        return;
    m_IOTAHelper.LaunchIOTA(CString(), true, false);
}
