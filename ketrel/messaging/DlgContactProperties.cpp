// The contact form: names, numbers and addresses, refused while both names
// are empty, while nothing else is filled in, or while a number is an
// activation number.
#include "DlgContactProperties.h"

#include "ContactStruct.h"
#include "Utility.h"
#include "resource.h"

// Edits the thirteen text fields of one contact and hands them back only when they pass the
// checks. OnInitDialog fills the edits from m_fields; OnOK reads them into a local array, lets
// Validate trim and check it, and copies it back on success, so a refusal leaves m_fields as it
// was. A field's number is its index in s_editIds and in both arrays, which is how Validate can
// name the edit to focus.
const UINT CDlgContactProperties::s_editIds[kFields] = {
    IDC_CONTACT_FIRST,  IDC_CONTACT_LAST,   IDC_CONTACT_BUSINESS, IDC_CONTACT_BUSINESS2, IDC_CONTACT_HOME,
    IDC_CONTACT_HOME2,  IDC_CONTACT_MOBILE, IDC_CONTACT_PAGER,    IDC_CONTACT_WORKFAX,   IDC_CONTACT_HOMEFAX,
    IDC_CONTACT_EMAIL1, IDC_CONTACT_EMAIL2, IDC_CONTACT_EMAIL3};

BEGIN_MESSAGE_MAP(CDlgContactProperties, CDialog)
    ON_BN_CLICKED(IDC_CONTACT_HINTS, &CDlgContactProperties::OnHints)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CDlgContactProperties::CDlgContactProperties(CWnd* pParent) : CDialog(IDD, pParent) {}

// The checks run in order and the first failure is reported. The array is taken by reference, so
// the trimmed texts reach the caller: a first name of two spaces comes back empty and counts as
// missing.
UINT CDlgContactProperties::Validate(CString (&fields)[kFields], int* pnFocusField)
{
    for (CString& field : fields) {
        field.TrimLeft();
        field.TrimRight();
    }
    *pnFocusField = CContactStruct::kFirstName;
    if (fields[CContactStruct::kFirstName].IsEmpty() && fields[CContactStruct::kLastName].IsEmpty())
        return IDS_PB_NAME_EMPTY;
    BOOL bAny = FALSE;
    // Runs to kFields, past the phone numbers, so an e-mail address alone is enough.
    for (int i = CContactStruct::kFirstPhone; i < kFields; ++i)
        bAny = bAny || !fields[i].IsEmpty();
    if (!bAny) {
        *pnFocusField = CContactStruct::kFirstPhone;
        return IDS_PB_NOTHING_ENTERED;
    }
    for (int i = CContactStruct::kFirstPhone; i <= CContactStruct::kLastPhone; ++i) {
        if (!fields[i].IsEmpty() && CUtility::IsOtaspNumber(fields[i])) {
            *pnFocusField = i;
            return IDS_PB_INVALID_NUMBER;
        }
    }
    return 0;
}

BOOL CDlgContactProperties::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < kFields; ++i)
        SetDlgItemText(s_editIds[i], m_fields[i]);
    GetDlgItem(IDC_CONTACT_FIRST)->SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // first control in tab order.
    return FALSE;
}

void CDlgContactProperties::OnOK()
{
    CString fields[kFields];
    for (int i = 0; i < kFields; ++i)
        GetDlgItemText(s_editIds[i], fields[i]);
    int focus = 0;
    UINT nMessage = Validate(fields, &focus);
    if (nMessage) {
        CEdit* pEdit = (CEdit*)GetDlgItem(s_editIds[focus]);
        pEdit->SetFocus();
        if (nMessage == IDS_PB_INVALID_NUMBER) {
            // Selects the whole number so that typing replaces it.
            pEdit->SetSel(0, -1);
            pEdit->SendMessage(EM_SCROLLCARET);
        }
        CUtility::AppMessageBoxId(nMessage, m_hWnd, MB_OK | MB_ICONEXCLAMATION);
        // Without EndDialog the form stays open with the user's texts.
        return;
    }
    for (int i = 0; i < kFields; ++i)
        m_fields[i] = fields[i];
    EndDialog(IDOK);
}

void CDlgContactProperties::OnHints()
{
    CUtility::GetInstance()->ShowHelpTopic(IDD, TRUE);
}

BOOL CDlgContactProperties::OnHelpInfo(HELPINFO*)
{
    OnHints();
    return TRUE;
}
