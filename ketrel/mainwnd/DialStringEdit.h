// An edit field that takes only what a modem dial string may hold: digits,
// the letters A B C D P T W, the signs ! # $ * , ; ? @ and backspace.
#pragma once

#include <afxwin.h>

class CDialStringEdit : public CEdit {
public:
    CDialStringEdit();
    ~CDialStringEdit() override;

    static bool IsDialChar(UINT nChar);

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
