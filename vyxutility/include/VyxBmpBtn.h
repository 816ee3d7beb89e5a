// CVyxBmpBtn: a skinned push button (states 0 normal, 1 pressed, and with
// more states a last one that latches). A press posts UM_BMPCTRL_CLICKED and
// UM_BMPCTRL_PUSHED, a release UM_BMPCTRL_RELEASED; a latched button stays
// down and ignores presses until the owner sets another state.
#pragma once

#include "VyxBmpCtrl.h"

class VYXUTILITY_API CVyxBmpBtn : public CVyxBmpCtrl {
public:
    CVyxBmpBtn() = default;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
