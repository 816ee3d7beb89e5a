// The exported interface of ModemSetupNt.dll, for the setup program that
// installs the ZJ modem on a COM port under Windows 2000 and XP as a
// root-enumerated device. Undecorated __stdcall names, found by
// GetProcAddress under their bare names.
#pragma once

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

// Opens "ModemInstall.txt" in the current folder for appending; the open
// log, or NULL when it cannot be opened.
FILE* __stdcall OpenLogFileW2k(void);
// Closes the log when one is open.
void __stdcall CloseLogFileW2k(void);
// The number of present COM ports; each name and a blank are appended to
// the text already in buffer, which must hold them all.
int __stdcall GetCOMPortListW2k(char* buffer);
// 0 installed; 1 installed, a restart is needed; 20 the INF is missing;
// 30 the driver of a present device was not updated; 40 the search for the
// device failed (or the hardware id is longer than 47 characters); 50 the
// device was not created with its driver; 60 its driver was not updated.
int __stdcall InstallSerialModemW2k(const char* infPath, const char* port, const char* hardwareId);
// Nonzero when a present device with the (upper-case) hardware id was found
// and removed.
int __stdcall UninstallSerialModemW2k(const char* hardwareId);
// Nonzero when a present device has the (upper-case) hardware id.
int __stdcall IsModemInstalledW2k(const char* hardwareId);

typedef FILE*(__stdcall* ModemNtOpenLogFn)(void);
typedef void(__stdcall* ModemNtCloseLogFn)(void);
typedef int(__stdcall* ModemNtBufferFn)(char* buffer);
typedef int(__stdcall* ModemNtInstallFn)(const char* infPath, const char* port, const char* hardwareId);
typedef int(__stdcall* ModemNtIdFn)(const char* hardwareId);

#ifdef __cplusplus
}
#endif
