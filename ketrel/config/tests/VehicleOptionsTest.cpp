// The vehicle modem's Advanced and Network option pages and the User Profile
// dialog without their windows, against a simulated modem and the machine's
// registry: what they read, what they refuse, what they write and in which
// order, and what they leave alone when a read failed.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "MainWindowModemEnv.h"
#include "app/AppData.h"
#include "app/RegNames.h"
#include "app/Utility.h"
#include "config/PrefZjAdvanceModel.h"
#include "config/PrefZjFallbackModel.h"
#include "config/UserProfileForm.h"

namespace {

using Strings = std::vector<std::string>;

// Records what a page shows the user.
class ShownUi : public IPrefUi {
public:
    // Agrees to whatever a page asks, so no question stops a save.
    int Ask(UINT, UINT) override { return IDOK; }
    // Keeps the messages in order, so a test can check both their wording and that there was no
    // second one.
    void Inform(const CString& strText) override { m_shown.push_back((LPCSTR)strText); }
    // Behaves like a user who gives no code.
    BOOL PromptCode(UINT, UINT, BOOL, BOOL, int, CString&) override { return FALSE; }
    Strings m_shown;
};

// Drives the page models as the dialog would: Init and Fill read, the test edits the members, and
// Save checks and writes. The results are seen in three places: the simulated modem's values, its
// call log and the messages kept by ui.
class VehicleOptions : public commandstest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_bSecure = g_pUtility.load()->m_bSecureConfiguration;
        // Save is handed the program's own preferences, not a copy, so they are put back after
        // each test.
        m_savedUser = g_pAppData->m_prefs.m_user;
        // Tests begin with no start-up link; those that need one call SetStartup before opening
        // the page.
        sessiontest::RemoveStartupKey();
        context.dwTimeout = 1000;
        // The context holds a pointer to the fixture's ui, so messages from all pages in a test
        // gather in one list until it is cleared.
        context.pUi = &ui;
        // An administrator by default, so secured settings can be changed unless a test says
        // otherwise.
        flags.bAdministrator = TRUE;
    }
    void TearDown() override
    {
        g_pUtility.load()->SetSecureConfiguration(m_bSecure);
        g_pAppData->m_prefs.m_user = m_savedUser;
        sessiontest::RemoveStartupKey();
        MainWindowTest::TearDown();
    }
    // The start-up link as the program keeps it in the registry.
    static void SetStartup(const char* ip, DWORD remotePort, DWORD localPort)
    {
        // The ports are stored as numbers and the address as text. No range is checked here, which
        // lets a test store a port the page itself would refuse.
        sessiontest::SetStartupValue(kRegRemoteIp, ip);
        sessiontest::SetStartupNumber(kRegRemotePort, remotePort);
        sessiontest::SetStartupNumber(kRegLocalPort, localPort);
    }
    // The names of the library calls that changed the modem since the log
    // was cleared, in order.
    Strings Writes()
    {
        // Takes the name from "Vyx" up to the opening parenthesis, or to the end of the line if
        // there is none. "Set" may stand anywhere in it, so VyxPstSetServiceAreaAlert counts as
        // well as VyxSetZjDeviceName. A call made to fail is listed too.
        Strings writes;
        for (const std::string& line : Control().Log()) {
            size_t from = line.find("Vyx");
            if (from == std::string::npos)
                continue;
            std::string name = line.substr(from, line.find('(', from) - from);
            if (name.find("Set") != std::string::npos)
                writes.push_back(name);
        }
        return writes;
    }
    // The page read as its window opens; the log then holds only what
    // follows.
    void Open(CPrefZjAdvanceModel& page)
    {
        // Init comes first because it hands the page the flags that decide what may be edited.
        // FALSE asks Fill for the current values; the tests pass TRUE to restore defaults.
        page.Init(flags, 1000);
        page.Fill(g_pAppData->m_prefs.m_user, FALSE, 1000);
        // A failed ASSERT leaves this helper and not the calling test, though the test is still
        // marked as failed.
        ASSERT_TRUE(Control().ClearLog());
    }
    void Open(CPrefZjFallbackModel& page)
    {
        page.Init(flags, 1000);
        page.Fill(g_pAppData->m_prefs.m_user, FALSE, 1000);
        ASSERT_TRUE(Control().ClearLog());
    }
    // The factory values in a record of their own, ready to be handed to Fill as a restore without
    // touching the program's preferences.
    static UserPrefs Defaults()
    {
        UserPrefs defaults;
        g_pAppData->m_prefs.GetDefaults(defaults);
        return defaults;
    }

    BOOL m_bSecure = FALSE;
    UserPrefs m_savedUser;
    // Changes must be made before Open, since Init is where a page receives them.
    PrefFlags flags;
    PrefApplyContext context;
    ShownUi ui;
};

