// CVyxBmpSlideCtrl: the slider. Three coordinate kinds meet here: pixels of
// the knob's centre, user points in the owner's user range, and positions
// in the position range; a release goes user -> position -> user -> pixel,
// so the knob always rests on a position. A range with no extent maps
// everything to its start instead of dividing by zero.
#include "VyxBmpSlideCtrl.h"
#include "VyxUtilityInternal.h"

#include <algorithm>

namespace {

// start + span / extent x offset, rounded down; start when extent is 0.
// Whole numbers throughout: a quotient in floating point can fall a hair
// short of a whole result (70 / 100 x 90 gives 62.99...), and rounding
// down would then lose a unit.
int Scale(int start, int span, int extent, int offset)
{
    if (extent == 0)
        return start;
    long long product = (long long)span * offset;
    long long quotient = product / extent;
    if ((product % extent != 0) && ((product < 0) != (extent < 0)))
        quotient--;  // toward minus infinity, not toward zero
    return start + (int)quotient;
}

// A user coordinate as a position: the range's share of it in percent.
int ToPos(int first, int last, int user, BOOL bInverted)
{
    int share = (int)((last - first) * user * 0.01 + 0.5);
    return bInverted ? last - share : share + first;
}

// A position as a user coordinate from 0 to nUser - 1.
int ToUser(int first, int last, int pos, int nUser, BOOL bInverted)
{
    int user = last - first != 0 ? pos * 100 / (last - first) : 0;
    if (bInverted)
        user = (nUser - 1) - user;
    return std::max(0, std::min(user, nUser - 1));
}

}  // namespace

