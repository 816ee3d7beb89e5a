// A push button cut out of the skin: three looks (disabled, normal,
// pressed) taken from three whole-window bitmaps at the placeholder's
// place. It reports to its parent by posting a message numbered like its
// control id, with the mouse message in wParam (press 513, release 514).
#pragma once

#include "SkinPiece.h"

class CPaletteBitmap;

class CSkinButton : public CWnd {
public:
    // The bitmaps belong to the caller and must outlive the button.
    CSkinButton(CPaletteBitmap* pDisabled, CPaletteBitmap* pNormal, CPaletteBitmap* pPressed,
                const CRect& rcSource, UINT nId);
    ~CSkinButton() override;

    // Makes a visible button over the placeholder, in pParent which lies
    // at rcOrigin of the placeholder's parent; *ppButton is the new button
    // (also when its window could not be made). FALSE on that failure.
    static BOOL CreateOver(CSkinButton** ppButton, CWnd* pPlaceholder, CWnd* pParent, const CRect& rcOrigin,
                           CPaletteBitmap* pDisabled, CPaletteBitmap* pNormal, CPaletteBitmap* pPressed,
                           UINT nId);
    BOOL CreateAt(CWnd* pParent, const CRect& rcPlace);

    void SetEnabled(bool bEnabled);
    bool IsEnabled() const { return m_bEnabled; }
    bool IsPressed() const { return m_bPressed; }
    void SetTooltipText(LPCSTR lpszText) { m_tooltip.SetText(this, lpszText); }
    void SetTooltip(UINT nStringId) { m_tooltip.SetText(this, nStringId); }
    CString GetTooltipText() const { return m_tooltip.GetText(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CSkinButton(const CSkinButton&) = delete;
    CSkinButton& operator=(const CSkinButton&) = delete;

    void Report(UINT mouseMessage);
    void Release(bool bReport);

    CPaletteBitmap* m_pDisabled;
    CPaletteBitmap* m_pNormal;
    CPaletteBitmap* m_pPressed;
    CRect m_rcSource;
    UINT m_nId;
    CSkinTooltip m_tooltip;
    bool m_bEnabled;
    bool m_bPressed;
};
