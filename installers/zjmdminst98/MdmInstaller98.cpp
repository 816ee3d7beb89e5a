// The 9x installer's flows; see MdmInstaller98.h.
#include "MdmInstaller98.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace mdm {

namespace {

// ListComPorts and IsSystemPort both read this key under HKEY_LOCAL_MACHINE. The port name is the
// data of each value there, not the value's name.
const char kSerialComm[] = "Hardware\\DeviceMap\\SerialComm";
const char kModemClassGuid[] = "{4D36E96D-E325-11CE-BFC1-08002BE10318}";
const char kMaker[] = "Corvane Inc";

// The end pointer is one past the text, so the terminating zero is stored as part of the REG_SZ
// data: "Modem" gives 6 bytes, not 5.
RegValue Text(const char* name, const std::string& text) {
    return {name, REG_SZ, std::vector<BYTE>(text.c_str(), text.c_str() + text.size() + 1)};
}

RegValue Binary(const char* name, std::initializer_list<BYTE> bytes) { return {name, REG_BINARY, bytes}; }

// Appends the low byte first, whatever the caller's value: 115200 is 0x0001C200 and goes in as 00
// C2 01 00.
void PutDword(std::vector<BYTE>* out, DWORD v) {
    for (int i = 0; i < 4; ++i) out->push_back((BYTE)(v >> (8 * i)));
}

void PutWord(std::vector<BYTE>* out, WORD v) {
    out->push_back((BYTE)v);
    out->push_back((BYTE)(v >> 8));
}

// Packs the numbers back to back into one REG_BINARY value rather than separate REG_DWORDs, so the
// eight numbers of "Properties" become 32 bytes.
RegValue Dwords(const char* name, std::initializer_list<DWORD> values) {
    RegValue v{name, REG_BINARY, {}};
    for (DWORD d : values) PutDword(&v.data, d);
    return v;
}

// Dcb() below lays the structure out byte by byte. This checks only the total length; the order of
// the fields has to be kept by hand.
static_assert(sizeof(DCB) == 28, "the DCB value is the system's device control block");

// The port's settings as a 28-byte device control block: 115200 baud,
// binary mode, CTS output flow control, DTR on, RTS handshake, 8N1.
RegValue Dcb() {
    // The pushes must add up to the length written first: three dwords (12), three words (6),
    // eight single bytes and a last word (2) make 28.
    RegValue v{"DCB", REG_BINARY, {}};
    PutDword(&v.data, 28);
    PutDword(&v.data, 115200);
    // Flag bits: 0x0001 is binary mode, 0x0004 CTS output flow, 0x0010 DTR enabled, and 0x2000
    // puts 2, handshake, in the two-bit RTS field.
    PutDword(&v.data, 0x2015);
    PutWord(&v.data, 0);
    PutWord(&v.data, 10);
    PutWord(&v.data, 10);
    // Byte size 8, parity none, stop bits 0 (which means one), then the XON and XOFF characters
    // 0x11 and 0x13. Those two have no effect here, as the flag word leaves software flow control
    // off.
    for (BYTE b : {8, 0, 0, 0x11, 0x13, 0, 0, 0}) v.data.push_back(b);
    PutWord(&v.data, 31660);
    return v;
}

// A text value of any of the string types, cut at its first zero.
bool ReadText(HKEY key, const char* name, std::string* text, DWORD* error = nullptr) {
    DWORD type = 0, size = 0;
    // The first call fetches just the type and size; the second, below, fetches the data into a
    // buffer made to fit. A value of a non-text type is turned into ERROR_INVALID_DATA before any
    // data is read.
    LONG rc = RegQueryValueExA(key, name, NULL, &type, NULL, &size);
    if (rc == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ)
        rc = ERROR_INVALID_DATA;
    // The registry may hold text without its terminator. The two spare zero bytes are not offered
    // to the second call, so the copy at the end always meets a zero.
    std::vector<char> buf(size + 2, '\0');
    if (rc == ERROR_SUCCESS) {
        size = (DWORD)buf.size() - 2;
        rc = RegQueryValueExA(key, name, NULL, &type, (BYTE*)buf.data(), &size);
    }
    // Set on success too, to ERROR_SUCCESS. On failure the caller's text is left as it was.
    if (error) *error = (DWORD)rc;
    if (rc != ERROR_SUCCESS) return false;
    *text = buf.data();
    return true;
}

}  // namespace

