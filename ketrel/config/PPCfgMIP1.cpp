/*
 * Lists the Mobile IP profiles and changes them in the store m_datMIP: the buttons and the editor
 * get a record, alter it, set it back and refill the list. Apply saves the store to the modem and
 * then reloads. The active profile takes another path: until Apply it lives only in the combo box,
 * with m_bActiveChanged telling that the user moved it. Clicks in the list arrive through
 * WindowProc, those on the buttons through OnCommand.
 */
#include "PPCfgMIP1.h"

#include "DlgMIPProfile.h"
#include "DlgModemConfig.h"
#include "app/AppData.h"
#include "app/Utility.h"

namespace {

struct Column {
    UINT nTitle;
    int nWidth;
};

const Column kColumns[] = {
    {IDS_MIP_COL_PROFILE, 50}, {IDS_MIP_COL_ENABLED, 50}, {IDS_MIP_COL_NAI, 60},
    {IDS_MIP_COL_HA_SPI, 50},  {IDS_MIP_COL_AAA_SPI, 60}, {IDS_MIP_COL_REV_TUN, 60},
    {IDS_MIP_COL_HOME, 100},   {IDS_MIP_COL_PRIMARY, 100}, {IDS_MIP_COL_SECONDARY, 100},
};

CString Str(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

CString YesNo(WORD wValue)
{
    // Only 1 counts as yes; any other value, such as 2, shows as no.
    return Str(wValue == 1 ? IDS_MIP_YES : IDS_MIP_NO);
}

// The number is shown only if its own enable flag is 1: flag 0 with SPI 300 reads as not set,
// though the record still holds 300.
CString Spi(WORD wEnabled, DWORD dwSpi)
{
    if (wEnabled != 1)
        return Str(IDS_MIP_NOT_SET);
    CString text;
    text.Format("%d", (int)dwSpi);
    return text;
}

DWORD ModemTimeout()
{
    return g_pAppData ? g_pAppData->m_nApiTimeout : 1000;
}

// The dialog edits its own copy, so the caller's record changes only after OK.
bool RunProfileDialog(CWnd* pParent, MipProfile& profile)
{
    CDlgMIPProfile dialog(pParent);
    dialog.m_profile = profile;
    if (dialog.DoModal() != IDOK)
        return false;
    profile = dialog.m_profile;
    return true;
}

}  // namespace

IMPLEMENT_DYNCREATE(CPPCfgMIP1, CPropertyPage)

CPPCfgMIP1::EditProfileFunc CPPCfgMIP1::s_pfnEditProfile = RunProfileDialog;
// The list's draw callback gets nothing but a row's item data, so it finds the page through this
// pointer.
CPPCfgMIP1* CPPCfgMIP1::s_pPage = NULL;

CPPCfgMIP1::CPPCfgMIP1() : CCfgPlainPage(IDD)
{
    s_pPage = NULL;
}

CPPCfgMIP1::~CPPCfgMIP1()
{
    // Another page may have taken the pointer since; only its present holder may clear it.
    if (s_pPage == this)
        s_pPage = NULL;
}

void CPPCfgMIP1::ResetFlags()
{
    CCfgPlainPage::ResetFlags();
    m_bActiveChanged = FALSE;
}

void CPPCfgMIP1::OnInitPage()
{
    s_pPage = this;
    CRect place;
    if (CWnd* pPlace = GetDlgItem(IDC_MIP1_LIST_PLACE)) {
        pPlace->ShowWindow(SW_HIDE);
        pPlace->EnableWindow(FALSE);
        // GetWindowRect answers in screen coordinates, while a child window is placed in its
        // parent's client coordinates.
        pPlace->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, place, this,
                  IDC_MIP1_LIST);
    m_list.ModifyStyleEx(0, WS_EX_STATICEDGE, SWP_FRAMECHANGED);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Rows stay in profile order.
    m_list.EnableSort(FALSE);
    m_list.SetCustomDrawFunc(IsActiveUserRow);
    for (int i = 0; i < (int)(sizeof kColumns / sizeof kColumns[0]); ++i)
        m_list.InsertColumn(i, Str(kColumns[i].nTitle), LVCFMT_LEFT, kColumns[i].nWidth);
}

BOOL CPPCfgMIP1::IsActiveUserRow(DWORD_PTR dwItemData)
{
    CPPCfgMIP1* pPage = s_pPage;
    if (!pPage || !pPage->HasWindow())
        return FALSE;
    // The box is filled with 0, 1, 2 and so on, so its selected index is the profile number and
    // can be compared with the item data directly.
    int active = (int)pPage->SendDlgItemMessage(IDC_MIP1_ACTIVE_USER, CB_GETCURSEL, 0, 0);
    return active >= 0 && (DWORD_PTR)active == dwItemData;
}

void CPPCfgMIP1::LoadFromModem()
{
    CWaitCursor wait;
    // OnCommand records no change of the active profile while this is set.
    m_bLoading = TRUE;
    m_datMIP.SetModemTimeout(ModemTimeout());
    m_datMIP.Load(false);
    FillProfileList();
    CComboBox* pActive = static_cast<CComboBox*>(GetDlgItem(IDC_MIP1_ACTIVE_USER));
    if (pActive) {
        pActive->ResetContent();
        for (int i = 0; i < CDatMIP::kProfiles; ++i) {
            CString text;
            text.Format("%i", i);
            pActive->AddString(text);
        }
        // This page shows the modem's own number, 0 included.
        int active = -1;
        m_datMIP.GetActiveProfile(&active, NULL, false);
        // A number outside the list, such as the initial -1, selects nothing.
        pActive->SetCurSel(active >= 0 && active < CDatMIP::kProfiles ? active : -1);
    }
    UpdateButtons();
    m_bLoading = FALSE;
}

int CPPCfgMIP1::SelectedProfile() const
{
    if (!m_list.GetSafeHwnd())
        return -1;
    int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // The profile comes from the item data and not from the row's position.
    return row < 0 ? -1 : (int)m_list.GetItemData(row);
}

void CPPCfgMIP1::FillProfileList()
{
    if (!m_list.GetSafeHwnd())
        return;
    m_list.DeleteAllItems();
    for (int i = 0; i < CDatMIP::kProfiles; ++i) {
        MipProfile p;
        // The number goes in first, as it tells Get which record to fetch.
        p.uProfile = (WORD)i;
        m_datMIP.Get(p);
        CString number;
        number.Format("%i", i);
        int row = m_list.InsertItem(i, number);
        m_list.SetItemData(row, (DWORD_PTR)i);
        m_list.SetItemText(row, 1, YesNo(p.uEnabled));
        m_list.SetItemText(row, 2, p.szNai);
        m_list.SetItemText(row, 3, Spi(p.uMnHaSpiEna, p.uMnHaSpi));
        m_list.SetItemText(row, 4, Spi(p.uMnAaaSpiEna, p.uMnAaaSpi));
        m_list.SetItemText(row, 5, YesNo(p.uRevTun));
        m_list.SetItemText(row, 6, CUtility::FormatIpAddress(p.uHomeAddr));
        m_list.SetItemText(row, 7, CUtility::FormatIpAddress(p.uPriHaAddr));
        m_list.SetItemText(row, 8, CUtility::FormatIpAddress(p.uSecHaAddr));
    }
}

void CPPCfgMIP1::UpdateButtons()
{
    // Edit, Enable and Disable work on the selected profile, so they are disabled without one.
    BOOL bSelected = SelectedProfile() >= 0;
    for (UINT nId : {IDC_MIP1_EDIT, IDC_MIP1_ENABLE, IDC_MIP1_DISABLE})
        if (CWnd* pButton = GetDlgItem(nId))
            pButton->EnableWindow(bSelected);
    OnFieldChanged();
}

BOOL CPPCfgMIP1::IsModified()
{
    // Two sources count: the combo box, which the store knows nothing of before Apply, and the
    // records changed in the store.
    return m_bActiveChanged || m_datMIP.GetModifiedCount() != 0;
}

BOOL CPPCfgMIP1::Apply()
{
    // A failed write is the store's to log; the reload shows what the
    // modem holds.
    m_datMIP.SetModemTimeout(ModemTimeout());
    m_datMIP.Save(true);
    // The selection must be read before the two calls below: ResetFlags clears the flag tested
    // here, and a reload empties and refills the box.
    if (m_bActiveChanged && HasWindow()) {
        int active = (int)SendDlgItemMessage(IDC_MIP1_ACTIVE_USER, CB_GETCURSEL, 0, 0);
        if (active >= 0)
            m_datMIP.SetActiveProfile(active);
    }
    ResetFlags();
    ReloadIfShown();
    return TRUE;
}

void CPPCfgMIP1::SetEnabled(WORD wEnabled)
{
    MipProfile p;
    int profile = SelectedProfile();
    if (profile < 0)
        return;
    p.uProfile = (WORD)profile;
    if (!m_datMIP.Get(p))
        return;
    p.uEnabled = wEnabled;
    m_datMIP.Set(p);
    UpdateButtons();
    FillProfileList();
}

void CPPCfgMIP1::OnEdit()
{
    int profile = SelectedProfile();
    if (profile < 0)
        return;
    MipProfile given;
    given.uProfile = (WORD)profile;
    if (!m_datMIP.Get(given))
        return;
    // The untouched copy is kept for comparison: confirming the editor without a change leaves the
    // store as it was, so the page does not become modified.
    MipProfile edited = given;
    bool bConfirmed = s_pfnEditProfile(this, edited);
    // The main window may have ended everything while the editor was open.
    if (!HasWindow() || !bConfirmed || IsSameMipProfile(edited, given))
        return;
    edited.uModified = 1;
    m_datMIP.Set(edited);
    UpdateButtons();
    FillProfileList();
}

BOOL CPPCfgMIP1::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nId = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    if (nCode == CBN_SELCHANGE && nId == IDC_MIP1_ACTIVE_USER) {
        if (!m_bLoading) {
            m_bActiveChanged = TRUE;
            UpdateButtons();
            // Which row is drawn as active depends on the combo box, so the list must be repainted
            // although none of its rows changed.
            m_list.Invalidate();
            m_list.UpdateWindow();
        }
        return TRUE;
    }
    if (nCode == BN_CLICKED) {
        switch (nId) {
        case IDC_MIP1_ENABLE:
            SetEnabled(1);
            return TRUE;
        case IDC_MIP1_DISABLE:
            SetEnabled(0);
            return TRUE;
        case IDC_MIP1_EDIT:
            OnEdit();
            return TRUE;
        }
    }
    return CCfgPlainPage::OnCommand(wParam, lParam);
}

// The list tells of clicks by a message numbered with its own id. The
// dialog's Cancel reaches the page first, so an open profile editor is
// closed with it.
LRESULT CPPCfgMIP1::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && lParam == 0) {
        HWND hDialog = ::GetAncestor(m_hWnd, GA_ROOT);
        HWND hPopup = hDialog ? ::GetLastActivePopup(hDialog) : NULL;
        // GetLastActivePopup returns the dialog itself when no popup is open, hence the first
        // comparison; the owner test limits the closing to windows the dialog owns directly.
        if (hPopup && hPopup != hDialog && ::GetWindow(hPopup, GW_OWNER) == hDialog)
            ::PostMessageA(hPopup, WM_COMMAND, IDCANCEL, 0);
    }
    if (m_list.GetSafeHwnd() && message == (UINT)IDC_MIP1_LIST) {
        switch ((int)wParam) {
        case CSortListCtrl::kNotifyClick:
            UpdateButtons();
            break;
        case CSortListCtrl::kNotifyDoubleClick:
            // The buttons are brought up to date first, as OnEdit can stay in the editor for long.
            UpdateButtons();
            OnEdit();
            break;
        }
        return 0;
    }
    return CCfgPlainPage::WindowProc(message, wParam, lParam);
}
