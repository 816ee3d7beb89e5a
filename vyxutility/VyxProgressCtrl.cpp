// CVyxProgressCtrl: the progress bar with its text. It keeps range, place
// and step itself and paints through a memory DC; a position change
// repaints at once, but only when the bar's width in pixels changes. The
// firmware window sets the text colour.
#include "VyxProgressCtrl.h"
#include "MemDC.h"

#include <algorithm>
#include <climits>

// Replaces the stock progress bar's state and drawing. The PBM_ messages set range, position, step
// and colours in fields here, and Share turns the position into pixels or percent. Steps and
// offsets are sent on as PBM_SETPOS, so that one handler decides about repainting. Painting goes
// from OnPaint to DrawBar, which fills the done and remaining parts and writes the text across
// both.
BEGIN_MESSAGE_MAP(CVyxProgressCtrl, CProgressCtrl)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, &CVyxProgressCtrl::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CVyxProgressCtrl::OnGetText)
    ON_MESSAGE(PBM_SETRANGE, &CVyxProgressCtrl::OnSetRange)
    ON_MESSAGE(PBM_SETPOS, &CVyxProgressCtrl::OnSetPos)
    ON_MESSAGE(PBM_DELTAPOS, &CVyxProgressCtrl::OnOffsetPos)
    ON_MESSAGE(PBM_SETSTEP, &CVyxProgressCtrl::OnSetStep)
    ON_MESSAGE(PBM_STEPIT, &CVyxProgressCtrl::OnStepIt)
    ON_MESSAGE(PBM_SETRANGE32, &CVyxProgressCtrl::OnSetRange32)
    ON_MESSAGE(PBM_GETRANGE, &CVyxProgressCtrl::OnGetRange)
    ON_MESSAGE(PBM_GETPOS, &CVyxProgressCtrl::OnGetPos)
    ON_MESSAGE(PBM_SETBARCOLOR, &CVyxProgressCtrl::OnSetBarColor)
    ON_MESSAGE(PBM_SETBKCOLOR, &CVyxProgressCtrl::OnSetBkColor)
    ON_MESSAGE(VYX_PBM_SETTEXTCOLOR, &CVyxProgressCtrl::OnSetTextColor)
    ON_MESSAGE(VYX_PBM_SHOWTEXT, &CVyxProgressCtrl::OnSetShowText)
END_MESSAGE_MAP()

CVyxProgressCtrl::CVyxProgressCtrl()
    : m_crTextClr(CLR_DEFAULT),
      m_nPos(0),
      m_nStepSize(1),
      m_nMax(100),
      m_nMin(0),
      m_bShowText(1),
      m_nBarWidth(-1),
      m_crBarClr(CLR_DEFAULT),
      m_crBgClr(CLR_DEFAULT)
{
}

int CVyxProgressCtrl::Share(int nWhole) const
{
    // An empty or reversed range counts as nothing done, which also keeps the division below from
    // dividing by zero.
    if (m_nMax <= m_nMin)
        return 0;
    // With range 0 to 200, position 50 and 300 pixels this gives 50 * 300 / 200 = 75. The 64-bit
    // arithmetic keeps the product and the range from overflowing.
    long long share = ((long long)m_nPos - m_nMin) * nWhole / ((long long)m_nMax - m_nMin);
    return (int)std::max<long long>(INT_MIN, std::min<long long>(share, INT_MAX));
}

COLORREF CVyxProgressCtrl::ChangeColour(COLORREF& crField, COLORREF crNew)
{
    COLORREF crOld = crField;
    crField = crNew;
    // Colours may be set before the window exists; they are then simply used by the first paint.
    if (::IsWindow(m_hWnd))
        Invalidate(TRUE);
    return crOld;
}

COLORREF CVyxProgressCtrl::SetBarColour(COLORREF crBar)
{
    return ChangeColour(m_crBarClr, crBar);
}

COLORREF CVyxProgressCtrl::SetBgColour(COLORREF crBg)
{
    return ChangeColour(m_crBgClr, crBg);
}

