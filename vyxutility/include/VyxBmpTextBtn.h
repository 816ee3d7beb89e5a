// CVyxBmpTextBtn: a hover button (CVyxBmpAniBtn) with a caption drawn over
// its frame in a bold font whose face comes from the language library
// (string 5104), so that a skin needs one strip for many buttons.
#pragma once

#include "VyxBmpAniBtn.h"

class VYXUTILITY_API CVyxBmpTextBtn : public CVyxBmpAniBtn {
public:
    CVyxBmpTextBtn();
    ~CVyxBmpTextBtn() override;

    using CVyxBmpCtrl::Initialize;
    // As the base's Initialize from a file, with the caption and the
    // font's height.
    virtual int Initialize(LPCSTR lpszFile, UINT nFallbackID, UINT nStates, int nState, bool bTransparent,
                           UINT nTipID, LPCSTR lpszTip, bool bSized, LPCSTR lpszCaption, int nFontHeight);

    // The caption over the upper three quarters of the client area, one
    // pixel right and down while pressed (state 2).
    void DrawCaption(CDC* pDC);

protected:
    afx_msg void OnPaint();

    CFont m_Font;
    CString m_strCaption;

    DECLARE_MESSAGE_MAP()
};
