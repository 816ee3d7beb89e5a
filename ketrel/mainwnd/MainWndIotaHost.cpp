// See MainWndIotaHost.h. The provisioning library is loaded by its full
// path in the program folder only: a vyxpsa.dll elsewhere on the search
// path is never taken.
#include "MainWndIotaHost.h"

#include "DlgKetrel.h"
#include "VyxUtility.h"
#include "app/AppData.h"
#include "app/LogFormat.h"
#include "app/ProductInfo.h"
#include "app/RegHelper.h"
#include "app/RegNames.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnPacket.h"

namespace {

// Gives the provisioning helper its view of the running program while keeping no state except the
// main window's pointer. Carrier and user settings come from g_pAppData, and the getters give a
// fixed answer when it is null. Connection state and calls go through Mgr(), whose absence reads
// as no session and no call. Modem requests pass to the Vyx functions and hand their result codes
// back. The provisioning library has its own order: LoadPsa first, PsaProc while it is loaded,
// FreePsa last.
const char kLogSource[] = "QeIOTAHelper";
const int kLogLow = 0;
const char kLibraryName[] = "vyxpsa.dll";
// The vehicle modem's provisioning entry: a carrier value, with its default.
const char kEntryNameSetting[] = "IOTA Entry Name";
const char kDefaultEntryName[] = "ZJ Vesta Provisioning";

// Dereferences g_pAppData without a test, so a caller must check it first, as CarrierId,
// IsMobileIpSupported and EntryName1x do.
PriValues& Pri()
{
    return g_pAppData->m_prefs.m_pri;
}

}  // namespace

// The main window's own manager: the helper lives and dies with the window.
CObjConnMgr* CMainWndIotaHost::Mgr()
{
    // Read from the window at each call and not cached, so a manager that comes or goes is noticed
    // by the next request. NULL is a normal answer that the callers test for.
    return m_pDlg->m_pConnMgr;
}

void CMainWndIotaHost::Log(LPCSTR lpszText, int nValue1, int nValue2)
{
    CUtility::LogMessage(lpszText, kLogSource, kLogLow, 0, nValue1, nValue2);
}

// Only lpszText passes through LogLiteral; the prefix is joined as it stands. Variable text
// therefore belongs in the second argument.
void CMainWndIotaHost::LogWith(LPCSTR lpszPrefix, LPCSTR lpszText)
{
    CUtility::LogMessage(CString(lpszPrefix) + LogLiteral(lpszText), kLogSource, kLogLow, 0);
}

CString CMainWndIotaHost::IotaKey()
{
    return CPreferences::GetGroupKey(kRegIota);
}

int CMainWndIotaHost::CarrierId()
{
    return g_pAppData ? Pri().m_nCarrierId : 0;
}

bool CMainWndIotaHost::IsMobileIpSupported()
{
    return g_pAppData && Pri().m_bMobileIp != 0;
}

CString CMainWndIotaHost::EntryName1x()
{
    return g_pAppData ? Pri().m_str1xEntryName : CString();
}

// A failed read and an empty stored value both fall back to the default, so the returned name is
// not empty.
CString CMainWndIotaHost::EntryName2()
{
    CString strName;
    if (!ReadCarrierSetting(kEntryNameSetting, strName) || strName.IsEmpty())
        strName = kDefaultEntryName;
    return strName;
}

CString CMainWndIotaHost::CarrierName()
{
    return g_pAppData && g_pAppData->m_pProductInfo ? g_pAppData->m_pProductInfo->GetCarrierName() : CString();
}

// strValue is overwritten whether or not the read succeeds, so the return value has to be checked
// to tell a missing setting from an empty one. The buffer holds 256 bytes, terminator included.
BOOL CMainWndIotaHost::ReadCarrierSetting(LPCSTR lpszName, CString& strValue)
{
    char text[256] = "";
    CRegHelper reg(0);
    BOOL bRead = reg.GetString(CString(kRegPrefBase) + "\\" + kRegPri, lpszName, text, sizeof text);
    strValue = text;
    // The stack copy is wiped with a call that the compiler may not drop, as it could a plain
    // memset just before return. The caller's strValue still holds the text.
    SecureZeroMemory(text, sizeof text);
    return bRead;
}

// Without application data the limit is 60000 ms, one minute.
DWORD CMainWndIotaHost::IdleLimitMs()
{
    return g_pAppData ? (DWORD)g_pAppData->m_prefs.m_user.m_nIotaIdleTime : 60000;
}

void CMainWndIotaHost::SetPrefIncomplete(int nValue)
{
    if (g_pAppData)
        g_pAppData->m_prefs.m_user.m_nIotaIncomplete = nValue;
}

DWORD CMainWndIotaHost::ModemTimeout()
{
    return CUtility::GetModemTimeout();
}

CString CMainWndIotaHost::LoadText(UINT nId)
{
    CString strText;
    strText.LoadString(nId);
    return strText;
}

bool CMainWndIotaHost::HasConnMgr()
{
    return Mgr() != NULL;
}

