// Temporary until i23-commands lands, and until the main
// window's menus, view modes and modeless windows are built; deleted at
// merge.
#include "DlgKetrel.h"

// i23-commands
void CDlgKetrel::ReadCarrierId() {}
void CDlgKetrel::RepairConnectoids() {}
void CDlgKetrel::StartUpdateCheck() {}

// Menus, view modes and modeless windows
void CDlgKetrel::ResetHeartbeat()
{
    m_nHeartbeatTicks = 0;
}
void CDlgKetrel::UpdateMenus() {}
void CDlgKetrel::UpdateMenuChecks() {}
void CDlgKetrel::EnableConnectControls(BOOL, BOOL) {}
void CDlgKetrel::ApplyDebugCode(LPCSTR) {}
void CDlgKetrel::CloseModelessDialogs() {}
void CDlgKetrel::CloseCallLogDlg() {}
void CDlgKetrel::CloseDebugToolDlg() {}
void CDlgKetrel::CloseSmsManagerDlg() {}
void CDlgKetrel::CloseProtoStatsDlg() {}
void CDlgKetrel::CloseUpdateDownloadDlg() {}
void CDlgKetrel::CloseSpeedDialDlg() {}
void CDlgKetrel::ClosePhoneBookDlg() {}
void CDlgKetrel::CloseCompactWnd() {}
void CDlgKetrel::SaveWindowPositions() {}
void CDlgKetrel::RefillConnectionList() {}
void CDlgKetrel::UpdateMipList() {}
