// The exported interface of ZJMdmInst98.dll, for the setup program that
// registers the ZJ modem on a COM port under Windows 95, 98, Me and NT 4.
// Undecorated __stdcall names, found by GetProcAddress under their bare
// names, except GetOSVersion: a C++ function of the plain C convention,
// exported under its Visual C++ name ZJMDMINST98_GETOSVERSION.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define ZJMDMINST98_GETOSVERSION "?GetOSVersion@@YAHXZ"

// 31 Win32s, 95 Windows 95, 98 Windows 98, 99 Windows Me, 351 NT 3.x,
// 4 NT 4, 5 2000 and XP, -1 anything else.
typedef int(__cdecl* ZJMdmGetOSVersionFn)(void);

// Log lines go to the process's standard output between these two.
void __stdcall OpenLogFileW98(void);
void __stdcall CloseLogFileW98(void);
// The number of COM ports; buffer receives each name and a blank, so it
// must hold them all (names of up to 259 characters).
int __stdcall GetCOMPortListW98(char* buffer);
// The number of installed ZJ modems whose port was found; buffer (260
// characters) receives the last one's port.
int __stdcall GetZJModemCOMPort(char* buffer);
// 0 installed; 1 the port is not a serial port of the system; 2 the INF is
// missing; -1 the INF could not be read or an entry not written (what was
// written stays).
int __stdcall InstallSerialModemW98(const char* infPath, const char* port);
// 1 when a modem with the (upper-case) hardware id was removed, else 0.
int __stdcall UninstallSerialModemW98(const char* hardwareId);
// Entries with the (upper-case) hardware id; with NULL, all entries.
int __stdcall IsModemInstalledW98(const char* hardwareId);

typedef void(__stdcall* ZJMdmLogFn)(void);
typedef int(__stdcall* ZJMdmBufferFn)(char* buffer);
typedef int(__stdcall* ZJMdmInstallFn)(const char* infPath, const char* port);
typedef int(__stdcall* ZJMdmIdFn)(const char* hardwareId);

#ifdef __cplusplus
}
#endif
