// CVyxProgressCtrl: a progress bar that paints itself: the bar, the rest,
// and centred over both a text (its window text, or the percentage) drawn
// in two colours so that it stays readable over the bar. It answers the
// progress bar messages itself, plus two of its own.
#pragma once

#include <afxcmn.h>

#include "VyxUtility.h"

#define VYX_PBM_SETTEXTCOLOR (WM_USER + 100)  // lParam the colour; answers the old one
#define VYX_PBM_SHOWTEXT (WM_USER + 101)      // wParam: whether to show the text

class VYXUTILITY_API CVyxProgressCtrl : public CProgressCtrl {
public:
    CVyxProgressCtrl();

    // Each answers the colour before; CLR_DEFAULT means the system's.
    COLORREF SetBarColour(COLORREF crBar);
    COLORREF SetBgColour(COLORREF crBg);
    COLORREF SetTextColour(COLORREF crText);
    COLORREF GetBarColour() const { return m_crBarClr; }
    COLORREF GetBgColour() const { return m_crBgClr; }
    COLORREF GetTextColour() const { return m_crTextClr; }
    void SetShowText(int bShow);

    // The whole control into a DC over rcClient; nothing when the range is
    // empty (lower bound not below the upper).
    void DrawBar(CDC* pDC, const CRect& rcClient);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetRange(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetPos(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOffsetPos(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetStep(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStepIt(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetRange32(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetRange(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetPos(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetBarColor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetBkColor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetTextColor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetShowText(WPARAM wParam, LPARAM lParam);

    // The share of nWhole that the position has reached in the range,
    // truncated toward zero and counted in whole numbers, so that 29 of 100
    // is 29 and not a hair below; 0 for an empty range.
    int Share(int nWhole) const;
    // Stores a colour, repaints, answers the one before.
    COLORREF ChangeColour(COLORREF& crField, COLORREF crNew);

    COLORREF m_crTextClr;
    int m_nPos;
    int m_nStepSize;
    int m_nMax;
    int m_nMin;
    CString m_strText;
    int m_bShowText;
    int m_nBarWidth;  // last drawn, -1 for none
    COLORREF m_crBarClr;
    COLORREF m_crBgClr;

    DECLARE_MESSAGE_MAP()
};
