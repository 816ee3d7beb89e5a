/*
 * Asks for a password and hands it to GiveMipPassword, whose result decides between IDOK and
 * IDCANCEL. The prompt names the active profile when one can be read. Each change of the entry
 * runs UpdateOk, while the OK button and Enter both end in OnPasswordOk.
 */
#include "DlgMIPPassword.h"

#include "MipAccountForms.h"
#include "app/AppData.h"
#include "app/LogFormat.h"
#include "app/Utility.h"

namespace {

const int kMedium = 1;

void Log(LPCSTR lpszText, int nLevel)
{
    CUtility::LogMessage(lpszText, "CDlgMIPPassword", nLevel, 0);
}

}  // namespace

BOOL CDlgMIPPassword::OnInitDialog()
{
    CDialog::OnInitDialog();
    Log("before GetActiveProfile", kMedium);
    int index = -1;
    MipProfile profile;
    if (g_pAppData && g_pAppData->m_datMIP->GetActiveProfile(&index, &profile, true)) {
        // The NAI is placed as text, never read as a format.
        CString format;
        format.LoadString(IDS_MIP_PASSWORD_FOR);
        int at = format.Find("%s");
        // With "For %s:" the marker is at 4, so the result is "For ", the NAI and ":". A text
        // without the marker is shown unchanged.
        SetDlgItemText(IDC_MIPPW_TEXT, at < 0 ? format : format.Left(at) + profile.szNai + format.Mid(at + 2));
    }
    CenterWindow(GetOwner());
    UpdateOk();
    return TRUE;
}

void CDlgMIPPassword::UpdateOk()
{
    CString password;
    GetDlgItemText(IDC_MIPPW_PASSWORD, password);
    if (CWnd* pOk = GetDlgItem(IDC_MIPPW_OK))
        pOk->EnableWindow(!password.IsEmpty());
}

BOOL CDlgMIPPassword::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_MIPPW_PASSWORD && HIWORD(wParam) == EN_CHANGE) {
        UpdateOk();
        return TRUE;
    }
    if (LOWORD(wParam) == IDC_MIPPW_OK && HIWORD(wParam) == BN_CLICKED) {
        OnPasswordOk();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgMIPPassword::OnPasswordOk()
{
    CString password;
    GetDlgItemText(IDC_MIPPW_PASSWORD, password);
    // Enter can arrive here while the OK button is disabled, so the empty entry is tested again.
    if (password.IsEmpty()) {
        CString message;
        message.LoadString(IDS_SMS_REQUIRED_FIELDS);
        AfxMessageBox(message, MB_OK);
        return;
    }
    bool bRemember = IsDlgButtonChecked(IDC_MIPPW_REMEMBER) == BST_CHECKED;
    // Without the application data nothing is written and the dialog ends with IDCANCEL.
    bool bWritten =
        g_pAppData && GiveMipPassword(*g_pAppData->m_datMIP, password, bRemember, g_pAppData->m_nApiTimeout);
    EndDialog(bWritten ? IDOK : IDCANCEL);
}
