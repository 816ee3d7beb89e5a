// The main window's side of the pane host: making it, what the session's
// opening and loss do to the panes, and the data pane's two lists and its
// connect controls.
#include "DlgKetrel.h"

#include "PaneHost.h"
#include "SkinPiece.h"
#include "app/AppData.h"
#include "app/DunItem2.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

void CDlgKetrel::CreatePaneHost()
{
    m_pPaneHost = new CPaneHost(m_pSkinBitmaps[0], m_pSkinBitmaps[1], m_pSkinBitmaps[2],
                                ControlClientRect(this, IDC_PH_TABS), ControlClientRect(this, IDC_PH_DATA_TAB),
                                ControlClientRect(this, IDC_PH_VOICE_TAB));
    m_pPaneHost->CreateAt(this, IDC_PANE_HOST);
    m_pPaneHost->CreatePanes(this);
    m_pPaneHost->ShowPanes();
}

CDataPane* CDlgKetrel::GetDataPane()
{
    return m_pPaneHost ? &m_pPaneHost->DataPane() : NULL;
}

// An open session shows the data pane with Connect allowed and the tabs
// where the carrier has voice; a lost one hides both panes.
void CDlgKetrel::ShowSessionPanes(bool bOpen)
{
    if (!m_pPaneHost)
        return;
    m_pPaneHost->DataPane().UpdateState(CDataPane::StateIdle, bOpen, FALSE);
    if (bOpen)
        m_pPaneHost->SetTabsActive(g_pAppData && g_pAppData->m_prefs.m_pri.m_bVoice);
    m_pPaneHost->SetMode(bOpen ? CPaneHost::ModeData : CPaneHost::ModeNone);
}

void CDlgKetrel::RefillConnectionList()
{
    CDataPane* pPane = GetDataPane();
    CComboBox* pList = pPane ? pPane->ConnectionList() : NULL;
    if (!pList || !g_pAppData)
        return;
    CString strEarlier;
    pList->GetWindowText(strEarlier);
    const CString& strDefault = g_pAppData->m_prefs.m_global.m_strDefaultConn;
    bool bDefaultFound = false;
    pList->ResetContent();
    const CObArray& entries = g_pAppData->m_dunEntryList;
    for (INT_PTR i = 0; i < entries.GetSize(); i++) {
        const CDunItem2* pItem = static_cast<const CDunItem2*>(entries[i]);
        if (!pItem)
            continue;
        pList->AddString(pItem->m_strName);
        if (pItem->m_strName.CompareNoCase(strDefault) == 0)
            bDefaultFound = true;
    }
    if (!strEarlier.IsEmpty() && (!pList->IsWindowEnabled() || !bDefaultFound))
        pPane->SelectConnection(strEarlier);
    else
        pPane->SelectConnection(strDefault);
    pPane->OnConnectionSelected();
}

void CDlgKetrel::UpdateMipList()
{
    if (!g_pAppData || !g_pAppData->m_prefs.m_pri.m_bMobileIp)
        return;
    g_pAppData->m_datMIP->Load(true);
    if (CDataPane* pPane = GetDataPane())
        pPane->FillMipProfiles();
}

void CDlgKetrel::EnableConnectControls(BOOL bActivated, BOOL bNamValid)
{
    CDataPane* pPane = GetDataPane();
    if (!pPane)
        return;
    if (DunSetupDone())
        pPane->SetDialUpReady(bActivated && bNamValid, FALSE);
    else
        pPane->SetDialUpReady(FALSE, TRUE);
}
