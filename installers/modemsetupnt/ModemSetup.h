// The NT-family modem installer's decisions: the present COM ports, the
// search for a device by hardware id, and the install of a root-enumerated
// modem with its driver and "AttachedTo" port. Results are decided from
// what each call returned, never from a last error a successful call may
// have left standing.
#pragma once

#include "NtLog.h"
#include "NtSetupApi.h"

#include <string>

namespace mdmnt {

// Results of the install.
const int kInstallDone = 0;
const int kInstallRestart = 1;
const int kInstallNoInf = 20;
const int kInstallUpdateFailed = 30;
const int kInstallSearchFailed = 40;
const int kInstallRootFailed = 50;
const int kInstallRootUpdateFailed = 60;

// The longest hardware id taken; a longer one is refused, not cut, since
// cut it could name another device.
const size_t kMaxHardwareIdChars = 47;
// The device instance id read back.
const DWORD kMaxInstanceIdChars = 99;

enum SearchOutcome {
    SearchFound,   // a present device has the id (and was removed when asked)
    SearchAbsent,  // every present device was looked at
    SearchFailed,  // the search could not be made; error says why
};

struct SearchResult {
    SearchOutcome outcome = SearchFailed;
    bool removed = false;
    DWORD error = 0;
};

class CModemSetupNt {
public:
    CModemSetupNt(INtSetupApi& api, CNtLog& log) : m_api(api), m_log(log) {}

    // Appends each present COM port and a blank to list; with lookFor, the
    // count is 1 once a port of that name (in any case) is seen.
    int ListComPorts(std::string* list, const char* lookFor = NULL);
    SearchResult FindDeviceById(const char* hardwareId, bool remove);
    int Install(const char* infPath, const char* port, const char* hardwareId);
    // 0 done, else the error that stopped it.
    DWORD InstallRootModem(const char* hardwareId, const char* infPath, const char* port, BOOL* restart);

    static bool IsUsableId(const char* hardwareId);

private:
    INtSetupApi& m_api;
    CNtLog& m_log;
};

}  // namespace mdmnt