COLORREF CVyxProgressCtrl::SetTextColour(COLORREF crText)
{
    return ChangeColour(m_crTextClr, crText);
}

void CVyxProgressCtrl::SetShowText(int bShow)
{
    // Invalidate just marks the window for a later paint, so storing the new value after it is
    // early enough.
    if (bShow != m_bShowText && ::IsWindow(m_hWnd))
        Invalidate(TRUE);
    m_bShowText = bShow;
}

BOOL CVyxProgressCtrl::OnEraseBkgnd(CDC*)
{
    // Claiming the erase as done avoids flicker; DrawBar covers the whole client area with its two
    // rectangles.
    return TRUE;
}

void CVyxProgressCtrl::OnSize(UINT, int, int)
{
    Default();
    // Forgets the last drawn width, so that the next position message compares against the new
    // size.
    m_nBarWidth = -1;
}

void CVyxProgressCtrl::OnPaint()
{
    // The paint context is made before the range check because it validates the window; returning
    // without it would bring WM_PAINT back endlessly.
    CPaintDC dc(this);
    if (m_nMin >= m_nMax)
        return;
    CRect client;
    GetClientRect(&client);
    CMemDC memory(&dc);
    DrawBar(&memory, client);
}

void CVyxProgressCtrl::DrawBar(CDC* pDC, const CRect& rcClient)
{
    if (m_nMin >= m_nMax)
        return;
    COLORREF crBar = m_crBarClr == CLR_DEFAULT ? ::GetSysColor(COLOR_HIGHLIGHT) : m_crBarClr;
    COLORREF crBg = m_crBgClr == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOW) : m_crBgClr;
    CFont* pOldFont = NULL;
    if (CWnd* pParent = GetParent())
        if (CFont* pFont = pParent->GetFont())
            pOldFont = pDC->SelectObject(pFont);

    // Both rectangles start as the full client area and then share one moved edge, so they meet
    // without gap or overlap.
    CRect bar = rcClient, rest = rcClient;
    bool bVertical = (GetStyle() & PBS_VERTICAL) != 0;
    // Outside the range the bar stops at the control's edges.
    if (bVertical) {
        int nHeight = rcClient.Height();
        bar.top = rest.bottom = rcClient.bottom - std::max(0, std::min(Share(nHeight), nHeight));
    } else {
        int nWidth = rcClient.Width();
        bar.right = rest.left = rcClient.left + std::max(0, std::min(Share(nWidth), nWidth));
    }
    pDC->FillSolidRect(&bar, crBar);
    pDC->FillSolidRect(&rest, crBg);

    if (m_bShowText && !bVertical) {
        CString text = m_strText;
        // The percentage isn't held to the range as the bar is: position 150 in 0 to 100 fills the
        // bar and reads "150%".
        if (text.IsEmpty())
            text.Format("%d%%", Share(100));
        int nOldMode = pDC->SetBkMode(TRANSPARENT);
        const struct {
            const CRect& clip;
            COLORREF colour;
        } parts[] = {
            {bar, m_crTextClr == CLR_DEFAULT ? crBg : m_crTextClr},
            {rest, m_crTextClr == CLR_DEFAULT ? crBar : m_crTextClr},
        };
        // The same centred text is drawn twice, clipped first to the bar and then to the rest. By
        // default each part uses the other's fill colour, so a letter crossing the edge changes
        // colour midway and stays readable.
        for (const auto& part : parts) {
            // Saving and restoring the context undoes the clip; otherwise the second clip would
            // intersect the first and leave nothing.
            int nSaved = pDC->SaveDC();
            pDC->IntersectClipRect(&part.clip);
            pDC->SetTextColor(part.colour);
            CRect whole = rcClient;
            pDC->DrawText(text, &whole, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            pDC->RestoreDC(nSaved);
        }
        pDC->SetBkMode(nOldMode);
    }
    if (pOldFont != NULL)
        pDC->SelectObject(pOldFont);
}

