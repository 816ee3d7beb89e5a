// The installer's decisions as tables: OS types, version order, which INF
// heads count, the all-users folder, description prefixes and VDHCP replies.
#include "LyraRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace lyra;

TEST(LyraRulesTest, OsTypeFromVersionNumbers) {
    // Besides the exact versions the rows fix the fallbacks: an unlisted 5.0 of the Windows 9x
    // family counts as Windows 98, NT 6.0 counts as Windows 2000, and NT before 4.0 is unknown.
    struct Row { DWORD platform, major, minor; int type; } rows[] = {
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, OsWin95},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, OsWin98},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, OsWinMe},
        {VER_PLATFORM_WIN32_WINDOWS, 5, 0, OsWin98},
        {VER_PLATFORM_WIN32_NT, 3, 51, OsUnknown},
        {VER_PLATFORM_WIN32_NT, 4, 0, OsNT4},
        {VER_PLATFORM_WIN32_NT, 5, 0, OsWin2K},
        {VER_PLATFORM_WIN32_NT, 5, 1, OsWinXP},
        {VER_PLATFORM_WIN32_NT, 6, 0, OsWin2K},
        {VER_PLATFORM_WIN32s, 3, 10, OsUnknown},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.platform << " " << r.major << "." << r.minor);
        EXPECT_EQ(r.type, OsTypeFromVersion(r.platform, r.major, r.minor));
    }
}

TEST(LyraRulesTest, CompareVersionsOrdersHighPartFirst) {
    const unsigned long long v1 = 0x0001000200030004ull;
    const unsigned long long v1b = 0x0001000200030005ull;
    const unsigned long long v2 = 0x0002000000000000ull;
    EXPECT_EQ(1, CompareVersions(v1, v2));
    EXPECT_EQ(1, CompareVersions(v1, v1b));
    EXPECT_EQ(-1, CompareVersions(v2, v1));
    EXPECT_EQ(0, CompareVersions(v1, v1));
    EXPECT_EQ(1, CompareVersions(0, v1));  // no version data counts as 0
}

namespace {
// Holds everything a network INF needs, with both system names, so that the tests can take away
// one text at a time.
const char kGoodNet[] =
    "; Corvane Linkora GPRS network adapter\r\n[Version]\r\nSignature=\"$Windows NT$\"\r\n"
    "; LKGPRSNet WinXP Win2K Ndis5 Ver 2.1.0.7\r\n";

// Erases the first occurrence only and returns the text unchanged when the word is not in it, so a
// misspelt word would leave a head that still counts.
std::string Without(const char* text, const char* word) {
    std::string s(text);
    size_t at = s.find(word);
    if (at != std::string::npos) s.erase(at, std::strlen(word));
    return s;
}
}  // namespace

TEST(LyraRulesTest, InfCountsOnlyWithEveryText) {
    const std::string ver = "2.1.0.7";
    EXPECT_EQ(MarkNetwork, InfMarksForInstall(kGoodNet, sizeof kGoodNet - 1, OsWinXP, ver));
    EXPECT_EQ(MarkNetwork, InfMarksForInstall(kGoodNet, sizeof kGoodNet - 1, OsWin2K, ver));
    // The blank in "Ver " matters: without it the search would stop at "[Version]" and leave the
    // real version text whole.
    const char* missing[] = {"Corvane", "Linkora GPRS", "LKGPRSNet", "WinXP", "Ndis5", "Ver "};
    for (const char* word : missing) {
        SCOPED_TRACE(word);
        std::string head = Without(kGoodNet, word);
        EXPECT_EQ(MarkNone, InfMarksForInstall(head.data(), head.size(), OsWinXP, ver));
    }
    // One digit of difference from the driver's version is enough to reject the INF.
    EXPECT_EQ(MarkNone, InfMarksForInstall(kGoodNet, sizeof kGoodNet - 1, OsWinXP, "2.1.0.8"));
    EXPECT_EQ(MarkNone, InfMarksForInstall(kGoodNet, sizeof kGoodNet - 1, OsNT4, ver));
}

TEST(LyraRulesTest, InfMarksAreToldApart) {
    // The first two marks share their beginning, LKGPRSM, so a match on less than the whole mark
    // would confuse them.
    struct Row { const char* mark; int flag; } rows[] = {
        {"LKGPRSMF", MarkMultifunction}, {"LKGPRSModem", MarkModem}, {"LKGPRSNet", MarkNetwork}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mark);
        // The mark stands at the very end of the head, so the search must reach the last byte.
        std::string head = std::string("Corvane Linkora GPRS WinXP Ndis5 Ver 1.0.0.1 ") + r.mark;
        EXPECT_EQ(r.flag, InfMarksForInstall(head.data(), head.size(), OsWinXP, "1.0.0.1"));
    }
}

TEST(LyraRulesTest, TextBeyondTheHeadIsNotSeen) {
    // The scanner is handed only the bytes it read: a mark past them is not found.
    std::string head(kGoodNet);
    std::string mark = " Ndis5";
    head = Without(kGoodNet, "Ndis5");
    // Pads with blanks to exactly kInfHeadBytes, so that the missing text starts on the first byte
    // past the head.
    head.resize(kInfHeadBytes, ' ');
    std::string file = head + mark;
    EXPECT_EQ(MarkNone, InfMarksForInstall(file.data(), kInfHeadBytes, OsWinXP, "2.1.0.7"));
    // The same buffer with its full length is accepted, so only the length caused the rejection
    // above.
    EXPECT_EQ(MarkNetwork, InfMarksForInstall(file.data(), file.size(), OsWinXP, "2.1.0.7"));
}

