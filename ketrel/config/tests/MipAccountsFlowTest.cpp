// Mobile IP accounts without windows: the corporate remote-access flow by
// mode against VyxYmr with a settings file of the test's own and the
// simulated modem, the dialogs' answers scripted; the dialogs' decisions
// on typed texts; the password prompt's write; the password step before a
// Mobile IP call.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "YmrFile.h"
#include "app/AppData.h"
#include "app/LogFormat.h"
#include "app/YmrDll.h"
#include "config/DatMIP.h"
#include "config/MipAccountForms.h"
#include "config/MipPasswordStep.h"
#include "config/QeYmrHelper.h"
#include "resource.h"
#include "session/CachedPassword.h"

namespace {

using commandstest::MainWindowTest;

// Lines pile up here until a test clears them. The list is global because Collect is a plain
// function with no object to keep them in.
std::vector<std::string> g_lines;

// Formats the text with its values before storing it, so a secret passed as a value would show up
// as well. The level comes first, as in "0 NAI exceeds 64 - truncating NAI".
void Collect(LPCSTR lpszText, int nLevel, int nValue1, int nValue2, int nValue3)
{
    g_lines.push_back(std::to_string(nLevel) + " " +
                      std::string((LPCSTR)FormatLogText(lpszText, nValue1, nValue2, nValue3)));
}

// Matches a whole line including its level. To look for a fragment, such as a password, the tests
// search AllLines instead.
bool Logged(const std::string& line)
{
    for (const std::string& l : g_lines)
        if (l == line)
            return true;
    return false;
}

std::string AllLines()
{
    std::string all;
    for (const std::string& l : g_lines)
        all += l + "\n";
    return all;
}

// Two lowercase digits for each byte, high half first, which is how the simulated modem's secrets
// are set and compared. The unsigned loop variable keeps bytes from 0x80 up from giving a negative
// index.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

const char kRealm[] = "corp.example";
// The stored and the typed values all differ from one another, so the final state of the modem
// tells whether an old value survived or the new one took its place.
const char kStoredNai[] = "ann@corp.example";
const char kTypedUser[] = "bob";
const char kTypedNai[] = "bob@corp.example";
const char kTypedPassword[] = "typed-pw-7";
const char kOldSecret[] = "old-aaa-secret";
const char kOldSession[] = "old-session";

// The three dialogs as a user answers them: what each was shown, then OK
// with the typed user name (or the preset, when one was given) and the
// typed password, or Cancel.
class ScriptedDialogs : public IYmrDialogs {
public:
    // The three overrides share Answer and differ in the recorded name and in whether a password
    // is filled in; User passes null since it has none to give.
    BOOL Logon(CString& strNai, CString& strPassword) override
    {
        return Answer("Logon", strNai, &strPassword);
    }
    BOOL User(CString& strNai) override { return Answer("User", strNai, nullptr); }
    BOOL NewAccount(CString& strNai, CString& strPassword) override
    {
        return Answer("NewAccount", strNai, &strPassword);
    }

