// The Options dialog's window; see DlgPref.h.
#include "DlgPref.h"

#include <afxcmn.h>

#include "DlgCodePrompt.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "messaging/DlgSMSManager.h"

namespace {

const int kLogLow = 0;
const char kLogSource[] = "DlgPref";
// OnCommand sends a command with this id to OnHints, the same handler that WM_HELP reaches through
// WindowProc.
const UINT kHintsCommand = 3;

// Does nothing: the dialog opened without a main window.
class CNoMainWindow : public IPrefMainWindow {
public:
    BOOL IsCallActive() override { return FALSE; }
    BOOL PostOutlookSync() override { return FALSE; }
    void SetTimeFromNetwork() override {}
    void SetApplyIndicators(BOOL, BOOL) override {}
    void RefreshAfterApply() override {}
    void ResetConnState() override {}
    void SetContinuousDtmf(BOOL) override {}
    void VoiceMailCleared() override {}
    void StartUpdateCheck() override {}
    bool LockPhone() override { return false; }
};

// One shared instance is enough, since the class holds no state. Main() hands it out when no main
// window was given, so the dialog and its pages can call the services without a null test.
CNoMainWindow s_noMainWindow;

}  // namespace

CDlgPref::CDlgPref(IPrefMainWindow* pMain, CWnd* pParent) : CDialog(IDD, pParent), m_pMain(pMain)
{
    // The flags are a snapshot taken at construction, and the pages and the model are built from
    // this copy. The model itself does not exist until OnInitDialog.
    m_flags = PrefFlags::FromAppData();
}

CDlgPref::~CDlgPref()
{
    // The dialog owns the sheet. This body runs before the page members are destroyed, so the
    // sheet goes while the page objects it refers to still exist. A dialog that never opened
    // deletes null, which does nothing.
    delete m_pSheet;
}

IPrefMainWindow& CDlgPref::Main()
{
    return m_pMain ? *m_pMain : s_noMainWindow;
}

DWORD CDlgPref::Timeout() const
{
    return g_pAppData ? g_pAppData->m_nApiTimeout : 1000;
}

void CDlgPref::InitPageModel(CPrefPage& model)
{
    model.Init(m_flags, Timeout());
}

BOOL CDlgPref::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The model must exist before CreatePages, which registers the pages with it. Open follows
    // once the pages are registered, and ShowPages then puts the values into the controls.
    m_pModel.reset(new CPrefDialogModel(g_pAppData->m_prefs, Main(), *this));
    m_pModel->SetFlags(m_flags);
    m_pModel->SetTimeout(Timeout());
    CreatePages();
    m_pageGeneral.m_values.m_bOutlookAtOpen = g_pAppData->m_prefs.m_user.m_nAutoSyncOutlook != 0;
    m_pModel->Open();
    ShowPages();

    BOOL bVoice = m_flags.bVoice;
    int nSelect = -1;
    const int kPages[] = {164, 165, 270, 289, 291, 383};
    // A listed id counts only if its page can be in the sheet. For example, 289 without
    // IncludeSecurityPage leaves nSelect at -1, and the sheet stays on its first page.
    for (int id : kPages)
        if (id == (int)m_nInitialPage && (id != 270 || bVoice) && (id != 289 || m_bSecurityIncluded) &&
            (id != 383 || m_bDataIncluded))
            nSelect = id;
    if ((m_nInitialPage == CPPZjAdvance::IDD || m_nInitialPage == CPPPrefZjFallback::IDD) &&
        m_flags.ShowsVehiclePages())
        nSelect = (int)m_nInitialPage;
    if (nSelect > 0) {
        // The page is found by its id, not by position, because the tab order varies with the
        // carrier and the flags. The cast holds because CreatePages adds nothing but CPPPrefPage
        // objects.
        for (int i = 0; i < m_pSheet->GetPageCount(); ++i)
            if (static_cast<CPPPrefPage*>(m_pSheet->GetPage(i))->Model().PageId() == (UINT)nSelect)
                m_pSheet->SetActivePage(i);
    }
    // Comes after the pages are filled, so a change notification raised by the filling cannot
    // leave Apply enabled.
    EnableApply(FALSE);
    if (CWnd* pDefaults = GetDlgItem(IDC_PREF_DEFAULTS))
        pDefaults->EnableWindow(!Main().IsCallActive());
    CenterWindow();
    return TRUE;
}