// A missing manager reads as StateNoSession, so callers need no separate test for it.
int CMainWndIotaHost::ConnState()
{
    return Mgr() ? Mgr()->GetConnState() : CObjConnMgr::StateNoSession;
}

int CMainWndIotaHost::CallKind()
{
    return Mgr() ? Mgr()->m_nCallKind : CObjConnMgr::KindNone;
}

bool CMainWndIotaHost::IsPacketCallDormant()
{
    return Mgr() && Mgr()->m_bDormant != 0;
}

// -1 stands both for no manager and for a manager without a packet object.
int CMainWndIotaHost::PacketCallState()
{
    CObjConnPacket* pPacket = Mgr() ? Mgr()->GetPacketObj() : NULL;
    return pPacket ? pPacket->m_nState : -1;
}

bool CMainWndIotaHost::IsDialupReady()
{
    return Mgr() && Mgr()->m_nDunSetupState == 1;
}

DWORD CMainWndIotaHost::IdleTime()
{
    return Mgr() ? Mgr()->GetIdleTime() : 0;
}

// Gathers what decides whether a session may start into one snapshot. Without a manager only the
// shutdown flag and bInService are set here; the other fields keep what IotaStartFacts gives them
// at construction.
IotaStartFacts CMainWndIotaHost::StartFacts()
{
    IotaStartFacts facts;
    CObjConnMgr* pMgr = Mgr();
    // Read before the manager test so that a shutdown is reported even when there is no manager.
    facts.bShuttingDown = IsShuttingDown();
    if (!pMgr) {
        facts.bInService = false;
        return facts;
    }
    facts.bCallActive = pMgr->IsCallActive() != FALSE;
    facts.bModemLocked = pMgr->IsModemLocked() != FALSE;
    facts.bInService = pMgr->m_bInService != 0;
    facts.bE911Mode = pMgr->m_bE911Mode != 0;
    facts.nRoaming = pMgr->m_nRoaming;
    facts.bNamValid = pMgr->m_bNamValid != 0;
    // The base station's revision as the manager knows it; read from the
    // modem (once) only when a call could be placed now, so that the menu's
    // updates while the session opens cost the modem nothing.
    if (pMgr->GetPrevRevision() == -1 && pMgr->GetConnState() == CObjConnMgr::StateIdle)
        pMgr->GetPrev();
    // Asked again after the possible GetPrev, so a revision learned just now is in this snapshot.
    // It can still be -1, for instance when the state was not idle and nothing was known before.
    facts.nPrev = pMgr->GetPrevRevision();
    return facts;
}

void CMainWndIotaHost::DataCallEnd()
{
    if (Mgr())
        Mgr()->DataCall_End("", FALSE);
}

// FALSE also means that there was no manager to start the call.
BOOL CMainWndIotaHost::DataCallStart(LPCSTR lpszEntry, LPCSTR lpszParam)
{
    return Mgr() ? Mgr()->DataCall_Start(lpszEntry, lpszParam, FALSE, 0) : FALSE;
}

void CMainWndIotaHost::VoiceCallStart(LPCSTR lpszNumber, LPCSTR lpszName)
{
    if (Mgr())
        Mgr()->VoiceCall_Start(lpszNumber, lpszName);
}

// Sets the manager's state back to StateSessionOpened with no call kind.
void CMainWndIotaHost::ConnMgrReset()
{
    if (Mgr())
        Mgr()->SetConnState(CObjConnMgr::StateSessionOpened, CObjConnMgr::KindNone, NULL);
}

void CMainWndIotaHost::ShowTimedMessage(LPCSTR lpszText, int nMode)
{
    m_pDlg->ShowTimedMessage(lpszText, nMode, 0);
}

void CMainWndIotaHost::ClearTimedMessage()
{
    m_pDlg->ClearTimedMessage(TRUE);
}

// The answer goes nowhere: the library learns nothing of it.
void CMainWndIotaHost::AskYesNo(LPCSTR lpszText)
{
    m_pDlg->ShowMessageBox(lpszText, "", MB_YESNO | MB_ICONQUESTION);
}

// The caller's block is copied in before the call, so the library starts from those values, and
// copied back only when rc is 0. On failure conf stays as it was.
DWORD CMainWndIotaHost::GetNetConf(IotaNetConf& conf, DWORD dwTimeout)
{
    // Both copies are raw memcpy, so a size change in either structure has to stop the build.
    // SetNetConf relies on this same check.
    static_assert(sizeof(VYX_ZJ_NETCONF) == sizeof(IotaNetConf), "the same block");
    VYX_ZJ_NETCONF block;
    memcpy(&block, &conf, sizeof block);
    DWORD rc = VyxGetZjNetworkConf(&block, dwTimeout);
    if (rc == 0)
        memcpy(&conf, &block, sizeof block);
    return rc;
}

DWORD CMainWndIotaHost::SetNetConf(const IotaNetConf& conf, DWORD dwTimeout)
{
    VYX_ZJ_NETCONF block;
    memcpy(&block, &conf, sizeof block);
    return VyxSetZjNetworkConf(block, dwTimeout);
}

