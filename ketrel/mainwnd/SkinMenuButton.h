// A skinned button that opens a popup menu under itself; the chosen
// command goes to the button's parent, as a menu bar's would. No tool tip.
#pragma once

#include "SkinLookButton.h"

class CSkinMenuButton : public CSkinLookButton {
public:
    // The bitmaps and the menu belong to the caller.
    CSkinMenuButton(CPaletteBitmap* pDisabled, CPaletteBitmap* pNormal, CPaletteBitmap* pPressed,
                    const CRect& rcSource, HMENU hMenu, UINT nId);

    HMENU GetMenu() const { return m_hMenu; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HMENU m_hMenu;
};
