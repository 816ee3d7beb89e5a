/*
 * Runs the wizard from behind the scenes: it creates the pages, keeps the current step and shows
 * the page that belongs to it. Pages post messages, the handlers ask the model for the next or
 * previous step, and ShowStep carries it out. The commit step differs in that its result decides
 * which page appears. Pages read the carrier and store their values through this object, so it has
 * to be set up before they are created.
 */
#include "DlgProvision.h"

#include "DlgProvA1.h"
#include "DlgProvAcct.h"
#include "DlgProvChoice.h"
#include "DlgProvDone.h"
#include "DlgProvInfo.h"
#include "DlgProvM2.h"
#include "DlgProvM3.h"
#include "DlgProvMsg.h"
#include "DlgProvSID.h"
#include "DlgProvWelcome.h"
#include "app/Utility.h"

BEGIN_MESSAGE_MAP(CDlgProvision, CDialog)
    ON_MESSAGE(UM_PROV_NEXT, &CDlgProvision::OnNextMsg)
    ON_MESSAGE(UM_PROV_BACK, &CDlgProvision::OnBackMsg)
    ON_MESSAGE(UM_PROV_FINISH, &CDlgProvision::OnFinishMsg)
    ON_MESSAGE(UM_PROV_HINTS, &CDlgProvision::OnHintsMsg)
    ON_MESSAGE(UM_PROV_MESSAGE, &CDlgProvision::OnMessageMsg)
    ON_WM_HELPINFO()
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

namespace {

// Help topics of the voice page (automated or not) and the account page's
// Simple IP and PAP modes; other pages map their dialog id.
const DWORD kTopicVoice = 178, kTopicAutomated = 179, kTopicSip = 175, kTopicPap = 176;
// Has to stay equal to CDlgProvMsg::KindFailedCommit.
const int kMessageFailedCommit = 2;

}  // namespace

CDlgProvision::CDlgProvision(CWnd* pParent) : CDialog(IDD, pParent)
{
    SetHost(&m_host);
    // The carrier is read before any page exists, because pages use its mask, id and limits in
    // their own OnInitDialog.
    SetCarrier(CProvisionHost::ReadCarrier());
}

// Frees the page objects; their windows are ended earlier, in DestroyWindow.
CDlgProvision::~CDlgProvision()
{
    for (CProvPage* pPage : m_pages)
        delete pPage;
}

BOOL CDlgProvision::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pWelcome = new CDlgProvWelcome(this);
    m_pChoice = new CDlgProvChoice(this, this);
    m_pA1 = new CDlgProvA1(this);
    m_pInfo = new CDlgProvInfo(this);
    m_pM2 = new CDlgProvM2(this);
    m_pM3 = new CDlgProvM3(this);
    m_pDone = new CDlgProvDone(this);
    m_pSid = new CDlgProvSID(this);
    m_pMsg = new CDlgProvMsg(this);
    m_pAcct = new CDlgProvAcct(this);
    for (CProvPage* pPage : {(CProvPage*)m_pWelcome, (CProvPage*)m_pChoice, (CProvPage*)m_pA1,
                             (CProvPage*)m_pInfo, (CProvPage*)m_pM2, (CProvPage*)m_pM3, (CProvPage*)m_pDone,
                             (CProvPage*)m_pSid, (CProvPage*)m_pMsg, (CProvPage*)m_pAcct}) {
        // Has to come before Create, which runs the page's OnInitDialog, where several pages
        // already use the controller.
        pPage->SetController(this);
        m_pages.push_back(pPage);
        pPage->Create(pPage->GetTemplateId(), this);
    }

    // The start step is taken over here, so SetStartStep has an effect only before the dialog is
    // created.
    m_nStep = m_nStartStep;
    // The choice page's Back leads to the welcome page only when the
    // wizard began there.
    if (m_nStep != StepChoice)
        if (CWnd* pBack = m_pChoice->GetDlgItem(IDC_PROV_BACK))
            pBack->EnableWindow(TRUE);
    ShowStep(m_nStep, NULL, 0);

    ShowWindow(SW_HIDE);
    SetWindowPos(&wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOACTIVATE);
    CenterWindow();
    return TRUE;
}

// The controller is never seen: the modal loop's first idle would show it.
void CDlgProvision::OnWindowPosChanging(WINDOWPOS* pPos)
{
    // Removing the flag here stops a show request from any caller, and the dialog does not take
    // the activation from the page in use.
    pPos->flags &= ~SWP_SHOWWINDOW;
    pPos->flags |= SWP_NOACTIVATE;
    CDialog::OnWindowPosChanging(pPos);
}

void CDlgProvision::HideOtherPages(CProvPage* pShown)
{
    for (CProvPage* pPage : m_pages)
        if (pPage != pShown && pPage->GetSafeHwnd())
            pPage->ShowWindow(SW_HIDE);
}

