// CVyxBmpAniBtn: the hover button. The mouse is captured while it is over
// the button, so that leaving it is seen and the hover look goes again.
#include "VyxBmpAniBtn.h"

BEGIN_MESSAGE_MAP(CVyxBmpAniBtn, CVyxBmpCtrl)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CVyxBmpAniBtn::CVyxBmpAniBtn() : m_bPressed(0)
{
}

void CVyxBmpAniBtn::OnMouseMove(UINT, CPoint point)
{
    Default();
    if (m_bPressed || m_nState > 2)
        return;
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        if (m_nState > 0)
            SetState(m_nState - 1);
        ReleaseCapture();
    } else if (m_nState != 1) {
        SetCapture();
        SetState(m_nState + 1);
    }
}

void CVyxBmpAniBtn::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_nState > 2)
        return;
    m_bPressed = 1;
    // Never past the strip's last frame.
    int nLast = (int)m_nStates - 1;
    SetState(m_nState >= nLast ? nLast : m_nState + 1);
    SetCapture();
    CVyxBmpCtrl::OnLButtonDown(nFlags, point);
}

void CVyxBmpAniBtn::OnLButtonUp(UINT, CPoint point)
{
    if (m_nState > 2)
        return;
    m_bPressed = 0;
    SetState(0);
    ReleaseCapture();
    Default();
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point))
        PostToParent(UM_BMPCTRL_PUSHED, m_nCommandID, 0);
}
