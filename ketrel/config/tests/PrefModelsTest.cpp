// The Options dialog's decisions without windows, against a simulated modem
// and the user's preference key in the registry: what each page reads and
// writes, in which order, and when OK, Apply, Cancel and Restore Defaults
// touch the modem and the registry.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "ModemTestSupport.h"
#include "app/AppData.h"
#include "app/RegNames.h"
#include "config/PrefConnModel.h"
#include "config/PrefDialogModel.h"
#include "config/PrefScreenModel.h"
#include "config/PrefSecurityModel.h"
#include "config/PrefSmsModel.h"
#include "config/PrefSoundModel.h"
#include "config/PrefVoiceModel.h"
#include "resource.h"

namespace {

using Strings = std::vector<std::string>;

// Most methods add a text to m_calls, so a test can compare both what the window was asked and in
// which order. IsCallActive and LockPhone leave no trace there: the first answers from m_bCall,
// the second grants the lock.
class FakeMain : public IPrefMainWindow {
public:
    BOOL IsCallActive() override { return m_bCall; }
    BOOL PostOutlookSync() override
    {
        m_calls.push_back("outlook");
        return TRUE;
    }
    void SetTimeFromNetwork() override { m_calls.push_back("clock"); }
    void SetApplyIndicators(BOOL bAutoAnswer, BOOL bSoundOff) override
    {
        // The two flags are printed side by side as numbers, so with auto answer and sound-off
        // both FALSE the entry reads "indicators 00".
        m_calls.push_back("indicators " + std::to_string(bAutoAnswer) + std::to_string(bSoundOff));
    }
    void RefreshAfterApply() override { m_calls.push_back("refresh"); }
    void ResetConnState() override { m_calls.push_back("reset state"); }
    void SetContinuousDtmf(BOOL b) override { m_calls.push_back("continuous " + std::to_string(b)); }
    void VoiceMailCleared() override { m_calls.push_back("vm cleared"); }
    void StartUpdateCheck() override { m_calls.push_back("update check"); }
    bool LockPhone() override { return true; }
    BOOL m_bCall = FALSE;
    Strings m_calls;
};

// Answers questions and prompts from scripts; records what was shown.
class FakeUi : public IPrefUi {
public:
    // The question is recorded before the answer is chosen, so unscripted questions show up in
    // m_asked too. With no answers left the result is IDOK, which lets a test ignore plain
    // messages; a test of a real choice has to script IDYES, IDNO or IDCANCEL.
    int Ask(UINT nStringId, UINT) override
    {
        m_asked.push_back(nStringId);
        if (m_answers.empty())
            return IDOK;
        int n = m_answers.front();
        m_answers.pop_front();
        return n;
    }
    void Inform(const CString& strText) override { m_shown.push_back((LPCSTR)strText); }
    // Takes one scripted entry per prompt, so a page that asks again after a bad entry gets the
    // next one. An empty script and the entry "<cancel>" both act as the user cancelling, and
    // strEntry is then left as it was.
    BOOL PromptCode(UINT, UINT nPromptId, BOOL, BOOL, int, CString& strEntry) override
    {
        m_prompts.push_back(nPromptId);
        if (m_entries.empty())
            return FALSE;
        std::string entry = m_entries.front();
        m_entries.pop_front();
        if (entry == "<cancel>")
            return FALSE;
        strEntry = entry.c_str();
        return TRUE;
    }
    std::deque<int> m_answers;
    std::deque<std::string> m_entries;
    std::vector<UINT> m_asked;
    std::vector<UINT> m_prompts;
    Strings m_shown;
};

// Expected messages are taken from the string resources at run time, so rewording a string does
// not break the tests that compare it.
std::string Load(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return (LPCSTR)text;
}

std::string GroupKey(const char* group)
{
    return std::string(kRegPrefBase) + "\\" + group;
}

// False stands for a missing key, a missing value, a value that isn't a DWORD or one too large for
// it. That lets callers tell "not saved" from "saved as 0". Callers that check the number start
// their variable at a different one, so a match has to come from the registry.
bool ReadDword(const char* group, const char* name, DWORD* value)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, GroupKey(group).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = sizeof *value;
    LONG rc = RegQueryValueExA(key, name, NULL, &type, (BYTE*)value, &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && type == REG_DWORD;
}

// Shared by the clean-up and by AnyUserValue. A group absent from this list would be left behind
// between tests and would also go unnoticed by the checks that nothing was saved.
const char* const kUserGroups[] = {"Display", "Data", "General", "Network", "Security", "SMS", "Sound", "Voice", "NAM"};

// Deletes the keys with their subkeys. The result is ignored because a key that does not exist is
// the usual case on a clean start.
void RemoveUserGroups()
{
    for (const char* group : kUserGroups)
        SHDeleteKeyA(HKEY_CURRENT_USER, GroupKey(group).c_str());
}

// Counts values rather than keys, so a group key that was created but left empty still passes as
// nothing saved.
bool AnyUserValue()
{
    for (const char* group : kUserGroups) {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, GroupKey(group).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        DWORD values = 0;
        // If the query fails, values keeps its 0 and the group counts as empty.
        RegQueryInfoKeyA(key, NULL, NULL, NULL, NULL, NULL, NULL, &values, NULL, NULL, NULL, NULL);
        RegCloseKey(key);
        if (values)
            return true;
    }
    return false;
}

// The preferences live in the program-wide g_pAppData and in the registry, so the fixture copies
// the former, clears the latter and undoes both afterwards. Tests change flags, User() or the
// simulated modem first and then call OpenDialog, which fills the page members they inspect.
class PrefModels : public commandstest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        RemoveUserGroups();
        ASSERT_NE(nullptr, g_pAppData) << "the main window's application data";
        // The three copies have to be taken before the lines below alter the defaults and the
        // carrier data; TearDown writes them back for the tests that follow.
        m_savedUser = User();
        m_savedPri = g_pAppData->m_prefs.m_pri;
        m_savedDefaults = g_pAppData->m_prefs.m_defaults;
        // A test before this one may have taken the defaults without voice.
        g_pAppData->m_prefs.m_defaults.m_nAnsCall = 0;
        flags.bVoice = TRUE;
        flags.bCallLog = TRUE;
        flags.bCircuitData = TRUE;
        flags.bFax = TRUE;
        flags.nCarrierId = 1;
        // The carrier is held twice, in the flags handed to the pages and in the application's own
        // data. Tests that switch carrier set both, so the two do not disagree.
        g_pAppData->m_prefs.m_pri.m_nCarrierId = 1;
        g_pAppData->m_prefs.m_pri.m_bVoice = 1;
        // Comes after the carrier, voice and m_nAnsCall settings, and gives the user's set a known
        // start so that a test needs to assign just the fields it is about.
        g_pAppData->m_prefs.GetDefaults(g_pAppData->m_prefs.m_user);
    }
    void TearDown() override
    {
        // The preferences go back while the application data is still there, so the base class is
        // torn down last.
        User() = m_savedUser;
        g_pAppData->m_prefs.m_pri = m_savedPri;
        g_pAppData->m_prefs.m_defaults = m_savedDefaults;
        RemoveUserGroups();
        MainWindowTest::TearDown();
    }
    // The library calls since the last ClearLog, as
    // "Name(arguments; t=...)", without their results.
    Strings Calls(const char* prefix = "Vyx")
    {
        Strings calls;
        for (const std::string& line : Control().Log()) {
            // A log line may have text before the function name; lines that name no library
            // function are skipped.
            size_t from = line.find("Vyx");
            if (from == std::string::npos)
                continue;
            // Cuts the result off: a line holding "VyxSetTtyOption(1; t=3000) -> 0" yields
            // "VyxSetTtyOption(1; t=3000)". Without an arrow, find gives npos and substr simply
            // runs to the end of the line.
            std::string call = line.substr(from, line.find(" ->", from) - from);
            if (call.compare(0, strlen(prefix), prefix) == 0)
                calls.push_back(call);
        }
        return calls;
    }
    // Calls that change the modem.
    Strings Writes()
    {
        // Picks calls by the verbs in their text, with case: "VyxPstSetAutoRedial" is listed,
        // while a name containing a lower-case "set", as in "Headset", is not. A modem function
        // that changes something under another verb has to be added here before the tests can
        // notice it.
        Strings writes;
        for (const std::string& call : Calls())
            if (call.find("Set") != std::string::npos || call.find("Reset") != std::string::npos ||
                call.find("Clear") != std::string::npos || call.find("Change") != std::string::npos)
                writes.push_back(call);
        return writes;
    }
    UserPrefs& User() { return g_pAppData->m_prefs.m_user; }
    // A dialog with every page this issue builds, the Security page too.
    void OpenDialog()
    {
        // The pages are fixture members and outlive the dialog, so a second OpenDialog in a loop
        // reuses them along with whatever change bits they still hold. Tests that loop clear those
        // bits themselves.
        pDialog.reset(new CPrefDialogModel(g_pAppData->m_prefs, main, ui));
        pDialog->SetFlags(flags);
        pDialog->SetTimeout(1000);
        // The list type is spelled out because the addresses have different page types, from which
        // no common element type can be deduced. The order matters too: the expected call lists
        // show the connection page's writes first, then the volume, then the voice page's.
        for (CPrefPage* page : std::initializer_list<CPrefPage*>{&conn, &screen, &sms, &security, &sound, &voice})
            pDialog->AddPage(page);
        pDialog->InitPages();
        pDialog->Open();
        // Drops the reads made while opening, so that Calls and Writes report what the test itself
        // sets off.
        ASSERT_TRUE(Control().ClearLog());
    }

    UserPrefs m_savedUser;
    PriValues m_savedPri;
    UserPrefs m_savedDefaults;
    PrefFlags flags;
    FakeMain main;
    FakeUi ui;
    CPrefConnModel conn;
    CPrefScreenModel screen;
    CPrefSmsModel sms;
    CPrefSecurityModel security;
    CPrefSoundModel sound;
    CPrefVoiceModel voice;
    // Declared last so that it is destroyed first, while the pages, main and ui it was given still
    // exist.
    std::unique_ptr<CPrefDialogModel> pDialog;
};

