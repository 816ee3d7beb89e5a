// The indicator strip sets the look and the tip; this window only shows
// them and passes clicks on. It swallows the clicks it reports, so the
// icon never takes the focus from the main window.
#include "SkinTipButton.h"

BEGIN_MESSAGE_MAP(CSkinTipButton, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSkinTipButton::CSkinTipButton(CPaletteBitmap* pFirst, const CRect& rcSource, UINT nId)
    : m_rcSource(rcSource), m_nImage(0), m_nId(nId)
{
    // The first look is image 0, the one shown until SetImage picks another.
    m_looks.push_back(pFirst);
}

CSkinTipButton::~CSkinTipButton()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CSkinTipButton::CreateOver(CSkinTipButton** ppButton, CWnd* pPlaceholder, CWnd* pParent,
                                const CRect& rcOrigin, CPaletteBitmap* pFirst, CPaletteBitmap* pSecond,
                                CPaletteBitmap* pThird, UINT nId)
{
    CRect rcPlace;
    CRect rcSource = SkinSourceRect(pPlaceholder, rcOrigin, &rcPlace);
    *ppButton = new CSkinTipButton(pFirst, rcSource, nId);
    // Null looks are not added, so a third look without a second is the first one added after
    // pFirst.
    if (pSecond)
        (*ppButton)->AddImage(pSecond);
    if (pThird)
        (*ppButton)->AddImage(pThird);
    return (*ppButton)->CreateAt(pParent, rcPlace);
}

BOOL CSkinTipButton::CreateAt(CWnd* pParent, const CRect& rcPlace)
{
    return Create(NULL, "", WS_CHILD | WS_VISIBLE, rcPlace, pParent, m_nId);
}

void CSkinTipButton::SetImage(int nIndex, bool bRepaint)
{
    // The index is stored unchecked, as OnPaint tests the range. Without bRepaint the new look
    // appears at the next paint, whatever causes it.
    m_nImage = nIndex;
    if (bRepaint && GetSafeHwnd())
        Invalidate(FALSE);
}

// The format string must take exactly one string argument. The cast is needed because Format is
// variadic and expects a plain character pointer.
void CSkinTipButton::SetTooltipFormatted(UINT nFormatId, UINT nArgumentId)
{
    CString format, argument, text;
    format.LoadString(nFormatId);
    argument.LoadString(nArgumentId);
    text.Format(format, (LPCSTR)argument);
    SetTooltipText(text);
}

// Here the format string must take a single int.
void CSkinTipButton::SetTooltipFormattedInt(UINT nFormatId, int nValue)
{
    CString format, text;
    format.LoadString(nFormatId);
    text.Format(format, nValue);
    SetTooltipText(text);
}

LRESULT CSkinTipButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Moves and button-ups feed the tip and then go on to the default handling.
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        m_tooltip.Relay(this, message, wParam, lParam);
        break;
    // The parent gets the control id as the message and 513 for a press or 515 for a double click
    // in wParam; the position is not passed. Returning 0 skips the base class.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        m_tooltip.Relay(this, message, wParam, lParam);
        if (CWnd* pParent = GetParent())
            pParent->PostMessage(m_nId, message, 0);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CSkinTipButton::OnPaint()
{
    // An index outside the list, such as 3 with three looks, gives no bitmap. PaintSkinPiece is
    // still called, since its paint DC validates the window; otherwise WM_PAINT would keep coming.
    CPaletteBitmap* pLook = m_nImage >= 0 && m_nImage < (int)m_looks.size() ? m_looks[m_nImage] : NULL;
    PaintSkinPiece(this, pLook, m_rcSource);
}
