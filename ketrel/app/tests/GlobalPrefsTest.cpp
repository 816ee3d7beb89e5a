// The global, IOTA and statistics values and the \NAM values shared with
// other programs, against the registry of the Wine prefix.
#include <gtest/gtest.h>

#include <string>

#include "AppData.h"
#include "Preferences.h"
#include "PrefsRegistry.h"

using namespace prefsreg;

namespace {

// One row ties a registry value name to the GlobalPrefs member that holds it. Exactly one of the
// two member pointers is set: the tests branch on number and otherwise use text, so a row with
// both null would dereference a null member pointer, and a row with both set would have only its
// number tested.
struct GlobalField {
    const char* name;
    // Being pointers to members, not addresses, they work with any GlobalPrefs object: the same
    // row fills the object that saves and checks the one that loads.
    int GlobalPrefs::*number;
    CString GlobalPrefs::*text;
};

// Every value under \Global that is saved, besides the column widths.
const GlobalField kSavedGlobals[] = {
    {"Capture", &GlobalPrefs::m_nCapture, nullptr},
    {"Scroll", &GlobalPrefs::m_nScroll, nullptr},
    {"Buffer Max", &GlobalPrefs::m_nBufferMax, nullptr},
    {"Volume", &GlobalPrefs::m_nVolume, nullptr},
    {"Last Conn", nullptr, &GlobalPrefs::m_strLastConn},
    {"Last Conn Name", nullptr, &GlobalPrefs::m_strLastConnName},
    {"X Coord", &GlobalPrefs::m_nXCoord, nullptr},
    {"Y Coord", &GlobalPrefs::m_nYCoord, nullptr},
    {"X Coord Comp", &GlobalPrefs::m_nXCoordComp, nullptr},
    {"Y Coord Comp", &GlobalPrefs::m_nYCoordComp, nullptr},
    {"SMS Sort Column", &GlobalPrefs::m_nSmsSortColumn, nullptr},
    {"SMS Sort Order", &GlobalPrefs::m_nSmsSortOrder, nullptr},
    {"SMS UID", &GlobalPrefs::m_nSmsUid, nullptr},
    {"Enable Packet", &GlobalPrefs::m_nEnablePacket, nullptr},
    {"Default Conn", nullptr, &GlobalPrefs::m_strDefaultConn},
    {"Last Update Check", &GlobalPrefs::m_nLastUpdateCheck, nullptr},
    {"Update Check Reqd", &GlobalPrefs::m_nUpdateCheckReqd, nullptr},
    {"Update File", nullptr, &GlobalPrefs::m_strUpdateFile},
    {"Baud Rate", &GlobalPrefs::m_nBaudRate, nullptr},
    {"CNS Port", nullptr, &GlobalPrefs::m_strCnsPort},
    {"Data Port", nullptr, &GlobalPrefs::m_strDataPort},
    {"SMS Coord x1", &GlobalPrefs::m_nSmsCoordX1, nullptr},
    {"SMS Coord y1", &GlobalPrefs::m_nSmsCoordY1, nullptr},
    {"SMS Coord x2", &GlobalPrefs::m_nSmsCoordX2, nullptr},
    {"SMS Coord y2", &GlobalPrefs::m_nSmsCoordY2, nullptr},
    {"Call Log Filter", &GlobalPrefs::m_nCallLogFilter, nullptr},
    {"Call Log Type Filter", &GlobalPrefs::m_nCallLogTypeFilter, nullptr},
};

}  // namespace

// Adds nothing to the base fixture but the suite's name. Several tests expect defaults without
// clearing the registry themselves, so they depend on the base handing each test an empty one.
class GlobalPrefsTest : public PrefsRegistryTest {};

