// A setup program's use of ZJMdmInst98.dll: loads it by full path, binds
// its exports by name and calls them in the order of its arguments,
// printing each result on standard output, where the library's log lines
// go too. Usage: Mdm98Caller <dll> {version | open | close | ports |
// modemport | install <inf> <port> | uninstall <id> | count <id or ->}...
#include "ZJMdmInst98.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    HMODULE lib = LoadLibraryA(argv[1]);
    if (!lib) return 3;
    ZJMdmGetOSVersionFn version = (ZJMdmGetOSVersionFn)(void*)GetProcAddress(lib, ZJMDMINST98_GETOSVERSION);
    ZJMdmLogFn open = (ZJMdmLogFn)(void*)GetProcAddress(lib, "OpenLogFileW98");
    ZJMdmLogFn close = (ZJMdmLogFn)(void*)GetProcAddress(lib, "CloseLogFileW98");
    ZJMdmBufferFn ports = (ZJMdmBufferFn)(void*)GetProcAddress(lib, "GetCOMPortListW98");
    ZJMdmBufferFn modemPort = (ZJMdmBufferFn)(void*)GetProcAddress(lib, "GetZJModemCOMPort");
    ZJMdmInstallFn install = (ZJMdmInstallFn)(void*)GetProcAddress(lib, "InstallSerialModemW98");
    ZJMdmIdFn uninstall = (ZJMdmIdFn)(void*)GetProcAddress(lib, "UninstallSerialModemW98");
    ZJMdmIdFn count = (ZJMdmIdFn)(void*)GetProcAddress(lib, "IsModemInstalledW98");
    if (!version || !open || !close || !ports || !modemPort || !install || !uninstall || !count) return 4;
    for (int i = 2; i < argc; ++i) {
        const char* cmd = argv[i];
        char buffer[4096] = "";
        if (!strcmp(cmd, "version")) printf("=> version %d\n", version());
        else if (!strcmp(cmd, "open")) open();
        else if (!strcmp(cmd, "close")) close();
        else if (!strcmp(cmd, "ports")) {
            int n = ports(buffer);
            printf("=> ports %d [%s]\n", n, buffer);
        } else if (!strcmp(cmd, "modemport")) {
            int n = modemPort(buffer);
            printf("=> modemport %d [%s]\n", n, buffer);
        } else if (!strcmp(cmd, "install") && i + 2 < argc) {
            printf("=> install %d\n", install(argv[i + 1], argv[i + 2]));
            i += 2;
        } else if (!strcmp(cmd, "uninstall") && i + 1 < argc) {
            printf("=> uninstall %d\n", uninstall(argv[++i]));
        } else if (!strcmp(cmd, "count") && i + 1 < argc) {
            ++i;
            printf("=> count %d\n", count(strcmp(argv[i], "-") ? argv[i] : NULL));
        } else
            return 5;
        fflush(stdout);
    }
    FreeLibrary(lib);
    return 0;
}
