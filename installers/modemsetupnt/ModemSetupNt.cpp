// The exports of ModemSetupNt.dll: each hands the call to CModemSetupNt on
// the system's setup functions. The log is the library's one open file.
#include "ModemSetupNt.h"

#include "ModemSetup.h"

#include <cstring>

using namespace mdmnt;

namespace {

CNtLog g_log;

}  // namespace

extern "C" {

FILE* __stdcall OpenLogFileW2k(void) { return g_log.Open(); }

void __stdcall CloseLogFileW2k(void) { g_log.Close(); }

int __stdcall GetCOMPortListW2k(char* buffer) {
    CNtSetupSystem api;
    std::string list;
    int count = CModemSetupNt(api, g_log).ListComPorts(&list);
    if (buffer) memcpy(buffer + strlen(buffer), list.c_str(), list.size() + 1);
    return count;
}

int __stdcall InstallSerialModemW2k(const char* infPath, const char* port, const char* hardwareId) {
    CNtSetupSystem api;
    return CModemSetupNt(api, g_log).Install(infPath, port, hardwareId);
}

int __stdcall UninstallSerialModemW2k(const char* hardwareId) {
    CNtSetupSystem api;
    return CModemSetupNt(api, g_log).FindDeviceById(hardwareId, true).removed ? TRUE : FALSE;
}

int __stdcall IsModemInstalledW2k(const char* hardwareId) {
    CNtSetupSystem api;
    return CModemSetupNt(api, g_log).FindDeviceById(hardwareId, false).outcome == SearchFound ? TRUE : FALSE;
}

}  // extern "C"