// Each field comes from its own source: name, timer and alert from the modem, link from the
// registry. Switch mode 2 locks the link and leaves the timer editable.
TEST_F(VehicleOptions, AdvancedShowsWhatTheModemAndTheRegistryHold)
{
    ASSERT_TRUE(Control().Set("zj.deviceName", "Van 7"));
    ASSERT_TRUE(Control().Set("zj.ignitionSense", "45"));
    ASSERT_TRUE(Control().Set("pst.serviceAreaAlert", "1"));
    SetStartup("10.1.2.3", 2203, 2204);
    const struct {
        const char* mode;
        BOOL bLinkEditable;
    } rows[] = {{"0", TRUE}, {"2", FALSE}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        ASSERT_TRUE(Control().Set("zj.switchMode", row.mode));
        CPrefZjAdvanceModel page;
        Open(page);
        EXPECT_EQ("Van 7", std::string(page.m_strDeviceName));
        EXPECT_EQ("45", std::string(page.m_strTimer));
        EXPECT_EQ("10.1.2.3", std::string(page.m_strAddress));
        EXPECT_EQ("2203", std::string(page.m_strRemotePort));
        EXPECT_EQ("2204", std::string(page.m_strLocalPort));
        EXPECT_TRUE(page.m_bServiceAlert);
        EXPECT_TRUE(page.CanEditTimer());
        EXPECT_EQ(row.bLinkEditable, page.CanEditLink());
    }
}

// Each limit is tried on both sides, 240 accepted and 241 refused for the timer. A refusal must
// give exactly one message and no write at all, not even of the fields that were in order.
TEST_F(VehicleOptions, AdvancedRefusesValuesOutsideTheirLimitsAndWritesNothing)
{
    SetStartup("10.0.0.1", 2103, 2104);
    const struct {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*edit)(CPrefZjAdvanceModel&);
        const char* refusal;  // "" accepted
    } rows[] = {
        {"name of 34", [](CPrefZjAdvanceModel& p) { p.m_strDeviceName = CString('n', 34); },
         "Please enter no more than 33 characters."},
        {"name of 33", [](CPrefZjAdvanceModel& p) { p.m_strDeviceName = CString('n', 33); }, ""},
        {"remote port 10000", [](CPrefZjAdvanceModel& p) { p.m_strRemotePort = "10000"; },
         "Please enter an integer between 0 and 9999."},
        {"local port 10000", [](CPrefZjAdvanceModel& p) { p.m_strLocalPort = "10000"; },
         "Please enter an integer between 0 and 9999."},
        {"ports 9999", [](CPrefZjAdvanceModel& p) { p.m_strRemotePort = p.m_strLocalPort = "9999"; }, ""},
        {"timer 241", [](CPrefZjAdvanceModel& p) { p.m_strTimer = "241"; },
         "Please enter an integer between 0 and 240."},
        {"timer 240", [](CPrefZjAdvanceModel& p) { p.m_strTimer = "240"; }, ""},
        {"timer empty", [](CPrefZjAdvanceModel& p) { p.m_strTimer = ""; }, "Please enter a positive integer."},
        {"timer -1", [](CPrefZjAdvanceModel& p) { p.m_strTimer = "-1"; }, "Please enter a positive integer."},
        {"address of 16", [](CPrefZjAdvanceModel& p) { p.m_strAddress = "100.100.100.1000"; },
         "Please enter no more than 15 characters."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ui.m_shown.clear();
        // A new page for each row, so a refused value does not carry over to the next.
        CPrefZjAdvanceModel page;
        Open(page);
        // Sets the member directly, which by itself does not count as typing. Marking the fields
        // as edited afterwards is what makes Save check them.
        row.edit(page);
        // As the user types them.
        for (int field = 0; field < CPrefZjAdvanceModel::kFields; ++field)
            page.Edited((CPrefZjAdvanceModel::Field)field);
        BOOL bSaved = page.Save(g_pAppData->m_prefs.m_user, context);
        if (*row.refusal) {
            EXPECT_FALSE(bSaved);
            EXPECT_EQ(Strings{row.refusal}, ui.m_shown);
            EXPECT_EQ(Strings{}, Writes());
        } else {
            EXPECT_TRUE(bSaved);
            EXPECT_EQ(Strings{}, ui.m_shown);
            // Name, service alert, start-up link and ignition timer: an accepted save writes all
            // four, whichever field was changed.
            EXPECT_EQ(4u, Writes().size());
        }
    }
}

