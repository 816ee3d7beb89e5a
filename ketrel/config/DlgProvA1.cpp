/*
 * Runs the wizard page that places the activation call, turning the answers of a CProvVoiceCall
 * into texts and control states. OnInitDialog creates that object, so it must run before Next or
 * the timer. Next starts the call procedure; on Waiting, a timer passes the number field to Tick
 * until the call is dialled or times out. Cancel and window destruction each notify the same
 * object.
 */
#include "DlgProvA1.h"

#include "DlgProvision.h"
#include "app/Utility.h"

BEGIN_MESSAGE_MAP(CDlgProvA1, CProvPage)
    ON_EN_CHANGE(IDC_PROV_NUMBER, &CDlgProvA1::UpdateNext)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgProvA1::~CDlgProvA1()
{
    // The page owns the call object; it is null if the dialog was never initialized.
    delete m_pCall;
}

BOOL CDlgProvA1::OnInitDialog()
{
    CProvPage::OnInitDialog();
    const ProvisionCarrier& carrier = m_pController->Carrier();
    m_pCall = new CProvVoiceCall(m_pController->VoiceHost(), carrier.dwTimeout);
    // Two independent choices give four intro texts: the automated bit picks the automated or the
    // voice wording, and bBranding picks the branded form of either.
    BOOL bAutomated = (carrier.wActivationMask & kActivateAutomated) != 0;
    UINT nIntro = bAutomated ? (carrier.bBranding ? IDS_PROV_AUTO_INTRO_BRAND : IDS_PROV_AUTO_INTRO)
                             : (carrier.bBranding ? IDS_PROV_VOICE_INTRO_BRAND : IDS_PROV_VOICE_INTRO);
    CString format, text;
    text.LoadString(nIntro);
    SetDlgItemText(IDC_PROV_INSTRUCTIONS, text);
    if (carrier.wActivationMask & kActivateHeadset) {
        format.LoadString(IDS_PROV_HEADSET);
        text.Format(format, (LPCSTR)ProductName());
    } else {
        text.LoadString(IDS_PROV_PRESS_NEXT);
    }
    SetDlgItemText(IDC_PROV_HEADSET_TEXT, text);
    // The limit of 32 applies to what the user types; text set by the program, such as the
    // carrier's number below, is not cut by it.
    GetDlgItem(IDC_PROV_NUMBER)->SendMessage(EM_LIMITTEXT, kMaxNumberChars, 0);
    SetDlgItemText(IDC_PROV_NUMBER, carrier.strOtaspDialString);
    UpdateNext();
    return TRUE;
}

void CDlgProvA1::UpdateNext()
{
    EnableNext(GetDlgItem(IDC_PROV_NUMBER)->GetWindowTextLength() > 0);
}

void CDlgProvA1::ShowWaiting(UINT nTextId)
{
    // Passing 0 keeps the text the wait control already has, as OnNext does when the wait begins.
    if (nTextId) {
        CString text;
        text.LoadString(nTextId);
        SetDlgItemText(IDC_PROV_WAIT, text);
    }
    GetDlgItem(IDC_PROV_WAIT)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_PROV_NUMBER)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_PROV_NEXT)->EnableWindow(FALSE);
    GetDlgItem(IDC_PROV_BACK)->EnableWindow(FALSE);
}

void CDlgProvA1::OnNext()
{
    const ProvisionCarrier& carrier = m_pController->Carrier();
    if (m_pCall->IsHeadsetMissing(carrier.wActivationMask)) {
        CString format, text;
        format.LoadString(IDS_PROV_NO_HEADSET);
        text.Format(format, (LPCSTR)ProductName());
        int answer = CUtility::AppMessageBox(text, GetSafeHwnd(), MB_OKCANCEL);
        // The box ran its own loop: the wizard may have ended under it.
        if (answer != IDOK || !GetSafeHwnd())
            return;
    }
    // InUse and WriteFailed leave the controls as they were, so Next can be pressed again. Failed
    // shows the timed-out text without starting the timer.
    switch (m_pCall->Start()) {
    case CProvVoiceCall::InUse:
        CUtility::AppMessageBoxId(IDS_PROV_CONN_IN_USE, GetSafeHwnd(), MB_OK);
        break;
    case CProvVoiceCall::Failed:
        ShowWaiting(IDS_PROV_TIMED_OUT);
        break;
    case CProvVoiceCall::WriteFailed:
        break;
    case CProvVoiceCall::Waiting:
        ShowWaiting(0);
        SetTimer(kTimerId, CProvVoiceCall::kTickMs, NULL);
        break;
    }
}

void CDlgProvA1::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerId) {
        CProvPage::OnTimer(nIDEvent);
        return;
    }
    CString number;
    // The field is only hidden during the wait, so it still holds the number the user left in it.
    GetDlgItemText(IDC_PROV_NUMBER, number);
    switch (m_pCall->Tick(number)) {
    case CProvVoiceCall::StillWaiting:
        break;
    case CProvVoiceCall::TimedOut:
        ShowWaiting(IDS_PROV_TIMED_OUT);
        KillTimer(kTimerId);
        break;
    case CProvVoiceCall::Dialled:
        // Stopped before the finish message is posted, so a later tick cannot post it twice.
        KillTimer(kTimerId);
        PostToController(UM_PROV_FINISH, 0, 0);
        break;
    }
}

void CDlgProvA1::OnCancel()
{
    // Cancel can arrive before OnInitDialog has created the call object.
    if (m_pCall)
        m_pCall->Cancel();
    CProvPage::OnCancel();
}

// The main window closes its windows at exit while the wait may run: the
// user's network configuration comes back as with Cancel.
void CDlgProvA1::OnDestroy()
{
    // Harmless when no timer is running, as after a finished wait.
    KillTimer(kTimerId);
    if (m_pCall)
        m_pCall->OnWindowGone();
    CProvPage::OnDestroy();
}
