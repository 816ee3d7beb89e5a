/*
 * Turns the carrier's activation mask into one or two radio groups and hands the user's pick to
 * the controller as its path. OnInitDialog words the texts, shows the offered groups and checks
 * one radio; StackGroups then closes the gaps and UpdateNext sets the button. OnNext stores
 * m_nPath before the base handler runs, because the controller passes that value to NextStep when
 * it handles the page's message.
 */
#include "DlgProvChoice.h"

#include "DlgProvision.h"

BEGIN_MESSAGE_MAP(CDlgProvChoice, CProvPage)
    ON_BN_CLICKED(IDC_PROV_MANUAL, &CDlgProvChoice::UpdateNext)
    ON_BN_CLICKED(IDC_PROV_VOICE, &CDlgProvChoice::UpdateNext)
END_MESSAGE_MAP()

namespace {

const int kCarrierOskanet = 5;
const int kGroupGap = 10;

}  // namespace

CDlgProvChoice::CDlgProvChoice(CDlgProvision* pController, CWnd* pParent) : CProvPage(IDD, pParent)
{
    // OnInitDialog reads the carrier through the controller, so the pointer has to be set before
    // the window is created.
    SetController(pController);
}

BOOL CDlgProvChoice::OnInitDialog()
{
    CProvPage::OnInitDialog();
    const ProvisionCarrier& carrier = m_pController->Carrier();
    WORD wMask = carrier.wActivationMask;
    bool bOskanet = carrier.nCarrierId == kCarrierOskanet;
    CString format, text;
    text.LoadString(bOskanet ? IDS_PROV_MANUAL_DESC_5 : IDS_PROV_MANUAL_DESC);
    SetDlgItemText(IDC_PROV_MANUAL_TEXT, text);
    UINT nDescId = IDS_PROV_VOICE_DESC, nCaptionId = IDS_PROV_VOICE_CAPTION;
    // The automated bit is tested first, so a carrier 5 mask with that bit gets the automated
    // wording, not its own voice text.
    if (wMask & kActivateAutomated) {
        nDescId = IDS_PROV_AUTO_DESC;
        nCaptionId = IDS_PROV_AUTO_CAPTION;
    } else if (bOskanet) {
        nDescId = IDS_PROV_VOICE_DESC_5;
    }
    format.LoadString(nDescId);
    text.Format(format, (LPCSTR)ProductName());
    SetDlgItemText(IDC_PROV_HEADING, text);
    text.LoadString(nCaptionId);
    SetDlgItemText(IDC_PROV_VOICE, text);

    BOOL bVoice = (wMask & (kActivateVoice | kActivateAutomated)) != 0;
    BOOL bManual = (wMask & kActivateManual) != 0;
    GetDlgItem(IDC_PROV_VOICE)->ShowWindow(bVoice ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_PROV_HEADING)->ShowWindow(bVoice ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_PROV_MANUAL)->ShowWindow(bManual ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_PROV_MANUAL_TEXT)->ShowWindow(bManual ? SW_SHOW : SW_HIDE);

    // Voice starts checked when manual is not offered, or when carrier 5 has the automated bit.
    // With both manual and automated in the mask, carrier 5 starts on voice and another carrier
    // starts on manual.
    bool bVoiceFirst = ((wMask & kActivateAutomated) && bOskanet) || !bManual;
    CheckRadioButton(IDC_PROV_MANUAL, IDC_PROV_VOICE, bVoiceFirst ? IDC_PROV_VOICE : IDC_PROV_MANUAL);
    // Has to follow the ShowWindow calls, as stacking goes by the visible style they set.
    StackGroups();
    UpdateNext();
    return TRUE;
}

void CDlgProvChoice::StackGroups()
{
    CRect rcFirst;
    GetDlgItem(IDC_PROV_MANUAL)->GetWindowRect(&rcFirst);
    ScreenToClient(&rcFirst);
    // The stack starts at the manual radio's place even when that radio is hidden, so a lone voice
    // group moves up to it.
    int y = rcFirst.top;
    const UINT groups[][2] = {{IDC_PROV_MANUAL, IDC_PROV_MANUAL_TEXT}, {IDC_PROV_VOICE, IDC_PROV_HEADING}};
    for (const auto& group : groups) {
        CWnd* pRadio = GetDlgItem(group[0]);
        CWnd* pText = GetDlgItem(group[1]);
        // The style bit is the control's own state. IsWindowVisible would also depend on the page,
        // which may still be hidden while it initialises.
        if (!(pRadio->GetStyle() & WS_VISIBLE))
            continue;
        CRect rcRadio, rcText;
        pRadio->GetWindowRect(&rcRadio);
        pText->GetWindowRect(&rcText);
        ScreenToClient(&rcRadio);
        ScreenToClient(&rcText);
        // Keeps the text's distance from its radio. With the radio at 40, the text at 60 and 30
        // high, the next group starts at 40 + 20 + 30 + 10 = 100.
        int offset = rcText.top - rcRadio.top;
        pRadio->SetWindowPos(NULL, rcRadio.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        pText->SetWindowPos(NULL, rcText.left, y + offset, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        y += offset + rcText.Height() + kGroupGap;
    }
}

void CDlgProvChoice::UpdateNext()
{
    EnableNext(IsDlgButtonChecked(IDC_PROV_MANUAL) || IsDlgButtonChecked(IDC_PROV_VOICE));
}

void CDlgProvChoice::OnNext()
{
    if (IsDlgButtonChecked(IDC_PROV_MANUAL))
        m_pController->m_nPath = CProvisionModel::PathManual;
    else if (IsDlgButtonChecked(IDC_PROV_VOICE))
        m_pController->m_nPath = CProvisionModel::PathVoice;
    CProvPage::OnNext();
}
