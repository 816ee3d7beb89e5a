// VyxRegKey: the registry path of the application's own settings, from the
// class library's application object.
#include <afxwin.h>

#include "VyxUtility.h"

CString VyxRegKey(bool bWithProfile, LPCSTR lpsz1, LPCSTR lpsz2, LPCSTR lpsz3, LPCSTR lpsz4,
                  LPCSTR lpsz5)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !pApp->m_pszRegistryKey || !pApp->m_pszProfileName)
        return CString();
    HKEY hKey = pApp->GetAppRegistryKey();
    if (!hKey)
        return CString();
    RegCloseKey(hKey);
    CString path = CString("Software\\") + pApp->m_pszRegistryKey;
    if (bWithProfile)
        path += CString("\\") + pApp->m_pszProfileName;
    return path + VyxRegBranch(lpsz1, lpsz2, lpsz3, lpsz4, lpsz5);
}
