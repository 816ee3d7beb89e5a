// CVyxBmpKeyPad: a skinned telephone keypad of three columns. Its strip
// holds three whole images of the pad: 0 normal, 1 pressed, 2 hover; only
// the key under the mouse is redrawn from the pressed or hover image. A
// press posts UM_BMPCTRL_PUSHED and a release UM_BMPCTRL_RELEASED with the
// key's character in lParam ("1" to "9", "0", "#", and "+" or "*" for the
// left or right half of the key below "7").
#pragma once

#include "VyxBmpCtrl.h"

class VYXUTILITY_API CVyxBmpKeyPad : public CVyxBmpCtrl {
public:
    CVyxBmpKeyPad();

    // Cells of (client size / rows and columns); scales the strip once.
    void SetSize(UINT nRows, UINT nColumns);
    // The previous cell back from the normal image, the current one from
    // the image of the pad's state.
    void DrawPushdownCell(CDC* pDC);

    // The key under a client point, or 0 for none.
    char KeyAt(CPoint point) const;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);

    // The cell under the point, or -1; its rectangle in *pCell, narrowed to
    // the half of cell 9 under the point when bHalf.
    int CellAt(CPoint point, CRect* pCell, bool bHalf) const;

    BOOL m_bJustShown;
    BYTE m_bPressed;
    BYTE m_bReleased;
    UINT m_nRows;
    UINT m_nColumns;
    int m_nCellWidth;
    int m_nCellHeight;
    CRect m_rcClient;
    CRect m_rcCurrent;
    CRect m_rcPrevious;

    DECLARE_MESSAGE_MAP()
};
