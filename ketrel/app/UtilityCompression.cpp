// The binding of Macara's data-compression client: found through its
// registry key, loaded by full path from its installation folder when the
// carrier allows it, opened once per modem session, told of each data
// connection and retried while one runs. The client reports its status on
// a thread of its own, which only hands it on to the session
// (ISessionLink).
#include "Utility.h"

#include <atomic>

#include "AppData.h"
#include "LogFormat.h"
#include "RegHelper.h"
#include "SessionLink.h"

#define LOG(text, level) CUtility::LogMessage(text, "Utility", level, __LINE__)
#define LOG1(text, level, value) CUtility::LogMessage(text, "Utility", level, __LINE__, (int)(value))

static const char kMacaraKey[] = "Software\\Macara";
static const char kMacaraFolderKey[] = "SOFTWARE\\Macara";
static const char kMacaraFolderValue[] = "Installation Folder";
static const char kMacaraLibrary[] = "MacaraCL.dll";
// The folder text had a buffer of this many bytes; a longer one is no
// folder at all rather than a cut path.
static const size_t kFolderRoom = 100;
// The entry name handed to the client is cut to fit this buffer.
static const size_t kEntryRoom = 100;
static const int kCompressionMode = 2;
// RetryCompressionClient acts on every (kRetryTicks + 2)th call.
static const int kRetryTicks = 10;

namespace {

typedef int(__cdecl* PfnNoArgs)();
typedef int(__cdecl* PfnRegister)(void(WINAPI*)(const DWORD*, DWORD));
typedef int(__cdecl* PfnMode)(int);
typedef int(__cdecl* PfnActive)(int, const char*);

enum Entry { kOpen, kClose, kRegister, kMode, kActive, kBegin, kEnd, kEntryCount };

const char* const kEntryNames[kEntryCount] = {
    "MacaraOpenCompressionClient", "MacaraCloseCompressionClient", "MacaraRegisterCallBack",
    "MacaraSetCompressionMode",    "MacaraSetActiveConnection",    "MacaraBeginCompression",
    "MacaraEndCompression",
};

FARPROC s_entries[kEntryCount];
int s_nRetryCount = 0;

// Read on the client's thread too; the links set outlive every call.
ISessionLink s_noSession;
std::atomic<ISessionLink*> s_pSession{&s_noSession};

// The entry point as the client defines it.
template <class TPfn>
TPfn EntryAs(Entry entry)
{
    return reinterpret_cast<TPfn>(reinterpret_cast<void*>(s_entries[entry]));
}

int CallNoArgs(Entry entry)
{
    return EntryAs<PfnNoArgs>(entry)();
}

BOOL CarrierAllows()
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bCompressionClient && g_pAppData->m_bCompressionInstalled;
}

BOOL IsAbsoluteFolder(const CString& strFolder)
{
    if (strFolder.GetLength() >= 3 && strFolder[1] == ':' && (strFolder[2] == '\\' || strFolder[2] == '/'))
        return TRUE;
    return strFolder.Left(2) == "\\\\";
}

// The client's full path, or empty when its folder is not registered
// usably: the library is never looked for by its bare name.
CString ClientPath()
{
    char folder[CRegHelper::kMaxString];
    CRegHelper reg(0);
    if (!reg.GetString(kMacaraFolderKey, kMacaraFolderValue, folder, sizeof folder))
        return CString();
    CString strPath(folder);
    if (strPath.GetLength() >= (int)kFolderRoom || !IsAbsoluteFolder(strPath))
        return CString();
    if (strPath[strPath.GetLength() - 1] != '\\')
        strPath += '\\';
    return strPath + kMacaraLibrary;
}

BOOL Usable(const CUtility& utility)
{
    if (!CarrierAllows() || !utility.m_bCompressionOpen)
        return FALSE;
    return !ISessionLink::Get().IsIotaSessionActive();
}

}  // namespace

void ISessionLink::Set(ISessionLink* pLink)
{
    s_pSession = pLink ? pLink : &s_noSession;
}

ISessionLink& ISessionLink::Get()
{
    return *s_pSession;
}

BOOL CUtility::IsCompressionClientInstalled()
{
    HKEY hKey = NULL;
    BOOL bInstalled = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMacaraKey, 0, KEY_READ, &hKey) == ERROR_SUCCESS;
    if (bInstalled)
        RegCloseKey(hKey);
    if (g_pAppData)
        g_pAppData->m_bCompressionInstalled = bInstalled;
    return bInstalled;
}