// A start-up link the user cannot correct (kept by another program, or
// locked by switch mode 2) goes back as it came and refuses nothing.
TEST_F(VehicleOptions, AdvancedChecksOnlyWhatTheUserTyped)
{
    // Port 20103 is above the page's limit of 9999, but it came from the registry and was not
    // typed.
    SetStartup("10.0.0.1", 20103, 2104);
    CPrefZjAdvanceModel page;
    Open(page);
    page.m_strDeviceName = "Van 7";
    page.Edited(CPrefZjAdvanceModel::DeviceName);
    EXPECT_TRUE(page.Save(g_pAppData->m_prefs.m_user, context));
    EXPECT_EQ(Strings{}, ui.m_shown);
    // Four writes, so the link went out with its large port instead of being left out.
    EXPECT_EQ(4u, Writes().size());
    EXPECT_EQ("Van 7", Control().Get("zj.deviceName"));
    EXPECT_TRUE(page.Validate().IsEmpty());
    // Once the field is typed in, the limit applies to it: 20104 is refused although 20103 passed.
    page.m_strRemotePort = "20104";
    page.Edited(CPrefZjAdvanceModel::RemotePort);
    EXPECT_EQ("Please enter an integer between 0 and 9999.", std::string(page.Validate()));
}

TEST_F(VehicleOptions, AdvancedSavesInOrderAndStopsAtTheFirstFailure)
{
    SetStartup("10.0.0.1", 2103, 2104);
    const Strings all = {"VyxSetZjDeviceName", "VyxPstSetServiceAreaAlert", "VyxSetZjStartupCfg",
                         "VyxSetZjIgnitionSense"};
    // Each round makes one more write succeed: 0 fails the first, 3 the last, and 4 fails none.
    for (size_t failing = 0; failing <= all.size(); ++failing) {
        SCOPED_TRACE(failing);
        CPrefZjAdvanceModel page;
        Open(page);
        // These fields were read successfully, so they are written even without being marked as
        // edited.
        page.m_strDeviceName = "Van 12";
        page.m_strTimer = "90";
        if (failing < all.size()) {
            ASSERT_TRUE(Control().Fail(all[failing], 1, 1));
        }
        BOOL bSaved = page.Save(g_pAppData->m_prefs.m_user, context);
        EXPECT_EQ(failing == all.size(), bSaved != FALSE);
        // The failing call is in the log as well, so round 1 expects two names: the device name
        // that succeeded and the alert that failed. In round 4 the minimum keeps the range at
        // four.
        Strings expected(all.begin(), all.begin() + (long)std::min(failing + 1, all.size()));
        EXPECT_EQ(expected, Writes());
    }
    EXPECT_EQ("Van 12", Control().Get("zj.deviceName"));
    EXPECT_EQ("90", Control().Get("zj.ignitionSense"));
}

