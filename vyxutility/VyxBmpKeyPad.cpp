// CVyxBmpKeyPad: the keypad. It never erases its background: a press or a
// hover repaints only the cells that change, from the images of the strip,
// and a pad with no rows or columns has no cells at all.
#include "VyxBmpKeyPad.h"

namespace {

// Positions in the strip: times the frame width they give the left edge of the image to copy from.
enum { kNormalImage = 0, kPressedImage = 1, kHoverImage = 2 };
// First key of the fourth row, split into '+' on the left and '*' on the right.
const int kPlusStarCell = 9;

}  // namespace

BEGIN_MESSAGE_MAP(CVyxBmpKeyPad, CVyxBmpCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CVyxBmpKeyPad::CVyxBmpKeyPad()
    : m_bJustShown(FALSE), m_bPressed(0), m_bReleased(0), m_nRows(0), m_nColumns(0), m_nCellWidth(0), m_nCellHeight(0)
{
}

// Call it once the window has its size. Cell sizes are rounded down: 200 pixels over 3 columns
// gives 66, and the last 2 pixels belong to no cell.
void CVyxBmpKeyPad::SetSize(UINT nRows, UINT nColumns)
{
    m_nRows = nRows;
    m_nColumns = nColumns;
    GetClientRect(&m_rcClient);
    m_nCellWidth = nColumns != 0 ? m_rcClient.Width() / (int)nColumns : 0;
    m_nCellHeight = nRows != 0 ? m_rcClient.Height() / (int)nRows : 0;
    // DrawPushdownCell copies straight from the strip and does not scale it, so the strip is
    // fitted here where it is already set.
    if (m_pBitmap != NULL && m_nStates != 0)
        SizeStrip();
}

int CVyxBmpKeyPad::CellAt(CPoint point, CRect* pCell, bool bHalf) const
{
    pCell->SetRectEmpty();
    // Negative points need their own test, since division rounds towards zero and would put -5 in
    // cell 0.
    if (m_nCellWidth <= 0 || m_nCellHeight <= 0 || point.x < 0 || point.y < 0)
        return -1;
    int column = point.x / m_nCellWidth, row = point.y / m_nCellHeight;
    if (column >= (int)m_nColumns || row >= (int)m_nRows)
        return -1;
    // Numbered three to a row, which is what KeyAt expects: row 3, column 1 is 10, the '0' key.
    int cell = row * 3 + column;
    pCell->SetRect(column * m_nCellWidth, row * m_nCellHeight, (column + 1) * m_nCellWidth,
                   (row + 1) * m_nCellHeight);
    // In a cell 66 wide the left half covers 0 to 32 and the right one 35 to 65; the pixels
    // between stay out of both.
    if (bHalf && cell == kPlusStarCell) {
        if (point.x - pCell->left <= m_nCellWidth / 2)
            pCell->right -= m_nCellWidth / 2;
        else
            pCell->left += m_nCellWidth / 2 + 2;
    }
    return cell;
}

// Answers 0 where there is no key. The split of '+' and '*' uses the same test as CellAt, so the
// lit half and the key agree.
char CVyxBmpKeyPad::KeyAt(CPoint point) const
{
    CRect cell;
    int index = CellAt(point, &cell, false);
    if (index >= 0 && index <= 8)
        return (char)('1' + index);
    switch (index) {
    case kPlusStarCell:
        return point.x - cell.left <= m_nCellWidth / 2 ? '+' : '*';
    case 10:
        return '0';
    case 11:
        return '#';
    default:
        return 0;
    }
}

void CVyxBmpKeyPad::OnLButtonDown(UINT nFlags, CPoint point)
{
    // With the capture held, the release arrives even when the mouse has left the pad.
    SetCapture();
    m_bPressed = 1;
    int cell = CellAt(point, &m_rcCurrent, false);
    Invalidate(FALSE);
    CVyxBmpCtrl::OnLButtonDown(nFlags, point);
    if (char key = KeyAt(point)) {
        // Narrowed to the half after Invalidate, which is early enough because the painting comes
        // with a later message.
        if (cell == kPlusStarCell)
            CellAt(point, &m_rcCurrent, true);
        PostToParent(UM_BMPCTRL_PUSHED, m_nCommandID, (LPARAM)key);
    }
}

void CVyxBmpKeyPad::OnLButtonUp(UINT, CPoint point)
{
    m_bPressed = 0;
    m_bReleased = 1;
    ReleaseCapture();
    // Back to the normal image, so the next DrawPushdownCell restores the key and clears
    // m_bReleased.
    m_nState = 0;
    Invalidate(FALSE);
    if (m_rcCurrent.PtInRect(point)) {
        Default();
        PostToParent(UM_BMPCTRL_RELEASED, m_nCommandID, (LPARAM)KeyAt(point));
    } else {
        // Dragged off the key: nothing was keyed.
        m_rcCurrent = m_rcPrevious;
        PostToParent(UM_BMPCTRL_RELEASED, m_nCommandID, (LPARAM)'0');
    }
}

void CVyxBmpKeyPad::OnMouseMove(UINT, CPoint point)
{
    Default();
    // The first move after showing forgets the cells of the last time and has the pad painted
    // whole.
    if (m_bJustShown) {
        m_bJustShown = FALSE;
        m_nState = 0;
        m_rcCurrent.SetRectEmpty();
        m_rcPrevious.SetRectEmpty();
        Invalidate(FALSE);
        return;
    }
    if (m_bPressed)
        return;
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        m_nState = 0;
        Invalidate(FALSE);
        m_rcCurrent.SetRectEmpty();
        m_rcPrevious.SetRectEmpty();
        ReleaseCapture();
        return;
    }
    // After a release m_rcCurrent still holds the key, so its hover look returns only once the
    // mouse has been elsewhere.
    if (m_nState == 1 || m_rcCurrent.PtInRect(point))
        return;
    CellAt(point, &m_rcCurrent, true);
    SetCapture();
    m_nState = kHoverImage;
    Invalidate(FALSE);
}