// Deletes depth first, because RegDeleteKey on NT-based Windows refuses a key that still has
// subkeys. A failure stops the walk at once, so subkeys already handled are gone while the rest
// and the key itself remain.
LONG DeleteKeyTree(HKEY root, const std::string& key) {
    HKEY hkey;
    LONG rc = RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &hkey);
    // A missing key counts as deleted, which lets callers clear a key without first testing for
    // it.
    if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS) return rc;
    // All names are collected and the handle closed before anything is deleted; deleting during
    // the enumeration would shift the indexes and skip subkeys.
    std::vector<std::string> subkeys;
    char name[256];
    DWORD size = sizeof name;
    for (DWORD i = 0; RegEnumKeyExA(hkey, i, name, &size, NULL, NULL, NULL, NULL) == ERROR_SUCCESS; ++i) {
        subkeys.push_back(name);
        // RegEnumKeyEx replaced size with the length of the name it returned, so the full capacity
        // has to be restored for the next call.
        size = sizeof name;
    }
    RegCloseKey(hkey);
    for (const std::string& sub : subkeys) {
        rc = DeleteKeyTree(root, key + "\\" + sub);
        if (rc != ERROR_SUCCESS) return rc;
    }
    return RegDeleteKeyA(root, key.c_str());
}

// A message that does not fit the 1024-byte buffer is cut, not overrun.
void CMdmInstaller98::Log(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    m_log.Write(line);
}

// Uses the same base key that Install passes to FreeEntry, so a number found free there leads to
// the same key here.
std::string CMdmInstaller98::DriverEntry(int number) const {
    return EntryName(std::string(m_keys.classKey) + "\\Modem", number);
}

// HardwareID and Driver are what the later lookups depend on: FindModemComPort and FindAndRemove
// recognise the modem by the first and follow the second to its class entry. Changing either one
// means changing those methods too.
std::vector<RegValue> CMdmInstaller98::EnumEntryValues(int driverNumber) {
    return {
        Text("Class", "Modem"),
        Text("ClassGUID", kModemClassGuid),
        Text("Mfg", kMaker),
        Text("DeviceDesc", kModemName),
        Binary("ConfigFlags", {0, 0, 0, 0}),
        Text("FriendlyName", kModemName),
        Text("HardwareID", kHardwareId),
        Text("Driver", DriverValue(driverNumber)),
        Binary("Capabilities", {0x14, 0, 0, 0}),
    };
}

// AttachedTo is the value that FindModemComPort reads back to report the modem's port.
std::vector<RegValue> CMdmInstaller98::DriverEntryValues(const std::string& port) {
    // Any four bytes serve as the modem's id; the generator is left unseeded.
    RegValue id{"ID", REG_BINARY, {}};
    for (int i = 0; i < 4; ++i) id.data.push_back((BYTE)rand());
    const char* windir = getenv("windir");
    std::string windows = windir ? windir : "";
    if (windows.empty()) {
        char dir[MAX_PATH + 1];
        UINT n = GetWindowsDirectoryA(dir, sizeof dir);
        // Zero means the call failed, and a result of at least the buffer size is the room it
        // needed, not a length. In both cases the path stays empty.
        if (n > 0 && n < sizeof dir) windows = dir;
    }
    return {
        Text("FriendlyDriver", "Unimodem.vxd"),
        Text("DevLoader", "*VCOMM"),
        Text("ConfigDialog", "modemui.dll"),
        Binary("PortSubClass", {0x02}),
        Text("EnumPropPages", "modemui.dll,EnumPropPages"),
        Dwords("Properties", {0, 0, 0, 0, 0, 16, 115200, 115200}),
        Text("Reset", "ATZ<cr>"),
        Binary("DeviceType", {0x01}),
        Text("InfPath", std::string(kHardwareId) + ".INF"),
        Text("InfSection", kInstallSection),
        Text("ProviderName", kMaker),
        Text("DriverDate", " 4- 8-2003"),
        Text("DriverDesc", kModemName),
        Text("AttachedTo", port),
        Text("Manufacturer", kMaker),
        Text("Model", kModemName),
        id,
        Text("LoggingPath", windows + "\\" + kModemName + ".log"),
        Dwords("Default", {0, 0, 0, 0, 16}),
        Dcb(),
    };
}