// Builds two sets: the local list becomes the tabs in display order, while the model receives
// pages for its decisions even when they have no tab.
void CDlgPref::CreatePages()
{
    if (!m_pSheet) {
        m_pSheet = new CPPSmsPropertySheet("", this, 0);
        m_pSheet->m_nNoHelp = 1;
    }
    std::vector<CPPPrefPage*> pages;
    // The carrier id picks the tab order. With voice and without Security, carrier 2 gets Sounds,
    // Data, Voice, Messaging, General, Display; other carriers get General, Data, Display,
    // Messaging, Sounds, Voice.
    if (m_flags.nCarrierId != 2) {
        pages = {&m_pageGeneral};
        if (m_bDataIncluded)
            pages.push_back(&m_pageData);
        pages.push_back(&m_pageDisplay);
        pages.push_back(&m_pageMessaging);
        if (m_bSecurityIncluded)
            pages.push_back(&m_pageSecurity);
        pages.push_back(&m_pageSounds);
        if (m_flags.bVoice)
            pages.push_back(&m_pageVoice);
    } else {
        pages = {&m_pageSounds};
        if (m_bSecurityIncluded)
            pages.push_back(&m_pageSecurity);
        if (m_bDataIncluded)
            pages.push_back(&m_pageData);
        if (m_flags.bVoice)
            pages.push_back(&m_pageVoice);
        pages.push_back(&m_pageMessaging);
        pages.push_back(&m_pageGeneral);
        pages.push_back(&m_pageDisplay);
    }
    // The decisions take every page this dialog holds; the Voice page's
    // Save does nothing without the voice service.
    for (CPPPrefPage* pPage : AllPages())
        if (pPage != &m_pageSecurity)
            m_pModel->AddPage(&pPage->Model());
    // AllPages includes the Security page, so the loop above passes over it and it is registered
    // here only when included.
    if (m_bSecurityIncluded)
        m_pModel->AddPage(&m_pageSecurity.Model());
    // The vehicle modem's settings only for whom they are not locked away.
    if (m_flags.ShowsVehiclePages()) {
        CPPPrefPage* vehicle[] = {&m_pageAdvance, &m_pageNetwork};
        for (CPPPrefPage* pPage : vehicle) {
            pages.push_back(pPage);
            m_pModel->AddPage(&pPage->Model());
        }
    }
    for (CPPPrefPage* pPage : pages) {
        pPage->SetOwner(this);
        // PSP_PREMATURE has the sheet create each page's window along with its own instead of at
        // the first visit to its tab. The sizing, control ids and ShowPages below depend on those
        // windows. The owner is set first, so a page can reach its dialog while it initializes.
        pPage->m_psp.dwFlags |= PSP_PREMATURE;
        m_pSheet->AddPage(pPage);
    }
    CRect place;
    // The placeholder control marks where the sheet goes. Its rectangle comes in screen
    // coordinates and must become client coordinates, because the sheet is a child of this dialog.
    GetDlgItem(IDC_PREF_TABS)->GetWindowRect(&place);
    ScreenToClient(&place);
    m_pSheet->Create(this, WS_CHILD | WS_VISIBLE, 0);
    // Lets the dialog's keyboard navigation step into the controls inside the child sheet.
    m_pSheet->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_pSheet->MoveWindow(&place);
    // The sheet sized itself for its pages; its tabs and pages take the
    // whole place instead.
    if (CTabCtrl* pTabs = m_pSheet->GetTabControl()) {
        CRect client, display;
        m_pSheet->GetClientRect(&client);
        pTabs->MoveWindow(&client);
        display = client;
        // With FALSE, AdjustRect turns the tab control's outer rectangle into the area below the
        // tabs where a page fits.
        pTabs->AdjustRect(FALSE, &display);
        for (CPPPrefPage* pPage : pages)
            if (pPage->GetSafeHwnd())
                pPage->MoveWindow(&display);
    }
    for (CPPPrefPage* pPage : pages)
        if (pPage->GetSafeHwnd())
            pPage->SetDlgCtrlID((int)pPage->Model().PageId());
    // Pages the sheet did not add still make their reads once, as
    // their values travel with every apply.
    if (!m_flags.bVoice)
        InitPageModel(m_pageVoice.Model());
}

// The two vehicle pages are not in this list, so CreatePages and ShowPages handle them separately.
std::vector<CPPPrefPage*> CDlgPref::AllPages()
{
    return {&m_pageGeneral, &m_pageDisplay, &m_pageMessaging, &m_pageSounds, &m_pageVoice, &m_pageSecurity,
            &m_pageData};
}

// Runs for pages outside the sheet as well, so ShowModel has to cope with a page that has no
// window. The Sounds page updates its enabling last, after its values are shown.
void CDlgPref::ShowPages()
{
    for (CPPPrefPage* pPage : AllPages())
        pPage->ShowModel();
    m_pageAdvance.ShowModel();
    m_pageNetwork.ShowModel();
    m_pageSounds.UpdateEnabling();
}

UINT CDlgPref::ActivePageId()
{
    CPropertyPage* pPage = m_pSheet ? m_pSheet->GetActivePage() : nullptr;
    return pPage ? static_cast<CPPPrefPage*>(pPage)->Model().PageId() : 0;
}

CWnd* CDlgPref::BoxOwner()
{
    CPropertyPage* pPage = m_pSheet ? m_pSheet->GetActivePage() : nullptr;
    return pPage && pPage->GetSafeHwnd() ? static_cast<CWnd*>(pPage) : this;
}

// Keeps the pending state in step in the dialog, the model and the button. The model test covers
// calls made before OnInitDialog has created it.
void CDlgPref::EnableApply(BOOL bOn)
{
    m_bApplyPending = bOn ? 1 : 0;
    if (m_pModel)
        m_pModel->EnableApply(bOn);
    if (CWnd* pApply = GetDlgItem(IDC_PREF_APPLY))
        pApply->EnableWindow(bOn);
}

