// What the two timed text panels (CVyxTextCtrl, CVyxConnectionCtrl) share:
// their font, their colour and how they draw their text.
#pragma once

#include <afxwin.h>

const COLORREF kVyxPanelColour = RGB(160, 200, 190);

// Courier New, 14 high; an old font of the object is deleted first.
void VyxMakePanelFont(CFont& font);
// Black on the background colour, word-wrapped over the window's client area.
void VyxDrawPanelText(CDC* pDC, CWnd* pWnd, const CString& text, CFont& font, COLORREF crBack);
