#include "DlgModemConfig.h"

#include "app/AppData.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "session/ObjConnMgr.h"

namespace {

const int kLogHigh = 2;
const int kLogError = 3;
// The reset after a commit is logged as the provisioning code logs it.
const char kLogSource[] = "DlgProvision";

}  // namespace

BEGIN_MESSAGE_MAP(CDlgModemConfig, CDialog)
    ON_BN_CLICKED(IDC_CFG_SAVE, OnSave)
    ON_BN_CLICKED(IDC_CFG_RESET, OnReset)
    ON_BN_CLICKED(IDC_CFG_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgModemConfig::CDlgModemConfig(CWnd* pParent) : CDialog(IDD, pParent)
{
}

CDlgModemConfig::~CDlgModemConfig()
{
    if (m_sheet.m_hWnd && ::IsWindow(m_sheet.m_hWnd))
        m_sheet.DestroyWindow();
}

BOOL CDlgModemConfig::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_model.SetTimeout(g_pAppData ? g_pAppData->m_nApiTimeout : 1000);
    m_model.SelectNam(TRUE);
    m_model.LoadNamIdentification();
    CreatePages();
    EnableSaveReset(FALSE);
    return TRUE;
}

BOOL CDlgModemConfig::IsMobileIpInUse()
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bMobileIp != 0;
}

void CDlgModemConfig::CreatePages()
{
    BOOL bMobileIp = IsMobileIpInUse();
    // The sheet's order, which is also the order of the pages' Init.
    std::vector<CPropertyPage*> sheet = {&m_pageSettings,  &m_pageCdma1,    &m_pageCdma2,    &m_pageCdma3,
                                         &m_pageCdma4,     &m_pageSystem,   &m_pageFeatures, &m_pageSounds,
                                         &m_pageSecurity,  &m_pageSecurity2, &m_pageData,    &m_pageEmergency};
    if (bMobileIp)
        sheet.insert(sheet.end(), {&m_pageMip1, &m_pageMip2});
    sheet.push_back(&m_pageZjProfile);
    m_pageSettings.Init(this);
    m_pageCdma1.Init(this);
    m_pageCdma2.Init(this);
    m_pageCdma3.Init(this);
    m_pageCdma4.Init(this);
    m_pageSystem.Init(this);
    m_pageFeatures.Init(this);
    m_pageSounds.Init(this);
    m_pageSecurity.Init(this);
    m_pageSecurity2.Init(this);
    m_pageData.Init(this);
    m_pageEmergency.Init(this);
    if (bMobileIp) {
        m_pageMip1.Init(this);
        m_pageMip2.Init(this);
    }
    m_pageZjProfile.Init(this);
    for (CPropertyPage* pPage : sheet)
        m_sheet.AddPage(pPage);

    CModemConfigModel::Pages pages;
    pages.applyOrder = {&m_pageSettings, &m_pageCdma1,     &m_pageCdma2, &m_pageCdma3,    &m_pageCdma4,
                        &m_pageSystem,   &m_pageFeatures,  &m_pageSounds, &m_pageSecurity, &m_pageSecurity2,
                        &m_pageData,     &m_pageEmergency, &m_pageZjProfile};
    // Reset takes the ZJ Profile page after the Mobile IP pages.
    pages.resetOrder.assign(pages.applyOrder.begin(), pages.applyOrder.end() - 1);
    pages.namPages = {&m_pageCdma1, &m_pageCdma2, &m_pageCdma3, &m_pageCdma4, &m_pageSystem};
    pages.pCdma = &m_pageCdma1;
    if (bMobileIp) {
        pages.mobileIp = {&m_pageMip1, &m_pageMip2};
        pages.resetOrder.insert(pages.resetOrder.end(), pages.mobileIp.begin(), pages.mobileIp.end());
    }
    pages.resetOrder.push_back(&m_pageZjProfile);
    m_model.SetPages(pages);

    m_sheet.Create(this, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT);
    if (CWnd* pPlace = GetDlgItem(IDC_CFG_TAB)) {
        CRect rc;
        pPlace->GetWindowRect(&rc);
        ScreenToClient(&rc);
        m_sheet.MoveWindow(&rc);
    }
    FitSheet();
}

