#include "DlgUpdate.h"

BEGIN_MESSAGE_MAP(CDlgUpdate, CDlgNotYet)
    ON_BN_CLICKED(IDNO, OnNo)
END_MESSAGE_MAP()

BOOL CDlgUpdate::OnInitDialog()
{
    CDlgNotYet::OnInitDialog();
    CheckDlgButton(IDC_UPDATE_AUTO_CHECK, m_bAutoCheck ? BST_CHECKED : BST_UNCHECKED);
    // No asks only about a found update.
    if (CWnd* pNo = GetDlgItem(IDNO))
        pNo->ShowWindow(m_nMode == 1 ? SW_SHOW : SW_HIDE);
    return TRUE;
}

void CDlgUpdate::ReadBox()
{
    m_bAutoCheck = IsDlgButtonChecked(IDC_UPDATE_AUTO_CHECK) == BST_CHECKED;
}

void CDlgUpdate::OnOK()
{
    ReadBox();
    CDlgNotYet::OnOK();
}

void CDlgUpdate::OnNo()
{
    ReadBox();
    EndDialog(IDNO);
}
