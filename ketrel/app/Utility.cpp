// The utility object itself: its two instances, the "Secure Configuration"
// switch and the registry paths of the program's switches.
#include "Utility.h"

#include <new>

#include "AppData.h"
#include "RegHelper.h"
#include "RegNames.h"
#include "resource.h"

// Sets up and ends the log writer, loads and stores the secure-configuration switch, and frees the
// records of the dial-up lists. The constructor prepares the log lock first, opens the log only
// for a main instance whose global preferences ask for it, then reads the switch. So g_pAppData
// and its preferences must be ready before the main instance is made, or no log is opened here.
// BuildRegistryPath supplies the key for both reading and writing the switch, and an empty path
// stops either.
std::atomic<CUtility*> g_pUtility(NULL);

static CUtility* volatile s_pSecondInstance = NULL;

CUtility::CUtility(BOOL bMainInstance)
    : m_bSecureConfiguration(TRUE), m_hLogFile(INVALID_HANDLE_VALUE), m_bMainInstance(bMainInstance)
{
    InitializeCriticalSection(&m_csLog);
    if (m_bMainInstance && g_pAppData && g_pAppData->m_prefs.m_global.m_bLog == 1)
        OpenLogFile();

    CRegHelper reg(0);
    DWORD value;
    CString path = BuildRegistryPath(TRUE, kRegAdvance);
    // Without a path or a stored value the switch keeps its initial TRUE.
    if (!path.IsEmpty() && reg.GetDword(path, kRegSecureConfiguration, &value))
        m_bSecureConfiguration = value != 0;
}

CUtility::~CUtility()
{
    // A record that a worker thread has begun is finished before the end
    // banner and the closing of the file.
    EnterCriticalSection(&m_csLog);
    CloseLogFile();
    LeaveCriticalSection(&m_csLog);
    DeleteCriticalSection(&m_csLog);
}

CUtility* CUtility::GetInstance()
{
    if (!s_pSecondInstance) {
        // Worker threads may ask at the same time; one of them wins.
        CUtility* pNew = new (std::nothrow) CUtility(FALSE);
        // The exchange stores pNew only while the pointer is still NULL; a thread that comes
        // second deletes its own object and returns the first one's. Callers get NULL when the
        // allocation fails and no other thread has succeeded.
        if (pNew && InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&s_pSecondInstance),
                                                      pNew, NULL) != NULL)
            delete pNew;
    }
    return s_pSecondInstance;
}

BOOL CUtility::SetSecureConfiguration(BOOL bOn)
{
    CString path = BuildRegistryPath(TRUE, kRegAdvance);
    if (path.IsEmpty())
        return FALSE;
    CRegHelper reg(0);
    // The registry is written first, so a failed write leaves the field unchanged.
    if (!reg.SetDword(path, kRegSecureConfiguration, bOn == 1 ? 1 : 0))
        return FALSE;
    m_bSecureConfiguration = bOn;
    return TRUE;
}

CString CUtility::BuildRegistryPath(BOOL bWithProgramName, LPCSTR lpszSubKey1, LPCSTR lpszSubKey2,
                                    LPCSTR lpszSubKey3, LPCSTR lpszSubKey4, LPCSTR lpszSubKey5)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !pApp->m_pszRegistryKey || !*pApp->m_pszRegistryKey)
        return CString();
    CString path = CString("Software\\") + pApp->m_pszRegistryKey;
    if (bWithProgramName)
        path += "\\" + CString(MAKEINTRESOURCE(IDS_APP_NAME));
    AppendSubkeys(path, lpszSubKey1, lpszSubKey2, lpszSubKey3, lpszSubKey4, lpszSubKey5);
    return path;
}

void CUtility::AppendSubkeys(CString& strPath, LPCSTR lpszSubKey1, LPCSTR lpszSubKey2, LPCSTR lpszSubKey3,
                             LPCSTR lpszSubKey4, LPCSTR lpszSubKey5)
{
    const LPCSTR subKeys[] = {lpszSubKey1, lpszSubKey2, lpszSubKey3, lpszSubKey4, lpszSubKey5};
    for (LPCSTR subKey : subKeys) {
        // A null subkey is skipped and does not end the list: "A", NULL, "B" appends \A\B.
        if (subKey) {
            strPath += '\\';
            strPath += subKey;
        }
    }
}

// The dial-up lists own their records.
static void DeleteAllObjects(CObArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); i++)
        delete list[i];
    // Until this empties the array, its elements point to deleted records.
    list.RemoveAll();
}

void CUtility::ClearSavedDunList()
{
    if (g_pAppData)
        DeleteAllObjects(g_pAppData->m_savedDunList);
}

void CUtility::ClearDunEntryList()
{
    if (g_pAppData)
        DeleteAllObjects(g_pAppData->m_dunEntryList);
}
