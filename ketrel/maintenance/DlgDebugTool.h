// The Modem Debug window: shows log records and the modem's own debug
// notices as they arrive in the capture ring.
#pragma once

#include <afxwin.h>

class CDlgDebugTool : public CDialog {
public:
    CDlgDebugTool() = default;
};
