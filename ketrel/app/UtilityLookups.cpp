// CUtility's questions about the machine: which Windows runs, whether the
// user is an administrator, where shared data lives, where the modem is in
// the registry and on which port, the program's version and file time, the
// screen's font size and INI reads. Each answers failure by its result.
#include "Utility.h"

#include <string.h>

#include "AppData.h"
#include "RegNames.h"
#include "VyxCdma1x.h"
#include "VyxUtility.h"
#include "SystemTimeText.h"

// The log's source column names the class.
static const char kLogSource[] = "Utility";

// Upper bound on the subkeys FindModemKey looks at; normally the enumeration runs out first.
static const DWORD kMaxModemSubkeys = 1000;
// The modem's values are read into buffers of this size.
static const DWORD kModemValueSize = 260;
// What the modem's service indication says when it is in service.
static const DWORD kInService = 2;
// Used by GetModemTimeout while the application data does not exist yet.
static const DWORD kDefaultModemTimeout = 1000;

// GetVersionExA refuses a structure whose size field is not filled in, so it is set before the
// call.
static BOOL ReadVersion(OSVERSIONINFOA* pInfo)
{
    memset(pInfo, 0, sizeof(*pInfo));
    pInfo->dwOSVersionInfoSize = sizeof(*pInfo);
    return GetVersionExA(pInfo);
}

// Takes the codes made by OsCodeFromVersion. The failure code -1 is not among them, so an unknown
// system is handled as NT.
static BOOL Is9xFamily(int nOsCode)
{
    return nOsCode == 95 || nOsCode == 98 || nOsCode == 99;
}

int CUtility::OsCodeFromVersion(DWORD dwPlatformId, DWORD dwMajor, DWORD dwMinor)
{
    switch (dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        return 31;
    case VER_PLATFORM_WIN32_WINDOWS:
        if (dwMinor == 0)
            return 95;
        return dwMinor == 90 ? 99 : 98;
    case VER_PLATFORM_WIN32_NT:
        if (dwMajor == 3)
            return 351;
        if (dwMajor == 4)
            return 4;
        // Only 5.1 has its own code; 5.0 and 5.2 both give 5.
        if (dwMajor == 5)
            return dwMinor == 1 ? 51 : 5;
        // Major 6 and later end here too, so -1 means "no code for this version" as well as a
        // failed read.
        return -1;
    default:
        return -1;
    }
}

int CUtility::GetOsCode()
{
    OSVERSIONINFOA info;
    if (!ReadVersion(&info))
        return -1;
    return OsCodeFromVersion(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion);
}

// Looks for the built-in Administrators group in the process token. Comparing SIDs rather than
// names keeps the test independent of the Windows language.
BOOL CUtility::IsAdministrator()
{
    // The 9x family has no process tokens or user rights to ask about.
    if (Is9xFamily(GetOsCode()))
        return TRUE;

    HANDLE hToken = NULL;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hToken))
        return FALSE;
    DWORD nSize = 0;
    // This first call has no buffer and is expected to fail; it only delivers the size needed. If
    // nSize stays 0, no buffer is made and the answer is FALSE.
    GetTokenInformation(hToken, TokenGroups, NULL, 0, &nSize);
    BOOL bAdmin = FALSE;
    BYTE* pBuffer = nSize ? new BYTE[nSize] : NULL;
    if (pBuffer && GetTokenInformation(hToken, TokenGroups, pBuffer, nSize, &nSize)) {
        SID_IDENTIFIER_AUTHORITY ntAuthority = {SECURITY_NT_AUTHORITY};
        PSID pAdmins = NULL;
        // Two sub-authorities, 32 and 544, make up the well-known SID S-1-5-32-544.
        if (AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                                     0, 0, 0, 0, &pAdmins)) {
            const TOKEN_GROUPS* pGroups = (const TOKEN_GROUPS*)pBuffer;
            for (DWORD i = 0; i < pGroups->GroupCount && !bAdmin; ++i)
                bAdmin = EqualSid(pGroups->Groups[i].Sid, pAdmins);
            FreeSid(pAdmins);
        }
    }
    delete[] pBuffer;
    CloseHandle(hToken);
    return bAdmin;
}