void CVyxBmpKeyPad::OnPaint()
{
    CPaintDC dc(this);
    if (m_bPressed || m_bReleased || m_nState == kHoverImage)
        DrawPushdownCell(&dc);
    else
        DrawContents(&dc);
}

// Restores the cell left behind, then draws the current one. The order matters between '+' and
// '*': the whole old cell is repainted and would wipe out the new half. While a key is down the
// old cell is kept for OnLButtonUp.
void CVyxBmpKeyPad::DrawPushdownCell(CDC* pDC)
{
    CRect frame;
    GetFrameSize(&frame);
    int nImageWidth = frame.Width();
    if (!m_rcPrevious.IsRectEmpty() && !m_bPressed) {
        CopyBitmap(pDC, m_pBitmap, m_rcPrevious, kNormalImage * nImageWidth + m_rcPrevious.left, m_rcPrevious.top);
        m_rcPrevious.SetRectEmpty();
    }
    int image = m_bPressed ? kPressedImage : m_nState == kHoverImage ? kHoverImage : kNormalImage;
    if (image == kNormalImage)
        m_bReleased = 0;
    // With frames 200 wide, the pressed image of a cell at x = 66 comes from x = 266.
    if (!m_rcCurrent.IsRectEmpty())
        CopyBitmap(pDC, m_pBitmap, m_rcCurrent, image * nImageWidth + m_rcCurrent.left, m_rcCurrent.top);
    if (m_nState != kHoverImage)
        return;
    if (m_rcCurrent.IsRectEmpty())
        m_rcPrevious.SetRectEmpty();
    else
        CellAt(m_rcCurrent.TopLeft(), &m_rcPrevious, false);  // a half widens to its whole cell
}

BOOL CVyxBmpKeyPad::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CVyxBmpKeyPad::OnShowWindow(BOOL bShow, UINT)
{
    Default();
    m_bJustShown = bShow;
}
