/*
 * Asks for one code: the caller's fields go into the controls when the dialog opens, and OK copies
 * the entry back into m_strEntry, whose characters the destructor overwrites.
 */
#include "DlgCodePrompt.h"

#include <vector>

CDlgCodePrompt::CDlgCodePrompt(CWnd* pParent)
    : CDialog(IDD, pParent), m_bDigitsOnly(FALSE), m_nMaxLength(0)
{
}

CDlgCodePrompt::~CDlgCodePrompt()
{
    for (int i = 0; i < m_strEntry.GetLength(); i++)
        m_strEntry.SetAt(i, '\0');
}

BOOL CDlgCodePrompt::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    SetDlgItemText(IDC_CODE_PROMPT_TEXT, m_strPrompt);
    CEdit* pEntry = static_cast<CEdit*>(GetDlgItem(IDC_CODE_ENTRY));
    if (pEntry) {
        if (m_bDigitsOnly)
            pEntry->ModifyStyle(0, ES_NUMBER);
        if (m_nMaxLength > 0)
            pEntry->LimitText(m_nMaxLength);
        pEntry->SetWindowText(m_strEntry);
        pEntry->SetFocus();
        // FALSE keeps the focus just set; TRUE would let the dialog manager choose.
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
        m_strEntry = text.data();
        // A plain memset before the vector is freed could be optimised away.
        SecureZeroMemory(text.data(), text.size());
    }
    CDialog::OnOK();
}