void CUtility::OpenCompressionClient()
{
    if (!CarrierAllows())
        return;
    if (m_bCompressionOpen) {
        LOG("Macara already open)", 2);
        return;
    }
    CString strPath = ClientPath();
    if (strPath.IsEmpty())
        return;
    if (!m_hCompressionClient)
        m_hCompressionClient = LoadLibraryA(strPath);
    if (!m_hCompressionClient)
        return;
    for (int i = 0; i < kEntryCount; ++i) {
        s_entries[i] = GetProcAddress(m_hCompressionClient, kEntryNames[i]);
        if (!s_entries[i]) {
            FreeLibrary(m_hCompressionClient);
            m_hCompressionClient = NULL;
            memset(s_entries, 0, sizeof s_entries);
            return;
        }
    }

    int rc = CallNoArgs(kOpen);
    LOG1("Macara Open: %i)", 2, rc);
    if (rc == 0) {
        m_bCompressionOpen = TRUE;
        rc = EntryAs<PfnRegister>(kRegister)(CompressionClientCallback);
        LOG1("Macara Open=%ld)", 2, rc);
        rc = EntryAs<PfnMode>(kMode)(kCompressionMode);
        LOG1("Macara CompMode=%ld)", 2, rc);
    } else if (rc == 2) {
        if (g_pAppData)
            g_pAppData->m_bCompressionOpenFailed = 1;
        LOG("Macara req Reboot)", 2);
    } else {
        LOG1("Macara open failed %i)", 3, rc);
    }
}

void CUtility::CloseCompressionClient()
{
    if (!CarrierAllows())
        return;
    if (!m_bCompressionOpen) {
        LOG("Macara already closed)", 2);
    } else {
        int rc = CallNoArgs(kClose);
        if (rc == 0) {
            LOG("Macara Closed)", 2);
            m_bCompressionOpen = FALSE;
        } else {
            LOG1("Macara Close Fail %i", 2, rc);
        }
    }
    if (m_hCompressionClient) {
        FreeLibrary(m_hCompressionClient);
        m_hCompressionClient = NULL;
        memset(s_entries, 0, sizeof s_entries);
        // Whatever the close answered, an unloaded client is not open.
        m_bCompressionOpen = FALSE;
    }
}

int CUtility::SetCompressionActive(int nEnable, int nKind, LPCSTR lpszEntry)
{
    if (!Usable(*this))
        return 0;
    LOG1("Enable Macara (%i)", 2, nEnable);
    if (nEnable == 1) {
        int rc;
        if (nKind != 0) {
            rc = EntryAs<PfnActive>(kActive)(1, NULL);
        } else {
            LOG("Macara dial-up", 2);
            char entry[kEntryRoom];
            CopyString(entry, lpszEntry ? lpszEntry : "", (int)sizeof entry);
            // The entry's name is the user's: it reaches the log as text.
            LOG(LogLiteral(entry), 2);
            rc = EntryAs<PfnActive>(kActive)(0, entry);
        }
        LOG1("Macara SetAct Rc=%ld", 2, rc);
        rc = CallNoArgs(kBegin);
        LOG1("Macara Begin Rc=%ld", 2, rc);
        return 1;
    }

    ISessionLink::Get().CompressionStopped();
    LOG("Disable Macara", 2);
    if (s_entries[kEnd]) {
        int rc = CallNoArgs(kEnd);
        LOG1("Macara status=%ld", 2, rc);
    }
    return 1;
}

void CUtility::RetryCompressionClient()
{
    if (!Usable(*this))
        return;
    if (s_nRetryCount <= kRetryTicks) {
        s_nRetryCount++;
        return;
    }
    s_nRetryCount = 0;
    ISessionLink& session = ISessionLink::Get();
    if (&session == &s_noSession || session.IsCompressionOn() || !g_pAppData || g_pAppData->m_prefs.m_user.m_nMacara == 0)
        return;
    LOG("Macara - reenable attempt", 3);
    BOOL bModem = FALSE;
    CString strEntry;
    if (session.GetDataCall(&bModem, &strEntry))
        SetCompressionActive(1, bModem ? 1 : 0, bModem ? "" : (LPCSTR)strEntry);
}

void WINAPI CUtility::CompressionClientCallback(const DWORD* pStatus, DWORD)
{
    if (!pStatus)
        return;
    WPARAM wParam = MAKELONG(LOWORD(pStatus[1]), LOWORD(pStatus[2]));
    LPARAM lParam = MAKELONG(LOWORD(pStatus[3]), LOWORD(pStatus[4]));
    ISessionLink::Get().PostCompressionStatus(wParam, lParam);
}