    // Not owned, and needed for every answer given with OK. It has to be set again whenever a test
    // builds a new helper.
    const CQeYmrHelper* pHelper = nullptr;
    bool bOk = true;
    std::string shown;

private:
    BOOL Answer(const char* name, CString& strNai, CString* pPassword)
    {
        shown += std::string(shown.empty() ? "" : " ") + name + "[" + (LPCSTR)strNai + "]";
        if (!bOk)
            return FALSE;
        // A preset user name is read-only in the logon; elsewhere the user
        // types a new one.
        bool bKeep = std::string(name) == "Logon" && !strNai.IsEmpty();
        strNai = pHelper->BuildNai(bKeep ? (LPCSTR)strNai : kTypedUser);
        if (pPassword)
            *pPassword = kTypedPassword;
        return TRUE;
    }
};

// Lets ReloadStore, a plain function without an object, find the store of the running test. It is
// valid only between SetUp and TearDown.
CDatMIP* s_pStore = nullptr;

// What the main window's list refresh does: the profiles read again.
void ReloadStore()
{
    s_pStore->Load(true);
}

// Has its own store and settings object, but the settings file and the simulated modem lie outside
// it. Each test therefore fills both before it checks anything.
class YmrFlow : public MainWindowTest {
protected:
    // The settings file is removed here as well as in TearDown, so one left over from an earlier
    // run cannot decide the mode.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        RemoveYmrFile();
        g_lines.clear();
        s_pStore = &m_store;
        m_store.SetLogSink(Collect);
        m_store.SetModemTimeout(1000);
    }
    void TearDown() override
    {
        RemoveYmrFile();
        s_pStore = nullptr;
        MainWindowTest::TearDown();
    }
    // The settings file of the mode, read by VyxYmr.
    void Configure(int nMode, const char* realm = kRealm)
    {
        YmrSettings settings;
        settings.mode = nMode;
        settings.realm = realm;
        settings.supportText = "the help desk";
        settings.supportNumber = "555-0100";
        settings.updateServer = "updates.corp.example";
        settings.primaryHomeAgent = "10.1.2.3";
        settings.secondaryHomeAgent = "10.1.2.4";
        settings.homeAgentSecret = "ha-secret-1";
        // The order is fixed: write the file, then InitDll and Init, then ask for the mode. The
        // last check proves that the new file is in force and not the previous row's.
        ASSERT_TRUE(WriteYmrFile(settings));
        ASSERT_EQ(1, m_ymr.InitDll());
        ASSERT_EQ(1, m_ymr.Init(NULL, 0));
        ASSERT_EQ(nMode, m_ymr.GetYmrMode());
    }
    // Profile 1 in the modem, with a remembered secret and a session password.
    void FillModem(const char* nai)
    {
        ASSERT_TRUE(Control().Set("mip1.nai", nai));
        ASSERT_TRUE(Control().Set("mip1.enabled", "1"));
        ASSERT_TRUE(Control().Set("mip.activeProfile", "1"));
        ASSERT_TRUE(Control().Set("mip1.aaaSecret", Hex(kOldSecret)));
        // The session password is given straight to the modem, not through the store under test,
        // so the starting state does not depend on the code being checked.
        ASSERT_EQ(VYX_RC_OK, VyxSetMIPSessionPassword(1, kOldSession, 1000));
        // Loaded at the end so that the store holds the values set above and not those of the
        // previous row.
        m_store.Load(false);
    }
    // The pointers lead into the fixture, which lets a test read the dialogs, the store and the
    // update server after the helper has run. A helper built from this must not outlive the
    // fixture.
    YmrFlowContext Context()
    {
        YmrFlowContext context;
        context.pYmr = &m_ymr;
        context.pStore = &m_store;
        context.bRemoteAccess = TRUE;
        context.bSettingsLoaded = TRUE;
        context.pDialogs = &m_dialogs;
        context.pfnRefreshMipList = ReloadStore;
        context.pstrUpdateServer = &m_strUpdateServer;
        context.pfnLog = Collect;
        return context;
    }
    std::string Session()
    {
        std::string reply;
        EXPECT_TRUE(Control().Command({"sessionpassword", "1"}, &reply)) << reply;
        return reply;
    }

    CDatMIP m_store;
    CYmrDll m_ymr;
    ScriptedDialogs m_dialogs;
    CString m_strUpdateServer;
};

// Each row sets up its own settings file and modem, then runs one PromptCredentials and checks the
// dialogs, the result, the NAI, the secret and the session password together.
TEST_F(YmrFlow, EachModeAsksWhatItAsksAndKeepsWhatItKeeps)
{
    const std::string given = std::string("given:") + kTypedPassword;
    const std::string oldSession = std::string("given:") + kOldSession;
    const struct {
        int mode, apply, force;
        bool valid, ok;
        const char* shown;
        int result;
        const char* nai;
        const char* aaa;
        std::string session;
    } rows[] = {
        // Mode 0 does nothing at all.
        {0, 0, 0, true, true, "", 0, kStoredNai, kOldSecret, oldSession},
        {0, 1, 1, false, true, "", 0, "", kOldSecret, oldSession},
        // Mode 1: applying the settings forgets the account and asks nothing;
        // a call asks user and password every time.
        {1, 1, 0, true, true, "", 0, "", "", oldSession},
        {1, 1, 1, false, true, "", 0, "", "", oldSession},
        {1, 0, 0, true, true, "Logon[]", 1, kTypedNai, "", given},
        {1, 0, 1, false, true, "Logon[]", 1, kTypedNai, "", given},
        {1, 0, 0, true, false, "Logon[]", 0, kStoredNai, kOldSecret, oldSession},
        // Mode 2: the user name once, the password at every call.
        {2, 0, 0, true, true, "Logon[ann@corp.example]", 1, kStoredNai, "", given},
        {2, 0, 0, true, false, "Logon[ann@corp.example]", 0, kStoredNai, kOldSecret, oldSession},
        {2, 0, 0, false, true, "User[] Logon[bob@corp.example]", 1, kTypedNai, "", given},
        {2, 0, 1, true, true, "User[ann@corp.example] Logon[bob@corp.example]", 1, kTypedNai, "", given},
        {2, 0, 0, false, false, "User[]", 0, "", kOldSecret, oldSession},
        {2, 1, 0, true, true, "", 1, kStoredNai, "", oldSession},
        {2, 1, 0, false, true, "User[]", 1, kTypedNai, "", oldSession},
        {2, 1, 1, true, false, "User[ann@corp.example]", 0, kStoredNai, "", oldSession},
        // Mode 3: user name and password together, while the NAI is not valid.
        {3, 0, 0, true, true, "", 1, kStoredNai, kOldSecret, oldSession},
        {3, 1, 0, true, true, "", 1, kStoredNai, kOldSecret, oldSession},
        {3, 0, 0, false, true, "NewAccount[]", 1, kTypedNai, kTypedPassword, oldSession},
        {3, 0, 1, true, true, "NewAccount[ann@corp.example]", 1, kTypedNai, kTypedPassword, oldSession},
        {3, 1, 1, true, false, "NewAccount[ann@corp.example]", 0, kStoredNai, kOldSecret, oldSession},
        {3, 0, 0, false, false, "NewAccount[]", 0, "", kOldSecret, oldSession},
    };
    int i = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE("row " + std::to_string(i++));
        Configure(row.mode);
        FillModem(row.valid ? kStoredNai : "");
        m_dialogs.shown.clear();
        m_dialogs.bOk = row.ok;
        CQeYmrHelper helper(Context());
        // The helper is new in each row, so the dialogs are pointed at it before PromptCredentials
        // can open one.
        m_dialogs.pHelper = &helper;
        // A result of 0 does not mean Cancel alone: mode 0, and mode 1 while settings are applied,
        // return it without showing a dialog.
        EXPECT_EQ(row.result, helper.PromptCredentials(row.apply, row.force));
        EXPECT_EQ(row.shown, m_dialogs.shown);
        EXPECT_EQ(row.nai, Control().Get("mip1.nai"));
        EXPECT_EQ(Hex(row.aaa), Control().Get("mip1.aaaSecret"));
        EXPECT_EQ(row.session, Session());
        // In these two modes the typed password may go to the session only. The check holds for
        // cancelled rows too, where the old secret stays.
        if (row.mode == 1 || row.mode == 2) {
            EXPECT_NE(Hex(kTypedPassword), Control().Get("mip1.aaaSecret")) << "a session password is never stored";
        }
        // The collected lines are not cleared between rows, so each search also covers the rows
        // before it.
        EXPECT_EQ(std::string::npos, AllLines().find(kTypedPassword)) << "nor logged";
    }
}

