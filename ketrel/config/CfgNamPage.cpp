/*
 * Moves texts between a page's controls and its two-NAM model, guided by the control table.
 * Showing the page runs ShowNam, which takes the NAM from the dialog, fills the controls from the
 * slots and then reads whatever the model still lacks. An edit only raises a flag in OnCommand;
 * StoreShown collects the texts later, before a NAM switch, a check or a write. The identification
 * edits take a separate path, to the dialog instead of the model.
 */
#include "CfgNamPage.h"

#include <stdlib.h>

#include "DlgModemConfig.h"
#include "app/AppData.h"

namespace {

const int kNameLimit = 12;
const int kMdnLimit = 10;
const int kAccolcLimit = 3;

// Raised while the page writes its own controls, so their change
// notifications are not taken for edits.
class CUpdating {
public:
    // The earlier value is put back instead of FALSE because guards nest: ShowNam holds one while
    // ShowSlots makes another, and the inner one ending must not let notifications through for the
    // outer.
    explicit CUpdating(BOOL& flag) : m_flag(flag), m_was(flag) { m_flag = TRUE; }
    ~CUpdating() { m_flag = m_was; }

private:
    BOOL& m_flag;
    BOOL m_was;
};

}  // namespace

CCfgNamPage::CCfgNamPage(UINT nIDTemplate, CCfgNamModel& model, const CfgControl* pControls, int nControls)
    : CPropertyPage(nIDTemplate), m_model(model), m_pControls(pControls), m_nControls(nControls)
{
}

BOOL CCfgNamPage::IsSingleNam() const
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bSingleNam == 1;
}

void CCfgNamPage::Init(CDlgModemConfig* pDlg)
{
    ResetFlags();
    m_pDlg = pDlg;
    m_model.SetShownNam(0);
    // Twice the program's time-out; without application data this is 2 * 1000 = 2000.
    m_model.SetTimeout(2 * (g_pAppData ? g_pAppData->m_nApiTimeout : 1000));
    m_bActive = FALSE;
}

void CCfgNamPage::ResetFlags()
{
    m_model.ResetFlags();
    m_bModName = m_bModMdn = m_bModAccolc = FALSE;
}

BOOL CCfgNamPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    ResetFlags();
    m_bActive = FALSE;
    m_model.SetShownNam(0);
    // EM_LIMITTEXT limits typing only, so a longer text set by the program is still shown whole.
    SendDlgItemMessage(IDC_CFG_NAM_NAME, EM_LIMITTEXT, kNameLimit, 0);
    SendDlgItemMessage(IDC_CFG_MDN, EM_LIMITTEXT, kMdnLimit, 0);
    SendDlgItemMessage(IDC_CFG_ACCOLC, EM_LIMITTEXT, kAccolcLimit, 0);
    for (int i = 0; i < m_nControls; i++)
        if (m_pControls[i].nLimit > 0)
            SendDlgItemMessage(m_pControls[i].nId, EM_LIMITTEXT, m_pControls[i].nLimit, 0);
    CheckDlgButton(IDC_CFG_NAM1, BST_CHECKED);
    CheckDlgButton(IDC_CFG_NAM2, BST_UNCHECKED);
    if (CWnd* pNam1 = GetDlgItem(IDC_CFG_NAM1))
        pNam1->EnableWindow(TRUE);
    if (CWnd* pNam2 = GetDlgItem(IDC_CFG_NAM2))
        pNam2->ShowWindow(IsSingleNam() ? SW_HIDE : SW_SHOW);
    OnInitPage();
    return TRUE;
}

BOOL CCfgNamPage::OnSetActive()
{
    ShowNam();
    return CPropertyPage::OnSetActive();
}

