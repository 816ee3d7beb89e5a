// Temporary until i21, i22 and the view-mode and menu work land; deleted at merge.
#include "DlgKetrel.h"

bool CDlgKetrel::PromptMslUnlock()
{
    return false;
}

void CDlgKetrel::ShowTimedMessage(LPCSTR, int, DWORD) {}

void CDlgKetrel::ClearTimedMessage(BOOL) {}

void CDlgKetrel::SetIndicator(DWORD, BOOL) {}

HWND CDlgKetrel::GetStatusDisplayWnd()
{
    return NULL;
}

void CDlgKetrel::UpdateMenus() {}

void CDlgKetrel::SetViewMode(int) {}
