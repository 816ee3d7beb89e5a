/*
 * Moves one pair of numbers between members and edits. Opening fills the edits and caption from
 * the members; OK parses the edits back into them, while Cancel leaves them as they were.
 */
#include "DlgSidNid.h"

#include <stdlib.h>

namespace {

const int kMaxDigits = 5;

void ShowValue(CWnd* pDlg, int nId, long nValue)
{
    CString text;
    // 0 is a real value and shows as "0"; -1 leaves the text empty.
    if (nValue != -1)
        text.Format("%d", (int)nValue);
    pDlg->SetDlgItemText(nId, text);
}

long ReadValue(CWnd* pDlg, int nId)
{
    CString text;
    pDlg->GetDlgItemText(nId, text);
    return text.IsEmpty() ? -1 : atol(text);
}

}  // namespace

CDlgSidNid::CDlgSidNid(CWnd* pParent) : CDialog(IDD, pParent), m_nNid(-1), m_nSid(-1), m_nPair(1)
{
}

BOOL CDlgSidNid::OnInitDialog()
{
    CDialog::OnInitDialog();
    SendDlgItemMessage(IDC_SIDNID_SID, EM_LIMITTEXT, kMaxDigits, 0);
    SendDlgItemMessage(IDC_SIDNID_NID, EM_LIMITTEXT, kMaxDigits, 0);
    ShowValue(this, IDC_SIDNID_SID, m_nSid);
    ShowValue(this, IDC_SIDNID_NID, m_nNid);
    CString format, caption;
    format.LoadString(IDS_SIDNID_CAPTION);
    caption.Format(format, m_nPair);
    SetWindowText(caption);
    if (CWnd* pSid = GetDlgItem(IDC_SIDNID_SID))
        pSid->SetFocus();
    // FALSE keeps the focus set above; TRUE would let Windows choose the control.
    return FALSE;
}

void CDlgSidNid::OnOK()
{
    m_nSid = ReadValue(this, IDC_SIDNID_SID);
    m_nNid = ReadValue(this, IDC_SIDNID_NID);
    CDialog::OnOK();
}