// A value that could not be read must not overwrite the modem's own with whatever the page happens
// to hold. Typing it or restoring defaults gives the page a real value, and then it is written.
// The other fields go out in either case.
TEST_F(VehicleOptions, AdvancedWritesAFailedReadBackOnlyWhenTypedOrRestored)
{
    enum Action { Nothing, Typed, Restored };
    const char kName[] = "VyxSetZjDeviceName";
    const char kStartup[] = "VyxSetZjStartupCfg";
    const char kTimer[] = "VyxSetZjIgnitionSense";
    const struct {
        const char* what;
        // Names the read that fails. With "" no call fails; the link has no source because the
        // registry key is absent.
        const char* failRead;  // "" the start-up key is missing instead
        Action action;
        Strings writes;        // besides the service alert, always written
        const char* field;
        const char* expected;  // the modem's value after the save
    } rows[] = {
        {"name unread", "VyxGetZjDeviceName", Nothing, {kStartup, kTimer}, "zj.deviceName", "ZJ Vesta"},
        {"name unread, typed", "VyxGetZjDeviceName", Typed, {kName, kStartup, kTimer}, "zj.deviceName", "Typed"},
        {"name unread, restored", "VyxGetZjDeviceName", Restored, {kName, kStartup, kTimer}, "zj.deviceName",
         "ZJVesta"},
        {"timer unread", "VyxGetZjIgnitionSense", Nothing, {kName, kStartup}, "zj.ignitionSense", "30"},
        {"timer unread, restored", "VyxGetZjIgnitionSense", Restored, {kName, kStartup, kTimer}, "zj.ignitionSense",
         "0"},
        {"no start-up key", "", Nothing, {kName, kTimer}, "zj.startup.localPort", "2999"},
        {"no start-up key, restored", "", Restored, {kName, kStartup, kTimer}, "zj.startup.localPort", "2104"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Earlier rows may have written to the modem, so each row starts again from known values.
        // Local port 2999 differs from the registry's 2104, which shows whether the link was
        // written.
        ASSERT_TRUE(Control().Set("zj.deviceName", "ZJ Vesta"));
        ASSERT_TRUE(Control().Set("zj.ignitionSense", "30"));
        ASSERT_TRUE(Control().Set("zj.startup.localPort", "2999"));
        sessiontest::RemoveStartupKey();
        // The failure is set before the page is opened, since the reads happen there.
        if (*row.failRead) {
            SetStartup("10.0.0.1", 2103, 2104);
            ASSERT_TRUE(Control().Fail(row.failRead, 1, 1));
        }
        CPrefZjAdvanceModel page;
        Open(page);
        if (row.action == Typed) {
            page.m_strDeviceName = "Typed";
            page.Edited(CPrefZjAdvanceModel::DeviceName);
        } else if (row.action == Restored) {
            // Nothing is pending after a plain read. Restoring sets the need to apply, and the
            // successful save at the end of the row clears it.
            EXPECT_FALSE(page.NeedsApply());
            page.Fill(Defaults(), TRUE, 1000);
            EXPECT_TRUE(page.NeedsApply()) << "restored defaults make OK apply";
        }
        EXPECT_TRUE(page.Save(g_pAppData->m_prefs.m_user, context));
        Strings writes;
        // The alert is written in each row whatever was read, so it is dropped here to keep the
        // table to the fields that vary.
        for (const std::string& name : Writes())
            if (name != "VyxPstSetServiceAreaAlert")
                writes.push_back(name);
        EXPECT_EQ(row.writes, writes);
        EXPECT_EQ(row.expected, Control().Get(row.field));
        EXPECT_FALSE(page.NeedsApply());
    }
}

// The five values travel in one block, so a save is a single write and any field the page failed
// to carry over would be lost.
TEST_F(VehicleOptions, NetworkBlockRoundTrip)
{
    const char* const fields[] = {"zj.net.fallbackInterval", "zj.net.inactivityInterval", "zj.net.recoveryAction",
                                  "zj.net.operatingMode", "zj.net.barredServices"};
    const char* const values[] = {"45", "120", "1", "0", "3"};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Control().Set(fields[i], values[i]));
    CPrefZjFallbackModel page;
    Open(page);
    EXPECT_EQ("45", std::string(page.m_strInterval));
    EXPECT_EQ("120", std::string(page.m_strInactivity));
    EXPECT_EQ(1, page.m_nRecovery);
    EXPECT_EQ(0, page.m_nOperatingMode);
    EXPECT_EQ(3, page.m_nBarred);
    EXPECT_TRUE(page.CanEditModeAndInactivity());
    // Saving without an edit still writes the block, and each value must come back as it was.
    EXPECT_TRUE(page.Save(g_pAppData->m_prefs.m_user, context));
    EXPECT_EQ(Strings{"VyxSetZjNetworkConf"}, Writes());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(values[i], Control().Get(fields[i])) << fields[i];

    // Two of the five change in this second save; the inactivity interval of 120 has to survive
    // it.
    page.m_strInterval = "300";
    page.m_nOperatingMode = 1;
    EXPECT_TRUE(page.Save(g_pAppData->m_prefs.m_user, context));
    EXPECT_EQ("300", Control().Get("zj.net.fallbackInterval"));
    EXPECT_EQ("1", Control().Get("zj.net.operatingMode"));
    EXPECT_EQ("120", Control().Get("zj.net.inactivityInterval"));
}

