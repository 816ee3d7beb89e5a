// Runs on the base control's animation fields and its timer id, with a
// period of its own; the base control's blink between two states is not
// used here.
#include "ActivityIndicator.h"

// Steps m_nState through a range of frames on a timer and redraws after each step. StartAnimation
// sets the duration and the timer, OnTimer moves on or ends the run, and Stop kills the timer. A
// non-zero m_nAnimTimer marks a run in progress.
BEGIN_MESSAGE_MAP(CActivityIndicator, CVyxBmpCtrl)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CActivityIndicator::CActivityIndicator() = default;

CActivityIndicator::~CActivityIndicator() = default;

void CActivityIndicator::StartAnimation(int nSeconds, bool bHideAtEnd, int nFramesPerSecond)
{
    m_nAnimSeconds = nSeconds;
    m_bHideAtEnd = bHideAtEnd;
    if (nSeconds == 0) {
        Stop(false);
        m_nState = 0;
        Invalidate(TRUE);
        return;
    }
    // Taken anew on each start, so a start during a run puts off its end.
    m_dwAnimStart = ::GetTickCount();
    if (m_nAnimTimer == 0) {
        // Rate 4 gives a period of 250 ms; a rate of 0 or less is raised to 1, which also avoids a
        // division by zero.
        UINT nPeriod = 1000 / (UINT)(nFramesPerSecond >= 1 ? nFramesPerSecond : 1);
        m_nAnimTimer = SetTimer(kAnimationTimer, nPeriod, NULL);
    }
}

void CActivityIndicator::Stop(bool bHide)
{
    if (m_nAnimTimer != 0) {
        KillTimer(m_nAnimTimer);
        m_nAnimTimer = 0;
    }
    if (bHide)
        ShowWindow(SW_HIDE);
}

void CActivityIndicator::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kAnimationTimer || m_nAnimTimer == 0) {
        CVyxBmpCtrl::OnTimer(nIDEvent);
        return;
    }
    bool bForever = m_nAnimSeconds == -1;
    if (!bForever && ::GetTickCount() - m_dwAnimStart >= (DWORD)m_nAnimSeconds * 1000) {
        if (m_bHideAtEnd) {
            Stop(true);
            return;
        }
        Animate(0, false);
        m_nState = m_nAnimSecond;
    } else {
        // With frames 2 to 5, state 0 goes to 2, 2 to 3, and 5 back to 2.
        m_nState = m_nState >= m_nAnimSecond || m_nState < m_nAnimFirst ? m_nAnimFirst : m_nState + 1;
    }
    Invalidate(TRUE);
}

void CActivityIndicator::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), 0);
    CVyxBmpCtrl::OnLButtonDown(nFlags, point);
}
