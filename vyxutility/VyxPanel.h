// What the two timed text panels (CVyxTextCtrl, CVyxConnectionCtrl) share:
// their font, their colour and how they draw their text and keep time.
#pragma once

#include <afxwin.h>

const COLORREF kVyxPanelColour = RGB(160, 200, 190);

// Courier New, 14 high; an old font of the object is deleted first.
void VyxMakePanelFont(CFont& font);
// Black on the background colour, word-wrapped over the window's client area.
void VyxDrawPanelText(CDC* pDC, CWnd* pWnd, const CString& text, CFont& font, COLORREF crBack);
// Whether nSeconds (-1: never) have passed since the tick count dwStart.
bool VyxPanelTimeUp(int nSeconds, DWORD dwStart);
