// Yes, OK and Check Now end with IDOK, No with IDNO; each takes the box
// first. Check Now starts the check for the main window, which shows the
// result when it comes.
#include "DlgUpdate.h"
#include "maintenance/VIFMgr.h"

#include <mmsystem.h>

#include "AppData.h"
#include "ProductInfo.h"
#include "Utility.h"

namespace {

const DWORD kHelpTopic = 111;
const char kPromptSound[] = "ding.wav";

// Gives an empty string while the application data or its product information is absent, so the
// texts can still be formatted.
CString AppName()
{
    return g_pAppData && g_pAppData->m_pProductInfo ? g_pAppData->m_pProductInfo->GetAppNameText() : CString();
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgUpdate, CDialog)
    ON_BN_CLICKED(IDYES, OnYes)
    ON_BN_CLICKED(IDNO, OnNo)
    ON_BN_CLICKED(IDC_UPDATE_CHECK_NOW, OnCheckNow)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

BOOL CDlgUpdate::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The controls exist once the base class has run, so the mode and the caller's check box value
    // are applied after it.
    SetupMode();
    CheckDlgButton(IDC_UPDATE_AUTO_CHECK, m_bAutoCheck ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CDlgUpdate::SetupMode()
{
    // Any mode other than 1 is treated as settings. One flag drives both sets of buttons, so
    // exactly one set is asked to show.
    bool bPrompt = m_nMode == 1;
    const struct {
        int nId;
        bool bShown;
    } controls[] = {
        {IDC_UPDATE_CHECK_NOW, !bPrompt}, {IDOK, !bPrompt},  {IDC_UPDATE_QUESTION, bPrompt},
        {IDYES, bPrompt},                 {IDNO, bPrompt},
    };
    for (const auto& control : controls)
        if (CWnd* pControl = GetDlgItem(control.nId))
            pControl->ShowWindow(control.bShown ? SW_SHOW : SW_HIDE);
    CString strFormat, strText;
    if (bPrompt) {
        // The address stays empty without application data; the prompt still appears.
        CString strUrl;
        if (g_pAppData)
            g_pAppData->m_vifMgr->GetUpdateUrl(&strUrl);
        strFormat.LoadString(IDS_UPDATE_AVAILABLE_FMT);
        strText.Format(strFormat, (LPCSTR)AppName(), (LPCSTR)strUrl);
        // Enter must follow the visible button: IDOK is hidden in prompt mode and IDYES in
        // settings mode.
        SetDefID(IDYES);
        CUtility::PlaySoundFile(kPromptSound, 0, SND_FILENAME | SND_ASYNC, 0, 0);
    } else {
        strFormat.LoadString(IDS_UPDATE_SETTINGS_FMT);
        strText.Format(strFormat, (LPCSTR)AppName());
        SetDefID(IDOK);
    }
    SetDlgItemText(IDC_UPDATE_TEXT, strText);
}

// Runs before each EndDialog, while the control still exists; the caller later reads the member,
// not the control.
void CDlgUpdate::ReadBox()
{
    m_bAutoCheck = IsDlgButtonChecked(IDC_UPDATE_AUTO_CHECK) == BST_CHECKED;
}

void CDlgUpdate::OnOK()
{
    ReadBox();
    EndDialog(IDOK);
}

void CDlgUpdate::OnYes()
{
    ReadBox();
    EndDialog(IDOK);
}

void CDlgUpdate::OnNo()
{
    ReadBox();
    EndDialog(IDNO);
}

void CDlgUpdate::OnCheckNow()
{
    ReadBox();
    // The check is given the main window rather than this dialog, which is about to end.
    if (g_pAppData)
        g_pAppData->m_vifMgr->StartCheck(AfxGetMainWnd(), 1);
    EndDialog(IDOK);
}

BOOL CDlgUpdate::OnHelpInfo(HELPINFO*)
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(kHelpTopic, FALSE);
    // TRUE marks the help request as handled, even when no utility object exists to show the
    // topic.
    return TRUE;
}
