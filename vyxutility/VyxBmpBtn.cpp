// CVyxBmpBtn: the push button; with more than two states its last state
// is the latched one.
#include "VyxBmpBtn.h"

BEGIN_MESSAGE_MAP(CVyxBmpBtn, CVyxBmpCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CVyxBmpBtn::OnLButtonDown(UINT nFlags, CPoint point)
{
    int nLast = (int)m_nStates - 1;
    if (m_nState == nLast)
        return;
    // A state beyond the strip shows its last frame, never one past it.
    SetState(m_nState > nLast ? nLast : m_nState + 1);
    SetCapture();
    CVyxBmpCtrl::OnLButtonDown(nFlags, point);
    PostToParent(UM_BMPCTRL_PUSHED, m_nCommandID, 0);
}

void CVyxBmpBtn::OnLButtonUp(UINT, CPoint)
{
    if (m_nStates > 2 && m_nState == (int)m_nStates - 1) {
        ReleaseCapture();
        return;
    }
    SetState((m_nState <= 0 ? 1 : m_nState) - 1);
    ReleaseCapture();
    Default();
    PostToParent(UM_BMPCTRL_RELEASED, m_nCommandID, 0);
}
