/*
 * Edits one account record, m_account, through a form object. OnInitDialog turns the record into
 * texts and puts them in the controls; OnOK collects the texts into a new form, validates it and
 * only then lets it change the record. In between, the home agent and remember buttons lead to
 * UpdateEnabling, which works from the current button states. The close request and the window's
 * own close end the dialog with IDCANCEL and leave the record untouched.
 */
#include "DlgAcctConfig.h"

#include "DlgMIPProfile.h"
#include "app/Utility.h"

namespace {

const int kUserLimit = 72, kPasswordLimit = 16;
const DWORD kHintsTopic = 138;
// The main window's request to its open windows to close.
const UINT kCloseRequest = WM_USER + 91;

const UINT kCustomOnly[] = {IDC_ACCT_ADDRESS1_LABEL, IDC_ACCT_ADDRESS2_LABEL, IDC_ACCT_PASSWORD_LABEL,
                            IDC_ACCT_HA_PASSWORD};

}  // namespace

CDlgAcctConfig::CDlgAcctConfig(CWnd* pParent) : CDialog(IDD, pParent)
{
    ResetAccount();
}

// Assigning a fresh MipProfile drops everything from an earlier account, so any values the caller
// wants shown must be filled in after this call. The modified mark is set last because the
// assignment replaces it.
void CDlgAcctConfig::ResetAccount()
{
    m_account = MipProfile();
    m_account.uModified = 1;
}

BOOL CDlgAcctConfig::OnInitDialog()
{
    CDialog::OnInitDialog();
    MipAccountForm form;
    form.Show(m_account);
    // EM_LIMITTEXT restrains typing, not text set by the program, so a longer stored user address
    // would still be shown whole.
    SendDlgItemMessage(IDC_ACCT_USER, EM_LIMITTEXT, kUserLimit, 0);
    SendDlgItemMessage(IDC_ACCT_PASSWORD, EM_LIMITTEXT, kPasswordLimit, 0);
    SendDlgItemMessage(IDC_ACCT_HA_PASSWORD, EM_LIMITTEXT, kPasswordLimit, 0);
    CheckRadioButton(IDC_ACCT_DEFAULT_HA, IDC_ACCT_CUSTOM_HA, IDC_ACCT_DEFAULT_HA);
    SetDlgItemText(IDC_ACCT_USER, form.strUser);
    SetDlgItemText(IDC_ACCT_PASSWORD, form.strPassword);
    SetDlgItemText(IDC_ACCT_HA_PASSWORD, form.strHaPassword);
    CheckDlgButton(IDC_ACCT_REMEMBER, form.bRemember ? BST_CHECKED : BST_UNCHECKED);
    PutOctets(this, g_nPrimaryOctetIds, form.primary);
    PutOctets(this, g_nSecondaryOctetIds, form.secondary);
    // Must come after the radio and check buttons are set, since the enabling is worked out from
    // them. With the default home agent chosen above, the address edits start disabled.
    UpdateEnabling();
    return TRUE;
}

void CDlgAcctConfig::UpdateEnabling()
{
    BOOL bCustom = IsDlgButtonChecked(IDC_ACCT_CUSTOM_HA) == BST_CHECKED;
    for (UINT nId : kCustomOnly)
        if (CWnd* pControl = GetDlgItem(nId))
            pControl->EnableWindow(bCustom);
    for (int i = 0; i < 4; ++i)
        for (const UINT* pIds : {g_nPrimaryOctetIds, g_nSecondaryOctetIds})
            if (CWnd* pOctet = GetDlgItem(pIds[i]))
                pOctet->EnableWindow(bCustom);
    if (CWnd* pPassword = GetDlgItem(IDC_ACCT_PASSWORD))
        pPassword->EnableWindow(IsDlgButtonChecked(IDC_ACCT_REMEMBER) == BST_CHECKED);
}

BOOL CDlgAcctConfig::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // BN_CLICKED is 0, so Enter and Escape also pass this test as IDOK and IDCANCEL; no case takes
    // them, and they go on to the base class, which calls OnOK or OnCancel.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_ACCT_DEFAULT_HA:
        case IDC_ACCT_CUSTOM_HA:
            UpdateEnabling();
            return TRUE;
        case IDC_ACCT_REMEMBER:
            UpdateEnabling();
            if (IsDlgButtonChecked(IDC_ACCT_REMEMBER) == BST_CHECKED)
                if (CWnd* pPassword = GetDlgItem(IDC_ACCT_PASSWORD))
                    pPassword->SetFocus();
            return TRUE;
        case IDC_ACCT_HINTS:
            OnHints();
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgAcctConfig::OnHints()
{
    if (CUtility* pUtility = CUtility::GetInstance())
        pUtility->ShowHelpTopic(kHintsTopic, TRUE);
}

LRESULT CDlgAcctConfig::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kCloseRequest:
    case WM_CLOSE:
        EndDialog(IDCANCEL);
        return 0;
    case WM_HELP:
        OnHints();
        return TRUE;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// The addresses are taken whichever home agent is chosen: with the default
// they are the ones shown at the start.
void CDlgAcctConfig::OnOK()
{
    MipAccountForm form;
    GetDlgItemText(IDC_ACCT_USER, form.strUser);
    GetDlgItemText(IDC_ACCT_PASSWORD, form.strPassword);
    GetDlgItemText(IDC_ACCT_HA_PASSWORD, form.strHaPassword);
    form.bRemember = IsDlgButtonChecked(IDC_ACCT_REMEMBER) == BST_CHECKED;
    GetOctets(this, g_nPrimaryOctetIds, form.primary);
    GetOctets(this, g_nSecondaryOctetIds, form.secondary);
    FormError error = form.Validate();
    if (!error.IsOk()) {
        ShowFormError(this, error);
        return;
    }
    // Reached only with a valid form; after a refusal the dialog stays open and m_account still
    // holds its earlier values.
    form.Read(m_account);
    CDialog::OnOK();
}
