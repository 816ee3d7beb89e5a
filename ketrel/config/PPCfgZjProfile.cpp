/*
 * Edits several set-ups through one set of edit boxes. Typed text stays in the boxes and the model
 * is only told that typing happened; the text is handed over when another set-up is chosen or when
 * Apply writes. m_bLoading keeps the page's own filling of the boxes from counting as typing.
 */
#include "PPCfgZjProfile.h"

#include "app/AppData.h"

namespace {

// The edits in the model's text order, with the most each takes.
const struct {
    UINT nId;
    int nLimit;
} kEdits[CCfgZjProfileModel::TextCount] = {
    {IDC_ZJP_NAME, 30},
    {IDC_ZJP_USER, 72},
    {IDC_ZJP_PASSWORD, 16},
    {IDC_ZJP_DIAL, 32},
};

// The position here is the model's set-up number, so the order must match the model's.
// CheckRadioButton also clears every button from the first id to the last, so the ids must form
// one run.
const UINT kSetupButtons[CCfgZjProfileModel::SetupCount] = {IDC_ZJP_PROFILE1, IDC_ZJP_PROFILE2, IDC_ZJP_PROFILE3,
                                                            IDC_ZJP_FALLBACK};

}  // namespace

IMPLEMENT_DYNCREATE(CPPCfgZjProfile, CPropertyPage)

CPPCfgZjProfile::CPPCfgZjProfile() : CCfgPlainPage(IDD)
{
}

void CPPCfgZjProfile::OnInitPage()
{
    for (const auto& edit : kEdits)
        SendDlgItemMessage(edit.nId, EM_LIMITTEXT, edit.nLimit, 0);
    CheckRadioButton(IDC_ZJP_PROFILE1, IDC_ZJP_FALLBACK, kSetupButtons[m_data.Selected()]);
}

void CPPCfgZjProfile::ResetFlags()
{
    CCfgPlainPage::ResetFlags();
    m_data.ClearModified();
}

void CPPCfgZjProfile::EnableControls(BOOL bEnable)
{
    for (UINT nId : kSetupButtons)
        if (CWnd* pButton = GetDlgItem(nId))
            pButton->EnableWindow(bEnable);
    for (const auto& edit : kEdits)
        if (CWnd* pEdit = GetDlgItem(edit.nId))
            pEdit->EnableWindow(bEnable);
}

// The controls are disabled during the read so that nothing can be typed over or chosen halfway.
// The timeout must be set before Load, and the boxes are filled while m_bLoading is still raised.
void CPPCfgZjProfile::LoadFromModem()
{
    CWaitCursor wait;
    m_bLoading = TRUE;
    EnableControls(FALSE);
    m_data.SetTimeout(g_pAppData ? g_pAppData->m_nApiTimeout : 1000);
    m_data.Load();
    ShowSelected();
    EnableControls(TRUE);
    m_bLoading = FALSE;
}

void CPPCfgZjProfile::ReadEdits(CCfgZjProfileModel::Texts& texts)
{
    for (int text = 0; text < CCfgZjProfileModel::TextCount; text++)
        GetDlgItemText(kEdits[text].nId, texts[text]);
}

// Filling the edits is no typing.
void CPPCfgZjProfile::ShowSelected()
{
    // LoadFromModem calls this with the flag already raised, so the old value is put back rather
    // than FALSE.
    BOOL bWasLoading = m_bLoading;
    m_bLoading = TRUE;
    for (int text = 0; text < CCfgZjProfileModel::TextCount; text++)
        SetDlgItemText(kEdits[text].nId, m_data.Entry(m_data.Selected(), text));
    CheckRadioButton(IDC_ZJP_PROFILE1, IDC_ZJP_FALLBACK, kSetupButtons[m_data.Selected()]);
    m_bLoading = bWasLoading;
}

BOOL CPPCfgZjProfile::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nId = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    for (int setup = 0; setup < CCfgZjProfileModel::SetupCount; setup++) {
        if (nId == kSetupButtons[setup] && nCode == BN_CLICKED) {
            if (!m_bLoading) {
                CCfgZjProfileModel::Texts texts;
                // The boxes are read before Select changes the selection; otherwise the text typed
                // for the old set-up would be overwritten by ShowSelected.
                ReadEdits(texts);
                m_data.Select(setup, texts);
                ShowSelected();
            }
            return TRUE;
        }
    }
    for (const auto& edit : kEdits) {
        if (nId == edit.nId && nCode == EN_CHANGE) {
            if (!m_bLoading) {
                m_data.Typed();
                OnFieldChanged();
            }
            return TRUE;
        }
    }
    return CCfgPlainPage::OnCommand(wParam, lParam);
}

BOOL CPPCfgZjProfile::Apply()
{
    if (!m_data.IsModified())
        return TRUE;
    CCfgZjProfileModel::Texts texts;
    // With no window there are no boxes to read, so the selected set-up's texts come from the
    // model itself.
    if (HasWindow())
        ReadEdits(texts);
    else
        for (int text = 0; text < CCfgZjProfileModel::TextCount; text++)
            texts[text] = m_data.Entry(m_data.Selected(), text);
    m_data.SetTimeout(g_pAppData ? g_pAppData->m_nApiTimeout : 1000);
    m_data.Write(texts);
    // The flags are cleared before the reload, so the page no longer counts as modified when it is
    // read afresh.
    ResetFlags();
    ReloadIfShown();
    return TRUE;
}
