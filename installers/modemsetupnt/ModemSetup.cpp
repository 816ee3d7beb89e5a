// See ModemSetup.h.
#include "ModemSetup.h"

#include <newdev.h>

#include <cstring>
#include <vector>

namespace mdmnt {

namespace {

// Drives the Windows setup functions through m_api and reports through m_log. Install is the path
// that ties the rest together: it checks the port with ListComPorts, looks for the device with
// FindDeviceById, and either updates the driver of the device found or has InstallRootModem create
// one and then updates again. An absent device and a failed search are kept apart, because only
// the first may lead to a new device. The functions that open a device information set destroy it
// before they return, and error codes are taken before later calls can replace them.
const GUID kPortsClass = {0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
// The size offered to the registry. The buffer has one byte more, since a stored string may come
// back without its zero.
const DWORD kPortNameBytes = 256;
// Only a starting size: FindDeviceById enlarges its buffer when a device's list does not fit.
const DWORD kFirstIdListBytes = 64;
// A setup class name, as the system bounds it (MAX_CLASS_NAME_LEN).
const DWORD kClassNameChars = 32;

// Changes ASCII letters only, whatever the locale; other bytes stay as they are.
std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    }
    return text;
}

bool EqualsNoCase(const char* a, const char* b) { return Upper(a) == Upper(b); }

// A failed call's error, never 0: a failure must not read as success.
DWORD LastErrorOr(DWORD fallback) {
    DWORD error = GetLastError();
    return error ? error : fallback;
}

}  // namespace

// An id of 47 characters passes and one of 48 is refused. InstallRootModem relies on this limit
// for its fixed buffer.
bool CModemSetupNt::IsUsableId(const char* hardwareId) {
    return hardwareId && hardwareId[0] && strlen(hardwareId) <= kMaxHardwareIdChars;
}

// With lookFor the result is 0 or 1, list is left alone and the name need not begin with COM. A
// set that cannot be opened also gives 0.
int CModemSetupNt::ListComPorts(std::string* list, const char* lookFor) {
    HDEVINFO set = m_api.GetClassDevs(&kPortsClass, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) {
        m_log.Failure("GetClassDevs(Ports)");
        return 0;
    }
    int count = 0;
    SP_DEVINFO_DATA dev;
    dev.cbSize = sizeof dev;
    for (DWORD i = 0; m_api.EnumDeviceInfo(set, i, &dev); ++i) {
        HKEY key = m_api.OpenDevRegKey(set, &dev, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE) continue;
        char name[kPortNameBytes + 1] = "";
        DWORD size = kPortNameBytes, type = 0;
        LONG rc = RegQueryValueExA(key, "PortName", NULL, &type, (BYTE*)name, &size);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
        // The size read back is where the zero goes: "COM3" stored without one gives size 4, so
        // name[4] is set. At the full 256 bytes the zero lands in the spare byte.
        name[size < kPortNameBytes ? size : kPortNameBytes] = '\0';
        if (lookFor) {
            if (EqualsNoCase(name, lookFor)) {
                count = 1;
                break;
            }
            continue;
        }
        // The Ports class holds printer ports too, so LPT1 is skipped here. A name such as "com3"
        // counts and is listed as it was stored.
        if (Upper(std::string(name).substr(0, 3)) != "COM") continue;
        if (list) *list += std::string(name) + " ";
        ++count;
    }
    m_api.DestroyDeviceInfoList(set);
    return count;
}

