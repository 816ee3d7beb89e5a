/*
 * Adds six Clear buttons to a page that is otherwise run by its field table. A click is looked up
 * in a button-to-field table and the model empties that field. Only when the model reports a
 * change is the field shown again and the edit announced through OnFieldChanged; other commands go
 * on to the base class.
 */
#include "PPCfgSecurity.h"

namespace {

const struct {
    UINT nButton;
    int nField;
} kClearButtons[] = {
    {IDC_SEC_PAP_USER_CLEAR, CCfgSecurityModel::PapUser},
    {IDC_SEC_PAP_PASSWORD_CLEAR, CCfgSecurityModel::PapPassword},
    {IDC_SEC_SIP1_USER_CLEAR, CCfgSecurityModel::Sip1User},
    {IDC_SEC_SIP1_PASSWORD_CLEAR, CCfgSecurityModel::Sip1Password},
    {IDC_SEC_SIP2_USER_CLEAR, CCfgSecurityModel::Sip2User},
    {IDC_SEC_SIP2_PASSWORD_CLEAR, CCfgSecurityModel::Sip2Password},
};

}  // namespace

IMPLEMENT_DYNCREATE(CPPCfgSecurity, CPropertyPage)

CPPCfgSecurity::CPPCfgSecurity() : CCfgTablePage(IDD, m_data, IDC_SEC_PAP_USER)
{
}

BOOL CPPCfgSecurity::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        for (const auto& clear : kClearButtons) {
            if (clear.nButton != LOWORD(wParam))
                continue;
            // During a load the click is still swallowed: nothing is cleared, yet TRUE is
            // returned.
            if (!m_bLoading && m_data.Clear(clear.nField)) {
                // The emptied edit's own change notice is not a second edit.
                m_bLoading = TRUE;
                ShowField(clear.nField);
                m_bLoading = FALSE;
                OnFieldChanged();
            }
            return TRUE;
        }
    }
    return CCfgTablePage::OnCommand(wParam, lParam);
}
