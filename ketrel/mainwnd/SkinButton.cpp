// Holding the mouse on the button and leaving it releases the button at
// once (the parent hears the release), as the hardware-like keys of the
// main window should not stay down while the pointer is elsewhere.
#include "SkinButton.h"

#include "app/UserMessages.h"

CSkinButton::CSkinButton(CPaletteBitmap* pDisabled, CPaletteBitmap* pNormal, CPaletteBitmap* pPressed,
                         const CRect& rcSource, UINT nId)
    : CSkinLookButton(pDisabled, pNormal, pPressed, rcSource, nId)
{
}

BOOL CSkinButton::CreateOver(CSkinButton** ppButton, CWnd* pPlaceholder, CWnd* pParent, const CRect& rcOrigin,
                             CPaletteBitmap* pDisabled, CPaletteBitmap* pNormal, CPaletteBitmap* pPressed,
                             UINT nId)
{
    CRect rcPlace;
    CRect rcSource = SkinSourceRect(pPlaceholder, rcOrigin, &rcPlace);
    *ppButton = new CSkinButton(pDisabled, pNormal, pPressed, rcSource, nId);
    return (*ppButton)->CreateAt(pParent, rcPlace);
}

void CSkinButton::Release(bool bReport)
{
    if (bReport)
        Report(WM_LBUTTONUP);
    ShowPressed(false);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

LRESULT CSkinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
        message == WM_LBUTTONDBLCLK)
        m_tooltip.Relay(this, message, wParam, lParam);
    if (!m_bEnabled)
        return CSkinLookButton::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetCapture();
        ShowPressed(true);
        Report(WM_LBUTTONDOWN);
        break;
    case WM_MOUSEMOVE:
        if (m_bPressed) {
            SetCapture();
            CRect rcInside;
            GetClientRect(&rcInside);
            rcInside.DeflateRect(1, 1);
            CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
            if (!rcInside.PtInRect(point))
                PostMessage(WM_LBUTTONUP, wParam, lParam);
        }
        break;
    case WM_LBUTTONUP:
        Release(true);
        break;
    case UM_CANCEL_PRESS:
        Release(false);
        break;
    }
    return CSkinLookButton::WindowProc(message, wParam, lParam);
}
