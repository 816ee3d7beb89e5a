// The probe library's functions (see WndProbe.cpp).
#pragma once

#include <afxwin.h>

#define UM_PROBE_ASK (WM_APP + 20)

// The object the class library holds for the window, as this library sees it.
CWnd* WndProbeFind(HWND hWnd);
// A child window of a class of this library, answering UM_PROBE_ASK with 1234.
CWnd* WndProbeCreateChild(HWND hWndParent, UINT nID);
void WndProbeDelete(CWnd* pWnd);