// The corporate values from the settings file have to arrive in profile 1, and the update server
// in the string the context points to. The second half repeats this with the settings marked as
// not loaded.
TEST_F(YmrFlow, ApplyingTheSettingsGivesProfileOneTheCorporateHomeAgents)
{
    Configure(3);
    FillModem(kStoredNai);
    CQeYmrHelper helper(Context());
    helper.ApplyRemoteAccessSettings();
    EXPECT_EQ(std::to_string((10u << 24) | (1u << 16) | (2u << 8) | 3u), Control().Get("mip1.primaryHa"));
    EXPECT_EQ(std::to_string((10u << 24) | (1u << 16) | (2u << 8) | 4u), Control().Get("mip1.secondaryHa"));
    EXPECT_EQ(Hex("ha-secret-1"), Control().Get("mip1.haSecret"));
    EXPECT_STREQ("updates.corp.example", m_strUpdateServer);
    EXPECT_EQ(std::string::npos, AllLines().find("ha-secret-1"));

    // Without the settings loaded nothing is applied.
    Configure(3);
    // 7 is a marker that no setting yields. Had the settings been applied, 167838211 would stand
    // here instead.
    ASSERT_TRUE(Control().Set("mip1.primaryHa", "7"));
    m_store.Load(false);
    YmrFlowContext context = Context();
    // The flag is changed before the helper is built from the context; everything else is the same
    // as in the first half.
    context.bSettingsLoaded = FALSE;
    CQeYmrHelper unloaded(context);
    unloaded.ApplyRemoteAccessSettings();
    EXPECT_EQ("7", Control().Get("mip1.primaryHa"));
}

