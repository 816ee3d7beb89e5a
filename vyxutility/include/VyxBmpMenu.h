// CVyxBmpMenu: a skinned button that opens a sub-menu of the owner's menu
// under itself (states 0 normal, 1 hover, 2 pressed). The parent receives
// the chosen command as from any menu.
#pragma once

#include "VyxBmpCtrl.h"

class VYXUTILITY_API CVyxBmpMenu : public CVyxBmpCtrl {
public:
    CVyxBmpMenu();

    // The menu stays the caller's; nSubMenu is the position of the pop-up.
    void SetMenu(CMenu* pMenu, UINT nSubMenu);

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    BYTE m_bPressed;
    UINT m_nSubMenu;
    CMenu* m_pMenu;

    DECLARE_MESSAGE_MAP()
};
