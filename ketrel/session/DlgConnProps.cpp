// The Connection Properties rules: which fields can be edited for the
// carrier's entries, the area-code and save-password choices, the Mobile
// IP accounts, and the checks OK makes in the order the user meets them.
#include "DlgConnProps.h"

#include "CarrierEntries.h"
#include "IConnMgrDlgHost.h"
#include "IMipStore.h"
#include "app/AppData.h"
#include "app/DunItem2.h"
#include "app/ShuttingDown.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "resource.h"

#ifndef UM_CLOSE_REQUEST
// A modeless owner is closing: end the dialog with Cancel.
#define UM_CLOSE_REQUEST (WM_USER + 91)
#endif

namespace {

// The carrier whose own entries keep their name and number.
const int kFixedEntriesCarrier = 5;
// The carrier whose Mobile IP user name is not the user's to change.
const int kFixedNaiCarrier = 2;

// Reads a field without its leading and trailing white space, so one holding only blanks counts as
// empty in the checks of OnOK.
CString TrimmedText(CWnd* pDialog, int nId)
{
    CString text;
    pDialog->GetDlgItemText(nId, text);
    text.TrimLeft();
    text.TrimRight();
    return text;
}

}  // namespace

// EN_CHANGE of the password field also comes when the program sets the text, not just when the
// user types; OnInitDialog allows for that.
BEGIN_MESSAGE_MAP(CDlgConnProps, CDialog)
    ON_BN_CLICKED(IDC_CP_USE_AREA_CODE, OnUseAreaCode)
    ON_BN_CLICKED(IDC_CP_SAVE_PASSWORD, OnSavePassword)
    ON_CBN_SELCHANGE(IDC_CP_ACCOUNT, OnAccountChange)
    ON_BN_CLICKED(IDC_CP_HIDDEN_EDIT, OnEditAccount)
    ON_EN_CHANGE(IDC_CP_PASSWORD, OnPasswordChange)
    ON_BN_CLICKED(IDC_CM_HINTS, OnHints)
END_MESSAGE_MAP()

CDlgConnProps::CDlgConnProps(IConnMgrDlgHost* pHost, CWnd* pParent)
    : CDialog(IDD, pParent), m_bUsePrefix1(0), m_bUseAreaCode(0), m_bSavePassword(0), m_bExistingEntry(0),
      m_bSoftwareModem(0), m_bPasswordEdited(0), m_pHost(pHost), m_bPasswordLocked(FALSE)
{
}

CDlgConnProps::~CDlgConnProps()
{
    m_strPassword.Empty();
}

// Attaches two controls and moves no values. The fields are filled in OnInitDialog and read in
// OnOK, so UpdateData does not bring the members up to date.
void CDlgConnProps::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CM_PHONE, m_editPhone);
    DDX_Control(pDX, IDC_CP_ACCOUNT, m_comboAccount);
}

