// Installs our stand-ins of platform pieces into the Wine prefix as their
// own setups would leave them, from the folder they were built into: the
// dial-up libraries in the system folder with the network-configuration
// class registered there, Outlook's automation server registered from its
// folder, and Macara's compression client in the folder its registry value
// names. The program folder holds none of them. Run again, it brings newer
// builds in. Exit code 0 when everything is in place.
#include <windows.h>
#include <shlobj.h>
#include <stdio.h>
#include <string.h>

#include "StandInPlaces.h"

static char s_from[MAX_PATH];

static BOOL Fail(const char* what, const char* path)
{
    fprintf(stderr, "StandInSetup: %s %s (error %lu)\n", what, path, GetLastError());
    return FALSE;
}

// Copies one built stand-in into a folder, which is made when missing.
static BOOL Install(const char* name, const char* folder, char* installed)
{
    char source[MAX_PATH];
    if (_snprintf(source, MAX_PATH, "%s%s", s_from, name) >= MAX_PATH ||
        _snprintf(installed, MAX_PATH, "%s\\%s", folder, name) >= MAX_PATH)
        return Fail("path too long for", name);
    source[MAX_PATH - 1] = installed[MAX_PATH - 1] = '\0';
    if (!CreateDirectoryA(folder, NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
        return Fail("cannot make", folder);
    if (!CopyFileA(source, installed, FALSE))
        return Fail("cannot copy into place", installed);
    return TRUE;
}

static BOOL SetText(HKEY root, const char* path, const char* name, const char* text)
{
    HKEY key;
    LONG rc = RegCreateKeyExA(root, path, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL);
    if (rc == ERROR_SUCCESS) {
        rc = RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)text, (DWORD)strlen(text) + 1);
        RegCloseKey(key);
    }
    SetLastError(rc);
    return rc == ERROR_SUCCESS ? TRUE : Fail("cannot write the registry key", path);
}

static BOOL InstallDialUp(void)
{
    char system[MAX_PATH], installed[MAX_PATH];
    UINT length = GetSystemDirectoryA(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return Fail("no system folder", "");
    if (!Install(ZJ_RAS_LIBRARY, system, installed) || !Install(ZJ_NETCFG_LIBRARY, system, installed))
        return FALSE;
    // The class names the file by its full path, so that COM loads the one
    // just installed.
    return SetText(HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID\\" ZJ_NETCFG_CLSID "\\InprocServer32", NULL,
                   installed) &&
           SetText(HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID\\" ZJ_NETCFG_CLSID "\\InprocServer32",
                   "ThreadingModel", "Both");
}

static BOOL InstallOutlook(const char* programs)
{
    char folder[MAX_PATH], installed[MAX_PATH];
    _snprintf(folder, MAX_PATH, "%s\\%s", programs, ZJ_OUTLOOK_FOLDER);
    folder[MAX_PATH - 1] = '\0';
    if (!Install(ZJ_OUTLOOK_SERVER, folder, installed))
        return FALSE;
    HMODULE server = LoadLibraryA(installed);
    if (!server)
        return Fail("cannot load", installed);
    typedef HRESULT(STDAPICALLTYPE * RegisterFn)(void);
    RegisterFn reg = (RegisterFn)(void*)GetProcAddress(server, "DllRegisterServer");
    HRESULT hr = reg ? reg() : E_FAIL;
    FreeLibrary(server);
    if (FAILED(hr)) {
        SetLastError((DWORD)hr);
        return Fail("cannot register", installed);
    }
    return TRUE;
}

static BOOL InstallMacara(const char* programs)
{
    char folder[MAX_PATH], installed[MAX_PATH];
    _snprintf(folder, MAX_PATH, "%s\\%s", programs, ZJ_MACARA_FOLDER);
    folder[MAX_PATH - 1] = '\0';
    return Install(ZJ_MACARA_CLIENT, folder, installed) &&
           SetText(HKEY_LOCAL_MACHINE, "Software\\Macara", "Installation Folder", folder);
}

int main(void)
{
    DWORD length = GetModuleFileNameA(NULL, s_from, MAX_PATH);
    char* slash = strrchr(s_from, '\\');
    if (length == 0 || length >= MAX_PATH || !slash)
        return Fail("cannot find its own folder", "") ? 0 : 1;
    slash[1] = '\0';
    char programs[MAX_PATH];
    if (FAILED(SHGetFolderPathA(NULL, CSIDL_PROGRAM_FILES, NULL, SHGFP_TYPE_CURRENT, programs)))
        return Fail("no Program Files folder", "") ? 0 : 1;
    BOOL ok = InstallDialUp();
    ok = InstallOutlook(programs) && ok;
    ok = InstallMacara(programs) && ok;
    return ok ? 0 : 1;
}
