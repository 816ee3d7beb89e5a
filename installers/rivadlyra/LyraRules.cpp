// The installer's decisions without system calls; see LyraRules.h.
#include "LyraRules.h"

#include <cstring>

namespace lyra {

namespace {
// Holds the pure decisions behind the install flows: mapping versions to OS types, judging INF
// heads, building texts and paths, and checking device replies. InfMarksForInstall combines the OS
// name, the NDIS mark, the product check and the text from DriverVersionText, so these must agree
// with what the INFs contain. Nothing here keeps state; results depend on the arguments and, for
// AllUsersFolder, on the lookup it is given. Buffers come with a length, and the functions check
// it before they read.
const char kMaker[] = "Corvane";
const char kProduct[] = "Linkora GPRS";
const char kVerPrefix[] = "Ver ";
const DWORD kVdhcpEntryBytes = 44;
const DWORD kVdhcpMaxEntries = 20;
}  // namespace

int OsTypeFromVersion(DWORD platformId, DWORD major, DWORD minor) {
    if (platformId == VER_PLATFORM_WIN32_WINDOWS) {
        // The minor number is tested first: 4.90 is Me, 4.0 is 95, and 4.10 falls through to 98.
        if (minor >= 90) return OsWinMe;
        if (major == 4 && minor == 0) return OsWin95;
        return OsWin98;
    }
    if (platformId == VER_PLATFORM_WIN32_NT) {
        if (major < 4) return OsUnknown;
        if (major == 4) return OsNT4;
        return minor == 0 ? OsWin2K : OsWinXP;
    }
    return OsUnknown;
}

bool IsNtInstallType(int osType) { return osType == OsWin2K || osType == OsWinXP; }

int CompareVersions(unsigned long long installed, unsigned long long fresh) {
    if (fresh > installed) return 1;
    if (installed > fresh) return -1;
    return 0;
}

bool HeadContains(const char* head, size_t len, const char* text) {
    size_t n = std::strlen(text);
    // An empty text counts as found; a text longer than the head cannot be in it.
    if (n == 0 || n > len) return n == 0;
    for (size_t i = 0; i + n <= len; ++i) {
        if (std::memcmp(head + i, text, n) == 0) return true;
    }
    return false;
}

bool IsProductInf(const char* head, size_t len) {
    return HeadContains(head, len, kMaker) && HeadContains(head, len, kProduct);
}

const char* OsNameOfType(int osType) {
    switch (osType) {
    case OsWin95: return "Win95";
    case OsWin98: return "Win98";
    case OsWinMe: return "WinMe";
    case OsWin2K: return "Win2K";
    case OsWinXP: return "WinXP";
    default: return NULL;
    }
}

const char* NdisMarkOfType(int osType) {
    switch (osType) {
    case OsWin95: return "Ndis4";
    case OsWin98:
    case OsWinMe:
    case OsWin2K:
    case OsWinXP: return "Ndis5";
    default: return NULL;
    }
}

int InfMarksForInstall(const char* head, size_t len, int osType, const std::string& driverVersion) {
    const char* osName = OsNameOfType(osType);
    const char* ndis = NdisMarkOfType(osType);
    if (!osName || !ndis || !IsProductInf(head, len)) return MarkNone;
    int marks = MarkNone;
    if (HeadContains(head, len, "LKGPRSMF")) marks |= MarkMultifunction;
    if (HeadContains(head, len, "LKGPRSModem")) marks |= MarkModem;
    if (HeadContains(head, len, "LKGPRSNet")) marks |= MarkNetwork;
    std::string ver = std::string(kVerPrefix) + driverVersion;
    // A head that names the product but not this OS type, NDIS level and driver version loses its
    // marks, so an INF of another release does not count as installed.
    if (marks == MarkNone || !HeadContains(head, len, osName) || !HeadContains(head, len, ndis) ||
        !HeadContains(head, len, ver.c_str()))
        return MarkNone;
    return marks;
}

// Each half holds two 16-bit numbers: ms 0x00010002 and ls 0x00030004 give 1.2.3.4.
std::string DriverVersionText(bool hasVersion, DWORD ms, DWORD ls) {
    if (!hasVersion) return "driver fot found";
    char text[64];
    wsprintfA(text, "%d.%d.%d.%d", (int)HIWORD(ms), (int)LOWORD(ms), (int)HIWORD(ls), (int)LOWORD(ls));
    return text;
}

// With SystemDrive set to C:, "%SystemDrive%\Profiles" and "All Users" give "C:\Profiles\All
// Users". An unpaired percent sign or an unset variable leaves the path as it is.
std::string AllUsersFolder(const std::string& profiles, const std::string& allUsers,
                           const std::function<bool(const std::string&, std::string*)>& getEnv) {
    std::string path = profiles + "\\" + allUsers;
    size_t open = path.find('%');
    if (open == std::string::npos) return path;
    size_t close = path.find('%', open + 1);
    if (close == std::string::npos) return path;
    std::string value;
    if (!getEnv(path.substr(open + 1, close - open - 1), &value)) return path;
    return path.substr(0, open) + value + path.substr(close + 1);
}

bool DescriptionBeginsWith(const char* desc, size_t len, const char* prefix) {
    size_t n = std::strlen(prefix);
    size_t have = 0;
    while (have < len && desc[have] != '\0') ++have;
    // The length test must come first, as it keeps memcmp within the buffer.
    return have >= n && std::memcmp(desc, prefix, n) == 0;
}

bool ParseHardwareAddress(const char* hex, BYTE out[6]) {
    if (!hex || std::strlen(hex) != 12) return false;
    for (int i = 0; i < 12; ++i) {
        char c = hex[i];
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else return false;
        // The high digit assigns and the low one is merged in, so out needs no clearing: "3F"
        // gives 0x30, then 0x3F. A bad digit returns false with earlier bytes already written.
        if (i % 2 == 0) out[i / 2] = (BYTE)(v << 4);
        else out[i / 2] |= (BYTE)v;
    }
    return true;
}

bool VdhcpReplyHasAddress(const BYTE* reply, DWORD returned, const BYTE address[6]) {
    DWORD count;
    if (returned < sizeof count) return false;
    std::memcpy(&count, reply, sizeof count);
    if (count < 1 || count > kVdhcpMaxEntries) return false;
    // The limit of 20 entries, checked before, keeps the product at 880 or less, so it cannot
    // overflow.
    if (count * kVdhcpEntryBytes > returned - sizeof count) return false;
    for (DWORD i = 0; i < count; ++i) {
        DWORD offset;
        std::memcpy(&offset, reply + sizeof count + i * kVdhcpEntryBytes, sizeof offset);
        // Offsets count from the start of the reply. Testing offset > returned first keeps the
        // unsigned subtraction from wrapping; with 106 bytes returned, 100 is the last offset that
        // fits. A bad entry is skipped and the others still count.
        if (offset > returned || returned - offset < 6) continue;
        if (std::memcmp(reply + offset, address, 6) == 0) return true;
    }
    return false;
}

}  // namespace lyra
