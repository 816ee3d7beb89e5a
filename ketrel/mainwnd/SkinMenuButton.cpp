// The popup is tracked inside the press: TrackPopupMenu runs its own loop
// until the menu closes, and the button then releases itself with a
// posted button-up, since the real one went to the menu.
#include "SkinMenuButton.h"

CSkinMenuButton::CSkinMenuButton(CPaletteBitmap* pDisabled, CPaletteBitmap* pNormal, CPaletteBitmap* pPressed,
                                 const CRect& rcSource, HMENU hMenu, UINT nId)
    : CSkinLookButton(pDisabled, pNormal, pPressed, rcSource, nId), m_hMenu(hMenu)
{
}

LRESULT CSkinMenuButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bEnabled) {
        switch (message) {
        case WM_LBUTTONDOWN: {
            ShowPressed(true);
            CRect rcWindow;
            GetWindowRect(&rcWindow);
            CWnd* pOwner = GetParent();
            if (m_hMenu && pOwner)
                ::TrackPopupMenu(m_hMenu, 0, rcWindow.left, rcWindow.bottom, 0, pOwner->GetSafeHwnd(), NULL);
            PostMessage(WM_LBUTTONUP, 0, 0);
            break;
        }
        case WM_LBUTTONUP:
            if (m_bPressed) {
                ShowPressed(false);
                Report(WM_LBUTTONUP);
            }
            break;
        case WM_MOUSELEAVE:
            ShowPressed(false);
            break;
        }
    }
    return CSkinLookButton::WindowProc(message, wParam, lParam);
}
