// Account Configuration: the user's view of one Mobile IP account (user
// address, password and whether it is remembered, the home agents). The
// caller resets and fills the account, runs the dialog and writes the
// account back after IDOK; the dialog writes nothing itself.
#pragma once

#include <afxwin.h>

#include "DatMIP.h"
#include "MipAccountForms.h"
#include "resource.h"

class CDlgAcctConfig : public CDialog {
public:
    enum { IDD = IDD_ACCT_CONFIG };
    explicit CDlgAcctConfig(CWnd* pParent = NULL);

    void ResetAccount();
    MipProfile m_account;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void UpdateEnabling();
    void OnHints();
};
