/*
 * Moves the settings between the controls and the model's texts by walking the model's field
 * table, where a field's kind decides how its control is read, set and watched. Loading runs from
 * the model to the controls; Apply validates, collects the controls' state and lets the model
 * write it. The MN authenticator stays outside this path: it is read for display, and its reset
 * goes to the model at once.
 */
#include "PPCfgMIP2.h"

#include <stdlib.h>

#include "DlgModemConfig.h"
#include "app/AppData.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "session/ObjConnMgr.h"

namespace {

// Thirteen steps of 250 from 1000 end at 1000 + 12 * 250 = 4000.
const int kRetryIntervals = 13;
const int kFirstInterval = 1000, kIntervalStep = 250;
const int kPublicKeys = 4;

using Model = CCfgMip2Model;

void FillNumbers(CComboBox* pCombo, int nCount, int nFirst, int nStep)
{
    if (!pCombo)
        return;
    pCombo->ResetContent();
    for (int i = 0; i < nCount; ++i) {
        CString text;
        text.Format("%i", nFirst + i * nStep);
        pCombo->AddString(text);
    }
}

}  // namespace

IMPLEMENT_DYNCREATE(CPPCfgMIP2, CPropertyPage)

CPPCfgMIP2::CPPCfgMIP2() : CCfgPlainPage(IDD)
{
}

bool CPPCfgMIP2::HasDmu()
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bDmu;
}

void CPPCfgMIP2::ResetFlags()
{
    CCfgPlainPage::ResetFlags();
    // The model keeps a flag for each setting beside the base page's state, so both are reset
    // together.
    m_data.ResetFlags();
}

void CPPCfgMIP2::OnInitPage()
{
    m_data.SetTimeout(g_pAppData ? g_pAppData->m_nApiTimeout : 1000);
    CUtility::FillComboFromStrings(static_cast<CComboBox*>(GetDlgItem(IDC_MIP2_BEHAVIOUR)), IDS_MIP_SIMPLE_IP_ONLY,
                                   IDS_MIP_ONLY);
    // Without DMU the function ends here, so the authenticator is not read for display and the key
    // box stays unfilled.
    if (!HasDmu()) {
        for (UINT nId : {IDC_MIP2_RESET_MN_AUTH, IDC_MIP2_MN_AUTH_LABEL, IDC_MIP2_MN_AUTH, IDC_MIP2_PKI_LABEL,
                         IDC_MIP2_PUBLIC_KEY_INDEX})
            if (CWnd* pControl = GetDlgItem(nId))
                pControl->ShowWindow(SW_HIDE);
        return;
    }
    ShowMnAuth();
    FillNumbers(static_cast<CComboBox*>(GetDlgItem(IDC_MIP2_PUBLIC_KEY_INDEX)), kPublicKeys, 0, 1);
}

void CPPCfgMIP2::LoadFromModem()
{
    CWaitCursor wait;
    // Setting an edit control's text raises EN_CHANGE just as typing does; this flag keeps
    // OnCommand from marking loaded settings as modified.
    m_bLoading = TRUE;
    // Filling empties the box and drops its selection, so it must come before ShowTexts.
    FillNumbers(static_cast<CComboBox*>(GetDlgItem(IDC_MIP2_RETRY_INTERVAL)), kRetryIntervals, kFirstInterval,
                kIntervalStep);
    m_data.Load();
    ShowTexts();
    m_bLoading = FALSE;
}

void CPPCfgMIP2::ShowTexts()
{
    for (int i = 0; i < Model::kSettings; ++i) {
        const Model::Field& f = Model::FieldOf(i);
        const CString& text = m_data.Text(i);
        switch (f.kind) {
        case Model::List:
            // A list's text is an index from zero and not the entry shown: "2" selects the third
            // entry, and an empty text selects none.
            SendDlgItemMessage(f.nId, CB_SETCURSEL, text.IsEmpty() ? (WPARAM)-1 : (WPARAM)atoi(text), 0);
            break;
        case Model::Number:
            SetDlgItemText(f.nId, text);
            break;
        case Model::Check:
            CheckDlgButton(f.nId, text == "1" ? BST_CHECKED : BST_UNCHECKED);
            break;
        }
    }
}

