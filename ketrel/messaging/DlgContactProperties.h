// Contact Properties: the program's own form for a contact's names, eight
// phone numbers and three e-mail addresses, used when Outlook is off.
#pragma once

#include <afxwin.h>

class CDlgContactProperties : public CDialog {
public:
    enum { IDD = 343 };
    enum { kFields = 13 };

    explicit CDlgContactProperties(CWnd* pParent = NULL);

    // The edit of each field 0 to 12.
    static const UINT s_editIds[kFields];
    // Trims the texts and checks them; 0 when they may be saved, else the
    // message's string id with the field to focus.
    static UINT Validate(CString (&fields)[kFields], int* pnFocusField);

    // Set by the caller before running, read after Save.
    CString m_fields[kFields];

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHints();
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    DECLARE_MESSAGE_MAP()
};
