// Each call reaches the manager only while it exists.
#include "ConnMgrDlgHost.h"

#include "ObjConnMgr.h"
#include "resource.h"

// Forwards the dialogs' call, auto-connect and Mobile IP store requests to the connection manager,
// and answers the data pane's questions with fixed values. Without a manager, starting a call and
// asking for activity give FALSE, the store is NULL, and the other forwarded requests do nothing.
CString CConnMgrDlgHost::GetConnectText()
{
    CString text;
    text.LoadString(IDS_CONNECT);
    return text;
}

BOOL CConnMgrDlgHost::IsConnectEnabled()
{
    return TRUE;
}

int CConnMgrDlgHost::GetDataCallState()
{
    return 0;
}

void CConnMgrDlgHost::FillMipProfiles() {}

BOOL CConnMgrDlgHost::DataCall_Start(LPCSTR lpszEntry, LPCSTR lpszNumber)
{
    // The global is read once, so the test and the call use the same pointer.
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr && pMgr->DataCall_Start(lpszEntry, lpszNumber, TRUE, FALSE);
}

void CConnMgrDlgHost::DataCall_End()
{
    if (CObjConnMgr* pMgr = g_pConnMgr)
        pMgr->DataCall_End("", TRUE);
}

BOOL CConnMgrDlgHost::IsDataActive()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr && pMgr->IsDataActive();
}

void CConnMgrDlgHost::EnableAutoConnectSession(BOOL bEnable)
{
    if (CObjConnMgr* pMgr = g_pConnMgr)
        pMgr->EnableAutoConnectSession(bEnable);
}

IMipStore* CConnMgrDlgHost::GetMipStore()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr ? pMgr->GetMipStore() : NULL;
}
