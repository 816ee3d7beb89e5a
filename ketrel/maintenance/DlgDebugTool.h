// The Modem Debug window: shows log records and the modem's own debug
// notices as they arrive in the capture ring. Not built yet: the window
// says so.
#pragma once

#include "mainwnd/DlgNotYet.h"
#include "resource.h"

class CDlgDebugTool : public CDlgNotYet {
public:
    enum { IDD = IDD_DEBUG_TOOL };
    CDlgDebugTool() : CDlgNotYet(IDD) {}

    // Ends a running debug session; none runs yet.
    void ToggleLogging() {}
    // "<ESN>-<time stamp>.vyx": the modem's ESN in hexadecimal and the
    // network time, or the system time (UTC) when the modem has none.
    static void MakeDebugFileName(CString* pstrName);
};
