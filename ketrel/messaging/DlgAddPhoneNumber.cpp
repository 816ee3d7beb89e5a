// The value goes to the phone book's AddNumberToContact or CreateContact;
// the dialog only chooses where.
#include "DlgAddPhoneNumber.h"

#include "ContactStruct.h"
#include "DlgPhonebook.h"
#include "Utility.h"
#include "resource.h"

namespace {

// Collects one phone number or e-mail address, a target field and either an existing contact or a
// new name, and hands them to the phone book. The caller sets the value, and the mode where the
// defaults do not fit, before DoModal; OnInitDialog then builds the texts and the type list for
// that mode. The contact list is filled when it drops down or the contacts change, and the phone
// book's version is noted at that moment so that OnSave can tell whether the rows are still
// current. The radio buttons decide which controls are enabled and which path OnSave takes.
const UINT kPhoneTypes[] = {IDS_PB_TYPE_BUSINESS, IDS_PB_TYPE_BUSINESS2, IDS_PB_TYPE_HOME,    IDS_PB_TYPE_HOME2,
                            IDS_PB_TYPE_MOBILE,   IDS_PB_TYPE_PAGER,     IDS_PB_TYPE_WORKFAX, IDS_PB_TYPE_HOMEFAX};
const UINT kEmailTypes[] = {IDS_PB_TYPE_EMAIL1, IDS_PB_TYPE_EMAIL2, IDS_PB_TYPE_EMAIL3};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAddPhoneNumber, CDialog)
    ON_BN_CLICKED(IDC_ADDNUM_SAVE, &CDlgAddPhoneNumber::OnSave)
    ON_BN_CLICKED(IDC_ADDNUM_EXISTING, &CDlgAddPhoneNumber::OnExisting)
    ON_BN_CLICKED(IDC_ADDNUM_NEW, &CDlgAddPhoneNumber::OnNew)
    ON_CBN_DROPDOWN(IDC_ADDNUM_CONTACT, &CDlgAddPhoneNumber::OnContactDropDown)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CDlgAddPhoneNumber::CDlgAddPhoneNumber(CWnd* pParent) : CDialog(IDD, pParent), m_bEmailMode(0), m_bNewContact(0), m_nContactsVersion(0) {}

// Must be called before DoModal, since OnInitDialog reads both flags. The new-contact flag is
// reduced to 0 or 1 because it is kept in a BYTE: a BOOL of 256 stored as it is would become 0.
void CDlgAddPhoneNumber::SetMode(BOOL bEmail, BOOL bNewContact)
{
    m_bEmailMode = bEmail;
    m_bNewContact = bNewContact ? 1 : 0;
}

BOOL CDlgAddPhoneNumber::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_label.SubclassDlgItem(IDC_ADDNUM_LABEL, this);
    m_typeGroup.SubclassDlgItem(IDC_ADDNUM_TYPE_GROUP, this);
    m_hiddenEdit.SubclassDlgItem(IDC_ADDNUM_HIDDEN, this);
    m_lastName.SubclassDlgItem(IDC_CONTACT_LAST, this);
    m_firstName.SubclassDlgItem(IDC_CONTACT_FIRST, this);
    m_typeCombo.SubclassDlgItem(IDC_ADDNUM_TYPE, this);
    m_contactCombo.SubclassDlgItem(IDC_ADDNUM_CONTACT, this);
    m_radioExisting.SubclassDlgItem(IDC_ADDNUM_EXISTING, this);
    m_radioNew.SubclassDlgItem(IDC_ADDNUM_NEW, this);

    CString choose;
    choose.LoadString(IDS_PB_CHOOSE_CONTACT);
    m_contactCombo.AddString(choose);
    if (m_bNewContact) {
        m_radioNew.SetCheck(BST_CHECKED);
        ApplyState(TRUE);
    } else {
        CDlgPhonebook* pBook = CDlgPhonebook::GetInstance();
        // Opening on an existing contact needs an up-to-date phone book; when SyncIfNeeded returns
        // FALSE, the dialog ends as cancelled before its texts are set.
        if (pBook && !pBook->SyncIfNeeded(TRUE)) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
        if (!pBook)
            CDlgPhonebook::GetOrCreate();
        m_radioExisting.SetCheck(BST_CHECKED);
        ApplyState(FALSE);
    }
    SetWindowText("Add to Contacts");

    CString text;
    CString label;
    if (!m_bEmailMode) {
        label.LoadString(IDS_PB_PHONE_LABEL);
        // Formatted from the digits, whatever punctuation it came with.
        CString digits = m_strNumber;
        CUtility::RemoveChar(digits);
        text.Format("%s  %s", (LPCSTR)label, (LPCSTR)CUtility::FormatPhoneNumber(digits));
        for (UINT id : kPhoneTypes) {
            CString item;
            item.LoadString(id);
            m_typeCombo.AddString(item);
        }
    } else {
        CString caption;
        caption.LoadString(IDS_PB_ADD_EMAIL);
        SetWindowText(caption);
        label.LoadString(IDS_PB_EMAIL_LABEL);
        text.Format("%s  %s", (LPCSTR)label, (LPCSTR)m_strEmail);
        CString group;
        group.LoadString(IDS_PB_EMAIL_GROUP);
        m_typeGroup.SetWindowText(group);
        for (UINT id : kEmailTypes) {
            CString item;
            item.LoadString(id);
            m_typeCombo.AddString(item);
        }
    }
    m_label.SetWindowText(text);
    m_typeCombo.SetCurSel(0);
    m_contactCombo.SetCurSel(0);
    // ApplyState has already placed the focus; FALSE keeps the dialog manager from moving it to
    // the first control.
    return FALSE;
}