// An empty result means failure. Systems before NT 5 use the program's own folder instead of the
// all-users profile.
CString CUtility::GetDataFolder()
{
    OSVERSIONINFOA info;
    if (!ReadVersion(&info))
        return CString();
    if (info.dwPlatformId != VER_PLATFORM_WIN32_NT || info.dwMajorVersion < 5)
        return GetExeDirectory();

    char folder[MAX_PATH];
    // When the buffer is too small the call returns the size it needs, so a result of
    // sizeof(folder) or more means that folder holds no usable path.
    DWORD nLength = GetEnvironmentVariableA("ALLUSERSPROFILE", folder, sizeof(folder));
    if (nLength == 0 || nLength >= sizeof(folder))
        return CString();
    // An existing folder is the normal case, not an error. Only the last path component can be
    // created this way.
    if (!CreateDirectoryA(folder, NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
        return CString();
    return CString(folder);
}

// A string value of at most kModemValueSize bytes; FALSE when it is missing,
// of another type or longer.
static BOOL ReadModemValue(HKEY hKey, LPCSTR lpszName, CString& strValue)
{
    // The extra byte leaves room for a terminator even when the value fills all 260 bytes.
    char buffer[kModemValueSize + 1];
    DWORD nSize = kModemValueSize;
    DWORD dwType = 0;
    if (RegQueryValueExA(hKey, lpszName, NULL, &dwType, (BYTE*)buffer, &nSize) != ERROR_SUCCESS)
        return FALSE;
    if (dwType != REG_SZ && dwType != REG_EXPAND_SZ)
        return FALSE;
    // Registry strings may be stored without a terminator. "COM3" stored as 4 bytes gets its zero
    // at index 4, a full 260-byte value at index 260.
    buffer[nSize < kModemValueSize ? nSize : kModemValueSize] = '\0';
    strValue = buffer;
    return TRUE;
}

// The description must match exactly, including case, and the first match wins. strKeyPath is
// relative to HKEY_LOCAL_MACHINE and is left unchanged on FALSE.
BOOL CUtility::FindModemKey(CString& strKeyPath, LPCSTR lpszDriverDesc)
{
    if (!lpszDriverDesc)
        return FALSE;
    LPCSTR lpszClass = Is9xFamily(GetOsCode()) ? kRegModemClass9x : kRegModemClassNt;
    HKEY hClass = NULL;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, lpszClass, 0, KEY_READ, &hClass) != ERROR_SUCCESS)
        return FALSE;

    BOOL bFound = FALSE;
    for (DWORD i = 0; i < kMaxModemSubkeys && !bFound; ++i) {
        char name[MAX_PATH];
        // Reset on each pass, because RegEnumKeyExA overwrites it with the length of the name it
        // returned.
        DWORD nName = sizeof(name);
        if (RegEnumKeyExA(hClass, i, name, &nName, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        HKEY hModem = NULL;
        if (RegOpenKeyExA(hClass, name, 0, KEY_READ, &hModem) != ERROR_SUCCESS)
            break;
        CString desc;
        if (ReadModemValue(hModem, kRegModemDriverDesc, desc) && desc == lpszDriverDesc) {
            strKeyPath = CString(lpszClass) + "\\" + name;
            bFound = TRUE;
        }
        RegCloseKey(hModem);
    }
    RegCloseKey(hClass);
    return bFound;
}

// Reads one value of the modem found by its description; FALSE when no
// such modem is installed. The value stays empty when it is missing.
static BOOL ReadFoundModemValue(LPCSTR lpszDriverDesc, LPCSTR lpszValue, CString& strValue)
{
    strValue.Empty();
    CString path;
    if (!CUtility::FindModemKey(path, lpszDriverDesc))
        return FALSE;
    HKEY hModem = NULL;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &hModem) != ERROR_SUCCESS)
        return FALSE;
    ReadModemValue(hModem, lpszValue, strValue);
    RegCloseKey(hModem);
    return TRUE;
}

// TRUE with an empty strPort means the modem was found but its port value could not be read.
BOOL CUtility::GetModemAttachedTo(CString& strPort, LPCSTR lpszDriverDesc)
{
    return ReadFoundModemValue(lpszDriverDesc, kRegModemAttachedTo, strPort);
}

// On the 9x family the answer is FALSE with an empty name, without searching the registry.
BOOL CUtility::ReadModemFriendlyName(CString& strName, LPCSTR lpszDriverDesc)
{
    strName.Empty();
    if (Is9xFamily(GetOsCode()))
        return FALSE;
    return ReadFoundModemValue(lpszDriverDesc, kRegModemFriendlyName, strName);
}

DWORD CUtility::GetModemTimeout()
{
    return g_pAppData ? g_pAppData->m_nApiTimeout : kDefaultModemTimeout;
}

// Asks for service first and reads the clock only when the modem is in service. *pTime is written
// only after both calls succeed; a NULL pTime makes this a mere check.
BOOL CUtility::GetNetworkTime(SYSTEMTIME* pTime)
{
    DWORD dwTimeout = GetModemTimeout();
    DWORD dwIndication = 0;
    VYX_RCODE rc = VyxGetServiceIndication(&dwIndication, dwTimeout);
    if (rc != VYX_RC_OK) {
        LogMessage("Get ServiceIndication failed!", kLogSource, 3, __LINE__);
        return FALSE;
    }
    if (dwIndication != kInService) {
        LogMessage("No Service, cant get Time", kLogSource, 3, __LINE__);
        return FALSE;
    }
    SYSTEMTIME time;
    memset(&time, 0, sizeof(time));
    rc = VyxGetSystemTime(&time.wYear, &time.wMonth, &time.wDay, &time.wDayOfWeek, &time.wHour, &time.wMinute,
                          &time.wSecond, dwTimeout);
    if (rc != VYX_RC_OK) {
        LogMessage("Get SystemTime failed", kLogSource, 3, __LINE__);
        return FALSE;
    }
    time.wMilliseconds = 0;
    if (pTime)
        *pTime = time;
    return TRUE;
}

