// The three corporate account dialogs of the remote-access flow: logon
// (user name and password), the user name associated with the card for good,
// and a new account with both confirmed. One small family in one file: they
// share the realm caption, the user-name limit and the OK rule's shape; what
// OK allows is the helper's to decide. The caller sets the members, runs the
// dialog and reads them back after IDOK, the user name completed to an NAI.
#pragma once

#include <afxwin.h>

#include "resource.h"

class CQeYmrHelper;

class CDlgYmrBase : public CDialog {
public:
    CDlgYmrBase(UINT nIdd, const CQeYmrHelper& helper, CWnd* pParent);

    CString m_strUser;
    CString m_strPassword;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    // Whether the edits as they stand allow OK.
    virtual BOOL IsComplete() = 0;
    // The bold word of the note, or 0 for none.
    virtual UINT BoldWordId() const { return 0; }
    virtual void ReadPasswords() {}
    CString Text(UINT nId);
    void UpdateOk();

    const CQeYmrHelper& m_helper;
};

class CDlgYmrLogon : public CDlgYmrBase {
public:
    enum { IDD = IDD_YMR_LOGON };
    CDlgYmrLogon(const CQeYmrHelper& helper, CWnd* pParent = NULL) : CDlgYmrBase(IDD, helper, pParent) {}

protected:
    BOOL OnInitDialog() override;
    BOOL IsComplete() override;
    void ReadPasswords() override { m_strPassword = Text(IDC_YMR_PASSWORD); }
};

class CDlgYmrUser : public CDlgYmrBase {
public:
    enum { IDD = IDD_YMR_USER };
    CDlgYmrUser(const CQeYmrHelper& helper, CWnd* pParent = NULL) : CDlgYmrBase(IDD, helper, pParent) {}

    CString m_strConfirm;

protected:
    BOOL OnInitDialog() override;
    BOOL IsComplete() override;
    UINT BoldWordId() const override { return IDC_YMR_BOLD; }
};

class CDlgYmrNewAccount : public CDlgYmrBase {
public:
    enum { IDD = IDD_YMR_NEW_ACCOUNT };
    CDlgYmrNewAccount(const CQeYmrHelper& helper, CWnd* pParent = NULL) : CDlgYmrBase(IDD, helper, pParent) {}

    CString m_strConfirm;
    CString m_strPasswordConfirm;

protected:
    BOOL OnInitDialog() override;
    BOOL IsComplete() override;
    UINT BoldWordId() const override { return IDC_YMR_BOLD_NEW; }
    void ReadPasswords() override;
};
