/*
 * Lets the lock model reach the rest of the program without knowing it: the model gets the page as
 * its host and calls back to learn of a call, put a question, notice an ending or record the lock
 * state. The program-wide pointers may be null, so each is tested before use.
 */
#include "PPCfgSecurity2.h"

#include "DlgModemConfig.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "session/ObjConnMgr.h"

IMPLEMENT_DYNCREATE(CPPCfgSecurity2, CPropertyPage)

CPPCfgSecurity2::CPPCfgSecurity2() : CCfgTablePage(IDD, m_data, IDC_SEC2_LOCK_CODE)
{
    m_data.SetHost(this);
}

BOOL CPPCfgSecurity2::IsCallActive()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr && pMgr->IsCallActive();
}

// The strings are the program's own; their "%s" takes the device word.
int CPPCfgSecurity2::Ask(UINT nStringId, UINT nType)
{
    CString word = "modem";
    // Without product information the word stays "modem".
    if (g_pAppData && g_pAppData->m_pProductInfo)
        word = g_pAppData->m_pProductInfo->GetDeviceWord(FALSE);
    CString format, text;
    format.LoadString(nStringId);
    text.Format(format, (LPCSTR)word);
    return CUtility::AppMessageBox(text, GetSafeHwnd(), nType);
}

BOOL CPPCfgSecurity2::IsEnding()
{
    return IsShuttingDown() || !HasWindow() || (m_pDlg && m_pDlg->IsEnded());
}

void CPPCfgSecurity2::SetModemLocked(BOOL bLocked)
{
    if (IsShuttingDown())
        return;
    if (CObjConnMgr* pMgr = g_pConnMgr)
        pMgr->m_bModemLocked = bLocked ? 1 : 0;
    // The menus are refreshed on unlocking only; locking just sets the flag.
    if (!bLocked)
        if (CDlgKetrel* pMain = g_pDlgKetrel.load())
            pMain->UpdateMenus();
}