TEST(LyraRulesTest, DriverVersionText) {
    // Each half holds two 16-bit parts: 0x00020001 is 2.1 and 0x00000007 is 0.7.
    EXPECT_EQ("2.1.0.7", DriverVersionText(true, 0x00020001, 0x00000007));
    EXPECT_EQ("driver fot found", DriverVersionText(false, 0, 0));
}

TEST(LyraRulesTest, AllUsersFolderReplacesFirstVariable) {
    // Knows a single variable and reports any other as unset, so the result does not depend on the
    // machine's environment.
    auto env = [](const std::string& name, std::string* value) {
        if (name != "SystemDrive") return false;
        *value = "C:";
        return true;
    };
    // An unset variable stays in the path as written. In the last row only the first argument is
    // expanded; the same variable in the second is kept as text.
    struct Row { const char* profiles; const char* allUsers; const char* expected; } rows[] = {
        {"%SystemDrive%\\Documents and Settings", "All Users", "C:\\Documents and Settings\\All Users"},
        {"C:\\Documents and Settings", "All Users", "C:\\Documents and Settings\\All Users"},
        {"%Unset%\\Profiles", "All Users", "%Unset%\\Profiles\\All Users"},
        {"%SystemDrive%\\P", "%SystemDrive%", "C:\\P\\%SystemDrive%"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.profiles);
        EXPECT_EQ(r.expected, AllUsersFolder(r.profiles, r.allUsers, env));
    }
}

TEST(LyraRulesTest, DescriptionPrefixMatches) {
    // The third row fails because a word stands between the parts that match, and the last because
    // the description ends before the prefix does.
    struct Row { const char* desc; const char* prefix; bool match; } rows[] = {
        {"Corvane GPRS Adapter", "Corvane GPRS", true},
        {"Corvane GPRS Adapter", "Corvane GPRS Adapter", true},
        {"Corvane Linkora GPRS Adapter", "Corvane GPRS Adapter", false},
        {"Corvane Linkora GPRS Adapter Parent", "Corvane Linkora GPRS Adapter", true},
        {"Corvane", "Corvane GPRS", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.desc);
        EXPECT_EQ(r.match, DescriptionBeginsWith(r.desc, std::strlen(r.desc) + 1, r.prefix));
    }
    // A buffer without its zero is read only within its length.
    const char unterminated[8] = {'C', 'o', 'r', 'v', 'a', 'n', 'e', ' '};
    // All eight bytes match the eight characters of the prefix. The next prefix has nine, so it
    // must fail without a ninth byte being read.
    EXPECT_TRUE(DescriptionBeginsWith(unterminated, sizeof unterminated, "Corvane "));
    EXPECT_FALSE(DescriptionBeginsWith(unterminated, sizeof unterminated, "Corvane G"));
}

TEST(LyraRulesTest, HardwareAddressFromHex) {
    BYTE mac[6];
    // Twelve digits in either case make six bytes. Ten digits, or a letter beyond F, are refused.
    ASSERT_TRUE(ParseHardwareAddress("0A1b2C3d4E5f", mac));
    const BYTE expected[6] = {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f};
    EXPECT_EQ(0, std::memcmp(mac, expected, 6));
    EXPECT_FALSE(ParseHardwareAddress("0A1B2C3D4E", mac));
    EXPECT_FALSE(ParseHardwareAddress("0A1B2C3D4E5G", mac));
}

TEST(LyraRulesTest, VdhcpReplyReadWithinWhatWasReturned) {
    const BYTE card[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    // Builds a reply with the count in its first four bytes, the address's offset in the next four
    // and the card's address at that offset; the rest is zero.
    auto reply = [&](DWORD count, DWORD offset, DWORD size) {
        std::vector<BYTE> r(size, 0);
        std::memcpy(&r[0], &count, 4);
        if (4 + 4 <= size) std::memcpy(&r[4], &offset, 4);
        if (offset + 6 <= size) std::memcpy(&r[offset], card, 6);
        return r;
    };
    // The buffer is 1024 bytes in every row and only returned shrinks. In "offset beyond what was
    // returned" the address really lies at 200, so nothing but the check against 120 can reject
    // it. The last valid offset is 1018, as 1018 + 6 = 1024.
    struct Row { const char* name; DWORD count, offset, size, returned; bool found; } rows[] = {
        {"address in the first entry", 1, 100, 1024, 1024, true},
        {"address at the last offset", 1, 1018, 1024, 1024, true},
        {"count zero", 0, 100, 1024, 1024, false},
        {"count above twenty", 21, 100, 1024, 1024, false},
        {"entries beyond what was returned", 3, 60, 1024, 100, false},
        {"offset beyond what was returned", 1, 200, 1024, 120, false},
        {"reply shorter than its count", 1, 100, 1024, 2, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<BYTE> buf = reply(r.count, r.offset, r.size);
        EXPECT_EQ(r.found, VdhcpReplyHasAddress(buf.data(), r.returned, card));
    }
    // Differs from the card's address in its last byte only, so all six bytes have to be compared.
    const BYTE other[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x56};
    std::vector<BYTE> buf = reply(1, 100, 1024);
    EXPECT_FALSE(VdhcpReplyHasAddress(buf.data(), 1024, other));
}
