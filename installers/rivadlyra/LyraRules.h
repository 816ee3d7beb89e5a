// Decisions of the card driver installer that need no system call: the OS
// type, the version order, what an INF head must hold to count as ours, the
// all-users folder and the replies of the 9x VDHCP device. Kept apart so
// they are tested as tables.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace lyra {

// OS type codes passed between the setup program and the library.
enum OsType {
    OsUnknown = 0,
    OsWin95 = 10,
    OsWin98 = 11,
    OsWinMe = 12,
    OsNT4 = 20,
    OsWin2K = 30,
    OsWinXP = 31,
};

// The head of an INF that the scanner looks at; the rest is never read.
const size_t kInfHeadBytes = 10000;

int OsTypeFromVersion(DWORD platformId, DWORD major, DWORD minor);
bool IsNtInstallType(int osType);  // 2000 or XP: the only ones installed on

// 1 when the new version is higher, -1 when the installed one is, else 0.
int CompareVersions(unsigned long long installed, unsigned long long fresh);

// Byte search within what was read: an INF head is not a C string.
bool HeadContains(const char* head, size_t len, const char* text);
// An INF of the card's product (maker and product named in its head).
bool IsProductInf(const char* head, size_t len);

// The marks an INF head can carry.
enum InfMark { MarkNone = 0, MarkMultifunction = 1, MarkModem = 2, MarkNetwork = 4 };

// Which of the three INFs an installed head is, when it suits the OS type
// and names the installed driver's version; MarkNone otherwise.
int InfMarksForInstall(const char* head, size_t len, int osType, const std::string& driverVersion);
const char* OsNameOfType(int osType);  // NULL for types without one
const char* NdisMarkOfType(int osType);

// The driver version text the INFs are matched with.
std::string DriverVersionText(bool hasVersion, DWORD ms, DWORD ls);

// "ProfilesDirectory" + "\" + "AllUsersProfile", its first %NAME% replaced
// by the variable when that is set.
std::string AllUsersFolder(const std::string& profiles, const std::string& allUsers,
                           const std::function<bool(const std::string&, std::string*)>& getEnv);

// A description read into a buffer of len bytes begins with the prefix;
// the buffer need not hold a terminating zero.
bool DescriptionBeginsWith(const char* desc, size_t len, const char* prefix);

// The card's hardware address as a hex text of twelve digits.
bool ParseHardwareAddress(const char* hex, BYTE out[6]);

// The VDHCP reply lists the card's address; count and offsets are checked
// against the bytes the device returned.
bool VdhcpReplyHasAddress(const BYTE* reply, DWORD returned, const BYTE address[6]);

}  // namespace lyra
