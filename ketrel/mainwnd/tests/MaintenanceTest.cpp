// The maintenance operations against the simulated modem: the lock and its
// codes, the voice-mail number, the debug file switch, and the clock that
// a network time may set.
#include <gtest/gtest.h>

#include <algorithm>

#include "CommandsTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "mainwnd/DlgKetrel.h"
#include "mainwnd/NetworkClock.h"
#include "mainwnd/ServiceCodes.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;

// Drives the main window's maintenance operations and compares their traces: the flags in the
// window and its connection manager, the simulated modem's values through Control(), and the
// program's text in Log(). Tests set a starting state on the side they need, run one operation and
// read the results back. Unlock scripts the user's answer before it sends the command, and notes
// how the code entry was set up while the prompt is open. The NetworkClock tests at the end need
// no window and call the date rule and the refusal flag directly.
class Maintenance : public MainWindowTest {
protected:
    // The Unlock command answered with the code.
    std::vector<std::string> Unlock(const std::string& code, int button = IDOK, const char* photo = "")
    {
        Answer answer;
        answer.caption = "Authentication";
        answer.entry = code;
        answer.button = button;
        answer.photo = photo;
        // The entry's style and limit are read here because the control is gone once the prompt
        // closes.
        answer.look = [this](HWND prompt) {
            m_nEntryStyle = GetWindowLongA(GetDlgItem(prompt, IDC_CODE_ENTRY), GWL_STYLE);
            m_nLimit = (UINT)SendDlgItemMessageA(prompt, IDC_CODE_ENTRY, EM_GETLIMITTEXT, 0, 0);
        };
        User user({answer});
        Command(ID_TOOLS_UNLOCK);
        return user.Finish();
    }

    // Each prompt overwrites these two values, so they describe the latest Unlock.
    LONG m_nEntryStyle = 0;
    UINT m_nLimit = 0;
};

TEST_F(Maintenance, UnlockTakesOnlyTheModemsCode)
{
    ASSERT_TRUE(Control().Set("lock.status", "1"));
    // The lock is known on both sides, so the manager's flag has to match the modem's status
    // before the first attempt.
    s_dlg->m_pConnMgr->m_bModemLocked = TRUE;
    // Wrong code, right code cancelled, empty code, then the right code with OK. The success comes
    // last because it clears the lock that the earlier rows need to start from.
    const struct {
        const char* code;
        int button;
        bool unlocked;
    } cases[] = {{"1111", IDOK, false}, {"1234", IDCANCEL, false}, {"", IDOK, false}, {"1234", IDOK, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.button);
        std::vector<std::string> seen = Unlock(c.code, c.button, c.unlocked ? "lock-code-prompt" : "");
        // Exactly one prompt per command: a wrong code does not bring up a second one.
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ("Please enter your 4-digit lock code", seen[0]);
        EXPECT_TRUE(m_nEntryStyle & ES_PASSWORD);
        EXPECT_TRUE(m_nEntryStyle & ES_NUMBER);
        EXPECT_EQ(4u, m_nLimit);
        EXPECT_EQ(!c.unlocked, s_dlg->m_pConnMgr->m_bModemLocked != 0);
        EXPECT_EQ(c.unlocked ? "0" : "1", Control().Get("lock.status"));
        // Automatic connection must stay enabled whatever the outcome of the attempt.
        EXPECT_TRUE(s_dlg->m_pConnMgr->m_bAutoConnectEnabled);
    }
    // The code must not reach the log, even after it was accepted.
    EXPECT_EQ(std::string::npos, Log().find("1234"));
}