// Mode 1 gives up both the account and the secret and mode 2 only the secret, while modes 0 and 3
// keep both.
TEST_F(YmrFlow, ClearingForgetsWhatTheModeKeepsOnlyForTheCall)
{
    const struct {
        int mode;
        const char* nai;
        const char* aaa;
        // Tells whether a setter may be called at all. Comparing the values is not enough for
        // modes 0 and 3, because writing the same values back would look unchanged.
        bool written;
    } rows[] = {
        {0, kStoredNai, kOldSecret, false},
        {1, "", "", true},
        {2, kStoredNai, "", true},
        {3, kStoredNai, kOldSecret, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        Configure(row.mode);
        FillModem(kStoredNai);
        // Done after the modem is filled, so that only the calls made by ClearCredentials are
        // searched.
        ASSERT_TRUE(Control().ClearLog());
        CQeYmrHelper helper(Context());
        helper.ClearCredentials();
        EXPECT_EQ(row.nai, Control().Get("mip1.nai"));
        EXPECT_EQ(Hex(row.aaa), Control().Get("mip1.aaaSecret"));
        bool written = false;
        for (const std::string& line : Control().Log())
            written = written || line.find("VyxPstSetDsMip") != std::string::npos;
        EXPECT_EQ(row.written, written);
    }
}

TEST_F(YmrFlow, TheNaiIsTheUserPartAtTheRealmAndNeverLongerThan64)
{
    const std::string realm20 = "abcdefghij.example.c";
    // The numbers in the rows rest on this length: 64 less 20 for the realm and 1 for the @ leaves
    // 43. A user part of 43 fits exactly, and one of 44 loses its last character.
    ASSERT_EQ(20u, realm20.size());
    const std::string user50(50, 'u');
    const struct {
        const char* realm;
        std::string user;
        std::string nai;
        bool cut;
        int limit;
    } rows[] = {
        {kRealm, "bob", "bob@corp.example", false, 51},
        {kRealm, "user@other", "user@corp.example", false, 51},
        {kRealm, "a@b@c", "a@corp.example", false, 51},
        {kRealm, "", "@corp.example", false, 51},
        {realm20.c_str(), user50, std::string(43, 'u') + "@" + realm20, true, 43},
        {realm20.c_str(), std::string(43, 'u'), std::string(43, 'u') + "@" + realm20, false, 43},
        {realm20.c_str(), std::string(44, 'u'), std::string(43, 'u') + "@" + realm20, true, 43},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.user + " at " + row.realm);
        Configure(1, row.realm);
        // Without this the truncation message of an earlier row would be found again in a row that
        // cuts nothing.
        g_lines.clear();
        CQeYmrHelper helper(Context());
        CString nai = helper.BuildNai(row.user.c_str());
        EXPECT_EQ(row.nai, (LPCSTR)nai);
        EXPECT_LE(nai.GetLength(), 64);
        EXPECT_EQ(row.cut, Logged("0 NAI exceeds 64 - truncating NAI")) << AllLines();
        // The limit given to the edit field must be the length at which BuildNai starts to cut, 51
        // for corp.example and 43 for the longer realm; a name that fits the field is then never
        // shortened.
        EXPECT_EQ(row.limit, helper.UserLimit());
    }
}

// The three questions build on each other: the logon wants a valid user part, setting the user
// also wants an equal confirmation, and a new account wants equal passwords on top.
TEST_F(YmrFlow, OkIsAllowedWhenTheUserPartIsValidAndTheConfirmationsMatch)
{
    Configure(2);
    CQeYmrHelper helper(Context());
    const struct {
        // Validity looks only at the text before the @, so "bob@elsewhere" passes. "bo" and "bob!"
        // fail in all three columns, while the dot and underscore in "b.o_b" are accepted. "pw"
        // against "pW" stops the new account alone.
        const char *user, *confirm, *password, *passwordConfirm;
        BOOL logon, setUser, newAccount;
    } rows[] = {
        {"bob", "bob", "pw", "pw", TRUE, TRUE, TRUE},
        {"bob@elsewhere", "bob@elsewhere", "", "", TRUE, TRUE, TRUE},
        {"bo", "bo", "pw", "pw", FALSE, FALSE, FALSE},
        {"bob!", "bob!", "pw", "pw", FALSE, FALSE, FALSE},
        {"bob", "Bob", "pw", "pw", TRUE, FALSE, FALSE},
        {"bob", "bob", "pw", "pW", TRUE, TRUE, FALSE},
        {"b.o_b", "b.o_b", "", "", TRUE, TRUE, TRUE},
        {"", "", "", "", FALSE, FALSE, FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.user);
        EXPECT_EQ(row.logon, helper.CanLogon(row.user));
        EXPECT_EQ(row.setUser, helper.CanSetUser(row.user, row.confirm));
        EXPECT_EQ(row.newAccount, helper.CanCreateAccount(row.user, row.confirm, row.password, row.passwordConfirm));
    }
    EXPECT_STREQ("If you need help, contact the help desk at 555-0100.", helper.SupportText());
}

