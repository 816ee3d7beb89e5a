// Add Phone Number: stores one number or e-mail address from the call log
// or an SMS into a chosen field of a contact, or as a new contact, through
// the phone book.
#pragma once

#include <afxwin.h>

class CDlgAddPhoneNumber : public CDialog {
public:
    enum { IDD = 347 };

    explicit CDlgAddPhoneNumber(CWnd* pParent = NULL);

    void SetMode(BOOL bEmail, BOOL bNewContact);
    // The main window's UM_CONTACTS_CHANGED, passed on while this runs.
    void OnContactsChanged();

    CString m_strNumber;
    CString m_strEmail;
    CStatic m_label;
    CButton m_typeGroup;
    CEdit m_hiddenEdit;
    CEdit m_lastName;
    CEdit m_firstName;
    CComboBox m_typeCombo;
    CComboBox m_contactCombo;
    CButton m_radioExisting;
    CButton m_radioNew;
    LONG m_bEmailMode;
    BYTE m_bNewContact;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSave();
    afx_msg void OnExisting();
    afx_msg void OnNew();
    afx_msg void OnContactDropDown();
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyState(BOOL bNew);
    void RefillContacts(BOOL bSelectFirst);
    void ShowNotice(UINT nStringId);

    // The phone book's version when the contact list was filled.
    LONG m_nContactsVersion;
};
