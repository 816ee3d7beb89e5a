// The Security, Security-2 and Modem Settings pages' models without
// windows, against the simulated modem: what they show and write is read
// from the modem's call log, their failures from the program's log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "config/CfgSecurityModels.h"
#include "resource.h"

namespace {

using Strings = std::vector<std::string>;

// Two logs are read here, and both already hold entries from the main window's start. The
// program's log is not cleared but remembered by its length, while the modem's call log is
// emptied.
class CfgSecurityModels : public commandstest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_logStart = Log().size();
        ASSERT_TRUE(Control().ClearLog());
    }
    void TearDown() override
    {
        // Faults left over from a test are removed before the base class closes down, so they
        // cannot strike the library calls it may make.
        Control().ClearFaults();
        MainWindowTest::TearDown();
    }
    Strings Calls(const char* prefix)
    {
        Strings calls;
        // The prefix is searched for anywhere in the line, and the text is cut before " ->", which
        // drops the result. A line without an arrow is kept to its end, because substr limits an
        // oversized length.
        for (const std::string& line : Control().Log()) {
            size_t from = line.find(prefix);
            if (from != std::string::npos)
                calls.push_back(line.substr(from, line.find(" ->") - from));
        }
        return calls;
    }
    Strings Writes()
    {
        // "Set" is looked for in the name before the bracket, not in the arguments, so a typed
        // text containing it does not turn a read into a write. The search minds case, so
        // VyxResetModem is not counted.
        Strings writes;
        for (const std::string& call : Calls("Vyx"))
            if (call.substr(0, call.find('(')).find("Set") != std::string::npos)
                writes.push_back(call);
        return writes;
    }
    // The program's log records of the source since the test began, as
    // their texts.
    Strings Logged(const std::string& source)
    {
        std::string log = Log();
        Strings records;
        // Should the log have become shorter than it was at the start, reading begins at its end
        // and yields no records instead of running past it.
        size_t at = m_logStart < log.size() ? m_logStart : log.size();
        while (at < log.size()) {
            // Records end in CR LF. A last line without that ending is taken up to the end of the
            // log, and moving to log.size() then ends the loop.
            size_t end = log.find("\r\n", at);
            std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? log.size() : end + 2;
            Strings fields;
            // The line is split at tabs, and the piece after the last tab is added before the loop
            // breaks. Empty pieces count too, so the field numbers stay fixed.
            for (size_t start = 0;;) {
                size_t tab = line.find('\t', start);
                fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
                if (tab == std::string::npos)
                    break;
                start = tab + 1;
            }
            // The source is the second field and the text the fifth. Lines with fewer than five
            // fields are passed over, which also keeps the access to fields[4] in range.
            if (fields.size() >= 5 && fields[1] == source)
                records.push_back(fields[4]);
        }
        return records;
    }
    bool WasLogged(const std::string& source, const std::string& text)
    {
        // The whole text has to match, so "Failed: 1" is not satisfied by a record ending in
        // "Failed: 10".
        for (const std::string& record : Logged(source))
            if (record == text)
                return true;
        return false;
    }

    size_t m_logStart = 0;
};

// ------------------------------------------------------------- Security

const struct {
    // The rows must stand in the order of the field numbers, because the test below uses a field
    // number as an index into this table.
    int field;
    const char* key;
    const char* get;
    const char* set;
} kAccounts[] = {
    {CCfgSecurityModel::PapUser, "pst.papUserId", "VyxPstGetPapUserId", "VyxPstSetPapUserId"},
    {CCfgSecurityModel::PapPassword, "pst.papPassword", "VyxPstGetPapPassword", "VyxPstSetPapPassword"},
    {CCfgSecurityModel::Sip1User, "nam0.sipUserId", "VyxPstGetSipUserId", "VyxPstSetSipUserId"},
    {CCfgSecurityModel::Sip1Password, "nam0.sipPassword", "VyxPstGetSipPassword", "VyxPstSetSipPassword"},
    {CCfgSecurityModel::Sip2User, "nam1.sipUserId", "VyxPstGetSip2UserId", "VyxPstSetSip2UserId"},
    {CCfgSecurityModel::Sip2Password, "nam1.sipPassword", "VysXgfZexLhs8Hratwvif", "VypNreHqeFwu6Dhlbmjzu"},
};