// The technician's profile form.
TEST(MipProfileForm, SpisAreDecimalAndFitIn32Bits)
{
    // The two refused numbers are ones that would wrap into range if they were read into 32 bits
    // unchecked: 4294967296 would become 0 and 99999999999 would become 1215752191. "0" is a real
    // value and switches the SPI on.
    const struct {
        const char* text;
        bool ok;
        WORD enabled;
        DWORD value;
    } rows[] = {
        {"4294967295", true, 1, 4294967295u},
        {"4294967296", false, 0, 0},
        {"99999999999", false, 0, 0},
        {"0", true, 1, 0},
        {"", true, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Both SPI fields run through every row, and a refusal has to name the field that was
        // changed, not just the first one on the form.
        for (UINT nControl : {IDC_MIPP_HA_SPI, IDC_MIPP_AAA_SPI}) {
            MipProfile profile;
            profile.uProfile = 2;
            profile.szNai = "tech@carrier.example";
            // Both start enabled with 77, which no row expects, so a Read that left the old value
            // in place would be noticed.
            profile.uMnHaSpiEna = profile.uMnAaaSpiEna = 1;
            profile.uMnHaSpi = profile.uMnAaaSpi = 77;
            MipProfileForm form;
            // Show fills the whole form with acceptable values, so the one text replaced next is
            // the only possible reason for a refusal.
            form.Show(profile);
            (nControl == IDC_MIPP_HA_SPI ? form.strHaSpi : form.strAaaSpi) = row.text;
            FormError error = form.Validate();
            EXPECT_EQ(row.ok, error.IsOk());
            if (!row.ok) {
                EXPECT_EQ(nControl, error.nControl);
                EXPECT_EQ((UINT)IDS_VALUE_RANGE, error.nMessage);
                EXPECT_EQ(4294967295u, error.dwMax);
                continue;
            }
            // Reached only after Validate has accepted the form; the refused rows have already
            // moved on.
            form.Read(profile);
            EXPECT_EQ(row.enabled, nControl == IDC_MIPP_HA_SPI ? profile.uMnHaSpiEna : profile.uMnAaaSpiEna);
            EXPECT_EQ(row.value, nControl == IDC_MIPP_HA_SPI ? profile.uMnHaSpi : profile.uMnAaaSpi);
        }
    }
}

// A stored secret of profile 0 is shown as digits and taken back only as exactly 32 of them, while
// profile 3 shows the same secret as plain text with a limit of 16.
TEST(MipProfileForm, ProfileZerosSecretIsHexadecimal)
{
    const std::string full = "0123456789ABCDEF";
    // The length is given because a string built from the literal alone would end at the zero byte
    // and hold just "AB".
    const std::string withZero("AB\0CD", 5);
    const struct {
        // "short" is 5 bytes and shows as 10 digits, which are refused if left alone. Filled up
        // with zeros to 32 digits it is accepted and comes back as "short", since the text ends at
        // the first zero byte. In the same way 616263 followed by 00 keeps only "abc". Typed
        // digits may be in lower case, although they are shown in upper case.
        int profile;
        std::string stored;
        const char* shown;
        bool hex;
        int limit;
        const char* typed;  // null: left as shown
        bool ok;
        std::string kept;
    } rows[] = {
        {0, full, "30313233343536373839414243444546", true, 32, nullptr, true, full},
        {0, full, "30313233343536373839414243444546", true, 32, "3031323334353637383941424344454", false, ""},
        {0, full, "30313233343536373839414243444546", true, 32, "", true, ""},
        {0, full, "30313233343536373839414243444546", true, 32, "6162630064656667686970717273747", false, ""},
        {0, full, "30313233343536373839414243444546", true, 32, "61626300646566676869707172737475", true, "abc"},
        {0, full, "30313233343536373839414243444546", true, 32, "6162636465666768696a6b6c6d6e6f70", true,
         "abcdefghijklmnop"},
        {0, "short", "73686F7274", true, 32, nullptr, false, ""},
        {0, "short", "73686F7274", true, 32, "73686F72740000000000000000000000", true, "short"},
        {0, withZero, "4142004344", true, 32, nullptr, false, ""},
        {0, "", "", false, 16, "plain", true, "plain"},
        {3, full, "0123456789ABCDEF", false, 16, nullptr, true, full},
    };
    int i = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE("row " + std::to_string(i++));
        MipProfile profile;
        profile.uProfile = (WORD)row.profile;
        profile.szNai = "tech@carrier.example";
        // Passing the length carries the zero byte inside withZero into the profile, so all five
        // bytes are shown as 4142004344.
        profile.szMnAaaSsd = CString(row.stored.data(), (int)row.stored.size());
        MipProfileForm form;
        form.Show(profile);
        EXPECT_STREQ(row.shown, form.strAaaSecret);
        EXPECT_EQ(row.hex, form.bAaaHex != FALSE);
        EXPECT_EQ(row.limit, form.nAaaLimit);
        if (row.typed)
            form.strAaaSecret = row.typed;
        FormError error = form.Validate();
        ASSERT_EQ(row.ok, error.IsOk());
        if (!row.ok) {
            EXPECT_EQ((UINT)IDC_MIPP_AAA_SECRET, error.nControl);
            EXPECT_EQ((UINT)IDS_MIP_WRONG_INFO, error.nMessage);
            continue;
        }
        MipProfile back = profile;
        form.Read(back);
        // Compared with its length and not as a C string, so any bytes kept behind a zero would
        // make the row fail.
        EXPECT_EQ(row.kept, std::string((LPCSTR)back.szMnAaaSsd, back.szMnAaaSsd.GetLength()));
    }
}