// Fills the controls from the caller's inputs and then applies the rules, from the general to the
// special. The order matters, since each later step may override what an earlier one enabled or
// showed.
BOOL CDlgConnProps::OnInitDialog()
{
    CDialog::OnInitDialog();
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    BOOL b1x = Is1xEntry(m_strEntryName);

    SetDlgItemText(IDC_CP_NAME, m_strEntryName);
    if (m_bExistingEntry)
        GetDlgItem(IDC_CP_NAME)->SendMessage(EM_SETREADONLY, TRUE, 0);
    GetDlgItem(IDC_CP_PASSWORD)->SendMessage(EM_LIMITTEXT, kMaxPassword, 0);
    SetDlgItemText(IDC_CP_AREA_CODE, m_strAreaCode);
    SetDlgItemText(IDC_CM_PHONE, m_strPhoneNumber);
    SetDlgItemText(IDC_CM_USER, m_strUserName);
    // A password that is not to be saved is not shown either; the field opens empty.
    SetDlgItemText(IDC_CP_PASSWORD, m_bSavePassword ? m_strPassword : CString());
    CheckDlgButton(IDC_CP_USE_1, m_bUsePrefix1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CP_USE_AREA_CODE, m_bUseAreaCode ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CP_SAVE_PASSWORD, m_bSavePassword ? BST_CHECKED : BST_UNCHECKED);
    // Kept for IsNameTaken, which must not take the entry's own name for a duplicate.
    m_strOpeningName = m_strEntryName;
    ApplyAreaCodeRule(FALSE);

    // This comes after ApplyAreaCodeRule, which would otherwise enable the prefix box again. With
    // the area-code box disabled, no later click can run that rule.
    if (pri.m_nCarrierId == kFixedEntriesCarrier && (b1x || IsQncEntry(m_strEntryName))) {
        for (int nId : {IDC_CP_NAME, IDC_CM_PHONE, IDC_CP_AREA_CODE})
            GetDlgItem(nId)->SendMessage(EM_SETREADONLY, TRUE, 0);
        Enable(IDC_CP_USE_1, FALSE);
        Enable(IDC_CP_USE_AREA_CODE, FALSE);
    }
    m_bPasswordLocked = pri.m_bDmu && b1x;
    // The box is ticked before the rule runs, because the rule empties the password field when it
    // finds the box clear.
    if (m_bPasswordLocked)
        CheckDlgButton(IDC_CP_SAVE_PASSWORD, BST_CHECKED);
    ApplySavePasswordRule(FALSE);

    BOOL bAccountMode = b1x && pri.m_bMobileIp;
    // In account mode the user name and password set above are replaced by those of the modem's
    // active profile.
    if (bAccountMode)
        FillAccounts();
    ShowAccountControls(bAccountMode);
    // Must stay last: filling the password field above has already raised EN_CHANGE and set the
    // flag, and the caller passes it on to the modem as the user's own edit.
    m_bPasswordEdited = 0;
    return TRUE;
}

// Shows either the account list or the plain user name field, never both. The list needs account
// mode, a profile store and more than one extra account enabled; otherwise there is nothing to
// choose between.
void CDlgConnProps::ShowAccountControls(BOOL bAccountMode)
{
    for (int nId : {IDC_CP_HIDDEN_ADD, IDC_CP_HIDDEN_EDIT, IDC_CP_HIDDEN_DELETE})
        Show(nId, FALSE);
    for (int nId : {IDC_CP_PASSWORD_LABEL, IDC_CP_PASSWORD, IDC_CP_SAVE_PASSWORD})
        Show(nId, TRUE);
    IMipStore* pMip = m_pHost ? m_pHost->GetMipStore() : NULL;
    BOOL bList = bAccountMode && pMip && !pMip->HasAtMostOneExtraEnabled();
    Show(IDC_CP_ACCOUNT_LABEL, bList);
    Show(IDC_CP_ACCOUNT, bList);
    Show(IDC_CP_USER_LABEL, !bList);
    Show(IDC_CM_USER, !bList);
}

// Lists the enabled profiles, selects the active one and then loads its user name and password. It
// can be called again at any time, since it starts by emptying the list.
void CDlgConnProps::FillAccounts()
{
    m_comboAccount.ResetContent();
    IMipStore* pMip = m_pHost ? m_pHost->GetMipStore() : NULL;
    if (pMip) {
        MipAccount active;
        BOOL bActive = pMip->GetActiveProfile(active);
        int nSelect = -1;
        // Counting starts at 1, so profile 0 is never offered.
        for (int nProfile = 1; nProfile < pMip->GetNumProfiles(); nProfile++) {
            MipAccount account;
            if (!pMip->GetProfile(nProfile, account) || account.wEnabled != 1)
                continue;
            int nIndex = m_comboAccount.AddString(account.strNai);
            // The row is not the profile number, as disabled profiles are skipped. With profiles 1
            // and 3 enabled and 2 disabled there are two rows, and their item data are 1 and 3.
            m_comboAccount.SetItemData(nIndex, (DWORD_PTR)nProfile);
            if (bActive && nProfile == active.nProfile)
                nSelect = nIndex;
        }
        // Stays -1, which clears the selection, when the active profile is not among the rows
        // listed.
        m_comboAccount.SetCurSel(nSelect);
    }
    UpdateAccountFields();
}