// Modem and preferences are given conflicting values before the dialog opens, so each expectation
// shows which source won. Auto retry is 0 in the set but 30 seconds in the modem and comes out as
// index 3; volume is 1 against 5 and comes out as 5. The call log follows the set.
TEST_F(PrefModels, OpenReadsTheModemAndTakesDefaultsOnlyValuesFromTheModemNotTheSet)
{
    // The modem counts NAMs from 0 while the page keeps index 0 for Auto-Select, so modem value 1
    // becomes page index 2.
    ASSERT_TRUE(Control().Set("pst.selectNam", "1"));
    ASSERT_TRUE(Control().Set("voice.tty", "1"));
    ASSERT_TRUE(Control().Set("pst.autoRedialEnabled", "1"));
    ASSERT_TRUE(Control().Set("pst.autoRedialSeconds", "30"));
    ASSERT_TRUE(Control().Set("pst.minuteCallBeep", "1"));
    ASSERT_TRUE(Control().Set("dtmf.mode", "1"));
    // The three durations select a tone length together: 600, 350 and 200 are the row for index 2,
    // long.
    ASSERT_TRUE(Control().Set("dtmf.duration1", "600"));
    ASSERT_TRUE(Control().Set("dtmf.duration2", "350"));
    ASSERT_TRUE(Control().Set("dtmf.duration3", "200"));
    ASSERT_TRUE(Control().Set("audio.speakerVolume", "5"));
    ASSERT_TRUE(Control().Set("lock.autoLock", "1"));
    User().m_nCallLog = 3;
    User().m_nAutoRetry = 0;
    User().m_nVolume = 1;
    OpenDialog();
    EXPECT_EQ(2, conn.m_nNam) << "NAM 2";
    EXPECT_EQ(1, conn.m_nTty);
    EXPECT_EQ(1, conn.m_nSystem) << "preference 3 is Home Preferred";
    EXPECT_EQ(3, conn.m_nCallLog) << "from the set";
    EXPECT_EQ(3, voice.m_nAutoRetry) << "every 30 sec, from the modem";
    EXPECT_TRUE(voice.m_bMinuteAlert);
    EXPECT_EQ(2, voice.m_nDtmfLength) << "long";
    EXPECT_EQ(3, voice.m_nToneLevel);
    EXPECT_EQ(5, sound.m_nVolume) << "the modem's, not \"Volume\"";
    EXPECT_EQ(1, security.m_nLockSel);
    // The masks are or-ed, so a single stray bit in one of them fails the check. Filling a page
    // must not mark it as changed, or a plain OK would write to the modem.
    EXPECT_EQ(0u, conn.m_dwChanged | voice.m_dwChanged | screen.m_dwChanged | sms.m_dwChanged);
}

