// CVyxBmpMenu: the menu button. The pop-up runs its own loop inside the
// press; the button-up that ended it went to the menu, so the button posts
// itself one to look normal again.
#include "VyxBmpMenu.h"

BEGIN_MESSAGE_MAP(CVyxBmpMenu, CVyxBmpCtrl)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CVyxBmpMenu::CVyxBmpMenu() : m_bPressed(0), m_nSubMenu(0), m_pMenu(NULL)
{
}

void CVyxBmpMenu::SetMenu(CMenu* pMenu, UINT nSubMenu)
{
    m_pMenu = pMenu;
    m_nSubMenu = nSubMenu;
}

void CVyxBmpMenu::OnMouseMove(UINT, CPoint point)
{
    Default();
    if (m_bPressed)
        return;
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        SetCapture();
        SetState(1);
    } else {
        SetState(0);
        ReleaseCapture();
    }
}

void CVyxBmpMenu::OnLButtonDown(UINT nFlags, CPoint point)
{
    CVyxBmpCtrl::OnLButtonDown(nFlags, point);
    m_bPressed = 1;
    SetState(2);
    CMenu* pPopup = m_pMenu != NULL ? m_pMenu->GetSubMenu((int)m_nSubMenu) : NULL;
    if (pPopup != NULL) {
        CRect window;
        GetWindowRect(&window);
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, window.left, window.bottom + 4, GetParent());
    }
    PostMessage(WM_LBUTTONUP);
}

void CVyxBmpMenu::OnLButtonUp(UINT, CPoint)
{
    Default();
    m_bPressed = 0;
    SetState(0);
}