// The first match ends the search, so at most one device is removed per call. If the removal
// fails, the outcome stays SearchFound with removed false and the reason in error.
SearchResult CModemSetupNt::FindDeviceById(const char* hardwareId, bool remove) {
    SearchResult result;
    m_log.Line("Search for Device ID: [%s]\n", hardwareId ? hardwareId : "");
    if (!IsUsableId(hardwareId)) {
        m_log.Line("Hardware ID refused: more than %d characters or none\n", (int)kMaxHardwareIdChars);
        result.error = ERROR_INVALID_PARAMETER;
        return result;
    }
    // DIGCF_PRESENT leaves out devices that are known to the system but not plugged in now.
    HDEVINFO set = m_api.GetClassDevs(NULL, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) {
        result.error = GetLastError();
        m_log.Failure("GetClassDevs(All Present Devices)");
        return result;
    }
    // From here the result is "absent" unless the loop finds the id or fails.
    result.outcome = SearchAbsent;
    SP_DEVINFO_DATA dev;
    dev.cbSize = sizeof dev;
    std::vector<char> ids(kFirstIdListBytes);
    for (DWORD i = 0;; ++i) {
        if (!m_api.EnumDeviceInfo(set, i, &dev)) {
            DWORD error = GetLastError();
            // Only this code means that the end was reached. Taking another error for the end
            // would report the device absent, and Install would then create a second one.
            if (error != ERROR_NO_MORE_ITEMS) {
                result.outcome = SearchFailed;
                result.error = error;
            }
            break;
        }
        DWORD needed = 0;
        // Two spare zeros end the list even when the system's has none.
        BOOL got = m_api.GetDeviceRegistryProperty(set, &dev, SPDRP_HARDWAREID, (BYTE*)ids.data(),
                                                   (DWORD)ids.size() - 2, &needed);
        DWORD error = got ? 0 : GetLastError();
        // With 64 bytes, 62 are offered. A list of 100 bytes fails with needed = 100, the buffer
        // grows to 102, and the second call offers exactly 100. The larger buffer is kept for the
        // devices that follow.
        if (!got && error == ERROR_INSUFFICIENT_BUFFER && needed + 2 > ids.size()) {
            ids.assign(needed + 2, '\0');
            got = m_api.GetDeviceRegistryProperty(set, &dev, SPDRP_HARDWAREID, (BYTE*)ids.data(),
                                                  (DWORD)ids.size() - 2, &needed);
            error = got ? 0 : GetLastError();
        }
        if (!got) {
            if (error == ERROR_INVALID_DATA) continue;  // a device without hardware ids
            // This device might be the one looked for, so an unreadable list ends the search as
            // failed instead of being passed over.
            m_log.Failure("GetDeviceRegistryProperty");
            result.outcome = SearchFailed;
            result.error = error;
            break;
        }
        // The buffer is reused, so text of an earlier, longer list may follow this one; the two
        // zeros cut it off. The clamp keeps end + 1 inside the buffer.
        size_t end = needed < ids.size() - 2 ? needed : ids.size() - 2;
        ids[end] = ids[end + 1] = '\0';
        bool match = false;
        // The ids lie one after another, each with its zero, and an empty string ends them: in
        // "A", "BC", "" the steps go from offset 0 to 2 to 5.
        for (const char* id = ids.data(); *id && id < ids.data() + end; id += strlen(id) + 1) {
            // Stored ids are compared upper-cased: a lower-case id finds nothing.
            if (Upper(id) == hardwareId) {
                match = true;
                break;
            }
        }
        if (!match) continue;
        m_log.Line("Found! [%s]\n", hardwareId);
        result.outcome = SearchFound;
        if (remove) {
            if (m_api.CallClassInstaller(DIF_REMOVE, set, &dev)) {
                m_log.Line("Device removed [%s]\n", hardwareId);
                result.removed = true;
            } else {
                result.error = GetLastError();
                m_log.Failure("SetupDiCallClassInstaller");
            }
        }
        break;
    }
    m_api.DestroyDeviceInfoList(set);
    return result;
}