// Appends to the caller's list without clearing it, and returns only the number added by this
// call. A key that cannot be opened gives 0, the same as no ports.
int CMdmInstaller98::ListComPorts(std::vector<std::string>* ports) {
    HKEY key;
    LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSerialComm, 0, KEY_READ, &key);
    if (rc != ERROR_SUCCESS) {
        Log("Could not open the registry key %s. error %d", kSerialComm, (int)rc);
        return 0;
    }
    int count = 0;
    for (DWORD i = 0;; ++i) {
        char name[256], data[512];
        // Both sizes are overwritten by each call, so they are set afresh for every value. One
        // byte of data is held back for the zero added below.
        DWORD nameSize = sizeof name, dataSize = sizeof data - 1, type = 0;
        rc = RegEnumValueA(key, i, name, &nameSize, NULL, &type, (BYTE*)data, &dataSize);
        // A value too big for the buffers is passed over; any other error, including the normal
        // end of the list, finishes the loop.
        if (rc == ERROR_MORE_DATA) continue;
        if (rc != ERROR_SUCCESS) break;
        if (type != REG_SZ && type != REG_EXPAND_SZ) continue;
        data[dataSize < sizeof data ? dataSize : sizeof data - 1] = '\0';
        std::string port = data;
        if (!BeginsWithCom(port)) continue;
        if (port.size() > kMaxPortChars) {
            Log("Port name longer than %d characters skipped\n", (int)kMaxPortChars);
            continue;
        }
        ports->push_back(port);
        ++count;
    }
    RegCloseKey(key);
    return count;
}

// Compares the whole name without regard to case, so "com3" matches "COM3" but not "COM30". Unlike
// ListComPorts it applies neither the COM prefix test nor the length limit. If the key cannot be
// opened, no port is accepted.
bool CMdmInstaller98::IsSystemPort(const std::string& port) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSerialComm, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    bool found = false;
    for (DWORD i = 0; !found; ++i) {
        char name[256], data[512];
        DWORD nameSize = sizeof name, dataSize = sizeof data - 1, type = 0;
        LONG rc = RegEnumValueA(key, i, name, &nameSize, NULL, &type, (BYTE*)data, &dataSize);
        if (rc == ERROR_MORE_DATA) continue;
        if (rc != ERROR_SUCCESS) break;
        if (type != REG_SZ && type != REG_EXPAND_SZ) continue;
        data[dataSize < sizeof data ? dataSize : sizeof data - 1] = '\0';
        found = EqualsNoCase(data, port);
    }
    RegCloseKey(key);
    return found;
}

// Tries every number up to kMaxEntry, so gaps between entries do no harm. With several matching
// modems the count covers them all, but the port is that of the last one; with none, the port is
// left untouched.
int CMdmInstaller98::FindModemComPort(std::string* port) {
    Log("GetZJModemCOMPort RegOpenKey %s\\xxxx\n", m_keys.enumKey);
    int count = 0;
    for (int n = 0; n <= kMaxEntry; ++n) {
        std::string entry = EntryName(m_keys.enumKey, n);
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, entry.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
        Log("GetZJModemCOMPort %s\n", entry.c_str());
        std::string id, driver;
        bool ours = ReadText(key, "HardwareID", &id) && UpperAscii(id) == kHardwareId;
        // Driver is read only for a matching entry, and both reads come before the handle is
        // closed, as the same variable is reused for the class entry.
        bool hasDriver = ours && ReadText(key, "Driver", &driver);
        RegCloseKey(key);
        if (!ours) continue;
        Log("%s found \n", entry.c_str());
        if (!hasDriver) continue;
        std::string driverKey = std::string(m_keys.classKey) + "\\" + driver;
        Log("GetZJModemCOMPort go to %s\n", driverKey.c_str());
        // A Driver value leading to a class key that cannot be opened ends the whole search with
        // the count so far, whereas the other misses move on to the next number.
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, driverKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) break;
        std::string attached;
        bool read = ReadText(key, "AttachedTo", &attached);
        RegCloseKey(key);
        if (!read) continue;
        Log("AttachedTo found %s \n", attached.c_str());
        // The caller's buffer is promised a port name of this length only.
        if (attached.size() > kMaxPortChars) {
            Log("AttachedTo longer than %d characters skipped\n", (int)kMaxPortChars);
            continue;
        }
        *port = attached;
        ++count;
    }
    return count;
}

