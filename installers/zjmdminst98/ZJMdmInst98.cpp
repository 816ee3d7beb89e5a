// The exports of ZJMdmInst98.dll: each picks the keys of the running
// system's version and hands the call to CMdmInstaller98. Log lines go to
// standard output only while the setup program has logging on.
#include "ZJMdmInst98.h"

#include "MdmInstaller98.h"

#include <cstdio>
#include <cstring>

using namespace mdm;

namespace {

bool g_logging;

class CStdoutLog : public IMdmLog {
public:
    void Write(const std::string& line) override {
        if (g_logging) fputs(line.c_str(), stdout);
    }
};

int RunningVersion() {
    OSVERSIONINFOA info;
    ZeroMemory(&info, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info)) return OsUnknown;
    return OsVersionFromInfo(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion);
}

CStdoutLog g_log;

CMdmInstaller98 Installer() { return CMdmInstaller98(KeysForVersion(RunningVersion()), g_log); }

}  // namespace

extern "C" {

int __cdecl ZJMdmGetOSVersion(void) { return RunningVersion(); }

void __stdcall OpenLogFileW98(void) {
    g_logging = true;
    g_log.Write("########### OpenLogFileW98 ###########\n");
}

void __stdcall CloseLogFileW98(void) {
    fflush(stdout);
    g_logging = false;
}

int __stdcall GetCOMPortListW98(char* buffer) {
    std::vector<std::string> ports;
    int count = Installer().ListComPorts(&ports);
    if (buffer) {
        std::string list;
        for (const std::string& port : ports) list += port + " ";
        memcpy(buffer, list.c_str(), list.size() + 1);
    }
    return count;
}

int __stdcall GetZJModemCOMPort(char* buffer) {
    std::string port;
    int count = Installer().FindModemComPort(&port);
    if (count > 0 && buffer) memcpy(buffer, port.c_str(), port.size() + 1);
    return count;
}

int __stdcall InstallSerialModemW98(const char* infPath, const char* port) {
    return Installer().Install(infPath, port);
}

int __stdcall UninstallSerialModemW98(const char* hardwareId) {
    // Without an id every entry would match: nothing is removed on a guess.
    if (!hardwareId) return 0;
    return Installer().FindAndRemove(hardwareId, true);
}

int __stdcall IsModemInstalledW98(const char* hardwareId) { return Installer().FindAndRemove(hardwareId, false); }

}  // extern "C"
