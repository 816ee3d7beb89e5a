// The "Security" page; see PPPrefSecurity.h.
#include "PPPrefSecurity.h"

#include "DlgPref.h"
#include "app/ShuttingDown.h"
#include "resource.h"

namespace {

// Binds the lock list and the update check box to the model, and turns the page's three buttons
// into calls on the owner dialog. OnPageCommand turns commands away when there is no owner, which
// is why OnLockNow and OnCheckNow use m_pOwner without testing it.
enum : UINT {
    kLockList = 1224, kLockLabel = 1399, kChangeCode = 1225, kLockNow = 1226,
    kUpdateCheck = 1389, kCheckNow = 1227, kOtherGroup = 1422,
};

}  // namespace

CPPPrefSecurity::CPPPrefSecurity() : CPPPrefPage(IDD, m_values)
{
    BindList(kLockList, CPrefSecurityModel::kLockMode, m_values.m_nLockSel);
    BindCheck(kUpdateCheck, CPrefSecurityModel::kUpdateCheck, m_values.m_bUpdateCheck);
}

BOOL CPPPrefSecurity::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    FillList(kLockList, IDS_PREF_LOCK_NEVER, IDS_PREF_LOCK_NEVER + 1);
    if (m_pOwner)
        m_pOwner->InitPageModel(m_values);
    for (UINT id : {kUpdateCheck, kCheckNow, kOtherGroup})
        ShowControl(id, m_values.m_bShowUpdateCheck);
    GetDlgItem(kLockNow)->EnableWindow(!(m_pOwner && m_pOwner->IsCallActive()));
    ShowModel();
    return TRUE;
}

BOOL CPPPrefSecurity::OnSetActive()
{
    // A call may have begun or ended while another page was in front, so the button's state is
    // worked out again on activation.
    GetDlgItem(kLockNow)->EnableWindow(!(m_pOwner && m_pOwner->IsCallActive()));
    if (m_pOwner)
        m_values.LoadAutoLock(m_pOwner->Timeout());
    ShowModel();
    return CPropertyPage::OnSetActive();
}

BOOL CPPPrefSecurity::OnPageCommand(UINT nId, UINT)
{
    if (!m_pOwner)
        return FALSE;
    switch (nId) {
    case kChangeCode:
        m_values.ChangeLockCode(m_pOwner->Ui(), m_pOwner->Timeout());
        return TRUE;
    case kLockNow:
        OnLockNow();
        return TRUE;
    case kCheckNow:
        OnCheckNow();
        return TRUE;
    default:
        return FALSE;
    }
}

void CPPPrefSecurity::OnLockNow()
{
    // A call can also start after the button was enabled, so the press asks again.
    if (m_pOwner->IsCallActive()) {
        m_pOwner->Ui().Ask(IDS_DEVICE_IN_USE_FMT, MB_OK | MB_ICONINFORMATION);
        return;
    }
    int nAnswer = m_pOwner->Ui().Ask(IDS_PREF_LOCK_NOW_ASK, MB_YESNO | MB_ICONQUESTION);
    // Shutdown may begin while the question is open; the flag is tested before the owner is used
    // again.
    if (IsShuttingDown() || nAnswer == IDNO)
        return;
    if (m_pOwner->Main().LockPhone()) {
        m_pOwner->CloseWithoutAsking();
    } else if (!IsShuttingDown()) {
        m_pOwner->Ui().Ask(IDS_PREF_LOCK_NOW_FAILED, MB_OK | MB_ICONINFORMATION);
    }
}

void CPPPrefSecurity::OnCheckNow()
{
    // The owner is still used after this call, so closing must not destroy the dialog object at
    // once.
    m_pOwner->CloseWithoutAsking();
    m_pOwner->Main().StartUpdateCheck();
}
