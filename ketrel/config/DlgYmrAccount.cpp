/*
 * Runs three account dialogs through one base class, which fills the shared controls, keeps the OK
 * button current and reads the edits back. Each derived OnInitDialog calls the base first, adds
 * its own values and then calls UpdateOk, because the base leaves that to it. Every later edit
 * change comes through OnCommand to the same test, and OnOK repeats it before the members are
 * changed.
 */
#include "DlgYmrAccount.h"

#include "QeYmrHelper.h"
#include "app/AppData.h"

CDlgYmrBase::CDlgYmrBase(UINT nIdd, const CQeYmrHelper& helper, CWnd* pParent)
    : CDialog(nIdd, pParent), m_helper(helper)
{
}

CString CDlgYmrBase::Text(UINT nId)
{
    CString text;
    GetDlgItemText(nId, text);
    return text;
}

BOOL CDlgYmrBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (UINT nBold = BoldWordId())
        if (CWnd* pWord = GetDlgItem(nBold))
            if (g_pAppData && g_pAppData->m_pFontSansBold)
                pWord->SetFont(g_pAppData->m_pFontSansBold);
    if (m_helper.HasRemoteAccess()) {
        SetWindowText(m_helper.Realm());
        // The GetDlgItem test lets one loop serve dialogs with and without a confirmation edit.
        for (UINT nId : {IDC_YMR_USER, IDC_YMR_CONFIRM})
            if (GetDlgItem(nId))
                SendDlgItemMessage(nId, EM_LIMITTEXT, m_helper.UserLimit(), 0);
        SetDlgItemText(IDC_YMR_USER, m_strUser);
        if (BoldWordId())
            SetDlgItemText(IDC_YMR_HELP, m_helper.SupportText());
    }
    return TRUE;
}

BOOL CDlgYmrBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Setting an edit's text from the program also sends EN_CHANGE, so this can run while
    // OnInitDialog is still filling the controls.
    if (HIWORD(wParam) == EN_CHANGE)
        UpdateOk();
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgYmrBase::UpdateOk()
{
    if (CWnd* pOk = GetDlgItem(IDOK))
        pOk->EnableWindow(m_helper.HasRemoteAccess() && IsComplete());
}

// Enter reaches here even while OK is disabled: the same rule holds.
void CDlgYmrBase::OnOK()
{
    if (!m_helper.HasRemoteAccess() || !IsComplete())
        return;
    // The edits are read before CDialog::OnOK ends the dialog. A refused OK returns above and
    // leaves the members untouched.
    m_strUser = m_helper.BuildNai(Text(IDC_YMR_USER));
    ReadPasswords();
    CDialog::OnOK();
}

BOOL CDlgYmrLogon::OnInitDialog()
{
    CDlgYmrBase::OnInitDialog();
    // A user name given by the caller is fixed, so typing starts at the password. FALSE below
    // keeps that focus.
    if (m_helper.HasRemoteAccess() && !m_strUser.IsEmpty()) {
        SendDlgItemMessage(IDC_YMR_USER, EM_SETREADONLY, TRUE, 0);
        if (CWnd* pPassword = GetDlgItem(IDC_YMR_PASSWORD)) {
            pPassword->SetFocus();
            UpdateOk();
            return FALSE;
        }
    }
    UpdateOk();
    return TRUE;
}

BOOL CDlgYmrLogon::IsComplete()
{
    // The password edit takes no part in this test.
    return m_helper.CanLogon(Text(IDC_YMR_USER));
}

BOOL CDlgYmrUser::OnInitDialog()
{
    CDlgYmrBase::OnInitDialog();
    if (m_helper.HasRemoteAccess())
        SetDlgItemText(IDC_YMR_CONFIRM, m_strConfirm);
    UpdateOk();
    return TRUE;
}

BOOL CDlgYmrUser::IsComplete()
{
    return m_helper.CanSetUser(Text(IDC_YMR_USER), Text(IDC_YMR_CONFIRM));
}

BOOL CDlgYmrNewAccount::OnInitDialog()
{
    CDlgYmrBase::OnInitDialog();
    if (m_helper.HasRemoteAccess())
        SetDlgItemText(IDC_YMR_CONFIRM, m_strConfirm);
    UpdateOk();
    return TRUE;
}

BOOL CDlgYmrNewAccount::IsComplete()
{
    return m_helper.CanCreateAccount(Text(IDC_YMR_USER), Text(IDC_YMR_CONFIRM), Text(IDC_YMR_NEW_PASSWORD),
                                     Text(IDC_YMR_PASSWORD_CONFIRM));
}

void CDlgYmrNewAccount::ReadPasswords()
{
    m_strPassword = Text(IDC_YMR_NEW_PASSWORD);
    m_strPasswordConfirm = Text(IDC_YMR_PASSWORD_CONFIRM);
}
