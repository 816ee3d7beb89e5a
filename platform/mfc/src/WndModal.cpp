// The modal loop that dialogs and property sheets run: the thread's own
// message pump, so PreTranslateMessage, timers and posted messages all go on
// while it runs, however deeply such loops nest.
#include <afxwin.h>

#include "HandleMap.h"
#include "WindowState.h"

int CWnd::RunModalLoop(DWORD dwFlags)
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    // WM_KICKIDLE goes only to a window whose map takes it: a round of it
    // after every message is a call through the dialog's procedure, twice
    // a second for a program that only ticks.
    BOOL bKickIdle = !(dwFlags & MLF_NOKICKIDLE) && AfxFindWindowMessage(GetMessageMap(), WM_KICKIDLE) != NULL;
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    int nDepth = AfxEnterMessageLoop();
    MSG msg;

    for (;;) {
        // Idle: show the window the first time, tell the parent, and let
        // go of the temporary objects this loop's handlers made. Only a
        // message that may have changed something calls for it; the queue
        // is looked at only then, and otherwise the loop waits at once.
        while (bIdle && !::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (lIdleCount == 0) {
                AfxDeleteTempObjects(nDepth);
                if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != NULL)
                    ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)m_hWnd);
            }
            if (!bKickIdle || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }

        // A window destroyed under the loop ends it too.
        if (!ContinueModal() || m_hWnd == NULL)
            goto ExitModal;
        if (!AfxPumpMessage()) {
            // WM_QUIT ends every loop on the way out; pass it on.
            AfxPostQuitMessage((int)AfxWindowThreadState().msgCur.wParam);
            m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
            AfxLeaveMessageLoop();
            return -1;
        }
        if (!ContinueModal() || m_hWnd == NULL)
            goto ExitModal;
        if (AfxIsIdleMessage(&AfxWindowThreadState().msgCur)) {
            bIdle = TRUE;
            lIdleCount = 0;
        }
    }

ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    AfxLeaveMessageLoop();
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes the loop if it waits for a message.
        PostMessage(WM_NULL);
    }
}
