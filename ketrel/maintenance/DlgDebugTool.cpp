#include "DlgDebugTool.h"

#include <stdio.h>

#include "app/Utility.h"

void CDlgDebugTool::MakeDebugFileName(CString* pstrName)
{
    SYSTEMTIME time;
    if (!CUtility::GetNetworkTime(&time))
        ::GetSystemTime(&time);
    // The modem library offers no ESN read yet: 0, as after a failed one.
    const DWORD esn = 0;
    char name[64];
    snprintf(name, sizeof name, "%lX-%d%02d%02d%02d%02d%02d.vyx", (unsigned long)esn, time.wYear, time.wMonth,
             time.wDay, time.wHour, time.wMinute, time.wSecond);
    *pstrName = name;
}
