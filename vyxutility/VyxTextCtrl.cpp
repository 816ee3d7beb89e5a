// CVyxTextCtrl: the timed text panel. It checks its time once a second.
#include "VyxTextCtrl.h"
#include "VyxBmpCtrl.h"
#include "VyxPanel.h"
#include "VyxUtilityInternal.h"

namespace {

// Shows a text for a number of seconds, then hides itself and tells its parent. Initialize and
// SetText store text and time and call StartTimer; OnTimer asks VyxTimeUp at each tick whether the
// time is over. m_nTimer is nonzero only while a timer runs.
const UINT_PTR kTimer = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CVyxTextCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVyxTextCtrl::CVyxTextCtrl() : m_crBack(kVyxPanelColour), m_nTimer(0), m_nSeconds(3), m_dwStart(0)
{
}

CVyxTextCtrl::~CVyxTextCtrl() = default;

int CVyxTextCtrl::Initialize(UINT nTextID, int nSeconds)
{
    m_strText = VyxLoadString(nTextID);
    m_nSeconds = nSeconds;
    VyxMakePanelFont(m_Font);
    // The window must exist by now, since the timer is attached to it.
    StartTimer();
    return 1;
}

void CVyxTextCtrl::SetText(UINT nTextID, int nSeconds, int nBlanks)
{
    m_strText = VyxLoadString(nTextID);
    for (int i = 0; i < nBlanks; i++)
        m_strText += ' ';
    m_nSeconds = nSeconds;
    StartTimer();
    ShowWindow(SW_SHOW);
    Invalidate(TRUE);
}

void CVyxTextCtrl::StartTimer()
{
    // -1 keeps the panel up for good, so a timer left from an earlier text must be stopped.
    if (m_nSeconds == -1) {
        if (m_nTimer != 0)
            KillTimer(m_nTimer);
        m_nTimer = 0;
        return;
    }
    m_dwStart = ::GetTickCount();
    // Setting the same ID again replaces a running timer, so a restart needs no KillTimer.
    m_nTimer = SetTimer(kTimer, 1000);
}

void CVyxTextCtrl::OnTimer(UINT_PTR nIDEvent)
{
    // KillTimer does not remove a WM_TIMER already queued; the zero test drops such a late one.
    if (nIDEvent != kTimer || m_nTimer == 0 || !VyxTimeUp(m_nSeconds, m_dwStart))
        return;
    KillTimer(m_nTimer);
    m_nTimer = 0;
    ShowWindow(SW_HIDE);
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(UM_BMPCTRL_PUSHED, 0, 0);
}

void CVyxTextCtrl::OnDestroy()
{
    if (m_nTimer != 0)
        KillTimer(m_nTimer);
    m_nTimer = 0;
    CWnd::OnDestroy();
}

void CVyxTextCtrl::OnPaint()
{
    CPaintDC dc(this);
    DrawPanel(&dc);
}

void CVyxTextCtrl::DrawPanel(CDC* pDC)
{
    VyxDrawPanelText(pDC, this, m_strText, m_Font, m_crBack);
}