TEST_F(CfgSecurityModels, EachAccountFieldIsReadAndWrittenOnItsOwn)
{
    // The stored texts differ from one another, so a field filled by the wrong call would show.
    for (const auto& row : kAccounts)
        ASSERT_TRUE(Control().Set(row.key, std::string("was-") + row.key));
    for (const auto& row : kAccounts) {
        SCOPED_TRACE(row.get);
        CCfgSecurityModel model;
        model.SetTimeout(1000);
        // The last argument limits the fault to one call. The following rounds load the same field
        // again and expect its text.
        ASSERT_TRUE(Control().Fail(row.get, 1, 1));
        model.Load();
        for (const auto& other : kAccounts)
            EXPECT_EQ(other.field == row.field ? "" : std::string("was-") + other.key,
                      (LPCSTR)model.Part(other.field));
        EXPECT_TRUE(WasLogged("PPCfgSecurity", std::string(row.get) + " Failed: 1"));

        // This field and the next one typed; the modem refuses this one.
        int next = (row.field + 1) % CCfgSecurityModel::FieldCount;
        // For the last field the remainder wraps round to field 0, so the first and the last row
        // are tried together as well.
        model.Part(row.field) = "typed";
        model.Part(next) = "typed-next";
        model.SetModified(row.field);
        model.SetModified(next);
        ASSERT_TRUE(Control().Fail(row.set, 4, 1));
        ASSERT_TRUE(Control().ClearLog());
        // One refusal must not end the writing: in all rounds but the last the refused field comes
        // first, and the next one still has to reach the modem.
        model.Write();
        // The model was given 1000, and its calls carry twice that.
        Strings expected = {std::string(row.set) + "(\"typed\"; t=2000)",
                            std::string(kAccounts[next].set) + "(\"typed-next\"; t=2000)"};
        // Writing follows the table, not the order of flagging. In the last round field 5 is
        // refused and next is 0, so the call for field 0 is expected first.
        if (next < row.field)
            std::swap(expected[0], expected[1]);
        EXPECT_EQ(expected, Writes()) << "table order, 2t";
        // The slot is emptied although the modem still holds the old text, which is checked
        // separately below.
        EXPECT_STREQ("", model.Part(row.field)) << "the refused field is emptied";
        EXPECT_STREQ("typed-next", model.Part(next));
        EXPECT_EQ("typed-next", Control().Get(kAccounts[next].key));
        EXPECT_EQ(std::string("was-") + row.key, Control().Get(row.key));
        EXPECT_TRUE(WasLogged("PPCfgSecurity", std::string(row.set) + " Failed: 4"));
        // The neighbour's stored text is put back, since the next round again expects the "was-"
        // text in the fields whose reads succeed.
        ASSERT_TRUE(Control().Set(kAccounts[next].key, std::string("was-") + kAccounts[next].key));
    }
}

TEST_F(CfgSecurityModels, ClearEmptiesAFieldOnceAndTheEmptyPasswordIsWrittenAlone)
{
    ASSERT_TRUE(Control().Set("pst.papUserId", ""));
    ASSERT_TRUE(Control().Set("nam1.sipPassword", "secret"));
    CCfgSecurityModel model;
    model.SetTimeout(1000);
    model.Load();
    // Clear reports whether there was anything to empty. On an empty field it returns false and
    // sets no flag, so a needless click causes no write.
    EXPECT_FALSE(model.Clear(CCfgSecurityModel::PapUser)) << "an empty field";
    EXPECT_FALSE(model.IsModified());

    EXPECT_TRUE(model.Clear(CCfgSecurityModel::Sip2Password));
    EXPECT_TRUE(model.IsModified(CCfgSecurityModel::Sip2Password));
    // The second call returns false, but the flag set by the first stays, as the write below
    // shows.
    EXPECT_FALSE(model.Clear(CCfgSecurityModel::Sip2Password)) << "already empty";
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    // An empty text is a real value here and is sent as such; a flagged field is not skipped for
    // being empty.
    EXPECT_EQ(Strings{"VypNreHqeFwu6Dhlbmjzu(\"\"; t=2000)"}, Writes());
    EXPECT_EQ("", Control().Get("nam1.sipPassword"));
    EXPECT_FALSE(model.IsModified());
}

// ----------------------------------------------------------- Security-2

