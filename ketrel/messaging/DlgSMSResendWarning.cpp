// The re-send warning; see DlgSMSResendWarning.h.
#include "DlgSMSResendWarning.h"

#include "DlgSMSOut.h"
#include "app/Utility.h"
#include "resource.h"

// Continue, Cancel and the close box all end in Report, which hides the dialog and hands the
// result to the owner.
BEGIN_MESSAGE_MAP(CDlgSMSResendWarning, CDialog)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgSMSResendWarning::CDlgSMSResendWarning(CDlgSMSOut* pOwner) : CDialog(IDD, NULL), m_pOwner(pOwner), m_bAll(FALSE)
{
}

BOOL CDlgSMSResendWarning::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_all.SubclassDlgItem(IDC_RESEND_ALL, this);
    m_failed.SubclassDlgItem(IDC_RESEND_FAILED, this);
    SetWindowText(CUtility::GetAppTitle());
    m_failed.SetCheck(BST_CHECKED);
    m_all.SetCheck(BST_UNCHECKED);
    if (m_pOwner) {
        // Disabling the owner is what makes this modeless dialog act as a modal one; Report must
        // enable it again.
        m_pOwner->EnableWindow(FALSE);
        CenterWindow(m_pOwner);
    }
    return TRUE;
}

void CDlgSMSResendWarning::OnOK()
{
    // Read before Report, since the owner deletes the dialog there.
    m_bAll = m_all.GetCheck() == BST_CHECKED;
    Report(IDOK);
}

void CDlgSMSResendWarning::OnCancel()
{
    Report(IDCANCEL);
}

void CDlgSMSResendWarning::OnClose()
{
    Report(IDCANCEL);
}

void CDlgSMSResendWarning::Report(int nResult)
{
    ShowWindow(SW_HIDE);
    if (!m_pOwner)
        return;
    // Enabled before it is activated, because a disabled window cannot take the user's input.
    m_pOwner->EnableWindow(TRUE);
    m_pOwner->SetActiveWindow();
    // The owner destroys and deletes this dialog.
    m_pOwner->CloseResendWarning(nResult);
}
