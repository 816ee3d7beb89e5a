// CVyxBmpSysBtn: the caption button. A release reports wherever the mouse
// is, as the kind of button says.
#include "VyxBmpSysBtn.h"

BEGIN_MESSAGE_MAP(CVyxBmpSysBtn, CVyxBmpCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CVyxBmpSysBtn::CVyxBmpSysBtn() : m_eType(eBtnExit)
{
}

void CVyxBmpSysBtn::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetState(1);
    SetCapture();
    CVyxBmpCtrl::OnLButtonDown(nFlags, point);
}

void CVyxBmpSysBtn::OnLButtonUp(UINT, CPoint)
{
    SetState(0);
    ReleaseCapture();
    Default();
    switch (m_eType) {
    case eBtnReleased0:
    case eBtnReleased1:
        PostToParent(UM_BMPCTRL_RELEASED, (WPARAM)m_eType, 0);
        break;
    case eBtnExit:
        PostToParent(WM_COMMAND, ID_APP_EXIT, 0);
        break;
    }
}