// Loads the fields from the active profile as the store reports it, not from the selected row, so
// they show what the modem really uses.
void CDlgConnProps::UpdateAccountFields()
{
    IMipStore* pMip = m_pHost ? m_pHost->GetMipStore() : NULL;
    MipAccount account;
    if (!pMip || !pMip->GetActiveProfile(account) || account.wEnabled == 0) {
        SetDlgItemText(IDC_CM_USER, "");
        Enable(IDC_CM_USER, TRUE);
        SetDlgItemText(IDC_CP_PASSWORD, "");
        // Nothing to keep: the box is cleared too, so that the rule below
        // leaves the password field disabled.
        CheckDlgButton(IDC_CP_SAVE_PASSWORD, BST_UNCHECKED);
        Enable(IDC_CP_SAVE_PASSWORD, FALSE);
    } else {
        // Filled even while the account list stands in its place, because OnOK reads the user name
        // from this field.
        SetDlgItemText(IDC_CM_USER, account.strNai);
        Enable(IDC_CM_USER, g_pAppData->m_prefs.m_pri.m_nCarrierId != kFixedNaiCarrier);
        SetDlgItemText(IDC_CP_PASSWORD, account.strPassword);
        Enable(IDC_CP_SAVE_PASSWORD, !m_bPasswordLocked);
        // The box follows the stored password: an empty one clears it, and the rule below then
        // disables the password field. A locked password keeps the box ticked whatever the profile
        // holds.
        CheckDlgButton(IDC_CP_SAVE_PASSWORD,
                       m_bPasswordLocked || !account.strPassword.IsEmpty() ? BST_CHECKED : BST_UNCHECKED);
    }
    ApplySavePasswordRule(FALSE);
}

// Takes the choice from the check box and makes the other controls follow. The prefix 1 goes only
// with an area code, so its box is cleared along with it. bFocus is TRUE only for a click, so that
// opening the dialog does not move the focus.
void CDlgConnProps::ApplyAreaCodeRule(BOOL bFocus)
{
    m_bUseAreaCode = IsDlgButtonChecked(IDC_CP_USE_AREA_CODE) == BST_CHECKED;
    Enable(IDC_CP_AREA_CODE, m_bUseAreaCode);
    Enable(IDC_CP_USE_1, m_bUseAreaCode);
    if (!m_bUseAreaCode)
        CheckDlgButton(IDC_CP_USE_1, BST_UNCHECKED);
    else if (bFocus)
        GotoDlgCtrl(GetDlgItem(IDC_CP_AREA_CODE));
}

// Takes the choice from the check box, so callers must set the box first. Clearing it empties the
// password field at once, and ticking it again does not bring the text back.
void CDlgConnProps::ApplySavePasswordRule(BOOL bFocus)
{
    m_bSavePassword = IsDlgButtonChecked(IDC_CP_SAVE_PASSWORD) == BST_CHECKED;
    if (!m_bSavePassword)
        SetDlgItemText(IDC_CP_PASSWORD, "");
    // The field can be edited only when the password is to be saved and is not locked.
    Enable(IDC_CP_PASSWORD, m_bSavePassword && !m_bPasswordLocked);
    Enable(IDC_CP_PASSWORD_LABEL, !m_bPasswordLocked);
    if (m_bPasswordLocked)
        Enable(IDC_CP_SAVE_PASSWORD, FALSE);
    if (m_bSavePassword && bFocus)
        GotoDlgCtrl(GetDlgItem(IDC_CP_PASSWORD));
}

void CDlgConnProps::OnUseAreaCode()
{
    ApplyAreaCodeRule(TRUE);
}

void CDlgConnProps::OnSavePassword()
{
    ApplySavePasswordRule(TRUE);
}

// Makes the picked account the modem's active profile at once, not on OK, so Cancel does not undo
// it.
void CDlgConnProps::OnAccountChange()
{
    IMipStore* pMip = m_pHost ? m_pHost->GetMipStore() : NULL;
    int nIndex = m_comboAccount.GetCurSel();
    if (!pMip || nIndex < 0)
        return;
    // If the store refuses, the list is filled again so that its selection goes back to the
    // profile that is still active.
    if (!pMip->SetActiveProfile((int)m_comboAccount.GetItemData(nIndex)))
        FillAccounts();
    // pMip came from m_pHost, so the host cannot be NULL here.
    m_pHost->FillMipProfiles();
    UpdateAccountFields();
}

