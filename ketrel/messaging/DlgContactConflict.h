// The conflict dialog: a contact changed both in Outlook and in the
// program, side by side, left only by choosing which version replaces the
// other.
#pragma once

#include <afxwin.h>

#include "ContactStruct.h"

class CDlgContactConflict : public CDialog {
public:
    enum { IDD = 368 };
    enum { kFields = 13 };

    CDlgContactConflict(const CContactStruct& outlook, const CContactStruct& program, CWnd* pParent = NULL);

    // The edits of fields 0 to 12 on each side.
    static const UINT s_outlookIds[kFields];
    static const UINT s_programIds[kFields];

    CString m_outlook[kFields];
    CString m_program[kFields];

protected:
    BOOL OnInitDialog() override;
    // Enter ends it like keeping Outlook's version.
    void OnOK() override { EndDialog(IDOK); }
    // Escape and the close box leave it open.
    void OnCancel() override {}
    afx_msg void OnKeepOutlook();
    afx_msg void OnKeepProgram();
    DECLARE_MESSAGE_MAP()
};
