// The timed text panels' font and text drawing, in one place.
#include "VyxPanel.h"

// Builds the fixed-width font for the text panels and draws their wrapped text, putting the device
// context back as it was afterwards.
void VyxMakePanelFont(CFont& font)
{
    LOGFONTA logFont{};
    logFont.lfHeight = 14;
    strcpy(logFont.lfFaceName, "Courier New");
    font.DeleteObject();
    font.CreateFontIndirect(&logFont);
}

void VyxDrawPanelText(CDC* pDC, CWnd* pWnd, const CString& text, CFont& font, COLORREF crBack)
{
    CRect client;
    pWnd->GetClientRect(&client);
    // Without a created font the text is drawn in whatever font the context already holds.
    CFont* pOldFont = font.GetSafeHandle() != NULL ? pDC->SelectObject(&font) : NULL;
    COLORREF crOldBack = pDC->SetBkColor(crBack);
    COLORREF crOldText = pDC->SetTextColor(RGB(0, 0, 0));
    pDC->DrawText(text, &client, DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
    pDC->SetTextColor(crOldText);
    pDC->SetBkColor(crOldBack);
    if (pOldFont != NULL)
        pDC->SelectObject(pOldFont);
}
