// CVyxTextCtrl: a panel that shows a text of the string table for a number
// of seconds, then hides and posts UM_BMPCTRL_PUSHED (0, 0) to its parent
// so that the parent can show what comes next.
#pragma once

#include <afxwin.h>

#include "VyxUtility.h"

class VYXUTILITY_API CVyxTextCtrl : public CWnd {
public:
    CVyxTextCtrl();
    ~CVyxTextCtrl() override;

    // The string nTextID for nSeconds (-1: until replaced). Answers 1.
    int Initialize(UINT nTextID, int nSeconds);
    // Shows the string nTextID, followed by nBlanks blanks, for nSeconds.
    void SetText(UINT nTextID, int nSeconds, int nBlanks);

    const CString& GetText() const { return m_strText; }
    void DrawPanel(CDC* pDC);

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();

    // Restarts the display time; with -1 no timer runs.
    void StartTimer();

    CString m_strText;
    CFont m_Font;
    COLORREF m_crBack;
    UINT_PTR m_nTimer;
    int m_nSeconds;
    DWORD m_dwStart;

    DECLARE_MESSAGE_MAP()
};
