// See NtTestDevices.h.
#include "NtTestDevices.h"

#include <setupapi.h>

#include <cstring>

namespace mdmnttest {

namespace {

// Builds and clears the devices the tests work on, calling SetupAPI and the registry directly and
// not through the installer's own interface, so that its results are checked independently.
// CreateDevice registers a root device with a given id list, and AddPort and AddDeviceWithIds are
// its two uses. RemoveTestDevices and DevicesWithId both walk all present devices and read their
// ids with IdsOf. Cleaning relies on IsTestId, so a new test id has to be one it recognises.
const GUID kPortsClass = {0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
const char kTestPortId[] = "ZJTEST\\PORT";

// The ids of a device, upper-cased as they are stored.
std::vector<std::string> IdsOf(HDEVINFO set, SP_DEVINFO_DATA* dev) {
    std::vector<std::string> ids;
    char buffer[4096] = {0};
    // The last two bytes are kept out of the call and stay zero, so the loop below finds the end
    // of the list even if the stored data lacks it.
    if (!SetupDiGetDeviceRegistryPropertyA(set, dev, SPDRP_HARDWAREID, NULL, (BYTE*)buffer, sizeof buffer - 2, NULL))
        return ids;
    for (const char* id = buffer; *id; id += strlen(id) + 1) ids.push_back(id);
    return ids;
}

bool IsTestId(const std::string& id) {
    // Matches parts of ids in upper case, which is how IdsOf returns them.
    return id == kTestPortId || id.find("VYX0001") != std::string::npos || id.find("ZJTEST") != std::string::npos;
}

bool CreateDevice(const std::string& idList, const char* portName) {
    HDEVINFO set = SetupDiCreateDeviceInfoList(&kPortsClass, NULL);
    if (set == INVALID_HANDLE_VALUE) return false;
    SP_DEVINFO_DATA dev;
    dev.cbSize = sizeof dev;
    // The ids are set before the device is registered, and a failing step skips those after it.
    // DICD_GENERATE_ID has the system choose a free instance number.
    bool ok = SetupDiCreateDeviceInfoA(set, "Ports", &kPortsClass, NULL, NULL, DICD_GENERATE_ID, &dev) &&
              SetupDiSetDeviceRegistryPropertyA(set, &dev, SPDRP_HARDWAREID, (const BYTE*)idList.data(),
                                                (DWORD)idList.size()) &&
              SetupDiCallClassInstaller(DIF_REGISTERDEVICE, set, &dev);
    if (ok && portName) {
        // The device's hardware key can be created only once the device is registered.
        HKEY key = SetupDiCreateDevRegKeyA(set, &dev, DICS_FLAG_GLOBAL, 0, DIREG_DEV, NULL, NULL);
        ok = key != INVALID_HANDLE_VALUE;
        if (ok) {
            ok = RegSetValueExA(key, "PortName", 0, REG_SZ, (const BYTE*)portName, (DWORD)strlen(portName) + 1) ==
                 ERROR_SUCCESS;
            RegCloseKey(key);
        }
    }
    SetupDiDestroyDeviceInfoList(set);
    return ok;
}

void DeleteTree(HKEY root, const std::string& key) {
    HKEY hkey;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS) return;
    std::vector<std::string> subkeys;
    char name[256];
    DWORD size = sizeof name;
    // RegEnumKeyEx overwrites size with the length of the name, so it is reset for each round.
    for (DWORD i = 0; RegEnumKeyExA(hkey, i, name, &size, NULL, NULL, NULL, NULL) == ERROR_SUCCESS; ++i, size = sizeof name)
        subkeys.push_back(name);
    RegCloseKey(hkey);
    // Subkeys go first, because RegDeleteKey refuses a key that still has some. Their names were
    // collected beforehand, as deleting during the enumeration would shift the indexes.
    for (const std::string& sub : subkeys) DeleteTree(root, key + "\\" + sub);
    RegDeleteKeyA(root, key.c_str());
}

}  // namespace

// A list of one id: the first zero ends the id, the second the list.
bool AddPort(const char* name) { return CreateDevice(std::string(kTestPortId) + '\0' + '\0', name); }

bool AddDeviceWithIds(const std::string& idList) { return CreateDevice(idList, NULL); }

void RemoveTestDevices() {
    HDEVINFO set = SetupDiGetClassDevsA(NULL, NULL, NULL, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    if (set != INVALID_HANDLE_VALUE) {
        SP_DEVINFO_DATA dev;
        dev.cbSize = sizeof dev;
        for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &dev); ++i) {
            for (const std::string& id : IdsOf(set, &dev)) {
                if (!IsTestId(id)) continue;
                SetupDiCallClassInstaller(DIF_REMOVE, set, &dev);
                // One matching id is enough; going on could remove the same device twice.
                break;
            }
        }
        SetupDiDestroyDeviceInfoList(set);
    }
    // What the removal leaves: the modem class's driver keys and the root
    // entries of the 9x installer's NT keys.
    const std::string modemClass = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}";
    // Clears the driver keys \\0000 to \\0099 whichever modem they belong to, so this is for a
    // test prefix only.
    for (int n = 0; n < 100; ++n) {
        char sub[8];
        wsprintfA(sub, "\\%04d", n);
        DeleteTree(HKEY_LOCAL_MACHINE, modemClass + sub);
    }
}

std::vector<std::string> DevicesWithId(const char* wanted) {
    std::vector<std::string> found;
    HDEVINFO set = SetupDiGetClassDevsA(NULL, NULL, NULL, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return found;
    SP_DEVINFO_DATA dev;
    dev.cbSize = sizeof dev;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &dev); ++i) {
        for (const std::string& id : IdsOf(set, &dev)) {
            if (id != wanted) continue;
            char instance[200] = "";
            SetupDiGetDeviceInstanceIdA(set, &dev, instance, sizeof instance, NULL);
            found.push_back(instance);
            // A device is listed once, even if the id occurs twice in its list.
            break;
        }
    }
    SetupDiDestroyDeviceInfoList(set);
    return found;
}

std::string ReadString(const std::string& key, const char* name) {
    HKEY hkey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS) return "";
    char text[1024] = "";
    // One byte less than the buffer, so a value stored without its ending zero is still
    // terminated.
    DWORD size = sizeof text - 1, type = 0;
    LONG rc = RegQueryValueExA(hkey, name, NULL, &type, (BYTE*)text, &size);
    RegCloseKey(hkey);
    // A missing key, a missing value and an empty one all come back as an empty string.
    return rc == ERROR_SUCCESS ? std::string(text) : std::string();
}

std::string CurrentFolder() {
    char dir[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, dir);
    return std::string(dir) + "\\";
}

}  // namespace mdmnttest