// Returns the lowest number whose key cannot be opened, for whatever reason: with 0, 1 and 3
// present it gives 2. Nothing is reserved; the key comes into being only in WriteEntry. If all are
// taken the result is -1.
int CMdmInstaller98::FreeEntry(const std::string& key) {
    for (int n = 0; n <= kMaxEntry; ++n) {
        HKEY hkey;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, EntryName(key, n).c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS)
            return n;
        RegCloseKey(hkey);
    }
    return -1;
}

// Creates the key if needed, otherwise adds to it: values not in the list keep their old contents.
// One failing value does not stop the others, but makes the result false.
bool CMdmInstaller98::WriteEntry(const std::string& entry, const std::vector<RegValue>& values) {
    HKEY key;
    LONG rc = RegCreateKeyExA(HKEY_LOCAL_MACHINE, entry.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL);
    if (rc != ERROR_SUCCESS) {
        Log("Could not open the registry key %s. error %d", entry.c_str(), (int)rc);
        return false;
    }
    bool ok = true;
    for (const RegValue& v : values) {
        rc = RegSetValueExA(key, v.name.c_str(), 0, v.type, v.data.data(), (DWORD)v.data.size());
        if (rc != ERROR_SUCCESS) {
            Log("RegSetValueEx %s error %d\n", v.name.c_str(), (int)rc);
            ok = false;
        }
    }
    RegCloseKey(key);
    return ok;
}