// An unknown port is logged but does not stop the install. An unusable hardware id makes the
// search fail, so it ends as kInstallSearchFailed and never reaches InstallRootModem.
int CModemSetupNt::Install(const char* infPath, const char* port, const char* hardwareId) {
    if (!port || ListComPorts(NULL, port) == 0) m_log.Line("\nInvalid Port...  Error 10 \n");
    if (!infPath || GetFileAttributesA(infPath) == INVALID_FILE_ATTRIBUTES) {
        m_log.Line("Error %s File not found Error 20 \n", infPath ? infPath : "");
        return kInstallNoInf;
    }
    SearchResult search = FindDeviceById(hardwareId, false);
    BOOL restart = FALSE;
    if (search.outcome == SearchFound) {
        if (!m_api.UpdateDriver(hardwareId, infPath, INSTALLFLAG_FORCE, &restart)) {
            m_log.Line("UpdateDriverForPlugAndPlayDevices Error 30 ");
            return kInstallUpdateFailed;
        }
    } else if (search.outcome == SearchFailed) {
        // Closing the device set and logging came after the error was taken, so the saved code is
        // put back.
        SetLastError(search.error);
        m_log.Line("FindExistingDevice Error 40 ");
        return kInstallSearchFailed;
    } else {
        // Either driver update may be the one that needs the restart.
        BOOL rootRestart = FALSE;
        if (InstallRootModem(hardwareId, infPath, port ? port : "", &rootRestart) != 0) {
            m_log.Line("InstallEnumRootModem Error 50 ");
            return kInstallRootFailed;
        }
        m_log.Line("before recalling UpdateDriverForPlugAndPlayDevices\n");
        m_log.Flush();
        if (!m_api.UpdateDriver(hardwareId, infPath, INSTALLFLAG_FORCE, &restart)) {
            m_log.Line("UpdateDriverForPlugAndPlayDevices Error 60 ");
            return kInstallRootUpdateFailed;
        }
        // If the first update asked for a restart and the second did not, the result is still
        // kInstallRestart.
        restart = restart || rootRestart;
    }
    m_log.Line("Driver Installed successfully.\n");
    if (restart) {
        m_log.Line("(Reboot Required)\n");
        return kInstallRestart;
    }
    return kInstallDone;
}

