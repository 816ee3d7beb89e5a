/*
 * Loads a page's controls from the modem when m_bLoadPending says so: ResetFlags raises the flag,
 * and OnSetActive or ReloadIfShown lowers it just before loading. OnInitDialog leaves m_bLoading
 * raised and nothing in this class lowers it, so the derived page must do so once filled, or its
 * edits never enable Save.
 */
#include "CfgPlainPage.h"

#include "DlgModemConfig.h"

void CCfgPlainPage::Init(CDlgModemConfig* pDlg)
{
    ResetFlags();
    m_bActive = FALSE;
    m_pDlg = pDlg;
}

BOOL CCfgPlainPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    OnInitPage();
    // Until the first load ends, filling the controls is no edit.
    m_bLoading = TRUE;
    m_bActive = FALSE;
    ResetFlags();
    return TRUE;
}

BOOL CCfgPlainPage::OnSetActive()
{
    m_bActive = TRUE;
    if (m_bLoadPending) {
        m_bLoadPending = FALSE;
        LoadFromModem();
    }
    return CPropertyPage::OnSetActive();
}

void CCfgPlainPage::Reset()
{
    ResetFlags();
    ReloadIfShown();
}

void CCfgPlainPage::ReloadIfShown()
{
    // A page not yet shown keeps its load pending, and OnSetActive does it later.
    if (m_bActive && HasWindow()) {
        m_bLoadPending = FALSE;
        LoadFromModem();
    }
}

void CCfgPlainPage::OnFieldChanged()
{
    if (m_bLoading || !m_pDlg)
        return;
    m_pDlg->EnableSaveReset(IsModified());
}

BOOL CCfgPlainPage::PreTranslateMessage(MSG* pMsg)
{
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam == VK_RETURN)
        return TRUE;
    return CPropertyPage::PreTranslateMessage(pMsg);
}
