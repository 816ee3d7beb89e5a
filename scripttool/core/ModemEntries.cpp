// The modem entries' lookup, in HKEY_LOCAL_MACHINE.
#include "ModemEntries.h"

#include "ScriptChannel.h"

namespace {

// A text value, or its first string when it is a list; FALSE when absent.
BOOL ReadText(HKEY hKey, LPCSTR lpszName, CString& strValue)
{
    char szValue[256];
    // Two bytes are held back, so cb is at most 254 and the zero written at szValue[cb] stays
    // inside the buffer. A longer value makes the query fail and counts as absent.
    DWORD dwType = 0, cb = sizeof szValue - 2;
    if (RegQueryValueExA(hKey, lpszName, NULL, &dwType, (LPBYTE)szValue, &cb) != ERROR_SUCCESS)
        return FALSE;
    if (dwType != REG_SZ && dwType != REG_MULTI_SZ && dwType != REG_EXPAND_SZ)
        return FALSE;
    // The value need not be terminated in the registry.
    szValue[cb] = '\0';
    strValue = szValue;
    return TRUE;
}

BOOL ReadFromKey(LPCSTR lpszKey, LPCSTR lpszName, CString& strValue)
{
    HKEY hKey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, lpszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    BOOL bRead = ReadText(hKey, lpszName, strValue);
    RegCloseKey(hKey);
    return bRead;
}

}  // namespace

CModemEntries::Family CModemEntries::CurrentFamily()
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    // When the version cannot be read, the newer NT layout of the registry is assumed.
    if (!GetVersionExA(&info))
        return FamilyNt;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        return Family9x;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion == 4)
        return FamilyNt4;
    return FamilyNt;
}

int CModemEntries::FindModemComPort(Family family, CString& strPort)
{
    LPCSTR lpszClass = "SYSTEM\\CurrentControlSet\\Control\\Class";
    LPCSTR lpszEnum = "SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM";
    // NT 4 differs from later NT only in the branch that lists the devices; 9x differs in both
    // paths.
    if (family == Family9x) {
        lpszClass = "System\\CurrentControlSet\\Services\\Class";
        lpszEnum = "Enum\\Root\\Modem";
    } else if (family == FamilyNt4) {
        lpszEnum = "SYSTEM\\CurrentControlSet\\Enum\\Root\\MDMKivra";
    }

    int nMatches = 0;
    // Entries are numbered with four digits from 0000. A gap does not end the search, since
    // removed devices can leave holes in the numbering.
    for (int n = 0; n <= 9998; ++n) {
        CString strEntry;
        strEntry.Format("%s\\%04d", lpszEnum, n);
        CString strId;
        if (!ReadFromKey(strEntry, "HardwareID", strId))
            continue;
        // The root-enumerated id is written in mixed case, so both ids are
        // compared without regard to case.
        if (strId.CompareNoCase("SERENUM\\VYX0001") != 0 && strId.CompareNoCase("MDMKivra") != 0)
            continue;
        CString strDriver;
        if (!ReadFromKey(strEntry, "Driver", strDriver))
            continue;
        CString strClass;
        // The entry's Driver value is a path below the class key, and the port's name is stored
        // there.
        strClass.Format("%s\\%s", lpszClass, (LPCSTR)strDriver);
        CString strAttached;
        if (!ReadFromKey(strClass, "AttachedTo", strAttached) || !CScriptChannel::IsPortName(strAttached))
            continue;
        // With several matches the last one wins; with none strPort keeps what the caller had in
        // it.
        strPort = strAttached;
        ++nMatches;
    }
    return nMatches;
}