BEGIN_MESSAGE_MAP(CVyxBmpSlideCtrl, CVyxBmpCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CVyxBmpSlideCtrl::CVyxBmpSlideCtrl() : m_bDragging(FALSE), m_bInverted(FALSE), m_rcPos(0, 0, 99, 99)
{
}

int CVyxBmpSlideCtrl::Initialize(UINT nTrackID, UINT nKnobID, const CRect& rcUser, CPoint ptStart, UINT nTipID,
                                 LPCSTR lpszTip)
{
    if (!rcUser.PtInRect(ptStart))
        return 0;
    m_rcUser = rcUser;
    m_ptUser = ptStart;
    CVyxBmpCtrl::Initialize(nTrackID, 1, 0, false, nTipID, lpszTip, false);
    m_bmpKnob.DeleteObject();
    VyxResourceDllReady();
    if (!m_bmpKnob.LoadBitmap(nKnobID))
        return 0;
    BITMAP track{}, knob{};
    if (m_pBitmap->GetSafeHandle() != NULL)
        m_pBitmap->GetBitmap(&track);
    m_bmpKnob.GetBitmap(&knob);
    m_rcTrack.SetRect(0, 0, track.bmWidth, track.bmHeight);
    m_rcKnob.SetRect(0, 0, knob.bmWidth, knob.bmHeight);
    CRect both;
    both.UnionRect(&m_rcTrack, &m_rcKnob);
    SetWindowPos(NULL, 0, 0, both.Width(), both.Height(), SWP_NOMOVE | SWP_NOZORDER);
    if (m_ToolTip.GetSafeHwnd() != NULL)
        m_ToolTip.SetToolRect(this, 1, &both);
    m_rcTravel = both;
    m_rcTravel.DeflateRect(knob.bmWidth / 2, knob.bmHeight / 2);
    CPoint pixel = UserToPixel(ptStart);
    UpdateButtonPosition(pixel.x, pixel.y);
    return 1;
}

void CVyxBmpSlideCtrl::SetRange(const CRect& rcPos, BOOL bInverted)
{
    m_rcPos = rcPos;
    m_bInverted = bInverted;
}

CPoint CVyxBmpSlideCtrl::UserToPixel(CPoint user) const
{
    return CPoint(Scale(m_rcTravel.left, m_rcTravel.Width(), m_rcUser.Width(), user.x - m_rcUser.left),
                  Scale(m_rcTravel.top, m_rcTravel.Height(), m_rcUser.Height(), user.y - m_rcUser.top));
}

CPoint CVyxBmpSlideCtrl::PixelToUser(CPoint pixel) const
{
    return CPoint(Scale(m_rcUser.left, m_rcUser.Width(), m_rcTravel.Width(), pixel.x - m_rcTravel.left),
                  Scale(m_rcUser.top, m_rcUser.Height(), m_rcTravel.Height(), pixel.y - m_rcTravel.top));
}

CPoint CVyxBmpSlideCtrl::UserToPos(CPoint user) const
{
    return CPoint(ToPos(m_rcPos.left, m_rcPos.right, user.x, m_bInverted),
                  ToPos(m_rcPos.top, m_rcPos.bottom, user.y, m_bInverted));
}

CPoint CVyxBmpSlideCtrl::PosToUser(CPoint pos) const
{
    return CPoint(ToUser(m_rcPos.left, m_rcPos.right, pos.x, m_rcUser.Width(), m_bInverted),
                  ToUser(m_rcPos.top, m_rcPos.bottom, pos.y, m_rcUser.Height(), m_bInverted));
}

void CVyxBmpSlideCtrl::UpdateButtonPosition(int x, int y)
{
    m_ptKnob.x = std::max((int)m_rcTravel.left, std::min(x, (int)m_rcTravel.right));
    m_ptKnob.y = std::max((int)m_rcTravel.top, std::min(y, (int)m_rcTravel.bottom));
}

int CVyxBmpSlideCtrl::SetCurrentUserPoint(CPoint point)
{
    if (!m_rcUser.PtInRect(point))
        return 0;
    m_ptUser = point;
    CPoint pixel = UserToPixel(point);
    UpdateButtonPosition(pixel.x, pixel.y);
    Invalidate(TRUE);
    return 1;
}

CPoint CVyxBmpSlideCtrl::GetPos() const
{
    return UserToPos(m_ptUser);
}

int CVyxBmpSlideCtrl::SetPos(CPoint pos)
{
    if (pos.x < m_rcPos.left || pos.x > m_rcPos.right || pos.y < m_rcPos.top || pos.y > m_rcPos.bottom)
        return 0;
    return SetCurrentUserPoint(PosToUser(pos));
}

void CVyxBmpSlideCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_bDragging = TRUE;
    SetCapture();
    CVyxBmpCtrl::OnLButtonDown(nFlags, point);
}

void CVyxBmpSlideCtrl::OnMouseMove(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    UpdateButtonPosition(point.x, point.y);
    m_ptUser = PixelToUser(m_ptKnob);
    Invalidate(TRUE);
}

void CVyxBmpSlideCtrl::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    ReleaseCapture();
    m_bDragging = FALSE;
    UpdateButtonPosition(point.x, point.y);
    m_ptUser = PixelToUser(m_ptKnob);
    CPoint snapped = UserToPixel(PosToUser(UserToPos(m_ptUser)));
    UpdateButtonPosition(snapped.x, snapped.y);
    m_ptUser = PixelToUser(m_ptKnob);
    Invalidate(TRUE);
    Default();
    PostToParent(UM_BMPCTRL_RELEASED, m_nCommandID, 0);
}

void CVyxBmpSlideCtrl::OnPaint()
{
    CPaintDC dc(this);
    if (m_nState != -1)
        DrawBitmap(&dc, m_rcTrack.left, m_rcTrack.top);
    DrawButton(&dc);
}

void CVyxBmpSlideCtrl::DrawButton(CDC* pDC)
{
    CRect knob = m_rcKnob;
    knob.OffsetRect(m_ptKnob.x - knob.Width() / 2, m_ptKnob.y - knob.Height() / 2);
    CopyBitmap(pDC, &m_bmpKnob, knob, 0, 0);
}
