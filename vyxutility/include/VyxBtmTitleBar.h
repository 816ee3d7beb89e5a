// CVyxBtmTitleBar: a skinned title bar that drags the window it belongs to,
// and with docking on snaps that window to the edges of the work area.
#pragma once

#include "VyxBmpCtrl.h"

class VYXUTILITY_API CVyxBtmTitleBar : public CVyxBmpCtrl {
public:
    // pWndToMove and pBitmap stay the caller's. The frame is drawn at the
    // drawing rectangle's top-left corner moved by ptOffset.
    CVyxBtmTitleBar(CWnd* pWndToMove, CBitmap* pBitmap, const CRect& rcDraw, CPoint ptOffset, bool bDocking);

    void SetDocking(bool bDocking) { m_bDocking = bDocking; }
    // Moves the rectangle so that an edge within 20 pixels of the work
    // area's edge lies on it; right and bottom win over left and top.
    void DockRect(CRect* pRect);

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);

    BYTE m_bDragging;
    int m_xPress;
    int m_yPress;
    CWnd* m_pWndToMove;
    CBitmap* m_pTitleBitmap;  // kept; painting draws the strip of Initialize
    CRect m_rcWork;
    CRect m_rcDraw;
    int m_xOffset;
    int m_yOffset;
    BYTE m_bDocking;

    DECLARE_MESSAGE_MAP()
};