TEST_F(PrefModels, NamListFromTheModem)
{
    // The modem's keys count from 0, so nam1 is the entry shown as NAM 2, and its empty date gives
    // "(not used)". A failed date or number read turns both entries into "n/a" but keeps the list;
    // a failed VyxGetNamInfo leaves it empty, without even Auto-Select.
    const struct {
        const char* count;
        const char* date1;
        const char* failDate;  // a function made to fail, or ""
        Strings items;
    } rows[] = {
        {"1", "", "", {"Auto-Select", "NAM 1 - 2065550123"}},
        {"2", "", "", {"Auto-Select", "NAM 1 - 2065550123", "NAM 2 - (not used)"}},
        {"2", "2005/02/03", "VyxGetProvisioningDate", {"Auto-Select", "NAM 1 - n/a", "NAM 2 - n/a"}},
        {"2", "2005/02/03", "VyxGetMobileDirNum", {"Auto-Select", "NAM 1 - n/a", "NAM 2 - n/a"}},
        {"2", "", "VyxGetNamInfo", {}},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(Control().Set("nam.count", row.count));
        ASSERT_TRUE(Control().Set("nam1.activationDate", row.date1));
        if (*row.failDate) {
            ASSERT_TRUE(Control().Fail(row.failDate, 1));
        }
        CPrefConnModel page;
        page.Init(flags, 1000);
        Strings items;
        for (const CString& item : page.m_namItems)
            items.push_back((LPCSTR)item);
        EXPECT_EQ(row.items, items) << row.count << " " << row.failDate;
        // A fault left in place would spoil the next row's reads.
        ASSERT_TRUE(Control().ClearFaults());
    }
}