TEST_F(GlobalPrefsTest, DefaultsOnAnEmptyRegistry)
{
    CPreferences prefs;
    prefs.Load();
    const GlobalPrefs& g = prefs.m_global;
    EXPECT_EQ(1, g.m_nCapture);
    EXPECT_EQ(5000, g.m_nBufferMax);
    EXPECT_EQ(1, g.m_nScroll);
    EXPECT_EQ(2, g.m_nVolume);
    EXPECT_EQ(5, g.m_nSmsSortColumn);
    EXPECT_EQ(1, g.m_nSmsSortOrder);
    // The default widths of the two boxes differ only in the third column, 88 against 26, so a
    // mix-up of the arrays shows at index 2 alone.
    const int inbox[6] = {24, 16, 88, 175, 88, 142};
    const int outbox[6] = {24, 16, 26, 175, 88, 142};
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(inbox[i], g.m_nSmsColumnWidth[i]);
        EXPECT_EQ(outbox[i], g.m_nSmsOutboxColumnWidth[i]);
    }
    EXPECT_EQ(1, g.m_nSmsUid);
    EXPECT_EQ(255, g.m_nCallLogFilter);
    EXPECT_EQ(255, g.m_nCallLogTypeFilter);
    EXPECT_EQ(1, g.m_bFirstRun);
    EXPECT_EQ(0, g.m_nLastUpdateCheck);
    EXPECT_EQ(1, g.m_nUpdateCheckReqd);
    EXPECT_EQ(115200, g.m_nBaudRate);
    EXPECT_STREQ("COM1", g.m_strCnsPort);
    EXPECT_STREQ("COM27", g.m_strDataPort);
    EXPECT_STREQ("", g.m_strDebug);
    EXPECT_EQ(0, g.m_bLog);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(0, prefs.m_flashBurnCount[i]);
    }
}

// Checks saving and loading separately: one object saves, the raw registry values are compared
// with their types, then a second object loads them. An error made the same way in both
// directions, such as a misspelt value name, would pass a plain round trip but fails the raw
// check.
TEST_F(GlobalPrefsTest, SavedValuesRoundTripWithTheirTypes)
{
    {
        CPreferences prefs;
        prefs.Load();
        for (size_t i = 0; i < sizeof kSavedGlobals / sizeof kSavedGlobals[0]; i++) {
            // The row index goes into the value, so that two swapped names cannot pass: "Last
            // Conn" is row 4 and gets "text 4", "Baud Rate" is row 18 and gets 7018. Inserting a
            // row shifts these values, but the checks below compute them the same way.
            if (kSavedGlobals[i].number)
                prefs.m_global.*kSavedGlobals[i].number = 7000 + static_cast<int>(i);
            else
                prefs.m_global.*kSavedGlobals[i].text = ("text " + std::to_string(i)).c_str();
        }
        for (int i = 0; i < 6; i++) {
            prefs.m_global.m_nSmsColumnWidth[i] = 300 + i;
            prefs.m_global.m_nSmsOutboxColumnWidth[i] = 400 + i;
        }
        prefs.m_user.m_nIotaIdleTime = 11;
        prefs.m_user.m_nIotaTimeout = 12;
        prefs.m_user.m_nIotaIncomplete = 13;
        prefs.m_user.m_nIotaCounter = 14;
        // 60000 to 60005 fit a WORD but not a signed 16-bit integer. If a counter were
        // sign-extended on its way, 60005 would come back as -5531.
        for (int i = 0; i < 6; i++)
            prefs.m_flashBurnCount[i] = static_cast<WORD>(60000 + i);
        // Between them these two calls have to write the Global, IOTA and Stats keys, all of which
        // are read back below.
        EXPECT_TRUE(prefs.SaveGlobalPrefs());
        EXPECT_TRUE(prefs.SaveStats());
    }

    DWORD number = 0;
    std::string text;
    for (size_t i = 0; i < sizeof kSavedGlobals / sizeof kSavedGlobals[0]; i++) {
        SCOPED_TRACE(kSavedGlobals[i].name);
        if (kSavedGlobals[i].number) {
            // ASSERT, not EXPECT: number is shared by all rows, so comparing it after a failed
            // read would say nothing about this row.
            ASSERT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("Global"), kSavedGlobals[i].name, &number));
            EXPECT_EQ(7000 + i, number);
        } else {
            ASSERT_TRUE(GetString(HKEY_CURRENT_USER, UserKey("Global"), kSavedGlobals[i].name, &text));
            EXPECT_EQ("text " + std::to_string(i), text);
        }
    }
    // One width of each array is enough here for the name and its index; all twelve are compared
    // after the reload.
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("Global"), "SMS Column Width 5", &number));
    EXPECT_EQ(305u, number);
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("Global"), "SMS Outbox Column Width 0", &number));
    EXPECT_EQ(400u, number);
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("IOTA"), "IOTA Incomplete", &number));
    EXPECT_EQ(13u, number);
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("Stats"), "FBC[5]", &number));
    EXPECT_EQ(60005u, number);

    // What is only ever read is never created.
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, UserKey("Global"), "Debug"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, UserKey("Global"), "log"));
    // m_nIotaCounter was set to 14 before the save, so a save that included it would be caught
    // here.
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, UserKey("IOTA"), "iota counter"));

    // A new object, so that whatever matches below can only have come from the registry. Load has
    // to bring in the flash burn counters too, as LoadStats is not called separately.
    CPreferences again;
    again.Load();
    for (size_t i = 0; i < sizeof kSavedGlobals / sizeof kSavedGlobals[0]; i++) {
        SCOPED_TRACE(kSavedGlobals[i].name);
        if (kSavedGlobals[i].number)
            EXPECT_EQ(7000 + static_cast<int>(i), again.m_global.*kSavedGlobals[i].number);
        else
            EXPECT_EQ("text " + std::to_string(i), std::string(again.m_global.*kSavedGlobals[i].text));
    }
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(300 + i, again.m_global.m_nSmsColumnWidth[i]);
        EXPECT_EQ(400 + i, again.m_global.m_nSmsOutboxColumnWidth[i]);
        EXPECT_EQ(60000 + i, again.m_flashBurnCount[i]);
    }
    EXPECT_EQ(11, again.m_user.m_nIotaIdleTime);
    EXPECT_EQ(12, again.m_user.m_nIotaTimeout);
    EXPECT_EQ(0, again.m_user.m_nIotaCounter) << "never saved";
}

