/*
 * Builds the page's heading, call text and document list from string resources, then clears the
 * edit's selection both at creation and on each Refresh.
 */
#include "DlgProvInfo.h"

BOOL CDlgProvInfo::OnInitDialog()
{
    CProvPage::OnInitDialog();
    CString format, text;
    format.LoadString(IDS_PROV_INFO_SKIP);
    text.Format(format, (LPCSTR)ProductName(), (LPCSTR)DeviceWord());
    SetDlgItemText(IDC_PROV_HEADING, text);
    format.LoadString(IDS_PROV_INFO_CALL);
    text.Format(format, (LPCSTR)ProductName(), (LPCSTR)DeviceWord());
    SetDlgItemText(IDC_PROV_TEXT, text);
    CString part;
    text.Empty();
    // The three parts are joined in this order with nothing added between them, so separators have
    // to come from the strings.
    for (UINT id : {IDS_PROV_INFO_LEAD, IDS_PROV_INFO_DOCUMENTS, IDS_PROV_INFO_REPRESENTATIVE}) {
        part.LoadString(id);
        text += part;
    }
    SetDlgItemText(IDC_PROV_INFO_EDIT, text);
    Deselect();
    return TRUE;
}

void CDlgProvInfo::Deselect()
{
    if (CWnd* pEdit = GetDlgItem(IDC_PROV_INFO_EDIT)) {
        // The caret goes to the start first; scrolling to it then brings the top of the text into
        // view.
        pEdit->SendMessage(EM_SETSEL, 0, 0);
        pEdit->SendMessage(EM_SCROLLCARET, 0, 0);
    }
}