DWORD CMainWndIotaHost::GetPhoneNumber(CString& strNumber, DWORD dwTimeout)
{
    char number[128] = "";
    DWORD rc = VyxGetPhoneNumber(number, sizeof number, dwTimeout);
    // Terminates the text whatever the library wrote, which leaves at most 127 characters.
    number[sizeof number - 1] = '\0';
    // On failure the caller gets an empty string and not a partly filled buffer.
    strNumber = rc == 0 ? number : "";
    return rc;
}

DWORD CMainWndIotaHost::ResetModem()
{
    return VyxResetModem();
}

// pBlock must point to at least 184 readable bytes laid out as the library's structure; no length
// is passed to check it against.
DWORD CMainWndIotaHost::SetVestaCnxSetup(const BYTE* pBlock, DWORD dwTimeout)
{
    static_assert(sizeof(VYX_STRUCT_ZjVestaCnxSetup) == 184, "the vehicle modem's set-up block");
    VYX_STRUCT_ZjVestaCnxSetup setup;
    memcpy(&setup, pBlock, sizeof setup);
    DWORD rc = VyxSetZjVestaCnxSetup(setup, dwTimeout);
    // Wiped after the call on success and failure alike; the caller's own block is not touched.
    SecureZeroMemory(&setup, sizeof setup);
    return rc;
}

// -1 means no application data or a failed read.
int CMainWndIotaHost::GetActiveProfile()
{
    int nIndex = -1;
    if (!g_pAppData || !g_pAppData->m_datMIP->GetActiveProfile(&nIndex, NULL, true))
        return -1;
    return nIndex;
}

// Refuses negative numbers, so the -1 that GetActiveProfile gives on failure can be handed back
// here without reaching the profile store.
BOOL CMainWndIotaHost::SetActiveProfile(int nProfile)
{
    return g_pAppData && nProfile >= 0 && g_pAppData->m_datMIP->SetActiveProfile(nProfile);
}

int CMainWndIotaHost::NumProfiles()
{
    return g_pAppData ? g_pAppData->m_datMIP->GetNumProfiles() : 0;
}

bool CMainWndIotaHost::IsProfileEnabled(int nProfile)
{
    if (!g_pAppData)
        return false;
    MipProfile profile;
    // The number goes in before Get, because the record carries the request as well as the answer.
    profile.uProfile = (WORD)nProfile;
    return g_pAppData->m_datMIP->Get(profile) && profile.uEnabled == 1;
}

void CMainWndIotaHost::ReloadProfiles()
{
    if (!g_pAppData)
        return;
    // The load comes before UpdateMipList so that the window's list is refreshed from the reloaded
    // profiles.
    g_pAppData->m_datMIP->Load(true);
    m_pDlg->UpdateMipList();
}

void CMainWndIotaHost::GetSipCredentials()
{
    CUtility::GetSipCredentials();
}

void CMainWndIotaHost::GetSip2Credentials()
{
    CUtility::GetSip2Credentials();
}

void CMainWndIotaHost::RepairConnectoids()
{
    m_pDlg->RepairConnectoids();
}

int CMainWndIotaHost::AddDunItem(LPCSTR lpszName, LPCSTR lpszNumber, LPCSTR lpszUser, LPCSTR lpszPassword)
{
    // 0 made, 1 already listed; anything else is the dial-up layer's failure.
    int rc = CUtility::AddDunItem(lpszName, lpszNumber, lpszUser, lpszPassword, "", "1");
    // Folds the other codes into one: 0 and 1 pass through, while a code such as 87 becomes -1.
    return rc == 0 || rc == 1 ? rc : -1;
}

BOOL CMainWndIotaHost::RemoveDunEntry(LPCSTR lpszName)
{
    return m_pDlg->DeleteConnectoid(lpszName) != 0;
}

HMODULE CMainWndIotaHost::LoadPsa()
{
    CString strPath = GetExeDirectory();
    // An empty folder is refused because a bare file name would send the loader along its search
    // path. The name has 10 characters, so a folder of 249 gives 259 and passes, leaving room for
    // the terminator, while 250 gives 260 and is refused.
    if (strPath.IsEmpty() || strPath.GetLength() + lstrlenA(kLibraryName) >= MAX_PATH)
        return NULL;
    // Joined without a separator, so GetExeDirectory's result has to end with a backslash.
    strPath += kLibraryName;
    // With this flag and a full path, Windows looks for the library's own dependencies starting
    // from the library's folder.
    return LoadLibraryExA(strPath, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
}

FARPROC CMainWndIotaHost::PsaProc(HMODULE hModule, LPCSTR lpszName)
{
    return GetProcAddress(hModule, lpszName);
}

// Pointers obtained through PsaProc are invalid once the library is unloaded, so this comes after
// the last call through them.
void CMainWndIotaHost::FreePsa(HMODULE hModule)
{
    FreeLibrary(hModule);
}

HWND CMainWndIotaHost::NotifyWindow()
{
    return m_pDlg->GetSafeHwnd();
}