// Creates the device in memory, gives it its hardware id, registers it, installs the driver and
// last records the port. A failed step up to the driver update skips the rest through the else-if
// chain. hardwareId must already have passed IsUsableId.
DWORD CModemSetupNt::InstallRootModem(const char* hardwareId, const char* infPath, const char* port, BOOL* restart) {
    HDEVINFO set = m_api.CreateDeviceInfoList(&kPortsClass);
    if (set == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        m_log.Failure("CreateDeviceInfoList");
        return error ? error : (DWORD)ERROR_INVALID_HANDLE;
    }
    DWORD result = 0;
    GUID infClass;
    char className[kClassNameChars] = "";
    SP_DEVINFO_DATA dev;
    dev.cbSize = sizeof dev;
    // The id as a list of one: the id, its zero and the list's zero.
    char idList[kMaxHardwareIdChars + 2] = {0};
    // The buffer starts zeroed and holds 49 bytes, so even an id of 47 characters keeps both
    // closing zeros. The property is written with strlen + 2 bytes: "ABC" takes 5.
    strncpy(idList, hardwareId, kMaxHardwareIdChars);
    std::string instanceId;
    if (!m_api.GetINFClass(infPath, &infClass, className, sizeof className)) {
        result = LastErrorOr(ERROR_GEN_FAILURE);
        m_log.Failure("GetINFClass");
    } else if (!m_api.CreateDeviceInfo(set, className, &kPortsClass, DICD_GENERATE_ID, &dev)) {
        result = LastErrorOr(ERROR_GEN_FAILURE);
        m_log.Failure("SetupDiCreateDeviceInfo");
    } else if (!m_api.SetDeviceRegistryProperty(set, &dev, SPDRP_HARDWAREID, (const BYTE*)idList,
                                                (DWORD)(strlen(idList) + 2))) {
        result = LastErrorOr(ERROR_GEN_FAILURE);
        m_log.Failure("SetupDiSetDeviceRegistryProperty");
    } else if (!m_api.CallClassInstaller(DIF_REGISTERDEVICE, set, &dev)) {
        result = LastErrorOr(ERROR_GEN_FAILURE);
        m_log.Failure("SetupDiCallClassInstaller");
    } else if (!m_api.UpdateDriver(hardwareId, infPath, INSTALLFLAG_FORCE, restart)) {
        // The device is registered by now and would outlive the set, hence the removal below. The
        // error is read first because that call may replace it.
        result = LastErrorOr((DWORD)ERROR_NO_SUCH_DEVINST);
        m_log.Failure("UpdateDriverForPlugAndPlayDevices");
        // No device is left behind without its driver.
        m_api.CallClassInstaller(DIF_REMOVE, set, &dev);
    } else {
        char id[kMaxInstanceIdChars + 1] = "";
        if (!m_api.GetDeviceInstanceId(set, &dev, id, sizeof id)) {
            m_log.Line("SetupDiGetDeviceInstanceId ERROR_NOT_FOUND\n");
            result = ERROR_NOT_FOUND;
        } else {
            m_log.Line("SetupDiGetDeviceInstanceId %s\n", id);
            instanceId = id;
        }
    }
    // A result of 0 means that instanceId was filled in. The device's Enum key holds a "Driver"
    // value, a class GUID and a number such as 0003, which names the driver's own key under
    // Control\Class.
    if (result == 0) {
        HKEY key;
        std::string enumKey = "SYSTEM\\CurrentControlSet\\Enum\\" + instanceId;
        LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, enumKey.c_str(), 0, KEY_READ, &key);
        char driver[MAX_PATH + 1] = "";
        if (rc != ERROR_SUCCESS) {
            m_log.Line("Could not open the registry key. error %d", (int)rc);
            result = ERROR_NOT_FOUND;
        } else {
            DWORD size = MAX_PATH, type = 0;
            rc = RegQueryValueExA(key, "Driver", NULL, &type, (BYTE*)driver, &size);
            RegCloseKey(key);
            // On a failed read or a full buffer the zero goes to the last byte, index MAX_PATH,
            // which the array has to spare.
            driver[rc == ERROR_SUCCESS && size < MAX_PATH ? size : MAX_PATH] = '\0';
            // An empty value would name the class key itself.
            if (rc == ERROR_SUCCESS && (type != REG_SZ || !driver[0])) rc = ERROR_INVALID_DATA;
            if (rc != ERROR_SUCCESS) {
                m_log.Line("RegQueryValueEx error %d\n", (int)rc);
                result = ERROR_NOT_FOUND;
                // A driver update can report success and install nothing (an
                // INF without a model for the id): the device has no driver
                // and goes, as after a failed update.
                m_api.CallClassInstaller(DIF_REMOVE, set, &dev);
            }
        }
        if (result == 0) {
            std::string driverKey = std::string("SYSTEM\\CurrentControlSet\\Control\\Class\\") + driver;
            // This call opens the key if it exists and creates it if not. From here on failures
            // are only logged and the result stays 0: the driver is installed, but its port may
            // not be recorded.
            if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, driverKey.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) !=
                ERROR_SUCCESS)
                m_log.Line("Could not create the registry key.");
            else {
                // The length includes the closing zero, so "COM3" is written as 5 bytes and an
                // empty port as 1.
                if (RegSetValueExA(key, "AttachedTo", 0, REG_SZ, (const BYTE*)port, (DWORD)strlen(port) + 1) !=
                    ERROR_SUCCESS)
                    m_log.Line("Could not set COM port");
                RegCloseKey(key);
            }
        }
    }
    // This frees only the in-memory set; a registered device stays in the system.
    m_api.DestroyDeviceInfoList(set);
    m_log.Line("after SetupDiDestroyDeviceInfoList \n");
    m_log.Flush();
    return result;
}

}  // namespace mdmnt
