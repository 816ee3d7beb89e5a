// The Connection Manager dialog. Credentials (the Mobile IP account and
// the Simple IP or PAP ones) go to the modem only after the phone-book
// entry took them, so the modem and the entry never differ.
#include "DlgConnMgr.h"

#include "CarrierEntries.h"
#include "DlgConnProps.h"
#include "DunLayer.h"
#include "IMipStore.h"
#include "app/AppData.h"
#include "app/CtrlGroupList.h"
#include "app/DunItem2.h"
#include "app/Utility.h"
#include "resource.h"

#ifndef UM_CLOSE_REQUEST
// A modeless owner is closing: end the dialog with Cancel.
#define UM_CLOSE_REQUEST (WM_USER + 91)
#endif

namespace {

const int kButtonGap = 4;
// The carrier whose Mobile IP user name is not the user's to change.
const int kFixedNaiCarrier = 2;
// CDlgConnProps never touches the country code, so this value passes through the dialog unchanged
// and reaches both DunSetEntry and the list item.
const char kDefaultCountryCode[] = "1";

// Returns a reference into the live preferences, so each call sees the current value and nothing
// has to be refreshed after a change.
const PriValues& Pri()
{
    return g_pAppData->m_prefs.m_pri;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgConnMgr, CDialog)
    ON_BN_CLICKED(IDC_CM_PROPERTIES, OnProperties)
    ON_BN_CLICKED(IDC_CM_SET_DEFAULT, OnSetDefault)
    ON_BN_CLICKED(IDC_CM_CONNECT, OnConnect)
    ON_BN_CLICKED(IDC_CM_HINTS, OnHints)
    ON_LBN_SELCHANGE(IDC_CM_LIST, OnSelChange)
END_MESSAGE_MAP()

CDlgConnMgr::CDlgConnMgr(CWnd* pOwner, IConnMgrDlgHost* pHost)
    : CDialog(IDD, pOwner), m_pOwner(pOwner), m_pHost(pHost ? pHost : &m_programHost), m_pProps(NULL),
      m_nRestoreSel(-1)
{
}

// EditProperties deletes the properties dialog and clears the pointer when it finishes, so this is
// usually a delete of NULL, which does nothing.
CDlgConnMgr::~CDlgConnMgr()
{
    delete m_pProps;
}

void CDlgConnMgr::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // m_list has no window until this runs, and it first runs inside CDialog::OnInitDialog.
    DDX_Control(pDX, IDC_CM_LIST, m_list);
}

BOOL CDlgConnMgr::OnInitDialog()
{
    // The base call comes first because it attaches m_list through DoDataExchange, and RefillList
    // works on that control.
    CDialog::OnInitDialog();
    CWaitCursor wait;
    RefillList();
    SetDlgItemText(IDC_CM_CONNECT, m_pHost->GetConnectText());
    Enable(IDC_CM_CONNECT, m_pHost->IsConnectEnabled());

    GetDlgItem(IDC_CM_ADD)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_CM_DELETE)->ShowWindow(SW_HIDE);
    CRect rcList;
    m_list.GetWindowRect(&rcList);
    // GetWindowRect gives screen coordinates. The button group is placed in the dialog's client
    // area, so the rectangle is converted before its top is used.
    ScreenToClient(&rcList);
    CCtrlGroupList buttons(this, rcList.top, kButtonGap);
    for (int nId : {IDC_CM_ADD, IDC_CM_PROPERTIES, IDC_CM_DELETE})
        buttons.AddKey(GetDlgItem(nId));
    buttons.Layout();
    CenterWindow(m_pOwner);
    return TRUE;
}

