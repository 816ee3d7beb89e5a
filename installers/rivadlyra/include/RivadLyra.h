// The exported interface of RivadLyra.dll, for the authors of the setup
// program that installs the GPRS card. Undecorated __stdcall names, so that
// GetProcAddress finds them by their bare names. Results: 0 is success
// unless a function says otherwise; 100 means "not on this system" or
// "not done".
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// 10 Windows 95, 11 Windows 98, 12 Windows Me, 20 NT 4, 30 Windows 2000,
// 31 Windows XP, 0 anything else.
int __stdcall InstallAPIGetOsType(void);
// Installs the card's INFs and driver from sourceDir (2000 and XP only):
// 0 done or nothing to do, 1 an INF is missing, 2 a copy or INF
// installation failed, 100 not 2000 or XP. Upgrade is the same function.
int __stdcall Install(int osType, const char* sourceDir);
int __stdcall Upgrade(int osType, const char* sourceDir);
// Installs one INF: 0 done, 1 missing, 2 failed.
int __stdcall InstallInfFile(const char* infPath);
// Removes the driver files and the card's devices: 0 done or declined,
// 100 not 2000 or XP, or a device removal failed.
int __stdcall Uninstall(int osType);
// Asks for the card to be inserted; 0 whichever button closes it.
int __stdcall InsertCardDlg(void);
// 0 started; 100 already running, not configured or not started.
int __stdcall LaunchKelvarin(void);
// 0 asked to close; 100 not running.
int __stdcall CloseKelvarin(void);
int __stdcall MinimizeDemoShield(void);
int __stdcall RestoreDemoShield(void);
int __stdcall CloseDemoShield(void);
// 0 removed; 100 none found or the removal failed.
int __stdcall RemoveNetworkAdapter(const char* descriptionPrefix);
// 1 when a network adapter's description begins with the text, else 0.
int __stdcall IsNetworkAdapterPresent(const char* descriptionPrefix);

#ifdef __cplusplus
}
#endif