// Where two fields are wrong, the one reported follows a fixed order: the NAI before the HA SPI,
// the SPI before the home address, the home address before the primary one.
TEST(MipProfileForm, RefusalsComeInOrderAndOtherFieldsStay)
{
    MipProfile profile;
    profile.uProfile = 2;
    profile.uEnabled = 1;
    profile.szNai = "tech@carrier.example";
    // Four different octets, so a form that reversed the bytes would show "4 3 2 1" and not "1 2 3
    // 4".
    profile.uHomeAddr = 0x01020304;
    profile.uPriHaAddr = 0xC0A80001;
    profile.uSecHaAddr = 0xFFFFFFFF;
    profile.uRevTun = 1;
    profile.szMnHaSsd = "ha";
    // The session password has no field on the form. Read must leave it as it was, which is
    // checked separately at the end.
    profile.szSessionPwd = "session";
    MipProfileForm form;
    form.Show(profile);
    EXPECT_EQ("1 2 3 4", std::string(form.home.part[0] + " " + form.home.part[1] + " " + form.home.part[2] + " " +
                                     form.home.part[3]));
    EXPECT_STREQ("", form.strHaSpi) << "an SPI not set shows empty";

    // The first three rows break two fields at once to prove which is checked first; the last two
    // break a single octet. Parts count from 0 and controls from 1, so home.part[3] is reported as
    // IDC_MIP_HOME_4.
    const struct {
        void (*change)(MipProfileForm&);
        UINT control;
        UINT message;
    } rows[] = {
        {[](MipProfileForm& f) { f.strNai.Empty(); f.strHaSpi = "4294967296"; }, IDC_MIPP_NAI,
         IDS_MIP_ENTER_USER_ADDRESS},
        {[](MipProfileForm& f) { f.strHaSpi = "4294967296"; f.home.part[0] = "256"; }, IDC_MIPP_HA_SPI,
         IDS_VALUE_RANGE},
        {[](MipProfileForm& f) { f.home.part[3] = "256"; f.primary.part[0] = "300"; }, IDC_MIP_HOME_4,
         IDS_VALUE_RANGE},
        {[](MipProfileForm& f) { f.primary.part[2] = "999"; }, IDC_MIP_PRIMARY_3, IDS_VALUE_RANGE},
        {[](MipProfileForm& f) { f.secondary.part[1] = "256"; }, IDC_MIP_SECONDARY_2, IDS_VALUE_RANGE},
    };
    for (const auto& row : rows) {
        // Every row changes its own copy, so a mistake made in one row is not still there in the
        // next.
        MipProfileForm changed = form;
        row.change(changed);
        FormError error = changed.Validate();
        EXPECT_EQ(row.control, error.nControl);
        EXPECT_EQ(row.message, error.nMessage);
    }

    MipProfile back = profile;
    form.Read(back);
    EXPECT_TRUE(IsSameMipProfile(profile, back)) << "shown unchanged, taken unchanged";
    EXPECT_STREQ("session", back.szSessionPwd);
}

// The user's account form.
TEST(MipAccountForm, TheRememberedPasswordAndTheHomeAgents)
{
    MipProfile profile;
    profile.uProfile = 1;
    profile.szNai = "ann@carrier.example";
    profile.szMnAaaSsd = "stored-pw";
    profile.szMnHaSsd = "ha-pw";
    profile.uPriHaAddr = 0x0A000001;
    profile.uSecHaAddr = 0x0A000002;
    MipAccountForm form;
    // Show derives the check box from the profile: it is set because a password is stored. The
    // rows below start from that state.
    form.Show(profile);
    EXPECT_TRUE(form.bRemember) << "a stored password is remembered";
    EXPECT_STREQ("stored-pw", form.strPassword);
    EXPECT_STREQ("10", form.primary.part[0]);
    EXPECT_STREQ("2", form.secondary.part[3]);

    const struct {
        void (*change)(MipAccountForm&);
        UINT control;
        UINT message;
        const char* aaa;
        DWORD primary;
    } rows[] = {
        {[](MipAccountForm&) {}, 0, 0, "stored-pw", 0x0A000001},
        {[](MipAccountForm& f) { f.bRemember = FALSE; }, 0, 0, "", 0x0A000001},
        {[](MipAccountForm& f) { f.strUser.Empty(); }, IDC_ACCT_USER, IDS_MIP_ENTER_USER_ADDRESS, "", 0},
        {[](MipAccountForm& f) { f.primary.part[1] = "256"; }, IDC_MIP_PRIMARY_2, IDS_VALUE_RANGE, "", 0},
        {[](MipAccountForm& f) { f.secondary.part[3] = "256"; }, IDC_MIP_SECONDARY_4, IDS_VALUE_RANGE, "", 0},
        {[](MipAccountForm& f) { f.primary.part[3] = "255"; }, 0, 0, "stored-pw", 0x0A0000FF},
    };
    int i = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE("row " + std::to_string(i++));
        MipAccountForm changed = form;
        row.change(changed);
        FormError error = changed.Validate();
        EXPECT_EQ(row.control, error.nControl);
        EXPECT_EQ(row.message, error.nMessage);
        if (!error.IsOk())
            continue;
        // Starts as a copy of the profile because Read changes only what the form shows; the HA
        // password below must come through untouched.
        MipProfile back = profile;
        changed.Read(back);
        EXPECT_STREQ(row.aaa, back.szMnAaaSsd);
        EXPECT_EQ(row.primary, back.uPriHaAddr);
        EXPECT_STREQ("ha-pw", back.szMnHaSsd);
    }
}

