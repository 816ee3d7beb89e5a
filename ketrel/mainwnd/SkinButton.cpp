// Holding the mouse on the button and leaving it releases the button at
// once (the parent hears the release), as the hardware-like keys of the
// main window should not stay down while the pointer is elsewhere.
#include "SkinButton.h"

#include "app/PaletteBitmap.h"
#include "app/UserMessages.h"

BEGIN_MESSAGE_MAP(CSkinButton, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSkinButton::CSkinButton(CPaletteBitmap* pDisabled, CPaletteBitmap* pNormal, CPaletteBitmap* pPressed,
                         const CRect& rcSource, UINT nId)
    : m_pDisabled(pDisabled), m_pNormal(pNormal), m_pPressed(pPressed), m_rcSource(rcSource), m_nId(nId),
      m_bEnabled(true), m_bPressed(false)
{
}

CSkinButton::~CSkinButton()
{
    if (GetSafeHwnd())
        DestroyWindow();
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

BOOL CSkinButton::CreateAt(CWnd* pParent, const CRect& rcPlace)
{
    return Create(NULL, "", WS_CHILD | WS_VISIBLE, rcPlace, pParent, m_nId);
}

void CSkinButton::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CSkinButton::Report(UINT mouseMessage)
{
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(m_nId, mouseMessage, 0);
}

void CSkinButton::Release(bool bReport)
{
    m_bPressed = false;
    if (bReport)
        Report(WM_LBUTTONUP);
    Invalidate(FALSE);
    UpdateWindow();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

LRESULT CSkinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
        message == WM_LBUTTONDBLCLK)
        m_tooltip.Relay(this, message, wParam, lParam);
    if (!m_bEnabled)
        return CWnd::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetCapture();
        m_bPressed = true;
        Invalidate(FALSE);
        UpdateWindow();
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
    return CWnd::WindowProc(message, wParam, lParam);
}

void CSkinButton::OnPaint()
{
    CPaletteBitmap* pLook = !m_bEnabled ? m_pDisabled : m_bPressed ? m_pPressed : m_pNormal;
    PaintSkinPiece(this, pLook, m_rcSource);
}
