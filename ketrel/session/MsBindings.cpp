// The network bindings of the modem's connections; see MsBindings.h.
#include "MsBindings.h"

#include "AppData.h"
#include "DunLayer.h"
#include "Utility.h"

// These tokens are compared whole and exactly with those Windows reports, so any difference means
// the binding is not found. The two differ only in the component at the top.
const wchar_t kClientBindingPath[] = L"ms_msclient->ms_netbt->ms_tcpip->MF\\PCMCIA#CORVANE-LINKORA_VESTA-5A3C\\1#CHILD0001";
const wchar_t kServerBindingPath[] = L"ms_server->ms_netbt->ms_tcpip->MF\\PCMCIA#CORVANE-LINKORA_VESTA-5A3C\\1#CHILD0001";

namespace {

const char kLogSource[] = "MsBindings";
const int kLogMedium = 1;
const int kLogError = 3;
const DWORD kLockTimeoutMs = 5000;
const wchar_t kClientName[] = L"KETREL";
const wchar_t kClientComponent[] = L"ms_msclient";
const wchar_t kServerComponent[] = L"ms_server";

void Log(LPCSTR lpszText, int nLevel, int nLine, int nValue = 0)
{
    CUtility::LogMessage(lpszText, kLogSource, nLevel, nLine, nValue);
}

void LogName(LPCSTR lpszName, int nLine)
{
    // The log text serves as a format, as "VyxSetMSBindings(%i)" shows, so a name such as "50%"
    // must go in as "50%%".
    CString text(lpszName);
    text.Replace("%", "%%");
    Log(text, kLogMedium, nLine);
}

// The vehicle modem's card carries the carrier's connection when the
// carrier has the modem make the call itself.
BOOL IsNdisConnection(LPCSTR lpszConnection)
{
    // With no settings or no name to compare, the connection is handled as a dial-up entry.
    if (!g_pAppData || !lpszConnection)
        return FALSE;
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    return (pri.m_nMethod1x == 1 && pri.m_str1xEntryName == lpszConnection) ||
           (pri.m_nMethodQnc == 1 && pri.m_strQncEntryName == lpszConnection);
}

BOOL HasOptions2(DWORD nSize)
{
    // Record sizes vary; for one not above this limit both callers leave dwfOptions2 alone.
    return nSize > kRasEntryOptions2End;
}

// The two masks work in opposite senses: protocol bits are set when sharing is on, these option
// bits when it is off.
const DWORD kSharingProtocols = RASNP_NetBEUI | RASNP_Ipx;
const DWORD kSharingOptions2 = RASEO2_SecureFileAndPrint | RASEO2_SecureClientForMSNet;

}  // namespace

void NetCfgRelease(IUnknown* pUnknown)
{
    if (pUnknown)
        pUnknown->Release();
}

// On success the caller owns the object, an initialised COM and, with bLock, the write lock, and
// must give them back through NetCfgClose on the same thread. On failure all is undone here and
// *ppNetCfg stays NULL. A holder name, if one comes back, is the caller's to free with
// CoTaskMemFree.
HRESULT NetCfgOpen(BOOL bLock, LPCWSTR lpszClient, INetCfg** ppNetCfg, LPWSTR* ppszHolder)
{
    *ppNetCfg = NULL;
    HRESULT hr = CoInitialize(NULL);
    // S_FALSE means COM was already initialised on this thread; it still counts and needs its own
    // CoUninitialize.
    if (hr != S_OK && hr != S_FALSE)
        return hr;
    INetCfg* netCfg = NULL;
    INetCfgLock* lock = NULL;
    hr = CoCreateInstance(CLSID_CNetCfg, NULL, CLSCTX_INPROC_SERVER, IID_INetCfg, reinterpret_cast<void**>(&netCfg));
    if (SUCCEEDED(hr) && bLock) {
        // The write lock has to be taken before Initialize, or the configuration could not be
        // changed.
        hr = netCfg->QueryInterface(IID_INetCfgLock, reinterpret_cast<void**>(&lock));
        if (SUCCEEDED(hr)) {
            hr = lock->AcquireWriteLock(kLockTimeoutMs, lpszClient, ppszHolder);
            // S_FALSE passes SUCCEEDED although the lock was not obtained, so it is turned into an
            // error.
            if (hr == S_FALSE)
                hr = NETCFG_E_NO_WRITE_LOCK;
        }
    }
    if (SUCCEEDED(hr)) {
        hr = netCfg->Initialize(NULL);
        // Reached only with the lock held, if one was asked for, so a failed Initialize must hand
        // it back.
        if (FAILED(hr) && lock)
            lock->ReleaseWriteLock();
    }
    // This drops only the interface pointer; the write lock itself stays held until NetCfgClose
    // releases it.
    NetCfgRelease(lock);
    if (FAILED(hr)) {
        NetCfgRelease(netCfg);
        CoUninitialize();
        return hr;
    }
    *ppNetCfg = netCfg;
    return hr;
}