// A value of the wrong type counts as missing and is not converted: the text "9600" leaves the
// baud rate at 115200, and the number 3 leaves the port at "COM1". The Debug and counter values,
// which saving never creates, are still read when present.
TEST_F(GlobalPrefsTest, OnlyValuesOfTheirOwnTypeAreRead)
{
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, UserKey("Global"), "Baud Rate", "9600"));
    ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("Global"), "CNS Port", 3));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, UserKey("Global"), "Debug", "##code"));
    ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("IOTA"), "iota counter", 9));
    CPreferences prefs;
    prefs.Load();
    EXPECT_EQ(115200, prefs.m_global.m_nBaudRate);
    EXPECT_STREQ("COM1", prefs.m_global.m_strCnsPort);
    EXPECT_STREQ("##code", prefs.m_global.m_strDebug);
    EXPECT_EQ(9, prefs.m_user.m_nIotaCounter);
    EXPECT_EQ(0, prefs.m_global.m_nLastUpdateCheck);
}

// A group's key is read through once: the values stored in it are read,
// those missing beside them, before and after, keep their defaults.
TEST_F(GlobalPrefsTest, MissingValuesBesideStoredOnesKeepTheirDefaults)
{
    // A stored 0 has to win over the default of 1, which shows that zero is not mistaken for a
    // missing value.
    ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("Global"), "Scroll", 0));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, UserKey("Global"), "Data Port", "COM5"));
    ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("Global"), "SMS Column Width 2", 40));
    ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("IOTA"), "IOTA Timeout", 1000));
    CPreferences prefs;
    prefs.Load();
    EXPECT_EQ(0, prefs.m_global.m_nScroll);
    EXPECT_STREQ("COM5", prefs.m_global.m_strDataPort);
    EXPECT_EQ(40, prefs.m_global.m_nSmsColumnWidth[2]);
    EXPECT_EQ(1000, prefs.m_user.m_nIotaTimeout);
    EXPECT_EQ(1, prefs.m_global.m_nCapture);
    EXPECT_EQ(5000, prefs.m_global.m_nBufferMax);
    EXPECT_STREQ("COM1", prefs.m_global.m_strCnsPort);
    // Columns 2 and 4 both default to 88; only column 2 was stored, so the stored 40 must not
    // spill over to its neighbours.
    EXPECT_EQ(88, prefs.m_global.m_nSmsColumnWidth[4]);
    EXPECT_EQ(255, prefs.m_global.m_nCallLogFilter);
    EXPECT_EQ(60000, prefs.m_user.m_nIotaIdleTime);
}

TEST_F(GlobalPrefsTest, LogIsOnOnlyForOne)
{
    // The whole DWORD is compared with 1. 0x10001 would pass for 1 if it were first cut to a BYTE
    // or a WORD, and 2 would if any non-zero value counted.
    const struct {
        bool stored;
        DWORD value;
        BYTE log;
    } rows[] = {{false, 0, 0}, {true, 0, 0}, {true, 1, 1}, {true, 2, 0}, {true, 0x10001, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored ? std::to_string(row.value) : "absent");
        if (row.stored) {
            ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("Global"), "log", row.value));
        } else {
            // Clears what an earlier row stored, so the absent row may stand anywhere in the
            // table.
            Remove(HKEY_CURRENT_USER, UserKey("Global"), "log");
        }
        CPreferences prefs;
        prefs.Load();
        EXPECT_EQ(row.log, prefs.m_global.m_bLog);
    }
}