TEST_F(Maintenance, LockSendsTheLockRequestCodeSetting)
{
    ASSERT_TRUE(s_dlg->LockPhone());
    EXPECT_TRUE(s_dlg->m_pConnMgr->m_bModemLocked);
    EXPECT_EQ("1", Control().Get("lock.status"));

    // A request code the modem does not know leaves it unlocked.
    ASSERT_TRUE(Control().Set("lock.status", "0"));
    // The successful lock above left the flag TRUE. Without this reset the check after the refused
    // lock could not tell a flag left alone from one set wrongly.
    s_dlg->m_pConnMgr->m_bModemLocked = FALSE;
    SetCarrierSetting(CServiceCodes::kLockRequestValue, "4321");
    EXPECT_FALSE(s_dlg->LockPhone());
    EXPECT_FALSE(s_dlg->m_pConnMgr->m_bModemLocked);
    EXPECT_EQ("0", Control().Get("lock.status"));
    // A refused code is kept out of the log as well.
    EXPECT_EQ(std::string::npos, Log().find("4321"));
}

// The user's own number goes before the carrier's dial string: with both set, "5551000" wins over
// "*86". With neither, carrier 2 gets the modem's number, while carrier 1 gets an empty string.
TEST_F(Maintenance, VoiceMailNumberComesFromTheFirstSourceThatHasOne)
{
    PriValues& pri = g_pAppData->m_prefs.m_pri;
    UserPrefs& user = g_pAppData->m_prefs.m_user;
    const struct {
        int carrier;
        const char* mine;
        const char* carriers;
        const char* expected;
    } cases[] = {
        {1, "5551000", "*86", "5551000"},
        {5, "", "*86", "*86"},
        {2, "", "", "2065550123"},  // carrier 2 falls back to the modem's own number
        {1, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        pri.m_nCarrierId = c.carrier;
        user.m_strVoiceMail = c.mine;
        pri.m_strVoiceMailDialString = c.carriers;
        EXPECT_STREQ(c.expected, s_dlg->DialVoiceMail());
    }
}

TEST_F(Maintenance, VoiceMailGivesUpOnTheModemsNumberAfterFiveFailedReads)
{
    g_pAppData->m_prefs.m_pri.m_nCarrierId = 2;
    g_pAppData->m_prefs.m_user.m_strVoiceMail = "";
    g_pAppData->m_prefs.m_pri.m_strVoiceMailDialString = "";
    // The first 5 is the error code that the log line repeats, the second the number of calls that
    // fail. A sixth read would succeed and return a number, so the empty result shows that the
    // reading stopped after five.
    ASSERT_TRUE(Control().Fail("VyxGetPhoneNumber", 5, 5));
    size_t before = Log().size();
    EXPECT_STREQ("", s_dlg->DialVoiceMail());
    std::string added = Log().substr(before);
    size_t failures = 0;
    // Each search starts one character past the last match, so every logged failure is counted
    // once.
    for (size_t at = added.find("Get PhoneNumber failed: 5"); at != std::string::npos;
         at = added.find("Get PhoneNumber failed: 5", at + 1))
        failures++;
    EXPECT_EQ(5u, failures);
}

TEST_F(Maintenance, DebugFileCountsAsOpenOnlyWhenItOpened)
{
    CObjConnMgr* pMgr = s_dlg->m_pConnMgr;
    s_dlg->m_bDebugFileOpen = false;
    // Before the session is usable the key closes the file.
    pMgr->m_nState = CObjConnMgr::StateNoSession;
    s_dlg->ToggleDebugFile();
    EXPECT_FALSE(s_dlg->m_bDebugFileOpen);

    pMgr->m_nState = CObjConnMgr::StateIdle;
    // Error 7 is set for one call only: this toggle fails and leaves the flag false, the next one
    // opens the file and the one after closes it.
    ASSERT_TRUE(Control().Fail("VyxApiOpenDebugFile", 7, 1));
    s_dlg->ToggleDebugFile();
    EXPECT_FALSE(s_dlg->m_bDebugFileOpen);
    EXPECT_NE(std::string::npos, Log().find("OpenDbgFile failed 7"));

    s_dlg->ToggleDebugFile();
    EXPECT_TRUE(s_dlg->m_bDebugFileOpen);
    s_dlg->ToggleDebugFile();
    EXPECT_FALSE(s_dlg->m_bDebugFileOpen);
}

TEST_F(Maintenance, ClockIsSetOnlyWhenAskedAndNeverToATimeBeforeTheProgram)
{
    // A time the clock would take is never tried here: the test machine's
    // clock is not the test's to change.
    ASSERT_TRUE(Control().Set("time.fixed", "1980-01-06 00:00:00"));
    g_pAppData->m_prefs.m_user.m_nUpdateTime = 0;
    // This clears the modem's record of calls, which is separate from the program's log that Log()
    // returns.
    ASSERT_TRUE(Control().ClearLog());
    s_dlg->SetTimeFromNetwork();
    std::vector<std::string> calls = Control().Log();
    auto asksTime = [](const std::string& line) { return line.find("VyxGetSystemTime(") != std::string::npos; };
    // With the setting at 0 the modem is not even asked for the time.
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), asksTime));

    g_pAppData->m_prefs.m_user.m_nUpdateTime = 1;
    size_t before = Log().size();
    s_dlg->SetTimeFromNetwork();
    std::string added = Log().substr(before);
    // Of the three possible log lines only the refusal may appear. The success or failure line
    // would mean that setting the system clock had been attempted.
    EXPECT_NE(std::string::npos, added.find("Network time from 1980 is older than the program; clock left alone"));
    EXPECT_EQ(std::string::npos, added.find("Set system time successful!"));
    EXPECT_EQ(std::string::npos, added.find("Failed to set CDMA time"));
    g_pAppData->m_prefs.m_user.m_nUpdateTime = 0;
}