int CDlgPref::Ask(UINT nStringId, UINT nType)
{
    CString text;
    text.LoadString(nStringId);
    // The resource text may hold one %s, filled with the product's device word or with "modem"
    // when there is no product information. The format is copied first because Format overwrites
    // text.
    if (text.Find("%s") >= 0) {
        CString word = g_pAppData && g_pAppData->m_pProductInfo ? g_pAppData->m_pProductInfo->GetDeviceWord(FALSE)
                                                                 : CString("modem");
        CString format = text;
        text.Format(format, (LPCSTR)word);
    }
    return ::MessageBoxA(BoxOwner()->GetSafeHwnd(), text, AfxGetAppName(), nType);
}

void CDlgPref::Inform(const CString& strText)
{
    ::MessageBoxA(BoxOwner()->GetSafeHwnd(), strText, AfxGetAppName(), MB_OK | MB_ICONINFORMATION);
}

// strEntry carries the initial text in and the entry out. It changes only when the prompt is
// confirmed.
BOOL CDlgPref::PromptCode(UINT nCaptionId, UINT nPromptId, BOOL bMasked, BOOL bDigitsOnly, int nMaxChars,
                          CString& strEntry)
{
    CDlgCodePrompt prompt(BoxOwner());
    prompt.m_strCaption.LoadString(nCaptionId);
    prompt.m_strPrompt.LoadString(nPromptId);
    prompt.m_bPassword = bMasked ? 1 : 0;
    prompt.m_bDigitsOnly = bDigitsOnly ? 1 : 0;
    prompt.m_nMaxChars = nMaxChars;
    prompt.m_strCode = strEntry;
    INT_PTR result = prompt.DoModal();
    // The program may begin to end while the prompt is up; its result is then dropped, even if it
    // was IDOK.
    if (IsShuttingDown() || result != IDOK)
        return FALSE;
    strEntry = prompt.m_strCode;
    return TRUE;
}

void CDlgPref::CloseWithoutAsking()
{
    m_bCloseWithoutAsking = 1;
    m_pModel->SetCloseWithoutAsking();
    // Posted rather than called, so the page handler that asked for this returns before
    // CancelClose destroys the sheet around it. WindowProc picks the message up.
    PostMessage(WM_COMMAND, IDCANCEL, 0);
}

BOOL CDlgPref::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_PREF_OK:
        SaveAndClose();
        return TRUE;
    case IDC_PREF_APPLY:
        OnApply();
        return TRUE;
    case IDC_PREF_DEFAULTS:
        OnRestoreDefaults();
        return TRUE;
    case kHintsCommand:
        OnHints();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CDlgPref::OnOK()
{
    CUtility::LogMessage("CDlgPref::OnOK()", kLogSource, kLogLow, __LINE__);
    SaveAndClose();
}

// The dialog closes whatever comes of Ok(). Closing() must come before EndDialog and after the
// values have been handled.
void CDlgPref::SaveAndClose()
{
    m_pModel->Ok();
    EnableApply(FALSE);
    m_pModel->Closing();
    EndDialog(IDOK);
}

void CDlgPref::OnApply()
{
    m_pModel->Apply();
    // Apply can outlast the start of the program's end, and the button is then left alone.
    if (IsShuttingDown())
        return;
    EnableApply(FALSE);
}

void CDlgPref::OnRestoreDefaults()
{
    int nAnswer = Ask(IDS_PREF_RESTORE_DEFAULTS, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (IsShuttingDown())
        return;
    // Read before RestoreDefaults so that an answer other than Yes can put Apply back as it was:
    // No with nothing pending leaves it disabled, and No with changes pending leaves it enabled.
    BOOL bWasPending = m_pModel->IsApplyPending();
    m_pModel->RestoreDefaults(nAnswer, ActivePageId());
    if (nAnswer == IDYES)
        EnableApply(TRUE);
    else
        EnableApply(bWasPending);
    ShowPages();
}

void CDlgPref::OnHints()
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(ActivePageId(), TRUE);
}

LRESULT CDlgPref::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP) {
        OnHints();
        return TRUE;
    }
    // Caught ahead of OnCommand and the base class, so Esc, the close box, a Cancel button and the
    // message from CloseWithoutAsking all take the CancelClose path.
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        CancelClose();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgPref::CancelClose()
{
    // The program's end closes the dialog without a question; what was
    // applied stays in the working set.
    if (!IsShuttingDown()) {
        // A refused cancel keeps the dialog open. The second shutdown test is needed because the
        // program's end may begin while Cancel() is waiting for an answer.
        if (!m_pModel->Cancel() || IsShuttingDown())
            return;
        m_pModel->Closing();
    }
    if (m_pSheet && m_pSheet->GetSafeHwnd())
        m_pSheet->DestroyWindow();
    OnCancel();
}

void CDlgPref::OnCancel()
{
    // The Data page closes its advanced window before this dialog ends.
    m_pageData.CloseAdvanced();
    EndDialog(IDCANCEL);
}