TEST_F(VehicleOptions, NetworkRefusesItsLimitsAndSkipsABlockItNeverRead)
{
    // Both intervals are set in each row, but just one is out of range, so the single message
    // shows which check refused it. The last row takes the lowest interval with the highest
    // inactivity.
    const struct {
        const char* what;
        const char* interval;
        const char* inactivity;
        const char* refusal;
    } rows[] = {
        {"interval 0", "0", "2", "Please enter an integer between 1 and 300."},
        {"interval 301", "301", "2", "Please enter an integer between 1 and 300."},
        {"inactivity 1", "1", "1", "Please enter an integer between 2 and 3600."},
        {"inactivity 3601", "300", "3601", "Please enter an integer between 2 and 3600."},
        {"limits", "1", "3600", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ui.m_shown.clear();
        CPrefZjFallbackModel page;
        Open(page);
        page.m_strInterval = row.interval;
        page.m_strInactivity = row.inactivity;
        // An empty refusal means the save must succeed, so both sides of the comparison are
        // reduced to true or false.
        EXPECT_EQ(*row.refusal == 0, page.Save(g_pAppData->m_prefs.m_user, context) != FALSE);
        EXPECT_EQ(*row.refusal ? Strings{row.refusal} : Strings{}, ui.m_shown);
        EXPECT_EQ(*row.refusal ? Strings{} : Strings{"VyxSetZjNetworkConf"}, Writes());
    }

    // Unread, the page keeps its construction values (interval 0) and
    // writes nothing; restored, it writes the defaults.
    ASSERT_TRUE(Control().Fail("VyxGetZjNetworkConf", 1, 1));
    CPrefZjFallbackModel page;
    Open(page);
    EXPECT_FALSE(page.CanEdit());
    // 0 lies outside the range of 1 to 300, yet the save below raises no message: a block that was
    // never read is neither checked nor written.
    EXPECT_EQ("0", std::string(page.m_strInterval));
    ui.m_shown.clear();
    EXPECT_TRUE(page.Save(g_pAppData->m_prefs.m_user, context));
    EXPECT_EQ(Strings{}, Writes());
    EXPECT_EQ(Strings{}, ui.m_shown);
    // Restoring fills every field of the block, which makes it fit to write in spite of the failed
    // read.
    page.Fill(Defaults(), TRUE, 1000);
    EXPECT_TRUE(page.Save(g_pAppData->m_prefs.m_user, context));
    EXPECT_EQ(Strings{"VyxSetZjNetworkConf"}, Writes());
    // The default inactivity of 2 is also the lowest value the page accepts.
    EXPECT_EQ("60", Control().Get("zj.net.fallbackInterval"));
    EXPECT_EQ("2", Control().Get("zj.net.inactivityInterval"));
    EXPECT_EQ("1", Control().Get("zj.net.recoveryAction"));
    EXPECT_EQ("0", Control().Get("zj.net.operatingMode"));
    EXPECT_EQ("0", Control().Get("zj.net.barredServices"));
}

TEST_F(VehicleOptions, RemoteAccessModesOneAndTwoLockModeAndInactivity)
{
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        // Set before Open, because the page takes its flags in Init. Modes 0 and 3 leave the
        // operating mode and inactivity interval open; 1 and 2 lock them while the page as a whole
        // stays editable.
        flags.nRemoteAccessMode = mode;
        CPrefZjFallbackModel page;
        Open(page);
        EXPECT_TRUE(page.CanEdit());
        EXPECT_EQ(mode != 1 && mode != 2, page.CanEditModeAndInactivity() != FALSE);
    }
}

