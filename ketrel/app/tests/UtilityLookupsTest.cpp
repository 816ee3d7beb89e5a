// CUtility's system and registry lookups against what Wine really has: the
// Windows version the prefix reports (XP), the process token, the machine's
// registry and files on disk.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string>

#include "RegNames.h"
#include "SystemTimeText.h"
#include "Utility.h"
#include "VyxUtility.h"

// The codes follow no single formula: NT 3.51 becomes 351 and 5.1 becomes 51, but 4.0 becomes 4,
// and 5.0 and 5.2 both become 5, so Server 2003 can't be told from 2000 by its code. The platform
// counts as well: version 5.1 on platform 7 gives -1, not 51.
TEST(UtilityLookups, OsCodesOfTheKnownSystems)
{
    struct Row {
        const char* name;
        DWORD platform, major, minor;
        int code;
    } rows[] = {
        {"Win32s", VER_PLATFORM_WIN32s, 3, 10, 31},
        {"95", VER_PLATFORM_WIN32_WINDOWS, 4, 0, 95},
        {"98", VER_PLATFORM_WIN32_WINDOWS, 4, 10, 98},
        {"Me", VER_PLATFORM_WIN32_WINDOWS, 4, 90, 99},
        {"NT 3.51", VER_PLATFORM_WIN32_NT, 3, 51, 351},
        {"NT 4", VER_PLATFORM_WIN32_NT, 4, 0, 4},
        {"2000", VER_PLATFORM_WIN32_NT, 5, 0, 5},
        {"XP", VER_PLATFORM_WIN32_NT, 5, 1, 51},
        {"Server 2003", VER_PLATFORM_WIN32_NT, 5, 2, 5},
        {"Vista", VER_PLATFORM_WIN32_NT, 6, 0, -1},
        {"unknown platform", 7, 5, 1, -1},
    };
    for (const Row& row : rows) {
        // The checks below are the same source line for each row, so this name is what tells a
        // failure message which row it came from.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.code, CUtility::OsCodeFromVersion(row.platform, row.major, row.minor));
    }
    // The test prefix reports Windows XP.
    EXPECT_EQ(51, CUtility::GetOsCode());
}

TEST(UtilityLookups, WineUserIsAnAdministrator)
{
    EXPECT_TRUE(CUtility::IsAdministrator());
}

