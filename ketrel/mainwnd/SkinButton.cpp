// Holding the mouse on the button and leaving it releases the button at
// once (the parent hears the release), as the hardware-like keys of the
// main window should not stay down while the pointer is elsewhere.
#include "SkinButton.h"

#include "app/UserMessages.h"
#include "resource.h"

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
    // The piece to cut stays in the placeholder's parent's space, while rcPlace is relative to
    // rcOrigin. A placeholder at (200,40) with rcOrigin at (150,30) puts the button at (50,10) but
    // still cuts the skin at (200,40).
    CRect rcSource = SkinSourceRect(pPlaceholder, rcOrigin, &rcPlace);
    *ppButton = new CSkinButton(pDisabled, pNormal, pPressed, rcSource, nId);
    return (*ppButton)->CreateAt(pParent, rcPlace);
}

void CSkinButton::CreateTitleButtons(CWnd* pHost, CPaletteBitmap* const pLooks[3], CSkinButton** ppExit,
                                     CSkinButton** ppMinimize, CSkinButton** ppViewToggle)
{
    struct Place {
        CSkinButton** ppButton;
        UINT nPlaceholder;
        UINT nId;
        UINT nTip;
    };
    const Place places[] = {
        {ppExit, IDC_PH_EXIT, IDC_BTN_EXIT, IDS_TIP_CLOSE},
        {ppMinimize, IDC_PH_MINIMIZE, IDC_BTN_MINIMIZE, IDS_TIP_MINIMIZE},
        {ppViewToggle, IDC_PH_VIEW_TOGGLE, IDC_BTN_VIEW_TOGGLE, IDS_TIP_VIEW_TOGGLE},
    };
    // The host is the placeholders' own parent, so place and skin piece are the same rectangle.
    CRect rcOrigin(0, 0, 0, 0);
    for (const Place& place : places) {
        CWnd* pPlaceholder = pHost->GetDlgItem(place.nPlaceholder);
        // A host without this placeholder gets no button, and the caller's pointer keeps the value
        // it had.
        if (!pPlaceholder)
            continue;
        CreateOver(place.ppButton, pPlaceholder, pHost, rcOrigin, pLooks[0], pLooks[1], pLooks[2], place.nId);
        (*place.ppButton)->SetTooltip(place.nTip);
    }
}

// Ends a press for both a button-up and a cancel; only the first is reported to the parent.
// Capture is given up only if this button holds it, so another window's capture survives.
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
    // Relayed before the enabled test, so a disabled button still shows its tip.
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
        message == WM_LBUTTONDBLCLK)
        m_tooltip.Relay(this, message, wParam, lParam);
    if (!m_bEnabled)
        return CSkinLookButton::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
    // Windows sends the second of two quick presses as a double click; without this case that
    // press would be lost.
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
            // The outermost pixel already counts as outside: a 30 by 20 button keeps its press for
            // x 1 to 28 and y 1 to 18. The posted button-up then takes the normal release path,
            // and coming back with the mouse held does not press again.
            rcInside.DeflateRect(1, 1);
            CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
            if (!rcInside.PtInRect(point))
                PostMessage(WM_LBUTTONUP, wParam, lParam);
        }
        break;
    case WM_LBUTTONUP:
        Release(true);
        break;
    // Lets go of the press without telling the parent.
    case UM_CANCEL_PRESS:
        Release(false);
        break;
    }
    return CSkinLookButton::WindowProc(message, wParam, lParam);
}
