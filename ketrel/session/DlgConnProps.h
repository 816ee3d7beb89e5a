// "Connection Properties": one modem entry's phone number, area code,
// dialling choices, user name and password. The caller fills the inputs,
// shows it modally and reads them back after OK. For the carrier's 1x
// entry on a Mobile IP modem the user name and password are those of the
// modem's profiles, and the user picks the active profile here.
#pragma once

#include <afxwin.h>

#include "mainwnd/DialStringEdit.h"

class IConnMgrDlgHost;

class CDlgConnProps : public CDialog {
public:
    enum { IDD = 138 };
    // Longest password the field takes.
    static const int kMaxPassword = 256;

    CDlgConnProps(IConnMgrDlgHost* pHost, CWnd* pParent);
    ~CDlgConnProps() override;

    CString m_strEntryName;
    CString m_strCountryCode;
    CString m_strAreaCode;
    CString m_strPhoneNumber;
    CString m_strUserName;
    CString m_strPassword;
    CString m_strDomain;
    int m_bUsePrefix1;
    int m_bUseAreaCode;
    int m_bSavePassword;
    // The name of an existing entry cannot be changed.
    int m_bExistingEntry;
    BYTE m_bSoftwareModem;
    // Set by any change of the password field after the dialog opened.
    BYTE m_bPasswordEdited;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Called when Use area code or Save password is clicked.
    afx_msg void OnUseAreaCode();
    afx_msg void OnSavePassword();
    // Called when the user picks another Mobile IP account.
    afx_msg void OnAccountChange();
    // The selected account edited.
    afx_msg void OnEditAccount();
    afx_msg void OnPasswordChange();
    afx_msg void OnHints();
    DECLARE_MESSAGE_MAP()

private:
    CDlgConnProps(const CDlgConnProps&) = delete;
    CDlgConnProps& operator=(const CDlgConnProps&) = delete;

    void ApplyAreaCodeRule(BOOL bFocus);
    void ApplySavePasswordRule(BOOL bFocus);
    void ShowAccountControls(BOOL bAccountMode);
    void FillAccounts();
    void UpdateAccountFields();
    void Show(int nId, BOOL bShow);
    void Enable(int nId, BOOL bEnable);
    // Shows the message, puts the focus on the field; always FALSE.
    BOOL Refuse(UINT nStringId, int nFieldId);
    BOOL IsNameTaken(const CString& strName) const;

    IConnMgrDlgHost* m_pHost;
    CDialStringEdit m_editPhone;
    CComboBox m_comboAccount;
    CString m_strOpeningName;
    // The password belongs to the modem's own account and is not edited.
    BOOL m_bPasswordLocked;
};
