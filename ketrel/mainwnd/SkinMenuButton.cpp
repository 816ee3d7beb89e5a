// The popup is tracked inside the press: TrackPopupMenu runs its own loop
// until the menu closes, and the button then releases itself with a
// posted button-up, since the real one went to the menu.
#include "SkinMenuButton.h"

#include "SkinPiece.h"

BEGIN_MESSAGE_MAP(CSkinMenuButton, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSkinMenuButton::CSkinMenuButton(CPaletteBitmap* pDisabled, CPaletteBitmap* pNormal, CPaletteBitmap* pPressed,
                                 const CRect& rcSource, HMENU hMenu, UINT nId)
    : m_pDisabled(pDisabled), m_pNormal(pNormal), m_pPressed(pPressed), m_rcSource(rcSource), m_hMenu(hMenu),
      m_nId(nId), m_bEnabled(true), m_bPressed(false)
{
}

CSkinMenuButton::~CSkinMenuButton()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CSkinMenuButton::CreateAt(CWnd* pParent, const CRect& rcPlace)
{
    return Create(NULL, "", WS_CHILD | WS_VISIBLE, rcPlace, pParent, m_nId);
}

void CSkinMenuButton::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

LRESULT CSkinMenuButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bEnabled) {
        switch (message) {
        case WM_LBUTTONDOWN: {
            m_bPressed = true;
            Invalidate(FALSE);
            UpdateWindow();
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
                m_bPressed = false;
                Invalidate(FALSE);
                if (CWnd* pParent = GetParent())
                    pParent->PostMessage(m_nId, WM_LBUTTONUP, 0);
            }
            break;
        case WM_MOUSELEAVE:
            m_bPressed = false;
            Invalidate(FALSE);
            break;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CSkinMenuButton::OnPaint()
{
    CPaletteBitmap* pLook = !m_bEnabled ? m_pDisabled : m_bPressed ? m_pPressed : m_pNormal;
    PaintSkinPiece(this, pLook, m_rcSource);
}