// The tab rows of all the pages can take more room than the placeholder
// leaves above the buttons; the dialog then grows, so that every page
// shows whole under its tabs and the buttons stay below it.
void CDlgModemConfig::FitSheet()
{
    HWND hPage = (HWND)m_sheet.SendMessage(PSM_GETCURRENTPAGEHWND, 0, 0);
    if (!hPage)
        return;
    CRect page, sheet;
    ::GetWindowRect(hPage, &page);
    m_sheet.GetWindowRect(&sheet);
    CRect margin(0, 0, 4, 4);
    MapDialogRect(&margin);
    int dy = page.bottom + margin.bottom - sheet.bottom;
    if (dy <= 0)
        return;
    ScreenToClient(&sheet);
    sheet.bottom += dy;
    m_sheet.MoveWindow(&sheet);
    for (int nId : {IDC_CFG_SAVE, IDC_CFG_RESET, IDC_CFG_CLOSE}) {
        if (CWnd* pButton = GetDlgItem(nId)) {
            CRect button;
            pButton->GetWindowRect(&button);
            ScreenToClient(&button);
            button.OffsetRect(0, dy);
            pButton->MoveWindow(&button);
        }
    }
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(NULL, 0, 0, window.Width(), window.Height() + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgModemConfig::EnableSaveReset(BOOL bEnable)
{
    for (int nId : {IDC_CFG_SAVE, IDC_CFG_RESET})
        if (CWnd* pButton = GetDlgItem(nId))
            pButton->EnableWindow(bEnable);
}

void CDlgModemConfig::OnSave()
{
    if (!m_model.SaveAll())
        return;
    m_model.SetSaved();
    EnableSaveReset(FALSE);
}

void CDlgModemConfig::OnReset()
{
    m_model.ResetAll();
    EnableSaveReset(FALSE);
}

bool CDlgModemConfig::QueryClose()
{
    if (!m_model.IsAnyPageModified())
        return true;
    CString question;
    question.LoadString(IDS_CFG_SAVE_CHANGES);
    int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (m_bEnded)
        return false;
    switch (answer) {
    case IDCANCEL:
        return false;
    case IDYES:
        if (!m_model.ValidateAll() || m_bEnded)
            return false;
        if (m_model.SaveAll())
            m_model.SetSaved();
        return true;
    default:
        return true;
    }
}

// Commit after a save, with the reset that makes the modem take it;
// abandon otherwise. Once the program is shutting down the connection
// manager is left as it is.
void CDlgModemConfig::EndProgramming()
{
    if (m_bEnded)
        return;
    m_bEnded = TRUE;
    CModemConfigModel::EndResult result = m_model.EndProgramming();
    if (result == CModemConfigModel::CommittedAndReset) {
        CObjConnMgr* pConnMgr = g_pConnMgr;
        if (pConnMgr && !IsShuttingDown())
            pConnMgr->SetConnState(0, -1, NULL);
        CUtility::LogMessage("Api ResetCard", kLogSource, kLogHigh, __LINE__);
    } else if (result == CModemConfigModel::ResetFailed) {
        CUtility::LogMessage("Api ResetCard Failed!", kLogSource, kLogError, __LINE__);
    }
}

void CDlgModemConfig::OnCloseButton()
{
    if (m_bEnded || !QueryClose())
        return;
    EndProgramming();
    EndDialog(0);
}

void CDlgModemConfig::OnClose()
{
    OnCloseButton();
}

// Esc, or the main window ending everything: no question, but the
// programming session is still ended, so the modem is not left open for
// programming without its code.
void CDlgModemConfig::OnCancel()
{
    for (CWnd* pPage : {static_cast<CWnd*>(&m_pageCdma2), static_cast<CWnd*>(&m_pageMip1)})
        if (pPage->m_hWnd && ::IsWindow(pPage->m_hWnd))
            pPage->PostMessage(WM_COMMAND, IDCANCEL, 0);
    EndProgramming();
    CDialog::OnCancel();
}

BOOL CDlgModemConfig::PreTranslateMessage(MSG* pMsg)
{
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam == VK_RETURN)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}
