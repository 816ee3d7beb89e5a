/*
 * Runs a one-line entry whose text passes through m_strCode: OnInitDialog puts it in the edit,
 * OnOK copies it back, and OnCancel and the destructor overwrite it. The display options are read
 * once, in OnInitDialog, so they must be set before the dialog runs.
 */
#include "DlgCodePrompt.h"

#include <vector>

namespace {

// Emptying alone need not clear the characters in memory. SetAt keeps the stored length, so
// writing zeros does not shorten the loop.
void Wipe(CString& text)
{
    for (int i = 0; i < text.GetLength(); i++)
        text.SetAt(i, '\0');
    text.Empty();
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCodePrompt, CDialog)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgCodePrompt::CDlgCodePrompt(CWnd* pParent)
    : CDialog(IDD, pParent), m_bPassword(1), m_bDigitsOnly(0), m_nMaxChars(0)
{
}

CDlgCodePrompt::~CDlgCodePrompt()
{
    Wipe(m_strCode);
}

BOOL CDlgCodePrompt::OnInitDialog()
{
    CDialog::OnInitDialog();
    CEdit* pEntry = static_cast<CEdit*>(GetDlgItem(IDC_CODE_ENTRY));
    if (pEntry) {
        // The template's edit is a password edit; a plain entry takes the
        // mask character away again.
        pEntry->SendMessage(EM_SETPASSWORDCHAR, m_bPassword ? '*' : 0, 0);
        pEntry->SetWindowText(m_strCode);
        if (m_bDigitsOnly)
            pEntry->ModifyStyle(0, ES_NUMBER);
        if (m_nMaxChars != 0)
            pEntry->LimitText(m_nMaxChars);
    }
    SetWindowText(m_strCaption);
    SetDlgItemText(IDC_CODE_PROMPT_TEXT, m_strPrompt);
    CenterWindow();
    if (pEntry) {
        pEntry->SetFocus();
        // FALSE tells Windows to keep the focus just set on the entry.
        return FALSE;
    }
    return TRUE;
}

void CDlgCodePrompt::OnOK()
{
    if (CWnd* pEntry = GetDlgItem(IDC_CODE_ENTRY)) {
        int length = pEntry->GetWindowTextLength();
        std::vector<char> text(length + 1);
        pEntry->GetWindowText(text.data(), length + 1);
        m_strCode = text.data();
        SecureZeroMemory(text.data(), text.size());
    }
    CDialog::OnOK();
}

void CDlgCodePrompt::OnCancel()
{
    Wipe(m_strCode);
    SetDlgItemText(IDC_CODE_ENTRY, "");
    CDialog::OnCancel();
}

void CDlgCodePrompt::OnClose()
{
    EndDialog(IDCANCEL);
}
