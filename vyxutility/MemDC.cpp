// CMemDC: off-screen painting. The window origin is moved to the clip
// box's corner, so callers draw in the target's coordinates and only the
// clip box is copied back.
#include "MemDC.h"

CMemDC::CMemDC(CDC* pDC) : m_pDC(pDC), m_pOldBitmap(NULL), m_bMemDC(!pDC->IsPrinting())
{
    if (!m_bMemDC) {
        m_bPrinting = TRUE;
        m_hDC = pDC->m_hDC;  // borrowed: given back, not deleted, at the end
        m_hAttribDC = pDC->m_hAttribDC;
        return;
    }
    pDC->GetClipBox(&m_rect);
    CreateCompatibleDC(pDC);
    m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
    m_pOldBitmap = SelectObject(&m_bitmap);
    SetWindowOrg(m_rect.left, m_rect.top);
}

CMemDC::~CMemDC()
{
    if (!m_bMemDC) {
        m_hDC = NULL;
        m_hAttribDC = NULL;
        return;
    }
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                  SRCCOPY);
    SelectObject(m_pOldBitmap);
}
