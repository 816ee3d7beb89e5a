// CVyxBmpSysBtn: a skinned caption button (states 0 normal, 1 pressed). Its
// kind says what a release does: tell the parent (UM_BMPCTRL_RELEASED with
// 0 or 1), or end the application (ID_APP_EXIT).
#pragma once

#include "VyxBmpCtrl.h"

class VYXUTILITY_API CVyxBmpSysBtn : public CVyxBmpCtrl {
public:
    enum eBtnType {
        eBtnReleased0 = 0,  // UM_BMPCTRL_RELEASED with wParam 0
        eBtnReleased1 = 1,  // UM_BMPCTRL_RELEASED with wParam 1
        eBtnExit = 2,       // WM_COMMAND ID_APP_EXIT to the parent
    };

    CVyxBmpSysBtn();

    void SetButtonType(eBtnType eType) { m_eType = eType; }
    eBtnType GetButtonType() const { return m_eType; }

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    eBtnType m_eType;

    DECLARE_MESSAGE_MAP()
};