TEST_F(Maintenance, CarrierIdReadIsLoggedEitherWay)
{
    const struct {
        bool fail;
        const char* logged;
    } cases[] = {{false, "CarrierID 1"}, {true, "GetCarrierID failed 5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        if (c.fail) {
            ASSERT_TRUE(Control().Fail("VyxGetCarrierID", 5, 1));
        }
        // Only the text added by this read is searched, so an earlier line with the same words
        // cannot satisfy the check.
        size_t before = Log().size();
        s_dlg->ReadCarrierId();
        EXPECT_NE(std::string::npos, Log().substr(before).find(c.logged));
    }
}

// The build day itself is accepted and the day before it refused. The year counts before the month
// and the month before the day: 2027-1-1 passes despite its smaller month and day, and 2026-11-30
// fails although 30 is more than 17.
TEST(NetworkClock, ATimeBeforeTheBuildDayIsRefused)
{
    SYSTEMTIME build = {};
    build.wYear = 2026;
    build.wMonth = 12;
    build.wDay = 17;
    const struct {
        WORD year, month, day;
        bool accepted;
    } cases[] = {
        {2026, 12, 17, true}, {2026, 12, 18, true}, {2027, 1, 1, true},    {2026, 12, 16, false},
        {2026, 11, 30, false}, {1980, 1, 6, false}, {2025, 12, 31, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        SYSTEMTIME time = {};
        time.wYear = c.year;
        time.wMonth = c.month;
        time.wDay = c.day;
        EXPECT_EQ(c.accepted, CNetworkClock::IsAcceptable(time, build));
    }
    // The program's own date can only be checked for a plausible range, since no fixed value holds
    // for every build.
    SYSTEMTIME own = CNetworkClock::BuildDate();
    EXPECT_GE(own.wYear, 2024);
    EXPECT_TRUE(own.wMonth >= 1 && own.wMonth <= 12);
}

TEST(NetworkClock, TheSystemsRefusalIsReportedOncePerRun)
{
    // The flag outlives a single test, so it is reset first. The first call then answers true and
    // uses it up, and later calls answer false until the next reset.
    CNetworkClock::ResetPrivilegeRefusal();
    EXPECT_TRUE(CNetworkClock::FirstPrivilegeRefusal());
    EXPECT_FALSE(CNetworkClock::FirstPrivilegeRefusal());
    EXPECT_FALSE(CNetworkClock::FirstPrivilegeRefusal());
}

}  // namespace
