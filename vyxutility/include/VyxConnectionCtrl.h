// CVyxConnectionCtrl: a panel that shows a text for a number of seconds,
// with a moving pattern under it while the time is long (above 5 s), as a
// sign that something is under way; then it hides.
#pragma once

#include <afxwin.h>

#include "VyxUtility.h"

class VYXUTILITY_API CVyxConnectionCtrl : public CWnd {
public:
    CVyxConnectionCtrl();
    ~CVyxConnectionCtrl() override;

    // Makes the font; answers 1.
    int Initialize();
    // Shows the text for nSeconds (-1: until replaced), the pattern from
    // its start.
    void SetText(LPCSTR lpszText, int nSeconds);

    const CString& GetText() const { return m_strText; }
    void DrawPanel(CDC* pDC);
    // The pattern's frame and its two blocks, one step further each time.
    void DrawProgress(CDC* pDC);

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    CString m_strText;
    CFont m_Font;
    COLORREF m_crBack;
    UINT_PTR m_nTimer;
    int m_nSeconds;
    DWORD m_dwStart;
    int m_nStep;

    DECLARE_MESSAGE_MAP()
};
