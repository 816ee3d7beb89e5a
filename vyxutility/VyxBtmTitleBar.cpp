// CVyxBtmTitleBar: dragging by a skinned title bar. The press point is in
// the bar's own client coordinates, which move with the window, so each
// mouse move shifts the window by how far the pointer is from that point.
#include "VyxBtmTitleBar.h"

namespace {

// Moves m_pWndToMove while the left button is held on the bar and, with m_bDocking, draws it to
// the edges of the work area. A press records the point and the work area and takes the capture,
// so moves still arrive when the pointer leaves the bar; the release ends the drag.
const int kDockDistance = 20;

bool Near(int edge, int target)
{
    return abs(edge - target) <= kDockDistance;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVyxBtmTitleBar, CVyxBmpCtrl)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CVyxBtmTitleBar::CVyxBtmTitleBar(CWnd* pWndToMove, CBitmap* pBitmap, const CRect& rcDraw, CPoint ptOffset,
                                 bool bDocking)
    : m_bDragging(0),
      m_xPress(0),
      m_yPress(0),
      m_pWndToMove(pWndToMove),
      m_pTitleBitmap(pBitmap),
      m_rcDraw(rcDraw),
      m_xOffset(ptOffset.x),
      m_yOffset(ptOffset.y),
      m_bDocking(bDocking)
{
}

void CVyxBtmTitleBar::OnPaint()
{
    CPaintDC dc(this);
    if (m_nState == -1 || m_nStates == 0)
        return;
    DrawFrame(&dc, m_rcDraw.left + m_xOffset, m_rcDraw.top + m_yOffset);
}

void CVyxBtmTitleBar::OnLButtonDown(UINT, CPoint point)
{
    m_bDragging = 1;
    SetCapture();
    m_xPress = point.x;
    m_yPress = point.y;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &m_rcWork, 0);
}

void CVyxBtmTitleBar::OnLButtonUp(UINT, CPoint)
{
    m_bDragging = 0;
    ReleaseCapture();
}

void CVyxBtmTitleBar::OnMouseMove(UINT, CPoint point)
{
    if (!m_bDragging || m_pWndToMove == NULL)
        return;
    CRect window;
    m_pWndToMove->GetWindowRect(&window);
    window.OffsetRect(point.x - m_xPress, point.y - m_yPress);
    // Docking alters the rectangle but not the press point, so the pull adds up: a window docked
    // at 0 stays there until the pointer is more than 20 pixels from that point, and at 21 it
    // moves to 21.
    if (m_bDocking)
        DockRect(&window);
    m_pWndToMove->MoveWindow(&window, TRUE);
    m_pWndToMove->UpdateWindow();
}

void CVyxBtmTitleBar::DockRect(CRect* pRect)
{
    int dx = 0, dy = 0;
    // The right edge is tested after the left and the bottom after the top, so the later one wins
    // when both are near.
    if (Near(pRect->left, m_rcWork.left))
        dx = m_rcWork.left - pRect->left;
    if (Near(pRect->right, m_rcWork.right))
        dx = m_rcWork.right - pRect->right;
    if (Near(pRect->top, m_rcWork.top))
        dy = m_rcWork.top - pRect->top;
    if (Near(pRect->bottom, m_rcWork.bottom))
        dy = m_rcWork.bottom - pRect->bottom;
    pRect->OffsetRect(dx, dy);
}