TEST_F(PrefModels, SystemSelectByCarrier)
{
    // The same preference means different things per carrier. With carrier 1 the list has two
    // items and preference 3 is index 1; with carrier 5 it has four and 3 is index 3. A preference
    // that the list does not offer, such as 4 for carrier 1 or 7 for carrier 5, gives -1.
    const struct {
        int carrier;
        const char* pref;
        size_t items;
        int selected;
    } rows[] = {
        {1, "2", 2, 0}, {1, "3", 2, 1}, {1, "4", 2, -1}, {5, "4", 4, 0}, {5, "5", 4, 1}, {5, "3", 4, 3}, {5, "7", 4, -1},
    };
    for (const auto& row : rows) {
        flags.nCarrierId = row.carrier;
        g_pAppData->m_prefs.m_pri.m_nCarrierId = row.carrier;
        ASSERT_TRUE(Control().Set("nam0.systemPref", row.pref));
        CPrefConnModel page;
        page.Init(flags, 1000);
        EXPECT_EQ(row.items, page.m_systemItems.size()) << row.carrier;
        EXPECT_EQ(row.selected, page.m_nSystem) << row.carrier << " " << row.pref;
        ASSERT_TRUE(Control().ClearLog());
        // Save acts on marked fields, so the bit is set even where the selection is -1: this shows
        // that the missing selection, not a missing bit, holds back the write.
        page.Mark(CPrefConnModel::kSystem);
        PrefApplyContext context;
        page.Save(User(), context);
        EXPECT_EQ(row.selected >= 0, !Calls("VyxPstSetSystemPref").empty()) << "unselected skips the write";
    }
}

// Page indexes are translated on the way out: NAM index 2 is sent as 1 and system index 0 as
// preference 2. The volume is in the list although nothing on the sound page was marked, because
// it goes along with every apply. The reset comes last, after the other pages have written.
TEST_F(PrefModels, GeneralSaveActsOnSetBitsInOrderWithTheirTimeouts)
{
    OpenDialog();
    conn.m_nNam = 2;
    conn.m_nSystem = 0;
    conn.m_nTty = 1;
    conn.m_nAnswer = 3;
    conn.m_bUpdateTime = TRUE;
    conn.m_nCallLog = 0;
    conn.Mark(CPrefConnModel::kNam | CPrefConnModel::kSystem | CPrefConnModel::kTty | CPrefConnModel::kAnswer |
              CPrefConnModel::kUpdateTime | CPrefConnModel::kCallLog);
    pDialog->Apply();
    EXPECT_EQ((Strings{"VyxSetAnswerState(3; t=0)", "VyxSetSelectNam(1; t=3000)", "VyxPstSetSystemPref(0, 2; t=3000)",
                       "VyxSetTtyOption(1; t=3000)", "VyxSetSpeakerVolume(3; t=3000)", "VyxResetModem(; t=0)"}),
              Writes())
        << "the answer state and the reset take no time-out";
    EXPECT_EQ(0, User().m_nCallLog);
    EXPECT_EQ(1, User().m_nUpdateTime);
    EXPECT_EQ((Strings{"clock", "indicators 00", "refresh", "reset state"}), main.m_calls);
    // Apply clears the bits it has handled, so a following OK does not repeat the writes.
    EXPECT_EQ(0u, conn.m_dwChanged);
    EXPECT_TRUE(ui.m_asked.empty()) << "no failure";
}

// One dialog serves the three rows, since Apply clears the bits of the row before. Rows one and
// three share NAM index 0, so the reset in the third can only come from the system preference.
TEST_F(PrefModels, AutoSelectNeedsNoResetButANamAndASystemPreferenceDo)
{
    const struct {
        int nam;
        DWORD bits;
        bool reset;
    } rows[] = {
        {0, CPrefConnModel::kNam, false},
        {1, CPrefConnModel::kNam, true},
        {0, CPrefConnModel::kSystem, true},
    };
    OpenDialog();
    for (const auto& row : rows) {
        ASSERT_TRUE(Control().ClearLog());
        conn.m_nNam = row.nam;
        conn.m_nSystem = 1;
        conn.Mark(row.bits);
        pDialog->Apply();
        EXPECT_EQ(row.reset, !Calls("VyxResetModem").empty()) << row.nam << " " << row.bits;
    }
}

