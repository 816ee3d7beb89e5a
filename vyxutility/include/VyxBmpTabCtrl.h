// CVyxBmpTabCtrl: a skinned strip of tabs, one frame per selected tab. A
// click on another tab selects it and posts UM_BMPCTRL_RELEASED with its
// index. The second tab may carry a list/keypad toggle: a small area whose
// mark (bitmap 5125 of the language library) shows the state, 1 or 2, and
// whose click posts UM_BMPTAB_TOGGLED with the new state.
#pragma once

#include "VyxBmpCtrl.h"

class VYXUTILITY_API CVyxBmpTabCtrl : public CVyxBmpCtrl {
public:
    CVyxBmpTabCtrl();

    using CVyxBmpCtrl::Initialize;
    virtual int Initialize(UINT nBitmapID, UINT nStates, int nState, bool bTransparent, UINT nTipID,
                           LPCSTR lpszTip);
    virtual int Initialize(CBitmap* pBitmap, UINT nStates, int nState, bool bTransparent, UINT nTipID,
                           LPCSTR lpszTip);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // 0 for no toggle; 1 or 2 for the mark shown.
    void SetListKeypadState(int nState);
    int GetListKeypadState() const { return m_nListKeypadState; }
    // The tool tip of the toggle area, unless nTipID is 0 or there is one.
    void CreateBtnTooltip(UINT nTipID);

    // The frame, and on the second tab the toggle's mark.
    void DrawTabs(CDC* pDC);

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnPaint();

    int TabWidth();
    // The toggle's offset from the second tab's left edge by strip kind,
    // and its tool tip; answers 1.
    int SetUpToggle(UINT nTipID, LPCSTR lpszTip);

    CBitmap m_bmpOverlay;
    int m_nListKeypadState;
    int m_nToggleOffset;

    DECLARE_MESSAGE_MAP()
};
