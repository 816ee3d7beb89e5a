// Continue stores the choice and saves the display warnings at once, so
// that a later crash or power cut does not bring the warning back.
#include "DlgWarning.h"

#include "app/AppData.h"
#include "resource.h"

CDlgWarning::CDlgWarning(UINT nTitleId, UINT nHeadingId, UINT nMessageId, int nMode, int* pShowPref,
                         CWnd* pParent)
    : CDialog(IDD, pParent), m_nMode(nMode), m_pShowPref(pShowPref)
{
    LoadTexts(nTitleId, nHeadingId);
    m_strMessage.LoadString(nMessageId);
}

// A NULL message becomes an empty text. The caller's string is copied, so it need not outlive the
// constructor.
CDlgWarning::CDlgWarning(UINT nTitleId, UINT nHeadingId, LPCSTR lpszMessage, int nMode, int* pShowPref,
                         CWnd* pParent)
    : CDialog(IDD, pParent), m_strMessage(lpszMessage ? lpszMessage : ""), m_nMode(nMode), m_pShowPref(pShowPref)
{
    LoadTexts(nTitleId, nHeadingId);
}

void CDlgWarning::LoadTexts(UINT nTitleId, UINT nHeadingId)
{
    m_strTitle.LoadString(nTitleId);
    m_strHeading.LoadString(nHeadingId);
}

BOOL CDlgWarning::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strTitle);
    SetDlgItemText(IDC_WARN_HEADING, m_strHeading);
    if (g_pAppData && g_pAppData->m_pFontSansBold)
        GetDlgItem(IDC_WARN_HEADING)->SetFont(g_pAppData->m_pFontSansBold);
    SetDlgItemText(IDC_WARN_MESSAGE, m_strMessage);
    // OnOK tests the same pointer, so the hidden box is never read.
    if (!m_pShowPref)
        GetDlgItem(IDC_WARN_DONT_SHOW)->ShowWindow(SW_HIDE);
    if (m_nMode == kModeContinueOnly) {
        // Cancel is only hidden, so Esc can still end the box with IDCANCEL.
        GetDlgItem(IDCANCEL)->ShowWindow(SW_HIDE);
        CRect rcMiddle;
        // IDC_WARN_TEMPLATE marks the middle place. GetWindowRect answers in screen coordinates
        // and MoveWindow wants the dialog's, hence the conversion between them.
        GetDlgItem(IDC_WARN_TEMPLATE)->GetWindowRect(&rcMiddle);
        ScreenToClient(&rcMiddle);
        GetDlgItem(IDOK)->MoveWindow(&rcMiddle);
    }
    return TRUE;
}

void CDlgWarning::OnOK()
{
    // Ticked stores 0, unticked 1. Cancel never comes here, so it leaves the preference as it was;
    // the pointer must stay valid until the box closes.
    if (m_pShowPref) {
        *m_pShowPref = IsDlgButtonChecked(IDC_WARN_DONT_SHOW) ? 0 : 1;
        if (g_pAppData)
            g_pAppData->m_prefs.SaveDisplayWarnings();
    }
    CDialog::OnOK();
}