TEST_F(GlobalPrefsTest, FirstRunEndsWithTheFirstSave)
{
    // The stored value has the opposite sense of the member: absent or 0 means a first run, any
    // other value listed means the program has run before.
    const struct {
        bool stored;
        DWORD value;
        BYTE firstRun;
    } rows[] = {{false, 0, 1}, {true, 0, 1}, {true, 1, 0}, {true, 7, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored ? std::to_string(row.value) : "absent");
        // Each pass ends with a save that stores FirstRun as 1, which an absent row placed later
        // would otherwise find.
        RemoveAllKeys();
        if (row.stored) {
            ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("NAM"), "FirstRun", row.value));
        }
        CPreferences prefs;
        prefs.Load();
        EXPECT_EQ(row.firstRun, prefs.m_global.m_bFirstRun);
        EXPECT_TRUE(prefs.SaveGlobalPrefs());
        DWORD stored = 0;
        EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("NAM"), "FirstRun", &stored));
        // The save writes 1 whatever was there before, so the row that stored 7 also ends with 1.
        EXPECT_EQ(1u, stored);
    }
}

TEST_F(GlobalPrefsTest, FlashBurnCountersKeepTheLow16Bits)
{
    // 70000 does not fit a WORD; 70000 - 65536 = 4464 is what remains.
    ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("Stats"), "FBC[3]", 70000));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, UserKey("Stats"), "FBC[2]", "12"));
    CPreferences prefs;
    // Set before loading, to tell a counter left alone from one reset to 0 when its value is
    // missing.
    prefs.m_flashBurnCount[4] = 77;
    EXPECT_TRUE(prefs.LoadStats());
    EXPECT_EQ(4464, prefs.m_flashBurnCount[3]);
    EXPECT_EQ(77, prefs.m_flashBurnCount[4]) << "a missing value leaves its counter";
    EXPECT_EQ(0, prefs.m_flashBurnCount[2]);
}

TEST_F(GlobalPrefsTest, DisconnectRequestIsTakenOnce)
{
    CPreferences prefs;
    EXPECT_FALSE(prefs.TakeDisconnectRequest()) << "no request";

    ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("NAM"), "Disconnect", 1));
    EXPECT_TRUE(prefs.TakeDisconnectRequest());
    DWORD stored = 1;
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("NAM"), "Disconnect", &stored));
    // Taking a request writes 0 back, and that is what makes the next call return false.
    EXPECT_EQ(0u, stored);
    EXPECT_FALSE(prefs.TakeDisconnectRequest());

    // Only exactly 1 is a request. 0x10001 has 1 in its low 16 bits, so a narrowed comparison
    // would wrongly take it and overwrite the value.
    for (DWORD other : {2u, 0x10001u}) {
        SCOPED_TRACE(other);
        ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("NAM"), "Disconnect", other));
        EXPECT_FALSE(prefs.TakeDisconnectRequest());
        EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("NAM"), "Disconnect", &stored));
        EXPECT_EQ(other, stored) << "left for its writer";
    }
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, UserKey("NAM"), "Disconnect", "1"));
    EXPECT_FALSE(prefs.TakeDisconnectRequest()) << "a text is no request";
}

TEST_F(GlobalPrefsTest, ConnectedAndAppPathForOtherPrograms)
{
    CPreferences prefs;
    // Starts at neither 0 nor 1, so a read that stored nothing could not pass the first
    // comparison.
    DWORD stored = 7;
    EXPECT_TRUE(prefs.SaveNamConnected(TRUE));
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("NAM"), "Connected", &stored));
    EXPECT_EQ(1u, stored);
    // Any non-zero argument is stored as 1, so other programs see just 0 or 1.
    EXPECT_TRUE(prefs.SaveNamConnected(5));
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("NAM"), "Connected", &stored));
    EXPECT_EQ(1u, stored);
    EXPECT_TRUE(prefs.SaveNamConnected(FALSE));
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("NAM"), "Connected", &stored));
    EXPECT_EQ(0u, stored);

    // SaveAppPath takes the folder from this global object and the Launch value from the
    // preferences object, so both must be set up before the call. The path is stored as it stands,
    // trailing backslash included.
    ASSERT_NE(nullptr, g_pAppData);
    g_pAppData->m_strAppDir = "C:\\Program Files\\ZJ\\";
    prefs.m_user.m_nLaunch = 0;
    EXPECT_TRUE(prefs.SaveAppPath());
    std::string path;
    EXPECT_TRUE(GetString(HKEY_CURRENT_USER, UserKey("NAM"), "App Path", &path));
    EXPECT_EQ("C:\\Program Files\\ZJ\\", path);
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("NAM"), "Launch", &stored));
    EXPECT_EQ(0u, stored);
}
