// Decisions of the 9x modem installer that need no system call: the OS
// version code, the registry keys of each version, the entry names and the
// "Driver" values it accepts. Portable, and tested as tables.
#pragma once

#include <string>

namespace mdm {

// OS version codes of GetOSVersion.
enum OsVersion {
    OsUnknown = -1,
    OsWin32s = 31,
    OsWin95 = 95,
    OsWin98 = 98,
    OsWinMe = 99,
    OsNT351 = 351,
    OsNT4 = 4,
    OsNT5 = 5,
};

// Platform ids as GetVersionEx reports them.
const unsigned kPlatformWin32s = 0;
const unsigned kPlatformWindows = 1;
const unsigned kPlatformNT = 2;

int OsVersionFromInfo(unsigned platformId, unsigned major, unsigned minor);

// Where the modem's two entries live, under HKEY_LOCAL_MACHINE.
struct ModemKeys {
    const char* enumKey;   // enumeration entries: <enumKey>\NNNN
    const char* classKey;  // driver entries: <classKey>\Modem\NNNN
};
ModemKeys KeysForVersion(int osVersion);

// Entries are numbered 0000 to 9998.
const int kMaxEntry = 9998;
std::string EntryName(const std::string& key, int number);  // "<key>\NNNN"
std::string DriverValue(int number);                        // "Modem\NNNN"

// How a "Driver" value read back fails the form DriverValue writes.
enum DriverForm {
    DriverFormOk,
    DriverFormBadClass,  // it does not begin with "Modem"
    DriverFormBadEntry,  // no backslash and four digits after it
};
DriverForm ParseDriverValue(const std::string& value, int* number);

// The names the modem's entries carry.
extern const char kHardwareId[];     // "SERENUM\VYX0001"
extern const char kModemName[];      // "Corvane ZJ Series Modem"
extern const char kInstallSection[]; // "vyxkivra"

// A port name the caller's buffer is promised to hold.
const size_t kMaxPortChars = 259;

std::string UpperAscii(std::string text);
bool EqualsNoCase(const std::string& a, const std::string& b);
bool BeginsWithCom(const std::string& text);

}  // namespace mdm
