// See MainWndDataHost.h.
#include "MainWndDataHost.h"

#include "DlgKetrel.h"
#include "session/ObjConnMgr.h"

BOOL CMainWndDataHost::IsAdvancedItems()
{
    return m_pDlg->m_bAdvancedItems;
}

BOOL CMainWndDataHost::IsDebugSwitch()
{
    return m_pDlg->m_bDebugSwitch;
}

BOOL CMainWndDataHost::IsConnMgrIdle()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr && pMgr->GetConnState() == CObjConnMgr::StateIdle;
}