LRESULT CVyxProgressCtrl::OnSetText(WPARAM, LPARAM lParam)
{
    // The default handler runs first, so the window's own copy of the text is kept up to date too.
    LRESULT lResult = Default();
    CString text = lParam != 0 ? (LPCSTR)lParam : "";
    if (text != m_strText) {
        m_strText = text;
        Invalidate(TRUE);
    }
    return lResult;
}

LRESULT CVyxProgressCtrl::OnGetText(WPARAM wParam, LPARAM lParam)
{
    // Room for the terminating zero is kept, so the caller's buffer always
    // holds a whole string.
    int nSize = (int)wParam;
    if (nSize <= 0 || lParam == 0)
        return 0;
    int nCopied = std::min(m_strText.GetLength(), nSize - 1);
    memcpy((LPSTR)lParam, (LPCSTR)m_strText, (size_t)nCopied);
    ((LPSTR)lParam)[nCopied] = '\0';
    return nCopied;
}

LRESULT CVyxProgressCtrl::OnSetRange(WPARAM, LPARAM lParam)
{
    // The older message packs both limits into 16 bits each, so it reaches 65535 at most;
    // PBM_SETRANGE32 takes full integers, including negative ones.
    m_nMin = LOWORD(lParam);
    m_nMax = HIWORD(lParam);
    return 0;
}

LRESULT CVyxProgressCtrl::OnSetRange32(WPARAM wParam, LPARAM lParam)
{
    m_nMin = (int)wParam;
    m_nMax = (int)lParam;
    return 0;
}

LRESULT CVyxProgressCtrl::OnGetRange(WPARAM wParam, LPARAM lParam)
{
    // The structure is optional: a caller may pass null and use just the returned limit.
    if (PBRANGE* pRange = (PBRANGE*)lParam) {
        pRange->iLow = m_nMin;
        pRange->iHigh = m_nMax;
    }
    return wParam ? m_nMin : m_nMax;
}

LRESULT CVyxProgressCtrl::OnGetPos(WPARAM, LPARAM)
{
    return m_nPos;
}

LRESULT CVyxProgressCtrl::OnSetPos(WPARAM wParam, LPARAM)
{
    if (!::IsWindow(m_hWnd))
        return -1;
    int nOld = m_nPos;
    m_nPos = (int)wParam;
    CRect client;
    GetClientRect(&client);
    int nWidth = Share(client.Width());
    if (nWidth != m_nBarWidth) {
        m_nBarWidth = nWidth;
        // RDW_UPDATENOW paints before the message returns, so the bar moves even while the caller
        // is busy and not pumping messages.
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return nOld;
}

LRESULT CVyxProgressCtrl::OnOffsetPos(WPARAM wParam, LPARAM)
{
    return SendMessage(PBM_SETPOS, (WPARAM)(m_nPos + (int)wParam), 0);
}

LRESULT CVyxProgressCtrl::OnStepIt(WPARAM, LPARAM)
{
    return SendMessage(PBM_SETPOS, (WPARAM)(m_nPos + m_nStepSize), 0);
}

LRESULT CVyxProgressCtrl::OnSetStep(WPARAM wParam, LPARAM)
{
    int nOld = m_nStepSize;
    m_nStepSize = (int)wParam;
    return nOld;
}

LRESULT CVyxProgressCtrl::OnSetBarColor(WPARAM, LPARAM lParam)
{
    return (LRESULT)SetBarColour((COLORREF)lParam);
}

LRESULT CVyxProgressCtrl::OnSetBkColor(WPARAM, LPARAM lParam)
{
    return (LRESULT)SetBgColour((COLORREF)lParam);
}

LRESULT CVyxProgressCtrl::OnSetTextColor(WPARAM, LPARAM lParam)
{
    return (LRESULT)SetTextColour((COLORREF)lParam);
}

LRESULT CVyxProgressCtrl::OnSetShowText(WPARAM wParam, LPARAM)
{
    SetShowText((int)wParam);
    return 0;
}