int NetCfgClose(INetCfg* pNetCfg, BOOL bReleaseLock)
{
    // A failed NetCfgOpen leaves NULL and has already balanced COM, so closing after it does
    // nothing.
    if (!pNetCfg)
        return -1;
    HRESULT hr = pNetCfg->Uninitialize();
    if (SUCCEEDED(hr) && bReleaseLock) {
        INetCfgLock* lock = NULL;
        if (SUCCEEDED(pNetCfg->QueryInterface(IID_INetCfgLock, reinterpret_cast<void**>(&lock)))) {
            hr = lock->ReleaseWriteLock();
            lock->Release();
        }
    }
    pNetCfg->Release();
    // Comes last, since COM must outlive the objects released above.
    CoUninitialize();
    return hr;
}

// The path returned carries a reference that the caller must release; NULL means the component or
// the token was not found.
INetCfgBindingPath* NetCfgFindBindingPath(INetCfg* pNetCfg, LPCWSTR lpszComponent, LPCWSTR lpszToken)
{
    INetCfgComponent* component = NULL;
    // Compared with S_OK because a missing component is reported as S_FALSE, which SUCCEEDED would
    // accept.
    if (pNetCfg->FindComponent(lpszComponent, &component) != S_OK || !component)
        return NULL;
    INetCfgComponentBindings* bindings = NULL;
    IEnumNetCfgBindingPath* paths = NULL;
    INetCfgBindingPath* found = NULL;
    if (SUCCEEDED(component->QueryInterface(IID_INetCfgComponentBindings, reinterpret_cast<void**>(&bindings))) &&
        SUCCEEDED(bindings->EnumBindingPaths(EBP_BELOW, &paths))) {
        paths->Reset();
        INetCfgBindingPath* path = NULL;
        ULONG fetched = 0;
        while (!found && paths->Next(1, &path, &fetched) == S_OK && fetched == 1) {
            LPWSTR token = NULL;
            // A match keeps its reference and ends the loop; every other path is released before
            // the next is fetched. The token is freed in either case.
            if (SUCCEEDED(path->GetPathToken(&token)) && token && lstrcmpW(token, lpszToken) == 0)
                found = path;
            else
                path->Release();
            CoTaskMemFree(token);
        }
    }
    NetCfgRelease(paths);
    NetCfgRelease(bindings);
    component->Release();
    return found;
}

// Any failure reads as disabled, for example when another program keeps the write lock beyond the
// 5000 ms wait.
BOOL NetCfgIsClientBindingEnabled(LPCWSTR lpszToken)
{
    INetCfg* netCfg = NULL;
    LPWSTR holder = NULL;
    BOOL enabled = FALSE;
    if (SUCCEEDED(NetCfgOpen(TRUE, kClientName, &netCfg, &holder))) {
        INetCfgBindingPath* path = NetCfgFindBindingPath(netCfg, kClientComponent, lpszToken);
        // IsEnabled answers S_FALSE for a disabled path, so only S_OK counts.
        enabled = path && path->IsEnabled() == S_OK;
        NetCfgRelease(path);
    }
    CoTaskMemFree(holder);
    NetCfgClose(netCfg, TRUE);
    return enabled;
}

BOOL NetCfgEnableMsBindings(BOOL bEnable, LPCWSTR lpszClientToken, LPCWSTR lpszServerToken)
{
    INetCfg* netCfg = NULL;
    LPWSTR holder = NULL;
    HRESULT hr = NetCfgOpen(TRUE, kClientName, &netCfg, &holder);
    // The holder's name is not used, and freeing it before the check covers both outcomes.
    CoTaskMemFree(holder);
    if (FAILED(hr))
        return FALSE;
    const struct {
        LPCWSTR component;
        LPCWSTR token;
    } paths[] = {{kClientComponent, lpszClientToken}, {kServerComponent, lpszServerToken}};
    for (const auto& p : paths) {
        INetCfgBindingPath* path = NetCfgFindBindingPath(netCfg, p.component, p.token);
        // A binding that is not there is passed over, so the other one is still tried.
        if (!path)
            continue;
        hr = path->Enable(bEnable);
        // Enable changes only the configuration in memory; Apply puts it into effect.
        if (SUCCEEDED(hr))
            hr = netCfg->Apply();
        path->Release();
    }
    NetCfgClose(netCfg, TRUE);
    return SUCCEEDED(hr);
}

