// See MdmTestRegistry.h.
#include "MdmTestRegistry.h"

#include "MdmInstaller98.h"

namespace mdmtest {

// Deletes the key and builds it anew, so no port of an earlier call remains. An empty list leaves
// an existing key without values, which is not the same as a missing key.
void SetSerialPorts(const std::vector<std::string>& ports) {
    const char kSerialComm[] = "Hardware\\DeviceMap\\SerialComm";
    mdm::DeleteKeyTree(HKEY_LOCAL_MACHINE, kSerialComm);
    HKEY key;
    // HARDWARE is volatile, and so must be every key below it.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSerialComm, 0, NULL, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, NULL, &key, NULL) == ERROR_SUCCESS)
        RegCloseKey(key);
    int n = 0;
    // The value's name comes from the counter and the port is its data: COM1 and COM2 become
    // \Device\Serial0 and \Device\Serial1. SetString finds the key present, so it stays volatile.
    for (const std::string& port : ports) SetString(kSerialComm, ("\\Device\\Serial" + std::to_string(n++)).c_str(), port);
}

// Covers the keys of all versions, because a test may install under any of them. The last path is
// the one an INF line in the AddReg test must not create.
void RemoveModemEntries() {
    for (const char* key : {"Enum\\Root\\Modem", "System\\CurrentControlSet\\Services\\Class\\Modem",
                            "SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM", "SYSTEM\\CurrentControlSet\\Enum\\Root\\MDMKivra",
                            "SYSTEM\\CurrentControlSet\\Control\\Class\\Modem", "Software\\ZJModemTest"})
        mdm::DeleteKeyTree(HKEY_LOCAL_MACHINE, key);
}

// False means that the key could not be opened for reading, whatever the reason.
bool KeyExists(const std::string& key) {
    HKEY hkey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS) return false;
    RegCloseKey(hkey);
    return true;
}

// A missing key and one without subkeys both give an empty list.
std::vector<std::string> Subkeys(const std::string& key) {
    std::vector<std::string> names;
    HKEY hkey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS) return names;
    char name[256];
    DWORD size = sizeof name;
    for (DWORD i = 0; RegEnumKeyExA(hkey, i, name, &size, NULL, NULL, NULL, NULL) == ERROR_SUCCESS; ++i) {
        names.push_back(name);
        // The call replaces size by the length of the name without its zero. Left at 4 after
        // "0000", it would be too small for the next name, and the loop would end early.
        size = sizeof name;
    }
    RegCloseKey(hkey);
    return names;
}

// The first query asks for the size, the second fetches the data. If the key does not open, type
// and data keep what they held.
bool ReadValue(const std::string& key, const char* name, DWORD* type, std::vector<BYTE>* data) {
    HKEY hkey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    LONG rc = RegQueryValueExA(hkey, name, NULL, type, NULL, &size);
    data->assign(size, 0);
    if (rc == ERROR_SUCCESS) rc = RegQueryValueExA(hkey, name, NULL, type, data->data(), &size);
    RegCloseKey(hkey);
    data->resize(size);
    return rc == ERROR_SUCCESS;
}

// Missing and empty values both read as "". The type is not checked, and the text ends at the
// first zero byte.
std::string ReadString(const std::string& key, const char* name) {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!ReadValue(key, name, &type, &data) || data.empty()) return "";
    return std::string((const char*)data.data());
}

void SetString(const std::string& key, const char* name, const std::string& text) {
    HKEY hkey;
    // Creates the key and its missing parents, which lets a test make a whole entry from one
    // value.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hkey, NULL)) return;
    RegSetValueExA(hkey, name, 0, REG_SZ, (const BYTE*)text.c_str(), (DWORD)text.size() + 1);
    RegCloseKey(hkey);
}

void CreateKey(const std::string& key) {
    HKEY hkey;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hkey, NULL) == ERROR_SUCCESS)
        RegCloseKey(hkey);
}

std::string CurrentFolder() {
    char dir[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, dir);
    return std::string(dir) + "\\";
}

}  // namespace mdmtest
