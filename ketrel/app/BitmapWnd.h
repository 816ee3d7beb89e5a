// A small child window that paints one bitmap at its own size in its top
// left corner, on a plain background, either as it is or with magenta
// pixels left transparent.
#pragma once

#include <afxwin.h>

class CPaletteBitmap;

class CBitmapWnd : public CWnd {
public:
    CBitmapWnd();
    virtual ~CBitmapWnd();

    // Draw mode 1 copies the bitmap; any other mode leaves magenta out.
    BOOL LoadResourceBitmap(UINT nResourceId, int nDrawMode);
    BOOL LoadFileBitmap(LPCSTR lpszPath, int nDrawMode);
    // The file when one is named and loads, else the resource; TRUE always.
    BOOL SetBitmap(LPCSTR lpszPath, int nDrawMode, UINT nResourceId);

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CPaletteBitmap* m_pBitmap;
    int m_nResourceId;  // -1 when the bitmap came from a file
    int m_nDrawMode;
    COLORREF m_crBackground;
    COLORREF m_crTransparent;
};
