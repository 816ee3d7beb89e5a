// A skinned button that opens a popup menu under itself; the chosen
// command goes to the button's parent, as a menu bar's would.
#pragma once

#include <afxwin.h>

class CPaletteBitmap;

class CSkinMenuButton : public CWnd {
public:
    // The bitmaps and the menu belong to the caller.
    CSkinMenuButton(CPaletteBitmap* pDisabled, CPaletteBitmap* pNormal, CPaletteBitmap* pPressed,
                    const CRect& rcSource, HMENU hMenu, UINT nId);
    ~CSkinMenuButton() override;

    BOOL CreateAt(CWnd* pParent, const CRect& rcPlace);
    void SetEnabled(bool bEnabled);
    bool IsEnabled() const { return m_bEnabled; }
    bool IsPressed() const { return m_bPressed; }
    HMENU GetMenu() const { return m_hMenu; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CSkinMenuButton(const CSkinMenuButton&) = delete;
    CSkinMenuButton& operator=(const CSkinMenuButton&) = delete;

    CPaletteBitmap* m_pDisabled;
    CPaletteBitmap* m_pNormal;
    CPaletteBitmap* m_pPressed;
    CRect m_rcSource;
    HMENU m_hMenu;
    UINT m_nId;
    bool m_bEnabled;
    bool m_bPressed;
};
