// The installer's tables; see MdmRules.h.
#include "MdmRules.h"

#include <cstdio>

namespace mdm {

const char kHardwareId[] = "SERENUM\\VYX0001";
const char kModemName[] = "Corvane ZJ Series Modem";
const char kInstallSection[] = "vyxkivra";

int OsVersionFromInfo(unsigned platformId, unsigned major, unsigned minor) {
    switch (platformId) {
    case kPlatformWin32s:
        return OsWin32s;
    case kPlatformWindows:
        if (minor == 0) return OsWin95;
        return minor == 90 ? OsWinMe : OsWin98;
    case kPlatformNT:
        if (major == 3) return OsNT351;
        if (major == 4) return OsNT4;
        if (major == 5) return OsNT5;
        return OsUnknown;
    default:
        return OsUnknown;
    }
}

// Both members point to string literals, so a copied ModemKeys needs no owner. Unknown versions
// get the default keys, not an error.
ModemKeys KeysForVersion(int osVersion) {
    switch (osVersion) {
    case OsNT4:
        return {"SYSTEM\\CurrentControlSet\\Enum\\Root\\MDMKivra", "SYSTEM\\CurrentControlSet\\Control\\Class"};
    // Windows 95 keeps its modems where 98 and Me do; the NT keys would
    // leave a modem that 95 never enumerates.
    case OsWin95:
    case OsWin98:
    case OsWinMe:
        return {"Enum\\Root\\Modem", "System\\CurrentControlSet\\Services\\Class"};
    default:
        return {"SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM", "SYSTEM\\CurrentControlSet\\Control\\Class"};
    }
}

std::string EntryName(const std::string& key, int number) {
    // Four digits are a minimum width, not a limit; 16 bytes hold the backslash, an int's longest
    // eleven characters and the terminator.
    char digits[16];
    snprintf(digits, sizeof digits, "\\%04d", number);
    return key + digits;
}

std::string DriverValue(int number) { return EntryName("Modem", number); }

DriverForm ParseDriverValue(const std::string& value, int* number) {
    // A value shorter than five characters, even an empty one, simply compares unequal here. Case
    // counts.
    if (value.compare(0, 5, "Modem") != 0) return DriverFormBadClass;
    if (value.size() != 10 || value[5] != '\\') return DriverFormBadEntry;
    int n = 0;
    for (size_t i = 6; i < 10; ++i) {
        if (value[i] < '0' || value[i] > '9') return DriverFormBadEntry;
        n = n * 10 + (value[i] - '0');
    }
    // Four digits can reach 9999, one past the last entry. number is written only on success.
    if (n > kMaxEntry) return DriverFormBadEntry;
    *number = n;
    return DriverFormOk;
}

std::string UpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    }
    return text;
}

bool EqualsNoCase(const std::string& a, const std::string& b) { return UpperAscii(a) == UpperAscii(b); }

bool BeginsWithCom(const std::string& text) { return UpperAscii(text.substr(0, 3)) == "COM"; }

}  // namespace mdm