void CCfgNamPage::ShowNam()
{
    {
        CUpdating updating(m_bUpdating);
        BOOL bNam1 = m_pDlg->IsNam1();
        m_model.SetShownNam(bNam1 ? 0 : 1);
        CheckDlgButton(IDC_CFG_NAM1, bNam1 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_CFG_NAM2, bNam1 ? BST_UNCHECKED : BST_CHECKED);
        // The shown NAM's button is greyed, so a click can only ask for the other one. With a
        // single NAM the second button is hidden and the first stays enabled.
        if (CWnd* pNam1 = GetDlgItem(IDC_CFG_NAM1))
            pNam1->EnableWindow(!bNam1 || IsSingleNam());
        if (CWnd* pNam2 = GetDlgItem(IDC_CFG_NAM2))
            pNam2->EnableWindow(bNam1);
        // The slots are shown before the modem is asked, so the controls already belong to the new
        // NAM while a slow read runs.
        ShowSlots();
    }
    m_bActive = TRUE;
    LoadFromModem();
    if (CWnd* pName = GetDlgItem(IDC_CFG_NAM_NAME))
        pName->SetFocus();
}

void CCfgNamPage::LoadFromModem()
{
    CWaitCursor wait;
    CUpdating updating(m_bUpdating);
    SetDlgItemText(IDC_CFG_NAM_NAME, m_pDlg->GetNamName());
    SetDlgItemText(IDC_CFG_MDN, m_pDlg->GetMdn());
    SetDlgItemText(IDC_CFG_ACCOLC, m_pDlg->GetAccolc());
    // Both reads must run. This one is kept in a variable and LoadIfNeeded stands left of the ||,
    // so neither is skipped when the other returns true.
    bool bModemWide = m_model.ReadModemWide();
    if (m_model.LoadIfNeeded(m_model.ShownNam()) || bModemWide)
        ShowSlots();
}

void CCfgNamPage::StoreShown()
{
    // Every control is stored, edited or not; the flags alone decide what is checked and written.
    // The kind is told by bList first, then by the limit, so an edit entered in the table with
    // limit 0 would be handled as a check box.
    for (int i = 0; i < m_nControls; i++) {
        const CfgControl& c = m_pControls[i];
        int nam = m_model.SlotNam(c.nField);
        if (c.bList)
            m_model.Slot(c.nField, nam).Format("%d", (int)SendDlgItemMessage(c.nId, CB_GETCURSEL, 0, 0));
        else if (c.nLimit > 0)
            GetDlgItemText(c.nId, m_model.Slot(c.nField, nam));
        else
            m_model.Slot(c.nField, nam) = IsDlgButtonChecked(c.nId) == BST_CHECKED ? "1" : "0";
    }
}

void CCfgNamPage::ShowSlots()
{
    CUpdating updating(m_bUpdating);
    for (int i = 0; i < m_nControls; i++) {
        const CfgControl& c = m_pControls[i];
        int nam = m_model.SlotNam(c.nField);
        // atoi turns an empty slot into 0, which selects the first item; only "-1" clears the
        // selection.
        if (c.bList)
            SendDlgItemMessage(c.nId, CB_SETCURSEL, (WPARAM)atoi(m_model.Slot(c.nField, nam)), 0);
        else if (c.nLimit > 0)
            SetDlgItemText(c.nId, m_model.Slot(c.nField, nam));
        else
            CheckDlgButton(c.nId, m_model.Slot(c.nField, nam) == "1" ? BST_CHECKED : BST_UNCHECKED);
    }
    OnSlotsShown();
}

void CCfgNamPage::SwitchToNam(int nNam)
{
    // The order matters. The typed identification texts go to the dialog first because ShowNam
    // refills those edits from it, and StoreShown must run before SetShownNam because SlotNam
    // picks the slot by the shown NAM. Reversed, NAM 1's texts would land in NAM 2's slots.
    CollectNamIdentification();
    StoreShown();
    m_model.SetShownNam(nNam);
    m_pDlg->SelectNam(nNam == 0);
    ShowSlots();
    ShowNam();
}