TEST_F(PrefModels, FailedStepsDoNotStopTheNextAndTheFailureIsShownOnce)
{
    OpenDialog();
    // One fault on each of three pages, each followed by a step that must still be sent: the TTY
    // option after the NAM, the mute after the volume, the durations after the tone mode. Failed
    // calls are logged as well, so they appear among the expected writes.
    ASSERT_TRUE(Control().Fail("VyxSetSelectNam", 1));
    ASSERT_TRUE(Control().Fail("VyxSetSpeakerVolume", 1));
    ASSERT_TRUE(Control().Fail("VyxSetDtmfMode", 1));
    conn.m_nNam = 1;
    conn.m_nTty = 1;
    conn.Mark(CPrefConnModel::kNam | CPrefConnModel::kTty);
    voice.m_nDtmfLength = 0;
    voice.m_bMute = TRUE;
    voice.Mark(CPrefVoiceModel::kDtmfLength | CPrefVoiceModel::kMute);
    // The bit is not 1 << index: tick 2 goes with 0x08 here, and tick 0 with 0x10 in the docking
    // test below.
    screen.m_bTicked[2] = TRUE;
    screen.Mark(0x08);
    pDialog->Apply();
    EXPECT_EQ((Strings{"VyxSetSelectNam(0; t=3000)", "VyxSetTtyOption(1; t=3000)", "VyxSetSpeakerVolume(3; t=3000)",
                       "VyxSetDTMFMuteStatus(1; t=3000)", "VyxSetDtmfMode(1; t=1000)",
                       "VyxSetDTMFDuration(150, 95, 65; t=3000)"}),
              Writes())
        << "no reset after a failed NAM write";
    EXPECT_EQ(1, User().m_nAlwaysOnTop);
    EXPECT_EQ(0, User().m_nToneLength) << "the preference is stored all the same";
    // Three calls failed, yet a single message is asked; the failures are gathered and reported
    // after the apply.
    EXPECT_EQ((std::vector<UINT>{IDS_PREF_APPLY_FAILED}), ui.m_asked);
}

TEST_F(PrefModels, VoiceSaveOrderAndTheDtmfTable)
{
    // Lengths 0 to 2 are tone bursts and send mode 1 with a row of durations. Length 3 is
    // continuous, so it sends mode 0 without durations. With -1 nothing is selected, and nothing
    // is written although the bit is marked.
    const struct {
        int length;
        Strings writes;
    } rows[] = {
        {0, {"VyxSetDtmfMode(1; t=1000)", "VyxSetDTMFDuration(150, 95, 65; t=3000)"}},
        {1, {"VyxSetDtmfMode(1; t=1000)", "VyxSetDTMFDuration(300, 200, 100; t=3000)"}},
        {2, {"VyxSetDtmfMode(1; t=1000)", "VyxSetDTMFDuration(600, 350, 200; t=3000)"}},
        {3, {"VyxSetDtmfMode(0; t=1000)"}},
        {-1, {}},
    };
    OpenDialog();
    for (const auto& row : rows) {
        ASSERT_TRUE(Control().ClearLog());
        main.m_calls.clear();
        voice.m_nDtmfLength = row.length;
        voice.Mark(CPrefVoiceModel::kDtmfLength);
        // Calling the page's Save directly, with a context filled by hand, keeps the sound page
        // out of it; through the dialog the volume would be among the writes.
        PrefApplyContext context;
        context.pMain = &main;
        context.flags = flags;
        EXPECT_TRUE(voice.Save(User(), context));
        EXPECT_EQ(row.writes, Writes()) << row.length;
        if (row.length >= 0) {
            EXPECT_EQ("continuous " + std::to_string(row.length == 3), main.m_calls.at(0));
        }
    }
    // All three durations have to match: 300 and 200 fit row 1, but 99 in place of 100 makes it no
    // row at all.
    EXPECT_EQ(-1, CPrefVoiceModel::DtmfRowOf(300, 200, 99)) << "burst durations of no row";
    EXPECT_EQ(1, CPrefVoiceModel::DtmfRowOf(300, 200, 100));
}

TEST_F(PrefModels, AutoRedialIntervals)
{
    // Each row is checked in both directions, from modem to index and from index back to the call.
    // An interval outside the list, such as 45 seconds, shows as -1 and is left alone in the modem
    // even when the field is marked.
    const struct {
        const char* enabled;
        const char* seconds;
        int index;
        const char* write;
    } rows[] = {
        {"0", "0", 0, "VyxPstSetAutoRedial(0, 0; t=3000)"},
        {"1", "10", 1, "VyxPstSetAutoRedial(1, 10; t=3000)"},
        {"1", "20", 2, "VyxPstSetAutoRedial(1, 20; t=3000)"},
        {"1", "30", 3, "VyxPstSetAutoRedial(1, 30; t=3000)"},
        {"1", "60", 4, "VyxPstSetAutoRedial(1, 60; t=3000)"},
        {"1", "45", -1, ""},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(Control().Set("pst.autoRedialEnabled", row.enabled));
        ASSERT_TRUE(Control().Set("pst.autoRedialSeconds", row.seconds));
        CPrefVoiceModel page;
        page.Init(flags, 1000);
        page.Fill(User(), FALSE, 1000);
        EXPECT_EQ(row.index, page.m_nAutoRetry) << row.seconds;
        ASSERT_TRUE(Control().ClearLog());
        page.Mark(CPrefVoiceModel::kAutoRetry);
        PrefApplyContext context;
        context.flags = flags;
        page.Save(User(), context);
        // An empty text stands for no call; putting it into the list would demand one call with an
        // empty name.
        EXPECT_EQ(*row.write ? Strings{row.write} : Strings{}, Writes()) << row.seconds;
    }
}