TEST(UtilityLookups, DataFolderIsTheAllUsersProfile)
{
    char expected[MAX_PATH];
    // Zero means that the variable is missing and the buffer was not filled, so the test stops
    // before comparing it.
    ASSERT_NE(0u, GetEnvironmentVariableA("ALLUSERSPROFILE", expected, sizeof(expected)));
    CString folder = CUtility::GetDataFolder();
    EXPECT_STREQ(expected, folder);
    DWORD attributes = GetFileAttributesA(folder);
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit among them. Without this check a
    // missing folder would pass the next line.
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(UtilityLookups, DataFolderIsMadeWhenMissing)
{
    char saved[MAX_PATH];
    // The environment belongs to the whole process and other tests read this variable, so the old
    // value is kept here and put back at the end.
    ASSERT_NE(0u, GetEnvironmentVariableA("ALLUSERSPROFILE", saved, sizeof(saved)));
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    // GetTempPathA ends its path with a backslash, so none is added. The process id keeps two runs
    // at the same time out of each other's folder.
    std::string folder = std::string(temp) + "zj-data-" + std::to_string(GetCurrentProcessId());
    SetEnvironmentVariableA("ALLUSERSPROFILE", folder.c_str());
    EXPECT_STREQ(folder.c_str(), CUtility::GetDataFolder());
    // RemoveDirectoryA succeeds on an existing, empty folder, so this line proves that
    // GetDataFolder made it and also cleans up.
    EXPECT_TRUE(RemoveDirectoryA(folder.c_str()));

    // A NULL value deletes the variable, which is a different case from a folder that doesn't
    // exist yet: the lookup then answers with an empty text.
    SetEnvironmentVariableA("ALLUSERSPROFILE", NULL);
    EXPECT_STREQ("", CUtility::GetDataFolder());
    SetEnvironmentVariableA("ALLUSERSPROFILE", saved);
}

TEST(UtilityLookups, TestDisplayHasSmallFonts)
{
    // Wine's display, without a main window, has the usual 96 pixels per inch.
    EXPECT_TRUE(CUtility::IsSmallFonts());
}

// Two installed modems under the NT modem class key, removed again at the end.
class ModemKeys : public ::testing::Test {
protected:
    static constexpr const char* kClass = kRegModemClassNt;

    void SetUp() override
    {
        // The process id makes the description one that no installed modem is likely to have, so a
        // lookup finds these keys and not a real device.
        m_desc = "ZJ Lookup Test Modem " + std::to_string(GetCurrentProcessId());
        // The last digit comes from the process id: 1234 gives the keys "99704" and "99804". Both
        // get the same description, so a lookup has to choose between them.
        m_names = {"9970" + std::to_string(GetCurrentProcessId() % 10), "9980" + std::to_string(GetCurrentProcessId() % 10)};
        AddModem(m_names[0], m_desc.c_str(), "COM7", "ZJ First");
        AddModem(m_names[1], m_desc.c_str(), "COM8", "ZJ Second");
    }

    // Runs after a failed ASSERT in the test body too. It walks m_names, so a test that adds
    // another modem must put its key name there to have it removed.
    void TearDown() override
    {
        for (const std::string& name : m_names)
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kClass) + "\\" + name).c_str());
    }

    // A NULL port or friendly name leaves that value out of the key, which differs from storing an
    // empty one. A failed ASSERT in here returns from this helper and not from its caller.
    void AddModem(const std::string& name, const char* desc, const char* port, const char* friendly)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(kClass) + "\\" + name).c_str(), 0,
                                                 NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL));
        // The size of a REG_SZ value includes the closing null, hence the 1 added to the length.
        RegSetValueExA(key, "DriverDesc", 0, REG_SZ, (const BYTE*)desc, (DWORD)strlen(desc) + 1);
        if (port)
            RegSetValueExA(key, "AttachedTo", 0, REG_SZ, (const BYTE*)port, (DWORD)strlen(port) + 1);
        if (friendly)
            RegSetValueExA(key, "FriendlyName", 0, REG_SZ, (const BYTE*)friendly, (DWORD)strlen(friendly) + 1);
        RegCloseKey(key);
    }

    std::string m_desc;
    std::vector<std::string> m_names;
};

TEST_F(ModemKeys, FirstModemWithTheDescriptionWins)
{
    CString path;
    ASSERT_TRUE(CUtility::FindModemKey(path, m_desc.c_str()));
    // Both keys fit the description, and the lower key name wins. The port and friendly name below
    // must come from that same key: COM7, not COM8.
    EXPECT_STREQ((std::string(kClass) + "\\" + m_names[0]).c_str(), path);

    CString port;
    EXPECT_TRUE(CUtility::GetModemAttachedTo(port, m_desc.c_str()));
    EXPECT_STREQ("COM7", port);
    CString name;
    EXPECT_TRUE(CUtility::ReadModemFriendlyName(name, m_desc.c_str()));
    EXPECT_STREQ("ZJ First", name);
}

TEST_F(ModemKeys, DescriptionMustMatchExactlyWithCase)
{
    CString path("unchanged");
    std::string lower = m_desc;
    // The description starts with "ZJ", so the lookup gets "zJ Lookup Test Modem ...", which
    // differs in the case of one letter.
    lower[0] = 'z';
    EXPECT_FALSE(CUtility::FindModemKey(path, lower.c_str()));
    // With the last digit of the process id cut off, the text is a mere prefix of the stored
    // description, and that isn't enough either.
    EXPECT_FALSE(CUtility::FindModemKey(path, m_desc.substr(0, m_desc.size() - 1).c_str()));
    EXPECT_STREQ("unchanged", path);
    CString port("unchanged");
    EXPECT_FALSE(CUtility::GetModemAttachedTo(port, "No Such Modem"));
}