int CMdmInstaller98::Install(const char* infPath, const char* port) {
    // The port and the INF's presence are checked before the registry is touched, so these two
    // return codes mean nothing was changed.
    if (!port || !IsSystemPort(port)) {
        Log("\nInvalid Port... exiting\n");
        return kInstallBadPort;
    }
    if (!infPath || GetFileAttributesA(infPath) == INVALID_FILE_ATTRIBUTES) {
        Log("Error %s File not found\n", infPath ? infPath : "");
        return kInstallNoInf;
    }
    int driverNumber = FreeEntry(std::string(m_keys.classKey) + "\\Modem");
    int enumNumber = FreeEntry(m_keys.enumKey);
    Log("FindDriverOrdNum %d  nDriverOrd %d\n", driverNumber, enumNumber);
    if (driverNumber < 0 || enumNumber < 0) return kInstallFailed;

    std::string enumEntry = EntryName(m_keys.enumKey, enumNumber);
    Log("RegMdmEnum %s  \n", enumEntry.c_str());
    Log("RegMdmEnum  Driver %s  \n", DriverValue(driverNumber).c_str());
    // Writing starts here. A later failure returns kInstallFailed and leaves in place what was
    // already written.
    bool ok = WriteEntry(enumEntry, EnumEntryValues(driverNumber));
    std::string driverEntry = DriverEntry(driverNumber);
    DeleteKeyTree(HKEY_LOCAL_MACHINE, driverEntry);
    // The call stands left of the && so that it runs even when the enum entry failed. The same
    // order is used for the INF values below.
    ok = WriteEntry(driverEntry, DriverEntryValues(port)) && ok;

    HANDLE file = CreateFileA(infPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return kInstallFailed;
    std::string text;
    char chunk[4096];
    DWORD got = 0;
    // Tells a failed read from the end of the file, which is a successful read of zero bytes. A
    // 10000-byte file arrives as 4096, 4096, 1808 and then 0.
    bool read = true;
    while ((read = ReadFile(file, chunk, sizeof chunk, &got, NULL) != FALSE) && got > 0) text.append(chunk, got);
    CloseHandle(file);
    if (!read) return kInstallFailed;
    CInfText inf(text.data(), text.size());
    // Comes after the driver entry is written, so an INF value with the same name replaces the
    // built-in one.
    ok = ApplyInfAddReg(inf, driverNumber) && ok;
    return ok ? kInstallDone : kInstallFailed;
}

bool CMdmInstaller98::ApplyInfAddReg(const CInfText& inf, int driverNumber) {
    std::string entry = DriverEntry(driverNumber);
    bool ok = true;
    for (const AddRegValue& v : CollectAddReg(inf, kInstallSection)) {
        // An empty subkey means the driver entry itself; otherwise the value goes into a key
        // beneath it, which WriteEntry creates on first use.
        std::string keyName = v.subkey.empty() ? entry : entry + "\\" + v.subkey;
        RegValue value{v.name, REG_SZ, {}};
        if (v.kind == AddRegString) value.data.assign(v.text.c_str(), v.text.c_str() + v.text.size() + 1);
        else {
            // Every kind other than AddRegString is stored as REG_BINARY with its bytes unchanged.
            value.type = REG_BINARY;
            value.data = v.bytes;
        }
        ok = WriteEntry(keyName, {value}) && ok;
    }
    return ok;
}

// Works in two ways: without remove it counts all matching entries, with remove it deals with the
// first match only and returns 1 or 0. A null hardwareId matches any entry that has a readable
// HardwareID.
int CMdmInstaller98::FindAndRemove(const char* hardwareId, bool remove) {
    Log("IsModemInstalledAndRemove hardwareID %s removeDevice %s\n", hardwareId ? hardwareId : "not set",
        remove ? "oui" : "non");
    HKEY enumKey;
    LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, m_keys.enumKey, 0, KEY_READ, &enumKey);
    if (rc != ERROR_SUCCESS) {
        Log("Could not open the registry key %s. error %d", m_keys.enumKey, (int)rc);
        Log("IsModemInstalledAndRemove return code %d\n", 0);
        return 0;
    }
    int result = 0;
    char name[256];
    DWORD size = sizeof name;
    for (DWORD i = 0; RegEnumKeyExA(enumKey, i, name, &size, NULL, NULL, NULL, NULL) == ERROR_SUCCESS;
         ++i, size = sizeof name) {
        Log("key %s\n", name);
        std::string entry = std::string(m_keys.enumKey) + "\\" + name;
        HKEY key;
        rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, entry.c_str(), 0, KEY_READ, &key);
        if (rc != ERROR_SUCCESS) {
            Log("Could not open the registry key %s. error %d", entry.c_str(), (int)rc);
            continue;
        }
        std::string id, driver;
        DWORD error = 0;
        bool hasId = ReadText(key, "HardwareID", &id, &error);
        if (!hasId) {
            Log("RegQueryValueEx key %s error %d\n", entry.c_str(), (int)error);
            RegCloseKey(key);
            continue;
        }
        Log("compare  '%s' to '%s'\n", id.c_str(), hardwareId ? hardwareId : "");
        // Stored ids are upper-cased, the caller's is not: a lower-case id
        // finds nothing.
        if (hardwareId && UpperAscii(id) != hardwareId) {
            RegCloseKey(key);
            continue;
        }
        Log("Found! [%s]\n", name);
        if (!remove) {
            ++result;
            RegCloseKey(key);
            continue;
        }
        // Driver has to be read before anything is deleted, since this entry holds the link to the
        // class entry. If it is missing or does not parse, the loop ends with both entries intact
        // and a result of 0.
        bool hasDriver = ReadText(key, "Driver", &driver, &error);
        RegCloseKey(key);
        if (!hasDriver) {
            Log("RegQueryValueEx Driver %s error %d\n", entry.c_str(), (int)error);
            break;
        }
        Log("szModem %s\n", driver.c_str());
        int number = 0;
        DriverForm form = ParseDriverValue(driver, &number);
        if (form == DriverFormBadClass) {
            Log("!lstrcmp( szModem,... failed\n");
            break;
        }
        if (form == DriverFormBadEntry) {
            Log("szModem[offset]=='\\'... failed\n");
            break;
        }
        // Removed means both entries are gone; one already missing counts.
        std::string driverEntry = DriverEntry(number);
        // The path is rebuilt from the parsed number, so the stored text itself never decides
        // which tree is deleted.
        LONG rcDriver = DeleteKeyTree(HKEY_LOCAL_MACHINE, driverEntry);
        if (rcDriver != ERROR_SUCCESS) Log("RegDeleteKey %s error %d\n", driverEntry.c_str(), (int)rcDriver);
        // Tried even if the driver entry could not be deleted; the result is 1 only when both
        // succeed.
        LONG rcEnum = DeleteKeyTree(HKEY_LOCAL_MACHINE, entry);
        if (rcEnum != ERROR_SUCCESS) Log("RegDeleteKey %s error %d\n", entry.c_str(), (int)rcEnum);
        result = rcDriver == ERROR_SUCCESS && rcEnum == ERROR_SUCCESS ? 1 : 0;
        // Leaving here also avoids going on with an enumeration whose indexes the deletion has
        // shifted.
        break;
    }
    RegCloseKey(enumKey);
    Log("IsModemInstalledAndRemove return code %d\n", result);
    return result;
}

}  // namespace mdm
