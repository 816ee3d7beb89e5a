// A push button cut out of the skin. It reports to its parent by posting
// a message numbered like its control id, with the mouse message in wParam
// (press 513, release 514).
#pragma once

#include "SkinLookButton.h"
#include "SkinPiece.h"

class CSkinButton : public CSkinLookButton {
public:
    CSkinButton(CPaletteBitmap* pDisabled, CPaletteBitmap* pNormal, CPaletteBitmap* pPressed,
                const CRect& rcSource, UINT nId);

    // Makes a visible button over the placeholder, in pParent which lies
    // at rcOrigin of the placeholder's parent; *ppButton is the new button
    // (also when its window could not be made). FALSE on that failure.
    static BOOL CreateOver(CSkinButton** ppButton, CWnd* pPlaceholder, CWnd* pParent, const CRect& rcOrigin,
                           CPaletteBitmap* pDisabled, CPaletteBitmap* pNormal, CPaletteBitmap* pPressed,
                           UINT nId);

    // The close, minimise and view buttons of a caption-less skinned
    // window, over its placeholders, each with its tool tip.
    static void CreateTitleButtons(CWnd* pHost, CPaletteBitmap* const pLooks[3], CSkinButton** ppExit,
                                   CSkinButton** ppMinimize, CSkinButton** ppViewToggle);

    void SetTooltipText(LPCSTR lpszText) { m_tooltip.SetText(this, lpszText); }
    void SetTooltip(UINT nStringId) { m_tooltip.SetText(this, nStringId); }
    CString GetTooltipText() const { return m_tooltip.GetText(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Release(bool bReport);

    CSkinTooltip m_tooltip;
};
