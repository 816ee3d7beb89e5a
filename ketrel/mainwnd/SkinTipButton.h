// An indicator icon cut out of the skin: it shows one of its looks (the
// same place in one of several whole-window bitmaps, chosen by its owner)
// and a tool tip with the detail. Clicks go to the parent as a message
// numbered like the control id (press 513, double click 515).
#pragma once

#include <vector>

#include "SkinPiece.h"

class CPaletteBitmap;

class CSkinTipButton : public CWnd {
public:
    CSkinTipButton(CPaletteBitmap* pFirst, const CRect& rcSource, UINT nId);
    ~CSkinTipButton() override;

    // As CSkinButton::CreateOver; the second and third looks are added
    // when given.
    static BOOL CreateOver(CSkinTipButton** ppButton, CWnd* pPlaceholder, CWnd* pParent, const CRect& rcOrigin,
                           CPaletteBitmap* pFirst, CPaletteBitmap* pSecond, CPaletteBitmap* pThird, UINT nId);
    BOOL CreateAt(CWnd* pParent, const CRect& rcPlace);

    void AddImage(CPaletteBitmap* pLook) { m_looks.push_back(pLook); }
    // An index without a look shows nothing.
    void SetImage(int nIndex, bool bRepaint);
    int GetImage() const { return m_nImage; }

    void SetTooltipText(LPCSTR lpszText) { m_tooltip.SetText(this, lpszText); }
    void SetTooltip(UINT nStringId) { m_tooltip.SetText(this, nStringId); }
    // The format string with the argument string in its "%s".
    void SetTooltipFormatted(UINT nFormatId, UINT nArgumentId);
    // The format string with the number in its integer conversion. Both
    // formats are the program's own strings.
    void SetTooltipFormattedInt(UINT nFormatId, int nValue);
    CString GetTooltipText() const { return m_tooltip.GetText(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CSkinTipButton(const CSkinTipButton&) = delete;
    CSkinTipButton& operator=(const CSkinTipButton&) = delete;

    std::vector<CPaletteBitmap*> m_looks;
    CRect m_rcSource;
    int m_nImage;
    UINT m_nId;
    CSkinTooltip m_tooltip;
};