void CDlgAddPhoneNumber::ApplyState(BOOL bNew)
{
    m_contactCombo.EnableWindow(!bNew);
    m_firstName.EnableWindow(bNew);
    m_lastName.EnableWindow(bNew);
    if (bNew)
        m_firstName.SetFocus();
    else
        m_contactCombo.SetFocus();
}

// Reads the state the click left and gives the other button the opposite one, so that exactly one
// of the two is checked. If Existing turns out unchecked, New is checked and the name fields are
// enabled.
void CDlgAddPhoneNumber::OnExisting()
{
    BOOL bSelected = m_radioExisting.GetCheck() == BST_CHECKED;
    ApplyState(!bSelected);
    (bSelected ? m_radioNew : m_radioExisting).SetCheck(BST_UNCHECKED);
    if (!bSelected)
        m_radioNew.SetCheck(BST_CHECKED);
}

void CDlgAddPhoneNumber::OnNew()
{
    BOOL bSelected = m_radioNew.GetCheck() == BST_CHECKED;
    ApplyState(bSelected);
    (bSelected ? m_radioExisting : m_radioNew).SetCheck(BST_UNCHECKED);
    if (!bSelected)
        m_radioExisting.SetCheck(BST_CHECKED);
}

void CDlgAddPhoneNumber::RefillContacts(BOOL bSelectFirst)
{
    m_contactCombo.ResetContent();
    CString choose;
    choose.LoadString(IDS_PB_CHOOSE_CONTACT);
    // Row 0 is the prompt and contacts start at row 1, which is why OnSave refuses a selection
    // below 1.
    m_contactCombo.AddString(choose);
    if (CDlgPhonebook* pBook = CDlgPhonebook::GetInstance()) {
        m_nContactsVersion = pBook->GetContactsVersion();
        pBook->FillContactCombo(&m_contactCombo);
    }
    m_contactCombo.SetCurSel(bSelectFirst ? 0 : -1);
}

void CDlgAddPhoneNumber::OnContactDropDown()
{
    RefillContacts(TRUE);
}

// Closes the open list before the message, then refills it with nothing selected: -1 fails
// OnSave's test, so the user must choose again. Changes made while the message is up are still
// picked up, as the refill follows it.
void CDlgAddPhoneNumber::OnContactsChanged()
{
    m_contactCombo.ShowDropDown(FALSE);
    CString text;
    text.LoadString(IDS_PB_CONTACTS_CHANGED);
    ::MessageBoxA(m_hWnd, text, "", MB_OK | MB_ICONEXCLAMATION);
    RefillContacts(FALSE);
}

void CDlgAddPhoneNumber::ShowNotice(UINT nStringId)
{
    CString text;
    text.LoadString(nStringId);
    ::MessageBoxA(m_hWnd, text, "", MB_OK | MB_ICONEXCLAMATION);
}

void CDlgAddPhoneNumber::OnSave()
{
    int type = m_typeCombo.GetCurSel();
    BOOL bExisting = m_radioExisting.GetCheck() == BST_CHECKED;
    CString value = m_bEmailMode ? m_strEmail : m_strNumber;
    if (!m_bEmailMode)
        CUtility::RemoveChar(value);
    // The position in the type list is the offset into the contact's fields, so kPhoneTypes and
    // kEmailTypes must keep the field order. The fifth phone type, position 4, gives 2 + 4 = 6;
    // the second e-mail type gives 10 + 1 = 11. No phone type (-1) would give 1, a name field, so
    // both paths refuse it before field is used.
    int field = type + (m_bEmailMode ? CContactStruct::kFirstEmail : CContactStruct::kFirstPhone);
    UINT nNoType = m_bEmailMode ? IDS_PB_NO_EMAIL_TYPE : IDS_PB_NO_PHONE_TYPE;
    CDlgPhonebook* pBook = CDlgPhonebook::GetOrCreate();

    BOOL bDone = FALSE;
    if (bExisting) {
        int selected = m_contactCombo.GetCurSel();
        if (selected < 1) {
            ShowNotice(IDS_PB_NO_CONTACT);
            m_contactCombo.SetFocus();
            return;
        }
        if (type < 0) {
            ShowNotice(nNoType);
            m_typeCombo.SetFocus();
            return;
        }
        // The list was filled before the phone book was reread or re-sorted:
        // the user chooses again from the new one.
        if (pBook && pBook->GetContactsVersion() != m_nContactsVersion) {
            OnContactsChanged();
            return;
        }
        bDone = pBook && pBook->AddNumberToContact(value, (int)m_contactCombo.GetItemData(selected), field, this);
    } else {
        CString first;
        CString last;
        m_firstName.GetWindowText(first);
        m_lastName.GetWindowText(last);
        if (first.IsEmpty() && last.IsEmpty()) {
            ShowNotice(IDS_PB_NAME_EMPTY);
            return;
        }
        if (type < 0) {
            ShowNotice(nNoType);
            m_typeCombo.SetFocus();
            return;
        }
        bDone = pBook && pBook->CreateContact(first, last, value, field, this);
    }
    // Without a phone book, or when it returns FALSE, the dialog stays open with the entries as
    // they were.
    if (bDone)
        EndDialog(IDOK);
}

BOOL CDlgAddPhoneNumber::OnHelpInfo(HELPINFO*)
{
    CUtility::GetInstance()->ShowHelpTopic(IDD, TRUE);
    return TRUE;
}
