// CVyxBmpTabCtrl: the tab strip. Its toggle's marks come from the language
// library, three side by side (none, list, keypad), so a translation can
// draw its own.
#include "VyxBmpTabCtrl.h"
#include "VyxUtilityInternal.h"
#include "resource.h"

#include <algorithm>

namespace {

// Turns a press on the strip into a tab change or, on the second tab, into a flip between the list
// and keypad marks, and posts either one to the parent. The client width is shared evenly among
// m_nStates tabs, and the state is the index of the chosen tab. The toggle starts one tab width
// plus m_nToggleOffset from the left; the tip, the hit test and the painting each work this out,
// so a change to one has to be made in all three.
const int kToggleWidth = 14;  // of the area that shows the tip
const int kToggleHit = 15;    // a click counts strictly inside this
const int kMarkTop = 6;

}  // namespace

BEGIN_MESSAGE_MAP(CVyxBmpTabCtrl, CVyxBmpCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CVyxBmpTabCtrl::CVyxBmpTabCtrl() : m_nListKeypadState(0), m_nToggleOffset(13)
{
    // LoadBitmap needs the language library in the resource chain first; if it fails, DrawTabs
    // finds no handle and draws no mark.
    VyxResourceDllReady();
    m_bmpOverlay.LoadBitmap(IDB_VYX_TAB_MARKS);
}

int CVyxBmpTabCtrl::Initialize(UINT nBitmapID, UINT nStates, int nState, bool bTransparent, UINT nTipID,
                               LPCSTR lpszTip)
{
    CVyxBmpCtrl::Initialize(nBitmapID, nStates, nState, bTransparent, 0, lpszTip, false);
    return SetUpToggle(nTipID, lpszTip);
}

int CVyxBmpTabCtrl::Initialize(CBitmap* pBitmap, UINT nStates, int nState, bool bTransparent, UINT nTipID,
                               LPCSTR lpszTip)
{
    CVyxBmpCtrl::Initialize(pBitmap, nStates, nState, bTransparent, 0, lpszTip, false);
    return SetUpToggle(nTipID, lpszTip);
}

// Runs after the base's Initialize because it reads m_nStates: three tabs put the toggle 19 pixels
// into its tab, other counts 13.
int CVyxBmpTabCtrl::SetUpToggle(UINT nTipID, LPCSTR lpszTip)
{
    m_nToggleOffset = m_nStates == 3 ? 19 : 13;
    if (nTipID != 0 || lpszTip != NULL)
        CreateBtnTooltip(nTipID);
    return 1;
}

int CVyxBmpTabCtrl::TabWidth()
{
    CRect client;
    GetClientRect(&client);
    return m_nStates != 0 ? client.Width() / (int)m_nStates : 0;
}

void CVyxBmpTabCtrl::CreateBtnTooltip(UINT nTipID)
{
    if (nTipID == 0 || m_ToolTip.GetSafeHwnd() != NULL)
        return;
    CString text;
    VyxFindString(nTipID, text);
    if (!m_ToolTip.Create(this, TTS_ALWAYSTIP))
        return;
    CRect client;
    GetClientRect(&client);
    // With a client 200 wide and two tabs, left is 100 + 13 = 113 and the tip's area runs from 113
    // to 127.
    int left = TabWidth() + m_nToggleOffset;
    CRect area(left, client.top, left + kToggleWidth, client.bottom);
    m_ToolTip.AddTool(this, text, &area, 1);
}

void CVyxBmpTabCtrl::SetListKeypadState(int nState)
{
    m_nListKeypadState = nState;
    Invalidate(TRUE);
}

BOOL CVyxBmpTabCtrl::PreTranslateMessage(MSG* pMsg)
{
    // The tip belongs to the toggle, which only the second tab shows.
    if (pMsg->message == WM_MOUSEMOVE && m_nState != 1)
        return CWnd::PreTranslateMessage(pMsg);
    return CVyxBmpCtrl::PreTranslateMessage(pMsg);
}

void CVyxBmpTabCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_nState == -1)
        return;
    CVyxBmpCtrl::OnLButtonDown(nFlags, point);
    int nTabWidth = TabWidth();
    if (nTabWidth <= 0)
        return;
    int tab = std::min((int)point.x / nTabWidth, (int)m_nStates - 1);  // the strip's last pixels belong to the last tab
    if (tab == 0 && m_nState == 0)
        return;
    // While a mark is shown, a press on the open second tab can only flip 1 and 2; with state 0 it
    // goes on and reports the tab again.
    if (tab == 1 && m_nState == 1 && m_nListKeypadState != 0) {
        int left = nTabWidth + m_nToggleOffset;
        if (point.x > left && point.x < left + kToggleHit) {
            m_nListKeypadState = m_nListKeypadState == 1 ? 2 : 1;
            PostToParent(UM_BMPTAB_TOGGLED, (WPARAM)m_nListKeypadState, 0);
            Invalidate(TRUE);
        }
        return;
    }
    SetState(tab);
    PostToParent(UM_BMPCTRL_RELEASED, (WPARAM)tab, 0);
}

void CVyxBmpTabCtrl::OnPaint()
{
    CPaintDC dc(this);
    DrawTabs(&dc);
}

void CVyxBmpTabCtrl::DrawTabs(CDC* pDC)
{
    DrawContents(pDC);
    if (m_nState != 1 || m_ToolTip.GetSafeHwnd() == NULL || m_bmpOverlay.GetSafeHandle() == NULL)
        return;
    BITMAP marks;
    m_bmpOverlay.GetBitmap(&marks);
    int nMarkWidth = marks.bmWidth / 3;
    CRect client;
    GetClientRect(&client);
    CRect mark(0, 0, nMarkWidth, marks.bmHeight);
    mark.OffsetRect(TabWidth() + m_nToggleOffset, client.top + kMarkTop);
    // For marks 42 wide in all, state 2 starts at 84 / 3 = 28.
    CopyBitmap(pDC, &m_bmpOverlay, mark, m_nListKeypadState * marks.bmWidth / 3, 0);
}