void CDlgConnProps::OnEditAccount()
{
    IMipStore* pMip = m_pHost ? m_pHost->GetMipStore() : NULL;
    int nIndex = m_comboAccount.GetCurSel();
    if (!pMip || nIndex < 0)
        return;
    BOOL bWritten = pMip->EditAccount((int)m_comboAccount.GetItemData(nIndex), this);
    // The exit ends the account dialog and frees the host.
    if (IsShuttingDown() || !bWritten)
        return;
    // The edit may have changed the account's name or whether it is enabled, so the rows are
    // rebuilt and not just the fields.
    FillAccounts();
    m_pHost->FillMipProfiles();
}

void CDlgConnProps::OnPasswordChange()
{
    m_bPasswordEdited = 1;
}

void CDlgConnProps::OnHints()
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(IDD, TRUE);
}

// A new name must differ from each entry in the list, ignoring case. The name the dialog opened
// with is let through first, as it is usually in the list itself.
BOOL CDlgConnProps::IsNameTaken(const CString& strName) const
{
    if (strName.CompareNoCase(m_strOpeningName) == 0)
        return FALSE;
    const CObArray& list = g_pAppData->m_dunEntryList;
    for (INT_PTR i = 0; i < list.GetSize(); i++) {
        if (((CDunItem2*)list.GetAt(i))->m_strName.CompareNoCase(strName) == 0)
            return TRUE;
    }
    return FALSE;
}

BOOL CDlgConnProps::Refuse(UINT nStringId, int nFieldId)
{
    CUtility::AppMessageBoxId(nStringId, GetSafeHwnd(), MB_OK | MB_ICONINFORMATION);
    GotoDlgCtrl(GetDlgItem(nFieldId));
    return FALSE;
}

// Checks the fields in order: area code, name, unique name, phone number, user name. The first
// failure shows its message, moves the focus to the field and leaves the dialog open.
void CDlgConnProps::OnOK()
{
    m_bUsePrefix1 = IsDlgButtonChecked(IDC_CP_USE_1) == BST_CHECKED;
    m_bUseAreaCode = IsDlgButtonChecked(IDC_CP_USE_AREA_CODE) == BST_CHECKED;
    m_bSavePassword = IsDlgButtonChecked(IDC_CP_SAVE_PASSWORD) == BST_CHECKED;
    CString strName = TrimmedText(this, IDC_CP_NAME);
    CString strAreaCode = TrimmedText(this, IDC_CP_AREA_CODE);
    // An empty area code is refused only when it is to be used.
    if (m_bUseAreaCode && strAreaCode.IsEmpty())
        return (void)Refuse(IDS_ENTER_AREA_CODE, IDC_CP_AREA_CODE);
    CString strPhone = TrimmedText(this, IDC_CM_PHONE);
    if (strName.IsEmpty())
        return (void)Refuse(IDS_ENTER_NAME, IDC_CP_NAME);
    if (IsNameTaken(strName))
        return (void)Refuse(IDS_ENTER_UNIQUE_NAME, IDC_CP_NAME);
    CString strUser = TrimmedText(this, IDC_CM_USER);
    CString strPassword = TrimmedText(this, IDC_CP_PASSWORD);
    if (strPhone.IsEmpty())
        return (void)Refuse(IDS_ENTER_PHONE_NUMBER, IDC_CM_PHONE);
    if (strUser.IsEmpty())
        return (void)Refuse(IDS_ENTER_NAME, IDC_CM_USER);
    if (!m_bSavePassword)
        strPassword.Empty();

    // The text members change only after all checks have passed, so a refused OK leaves the
    // caller's strings untouched. The three choices above are set earlier.
    m_strEntryName = strName;
    m_strAreaCode = strAreaCode;
    m_strPhoneNumber = strPhone;
    m_strUserName = strUser;
    m_strPassword = strPassword;
    EndDialog(IDOK);
}

LRESULT CDlgConnProps::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_CLOSE_REQUEST:
    case WM_CLOSE:
        // Both kinds of close count as Cancel, so the caller writes nothing to the entry or the
        // modem.
        EndDialog(IDCANCEL);
        return TRUE;
    case WM_HELP:
        OnHints();
        return TRUE;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CDlgConnProps::Show(int nId, BOOL bShow)
{
    GetDlgItem(nId)->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDlgConnProps::Enable(int nId, BOOL bEnable)
{
    GetDlgItem(nId)->EnableWindow(bEnable);
}