// A step without a page falls to the default branch, which leaves both the current step and the
// visible page alone. The new page is shown before the others are hidden, so the wizard does not
// vanish in between.
void CDlgProvision::ShowStep(int nStep, const CRect* pRect, LPARAM lParam)
{
    CProvPage* pShown = nullptr;
    switch (nStep) {
    case StepWelcome: pShown = m_pWelcome; break;
    case StepChoice: pShown = m_pChoice; break;
    case StepInfo: pShown = m_pInfo; break;
    case StepCode: pShown = m_pM2; break;
    case StepNumber: pShown = m_pM3; break;
    case StepSid: pShown = m_pSid; break;
    case StepVoice: pShown = m_pA1; break;
    case StepSipAccount:
    case StepPapAccount:
        // Two steps share the account page and differ only in the mode passed to Show.
        m_nStep = nStep;
        m_pAcct->Show(pRect, nStep == StepSipAccount ? CDlgProvAcct::ModeSip : CDlgProvAcct::ModePap);
        HideOtherPages(m_pAcct);
        return;
    case StepCommit: {
        m_nStep = nStep;
        int result = CommitProvisioning();
        // A result of 0 is not enough by itself: m_bCommitted must be set too, or the failure
        // message is shown.
        if (result == 0 && m_bCommitted) {
            m_pDone->Show(pRect);
            HideOtherPages(m_pDone);
            // The reset comes after the completion page is up, so the user sees the outcome before
            // it begins.
            ResetModem();
        } else {
            m_pMsg->ShowMessage(kMessageFailedCommit, pRect, FailureList(result));
            HideOtherPages(m_pMsg);
        }
        return;
    }
    case StepMessage:
        m_nStep = nStep;
        // Here lParam is the message kind. The string id is 0, so only kinds that bring their own
        // wording have text to show.
        m_pMsg->ShowMessageId((int)lParam, pRect, 0);
        HideOtherPages(m_pMsg);
        return;
    default:
        return;
    }
    m_nStep = nStep;
    pShown->Show(pRect);
    HideOtherPages(pShown);
}

LRESULT CDlgProvision::OnNextMsg(WPARAM wParam, LPARAM lParam)
{
    // The next step depends on the current step, the chosen path and the mask. wParam is a pointer
    // to the page's rectangle and lParam is passed through to ShowStep.
    ShowStep(NextStep(m_nStep, m_nPath, m_carrier.wActivationMask), (const CRect*)wParam, lParam);
    return 0;
}

LRESULT CDlgProvision::OnBackMsg(WPARAM wParam, LPARAM)
{
    // Going back needs no path, only the current step and the mask.
    ShowStep(BackStep(m_nStep, m_carrier.wActivationMask), (const CRect*)wParam, 0);
    return 0;
}

LRESULT CDlgProvision::OnFinishMsg(WPARAM, LPARAM)
{
    EndDialog(1);
    return 0;
}

LRESULT CDlgProvision::OnHintsMsg(WPARAM wParam, LPARAM lParam)
{
    CUtility* pUtility = g_pUtility;
    if (!pUtility)
        return 0;
    switch (wParam) {
    case IDD_PROV_A1:
        pUtility->ShowHelpTopic(Has(kActivateAutomated) ? kTopicAutomated : kTopicVoice, FALSE);
        break;
    case IDD_PROV_ACCT:
        // The account page sends its mode in lParam, which picks the topic. ModeSipFixed matches
        // neither test and opens no help.
        if (lParam == CDlgProvAcct::ModeSip)
            pUtility->ShowHelpTopic(kTopicSip, FALSE);
        else if (lParam == CDlgProvAcct::ModePap)
            pUtility->ShowHelpTopic(kTopicPap, FALSE);
        break;
    default:
        pUtility->ShowHelpTopic((DWORD)wParam, TRUE);
        break;
    }
    return 0;
}

LRESULT CDlgProvision::OnMessageMsg(WPARAM wParam, LPARAM lParam)
{
    ShowStep(StepMessage, (const CRect*)wParam, lParam);
    return 0;
}

BOOL CDlgProvision::OnHelpInfo(HELPINFO*)
{
    // F1 gives help only on the choice step, by the same message as the hints button; returning
    // TRUE on the other steps ends the request there.
    if (m_nStep == StepChoice)
        PostMessage(UM_PROV_HINTS, IDD_PROV_CHOICE, 0);
    return TRUE;
}

BOOL CDlgProvision::DestroyWindow()
{
    // Page windows go first, while the controller they point to still has its window. The page
    // objects live on until the destructor.
    for (CProvPage* pPage : m_pages)
        if (pPage->GetSafeHwnd())
            pPage->DestroyWindow();
    // Also runs when the user cancels midway, so a session opened by the code page is not left to
    // the destructor.
    AbandonIfOpen();
    return CDialog::DestroyWindow();
}