// Even the volume, which goes along with an apply, stays unsent: OK with no bit set does not apply
// at all. Closing is run as well because it can save on its own.
TEST_F(PrefModels, OkWithNothingChangedTouchesNeitherModemNorRegistry)
{
    OpenDialog();
    pDialog->Ok();
    pDialog->Closing();
    EXPECT_TRUE(Writes().empty());
    EXPECT_FALSE(AnyUserValue());
}

TEST_F(PrefModels, ApplyThenOkSavesTheAppliedValues)
{
    OpenDialog();
    screen.m_bTicked[0] = FALSE;
    screen.Mark(0x10);
    pDialog->Apply();
    // Apply puts the new value into the preference set in memory. The later OK finds no bit set,
    // yet still has to save what was applied.
    EXPECT_FALSE(AnyUserValue()) << "Apply writes no registry";
    pDialog->Ok();
    pDialog->Closing();
    // Starts at 1 so that the 0 expected below can only have been read from the registry.
    DWORD docking = 1;
    ASSERT_TRUE(ReadDword("Display", "Docking", &docking));
    EXPECT_EQ(0u, docking);
}

TEST_F(PrefModels, CancelAsksOnlyWithSomethingToSave)
{
    // Answer 0 marks the row where no question is expected and none is scripted. IDCANCEL keeps
    // the dialog open, IDNO closes it and drops the change, and IDYES applies and saves before
    // closing.
    const struct {
        bool change;
        int answer;
        bool closes;
        bool saved;
    } rows[] = {
        {false, 0, true, false},
        {true, IDCANCEL, false, false},
        {true, IDNO, true, false},
        {true, IDYES, true, true},
    };
    for (const auto& row : rows) {
        RemoveUserGroups();
        OpenDialog();
        ui.m_asked.clear();
        if (row.answer)
            ui.m_answers = {row.answer};
        if (row.change) {
            sms.m_nExpiry = 4;
            sms.Mark(CPrefSmsModel::kExpiry);
        }
        EXPECT_EQ(row.closes, (bool)pDialog->Cancel()) << row.answer;
        // Closing belongs to a dialog that really goes away, so it is left out when Cancel
        // refused.
        if (row.closes)
            pDialog->Closing();
        EXPECT_EQ(row.change ? std::vector<UINT>{IDS_PREF_SAVE_CHANGES} : std::vector<UINT>{}, ui.m_asked);
        DWORD expiry = 0;
        EXPECT_EQ(row.saved, ReadDword("SMS", "SMS Inbox Expiry", &expiry)) << row.answer;
        // The page outlives the dialog, and after IDCANCEL or IDNO its bit is still set; without
        // this the next row would start with a change it did not make.
        sms.m_dwChanged = 0;
    }
}

TEST_F(PrefModels, CancelAfterLockOrCheckNowClosesWithoutAsking)
{
    OpenDialog();
    // The pending change matters: without it Cancel would not ask in any case, and the test would
    // prove nothing.
    sms.Mark(CPrefSmsModel::kExpiry);
    pDialog->SetCloseWithoutAsking();
    EXPECT_TRUE(pDialog->Cancel());
    EXPECT_TRUE(ui.m_asked.empty());
}

// Two changes with different fates: the first is applied and so already part of the preference
// set, the second is refused with IDNO. Closing must still write the first, even though the user
// declined to save.
TEST_F(PrefModels, ClosingAfterAnUnsavedApplySavesTheUserGroups)
{
    OpenDialog();
    sms.m_nSaveOutgoing = 2;
    sms.Mark(CPrefSmsModel::kSaveOutgoing);
    pDialog->Apply();
    ui.m_answers = {IDNO};
    sms.Mark(CPrefSmsModel::kExpiry);
    ASSERT_TRUE(pDialog->Cancel());
    pDialog->Closing();
    DWORD saved = 0;
    ASSERT_TRUE(ReadDword("SMS", "Save Outgoing", &saved));
    EXPECT_EQ(2u, saved);
}