// Rebuilds the list box from the application data's entries and brings the rest of the dialog into
// line with it. SetCurSel sends no LBN_SELCHANGE, so OnSelChange does not run and the details and
// buttons are updated here by hand.
void CDlgConnMgr::RefillList()
{
    const CString strDefault = g_pAppData->m_prefs.m_global.m_strDefaultConn;
    const CObArray& list = g_pAppData->m_dunEntryList;
    BOOL bDefaultListed = FALSE;
    m_list.ResetContent();
    for (INT_PTR i = 0; i < list.GetSize(); i++) {
        const CString& strName = ((CDunItem2*)list.GetAt(i))->m_strName;
        m_list.AddString(strName);
        // The default is matched without regard to case. One that names no listed entry is shown
        // as blank, but the preference itself is left alone.
        bDefaultListed = bDefaultListed || strName.CompareNoCase(strDefault) == 0;
    }
    int nCount = m_list.GetCount();
    // Goes back to the row that was being edited if it still exists, else to the first. With row 3
    // remembered and only three entries left, 3 < 3 fails and row 0 is selected.
    if (nCount > 0)
        m_list.SetCurSel(m_nRestoreSel >= 0 && m_nRestoreSel < nCount ? m_nRestoreSel : 0);
    // The remembered row serves one refill only; -1 makes the next one start at the first entry.
    m_nRestoreSel = -1;
    SetDlgItemText(IDC_CM_DEFAULT, bDefaultListed ? strDefault : CString());
    ShowDetails();
    UpdateButtons();
}

CString CDlgConnMgr::SelectedName() const
{
    CString strName;
    // GetCurSel returns a negative value when nothing is selected, so the name stays empty.
    // Callers take an empty name to mean no selection.
    int nSel = m_list.GetCurSel();
    if (nSel >= 0)
        m_list.GetText(nSel, strName);
    return strName;
}

// Entries are found by name, not by list box row, so the two need not be in the same order. The
// first match wins, the item stays owned by the application's list, and *pnIndex is left untouched
// when nothing matches.
CDunItem2* CDlgConnMgr::FindItem(LPCSTR lpszName, INT_PTR* pnIndex) const
{
    const CObArray& list = g_pAppData->m_dunEntryList;
    for (INT_PTR i = 0; i < list.GetSize(); i++) {
        CDunItem2* pItem = (CDunItem2*)list.GetAt(i);
        if (pItem->m_strName.CompareNoCase(lpszName) == 0) {
            if (pnIndex)
                *pnIndex = i;
            return pItem;
        }
    }
    return NULL;
}

// Asks the dial-up layer for the number as it would be dialled, using the item's own prefix and
// area-code choices. A failure gives an empty string, never a partly built number.
CString CDlgConnMgr::BuildNumber(const CDunItem2& item) const
{
    char szNumber[RAS_MaxPhoneNumber + 1] = "";
    if (DunBuildDialString(item.m_strName, item.m_bUsePrefix1, item.m_bUseAreaCode, szNumber, sizeof szNumber) !=
        kDunOk)
        return "";
    return szNumber;
}

void CDlgConnMgr::ShowDetails()
{
    CString strName = SelectedName();
    CDunItem2* pItem = strName.IsEmpty() ? NULL : FindItem(strName, NULL);
    // All three start empty, so a missing selection or an unknown name clears the fields instead
    // of leaving the last entry's details on screen.
    CString strPhone, strUser, strDialAs;
    if (pItem) {
        strPhone = pItem->m_strPhoneNumber;
        strUser = pItem->m_strUserName;
        // On a Mobile IP modem the 1x entry's user is the one in the active profile, not the one
        // in the phone book. Without a store or an active profile the field is blank.
        if (Pri().m_bMobileIp && Is1xEntry(strName)) {
            MipAccount account;
            strUser = Mip() && Mip()->GetActiveProfile(account) ? account.strNai : CString();
        }
        // An entry of the software modem, or one whose number cannot be
        // built, shows no number rather than another entry's.
        if (pItem->m_strDeviceName != kSoftwareModemDevice)
            strDialAs = BuildNumber(*pItem);
    }
    SetDlgItemText(IDC_CM_PHONE, strPhone);
    SetDlgItemText(IDC_CM_USER, strUser);
    SetDlgItemText(IDC_CM_DIAL_AS, strDialAs);
}

// Sets the general state first and then tightens it for the 1x entry of a Mobile IP modem, so the
// later calls must stay after the earlier ones. Connect is not touched here; OnInitDialog sets it
// once.
void CDlgConnMgr::UpdateButtons()
{
    BOOL bAny = m_list.GetCount() > 0;
    Enable(IDC_CM_SET_DEFAULT, bAny);
    Enable(IDC_CM_DELETE, bAny);
    // Properties writes to the phone-book entry and to the modem's credentials, so it is off while
    // data is active.
    Enable(IDC_CM_PROPERTIES, bAny && !m_pHost->IsDataActive());
    if (!bAny || !Pri().m_bMobileIp || !Is1xEntry(SelectedName()))
        return;
    Enable(IDC_CM_DELETE, FALSE);
    MipAccount account;
    // The 1x entry's credentials belong to the active profile. When that profile is disabled, or
    // m_bDmu is set, they are not to be edited here.
    if ((Mip() && Mip()->GetActiveProfile(account) && account.wEnabled == 0) || Pri().m_bDmu)
        Enable(IDC_CM_PROPERTIES, FALSE);
}

