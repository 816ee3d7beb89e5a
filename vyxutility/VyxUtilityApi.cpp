// Start and stop of VyxUtility and of extension libraries built on it, and
// their language resource libraries (<abbr>\<module>_<abbr>.dll beside
// VyxUtility.dll, "enu" when the language has none).
//
// Nothing here loads a library while the loader lock is held: the entry
// point only finds the resource library on disk (plain file calls, which the
// loader allows) and refuses to load when there is none; the library itself
// is loaded by VyxResourceDllReady, which the program calls first thing and
// VyxUtility before every use of the resource chain, by then outside the
// loader. Loading it at attach time, even as a data file, would be a loader
// call inside another library's start. Two exceptions: the refusal, whose
// message box must be shown before the entry point answers, since nothing of
// the library runs after that answer; and freeing the resource library at
// detach, a file with no entry point, so nothing runs.
//
// A resource library that is there but does not load (a damaged file, one of
// another architecture) ends the program after the same message: without its
// dialogs, strings and bitmaps the library cannot work, and the user learns
// why at once rather than from the first window that needs one of them.
#include "VyxUtility.h"
#include "VyxUtilityInternal.h"

#include <vector>

const CString strBS("\\");

namespace {

const char kModuleName[] = "VyxUtility";
const char kOwnAbbr[] = "res";
const char kFallbackAbbr[] = "enu";
// What the loader answers for a program whose library refused to start.
const UINT kResourceDllFailed = 0xC0000142;

HINSTANCE g_hInstance;
AFX_EXTENSION_MODULE g_extension;
HINSTANCE g_hResource;

// An extension library whose resource library is still to be loaded.
struct PendingResourceDll {
    HINSTANCE hModule;
    CString strModule;
    CString strAbbr;  // empty: the current language
    HINSTANCE* phResource;
    bool bTried;
};

// Attach and detach add and remove entries under the loader lock; the first
// use may come from any thread, so the list has a lock of its own, held only
// briefly. A second lock keeps other first users waiting while one loads.
class PendingList {
public:
    PendingList()
    {
        InitializeCriticalSection(&m_lock);
        InitializeCriticalSection(&m_loadLock);
    }
    ~PendingList()
    {
        DeleteCriticalSection(&m_loadLock);
        DeleteCriticalSection(&m_lock);
    }
    void Lock() { EnterCriticalSection(&m_lock); }
    void Unlock() { LeaveCriticalSection(&m_lock); }
    void LockLoading() { EnterCriticalSection(&m_loadLock); }
    void UnlockLoading() { LeaveCriticalSection(&m_loadLock); }
    std::vector<PendingResourceDll> m_entries;

private:
    CRITICAL_SECTION m_lock;
    CRITICAL_SECTION m_loadLock;
};
PendingList g_pending;

// Errors of the start: the library's event manager is not open yet, so a new
// one that is never initialised shows them in a plain message box.
void ReportStartError(LPCSTR lpszMessage, LPCSTR lpszFile, int nLine)
{
    CVyxError* pError = new CVyxError(NULL, 0, lpszMessage, CVyxString().Detail("File", lpszFile));
    CVyxEventMgr().Report("VyxUtilityApi", nLine, pError);
    pError->Delete();
}

// An abbreviation names a folder and part of a file name: letters and digits
// only, so a language text from the registry cannot lead out of the folder.
bool IsPlainAbbr(const CString& strAbbr)
{
    if (strAbbr.IsEmpty())
        return false;
    for (int i = 0; i < strAbbr.GetLength(); i++)
        if (!IsCharAlphaNumericA(strAbbr[i]))
            return false;
    return true;
}

// The files to try, in order: the language's, then the "enu" one.
std::vector<CString> ResourceDllCandidates(LPCSTR lpszModule, LPCSTR lpszAbbr)
{
    CString abbr = lpszAbbr ? CString(lpszAbbr) : VyxGetCurrentLanguageAbbr();
    std::vector<CString> paths;
    CString folder = VyxModuleFolder();
    CString name;
    if (IsPlainAbbr(abbr)) {
        name.Format("%s\\%s_%s.dll", (LPCSTR)abbr, lpszModule, (LPCSTR)abbr);
        paths.push_back(folder + name);
    }
    if (abbr.CompareNoCase(kFallbackAbbr) != 0) {
        name.Format("%s\\%s_%s.dll", kFallbackAbbr, lpszModule, kFallbackAbbr);
        paths.push_back(folder + name);
    }
    return paths;
}

bool IsFile(LPCSTR lpszPath)
{
    DWORD attributes = GetFileAttributesA(lpszPath);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// What the entry point may do instead of loading: see that one of the
// candidates is there. lastPath is the last one looked at.
bool ResourceDllPresent(LPCSTR lpszModule, LPCSTR lpszAbbr, CString& lastPath)
{
    for (const CString& path : ResourceDllCandidates(lpszModule, lpszAbbr)) {
        lastPath = path;
        if (IsFile(path))
            return true;
    }
    return false;
}

void ForgetPending(HINSTANCE hModule)
{
    g_pending.Lock();
    auto& entries = g_pending.m_entries;
    for (size_t i = 0; i < entries.size();)
        if (entries[i].hModule == hModule)
            entries.erase(entries.begin() + i);
        else
            i++;
    g_pending.Unlock();
}

}  // namespace

HINSTANCE VyxModuleHandle()
{
    return g_hInstance;
}

CString VyxModuleFolder()
{
    CString path = VyxModulePath(g_hInstance);
    return path.Left(path.ReverseFind('\\') + 1);
}

void VyxResourceDllReady()
{
    // One entry at a time, loaded outside the list's lock: a thread starting
    // another library holds the loader lock and may be waiting for it. Each
    // entry is tried once: the message box of a failure has messages of its
    // own that may bring this thread back here, and finds nothing to do.
    g_pending.LockLoading();
    bool failed = false;
    for (;;) {
        g_pending.Lock();
        PendingResourceDll* pEntry = NULL;
        for (PendingResourceDll& entry : g_pending.m_entries)
            if (!entry.bTried && !*entry.phResource) {
                pEntry = &entry;
                break;
            }
        if (!pEntry) {
            g_pending.Unlock();
            break;
        }
        pEntry->bTried = true;
        CString module = pEntry->strModule, abbr = pEntry->strAbbr;
        HINSTANCE* phResource = pEntry->phResource;
        g_pending.Unlock();

        HINSTANCE hResource = VyxInitResourceDll(module, abbr.IsEmpty() ? NULL : (LPCSTR)abbr);

        g_pending.Lock();
        bool stored = false;
        for (PendingResourceDll& entry : g_pending.m_entries)
            if (entry.phResource == phResource && !*phResource) {
                *phResource = hResource;  // read by that library's detach
                stored = true;
            }
        g_pending.Unlock();
        if (!stored && hResource)  // its library went away meanwhile
            VyxTermResourceDll(hResource);
        failed = failed || (stored && !hResource);
    }
    g_pending.UnlockLoading();
    if (failed)  // the user has seen why
        ExitProcess(kResourceDllFailed);
}

int VyxCodeDllMain(HINSTANCE hInstance, DWORD dwReason, LPCSTR lpszModule,
                   AFX_EXTENSION_MODULE& extension, HINSTANCE& hResource, BOOL, LPCSTR lpszAbbr)
{
    switch (dwReason) {
    case DLL_PROCESS_ATTACH: {
        if (!AfxInitExtensionModule(extension, hInstance)) {
            ReportStartError("Failed to initialize code DLL", lpszModule, __LINE__);
            return 0;
        }
        new CDynLinkLibrary(extension);  // the chain owns it
        CString path;
        if (!ResourceDllPresent(lpszModule, lpszAbbr, path)) {
            ReportStartError("Failed to initialize resource DLL", path, __LINE__);
            VyxCodeDllMain(hInstance, DLL_PROCESS_DETACH, lpszModule, extension, hResource,
                           FALSE, lpszAbbr);
            return 0;
        }
        g_pending.Lock();
        g_pending.m_entries.push_back(
            {hInstance, lpszModule, lpszAbbr ? lpszAbbr : "", &hResource, false});
        g_pending.Unlock();
        return 1;
    }
    case DLL_PROCESS_DETACH:
        ForgetPending(hInstance);
        if (hResource) {
            VyxTermResourceDll(hResource);
            hResource = NULL;
        }
        AfxTermExtensionModule(extension);
        return 1;
    default:
        return 1;
    }
}

HINSTANCE VyxInitResourceDll(LPCSTR lpszModule, LPCSTR lpszAbbr)
{
    CString lastPath;
    for (const CString& path : ResourceDllCandidates(lpszModule, lpszAbbr)) {
        lastPath = path;
        if (HINSTANCE hResource = AfxLoadLibrary(path))
            return hResource;
    }
    ReportStartError("Failed to initialize resource DLL", lastPath, __LINE__);
    return NULL;
}

BOOL VyxTermResourceDll(HINSTANCE hResource)
{
    return hResource ? AfxFreeLibrary(hResource) : TRUE;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
        g_hInstance = hInstance;
    return VyxCodeDllMain(hInstance, dwReason, kModuleName, g_extension, g_hResource, FALSE,
                          kOwnAbbr);
}