TEST_F(PrefModels, RestoreDefaultsMasks)
{
    // IDYES marks the five pages checked here, IDNO just the active one: 164 marks the display
    // page and 289 the security page. Security gets 0x01 when everything is restored but 0x3FF
    // when restored alone. Apply becomes pending for IDYES only.
    const struct {
        int answer;
        UINT active;
        DWORD general, display, voice, messaging, security;
        BOOL applyPending;
    } rows[] = {
        {IDYES, 164, 0x7FF, 0x3FF, 0xFFF, 0xFFF, 0x01, TRUE},
        {IDNO, 164, 0, 0x3FF, 0, 0, 0, FALSE},
        {IDNO, 289, 0, 0, 0, 0, 0x3FF, FALSE},
        {IDCANCEL, 164, 0, 0, 0, 0, 0, FALSE},
    };
    for (const auto& row : rows) {
        OpenDialog();
        // The bits of the previous row would otherwise be counted as marks made by this one.
        for (CPrefPage* page : std::initializer_list<CPrefPage*>{&conn, &screen, &sms, &security, &voice})
            page->m_dwChanged = 0;
        pDialog->RestoreDefaults(row.answer, row.active);
        EXPECT_EQ(row.general, conn.m_dwChanged) << row.answer;
        EXPECT_EQ(row.display, screen.m_dwChanged) << row.answer;
        EXPECT_EQ(row.voice, voice.m_dwChanged) << row.answer;
        EXPECT_EQ(row.messaging, sms.m_dwChanged) << row.answer;
        EXPECT_EQ(row.security, security.m_dwChanged) << row.answer;
        EXPECT_EQ(row.applyPending, pDialog->IsApplyPending()) << row.answer;
    }
}

// The modem starts at volume 5 while the default is 2, so the page must now show the set and not
// the modem. NAM index 1 is sent as 0. The default system index 3 has no entry in carrier 1's
// two-item list, so no system write appears between the NAM and the TTY option.
TEST_F(PrefModels, RestoreAllWritesTheDefaultsAndResets)
{
    ASSERT_TRUE(Control().Set("audio.speakerVolume", "5"));
    OpenDialog();
    pDialog->RestoreDefaults(IDYES, 164);
    EXPECT_EQ(2, sound.m_nVolume) << "\"Volume\" from the defaults";
    EXPECT_EQ(1, voice.m_nDtmfLength) << "\"ToneLength\" normal";
    EXPECT_EQ(0, voice.m_nAutoRetry);
    EXPECT_EQ(2, voice.m_nToneLevel);
    EXPECT_EQ(1, conn.m_nNam) << "\"Auto NAM\"";
    EXPECT_EQ(-1, conn.m_nSystem) << "index 3 is not in a two-item list";
    EXPECT_EQ(0, security.m_nLockSel);
    pDialog->Ok();
    Strings writes = Writes();
    EXPECT_EQ("VyxSetAnswerState(0; t=0)", writes.at(0));
    EXPECT_EQ("VyxSetSelectNam(0; t=3000)", writes.at(1)) << "default NAM index 1";
    EXPECT_EQ("VyxSetTtyOption(0; t=3000)", writes.at(2)) << "system index 3 is not in a two-item list";
    EXPECT_EQ("VyxResetModem(; t=0)", writes.back());
    DWORD docking = 0;
    EXPECT_TRUE(ReadDword("Display", "Docking", &docking));
}

TEST_F(PrefModels, RestoreDisplayAloneThenOkAppliesAndSaves)
{
    OpenDialog();
    // Changed after opening, so the 1 found in the registry must come from the restored defaults.
    // Apply is not pending at this point, yet OK still acts because the page's bits are set.
    User().m_nDocking = 0;
    pDialog->RestoreDefaults(IDNO, 164);
    EXPECT_FALSE(pDialog->IsApplyPending());
    pDialog->Ok();
    DWORD docking = 0;
    ASSERT_TRUE(ReadDword("Display", "Docking", &docking));
    EXPECT_EQ(1u, docking);
    EXPECT_TRUE(Writes() == Strings{"VyxSetSpeakerVolume(3; t=3000)"}) << "only the volume, copied on every apply";
}

TEST_F(PrefModels, LockCodeChange)
{
    // The prompts ask for the old code, the new one and the new one again. Cancelling at one of
    // them, or repeating 5678 as 5679, ends the change before the modem is called. A wrong old
    // code such as 0000 is left for the modem to refuse, and the stored code then stays 1234.
    const struct {
        Strings entries;
        const char* status;  // the modem's forced status, "0" none
        Strings shown;
        bool called;
        const char* codeAfter;
    } rows[] = {
        {{"<cancel>"}, "0", {}, false, "1234"},
        {{"1234", "<cancel>"}, "0", {}, false, "1234"},
        {{"1234", "5678", "<cancel>"}, "0", {}, false, "1234"},
        {{"1234", "5678", "5679"}, "0", {Load(IDS_PREF_LOCK_MISMATCH)}, false, "1234"},
        {{"1234", "5678", "5678"}, "0", {Load(IDS_PREF_LOCK_SET)}, true, "5678"},
        {{"0000", "5678", "5678"}, "0", {Load(IDS_PREF_LOCK_FAILED)}, true, "1234"},
        {{"1234", "5678", "5678"}, "2", {Load(IDS_PREF_LOCK_FAILED)}, true, "1234"},
    };
    for (const auto& row : rows) {
        // Set again per row because the successful row leaves 5678 behind.
        ASSERT_TRUE(Control().Set("lock.code", "1234"));
        ASSERT_TRUE(Control().Set("lock.changeStatus", row.status));
        ASSERT_TRUE(Control().ClearLog());
        FakeUi prompts;
        prompts.m_entries.assign(row.entries.begin(), row.entries.end());
        CPrefSecurityModel page;
        page.ChangeLockCode(prompts, 1000);
        EXPECT_EQ(row.shown, prompts.m_shown) << row.entries.size();
        EXPECT_EQ(row.called, !Calls("VyxChangeLockPIN").empty());
        EXPECT_EQ(row.codeAfter, Control().Get("lock.code"));
    }
}

