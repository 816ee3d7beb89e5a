// The resource chain: which modules are searched for a resource, in which
// order, and the string-table reader that CString::LoadString relies on.
// Searches work on a snapshot of the chain so that no lock is held while
// the loader runs.
#include "ResourceChain.h"

#include <vector>

// Never destroyed: extension libraries leave the chain from their own
// detach, which may come after this library's static destructors ran.
CResourceChain& CResourceChain::Get()
{
    static CResourceChain* chain = new CResourceChain;
    return *chain;
}

CResourceChain::CResourceChain()
    : m_hInstance(GetModuleHandleA(NULL)), m_hResource(m_hInstance), m_pHead(NULL)
{
    InitializeCriticalSection(&m_lock);
}

void CResourceChain::Link(CDynLinkLibrary* pLibrary)
{
    EnterCriticalSection(&m_lock);
    pLibrary->m_pNextDLL = NULL;
    CDynLinkLibrary** ppTail = &m_pHead;
    while (*ppTail)
        ppTail = &(*ppTail)->m_pNextDLL;
    *ppTail = pLibrary;
    LeaveCriticalSection(&m_lock);
}

void CResourceChain::Unlink(CDynLinkLibrary* pLibrary)
{
    EnterCriticalSection(&m_lock);
    for (CDynLinkLibrary** pp = &m_pHead; *pp; pp = &(*pp)->m_pNextDLL) {
        if (*pp == pLibrary) {
            *pp = pLibrary->m_pNextDLL;
            break;
        }
    }
    LeaveCriticalSection(&m_lock);
}

BOOL CResourceChain::IsLinked(HMODULE hModule)
{
    BOOL linked = FALSE;
    EnterCriticalSection(&m_lock);
    for (CDynLinkLibrary* p = m_pHead; p && !linked; p = p->m_pNextDLL)
        linked = p->m_hModule == hModule || p->m_hResource == hModule;
    LeaveCriticalSection(&m_lock);
    return linked;
}

void CResourceChain::DeleteLinks(HMODULE hModule)
{
    EnterCriticalSection(&m_lock);
    CDynLinkLibrary** pp = &m_pHead;
    while (*pp) {
        CDynLinkLibrary* p = *pp;
        if (!hModule || p->m_hModule == hModule || p->m_hResource == hModule) {
            *pp = p->m_pNextDLL;
            p->m_pNextDLL = NULL;
            delete p;  // its destructor finds itself already unlinked
        } else {
            pp = &p->m_pNextDLL;
        }
    }
    LeaveCriticalSection(&m_lock);
}

int CResourceChain::Snapshot(HMODULE* phModules, int nMax)
{
    int count = 0;
    EnterCriticalSection(&m_lock);
    if (m_hResource)
        phModules[count++] = m_hResource;
    for (CDynLinkLibrary* p = m_pHead; p && count < nMax; p = p->m_pNextDLL)
        if (p->m_hResource)
            phModules[count++] = p->m_hResource;
    LeaveCriticalSection(&m_lock);
    return count;
}

HINSTANCE CResourceChain::FindResourceHandle(LPCSTR lpszName, LPCSTR lpszType)
{
    HMODULE modules[64];
    int count = Snapshot(modules, 64);
    for (int i = 0; i < count; ++i)
        if (FindResourceA(modules[i], lpszName, lpszType))
            return modules[i];
    return m_hResource;
}

// Reads string nID from a module's string table: block nID / 16 + 1 holds
// sixteen counted UTF-16 strings. Every count is checked against the block.
static BOOL LoadStringFromModule(HMODULE hModule, UINT nID, CString& string)
{
    HRSRC hInfo = FindResourceA(hModule, MAKEINTRESOURCEA((nID >> 4) + 1), (LPCSTR)RT_STRING);
    if (!hInfo)
        return FALSE;
    HGLOBAL hData = LoadResource(hModule, hInfo);
    const WCHAR* block = hData ? (const WCHAR*)LockResource(hData) : NULL;
    if (!block)
        return FALSE;
    size_t words = SizeofResource(hModule, hInfo) / sizeof(WCHAR);
    size_t pos = 0;
    for (UINT i = 0; i < (nID & 15); ++i) {
        if (pos >= words)
            return FALSE;
        pos += 1 + block[pos];
    }
    if (pos >= words || block[pos] == 0 || block[pos] > words - pos - 1)
        return FALSE;
    int length = block[pos];
    int bytes = WideCharToMultiByte(CP_ACP, 0, block + pos + 1, length, NULL, 0, NULL, NULL);
    if (bytes <= 0)
        return FALSE;
    LPSTR buffer = string.GetBuffer(bytes);
    WideCharToMultiByte(CP_ACP, 0, block + pos + 1, length, buffer, bytes, NULL, NULL);
    string.ReleaseBuffer(bytes);
    return TRUE;
}

BOOL CResourceChain::LoadString(UINT nID, CString& string)
{
    HMODULE modules[64];
    int count = Snapshot(modules, 64);
    for (int i = 0; i < count; ++i)
        if (LoadStringFromModule(modules[i], nID, string))
            return TRUE;
    return FALSE;
}

BOOL CString::LoadString(UINT nID)
{
    return CResourceChain::Get().LoadString(nID, *this);
}

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    return CResourceChain::Get().GetInstanceHandle();
}

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    return CResourceChain::Get().GetResourceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource)
{
    CResourceChain::Get().SetResourceHandle(hInstResource);
}

HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType)
{
    return CResourceChain::Get().FindResourceHandle(lpszName, lpszType);
}

// A library loaded here joins the chain unless it joined itself (an
// extension library does, from its entry point): a language resource
// library is then reachable the moment it is loaded.
HINSTANCE AFXAPI AfxLoadLibrary(LPCSTR lpszModuleName)
{
    HINSTANCE hInstance = LoadLibraryA(lpszModuleName);
    if (hInstance && !CResourceChain::Get().IsLinked(hInstance))
        new CDynLinkLibrary(hInstance, hInstance);
    return hInstance;
}

// Once the library is really gone (the last reference freed), its links
// go too, so no search ever touches an unloaded module.
BOOL AFXAPI AfxFreeLibrary(HINSTANCE hInstLib)
{
    if (!hInstLib)
        return FALSE;
    BOOL freed = FreeLibrary(hInstLib);
    HMODULE hStill = NULL;
    if (freed && !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                     (LPCSTR)hInstLib, &hStill))
        CResourceChain::Get().DeleteLinks(hInstLib);
    return freed;
}

HMODULE AFXAPI AfxLoadSystemLibrary(LPCSTR lpszName)
{
    char path[MAX_PATH];
    UINT nLength = ::GetSystemDirectoryA(path, MAX_PATH);
    if (nLength == 0 || nLength + 1 + (UINT)lstrlenA(lpszName) >= MAX_PATH)
        return NULL;
    lstrcatA(path, "\\");
    lstrcatA(path, lpszName);
    return ::LoadLibraryA(path);
}
