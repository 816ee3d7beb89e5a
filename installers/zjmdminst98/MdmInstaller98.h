// The 9x installer's flows on the registry: the system's serial ports, the
// modem's enumeration and driver entries, the INF's AddReg, and finding and
// removing the modem again. The keys come from the OS version (MdmRules.h),
// so the tests run every version's flows in one prefix.
#pragma once

#include "MdmInf.h"
#include "MdmRules.h"

#include <windows.h>

#include <string>
#include <vector>

namespace mdm {

// Where the log lines go; the exports print them while logging is on.
class IMdmLog {
public:
    virtual ~IMdmLog() {}
    virtual void Write(const std::string& line) = 0;
};

// Results of the install.
const int kInstallDone = 0;
const int kInstallBadPort = 1;
const int kInstallNoInf = 2;
const int kInstallFailed = -1;  // the INF could not be read, or an entry not written

// A registry value as written.
struct RegValue {
    std::string name;
    DWORD type;
    std::vector<BYTE> data;
};

class CMdmInstaller98 {
public:
    CMdmInstaller98(const ModemKeys& keys, IMdmLog& log) : m_keys(keys), m_log(log) {}

    // The data of every SerialComm value that names a COM port.
    int ListComPorts(std::vector<std::string>* ports);
    // Installed modems with our hardware id whose port was found; port
    // receives the last one's.
    int FindModemComPort(std::string* port);
    int Install(const char* infPath, const char* port);
    // Counts (remove false) or removes the first (remove true) enumeration
    // entry whose upper-cased hardware id equals hardwareId; NULL counts
    // every entry with a hardware id.
    int FindAndRemove(const char* hardwareId, bool remove);

    // The first entry number not used under key; -1 when all are.
    int FreeEntry(const std::string& key);
    std::string DriverEntry(int number) const;
    bool ApplyInfAddReg(const CInfText& inf, int driverNumber);

    static std::vector<RegValue> EnumEntryValues(int driverNumber);
    static std::vector<RegValue> DriverEntryValues(const std::string& port);

private:
    void Log(const char* format, ...);
    bool IsSystemPort(const std::string& port);
    bool WriteEntry(const std::string& key, const std::vector<RegValue>& values);

    ModemKeys m_keys;
    IMdmLog& m_log;
};

// Deletes a key with everything below it (the NT family's RegDeleteKey
// leaves a key that has subkeys); ERROR_SUCCESS also when it was missing.
LONG DeleteKeyTree(HKEY root, const std::string& key);

}  // namespace mdm