TEST_F(PrefModels, CallbackAndVoiceMailEntries)
{
    // One digit over the limit of 32; the row with exactly 32 shows that the limit itself is
    // accepted.
    const std::string digits33(33, '5');
    // A rejected entry is explained and asked for again, so "55a1" followed by "5551" ends with
    // the second. The callback number takes digits alone, the voice mail number also * and #. An
    // empty kept text means that nothing was taken, and then no bit may be set either.
    const struct {
        bool callback;
        Strings entries;
        Strings shown;
        const char* kept;
    } rows[] = {
        {true, {"55a1", "5551"}, {"Invalid callback # (55a1).\nValid numbers include 0-9."}, "5551"},
        {true, {digits33, "<cancel>"}, {"Maximum length (32) exceeded"}, ""},
        {true, {std::string(32, '5')}, {}, "55555555555555555555555555555555"},
        {false, {"*86#"}, {}, "*86#"},
        {false, {"86x", "<cancel>"}, {"Invalid DTMF string (86x).\nValid numbers include 0-9, * and #."}, ""},
    };
    for (const auto& row : rows) {
        FakeUi prompts;
        prompts.m_entries.assign(row.entries.begin(), row.entries.end());
        CPrefSmsModel page;
        BOOL taken = row.callback ? page.ChangeCallBack(prompts) : page.ChangeVoiceMail(prompts);
        EXPECT_EQ(row.shown, prompts.m_shown);
        EXPECT_EQ(*row.kept != 0, (bool)taken);
        EXPECT_STREQ(row.kept, row.callback ? page.m_strCallBack : page.m_strVoiceMail);
        DWORD bit = row.callback ? (DWORD)CPrefSmsModel::kCallBack : (DWORD)CPrefSmsModel::kVoiceMail;
        EXPECT_EQ(*row.kept ? bit : 0u, page.m_dwChanged);
    }
}

TEST_F(PrefModels, ClearIndicatorActsAtOnce)
{
    ASSERT_TRUE(Control().Set("voicemail.indicator", "1"));
    OpenDialog();
    // Reaches the modem straight away, without a bit or an Apply, so the Cancel that follows
    // cannot bring the indicator back.
    EXPECT_TRUE(sms.ClearIndicator(main, 1000));
    ASSERT_TRUE(pDialog->Cancel());
    EXPECT_EQ("0", Control().Get("voicemail.indicator"));
    EXPECT_EQ((Strings{"vm cleared"}), main.m_calls);
}

// The sync is posted on the change from off to on, not whenever the option is on and marked. The
// preference is stored in all three cases.
TEST_F(PrefModels, OutlookStartsOnlyWhenSwitchedOn)
{
    const struct {
        BOOL atOpen;
        BOOL now;
        bool posted;
    } rows[] = {{FALSE, TRUE, true}, {TRUE, TRUE, false}, {FALSE, FALSE, false}};
    for (const auto& row : rows) {
        CPrefConnModel page;
        page.m_bOutlookAtOpen = row.atOpen;
        page.m_bOutlook = row.now;
        page.Mark(CPrefConnModel::kOutlook);
        FakeMain calls;
        PrefApplyContext context;
        context.pMain = &calls;
        page.Save(User(), context);
        EXPECT_EQ(row.posted, calls.m_calls == Strings{"outlook"}) << row.atOpen << row.now;
        EXPECT_EQ(row.now ? 1 : 0, User().m_nAutoSyncOutlook);
    }
}

TEST_F(PrefModels, SingleNamNeverWritesTheNamSelection)
{
    // Has to be set before OpenDialog, which hands the flags to the pages. The NAM is then marked
    // by hand to show that the write is held back by the flag and not just by the hidden control.
    flags.bSingleNam = TRUE;
    OpenDialog();
    EXPECT_FALSE(conn.m_bShowNam);
    conn.m_nNam = 1;
    conn.Mark(CPrefConnModel::kNam);
    pDialog->Apply();
    EXPECT_TRUE(Calls("VyxSetSelectNam").empty());
}

TEST_F(PrefModels, VolumeAboveSixIsNeverSent)
{
    OpenDialog();
    sound.m_nVolume = 7;
    pDialog->Apply();
    // An empty list also rules out a reduced value: 7 is dropped, not sent as 6.
    EXPECT_TRUE(Calls("VyxSetSpeakerVolume").empty());
}

}  // namespace