// Answers the page's questions from a list and records what was asked.
class FakeLockHost : public ICfgLockHost {
public:
    BOOL IsCallActive() override { return bCall; }
    int Ask(UINT nStringId, UINT) override
    {
        // The question is recorded before any answer is chosen, so the list also shows messages
        // that merely inform.
        asked.push_back(nStringId);
        // The program's end is made to begin while the question is still open. IsEnding was false
        // before Ask and is true after it, so the model has to look again once the answer is
        // there.
        if (nStringId == IDS_CFG_LOCK_ASK_FMT && bEndWhileAsked)
            bEnding = TRUE;
        // The prepared answer is meant for the lock question; other messages get IDOK, as from a
        // box with a single button.
        return nStringId == IDS_CFG_LOCK_ASK_FMT ? answer : IDOK;
    }
    BOOL IsEnding() override { return bEnding; }
    void SetModemLocked(BOOL bLocked) override { locked.push_back(bLocked); }

    BOOL bCall = FALSE;
    int answer = IDYES;
    BOOL bEndWhileAsked = FALSE;
    BOOL bEnding = FALSE;
    std::vector<UINT> asked;
    // Stays empty until the model reports a new state, so a missing report differs from a reported
    // FALSE.
    std::vector<BOOL> locked;
};

TEST_F(CfgSecurityModels, ALockCodeIsExactlyFourDigits)
{
    // The code is kept as text, so "0007" retains its zeros. The row with "12" shows that a code
    // read from the modem is not checked while it is unflagged: two digits pass as long as nobody
    // typed them.
    const struct {
        const char* inModem;
        const char* typed;  // nullptr: left as read
        bool passes;
    } rows[] = {
        {"1234", "123", false}, {"1234", "12a4", false}, {"1234", "abcd", false}, {"1234", "", false},
        {"1234", "12345", false}, {"1234", "4321", true}, {"0000", "0007", true}, {"12", nullptr, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed ? row.typed : "unchanged");
        ASSERT_TRUE(Control().Set("lock.code", row.inModem));
        CCfgSecurity2Model model;
        FakeLockHost host;
        model.SetHost(&host);
        model.SetTimeout(1000);
        model.Load();
        EXPECT_STREQ(row.inModem, model.Part(CCfgSecurity2Model::LockCode));
        if (row.typed) {
            model.Part(CCfgSecurity2Model::LockCode) = row.typed;
            model.SetModified(CCfgSecurity2Model::LockCode);
        }
        CfgPartError error;
        EXPECT_EQ(row.passes, model.Validate(&error));
        if (!row.passes) {
            EXPECT_EQ(CCfgSecurity2Model::LockCode, error.nField);
            EXPECT_STREQ("Lock code must be exactly 4 digits.", error.strMessage);
            // A refused code ends the round here, because Write is meant to follow a successful
            // Validate.
            continue;
        }
        ASSERT_TRUE(Control().ClearLog());
        model.Write();
        if (row.typed) {
            EXPECT_EQ(Strings{"VyxPstSetModemAccessLockCode(\"" + std::string(row.typed) + "\"; t=2000)"}, Writes())
                << "the lock state left alone";
            EXPECT_EQ(row.typed, Control().Get("lock.code"));
            // The main window's unlock takes the new code.
            ASSERT_TRUE(Control().Set("lock.status", "1"));
            // The state starts at 1, so the 0 checked afterwards must have been put there by the
            // call.
            WORD state = 1;
            ASSERT_EQ(0u, VyxLockModem(row.typed, &state, 1000));
            EXPECT_EQ(0, state);
        } else {
            EXPECT_TRUE(Writes().empty());
        }
        EXPECT_TRUE(host.asked.empty());
    }
}

