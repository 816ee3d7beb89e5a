// The "Network" page; see PPPrefZjFallback.h.
#include "PPPrefZjFallback.h"

#include "DlgPref.h"
#include "DlgUserProfile.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// Binds two edits and three lists to the fallback model, fills the lists and shows what the owner
// loaded. ShowModel also sets which controls are enabled, so it has to run again whenever the
// model's answers about editing change. The profile button opens a dialog of its own and marks
// nothing changed here.
enum : UINT { kInterval = 1000, kInactivity = 1002, kRecovery = 1420, kMode = 1421, kBarred = 1422, kProfile = 1282 };
const DWORD kHelpTopic = 257;

}  // namespace

CPPPrefZjFallback::CPPPrefZjFallback() : CPPPrefPage(IDD, m_values)
{
    BindText(kInterval, 0, m_values.m_strInterval);
    BindText(kInactivity, 0, m_values.m_strInactivity);
    BindList(kRecovery, 0, m_values.m_nRecovery);
    BindList(kMode, 0, m_values.m_nOperatingMode);
    BindList(kBarred, 0, m_values.m_nBarred);
}

BOOL CPPPrefZjFallback::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The first two lists sort their items, so each item's place is the
    // modem's value.
    FillList(kRecovery, IDS_ZJ_RECOVERY_DISCONNECT, IDS_ZJ_RECOVERY_NOTHING);
    FillList(kMode, IDS_ZJ_MODE_ON_DEMAND, IDS_ZJ_MODE_ALWAYS_ON);
    FillList(kBarred, IDS_ZJ_BARRED_NONE, IDS_ZJ_BARRED_PACKET);
    if (m_pOwner)
        m_pOwner->InitPageModel(m_values);
    ShowModel();
    return TRUE;
}

void CPPPrefZjFallback::ShowModel()
{
    CPPPrefPage::ShowModel();
    if (!GetSafeHwnd())
        return;
    // The model gives two separate answers: one for the interval, recovery and barred controls,
    // the other for inactivity and mode.
    for (UINT id : {kInterval, kRecovery, kBarred})
        GetDlgItem(id)->EnableWindow(m_values.CanEdit());
    for (UINT id : {kInactivity, kMode})
        GetDlgItem(id)->EnableWindow(m_values.CanEditModeAndInactivity());
}

BOOL CPPPrefZjFallback::OnPageCommand(UINT nId, UINT)
{
    if (nId != kProfile)
        return FALSE;
    // A page without an owner takes the timeout from CUtility instead.
    CDlgUserProfile dialog(m_pOwner ? m_pOwner->Timeout() : CUtility::GetModemTimeout(), this);
    dialog.DoModal();
    return TRUE;
}

LRESULT CPPPrefZjFallback::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP) {
        if (CUtility* pUtility = g_pUtility)
            pUtility->ShowHelpTopic(kHelpTopic, FALSE);
        // Help counts as handled even when there is no utility object, so the base class does not
        // see the message.
        return TRUE;
    }
    return CPPPrefPage::WindowProc(message, wParam, lParam);
}
