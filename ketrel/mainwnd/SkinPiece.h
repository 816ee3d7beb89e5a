// What the skinned child windows share: where a window goes over its
// placeholder, painting the piece of a whole-window skin that lies under
// it, and a tool tip over the whole window.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

class CPaletteBitmap;

// The placeholder's rectangle in its own parent's client coordinates (the
// piece of the skin to cut) and, through pPlace, the rectangle the new
// window takes in a parent that lies at rcOrigin in that same space.
CRect SkinSourceRect(CWnd* pPlaceholder, const CRect& rcOrigin, CRect* pPlace);

// The rectangle of the dialog's control nId (a placeholder) in the dialog's
// client coordinates; empty when the dialog has no such control.
CRect ControlClientRect(CWnd* pDialog, UINT nId);

// Copies rcSource of the bitmap to the window's client origin. Nothing
// when there is no bitmap.
void PaintSkinPiece(CWnd* pWnd, CPaletteBitmap* pBitmap, const CRect& rcSource);
// The same into a DC of the caller's (a memory DC of a layered paint).
void DrawSkinPiece(CDC* pDC, CPaletteBitmap* pBitmap, const CRect& rcSource);

// A skinned window's three whole-window bitmaps, scaled to its client
// area; the window owns them. Each comes from its image file when one is
// named and loads, else from its resource with its palette.
void LoadWindowSkin(CWnd* pWnd, const UINT nResources[3], const CString strFiles[3], CPaletteBitmap* pBitmaps[3]);

// A tool tip with one tool (id 1) over the owner's whole client area,
// made at the first mouse message over the owner that finds a text. An
// empty text silences it.
class CSkinTooltip {
public:
    void SetText(CWnd* pOwner, LPCSTR lpszText);
    void SetText(CWnd* pOwner, UINT nStringId);
    // Hands a mouse message to the tip first; a tip that shows is kept on
    // top of the windows it explains.
    void Relay(CWnd* pOwner, UINT message, WPARAM wParam, LPARAM lParam);
    CString GetText() const { return m_strText; }

private:
    bool Make(CWnd* pOwner);
    void Apply(CWnd* pOwner);

    CToolTipCtrl m_tip;
    CString m_strText;
};