// Both texts are set to "UNKNOWN" before anything can fail, so the caller has something to show
// even on FALSE.
BOOL CUtility::GetFileVersionOf(LPCSTR lpszPath, CString& strVersion, CString& strBuild)
{
    strVersion = "UNKNOWN";
    strBuild = "UNKNOWN";
    DWORD dwHandle = 0;
    DWORD nSize = lpszPath ? GetFileVersionInfoSizeA(lpszPath, &dwHandle) : 0;
    if (nSize == 0)
        return FALSE;
    BYTE* pData = new BYTE[nSize];
    BOOL bRead = FALSE;
    VS_FIXEDFILEINFO* pInfo = NULL;
    UINT nInfo = 0;
    // pInfo points into pData, so the numbers must be formatted before the buffer is deleted.
    if (GetFileVersionInfoA(lpszPath, 0, nSize, pData) && VerQueryValueA(pData, "\\", (LPVOID*)&pInfo, &nInfo) &&
        pInfo && nInfo >= sizeof(VS_FIXEDFILEINFO)) {
        // Each DWORD holds two 16-bit parts. With MS 0x00020001 and LS 0x0003002D the version is
        // "2.1.3" and the build "45".
        strVersion.Format("%u.%u.%u", (unsigned)HIWORD(pInfo->dwFileVersionMS),
                          (unsigned)LOWORD(pInfo->dwFileVersionMS), (unsigned)HIWORD(pInfo->dwFileVersionLS));
        strBuild.Format("%u", (unsigned)LOWORD(pInfo->dwFileVersionLS));
        bRead = TRUE;
    }
    delete[] pData;
    return bRead;
}

// The running program's file; empty when its path does not fit.
static CString ProgramPath()
{
    char path[MAX_PATH];
    DWORD nLength = GetModuleFileNameA(NULL, path, sizeof(path));
    // A path that was cut off returns the full buffer size, so equality already counts as failure.
    if (nLength == 0 || nLength >= sizeof(path))
        return CString();
    return CString(path);
}

BOOL CUtility::GetFileVersionString(CString& strVersion, CString& strBuild)
{
    return GetFileVersionOf(ProgramPath(), strVersion, strBuild);
}

// strText is written only on success.
BOOL CUtility::GetProgramFileTime(CString& strText)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    CString path = ProgramPath();
    if (path.IsEmpty() || !GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return FALSE;
    FILETIME local;
    SYSTEMTIME time;
    // File times are kept in UTC, so the conversion to local time comes before the split into date
    // and time fields.
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &time))
        return FALSE;
    time.wMilliseconds = 0;
    FormatSystemTime(strText, time);
    return TRUE;
}

// 96 dots per inch is the 100% setting. Without a main window hWnd is NULL and GetDC returns the
// context of the whole screen.
BOOL CUtility::IsSmallFonts()
{
    CWnd* pMain = AfxGetMainWnd();
    HWND hWnd = pMain ? pMain->GetSafeHwnd() : NULL;
    HDC hDC = GetDC(hWnd);
    if (!hDC)
        return FALSE;
    int nDpi = GetDeviceCaps(hDC, LOGPIXELSX);
    ReleaseDC(hWnd, hDC);
    return nDpi == 96;
}

// Translates in both directions. For carrier 5, setting 4 becomes position 0, and position 0
// becomes setting 4; for others, setting 3 is position 1 and setting 4 gives -1.
int CUtility::MapSystemSelect(BOOL bToPosition, int nValue)
{
    // Pairs of the modem's setting and the list position, per carrier.
    static const int kFourSettings[][2] = {{2, 2}, {3, 3}, {4, 0}, {5, 1}};
    static const int kTwoSettings[][2] = {{2, 0}, {3, 1}};
    // Without application data the two-setting table applies.
    bool bFour = g_pAppData && g_pAppData->m_prefs.m_pri.m_nCarrierId == 5;
    const int(*pairs)[2] = bFour ? kFourSettings : kTwoSettings;
    int nPairs = bFour ? 4 : 2;
    for (int i = 0; i < nPairs; ++i) {
        // Column 0 is the modem's setting and column 1 the list position; bToPosition decides
        // which is searched and which is returned.
        if (pairs[i][bToPosition ? 0 : 1] == nValue)
            return pairs[i][bToPosition ? 1 : 0];
    }
    return -1;
}

// Returns the number of characters copied, not counting the terminator. A missing or zero-sized
// buffer gives 0 before Windows is asked.
DWORD CUtility::ReadIniString(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszDefault, LPSTR lpszBuffer, DWORD nSize,
                              LPCSTR lpszFile)
{
    if (!lpszBuffer || nSize == 0)
        return 0;
    return GetPrivateProfileStringA(lpszSection, lpszKey, lpszDefault, lpszBuffer, nSize, lpszFile);
}
