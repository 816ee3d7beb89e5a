// CVyxTooltipButton: relays the mouse to its tool tip and keeps the tip on
// top, where other popups of the program could otherwise hide it.
#include "VyxTooltipButton.h"

BOOL CVyxTooltipButton::PreTranslateMessage(MSG* pMsg)
{
    if ((pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONUP) &&
        m_ToolTip.GetSafeHwnd() != NULL) {
        m_ToolTip.RelayEvent(pMsg);
        m_ToolTip.SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return CButton::PreTranslateMessage(pMsg);
}