// The password prompt's write and the password step of a call, against the
// simulated modem.
class MipPassword : public MainWindowTest {
protected:
    // The log sink is set before Fill, whose last step already loads the store.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_store.SetLogSink(Collect);
        m_store.SetModemTimeout(1000);
        Fill();
    }
    // Profile 1 active, with a remembered secret and a session password.
    void Fill()
    {
        // Clearing the lines here lets a test call Fill before each row and then find only that
        // row's messages.
        g_lines.clear();
        ASSERT_TRUE(Control().Set("mip1.nai", kStoredNai));
        ASSERT_TRUE(Control().Set("mip1.enabled", "1"));
        ASSERT_TRUE(Control().Set("mip1.haSpi", "321"));
        ASSERT_TRUE(Control().Set("mip1.primaryHa", "167838211"));
        ASSERT_TRUE(Control().Set("mip.activeProfile", "1"));
        ASSERT_TRUE(Control().Set("mip1.aaaSecret", Hex(kOldSecret)));
        ASSERT_EQ(VYX_RC_OK, VyxSetMIPSessionPassword(1, kOldSession, 1000));
        // The store keeps its own copy of the profiles, so it is read again once everything has
        // been set in the modem.
        m_store.Load(false);
    }
    std::string Session()
    {
        std::string reply;
        EXPECT_TRUE(Control().Command({"sessionpassword", "1"}, &reply)) << reply;
        return reply;
    }
    CDatMIP m_store;
};

// The secret and the session password are two separate writes. If the session call fails, the old
// session password stays and the failure is logged, but the secret is still written and the result
// is still true.
TEST_F(MipPassword, RememberedItIsTheSecretElseTheSessionsOnly)
{
    const struct {
        bool remember;
        bool sessionFails;
        const char* aaa;
        std::string session;
        bool failureLogged;
    } rows[] = {
        {false, false, "", std::string("given:") + kTypedPassword, false},
        {true, false, kTypedPassword, "none", false},
        {false, true, "", std::string("given:") + kOldSession, true},
        {true, true, kTypedPassword, std::string("given:") + kOldSession, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.remember ? "remembered" : "not remembered") +
                     (row.sessionFails ? ", session call fails" : ""));
        // Each row needs the old secret and the old session password back, because the row before
        // has replaced at least the secret.
        Fill();
        if (row.sessionFails) {
            ASSERT_TRUE(Control().Fail("VyxSetMIPSessionPassword", 4, 1));
        }
        EXPECT_TRUE(GiveMipPassword(m_store, kTypedPassword, row.remember, 1000, Collect));
        EXPECT_EQ(Hex(row.aaa), Control().Get("mip1.aaaSecret"));
        EXPECT_EQ(row.session, Session());
        EXPECT_EQ(kStoredNai, Control().Get("mip1.nai"));
        EXPECT_EQ("321", Control().Get("mip1.haSpi")) << "the rest of the profile kept";
        // The leading 1 is the log level and the closing 4 is the code injected above. Rows
        // without the fault must not have this line.
        EXPECT_EQ(row.failureLogged, Logged("1 VyxSetMIPSessionPassword() failed: 4")) << AllLines();
        EXPECT_EQ(std::string::npos, AllLines().find(kTypedPassword));
        // Removes the fault before Fill runs again, as Fill sets a session password through the
        // same call.
        ASSERT_TRUE(Control().ClearFaults());
    }
}

TEST_F(MipPassword, AnUnreadableActiveProfileWritesNothing)
{
    // m_store was loaded in SetUp and already knows the profiles. A store that has loaded nothing
    // must ask the modem, and there the injected fault stops it.
    CDatMIP fresh;
    fresh.SetLogSink(Collect);
    // Replaces the store's pause with one that returns at once, so the failing reads do not slow
    // the test down.
    fresh.SetPause([](DWORD) {});
    ASSERT_TRUE(Control().Fail("VyxPstGetDsMipActiveProf", 4));
    // Fill has itself set a session password, and that call would otherwise be found by the search
    // below.
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_FALSE(GiveMipPassword(fresh, kTypedPassword, true, 1000, Collect));
    for (const std::string& line : Control().Log()) {
        EXPECT_EQ(std::string::npos, line.find("VyxPstSetDsMip")) << line;
        EXPECT_EQ(std::string::npos, line.find("VyxSetMIPSessionPassword")) << line;
    }
    EXPECT_EQ(Hex(kOldSecret), Control().Get("mip1.aaaSecret"));
    EXPECT_EQ(kStoredNai, Control().Get("mip1.nai"));
}