TEST_F(CfgSecurityModels, TheLockIsAskedForAndReachesTheConnectionManagerOnlyWhenItWasSet)
{
    // Ticking the box leads to a question, while unticking writes at once. A call in progress
    // replaces the question with a message. A failed lock adds a second message, but a failed
    // unlock is just logged, so its asked list is empty.
    const struct {
        const char* name;
        const char* before;  // lock.status in the modem
        const char* box;     // the box ticked or not
        BOOL call;
        int answer;
        BOOL endWhileAsked;
        bool failSet;
        std::vector<UINT> asked;
        Strings writes;
        std::vector<BOOL> locked;
        const char* after;
        const char* logged;
    } rows[] = {
        {"during a call", "0", "1", TRUE, IDYES, FALSE, false, {IDS_DEVICE_IN_USE_FMT}, {}, {}, "0", nullptr},
        {"answered No", "0", "1", FALSE, IDNO, FALSE, false, {IDS_CFG_LOCK_ASK_FMT}, {}, {}, "0", nullptr},
        {"answered Yes", "0", "1", FALSE, IDYES, FALSE, false, {IDS_CFG_LOCK_ASK_FMT},
         {"VyxPstSetModemAccessLock(1; t=2000)"}, {TRUE}, "1", "VyxPstSetModemAccessLock Successful: 0"},
        {"the exit under the question", "0", "1", FALSE, IDYES, TRUE, false, {IDS_CFG_LOCK_ASK_FMT}, {}, {}, "0",
         nullptr},
        {"a failed lock", "0", "1", FALSE, IDYES, FALSE, true, {IDS_CFG_LOCK_ASK_FMT, IDS_PREF_LOCK_NOW_FAILED},
         {"VyxPstSetModemAccessLock(1; t=2000)"}, {}, "0", "VyxPstSetModemAccessLock Failed: 1"},
        {"unticked", "1", "0", FALSE, IDYES, FALSE, false, {}, {"VyxPstSetModemAccessLock(0; t=2000)"}, {FALSE},
         "0", "VyxPstSetModemAccessLock Successful: 0"},
        {"a failed unlock", "1", "0", FALSE, IDYES, FALSE, true, {}, {"VyxPstSetModemAccessLock(0; t=2000)"}, {},
         "1", "VyxPstSetModemAccessLock Failed: 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Control().Set("lock.status", row.before));
        CCfgSecurity2Model model;
        FakeLockHost host;
        host.bCall = row.call;
        host.answer = row.answer;
        host.bEndWhileAsked = row.endWhileAsked;
        model.SetHost(&host);
        model.SetTimeout(1000);
        model.Load();
        EXPECT_STREQ(row.before, model.Part(CCfgSecurity2Model::LockState));
        model.Part(CCfgSecurity2Model::LockState) = row.box;
        model.SetModified(CCfgSecurity2Model::LockState);
        // The fault is set after loading and holds for one call, so it meets the write and not the
        // later status query.
        if (row.failSet)
            ASSERT_TRUE(Control().Fail("VyxPstSetModemAccessLock", 1, 1));
        ASSERT_TRUE(Control().ClearLog());
        // Counted after loading, so that a record from the reads is not mistaken for one made by
        // the write.
        size_t logged = Logged("PPCfgSecurity").size();
        model.Write();
        EXPECT_EQ(row.asked, host.asked);
        EXPECT_EQ(row.writes, Writes());
        // The host hears of a new state after the modem accepted it. With a refused call, a No or
        // the program's end, the list stays empty.
        EXPECT_EQ(row.locked, host.locked);
        EXPECT_EQ(row.after, Control().Get("lock.status"));
        // 9 is neither locked nor unlocked, so a query that left the variable untouched would be
        // noticed.
        WORD state = 9;
        ASSERT_EQ(0u, VyxGetLockStatus(&state, 1000));
        EXPECT_EQ(atoi(row.after), state) << "the modem's lock state follows";
        if (row.logged)
            EXPECT_TRUE(WasLogged("PPCfgSecurity", row.logged));
        else
            EXPECT_EQ(logged, Logged("PPCfgSecurity").size()) << "nothing logged";
        // The flag goes in each of these cases, including those that wrote nothing, so a declined
        // lock is not asked about again by a later Write on the same model.
        EXPECT_FALSE(model.IsModified());
    }
}

TEST_F(CfgSecurityModels, Security2FailedReadsFallBackAndAreLogged)
{
    // Both values are 1, so the fallbacks -1 and 0 can be told from what the modem really holds.
    ASSERT_TRUE(Control().Set("lock.autoLock", "1"));
    ASSERT_TRUE(Control().Set("lock.status", "1"));
    const struct {
        const char* function;
        int field;
        const char* shown;
    } rows[] = {
        {"VyxPstGetModemAutoPowerLock", CCfgSecurity2Model::LockMode, "-1"},
        {"VyxPstGetModemAccessLockCode", CCfgSecurity2Model::LockCode, ""},
        {"VyxPstGetModemAccessLock", CCfgSecurity2Model::LockState, "0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.function);
        CCfgSecurity2Model model;
        model.SetTimeout(1000);
        model.Load();
        EXPECT_STREQ("1", model.Part(CCfgSecurity2Model::LockMode)) << "on power up";
        EXPECT_STREQ("1234", model.Part(CCfgSecurity2Model::LockCode));
        EXPECT_STREQ("1", model.Part(CCfgSecurity2Model::LockState));
        // The same model is loaded a second time with the fault in place. The fallback therefore
        // has to replace a value already shown, not just fill an empty slot.
        ASSERT_TRUE(Control().Fail(row.function, 1, 1));
        model.Load();
        EXPECT_STREQ(row.shown, model.Part(row.field));
        EXPECT_TRUE(WasLogged("PPCfgSecurity", std::string(row.function) + " Failed: 1"));
    }
    // The mode written as the list's position; a refused code empties it.
    CCfgSecurity2Model model;
    model.SetTimeout(1000);
    model.Load();
    model.SetPosition(CCfgSecurity2Model::LockMode, 0);
    model.SetModified(CCfgSecurity2Model::LockMode);
    model.Part(CCfgSecurity2Model::LockCode) = "5678";
    model.SetModified(CCfgSecurity2Model::LockCode);
    // The mode is written before the code, so refusing the code leaves the mode stored:
    // lock.autoLock reads 0 at the end although the other field failed.
    ASSERT_TRUE(Control().Fail("VyxPstSetModemAccessLockCode", 4, 1));
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    EXPECT_EQ((Strings{"VyxPstSetModemAutoPowerLock(0; t=2000)", "VyxPstSetModemAccessLockCode(\"5678\"; t=2000)"}),
              Writes());
    EXPECT_STREQ("", model.Part(CCfgSecurity2Model::LockCode));
    EXPECT_TRUE(WasLogged("PPCfgSecurity", "VyxPstSetModemAccessLockCode Failed: 4"));
    EXPECT_EQ("0", Control().Get("lock.autoLock"));
}

// ------------------------------------------------------- Modem Settings

TEST_F(CfgSecurityModels, SettingsShowTheCodesAndCountersAsTheModemHoldsThem)
{
    // Most of the values differ from one another, so that a mix-up between two reads shows in the
    // list below. The text in pst.warDate2 is there to prove that it is not the one displayed.
    ASSERT_TRUE(Control().Set("pst.spc", "314159"));
    ASSERT_TRUE(Control().Set("pst.fieldServCode", "271828"));
    ASSERT_TRUE(Control().Set("pst.warDate", "06/30/2006"));
    ASSERT_TRUE(Control().Set("pst.warDate2", "second"));
    ASSERT_TRUE(Control().Set("pst.otksl", "161803"));
    ASSERT_TRUE(Control().Set("pst.otkslCounter", "7"));
    ASSERT_TRUE(Control().Set("pst.otkslMaxFailures", "3"));
    ASSERT_TRUE(Control().Set("pst.currentNam", "1"));
    ASSERT_TRUE(Control().Set("pst.spcChgEnabled", "1"));
    ASSERT_TRUE(Control().Set("pst.sci", "5"));
    CCfgSettingsModel model;
    model.SetTimeout(1000);
    model.Load();
    EXPECT_EQ((Strings{"314159", "271828", "06/30/2006", "161803", "7", "3", "5", "1", "1"}),
              (Strings{(LPCSTR)model.Part(0), (LPCSTR)model.Part(1), (LPCSTR)model.Part(2), (LPCSTR)model.Part(3),
                       (LPCSTR)model.Part(4), (LPCSTR)model.Part(5), (LPCSTR)model.Part(6), (LPCSTR)model.Part(7),
                       (LPCSTR)model.Part(8)}));
    // One call is made for each part, in the order of the part numbers, and again with twice the
    // timeout given to the model.
    EXPECT_EQ((Strings{"VyxPstGetServProgCode(; t=2000)", "VyxPstGetFieldServCode(; t=2000)",
                       "VyxPstGetWarDateCode(; t=2000)", "VyxPstGetOneTimeSubsidyLock(; t=2000)",
                       "VyxPstGetOTKSLCounter(; t=2000)", "VyxPstGetOTKSLMaxFailures(; t=2000)",
                       "VyxPstGetSci(; t=2000)", "VyxPstGetCurrentNam(; t=2000)", "VyxPstGetSpcChgEnabled(; t=2000)"}),
              Calls("VyxPst"));
    // What the unlock before the dialog checks is the code shown.
    EXPECT_EQ(1u, VyxPstMSLUnlock(314158, 1000));
    // The unlock takes the code as a number. One less than the stored code is refused with 1, and
    // the exact value is accepted with 0.
    EXPECT_EQ(0u, VyxPstMSLUnlock(314159, 1000));

    // Nothing here may be written but the two lists, however marked.
    for (int field = 0; field < CCfgSettingsModel::FieldCount; field++)
        if (field != CCfgSettingsModel::Sci && field != CCfgSettingsModel::CurrentNam)
            model.SetModified(field);
    // The other fields now carry flags, so an empty list of writes shows that Write ignores those
    // flags and does not merely find nothing changed.
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    EXPECT_TRUE(Writes().empty());
}

TEST_F(CfgSecurityModels, SettingsFailedReadsEmptyOrKeepTheirFields)
{
    const struct {
        const char* function;
        int field;
        const char* shown;
        // Two of the reads leave a record under a shorter name and with the code in brackets,
        // unlike the "Failed: 1" of the security pages. The others fail silently.
        const char* logged;  // nullptr: no log line
    } rows[] = {
        {"VyxPstGetServProgCode", CCfgSettingsModel::Spc, "", nullptr},
        {"VyxPstGetFieldServCode", CCfgSettingsModel::FieldService, "", nullptr},
        {"VyxPstGetWarDateCode", CCfgSettingsModel::Warranty, "", nullptr},
        {"VyxPstGetOneTimeSubsidyLock", CCfgSettingsModel::Otksl, "", nullptr},
        {"VyxPstGetOTKSLCounter", CCfgSettingsModel::UsesRemaining, "", "PstGetOTKSLCtr Failed (1)"},
        {"VyxPstGetOTKSLMaxFailures", CCfgSettingsModel::FailuresUntilReset, "", "PstGetOTKSLMaxFails Failed (1)"},
        {"VyxPstGetSci", CCfgSettingsModel::Sci, "2", nullptr},
        {"VyxPstGetCurrentNam", CCfgSettingsModel::CurrentNam, "0", nullptr},
        {"VyxPstGetSpcChgEnabled", CCfgSettingsModel::SpcChange, "0", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.function);
        CCfgSettingsModel model;
        model.SetTimeout(1000);
        model.Load();
        // The first load has filled the fields, so the second, with one call failing, shows which
        // texts are emptied and which still hold a value.
        ASSERT_TRUE(Control().Fail(row.function, 1, 1));
        size_t logged = Logged("PPCfgSettings").size();
        model.Load();
        EXPECT_STREQ(row.shown, model.Part(row.field));
        if (row.logged)
            EXPECT_TRUE(WasLogged("PPCfgSettings", row.logged));
        else
            EXPECT_EQ(logged, Logged("PPCfgSettings").size());
    }
}

TEST_F(CfgSecurityModels, TheSlotCycleIndexShowsOnlyWhatTheListHolds)
{
    // A position of -1 means that nothing is chosen. The values 0 and 7 are taken over, while 8
    // and 9 leave the position as it was: 9 keeps -1 in one row and 3 in another.
    const struct {
        const char* sci;
        int before;
        int shown;
    } rows[] = {{"0", -1, 0}, {"7", 2, 7}, {"8", -1, -1}, {"9", -1, -1}, {"9", 3, 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sci);
        ASSERT_TRUE(Control().Set("pst.sci", row.sci));
        CCfgSettingsModel model;
        model.SetTimeout(1000);
        // Set before loading, because a kept position can be recognised only if it is known
        // beforehand.
        model.SetPosition(CCfgSettingsModel::Sci, row.before);
        model.Load();
        EXPECT_EQ(row.shown, model.Position(CCfgSettingsModel::Sci));
    }
}

TEST_F(CfgSecurityModels, TheTwoListsAreWrittenAsTheirPositions)
{
    // For both lists the row with 0 follows one that stored a higher number, so reading 0 back
    // proves that it was written. Position 0 is a proper choice and must not be treated as nothing
    // chosen.
    const struct {
        int field;
        int position;
        const char* written;
        const char* key;
    } rows[] = {
        {CCfgSettingsModel::CurrentNam, 1, "VyxPstSetCurrentNam(1; t=2000)", "pst.currentNam"},
        {CCfgSettingsModel::CurrentNam, 0, "VyxPstSetCurrentNam(0; t=2000)", "pst.currentNam"},
        {CCfgSettingsModel::Sci, 6, "VyxPstSetSci(6; t=2000)", "pst.sci"},
        {CCfgSettingsModel::Sci, 0, "VyxPstSetSci(0; t=2000)", "pst.sci"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.written);
        CCfgSettingsModel model;
        model.SetTimeout(1000);
        model.Load();
        model.SetPosition(row.field, row.position);
        model.SetModified(row.field);
        ASSERT_TRUE(Control().ClearLog());
        model.Write();
        EXPECT_EQ(Strings{row.written}, Writes());
        // The position is stored unchanged as a decimal number, without an offset between list and
        // modem.
        EXPECT_EQ(std::to_string(row.position), Control().Get(row.key));
    }
}

}  // namespace
