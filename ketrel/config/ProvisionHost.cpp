/*
 * Connects the activation wizard to the application's shared objects: its loaded preferences, the
 * registry, the connection manager and the configuration backup. The class keeps no state of its
 * own; a method looks its object up again on each call and, when that object is missing, does
 * nothing or gives a default, failing or idle answer. ReadCarrier fills the snapshot the model
 * works from, and the other methods serve the commit and the voice call.
 */
#include "ProvisionHost.h"

#include "DatMIP.h"
#include "app/AppData.h"
#include "app/RegHelper.h"
#include "app/RegNames.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "session/ObjConnMgr.h"
#include "session/ZjBackup.h"

namespace {

const char kLogSource[] = "DlgProvision";

}  // namespace

ProvisionCarrier CProvisionHost::ReadCarrier()
{
    ProvisionCarrier carrier;
    carrier.dwTimeout = CUtility::GetModemTimeout();
    if (!g_pAppData)
        return carrier;
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    carrier.wActivationMask = pri.m_wActivationMask;
    carrier.nCarrierId = pri.m_nCarrierId;
    carrier.bDmu = pri.m_bDmu != 0;
    carrier.bMobileIp = pri.m_bMobileIp != 0;
    carrier.strSipUserIdFormat = pri.m_strSipUserIdFormat;
    // A length of zero or less counts as not set and leaves the default of 10: a minimum of 7 with
    // a maximum of 0 gives 7 to 10.
    if (pri.m_nMdnMinLen > 0)
        carrier.nMdnMin = pri.m_nMdnMinLen;
    if (pri.m_nMdnMaxLen > 0)
        carrier.nMdnMax = pri.m_nMdnMaxLen;
    if (!pri.m_strOtaspDialString.IsEmpty())
        carrier.strOtaspDialString = pri.m_strOtaspDialString;
    carrier.strPacketService = pri.m_str1xConnectoid;
    carrier.strQncService = pri.m_strQncConnectoid;
    carrier.bBranding = pri.m_bBranding != 0;
    return carrier;
}

void CProvisionHost::Log(LPCSTR lpszText, int nLevel, int nValue1, int nValue2)
{
    CUtility::LogMessage(lpszText, kLogSource, nLevel, __LINE__, nValue1, nValue2);
}

BOOL CProvisionHost::ReadCarrierSetting(LPCSTR lpszName, CString& strValue)
{
    char text[256] = "";
    CRegHelper reg(0);
    BOOL bRead = reg.GetString(CString(kRegPrefBase) + "\\" + kRegPri, lpszName, text, sizeof text);
    // A value that fills all 256 bytes could lack its terminator, so at most 255 characters are
    // taken.
    text[sizeof text - 1] = '\0';
    strValue = text;
    // The setting can be the default Simple IP password, so the stack copy is wiped with a call
    // that is not optimized away.
    SecureZeroMemory(text, sizeof text);
    return bRead;
}

BOOL CProvisionHost::StoreProfileNai(int nProfile, LPCSTR lpszNai)
{
    if (!g_pAppData)
        return FALSE;
    CDatMIP& store = *g_pAppData->m_datMIP;
    // This is the application's own store, not a copy; it gets the current time-out and DMU
    // setting before StoreNaiInStore loads and saves through it.
    store.SetModemTimeout(CUtility::GetModemTimeout());
    store.SetDmu(g_pAppData->m_prefs.m_pri.m_bDmu != 0);
    return StoreNaiInStore(store, nProfile, lpszNai);
}

void CProvisionHost::OnModemReset()
{
    CObjConnMgr* pConnMgr = g_pConnMgr;
    // Once shutdown has begun, the connection state is left alone.
    if (pConnMgr && !IsShuttingDown())
        pConnMgr->SetConnState(CObjConnMgr::StateSessionOpened, CObjConnMgr::KindNone, NULL);
}

int CProvisionHost::GetConnState()
{
    CObjConnMgr* pConnMgr = g_pConnMgr;
    return pConnMgr ? pConnMgr->GetConnState() : CObjConnMgr::StateNoSession;
}

void CProvisionHost::ClearRadioDisconnected()
{
    if (CObjConnMgr* pConnMgr = g_pConnMgr)
        pConnMgr->SetZjRadioDisconnected(FALSE);
}

BOOL CProvisionHost::IsRadioDisconnected()
{
    CObjConnMgr* pConnMgr = g_pConnMgr;
    return pConnMgr && pConnMgr->m_bZjRadioDisconnected;
}

BOOL CProvisionHost::DialOtasp(LPCSTR lpszNumber)
{
    CObjConnMgr* pConnMgr = g_pConnMgr;
    return pConnMgr && pConnMgr->DialVoice(lpszNumber, "", 1) != 0;
}

BOOL CProvisionHost::SaveBackup(VYX_ZJ_NETCONF* pSaved)
{
    CZjBackup* pBackup = CZjBackup::GetInstance();
    // The caller's structure is written only after a good save; on FALSE it keeps its old
    // contents.
    if (!pBackup || !pBackup->Save())
        return FALSE;
    *pSaved = pBackup->m_netConf;
    return TRUE;
}

void CProvisionHost::RestoreBackup()
{
    if (CZjBackup* pBackup = CZjBackup::GetInstance())
        pBackup->Restore();
}

void CProvisionHost::InvalidateBackup()
{
    if (CZjBackup* pBackup = CZjBackup::GetInstance())
        pBackup->Invalidate();
}