// The prompts of a call as a user answers them.
class ScriptedPrompts : public IMipPasswordPrompts {
public:
    // Answered with OK, this really gives the typed password to the modem for the session, so the
    // row can check it there. Cancel writes nothing.
    BOOL AskPassword() override
    {
        shown += "Password ";
        if (bOk)
            GiveMipPassword(*pStore, kTypedPassword, false, 1000, Collect);
        return bOk;
    }
    // Only reports the answer and writes nothing. That is why the remote-access rows which ask for
    // the account still expect the old session password.
    int PromptCredentials() override
    {
        shown += "Account ";
        return bOk ? 1 : 0;
    }
    // Recorded like a prompt, so the order of a refresh among the questions can be checked too.
    void RefreshMipList() override { shown += "Refresh "; }

    // Must be set before a password is asked for with bOk true, since the answer is written
    // through it.
    CDatMIP* pStore = nullptr;
    bool bOk = true;
    std::string shown;
};

// Goes through the reasons for not asking, a stored secret or DMU without remote access, and then
// who is asked: the account prompt in modes 1 and 2, the password prompt in mode 0 or without
// remote access.
TEST_F(MipPassword, ACallAsksWhenTheModemHasNoPasswordAndCachesTheAnswer)
{
    // A cached password is used only when the call is an auto-connect; with the same cache a call
    // made by hand still asks. In mode 1 the cached NAI is used along with it, so the list is
    // refreshed but nobody is prompted.
    const struct {
        const char* name;
        bool secret;
        BOOL remote, dmu, autoConnected;
        int mode;
        bool cached, ok;
        const char* shown;
        BOOL result;
        std::string session;
    } rows[] = {
        {"a remembered secret", true, FALSE, FALSE, FALSE, 0, false, true, "", TRUE, "given:old-session"},
        {"DMU without remote access", false, FALSE, TRUE, FALSE, 0, false, true, "", TRUE, "given:old-session"},
        {"the prompt", false, FALSE, FALSE, FALSE, 0, false, true, "Password ", TRUE,
         std::string("given:") + kTypedPassword},
        {"the prompt cancelled", false, FALSE, FALSE, FALSE, 0, false, false, "Password ", FALSE,
         "given:old-session"},
        {"remote access with DMU", false, TRUE, TRUE, FALSE, 2, false, true, "Account ", TRUE, "given:old-session"},
        {"remote access cancelled", false, TRUE, FALSE, FALSE, 1, false, false, "Account ", FALSE,
         "given:old-session"},
        {"remote access mode 0", false, TRUE, FALSE, FALSE, 0, false, true, "Password ", TRUE,
         std::string("given:") + kTypedPassword},
        {"an auto-connect with the cached password", false, FALSE, FALSE, TRUE, 0, true, true, "", TRUE,
         "given:cached-pw"},
        {"a cached password but no auto-connect", false, FALSE, FALSE, FALSE, 0, true, true, "Password ", TRUE,
         std::string("given:") + kTypedPassword},
        {"an auto-connect in mode 1 takes the cached NAI", false, TRUE, FALSE, TRUE, 1, true, true, "Refresh ",
         TRUE, "given:cached-pw"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fill();
        // Fill always stores a secret. It has to be removed from the modem and the store read
        // again, or the step would still find a remembered password and ask nothing.
        if (!row.secret) {
            ASSERT_TRUE(Control().Set("mip1.aaaSecret", ""));
            m_store.Load(false);
        }
        // A new cache in every row, so an answer cached by one row cannot spare the next its
        // prompt.
        CCachedPassword cache;
        if (row.cached)
            cache.Set(row.mode == 1 ? "carol@corp.example" : kStoredNai, "cached-pw", TRUE);
        ScriptedPrompts prompts;
        prompts.pStore = &m_store;
        prompts.bOk = row.ok;
        MipPasswordStepState state;
        state.bRemoteAccess = row.remote;
        state.nYmrMode = row.mode;
        state.bDmu = row.dmu;
        state.bAutoConnected = row.autoConnected;
        // For an answered prompt, this call must both leave the password in the modem and put it
        // into the cache, which the lookup further down confirms.
        EXPECT_EQ(row.result, RunMipPasswordStep(state, m_store, cache, prompts, Collect));
        EXPECT_EQ(row.shown, prompts.shown);
        EXPECT_EQ(row.session, Session());
        if (row.mode == 1 && row.cached) {
            EXPECT_EQ("carol@corp.example", Control().Get("mip1.nai")) << "written back with the cached NAI";
        }
        CString key = kStoredNai, password;
        // Only rows in which the password prompt was answered with OK have a new password to
        // cache. The trailing space belongs to the recorded text.
        if (row.result && std::string(row.shown) == "Password ") {
            EXPECT_TRUE(cache.Lookup(key, password, TRUE, FALSE));
            EXPECT_STREQ(kTypedPassword, password) << "the answer cached for an auto-connect";
        }
        EXPECT_EQ(std::string::npos, AllLines().find(kTypedPassword));
        EXPECT_EQ(std::string::npos, AllLines().find("cached-pw"));
    }
}

}  // namespace
