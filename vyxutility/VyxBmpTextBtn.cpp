// CVyxBmpTextBtn: the caption button. The face name is a string of the
// language library, so a translation can choose a font with its letters.
#include "VyxBmpTextBtn.h"
#include "VyxUtilityInternal.h"
#include "resource.h"

// Paints a caption in a font of its own over the button's bitmap. Initialize builds the font and
// then has CVyxBmpCtrl set up the picture; OnPaint draws the picture first, which would otherwise
// cover the caption, and the text background is transparent so the bitmap shows between the
// letters.
BEGIN_MESSAGE_MAP(CVyxBmpTextBtn, CVyxBmpAniBtn)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CVyxBmpTextBtn::CVyxBmpTextBtn() = default;

CVyxBmpTextBtn::~CVyxBmpTextBtn()
{
    m_Font.DeleteObject();
}

int CVyxBmpTextBtn::Initialize(LPCSTR lpszFile, UINT nFallbackID, UINT nStates, int nState, bool bTransparent,
                               UINT nTipID, LPCSTR lpszTip, bool bSized, LPCSTR lpszCaption, int nFontHeight)
{
    m_strCaption = lpszCaption;
    LOGFONTA logFont{};
    // GDI reads a positive height as that of the cell, a negative one as that of the characters.
    logFont.lfHeight = nFontHeight;
    logFont.lfWidth = 7;
    logFont.lfWeight = 900;
    logFont.lfCharSet = ANSI_CHARSET;
    logFont.lfOutPrecision = 2;
    logFont.lfClipPrecision = 15;
    logFont.lfQuality = 4;
    logFont.lfPitchAndFamily = 0x20;
    CString face;
    VyxFindString(IDS_VYX_BUTTON_FONT, face);
    Sstrcpy(logFont.lfFaceName, face, LF_FACESIZE);
    // A second Initialize has to free the old font first, as a CFont holds only one handle.
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(&logFont);
    return CVyxBmpCtrl::Initialize(lpszFile, nFallbackID, nStates, nState, bTransparent, nTipID, lpszTip, bSized);
}

void CVyxBmpTextBtn::OnPaint()
{
    CPaintDC dc(this);
    DrawContents(&dc);
    DrawCaption(&dc);
}

void CVyxBmpTextBtn::DrawCaption(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    rect.bottom -= rect.Height() / 4 + 3;
    if (m_nState == 2)
        rect.OffsetRect(1, 1);
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // Without a font the text is drawn in the one the DC already has.
    CFont* pOldFont = m_Font.GetSafeHandle() != NULL ? pDC->SelectObject(&m_Font) : NULL;
    pDC->DrawText(m_strCaption, &rect, DT_CENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    if (pOldFont != NULL)
        pDC->SelectObject(pOldFont);
    pDC->SetBkMode(nOldMode);
}
