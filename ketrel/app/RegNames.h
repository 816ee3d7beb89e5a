// Registry key and value names shared by every part of ZJKetrel, so that the
// program's switches, the modem library's connection values and the GPS and
// I/O settings are spelt once. Parts join them into paths with
// CUtility::BuildRegistryPath.
#pragma once

// Subkey of the program's key: "Log at Startup" (HKEY_CURRENT_USER) and the
// vehicle modem's I/O log file name (HKEY_LOCAL_MACHINE).
inline constexpr char kRegLogging[] = "Logging";
inline constexpr char kRegIoLogFile[] = "ZJ Io Log File";
// Subkey of the program's key (HKEY_LOCAL_MACHINE): the modem library's
// connection values.
inline constexpr char kRegStartup[] = "Startup";
// Subkey of the program's key (HKEY_LOCAL_MACHINE): the advanced switches.
inline constexpr char kRegAdvance[] = "Advance";
// DWORD under "Advance"; an absent value counts as 1.
inline constexpr char kRegSecureConfiguration[] = "Secure Configuration";
// The application's registry key, and the base key of all the settings.
inline constexpr char kRegAppKey[] = "Corvane Inc\\ZJ Vesta";
inline constexpr char kRegBaseKey[] = "Software\\Corvane Inc\\ZJ Vesta";
// The GPS display settings.
inline constexpr char kRegGps[] = "Gps";
inline constexpr char kRegDisplayInMetric[] = "DisplayInMetric";
// Values under "Startup".
inline constexpr char kRegComPort[] = "COM Port";
inline constexpr char kRegRemoteIp[] = "Remote Ip";
inline constexpr char kRegRemotePort[] = "Remote Port";
inline constexpr char kRegLocalPort[] = "Local Port";
// Under the base key: the release set shown on the About page.
inline constexpr char kRegReleaseSet[] = "ReleaseSet";
// Under "Startup": "SERIAL", "USB", "LAN" or other.
inline constexpr char kRegCnxType[] = "CnxType";
// Default file name of the vehicle modem's I/O log.
inline constexpr char kIoLogFileName[] = "ZjIoLog.txt";

// Installed modems (HKEY_LOCAL_MACHINE), one numbered subkey each, on the
// 9x family and on the NT family, and the values of one modem.
inline constexpr char kRegModemClass9x[] = "SYSTEM\\CurrentControlSet\\Services\\Class\\Modem";
inline constexpr char kRegModemClassNt[] =
    "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}";
inline constexpr char kRegModemDriverDesc[] = "DriverDesc";
inline constexpr char kRegModemAttachedTo[] = "AttachedTo";
inline constexpr char kRegModemFriendlyName[] = "FriendlyName";

// The preferences (CPreferences). Under HKEY_CURRENT_USER the base key
// holds one subkey per group of user values, "Global", "IOTA" and "Stats";
// under HKEY_LOCAL_MACHINE it holds the carrier values in "PRI".
inline constexpr char kRegPrefBase[] = "Software\\Corvane Inc\\ZJ Vesta\\Generic\\Ketrel";
inline constexpr char kRegPri[] = "PRI";
inline constexpr char kRegGlobal[] = "Global";
inline constexpr char kRegIota[] = "IOTA";
inline constexpr char kRegStats[] = "Stats";
// The group that other programs read and write: "Connected" while a data
// connection is up, a "Disconnect" request they set to 1, the program's
// folder, its launch option and the first-run mark.
inline constexpr char kRegNam[] = "NAM";
inline constexpr char kRegConnected[] = "Connected";
inline constexpr char kRegDisconnect[] = "Disconnect";
inline constexpr char kRegAppPath[] = "App Path";
inline constexpr char kRegLaunch[] = "Launch";
inline constexpr char kRegFirstRun[] = "FirstRun";
// DWORD under "Logging" (HKEY_CURRENT_USER): switch the modem's remote
// logging on once its session is open; "Remote Ip" and "Remote Port" there
// name the listener.
inline constexpr char kRegLogAtStartup[] = "Log at Startup";
