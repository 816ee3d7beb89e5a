// CVyxBmpSlideCtrl: a skinned slider: a knob bitmap dragged over a track
// bitmap. The knob's place is a user point in a user range; a release snaps
// it to the nearest step of the position range (by default 0 to 99 both
// ways) and posts UM_BMPCTRL_RELEASED. User points count as percentages
// when they become positions.
#pragma once

#include "VyxBmpCtrl.h"

class VYXUTILITY_API CVyxBmpSlideCtrl : public CVyxBmpCtrl {
public:
    CVyxBmpSlideCtrl();

    using CVyxBmpCtrl::Initialize;
    // 0 when the start point lies outside the user range or the knob does
    // not load. The control takes the size of the two bitmaps together.
    int Initialize(UINT nTrackID, UINT nKnobID, const CRect& rcUser, CPoint ptStart, UINT nTipID, LPCSTR lpszTip);

    CPoint GetCurrentUserPoint() const { return m_ptUser; }
    // 0 (nothing moves) outside the user range.
    int SetCurrentUserPoint(CPoint point);
    CPoint GetPos() const;
    // 0 outside the position range, bounds included.
    int SetPos(CPoint pos);
    // With bInverted a position counts from the range's right and bottom.
    void SetRange(const CRect& rcPos, BOOL bInverted);

protected:
    CPoint UserToPixel(CPoint user) const;
    CPoint PixelToUser(CPoint pixel) const;
    CPoint UserToPos(CPoint user) const;
    CPoint PosToUser(CPoint pos) const;
    // The knob's centre at the point, kept inside the travel rectangle.
    void UpdateButtonPosition(int x, int y);
    void DrawButton(CDC* pDC);

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnPaint();

    BOOL m_bDragging;
    BOOL m_bInverted;
    CRect m_rcUser;
    CPoint m_ptUser;
    CBitmap m_bmpKnob;
    CRect m_rcKnob;   // 0-based: the bitmaps' sizes
    CRect m_rcTrack;
    CRect m_rcTravel;  // where the knob's centre may go
    CRect m_rcPos;
    CPoint m_ptKnob;   // the knob's centre

    DECLARE_MESSAGE_MAP()
};
