// CVyxConnectionCtrl: the timed panel with its moving pattern, repainted
// every 500 ms; each paint moves the pattern one step.
#include "VyxConnectionCtrl.h"
#include "VyxPanel.h"
#include "VyxUtilityInternal.h"

namespace {

// Shows a text for a number of seconds and then hides itself. SetText records the start and sets
// the timer; each tick either asks for a repaint, which moves the pattern, or, once the time is
// up, stops the timer and hides the window. A non-zero m_nTimer means the panel is running.
// Initialize makes the font that painting uses.
const UINT_PTR kTimer = 1;
const int kBlock = 8;

}  // namespace

BEGIN_MESSAGE_MAP(CVyxConnectionCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CVyxConnectionCtrl::CVyxConnectionCtrl()
    : m_crBack(kVyxPanelColour), m_nTimer(0), m_nSeconds(3), m_dwStart(0), m_nStep(0)
{
}

CVyxConnectionCtrl::~CVyxConnectionCtrl() = default;

int CVyxConnectionCtrl::Initialize()
{
    VyxMakePanelFont(m_Font);
    return 1;
}

void CVyxConnectionCtrl::SetText(LPCSTR lpszText, int nSeconds)
{
    m_strText = lpszText;
    m_nSeconds = nSeconds;
    m_nStep = 0;
    m_dwStart = ::GetTickCount();
    // A call while the panel is showing replaces the timer of the same ID, so the time starts
    // afresh.
    m_nTimer = SetTimer(kTimer, 500);
    ShowWindow(SW_SHOW);
    Invalidate(TRUE);
}

void CVyxConnectionCtrl::OnTimer(UINT_PTR nIDEvent)
{
    // KillTimer leaves a WM_TIMER that is already queued; the test for 0 drops it.
    if (nIDEvent != kTimer || m_nTimer == 0)
        return;
    if (!VyxTimeUp(m_nSeconds, m_dwStart)) {
        Invalidate(TRUE);
        return;
    }
    KillTimer(m_nTimer);
    m_nTimer = 0;
    ShowWindow(SW_HIDE);
}

void CVyxConnectionCtrl::OnDestroy()
{
    if (m_nTimer != 0)
        KillTimer(m_nTimer);
    m_nTimer = 0;
    CWnd::OnDestroy();
}

BOOL CVyxConnectionCtrl::OnEraseBkgnd(CDC* pDC)
{
    CRect box;
    pDC->GetClipBox(&box);
    CBrush back(m_crBack);
    CBrush* pOldBrush = pDC->SelectObject(&back);
    pDC->PatBlt(box.left, box.top, box.Width(), box.Height(), PATCOPY);
    pDC->SelectObject(pOldBrush);
    return TRUE;
}

void CVyxConnectionCtrl::OnPaint()
{
    CPaintDC dc(this);
    DrawPanel(&dc);
}

void CVyxConnectionCtrl::DrawPanel(CDC* pDC)
{
    VyxDrawPanelText(pDC, this, m_strText, m_Font, m_crBack);
    if (m_nSeconds > 5)
        DrawProgress(pDC);
}

void CVyxConnectionCtrl::DrawProgress(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    rect.left += 20;
    rect.top += rect.Height() * 2 / 3 + 2;
    rect.right -= 25;
    rect.bottom -= 5;
    CGdiObject* pOldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
    pDC->Rectangle(&rect);
    pDC->SelectObject(pOldBrush);

    CBrush green(RGB(0, 255, 0));
    // With a client 300 wide, rect.right is 275 and the limit 235: the step climbs to 30, since 29
    // x 8 = 232 is still below it, and the next paint goes back to 0.
    if (m_nStep * kBlock < rect.right - 40)
        m_nStep++;
    else
        m_nStep = 0;
    rect.DeflateRect(0, 2);
    CRect first(rect.left + m_nStep * kBlock, rect.top, rect.left + m_nStep * kBlock + kBlock, rect.bottom);
    CRect second = first;
    second.OffsetRect(10, 0);
    pDC->FillRect(&first, &green);
    pDC->FillRect(&second, &green);
}
