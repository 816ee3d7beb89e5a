// The password field is masked; the dialog has no help of its own.
#include "DlgDunPassword.h"

#include "resource.h"

CDlgDunPassword::CDlgDunPassword(CWnd* pParent) : CDialog(IDD, pParent), m_bSavePassword(0) {}

CDlgDunPassword::~CDlgDunPassword()
{
    m_strPassword.Empty();
}

void CDlgDunPassword::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CM_USER, m_editUserName);
    DDX_Control(pDX, IDC_CP_PASSWORD, m_editPassword);
    // The prompt and the save choice travel by data exchange; the user name and password are moved
    // by hand.
    DDX_Text(pDX, IDC_PW_PROMPT, m_strPrompt);
    DDX_Check(pDX, IDC_CP_SAVE_PASSWORD, m_bSavePassword);
}

BOOL CDlgDunPassword::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The edit control is attached only by the base call above, so the text is set after it.
    m_editUserName.SetWindowText(m_strUserName);
    return TRUE;
}

void CDlgDunPassword::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The password is taken exactly as typed, blanks included. The user name is not read back, so
    // a change to it does not reach the caller.
    m_editPassword.GetWindowText(m_strPassword);
    EndDialog(IDOK);
}

LRESULT CDlgDunPassword::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_HELP:
        return TRUE;
    case WM_CLOSE:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}
