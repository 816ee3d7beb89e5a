// Windows half of our class library in MFC's shape: application and
// threads, windows with message maps, dialogs, standard controls, drawing
// and menus. Written on Win32; one copy in ZJMfc.dll serves the program and
// its extension libraries, so they share one handle map and one application.
#pragma once

#include <afx.h>
#include <afxcoll.h>
#include <afxres.h>
#include <commctrl.h>
#include <shellapi.h>

// windows.h makes this a macro for GetWindow; CWnd has a member of the name.
#ifdef GetNextWindow
#undef GetNextWindow
#endif

class CDC;
class CBitmap;
class CRgn;

// Whether an object pointer is set. MFC's GetSafeHwnd and its kin answer
// NULL when called through a null pointer; asking through a function the
// compiler cannot see into keeps that check.
BOOL AFXAPI AfxNotNull_(const void* p);

#include <afxgeom_.h>
#include <afxgdi_.h>
#include <afxmenu_.h>
#include <afxmsg_.h>
#include <afxwnd_.h>
#include <afxdlg_.h>
#include <afxctl_.h>
#include <afxapp_.h>

inline const CWnd CWnd::wndTop(HWND_TOP);
inline const CWnd CWnd::wndBottom(HWND_BOTTOM);
inline const CWnd CWnd::wndTopMost(HWND_TOPMOST);
inline const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);
