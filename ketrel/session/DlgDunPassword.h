// "Enter Password": asks for a connection's password before it is dialled.
// The caller sets the prompt and the user name and reads the password and
// the save choice after OK.
#pragma once

#include <afxwin.h>

class CDlgDunPassword : public CDialog {
public:
    enum { IDD = 156 };

    explicit CDlgDunPassword(CWnd* pParent = NULL);
    ~CDlgDunPassword() override;

    CString m_strUserName;
    CString m_strPassword;
    CString m_strPrompt;
    int m_bSavePassword;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CDlgDunPassword(const CDlgDunPassword&) = delete;
    CDlgDunPassword& operator=(const CDlgDunPassword&) = delete;

    CEdit m_editUserName;
    CEdit m_editPassword;
};
