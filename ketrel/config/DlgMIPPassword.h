// The password of the active Mobile IP profile, asked before a Mobile IP
// data call: given to the modem for the session, or remembered as the
// profile's MN-AAA secret. IDOK after the profile was written; IDCANCEL
// otherwise, and the caller does not dial.
#pragma once

#include <afxwin.h>

#include "resource.h"

class CDlgMIPPassword : public CDialog {
public:
    enum { IDD = IDD_MIP_PASSWORD };
    explicit CDlgMIPPassword(CWnd* pParent = NULL) : CDialog(IDD, pParent) {}

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enter comes as IDOK; the dialog's OK button is its own.
    void OnOK() override { OnPasswordOk(); }
    void OnPasswordOk();
    void UpdateOk();
};