// Restoring defaults would normally make both pages write, so it is the hardest case for the lock.
// Save still returns TRUE: having nothing it may write is not a failure.
TEST_F(VehicleOptions, NonAdministratorsUnderSecureConfigurationChangeNothing)
{
    SetStartup("10.0.0.1", 2103, 2104);
    flags.bSecureConfig = TRUE;
    flags.bAdministrator = FALSE;
    EXPECT_FALSE(flags.ShowsVehiclePages());
    CPrefZjAdvanceModel advanced;
    CPrefZjFallbackModel network;
    Open(advanced);
    Open(network);
    advanced.Fill(Defaults(), TRUE, 1000);
    network.Fill(Defaults(), TRUE, 1000);
    EXPECT_FALSE(advanced.CanEditSecured());
    EXPECT_TRUE(advanced.Save(g_pAppData->m_prefs.m_user, context));
    EXPECT_TRUE(network.Save(g_pAppData->m_prefs.m_user, context));
    EXPECT_EQ(Strings{}, Writes());

    // The user is still no administrator; switching off the secure configuration is enough to show
    // the pages.
    flags.bSecureConfig = FALSE;
    EXPECT_TRUE(flags.ShowsVehiclePages()) << "without secure configuration everyone sees them";
}

// The stored record, byte for byte: texts that fill their fields to the
// last place before the zero, and every byte the dialog does not set zero.
TEST_F(VehicleOptions, UserProfileStoresItsRecordByteForByte)
{
    // Each of these starts at a value the store must change: unused from 7 to 0, flag from 0 to 1,
    // packetData from 1 to 0. A byte left as it was would be noticed.
    ASSERT_TRUE(Control().Set("zj.cnx4.unused", "7"));
    ASSERT_TRUE(Control().Set("zj.cnx4.flag", "0"));
    ASSERT_TRUE(Control().Set("zj.cnx4.packetData", "1"));
    CUserProfileForm form;
    ASSERT_TRUE(form.Load(1000));
    form.m_strName = "Fallback";
    form.m_strUser = CString('u', 32);
    form.m_strPassword = CString('p', 31);
    form.m_strDialString = CString('d', 33);

    // The text fields follow one another without gaps: name at 14, user at 45, password at 118 and
    // dial string at 150, ending at 184. That gives the password 32 bytes for 31 characters and a
    // zero, and the dial string 34 for 33 and a zero. The first byte holds the size of the record.
    unsigned char expected[184] = {};
    expected[0] = 184;
    expected[8] = 4;
    expected[12] = 1;
    // Copied without a closing zero; the cleared array already supplies it.
    memcpy(expected + 14, "Fallback", 8);
    memset(expected + 45, 'u', 32);
    memset(expected + 118, 'p', 31);
    memset(expected + 150, 'd', 33);
    VYX_STRUCT_ZjVestaCnxSetup block;
    // Filled with a pattern first, so a byte that BuildBlock forgot to set shows up as 0xCC
    // instead of passing as zero by chance.
    memset(&block, 0xCC, sizeof block);
    form.BuildBlock(&block);
    EXPECT_EQ(0, memcmp(expected, &block, sizeof expected));
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&block);
    // The comparison above says only that the records differ. Listing bytes 4 to 13 as numbers
    // lets a failure show which one.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 4, 0, 0, 0, 1, 0}), std::vector<int>(bytes + 4, bytes + 14));

    // Has to come after Load: the name of the read, VyxGetZjVestaCnxSetup, contains "Set" and
    // would be counted by Writes.
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_EQ(CUserProfileForm::Saved, form.Store(1000));
    EXPECT_EQ(Strings{"VyxSetZjVestaCnxSetup"}, Writes());
    EXPECT_EQ("0", Control().Get("zj.cnx4.unused"));
    EXPECT_EQ("1", Control().Get("zj.cnx4.flag"));
    EXPECT_EQ("0", Control().Get("zj.cnx4.packetData"));
    EXPECT_EQ(std::string(31, 'p'), Control().Get("zj.cnx4.password"));
    EXPECT_EQ(std::string(33, 'd'), Control().Get("zj.cnx4.dialString"));
    EXPECT_EQ(std::string(32, 'u'), Control().Get("zj.cnx4.user"));
    // The neighbouring set-up must stay empty, which shows that the number in the record sent the
    // write to the right place.
    EXPECT_EQ("", Control().Get("zj.cnx3.name")) << "set-up 4 only";
}

