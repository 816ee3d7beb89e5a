// CVyxBmpAniBtn: a skinned button with a hover and a pressed look (states
// 0 normal, 1 hover, 2 pressed). A press posts UM_BMPCTRL_CLICKED, a release
// over the button UM_BMPCTRL_PUSHED; in a state above 2 it takes no mouse
// input, so the owner can show it disabled.
#pragma once

#include "VyxBmpCtrl.h"

class VYXUTILITY_API CVyxBmpAniBtn : public CVyxBmpCtrl {
public:
    CVyxBmpAniBtn();

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    BYTE m_bPressed;

    DECLARE_MESSAGE_MAP()
};
