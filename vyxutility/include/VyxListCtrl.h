// CVyxListCtrl: a report list that sorts by a clicked column through its
// owner's compare function, marks the sort column in its header, draws
// items bold or coloured as the owner's functions say, keeps chosen columns
// from being resized and tells its parent of key navigation (a posted
// message numbered as the list's control id).
#pragma once

#include <afxcmn.h>

#include "VyxUtility.h"

class CVyxListCtrl;
typedef bool (*VYX_LIST_BOLD_FN)(DWORD_PTR dwItemData, CVyxListCtrl* pList);
typedef COLORREF (*VYX_LIST_COLOR_FN)(DWORD_PTR dwItemData, CVyxListCtrl* pList);

class VYXUTILITY_API CVyxListCtrl : public CListCtrl {
public:
    explicit CVyxListCtrl(CDialog* pParent = NULL, BOOL bSortable = TRUE);
    ~CVyxListCtrl() override;

    void SetParent(CDialog* pParent) { m_pParentDlg = pParent; }
    CDialog* GetParentDlg() const { return m_pParentDlg; }
    int GetSortCol() const { return m_nSortCol; }
    int GetSortOrd() const { return m_nSortOrd; }

    // The compare function gets the list itself as its sort parameter.
    void SetSortFn(PFNLVCOMPARE pfnSort) { m_pfnSort = pfnSort; }
    // NULL leaves the function as it was.
    void SetBoldFn(VYX_LIST_BOLD_FN pfnBold);
    void SetColorFn(VYX_LIST_COLOR_FN pfnColor);

    void AddColumnNoResize(int nColumn) { m_arrNoResize.Add((UINT)nColumn); }
    bool DontResize(int nColumn) const;

    // The current sort column is reversed with bToggle; another column
    // (not negative) takes nOrder (1 or -1). Sorts with the owner's
    // function, when there is one, and repaints.
    void Sort(int nColumn, int nOrder, bool bToggle);
    // The sort mark (header image 1 ascending, 0 descending) on the sort
    // column only.
    void UpdateHeader();

    // For compare functions; each answers -1, 0 or 1.
    static int Compare(int n1, int n2);                  // ascending
    static int Compare(const CTime& t1, const CTime& t2);  // latest first
    static int Compare(bool b1, bool b2);                // true first
    static int Compare(const CString& s1, const CString& s2);  // descending, any case
    // The longer first, else the bytes descending.
    static int Compare(const BYTE* p1, int n1, const BYTE* p2, int n2);

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnColumnclick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnKeydown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void CustomDrawList(NMHDR* pNMHDR, LRESULT* pResult);

    CDialog* m_pParentDlg;
    CFont m_fontBold;
    BOOL m_bSortable;
    int m_nSortCol;
    int m_nSortOrd;
    CUIntArray m_arrNoResize;
    PFNLVCOMPARE m_pfnSort;
    VYX_LIST_BOLD_FN m_pfnBold;
    VYX_LIST_COLOR_FN m_pfnColor;

    DECLARE_MESSAGE_MAP()
};
