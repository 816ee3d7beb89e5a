/*
 * Connects a dialog page's controls with a CCfgFieldModel in both directions. On loading, the
 * model reads the modem and ShowField puts each field into its controls. A change by the user
 * comes back through OnCommand and StoreControl, which store it at once and mark the field.
 * Validate and Apply can therefore work on the model without reading the controls again.
 */
#include "CfgTablePage.h"

#include "DlgModemConfig.h"
#include "app/AppData.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"

CCfgTablePage::CCfgTablePage(UINT nIDTemplate, CCfgFieldModel& model, UINT nFirstFocus)
    : CCfgPlainPage(nIDTemplate), m_model(model), m_nFirstFocus(nFirstFocus)
{
}

// The page answers IsModified from the model, so the model's marks must be cleared along with the
// base page's flags.
void CCfgTablePage::ResetFlags()
{
    CCfgPlainPage::ResetFlags();
    m_model.ClearModified();
}

void CCfgTablePage::OnInitPage()
{
    for (int i = 0; i < m_model.FieldCount(); i++) {
        const CfgField& field = m_model.Field(i);
        // The limit counts for each part, so a field made of several edits gets it on every one of
        // them.
        if (field.nLimit > 0)
            for (int part = 0; part < m_model.PartCount(i); part++)
                SendDlgItemMessage(field.ids[part], EM_LIMITTEXT, field.nLimit, 0);
        if (field.control == CfgControlKind::List && field.nFirstText != 0)
            CUtility::FillComboFromStrings(static_cast<CComboBox*>(GetDlgItem(field.ids[0])), field.nFirstText,
                                           field.nLastText);
    }
}

void CCfgTablePage::LoadFromModem()
{
    CWaitCursor wait;
    // Filling an edit sends EN_CHANGE through OnCommand just as typing does. The flag keeps these
    // messages from marking fields as modified, and it stays set until OnLoaded has run.
    m_bLoading = TRUE;
    m_model.SetTimeout(g_pAppData ? g_pAppData->m_nApiTimeout : 1000);
    m_model.Load();
    for (int i = 0; i < m_model.FieldCount(); i++)
        ShowField(i);
    OnLoaded();
    m_bLoading = FALSE;
}

void CCfgTablePage::ShowField(int nField)
{
    const CfgField& field = m_model.Field(nField);
    switch (field.control) {
    case CfgControlKind::Check:
        CheckDlgButton(field.ids[0], m_model.Part(nField) == "1" ? BST_CHECKED : BST_UNCHECKED);
        break;
    case CfgControlKind::List:
        SendDlgItemMessage(field.ids[0], CB_SETCURSEL, (WPARAM)m_model.Position(nField), 0);
        break;
    default:
        for (int part = 0; part < m_model.PartCount(nField); part++)
            SetDlgItemText(field.ids[part], m_model.Part(nField, part));
        break;
    }
}

void CCfgTablePage::StoreControl(int nField, int nPart)
{
    const CfgField& field = m_model.Field(nField);
    switch (field.control) {
    case CfgControlKind::Check:
        m_model.Part(nField) = IsDlgButtonChecked(field.ids[0]) == BST_CHECKED ? "1" : "0";
        break;
    case CfgControlKind::List:
        m_model.SetPosition(nField, (int)SendDlgItemMessage(field.ids[0], CB_GETCURSEL, 0, 0));
        break;
    default:
        GetDlgItemText(field.ids[nPart], m_model.Part(nField, nPart));
        break;
    }
}

BOOL CCfgTablePage::OnSetActive()
{
    BOOL bResult = CCfgPlainPage::OnSetActive();
    if (CWnd* pFirst = GetDlgItem(m_nFirstFocus))
        pFirst->SetFocus();
    return bResult;
}

BOOL CCfgTablePage::OnKillActive()
{
    if (!Validate())
        return FALSE;
    return CPropertyPage::OnKillActive();
}

BOOL CCfgTablePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nCode = HIWORD(wParam);
    // BN_CLICKED is 0, the code a menu command also carries, so the code alone does not prove that
    // a field changed. The lookup by control id decides, and what it does not find goes on to the
    // base page.
    if (nCode == EN_CHANGE || nCode == BN_CLICKED || nCode == CBN_SELCHANGE) {
        int part = 0;
        int field = m_model.FindControl(LOWORD(wParam), &part);
        if (field >= 0) {
            if (!m_bLoading) {
                StoreControl(field, part);
                m_model.SetModified(field);
                OnFieldChanged();
            }
            return TRUE;
        }
    }
    return CCfgPlainPage::OnCommand(wParam, lParam);
}

BOOL CCfgTablePage::Validate()
{
    CfgPartError error;
    // An unmodified page passes unchecked, so a value read from the modem that breaks a rule does
    // not hold the user on the page.
    if (!m_model.IsModified() || m_model.Validate(&error))
        return TRUE;
    AfxMessageBox(error.strMessage, MB_OK);
    // The box let the main window end the program or the dialog meanwhile.
    if (!IsShuttingDown() && HasWindow())
        if (CWnd* pPart = GetDlgItem(m_model.Field(error.nField).ids[error.nPart]))
            pPart->SetFocus();
    return FALSE;
}

BOOL CCfgTablePage::Apply()
{
    // Checked here as well as on leaving the page, since a save can come while this page is still
    // the active one.
    if (!Validate())
        return FALSE;
    m_model.SetTimeout(g_pAppData ? g_pAppData->m_nApiTimeout : 1000);
    m_model.Write();
    // A question during the write let the program's exit or the dialog's
    // end in: nothing more is written or read, and the save stops here.
    if (IsShuttingDown() || (m_pDlg && m_pDlg->IsEnded()))
        return FALSE;
    OnWritten();
    ResetFlags();
    ReloadIfShown();
    return TRUE;
}