// Mode 1 turns sharing on, any other value turns it off. A connection the modem makes itself is
// changed through the network bindings, any other through its phone-book entry. 0 means success on
// both ways.
int VyxSetMSBindings(LPCSTR lpszConnection, int nMode)
{
    Log("VyxSetMSBindings(%i)", kLogMedium, __LINE__, nMode);
    LogName(lpszConnection, __LINE__);
    if (IsNdisConnection(lpszConnection)) {
        Log("VyxSetMSBindings: NDIS", kLogMedium, __LINE__);
        // The query opens and closes its own session, so its lock is free again before the change
        // below asks for it.
        if (VyxGetMSBindings(lpszConnection) == nMode) {
            Log("Bindings are already correctly set - do NOT attempt to set again!", kLogMedium, __LINE__);
            return 0;
        }
        if (!NetCfgEnableMsBindings(nMode == 1, kClientBindingPath, kServerBindingPath)) {
            Log("VyxSetMSBindings: FAILED", kLogError, __LINE__);
            return 1;
        }
        Log("VyxSetMSBindings: success", kLogMedium, __LINE__);
        return 0;
    }
    Log("VyxSetMSBindings: DUN", kLogMedium, __LINE__);
    RASENTRY* entry = NULL;
    DWORD size = 0;
    // After kDunOk the entry belongs to this function, and its size is needed again to write it
    // back.
    int result = DunReadModemEntry(lpszConnection, &entry, &size);
    if (result != kDunOk)
        return result;
    BOOL options2 = HasOptions2(size);
    if (options2)
        Log("VyxSetMSBindings - setting dwfOptions2 flags", kLogMedium, __LINE__);
    // Sharing on: the protocols it runs over, and neither sharing switch
    // secured; off: the reverse, both secured.
    if (nMode == 1) {
        // Only the sharing bits change: with TCP/IP alone, 4 becomes 4 | 3 = 7, and switching off
        // brings 7 back to 4.
        entry->dwfNetProtocols |= kSharingProtocols;
        entry->dwfOptions &= ~RASEO_SecureLocalFiles;
        if (options2)
            entry->dwfOptions2 &= ~kSharingOptions2;
    } else {
        entry->dwfNetProtocols &= ~kSharingProtocols;
        entry->dwfOptions |= RASEO_SecureLocalFiles;
        if (options2)
            entry->dwfOptions2 |= kSharingOptions2;
    }
    // Writes the whole record back under the same name in the default phone book, so settings not
    // touched above survive.
    DWORD rc = RasSetEntryPropertiesA(NULL, lpszConnection, entry, size, NULL, 0);
    DunFreeEntry(entry);
    switch (rc) {
    case 0:
        Log("VyxSetMSBindings: success", kLogMedium, __LINE__);
        return 0;
    case RASERR_BUFFER_INVALID: return kDunErrProps;
    case RASERR_CANNOT_OPEN_PHONEBOOK: return kDunErrPhoneBook;
    default: return kDunErrRas;
    }
}

int VyxGetMSBindings(LPCSTR lpszConnection)
{
    Log("VyxGetMSBindings()", kLogMedium, __LINE__);
    LogName(lpszConnection, __LINE__);
    if (IsNdisConnection(lpszConnection)) {
        Log("VyxGetMSBindings: NDIS", kLogMedium, __LINE__);
        // The client path alone decides the answer; the server path is not looked at.
        return NetCfgIsClientBindingEnabled(kClientBindingPath) ? 1 : 0;
    }
    Log("VyxGetMSBindings: DUN", kLogMedium, __LINE__);
    RASENTRY* entry = NULL;
    DWORD size = 0;
    // An entry that cannot be read is reported as 0, the same as sharing off.
    if (DunReadModemEntry(lpszConnection, &entry, &size) != kDunOk)
        return 0;
    // Off only when nothing of sharing is left: neither protocol, the
    // local files secured and, where the record has them, both switches.
    BOOL off = (entry->dwfNetProtocols & kSharingProtocols) == 0 && (entry->dwfOptions & RASEO_SecureLocalFiles) &&
               (!HasOptions2(size) || (entry->dwfOptions2 & kSharingOptions2) == kSharingOptions2);
    DunFreeEntry(entry);
    // A mixed state counts as on: with NetBEUI still allowed the answer is 1, even if everything
    // else is secured.
    return off ? 0 : 1;
}