TEST_F(VehicleOptions, UserProfileTextsStayWithinTheirFields)
{
    // A text longer than the dialog allows is cut to its limit, not to its
    // field's end.
    CUserProfileForm form;
    // Of 40 characters 30 are kept for the name and 31 for the password, each followed by a zero,
    // so both can be read back as ordinary strings.
    form.m_strName = CString('n', 40);
    form.m_strPassword = CString('p', 40);
    VYX_STRUCT_ZjVestaCnxSetup block;
    form.BuildBlock(&block);
    EXPECT_EQ(std::string(30, 'n'), std::string(block.szName));
    EXPECT_EQ(std::string(31, 'p'), std::string(block.szPassword));
    // A text never set is stored as an empty string, even though the block was not cleared by the
    // caller.
    EXPECT_EQ("", std::string(block.szDialString));

    // A field read without its zero ends at the field's end.
    char field[8];
    // No zero anywhere in the field: FieldText must stop after 8 characters by the size it is
    // given. With a zero at place 3 it stops there and ignores the rest.
    memset(field, 'x', sizeof field);
    EXPECT_EQ(std::string(8, 'x'), std::string(CUserProfileForm::FieldText(field, sizeof field)));
    field[3] = 0;
    EXPECT_EQ("xxx", std::string(CUserProfileForm::FieldText(field, sizeof field)));

    // The user field is 73 bytes long, so 72 characters is the most it holds with its zero. Load
    // must return them whole.
    ASSERT_TRUE(Control().Set("zj.cnx4.user", std::string(72, 'u')));
    ASSERT_TRUE(form.Load(1000));
    EXPECT_EQ(std::string(72, 'u'), std::string(form.m_strUser));
}

TEST_F(VehicleOptions, UserProfileRefusesAnEmptyLabelAndReportsAFailedWrite)
{
    CUserProfileForm form;
    ASSERT_TRUE(Control().ClearLog());
    // The empty label is refused before the modem is called, so the log stays empty.
    EXPECT_EQ(CUserProfileForm::NoName, form.Store(1000));
    EXPECT_EQ(Strings{}, Writes());
    form.m_strName = "Spare";
    // With the label filled in, the same call gets as far as the write, and the result tells a
    // failed write apart from a missing name.
    ASSERT_TRUE(Control().Fail("VyxSetZjVestaCnxSetup", 1, 1));
    EXPECT_EQ(CUserProfileForm::WriteFailed, form.Store(1000));
    ASSERT_TRUE(Control().Fail("VyxGetZjVestaCnxSetup", 1, 1));
    // A new form, so that an empty name afterwards shows the failed read put nothing into it.
    CUserProfileForm unread;
    EXPECT_FALSE(unread.Load(1000));
    EXPECT_TRUE(unread.m_strName.IsEmpty());
}

}  // namespace