BOOL CCfgNamPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nId = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    if (nCode == BN_CLICKED && (nId == IDC_CFG_NAM1 || nId == IDC_CFG_NAM2)) {
        SwitchToNam(nId == IDC_CFG_NAM1 ? 0 : 1);
        return TRUE;
    }
    // The identification edits have no slot in the model, so their changes are kept in flags of
    // the page.
    if (nCode == EN_CHANGE && !m_bUpdating) {
        BOOL* pIdFlag = nId == IDC_CFG_NAM_NAME ? &m_bModName
                        : nId == IDC_CFG_MDN    ? &m_bModMdn
                        : nId == IDC_CFG_ACCOLC ? &m_bModAccolc
                                                : nullptr;
        if (pIdFlag) {
            *pIdFlag = TRUE;
            OnFieldChanged();
            return TRUE;
        }
    }
    if ((nCode == EN_CHANGE || nCode == BN_CLICKED || nCode == CBN_SELCHANGE) && !m_bUpdating) {
        for (int i = 0; i < m_nControls; i++) {
            if (m_pControls[i].nId == nId) {
                FieldChanged(m_pControls[i].nField);
                return TRUE;
            }
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CCfgNamPage::FieldChanged(int nField)
{
    // SlotNam sends a modem-wide field's flag to slot 0 even while NAM 2 is shown.
    m_model.SetModified(nField, m_model.SlotNam(nField));
    OnFieldChanged();
}

void CCfgNamPage::OnFieldChanged()
{
    if (m_bUpdating)
        return;
    m_pDlg->EnableSaveReset(IsModified());
}

BOOL CCfgNamPage::IsModified()
{
    return m_model.IsModified() || m_bModName || m_bModMdn || m_bModAccolc;
}

void CCfgNamPage::CollectNamIdentification()
{
    if (!HasWindow())
        return;
    CString text;
    // Only typed texts are handed over. The flags stay raised until ResetFlags, so the page still
    // counts as modified after the dialog has the texts.
    if (m_bModName) {
        GetDlgItemText(IDC_CFG_NAM_NAME, text);
        m_pDlg->SetNamName(text);
    }
    if (m_bModMdn) {
        GetDlgItemText(IDC_CFG_MDN, text);
        m_pDlg->SetMdn(text);
    }
    if (m_bModAccolc) {
        GetDlgItemText(IDC_CFG_ACCOLC, text);
        m_pDlg->SetAccolc(text);
    }
}

BOOL CCfgNamPage::OnKillActive()
{
    CollectNamIdentification();
    m_bActive = FALSE;
    if (!Validate())
        return FALSE;
    return CPropertyPage::OnKillActive();
}

BOOL CCfgNamPage::Validate()
{
    // Identification edits alone do not lead to a check here, since the model knows nothing of
    // them.
    if (!m_model.IsModified() || !HasWindow())
        return TRUE;
    CfgFieldError error;
    {
        CUpdating updating(m_bUpdating);
        StoreShown();
        if (m_model.Validate(&error)) {
            // The check may have padded a short text in its slot, so the controls are filled again
            // to match.
            ShowSlots();
            return TRUE;
        }
        // The bad field can belong to the NAM not shown; the page switches to it so that the user
        // sees the text the message is about.
        if (error.nNam != m_model.ShownNam())
            SwitchToNam(error.nNam);
        else
            ShowSlots();
    }
    // Shown after the guard has ended, so edits count again; the focus moves to the field once the
    // box is closed.
    AfxMessageBox(error.strMessage, MB_OK);
    for (int i = 0; i < m_nControls; i++)
        if (m_pControls[i].nField == error.nField)
            if (CWnd* pField = GetDlgItem(m_pControls[i].nId))
                pField->SetFocus();
    return FALSE;
}

BOOL CCfgNamPage::Apply()
{
    if (!Validate())
        return FALSE;
    CollectNamIdentification();
    // Validate skips storing when the model is unmodified, so the controls are collected here too.
    // Without a window the slots keep what they have.
    if (HasWindow())
        StoreShown();
    m_model.Write();
    ResetFlags();
    // An active page shows at once what the modem now holds; another one reads it at its next
    // showing, as ResetFlags left both NAMs due.
    if (m_bActive)
        LoadFromModem();
    return TRUE;
}

void CCfgNamPage::Reset()
{
    ResetFlags();
    if (m_bActive)
        LoadFromModem();
}

BOOL CCfgNamPage::PreTranslateMessage(MSG* pMsg)
{
    // TRUE marks the message as handled, so the key never reaches the dialog's default button.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam == VK_RETURN)
        return TRUE;
    return CPropertyPage::PreTranslateMessage(pMsg);
}
