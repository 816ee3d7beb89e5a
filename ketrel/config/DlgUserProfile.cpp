// The User Profile dialog's window; see DlgUserProfile.h.
#include "DlgUserProfile.h"

#include "app/ShuttingDown.h"
#include "app/Utility.h"

namespace {

// These must match the control IDs in the dialog's template.
enum : UINT { kDialString = 1263, kName = 1243, kPassword = 1244, kUser = 1242 };
const DWORD kHelpTopic = 257;

}  // namespace

BOOL CDlgUserProfile::OnInitDialog()
{
    CDialog::OnInitDialog();
    const struct {
        UINT nId;
        int nMax;
    } limits[] = {
        {kDialString, CUserProfileForm::kMaxDialString},
        {kName, CUserProfileForm::kMaxName},
        {kPassword, CUserProfileForm::kMaxPassword},
        {kUser, CUserProfileForm::kMaxUser},
    };
    // EM_LIMITTEXT restricts typing, not text set by the program, so a longer loaded value would
    // still be shown whole.
    for (const auto& limit : limits)
        GetDlgItem(limit.nId)->SendMessage(EM_LIMITTEXT, (WPARAM)limit.nMax, 0);
    m_form.Load(m_dwTimeout);
    SetDlgItemText(kDialString, m_form.m_strDialString);
    SetDlgItemText(kName, m_form.m_strName);
    SetDlgItemText(kPassword, m_form.m_strPassword);
    SetDlgItemText(kUser, m_form.m_strUser);
    return TRUE;
}

void CDlgUserProfile::OnOK()
{
    GetDlgItemText(kDialString, m_form.m_strDialString);
    GetDlgItemText(kName, m_form.m_strName);
    GetDlgItemText(kPassword, m_form.m_strPassword);
    GetDlgItemText(kUser, m_form.m_strUser);
    // The form already holds the typed texts here, whatever the result; Saved is the one result
    // that closes the dialog.
    CUserProfileForm::Result result = m_form.Store(m_dwTimeout);
    if (result == CUserProfileForm::Saved) {
        EndDialog(IDOK);
        return;
    }
    // The typed values stay for another try or for Cancel.
    UINT nText = result == CUserProfileForm::NoName ? IDS_USER_PROFILE_NO_LABEL : IDS_USER_PROFILE_SAVE_FAILED;
    CUtility::AppMessageBoxId(nText, GetSafeHwnd(), MB_OK | MB_ICONEXCLAMATION);
    // The message box runs its own message loop, so the program may have begun shutting down
    // before it returns. The controls are then left alone.
    if (IsShuttingDown())
        return;
    // An empty name puts the user back in its edit; a failed write has no single edit to blame.
    if (result == CUserProfileForm::NoName)
        GetDlgItem(kName)->SetFocus();
}

LRESULT CDlgUserProfile::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP) {
        if (CUtility* pUtility = g_pUtility)
            pUtility->ShowHelpTopic(kHelpTopic, FALSE);
        // The message counts as handled even without a utility object, so CDialog does not see it.
        return TRUE;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
