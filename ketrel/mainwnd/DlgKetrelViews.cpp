// The menus' state, the view modes and the remaining modeless windows come
// with the pane host; until then these leave the window as it is.
#include "DlgKetrel.h"

// Started with the software-update download work.
void CDlgKetrel::StartUpdateCheck() {}

void CDlgKetrel::UpdateMenus() {}
void CDlgKetrel::CloseModelessDialogs() {}
void CDlgKetrel::CloseDebugToolDlg() {}
void CDlgKetrel::CloseProtoStatsDlg() {}
void CDlgKetrel::CloseUpdateDownloadDlg() {}
void CDlgKetrel::CloseCompactWnd() {}
void CDlgKetrel::SaveWindowPositions() {}
