// The "Data" page; see PPPrefData.h.
#include "PPPrefData.h"

#include "DlgPref.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

enum : UINT {
    kAlwaysOn = 1429, kInactivityList = 1138, kInactivityLabel = 1418, kSennet = 1281, kMacara = 1282,
    kDefaultConns = 1283, kBindings = 1284, kAdvanced = 1428,
};

const UINT kHelpTopic = 151;

}  // namespace

CPPPrefData::CPPPrefData() : CPPPrefPage(IDD, m_values)
{
    BindCheck(kAlwaysOn, CPrefDataModel::kAlwaysOn, m_values.m_bAlwaysOn);
    BindList(kInactivityList, CPrefDataModel::kInactivity, m_values.m_nInactivity);
    BindCheck(kSennet, CPrefDataModel::kSennet, m_values.m_bSennet);
    BindCheck(kMacara, CPrefDataModel::kMacara, m_values.m_bMacara);
    BindCheck(kDefaultConns, CPrefDataModel::kDefaultConns, m_values.m_bDefaultConns);
    BindCheck(kBindings, CPrefDataModel::kBindings, m_values.m_bNoBindings);
}

// The model is filled before its flags and captions are read. As on the "General" page,
// CPPPrefPage's version is passed over so that ShowModel comes last, after the list has its
// entries.
BOOL CPPPrefData::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (m_pOwner)
        m_pOwner->InitPageModel(m_values);
    const PrefFlags flags = m_pOwner ? m_pOwner->Flags() : PrefFlags();
    const PrefDataFlags& data = m_values.DataFlags();
    if (data.bAutoConnect)
        SetDlgItemText(kAlwaysOn, m_values.AlwaysOnCaption(flags.nCarrierId));
    // The run includes both ends, so + 6 gives seven entries. Without circuit data the list stays
    // empty, and LayoutRows hides it.
    if (flags.bCircuitData)
        FillList(kInactivityList, IDS_PREF_DATA_NEVER, IDS_PREF_DATA_NEVER + 6);
    CString caption = m_values.MacaraCaption();
    if (!caption.IsEmpty())
        SetDlgItemText(kMacara, caption);
    if (m_values.ShowsBindings())
        SetDlgItemText(kBindings, m_values.BindingsCaption());
    // The dialog object exists only when the flag allows it; elsewhere a null m_pAdvanced means
    // the feature is absent.
    if (data.bAdvancedData)
        m_pAdvanced.reset(new CDlgAdvDataSettings(&m_values, this));
    ShowControl(kAdvanced, m_pAdvanced != nullptr);
    GetDlgItem(kAdvanced)->EnableWindow(m_pAdvanced != nullptr);

    m_pRows.reset(new CCtrlGroupList(this, 10, 4));
    m_pRows->AddKey(GetDlgItem(kInactivityLabel));
    m_pRows->AddMember(GetDlgItem(kInactivityLabel), GetDlgItem(kInactivityList));
    for (UINT id : {kAlwaysOn, kMacara, kSennet, kDefaultConns, kBindings})
        m_pRows->AddKey(GetDlgItem(id));
    LayoutRows();
    ShowModel();
    return TRUE;
}

// Which rows show depends on the values filled (carrier 5's Always-On).
void CPPPrefData::LayoutRows()
{
    const PrefFlags flags = m_pOwner ? m_pOwner->Flags() : PrefFlags();
    const PrefDataFlags& data = m_values.DataFlags();
    ShowControl(kAlwaysOn, m_values.ShowsAlwaysOn(flags.nCarrierId));
    ShowControl(kInactivityLabel, flags.bCircuitData);
    ShowControl(kInactivityList, flags.bCircuitData);
    ShowControl(kSennet, data.bOptimisationClient);
    ShowControl(kMacara, m_values.ShowsMacara());
    ShowControl(kBindings, m_values.ShowsBindings());
    // The rows are built late in OnInitDialog, so they may not exist yet. Layout follows the
    // ShowControl calls above.
    if (m_pRows)
        m_pRows->Layout();
}

// Does nothing before the window exists. The rows are laid out again because a fill can change
// which of them show, and the Advanced dialog is given the new timer value.
void CPPPrefData::ShowModel()
{
    if (!GetSafeHwnd())
        return;
    LayoutRows();
    if (m_pAdvanced)
        m_pAdvanced->SetValues(m_values.m_nAutoConnectTimer);
    CPPPrefPage::ShowModel();
}

// The Advanced button has no binding, so CPPPrefPage::OnCommand passes its click on to here.
BOOL CPPPrefData::OnPageCommand(UINT nId, UINT)
{
    if (nId != kAdvanced)
        return FALSE;
    OnAdvanced();
    return TRUE;
}

void CPPPrefData::OnAdvanced()
{
    if (!m_pAdvanced)
        return;
    // Loaded anew at each opening, so a value left from a cancelled visit does not come back.
    m_pAdvanced->SetValues(m_values.m_nAutoConnectTimer);
    INT_PTR result = m_pAdvanced->DoModal();
    // DoModal runs its own message loop, so the program may have begun to shut down before it
    // returns. In that case neither the dialog nor the model is touched again.
    if (IsShuttingDown())
        return;
    if (result == IDOK)
        m_values.m_nAutoConnectTimer = m_pAdvanced->m_nIdleTime;
}

// A WM_COMMAND with IDCANCEL acts as a press of Cancel, so DoModal returns something other than
// IDOK and the timer keeps its value. The window handle exists only while the dialog is open.
void CPPPrefData::CloseAdvanced()
{
    if (m_pAdvanced && m_pAdvanced->GetSafeHwnd())
        m_pAdvanced->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

LRESULT CPPPrefData::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP) {
        if (CUtility* pUtility = g_pUtility)
            pUtility->ShowHelpTopic(kHelpTopic, FALSE);
        // Goes straight to CPropertyPage, because CPPPrefPage's version would show its own help as
        // well.
        return CPropertyPage::WindowProc(message, wParam, lParam);
    }
    return CPPPrefPage::WindowProc(message, wParam, lParam);
}
