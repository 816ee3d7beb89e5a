// CVyxVolumeCtrl: the volume indicator. It keeps its display time in the
// base's animation timer fields; its timer only hides it, so the base's
// blinking never runs here.
#include "VyxVolumeCtrl.h"
#include "VyxUtilityInternal.h"

namespace {

const int kDisplaySeconds = 2;
const int kBars = 10;

}  // namespace

BEGIN_MESSAGE_MAP(CVyxVolumeCtrl, CVyxBmpCtrl)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CVyxVolumeCtrl::CVyxVolumeCtrl() : m_nVolume(0)
{
}

void CVyxVolumeCtrl::SetVolume(UINT nVolume)
{
    m_nVolume = nVolume;
    m_nAnimSeconds = kDisplaySeconds;
    m_dwAnimStart = ::GetTickCount();
    // Setting a timer id that is already running replaces that timer, so a new volume during the
    // display restarts the two seconds.
    m_nAnimTimer = SetTimer(kAnimationTimer, 1000);
    Invalidate(TRUE);
}

void CVyxVolumeCtrl::OnTimer(UINT_PTR nIDEvent)
{
    Default();
    // A WM_TIMER already queued can still arrive after KillTimer; the zero id makes it harmless.
    if (nIDEvent != kAnimationTimer || m_nAnimTimer == 0)
        return;
    if (VyxTimeUp(m_nAnimSeconds, m_dwAnimStart)) {
        KillTimer(m_nAnimTimer);
        m_nAnimTimer = 0;
        ShowWindow(SW_HIDE);
    }
}

void CVyxVolumeCtrl::OnPaint()
{
    CPaintDC dc(this);
    DrawVolume(&dc);
}

void CVyxVolumeCtrl::DrawVolume(CDC* pDC)
{
    // DrawContents draws nothing in this state, but the bars below would still appear.
    if (m_nState == -1)
        return;
    DrawContents(pDC);
    CRect client;
    GetClientRect(&client);
    int nSlot = (client.Width() - 20) / kBars;
    // Rounds up, so any sound shows a bar: 0 gives none, 1 gives 1, 41 gives 5.
    int nFilled = (int)(m_nVolume + 9) / 10;
    CBrush green(RGB(0, 255, 0));
    CBrush* pOldBrush = pDC->SelectObject(&green);
    for (int i = 0; i < kBars; i++) {
        // The hollow brush stays selected for the remaining bars; from volume 91 up this is never
        // reached and all ten are green.
        if (i == nFilled)
            pDC->SelectStockObject(HOLLOW_BRUSH);
        // A client width of 220 gives slots of 20: bars 18 wide at 15, 35, up to 195.
        int left = 15 + i * nSlot;
        pDC->Rectangle(left, client.top, left + nSlot - 2, client.bottom);
    }
    // The green brush must be out of the DC before its destructor deletes it.
    pDC->SelectObject(pOldBrush);
}