void CPPCfgMIP2::StoreShown()
{
    for (int i = 0; i < Model::kSettings; ++i) {
        const Model::Field& f = Model::FieldOf(i);
        CString& text = m_data.Text(i);
        switch (f.kind) {
        case Model::List: {
            int selected = (int)SendDlgItemMessage(f.nId, CB_GETCURSEL, 0, 0);
            // Emptied first, so that no selection is stored as an empty text, which ShowTexts
            // turns back into no selection.
            text.Empty();
            if (selected >= 0)
                text.Format("%i", selected);
            break;
        }
        case Model::Number:
            GetDlgItemText(f.nId, text);
            break;
        case Model::Check:
            text = IsDlgButtonChecked(f.nId) == BST_CHECKED ? "1" : "0";
            break;
        }
    }
}

// Only a changed number is checked: one the modem gave out of its bounds
// and left alone passes, and is not written.
BOOL CPPCfgMIP2::Validate()
{
    if (!m_data.IsModified() || !HasWindow())
        return TRUE;
    for (int i = 0; i < Model::kSettings; ++i) {
        const Model::Field& f = Model::FieldOf(i);
        // A maximum of 0 marks a number without bounds to check.
        if (f.kind != Model::Number || f.nMax == 0 || !m_data.IsModified(i))
            continue;
        if (!CUtility::CheckEditRange(static_cast<CEdit*>(GetDlgItem(f.nId)), f.nMin, f.nMax))
            return FALSE;
    }
    return TRUE;
}

BOOL CPPCfgMIP2::Apply()
{
    // A refused number ends Apply before the model's texts or flags are touched.
    if (!Validate())
        return FALSE;
    // Without a window there are no controls to read, and the model's texts are written as they
    // stand.
    if (HasWindow())
        StoreShown();
    m_data.Write();
    // The flags tell which settings changed, so they are cleared only after the write.
    ResetFlags();
    ReloadIfShown();
    return TRUE;
}

void CPPCfgMIP2::ShowMnAuth()
{
    SetDlgItemText(IDC_MIP2_MN_AUTH, m_data.ReadMnAuth());
}

// The reset is the modem's at once, not part of Apply.
void CPPCfgMIP2::OnResetMnAuth()
{
    CString warning;
    warning.LoadString(IDS_MIP_RESET_MN_AUTH);
    // Cancel is the default button, so a stray Enter does not reset the authenticator.
    int answer = AfxMessageBox(warning, MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2);
    // The message box runs its own message loop, so the page may have lost its window before the
    // answer comes.
    if (answer != IDOK || !HasWindow() || IsShuttingDown())
        return;
    CObjConnMgr* pMgr = g_pConnMgr;
    // Service is checked after the question, so the test reflects the moment of the reset and not
    // that of the click.
    if (!pMgr || !pMgr->m_bInService) {
        CString text;
        text.LoadString(IDS_NO_SERVICE_TRY_AGAIN);
        AfxMessageBox(text, MB_OK);
        return;
    }
    m_data.ResetMnAuth();
    // Read again, so that the page shows the state after the reset.
    ShowMnAuth();
}

BOOL CPPCfgMIP2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nId = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    if (nId == IDC_MIP2_RESET_MN_AUTH && nCode == BN_CLICKED) {
        OnResetMnAuth();
        return TRUE;
    }
    for (int i = 0; i < Model::kSettings; ++i) {
        const Model::Field& f = Model::FieldOf(i);
        if (f.nId != nId)
            continue;
        // Each kind reports a change by its own code; the control's other notifications, such as a
        // lost focus, leave the loop and go to the base page.
        UINT nChange = f.kind == Model::List ? CBN_SELCHANGE : f.kind == Model::Check ? BN_CLICKED : EN_CHANGE;
        if (nCode != nChange)
            break;
        if (!m_bLoading) {
            m_data.SetModified(i);
            OnFieldChanged();
        }
        return TRUE;
    }
    return CCfgPlainPage::OnCommand(wParam, lParam);
}
