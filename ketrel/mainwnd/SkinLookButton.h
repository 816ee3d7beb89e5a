// What the skinned push button and menu button share: three looks cut from
// three whole-window bitmaps at the same place (disabled, normal,
// pressed), the enabled and pressed states and the painting of the look
// they choose.
#pragma once

#include <afxwin.h>

class CPaletteBitmap;

class CSkinLookButton : public CWnd {
public:
    // The bitmaps belong to the caller and must outlive the button.
    CSkinLookButton(CPaletteBitmap* pDisabled, CPaletteBitmap* pNormal, CPaletteBitmap* pPressed,
                    const CRect& rcSource, UINT nId);
    ~CSkinLookButton() override;

    // A visible child at rcPlace with the button's id.
    BOOL CreateAt(CWnd* pParent, const CRect& rcPlace);
    void SetEnabled(bool bEnabled);
    bool IsEnabled() const { return m_bEnabled; }
    bool IsPressed() const { return m_bPressed; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    // Sets the pressed state and repaints.
    void ShowPressed(bool bPressed);
    // Posts (id, mouse message) to the parent.
    void Report(UINT mouseMessage);

    UINT m_nId;
    bool m_bEnabled;
    bool m_bPressed;

private:
    CSkinLookButton(const CSkinLookButton&) = delete;
    CSkinLookButton& operator=(const CSkinLookButton&) = delete;

    CPaletteBitmap* m_pDisabled;
    CPaletteBitmap* m_pNormal;
    CPaletteBitmap* m_pPressed;
    CRect m_rcSource;
};
