// What the status windows share: their texts by string number, and the
// test that stops their refreshes once the program shuts down.
#pragma once

#include <afxwin.h>

CString DisplayText(UINT nId);
// The program's own format string with the number in its integer
// conversion.
CString DisplayTextInt(UINT nFormatId, int nValue);
bool IsShuttingDown();