void CDlgConnMgr::OnSelChange()
{
    ShowDetails();
    UpdateButtons();
}

void CDlgConnMgr::OnProperties()
{
    int nSel = m_list.GetCurSel();
    if (nSel < 0)
        return;
    // Remembered before the edit because EditProperties may call RefillList, which uses the row
    // and resets it.
    m_nRestoreSel = nSel;
    CString strName = SelectedName();
    INT_PTR nIndex = 0;
    CDunItem2* pItem = FindItem(strName, &nIndex);
    if (pItem)
        EditProperties(*pItem, nIndex, strName);
}

// Loads the phone-book entry, lets the user edit it and writes it back in a fixed order: the
// entry, the list item, the saved list, then the modem. A failure at the entry stops everything
// after it. The item may be deleted here, so the caller must not use it afterwards.
void CDlgConnMgr::EditProperties(CDunItem2& item, INT_PTR nIndex, const CString& strName)
{
    DunEntryFields fields;
    memset(&fields, 0, sizeof fields);
    // An item of the software modem, or one whose phone-book entry cannot be read, cannot be
    // edited. It is taken off the list and the user is told that the connection was not found.
    if (item.m_strDeviceName == kSoftwareModemDevice || DunGetEntry(strName, &fields) != kDunOk) {
        g_pAppData->m_dunEntryList.RemoveAt(nIndex);
        // Removing an item from the CObArray does not free it, so it is deleted here. strName is
        // the caller's own copy and is still valid for the message below.
        delete &item;
        RefillList();
        CString strFormat, strText;
        strFormat.LoadString(IDS_CONN_NOT_FOUND_FMT);
        strText.Format(strFormat, (LPCSTR)strName);
        CUtility::AppMessageBox(strText, GetSafeHwnd(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!m_pProps)
        m_pProps = new CDlgConnProps(m_pHost, this);
    CDlgConnProps& props = *m_pProps;
    props.m_strEntryName = strName;
    props.m_strCountryCode = kDefaultCountryCode;
    props.m_strAreaCode = fields.szAreaCode;
    props.m_strPhoneNumber = fields.szPhoneNumber;
    props.m_strUserName = fields.szUserName;
    props.m_strPassword = fields.szPassword;
    props.m_strDomain = fields.szDomain;
    // The fields held the password in plain text. SecureZeroMemory is used because the compiler
    // may drop a plain memset of a buffer that is not read again.
    SecureZeroMemory(&fields, sizeof fields);
    props.m_bExistingEntry = 1;
    props.m_bUsePrefix1 = item.m_bUsePrefix1;
    props.m_bUseAreaCode = item.m_bUseAreaCode;
    props.m_bSavePassword = item.m_bSavePassword;
    props.m_bSoftwareModem = 0;
    INT_PTR nResult = props.DoModal();
    if (nResult == IDOK) {
        CString strUser = props.m_strUserName;
        // Without the save choice an empty password goes to the entry, the item and the modem
        // alike.
        CString strPassword = props.m_bSavePassword ? props.m_strPassword : CString();
        BOOL b1x = Is1xEntry(strName);
        int nRc = DunSetEntry(strName, props.m_bUseAreaCode, props.m_strCountryCode, props.m_strAreaCode,
                              props.m_strPhoneNumber, strUser, strPassword, props.m_strDomain);
        if (nRc != kDunOk) {
            CUtility::AppMessageBoxNum(IDS_CONNECTOID_MODIFY_FAILED, nRc, GetSafeHwnd(), MB_OK | MB_ICONINFORMATION);
        } else {
            // The item changes only now that the entry has accepted the values, so a refused edit
            // leaves the list as it was.
            item.m_strCountryCode = props.m_strCountryCode;
            item.m_strAreaCode = props.m_strAreaCode;
            item.m_strPhoneNumber = props.m_strPhoneNumber;
            item.m_strUserName = strUser;
            item.m_strPassword = strPassword;
            item.m_strEditedDomain = props.m_strDomain;
            item.m_bUsePrefix1 = props.m_bUsePrefix1;
            item.m_bUseAreaCode = props.m_bUseAreaCode;
            item.m_bSavePassword = props.m_bSavePassword;
            CUtility::SaveDunList();
            RefillList();
            if (Pri().m_bMobileIp && b1x)
                StoreMipAccount(strUser, strPassword);
            // The Simple IP credentials follow a 1x entry unless m_bDmu is set, and the PAP ones
            // follow a QNC entry. Whether the password field changed is passed on with them.
            if (b1x && !Pri().m_bDmu)
                CUtility::SetSipCredentials(strUser, strPassword, props.m_bPasswordEdited);
            else if (IsQncEntry(strName))
                CUtility::SetPapCredentials(strUser, strPassword, props.m_bPasswordEdited);
        }
        strPassword.Empty();
    }
    // The dialog held the entry's password; it does not outlive its use.
    delete m_pProps;
    // WindowProc tests this pointer on a close request, and the next edit creates a dialog only
    // when it is NULL.
    m_pProps = NULL;
}

// Changes a copy of the active profile and stores it back, so its other fields keep their values.
// Nothing is written without a store, without an active profile, or when that profile is disabled.
void CDlgConnMgr::StoreMipAccount(const CString& strUser, const CString& strPassword)
{
    MipAccount account;
    if (!Mip() || !Mip()->GetActiveProfile(account) || account.wEnabled == 0)
        return;
    // For the fixed carrier only the password is taken over; the profile keeps its own user name.
    if (Pri().m_nCarrierId != kFixedNaiCarrier)
        account.strNai = strUser;
    account.strPassword = strPassword;
    account.wRememberPassword = 1;
    Mip()->StoreProfile(account);
}

void CDlgConnMgr::OnSetDefault()
{
    CString strName = SelectedName();
    if (strName.IsEmpty())
        return;
    g_pAppData->m_prefs.m_global.m_strDefaultConn = strName;
    // Saved at once, so the new default stands even if the dialog is then cancelled.
    g_pAppData->m_prefs.SaveGlobalPrefs();
    SetDlgItemText(IDC_CM_DEFAULT, strName);
    m_pHost->EnableAutoConnectSession(TRUE);
}

// Starts or ends the data call according to the host's state: 0 starts the selected entry, 1 and 2
// end the call, and any other state does nothing. The dialog closes in each of these cases.
void CDlgConnMgr::OnConnect()
{
    CString strName = SelectedName();
    if (strName.IsEmpty())
        return;
    CDunItem2* pItem = FindItem(strName, NULL);
    CString strNumber = pItem ? BuildNumber(*pItem) : CString();
    switch (m_pHost->GetDataCallState()) {
    case 0:
        m_pHost->DataCall_Start(strName, strNumber);
        break;
    case 1:
    case 2:
        m_pHost->DataCall_End();
        break;
    default:
        break;
    }
    // Going through OnOK fills m_strSelectedName on this path too.
    OnOK();
}

void CDlgConnMgr::OnOK()
{
    // The list box must be read while its window exists; after DoModal returns, only this copy is
    // left.
    m_strSelectedName = SelectedName();
    EndDialog(IDOK);
}

void CDlgConnMgr::OnHints()
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(IDD, TRUE);
}

LRESULT CDlgConnMgr::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_CLOSE_REQUEST:
        // The properties dialog runs its own loop inside this one; it ends
        // first, and the handler that showed it deletes it.
        if (m_pProps && m_pProps->GetSafeHwnd()) {
            // Sent rather than posted, so the inner dialog has been told to end before this one
            // is. EditProperties then gets a result other than IDOK and writes nothing.
            m_pProps->SendMessage(UM_CLOSE_REQUEST, 0, 0);
            m_pProps->PostMessage(WM_COMMAND, IDCANCEL, 0);
        }
        EndDialog(IDCANCEL);
        return TRUE;
    case WM_CLOSE:
        EndDialog(IDCANCEL);
        return TRUE;
    case WM_HELP:
        OnHints();
        return TRUE;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

// The id must belong to a control of this dialog, as GetDlgItem returns NULL for any other and the
// result is used unchecked.
void CDlgConnMgr::Enable(int nId, BOOL bEnable)
{
    GetDlgItem(nId)->EnableWindow(bEnable);
}