TEST_F(ModemKeys, MissingValuesLeaveEmptyTexts)
{
    std::string desc = m_desc + " bare";
    // The name goes into the list before the key is made, so TearDown covers this third modem as
    // well.
    m_names.push_back("9990" + std::to_string(GetCurrentProcessId() % 10));
    AddModem(m_names.back(), desc.c_str(), NULL, NULL);
    // The "x" tells a text that was emptied from one left alone. The calls still return TRUE,
    // because the modem's key was found and just the value is absent.
    CString port("x"), name("x");
    EXPECT_TRUE(CUtility::GetModemAttachedTo(port, desc.c_str()));
    EXPECT_STREQ("", port);
    EXPECT_TRUE(CUtility::ReadModemFriendlyName(name, desc.c_str()));
    EXPECT_STREQ("", name);
}

TEST(UtilityLookups, ProgramWithoutVersionResourceReadsUnknown)
{
    CString version("x"), build("x");
    // Failure is told by the return value, yet both texts are replaced with a word that can be
    // shown, so the old "x" must not survive.
    EXPECT_FALSE(CUtility::GetFileVersionString(version, build));
    EXPECT_STREQ("UNKNOWN", version);
    EXPECT_STREQ("UNKNOWN", build);
}

TEST(UtilityLookups, VersionResourceGivesVersionAndBuild)
{
    CString version, build;
    ASSERT_TRUE(CUtility::GetFileVersionOf(GetExeDirectory() + "VersionProbe.dll", version, build));
    // The build number is handed back apart and isn't repeated at the end of the version text.
    EXPECT_STREQ("2.7.13", version);
    EXPECT_STREQ("4051", build);
}

TEST(UtilityLookups, ProgramFileTimeIsShown)
{
    CString text;
    ASSERT_TRUE(CUtility::GetProgramFileTime(text));
    EXPECT_FALSE(text.IsEmpty());
}

// A date that doesn't exist, such as month 13 or 30 February, must give an empty text. 1601 is the
// year in which Windows file times begin.
TEST(UtilityLookups, SystemTimesOfEveryValidYearAreShown)
{
    struct Row {
        WORD year, month, day;
        bool shown;
    } rows[] = {
        {1996, 12, 31, true}, {2007, 3, 4, true}, {2017, 1, 1, true}, {2038, 6, 1, true},
        {1601, 1, 1, true},   {2007, 13, 1, false}, {2007, 2, 30, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.year) + "-" + std::to_string(row.month) + "-" + std::to_string(row.day));
        SYSTEMTIME time = {};
        time.wYear = row.year;
        time.wMonth = row.month;
        time.wDay = row.day;
        time.wHour = 13;
        time.wMinute = 5;
        // The text starts out filled, so an empty result shows that the call cleared it.
        CString text("unchanged");
        FormatSystemTime(text, time);
        EXPECT_EQ(row.shown, !text.IsEmpty()) << text;
        if (row.shown) {
            // The remainder is printed without a leading zero: 2007 gives "7", which is found in
            // "07" as well as in "2007". The check thus holds for short and long year formats.
            EXPECT_NE(-1, text.Find(std::to_string(row.year % 100).c_str())) << text;
        }
    }
}

TEST(UtilityLookups, IniValuesAreReadIntoTheGivenRoom)
{
    char folder[MAX_PATH];
    GetTempPathA(sizeof(folder), folder);
    std::string file = std::string(folder) + "zj-lookups-" + std::to_string(GetCurrentProcessId()) + ".ini";
    ASSERT_TRUE(WritePrivateProfileStringA("Modem", "Port", "COM12", file.c_str()));

    char buffer[16];
    // The count leaves out the closing null: "COM12" gives 5, and the default "none" for the
    // missing key gives 4.
    EXPECT_EQ(5u, CUtility::ReadIniString("Modem", "Port", "none", buffer, sizeof(buffer), file.c_str()));
    EXPECT_STREQ("COM12", buffer);
    EXPECT_EQ(4u, CUtility::ReadIniString("Modem", "Speed", "none", buffer, sizeof(buffer), file.c_str()));
    EXPECT_STREQ("none", buffer);
    char small[4];
    memset(small, 'x', sizeof(small));
    // The call is told of 3 bytes out of 4. "CO" and its null fill them, and the 'x' in the fourth
    // byte shows that nothing was written past the given room.
    CUtility::ReadIniString("Modem", "Port", "", small, 3, file.c_str());
    EXPECT_STREQ("CO", small);
    EXPECT_EQ('x', small[3]);
    DeleteFileA(file.c_str());
}
