// The report-style list of the program's dialogs (call log, SMS boxes,
// statistics, configuration lists): sorts by a clicked column with an arrow
// in the header, draws chosen rows in bold, keeps chosen columns at their
// width, and tells its parent of clicks and of keyboard moves by posting
// the message numbered with its own control id.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

class CSortListCtrl : public CListCtrl {
public:
    // Answers whether the row with this item data is drawn in bold.
    typedef BOOL (*BoldFunc)(DWORD_PTR dwItemData);

    CSortListCtrl();
    virtual ~CSortListCtrl();

    // nColumn -1 sorts again as last time; a new column sorts by nOrder
    // (-1: ascending); the current column again flips the order.
    void SortByColumn(int nColumn, int nOrder);
    // NULL goes back to comparing the column's texts, ignoring case. A
    // compare function gets the list as its sort data, reads the sort column
    // from it and answers for ascending order; the list turns the answer
    // round for descending order.
    void SetCompareFunc(PFNLVCOMPARE pfnCompare);
    int GetSortColumn() const { return m_nSortColumn; }
    // 0 ascending, 1 descending, -1 before the first sort.
    int GetSortOrder() const { return m_nSortOrder; }
    // A NULL function is ignored.
    void SetCustomDrawFunc(BoldFunc pfnBold);
    void EnableSort(BOOL bOn);
    // The user can no longer drag or double-click this column's divider.
    void AddFixedColumn(UINT nColumn);
    // The name the message windows use for AddFixedColumn.
    void CompareItems(UINT nColumn) { AddFixedColumn(nColumn); }

    static int CompareInts(int n1, int n2);
    static int CompareTimes(const CTime& time1, const CTime& time2);

    // The notification codes the parent receives in wParam.
    static const int kNotifyClick = -2;        // NM_CLICK (right clicks too)
    static const int kNotifyDoubleClick = -3;  // NM_DBLCLK
    static const int kNotifyColumnClick = -108;

protected:
    afx_msg void OnColumnClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnDoubleClick(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnKeyDown(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnCustomDraw(NMHDR* pNotify, LRESULT* pResult);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

private:
    static int CALLBACK CompareTexts(LPARAM lRow1, LPARAM lRow2, LPARAM lList);
    static int CALLBACK CompareInOrder(LPARAM lData1, LPARAM lData2, LPARAM lList);
    void UpdateHeader();
    void PostToParent(int nCode, int nMark);
    BOOL IsFixedColumn(int nColumn) const;

    int m_nSortColumn;
    int m_nSortOrder;
    BOOL m_bSortEnabled;
    CDWordArray m_fixedColumns;
    PFNLVCOMPARE m_pfnCompare;
    BoldFunc m_pfnBold;
    // The sort column's texts by row while the default compare runs: the
    // rows move during the sort, so they are not read from the list then.
    CStringArray m_sortTexts;
};
