// The look follows the state: disabled first, then pressed, else normal.
#include "SkinLookButton.h"

#include "SkinPiece.h"

BEGIN_MESSAGE_MAP(CSkinLookButton, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSkinLookButton::CSkinLookButton(CPaletteBitmap* pDisabled, CPaletteBitmap* pNormal, CPaletteBitmap* pPressed,
                                 const CRect& rcSource, UINT nId)
    : m_nId(nId), m_bEnabled(true), m_bPressed(false), m_pDisabled(pDisabled), m_pNormal(pNormal),
      m_pPressed(pPressed), m_rcSource(rcSource)
{
}

CSkinLookButton::~CSkinLookButton()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CSkinLookButton::CreateAt(CWnd* pParent, const CRect& rcPlace)
{
    return Create(NULL, "", WS_CHILD | WS_VISIBLE, rcPlace, pParent, m_nId);
}

void CSkinLookButton::SetEnabled(bool bEnabled)
{
    // May be called before the window exists; the first paint then shows the state. The pressed
    // flag is left alone.
    m_bEnabled = bEnabled;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// UpdateWindow paints at once rather than when the queue is empty, so the menu button looks
// pressed before its popup loop starts. Unlike SetEnabled, this needs an existing window.
void CSkinLookButton::ShowPressed(bool bPressed)
{
    m_bPressed = bPressed;
    Invalidate(FALSE);
    UpdateWindow();
}

void CSkinLookButton::Report(UINT mouseMessage)
{
    // Posted, so the parent acts only after the button has finished handling the mouse message.
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(m_nId, mouseMessage, 0);
}

void CSkinLookButton::OnPaint()
{
    // A null look paints nothing.
    CPaletteBitmap* pLook = !m_bEnabled ? m_pDisabled : m_bPressed ? m_pPressed : m_pNormal;
    PaintSkinPiece(this, pLook, m_rcSource);
}
