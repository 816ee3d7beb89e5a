// CVyxComboItem: a combo box that edits one cell of a CVyxListCtrl in place.
// The owner creates it over the cell as a child of the list; when it loses
// the focus it reports the choice to the list as the end of a label edit
// (LVN_ENDLABELEDIT, no text after Escape) and closes itself.
#pragma once

#include <afxwin.h>

#include "VyxUtility.h"

class VYXUTILITY_API CVyxComboItem : public CComboBox {
public:
    // The choices are copied; NULL for none.
    CVyxComboItem(int nRow, int nColumn, const CStringList* pChoices);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnCloseup();

    CStringList m_lstChoices;
    int m_nRow;
    int m_nColumn;
    BOOL m_bEscaped;

    DECLARE_MESSAGE_MAP()
};
