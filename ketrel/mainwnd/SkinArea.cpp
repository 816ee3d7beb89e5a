// One drag at a time: the mouse is captured for it, so the main and the
// compact window's areas share a single drag state.
#include "SkinArea.h"

#include "SkinPiece.h"
#include "app/AppData.h"

namespace {

const int kSnapDistance = 20;

struct DragState {
    bool bDragging = false;
    // In client coordinates of the area that was pressed.
    CPoint start;
};
DragState s_drag;

}  // namespace

BEGIN_MESSAGE_MAP(CSkinArea, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSkinArea::CSkinArea(CWnd* pTarget, CPaletteBitmap* pBitmap, const CRect& rcSource)
    : m_pTarget(pTarget), m_pBitmap(pBitmap), m_rcSource(rcSource), m_rcWork(0, 0, 0, 0)
{
}

CSkinArea::~CSkinArea()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CSkinArea::CreateAt(CWnd* pParent, const CRect& rcPlace, UINT nId)
{
    return Create(NULL, "", WS_CHILD | WS_VISIBLE, rcPlace, pParent, nId);
}

// Both offsets come from the unmoved rectangle and are applied in one shift, so the size never
// changes. With a work area from 0 to 1024, a 300 wide window at left 730 has its right edge at
// 1030, so it moves 6 left to 724.
void CSkinArea::SnapToWorkArea(CRect* pRect, const CRect& rcWork)
{
    int dx = 0, dy = 0;
    if (abs(pRect->left - rcWork.left) <= kSnapDistance)
        dx = rcWork.left - pRect->left;
    if (abs(pRect->right - rcWork.right) <= kSnapDistance)
        dx = rcWork.right - pRect->right;
    if (abs(pRect->top - rcWork.top) <= kSnapDistance)
        dy = rcWork.top - pRect->top;
    if (abs(pRect->bottom - rcWork.bottom) <= kSnapDistance)
        dy = rcWork.bottom - pRect->bottom;
    pRect->OffsetRect(dx, dy);
}

void CSkinArea::DragTo(CPoint point)
{
    if (!m_pTarget || !m_pTarget->GetSafeHwnd())
        return;
    CRect rect;
    m_pTarget->GetWindowRect(&rect);
    // The start point is not updated during the drag: an area that travels with its target is back
    // under the pointer at that point after each move. While snapped, the difference keeps growing
    // instead, and the window comes loose once it exceeds 20 pixels.
    rect.OffsetRect(point.x - s_drag.start.x, point.y - s_drag.start.y);
    if (g_pAppData && g_pAppData->m_prefs.m_user.m_nDocking)
        SnapToWorkArea(&rect, m_rcWork);
    m_pTarget->MoveWindow(&rect, TRUE);
}

LRESULT CSkinArea::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The casts keep the sign: with the mouse captured, points left of or above the area are
    // negative.
    CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
    switch (message) {
    case WM_LBUTTONDOWN:
        // Each press reads the work area again, so a taskbar moved since the last drag counts.
        s_drag.bDragging = true;
        SetCapture();
        s_drag.start = point;
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &m_rcWork, 0);
        break;
    case WM_MOUSEMOVE:
        if (s_drag.bDragging)
            DragTo(point);
        break;
    case WM_LBUTTONUP:
        s_drag.bDragging = false;
        ::ReleaseCapture();
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CSkinArea::OnPaint()
{
    PaintSkinPiece(this, m_pBitmap, m_rcSource);
}
