// See PrefsRegistry.h. Of the program's own key ("...\ZJ Vesta\Ketrel")
// only the start-up and logging subkeys are the tests' to remove.
#include "PrefsRegistry.h"

#include <shlwapi.h>

#include "AppData.h"
#include "KetrelTestEnv.h"

#include <vector>

namespace prefsreg {

namespace {

// Plants, reads and deletes registry values through the Win32 API for the preference tests. Query
// and Set each open a key, do one job and close it again; the typed functions go through them and
// add the type check or the size. The fixture clears the keys, sets the application registry key
// and then creates CAppData, and on the way out it deletes that object before clearing again.
const char kBase[] = "Software\\Corvane Inc\\ZJ Vesta\\Generic\\Ketrel";
const char kProgramKey[] = "Software\\Corvane Inc\\ZJ Vesta\\Ketrel";

bool Query(HKEY root, const std::string& key, const char* name, DWORD* type, std::vector<BYTE>* data)
{
    HKEY handle;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    bool ok = RegQueryValueExA(handle, name, nullptr, type, nullptr, &size) == ERROR_SUCCESS;
    if (ok && data) {
        // The extra zero byte ends the text for GetString even when the stored string has no
        // terminator. A DWORD therefore arrives as 5 bytes, not 4.
        data->assign(size + 1, 0);
        ok = RegQueryValueExA(handle, name, nullptr, type, data->data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(handle);
    return ok;
}

bool Set(HKEY root, const std::string& key, const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY handle;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    bool ok = RegSetValueExA(handle, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return ok;
}

}  // namespace

std::string UserKey(const char* group)
{
    return std::string(kBase) + "\\" + group;
}

std::string StartupKey()
{
    return std::string(kProgramKey) + "\\Startup";
}

std::string LoggingKey()
{
    return std::string(kProgramKey) + "\\Logging";
}

std::string MachinePriKey()
{
    return std::string(kBase) + "\\PRI";
}

bool SetDword(HKEY root, const std::string& key, const char* name, DWORD value)
{
    return Set(root, key, name, REG_DWORD, &value, sizeof value);
}

bool SetString(HKEY root, const std::string& key, const char* name, const std::string& value)
{
    // The size counts the terminator, so "*86" is stored as 4 bytes.
    return Set(root, key, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

// False when the key or the value is missing, so a caller can tell a deletion from nothing to
// delete.
bool Remove(HKEY root, const std::string& key, const char* name)
{
    HKEY handle;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_ALL_ACCESS, &handle) != ERROR_SUCCESS)
        return false;
    bool ok = RegDeleteValueA(handle, name) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return ok;
}

bool GetDword(HKEY root, const std::string& key, const char* name, DWORD* value)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    // Query adds one byte, so a full DWORD needs at least 5 here; a shorter value is refused
    // before the copy.
    if (!Query(root, key, name, &type, &data) || type != REG_DWORD || data.size() < sizeof(DWORD) + 1)
        return false;
    memcpy(value, data.data(), sizeof(DWORD));
    return true;
}

bool GetString(HKEY root, const std::string& key, const char* name, std::string* value)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!Query(root, key, name, &type, &data) || type != REG_SZ)
        return false;
    *value = reinterpret_cast<const char*>(data.data());
    return true;
}

bool Exists(HKEY root, const std::string& key, const char* name)
{
    DWORD type = 0;
    // With no buffer Query stops after asking for the size, so a value of whatever type counts.
    return Query(root, key, name, &type, nullptr);
}

void RemoveAllKeys()
{
    // Results are ignored because a key that does not exist is already in the wanted state.
    SHDeleteKeyA(HKEY_CURRENT_USER, kBase);
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, kBase);
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, StartupKey().c_str());
    SHDeleteKeyA(HKEY_CURRENT_USER, LoggingKey().c_str());
}

}  // namespace prefsreg

void PrefsRegistryTest::SetUp()
{
    prefsreg::RemoveAllKeys();
    ketreltest::SetAppRegistryKey("Corvane Inc\\ZJ Vesta");
    g_pAppData = new CAppData;
}

void PrefsRegistryTest::TearDown()
{
    delete g_pAppData;
    g_pAppData = NULL;
    prefsreg::RemoveAllKeys();
}
