// The Mobile IP account dialogs as a user drives them by their control ids,
// each photographed: the three remote-access dialogs with the realm as
// caption, Account Configuration, Mobile IP Profile and the password prompt
// against the simulated modem.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "UiTest.h"
#include "YmrFile.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "config/DatMIPStore.h"
#include "config/DlgAcctConfig.h"
#include "config/DlgMIPPassword.h"
#include "config/DlgMIPProfile.h"
#include "config/DlgYmrAccount.h"
#include "config/QeYmrHelper.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"
#include "session/ConnMgrDlgHost.h"
#include "session/DlgConnProps.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;
using Strings = std::vector<std::string>;

const char kRealm[] = "corp.example";

// Gives two lowercase digits for each byte, high half first, so "old-secret" begins with 6f6c. The
// simulated modem's aaaSecret value is set and compared in this form.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // The loop variable is unsigned so that a byte of 0x80 or more does not turn into a negative
    // index: 0xE9 gives digits 14 and 9.
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// A control id that the dialog does not have gives a null handle and so reads as disabled. An
// expected "no" therefore relies on the id being right.
bool IsEnabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// Replaces the whole text of the field instead of adding to it. Setting the text of a single-line
// edit control also notifies its dialog, so the OK button can be looked at straight afterwards.
void Type(HWND dialog, int id, const char* text)
{
    SetDlgItemTextA(dialog, id, text);
}

std::string TextOf(HWND dialog, int id)
{
    return uitest::GetText(GetDlgItem(dialog, id));
}

// Sets the state first and then sends the command by hand, because BM_SETCHECK does not notify the
// dialog. In the other order a handler that reads the button would still see the old state. Only
// the given button changes, so a pair of choices needs a call for each.
void Click(HWND dialog, int id, bool bCheck)
{
    SendDlgItemMessageA(dialog, id, BM_SETCHECK, bCheck ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

// Looks at the style bit and not at the text, because masking does not alter what TextOf returns:
// the profile editor test reads a secret in full from a masked field.
bool IsMasked(HWND dialog, int id)
{
    return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & ES_PASSWORD) != 0;
}

// Describes the answer to a message box, with OK as the button unless another is given. The box
// takes its own place in the list of answers, between two answers to the dialog that raised it.
Answer Box(int button = IDOK, const char* photo = "")
{
    Answer box;
    // The boxes of the range checks carry the application's name.
    box.caption = AfxGetAppName();
    box.button = button;
    box.photo = photo;
    return box;
}

// Works on the program's own objects behind g_pAppData, not on copies. Whatever SetUp changes
// there has to be put back in TearDown, or the next test starts with it.
class MipAccountDialogs : public MainWindowTest {
protected:
    // The settings file has to exist before InitDll and Init, as they are what makes the program
    // use it. A failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        YmrSettings settings;
        settings.mode = 2;
        settings.realm = kRealm;
        settings.supportText = "the help desk";
        settings.supportNumber = "555-0100";
        ASSERT_TRUE(WriteYmrFile(settings));
        ASSERT_EQ(1, g_pAppData->m_Ymr.InitDll());
        ASSERT_EQ(1, g_pAppData->m_Ymr.Init(NULL, 0));
        g_pAppData->m_prefs.m_pri.m_bRemoteAccess = 1;
        g_pAppData->m_datMIP->SetModemTimeout(1000);
    }
    // The base class goes last, the reverse of SetUp, so the shared objects are put back while the
    // environment it provides still stands.
    void TearDown() override
    {
        g_pAppData->m_prefs.m_pri.m_bRemoteAccess = 0;
        g_pAppData->m_Ymr.Init("", 1);
        RemoveYmrFile();
        g_pAppData->m_datMIP->Reset();
        MainWindowTest::TearDown();
    }
    // A dialog's answer as the user saw it: each look's notes in order.
    Strings m_notes;
    // Turns a check into text, so Note("ok for bo", false) adds "ok for bo no". One comparison of
    // the list then covers the values and their order, and a failure prints the whole sequence.
    void Note(const std::string& what, bool value) { m_notes.push_back(what + (value ? " yes" : " no")); }
};

TEST_F(MipAccountDialogs, TheLogonAllowsOkOnceTheUserNameIsValid)
{
    CQeYmrHelper helper;
    Answer logon;
    logon.caption = kRealm;
    logon.photo = "config-ymr-logon";
    // The look runs while DoModal holds the dialog open, so it only records what it sees. The
    // comparison waits until Finish has returned.
    logon.look = [&](HWND w) {
        Note("ok at start", IsEnabled(w, IDOK));
        Note("password masked", IsMasked(w, IDC_YMR_PASSWORD));
        Type(w, IDC_YMR_USER, "bo");
        Note("ok for bo", IsEnabled(w, IDOK));
        Type(w, IDC_YMR_USER, "bob@other.example");
        Note("ok for bob@other.example", IsEnabled(w, IDOK));
        Type(w, IDC_YMR_PASSWORD, "typed-pw");
        // The expected limit follows from the longest NAI of 64 characters: less 12 for
        // corp.example and 1 for the @, 51 remain for the user part.
        m_notes.push_back("limit " + std::to_string(SendDlgItemMessageA(w, IDC_YMR_USER, EM_GETLIMITTEXT, 0, 0)));
    };
    CDlgYmrLogon dialog(helper, MainWindowTest::s_dlg);
    // The scripted user has to exist before DoModal is called, since that call does not return
    // until the dialog has been answered.
    User user({logon});
    EXPECT_EQ(IDOK, dialog.DoModal());
    user.Finish();
    EXPECT_EQ((Strings{"ok at start no", "password masked yes", "ok for bo no", "ok for bob@other.example yes",
                       "limit 51"}),
              m_notes);
    EXPECT_STREQ("bob@corp.example", dialog.m_strUser) << "the other domain gives way to the realm";
    EXPECT_STREQ("typed-pw", dialog.m_strPassword);

    // A preset user name is shown read-only, the password focused.
    m_notes.clear();
    Answer preset;
    preset.caption = kRealm;
    preset.button = IDCANCEL;
    preset.photo = "config-ymr-logon-preset";
    preset.look = [&](HWND w) {
        Note("read-only", (GetWindowLongA(GetDlgItem(w, IDC_YMR_USER), GWL_STYLE) & ES_READONLY) != 0);
        Note("ok", IsEnabled(w, IDOK));
        GUITHREADINFO info;
        // Clearing the structure means that a failed query leaves a null focus window, which is
        // noted as "no" and not as a chance match. The size must be filled in before the call or
        // the query fails.
        ZeroMemory(&info, sizeof info);
        info.cbSize = sizeof info;
        // GetFocus would report only on the calling thread, so the focus is asked for by the id of
        // the thread that owns the dialog.
        GetGUIThreadInfo(GetWindowThreadProcessId(w, NULL), &info);
        Note("password focused", info.hwndFocus == GetDlgItem(w, IDC_YMR_PASSWORD));
    };
    CDlgYmrLogon second(helper, MainWindowTest::s_dlg);
    // The name has to be in place before DoModal: it is what makes the field read-only and lets OK
    // start enabled without any typing.
    second.m_strUser = "ann@corp.example";
    User user2({preset});
    EXPECT_EQ(IDCANCEL, second.DoModal());
    user2.Finish();
    EXPECT_EQ((Strings{"read-only yes", "ok yes", "password focused yes"}), m_notes);
}

// Both dialogs enable OK only while each pair of fields agrees. The comparison is case-sensitive,
// so "Bob" does not confirm "bob".
TEST_F(MipAccountDialogs, TheUserAndNewAccountDialogsWantEqualConfirmations)
{
    CQeYmrHelper helper;
    HFONT hBold = g_pAppData->m_pFontSansBold ? (HFONT)g_pAppData->m_pFontSansBold->GetSafeHandle() : NULL;
    Answer userAnswer;
    userAnswer.caption = kRealm;
    userAnswer.photo = "config-ymr-user";
    userAnswer.look = [&](HWND w) {
        // The handle is tested first because WM_GETFONT returns null for a control that uses the
        // system font. Without the test, a missing bold font would compare equal to that null and
        // pass.
        Note("bold", hBold && (HFONT)SendDlgItemMessageA(w, IDC_YMR_BOLD, WM_GETFONT, 0, 0) == hBold);
        // The sentence is put together from supportText and supportNumber in the settings file
        // that SetUp wrote.
        m_notes.push_back(TextOf(w, IDC_YMR_HELP));
        Note("ok at start", IsEnabled(w, IDOK));
        Type(w, IDC_YMR_USER, "bob");
        Type(w, IDC_YMR_CONFIRM, "Bob");
        Note("ok for Bob", IsEnabled(w, IDOK));
        Type(w, IDC_YMR_CONFIRM, "bob");
        Note("ok for bob", IsEnabled(w, IDOK));
    };
    CDlgYmrUser dialog(helper, MainWindowTest::s_dlg);
    User user({userAnswer});
    EXPECT_EQ(IDOK, dialog.DoModal());
    user.Finish();
    EXPECT_EQ((Strings{"bold yes", "If you need help, contact the help desk at 555-0100.", "ok at start no",
                       "ok for Bob no", "ok for bob yes"}),
              m_notes);
    EXPECT_STREQ("bob@corp.example", dialog.m_strUser);

    m_notes.clear();
    Answer account;
    account.caption = kRealm;
    account.photo = "config-ymr-new-account";
    account.look = [&](HWND w) {
        Note("bold", hBold && (HFONT)SendDlgItemMessageA(w, IDC_YMR_BOLD_NEW, WM_GETFONT, 0, 0) == hBold);
        Note("ok with the preset only", IsEnabled(w, IDOK));
        // With only one of the two fields filled the passwords differ, so OK goes off again until
        // the second holds the same text.
        Type(w, IDC_YMR_NEW_PASSWORD, "pw-1");
        Note("ok with one password", IsEnabled(w, IDOK));
        Type(w, IDC_YMR_PASSWORD_CONFIRM, "pw-1");
        Note("ok with both", IsEnabled(w, IDOK));
        Note("masked", IsMasked(w, IDC_YMR_NEW_PASSWORD) && IsMasked(w, IDC_YMR_PASSWORD_CONFIRM));
    };
    CDlgYmrNewAccount newAccount(helper, MainWindowTest::s_dlg);
    // Name and confirmation get the same preset. As the two password fields also start out equal,
    // OK is enabled before anything is typed.
    newAccount.m_strUser = newAccount.m_strConfirm = "ann@corp.example";
    User user2({account});
    EXPECT_EQ(IDOK, newAccount.DoModal());
    user2.Finish();
    EXPECT_EQ((Strings{"bold yes", "ok with the preset only yes", "ok with one password no", "ok with both yes",
                       "masked yes"}),
              m_notes);
    EXPECT_STREQ("ann@corp.example", newAccount.m_strUser);
    EXPECT_STREQ("pw-1", newAccount.m_strPassword);
}

// Runs three dialogs: one left on the default home agents, one with a custom address that is first
// refused and then corrected, and one closed from outside.
TEST_F(MipAccountDialogs, AccountConfigurationKeepsWhatTheUserLeavesAndRefusesBadOctets)
{
    CDlgAcctConfig dialog(MainWindowTest::s_dlg);
    dialog.ResetAccount();
    dialog.m_account.uProfile = 1;
    dialog.m_account.szNai = "ann@carrier.example";
    dialog.m_account.szMnAaaSsd = "stored-pw";
    dialog.m_account.szMnHaSsd = "ha-pw";
    // The first octet is the highest byte, so 0x0A000001 is 10.0.0.1. The look reads octets 1 and
    // 4 and expects "10.1".
    dialog.m_account.uPriHaAddr = 0x0A000001;
    dialog.m_account.uSecHaAddr = 0x0A000002;
    Answer first;
    first.caption = "Account Configuration";
    first.photo = "config-account-configuration";
    first.look = [&](HWND w) {
        Note("remember", IsDlgButtonChecked(w, IDC_ACCT_REMEMBER) == BST_CHECKED);
        Note("password editable", IsEnabled(w, IDC_ACCT_PASSWORD));
        Note("default", IsDlgButtonChecked(w, IDC_ACCT_DEFAULT_HA) == BST_CHECKED);
        Note("octet enabled", IsEnabled(w, IDC_MIP_PRIMARY_1));
        Note("ha password enabled", IsEnabled(w, IDC_ACCT_HA_PASSWORD));
        m_notes.push_back(TextOf(w, IDC_MIP_PRIMARY_1) + "." + TextOf(w, IDC_MIP_PRIMARY_4));
        // Clearing the check box has two effects: the password field is disabled at once, and on
        // OK the stored password is dropped from the account.
        Click(w, IDC_ACCT_REMEMBER, false);
        Note("password editable unchecked", IsEnabled(w, IDC_ACCT_PASSWORD));
    };
    User user({first});
    EXPECT_EQ(IDOK, dialog.DoModal());
    user.Finish();
    EXPECT_EQ((Strings{"remember yes", "password editable yes", "default yes", "octet enabled no",
                       "ha password enabled no", "10.1", "password editable unchecked no"}),
              m_notes);
    EXPECT_STREQ("", dialog.m_account.szMnAaaSsd) << "unchecked: the stored password goes";
    EXPECT_EQ(0x0A000001u, dialog.m_account.uPriHaAddr) << "the default keeps the addresses shown";
    EXPECT_EQ(0x0A000002u, dialog.m_account.uSecHaAddr);
    EXPECT_STREQ("ha-pw", dialog.m_account.szMnHaSsd);

    // A custom address with an octet of 256 is refused with the range
    // message; the dialog stays until it is put right.
    m_notes.clear();
    CDlgAcctConfig custom(MainWindowTest::s_dlg);
    custom.m_account.szNai = "ann@carrier.example";
    Answer edit;
    edit.caption = "Account Configuration";
    // An answer that stays leaves the dialog open after its button. The range box and the
    // corrected dialog then come as answers of their own: three answers for two windows.
    edit.stays = true;
    edit.look = [&](HWND w) {
        // Both buttons are set because Click changes only the one it is given; without the second
        // call both choices would be checked.
        Click(w, IDC_ACCT_CUSTOM_HA, true);
        Click(w, IDC_ACCT_DEFAULT_HA, false);
        Note("octet enabled", IsEnabled(w, IDC_MIP_PRIMARY_2));
        Type(w, IDC_MIP_PRIMARY_2, "256");
    };
    Answer range = Box(IDOK, "config-account-configuration-range");
    Answer fixed;
    fixed.caption = "Account Configuration";
    fixed.look = [&](HWND w) { Type(w, IDC_MIP_PRIMARY_2, "255"); };
    User user2({edit, range, fixed});
    EXPECT_EQ(IDOK, custom.DoModal());
    Strings seen = user2.Finish();
    ASSERT_EQ(3u, seen.size());
    EXPECT_NE(std::string::npos, seen[1].find("Value must be between 0 and 255")) << seen[1];
    EXPECT_EQ(0x00FF0000u, custom.m_account.uPriHaAddr);

    // The main window's close request ends it as Cancel.
    CDlgAcctConfig closing(MainWindowTest::s_dlg);
    Answer request;
    request.caption = "Account Configuration";
    request.stays = true;
    request.button = 0;
    // The request is posted, not sent, so the look can return before the dialog acts on it. With
    // button 0 the answer leaves the closing to this message.
    request.look = [](HWND w) { PostMessageA(w, WM_USER + 91, 0, 0); };
    User user3({request});
    EXPECT_EQ(IDCANCEL, closing.DoModal());
    user3.Finish();
}

// The connection properties dialog's side of the program, over the
// program's own profile cache.
class PropsHost : public CConnMgrDlgHost {
public:
    // Does no refreshing and only counts the calls, so a test can tell one refresh from none.
    void FillMipProfiles() override { nRefreshed++; }
    // The store stays owned by the host, so the host must outlive the dialog that uses the
    // pointer. The test declares it before the dialog for that reason.
    IMipStore* GetMipStore() override { return &store; }
    CDatMIPStore store;
    int nRefreshed = 0;
};

TEST_F(MipAccountDialogs, EditingTheSelectedAccountWritesItToTheModemAndRefreshesTheLists)
{
    ASSERT_TRUE(Control().Set("mip1.nai", "ann@carrier.example"));
    ASSERT_TRUE(Control().Set("mip1.enabled", "1"));
    ASSERT_TRUE(Control().Set("mip2.nai", "bob@carrier.example"));
    ASSERT_TRUE(Control().Set("mip2.enabled", "1"));
    ASSERT_TRUE(Control().Set("mip2.haSpi", "321"));
    // Profile 2 is made the active one so that an edit landing in the first profile by mistake
    // would show: mip1.nai has to keep its value.
    ASSERT_TRUE(Control().Set("mip.activeProfile", "2"));
    ASSERT_TRUE(g_pAppData->m_datMIP->Load(false));
    PriValues& pri = g_pAppData->m_prefs.m_pri;
    // pri refers to the program's live preferences, so a copy is taken here and written back after
    // the last row.
    PriValues saved = pri;
    pri.m_bMobileIp = 1;
    pri.m_nCarrierId = 1;

    // Both rows type the same new name. OK must write it and refresh the lists once, while Cancel
    // must leave the old name and refresh nothing.
    const struct {
        const char* name;
        int button;
        const char* nai;
        int nRefreshed;
    } rows[] = {
        {"OK", IDOK, "bob@other.example", 1},
        {"Cancel", IDCANCEL, "bob@carrier.example", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Control().Set("mip2.nai", "bob@carrier.example"));
        ASSERT_TRUE(g_pAppData->m_datMIP->Load(false));
        m_notes.clear();
        PropsHost host;
        CDlgConnProps props(&host, MainWindowTest::s_dlg);
        props.m_strEntryName = pri.m_str1xEntryName;
        props.m_bExistingEntry = 1;
        Answer open;
        open.caption = "Connection Properties";
        open.stays = true;
        open.button = 0;
        // The button is never shown: its click comes as the command.
        open.look = [](HWND w) {
            // A sent click would not return until the modal Account Configuration closes, and the
            // look would be stuck behind it. Posting lets this answer finish so that the next one
            // can deal with the new dialog.
            PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDC_CP_HIDDEN_EDIT, BN_CLICKED),
                         (LPARAM)GetDlgItem(w, IDC_CP_HIDDEN_EDIT));
        };
        Answer account;
        account.caption = "Account Configuration";
        account.button = row.button;
        account.look = [&](HWND w) {
            m_notes.push_back(TextOf(w, IDC_ACCT_USER));
            Type(w, IDC_ACCT_USER, "bob@other.example");
        };
        Answer after;
        after.caption = "Connection Properties";
        // The properties dialog is cancelled in both rows, yet the OK row still expects the new
        // name in the modem: the account was written when its own dialog closed.
        after.button = IDCANCEL;
        after.photo = row.button == IDOK ? "config-connection-properties-edited" : "";
        after.look = [&](HWND w) {
            m_notes.push_back(TextOf(w, IDC_CP_ACCOUNT));
            m_notes.push_back(TextOf(w, IDC_CM_USER));
        };
        User user({open, account, after});
        props.DoModal();
        EXPECT_EQ(3u, user.Finish().size());
        EXPECT_EQ((Strings{"bob@carrier.example", row.nai, row.nai}), m_notes);
        EXPECT_EQ(row.nai, Control().Get("mip2.nai"));
        EXPECT_EQ("321", Control().Get("mip2.haSpi")) << "the rest of the profile kept";
        EXPECT_EQ("ann@carrier.example", Control().Get("mip1.nai"));
        EXPECT_EQ(row.nRefreshed, host.nRefreshed);
    }
    pri = saved;
}

// Profile 0 shows its AAA secret as hexadecimal digits. One dialog goes through two refusals, an
// SPI out of range and a secret of the wrong length, before it is accepted.
TEST_F(MipAccountDialogs, TheProfileEditorTakesSpisInRangeAndProfileZerosSecretInHex)
{
    MipProfile profile;
    profile.uProfile = 0;
    profile.uEnabled = 1;
    profile.szNai = "iota@carrier.example";
    profile.szMnAaaSsd = "0123456789ABCDEF";
    profile.szMnHaSsd = "ha-secret";
    profile.uMnHaSpiEna = 1;
    // The largest 32-bit value, which must be shown unsigned as 4294967295; formatted as a signed
    // number it would read -1.
    profile.uMnHaSpi = 4294967295u;
    CDlgMIPProfile dialog(MainWindowTest::s_dlg);
    dialog.m_profile = profile;
    Answer look;
    look.caption = "Mobile IP Profile";
    look.photo = "config-mip-profile";
    look.stays = true;
    look.look = [&](HWND w) {
        m_notes.push_back(TextOf(w, IDC_MIPP_AAA_LABEL));
        m_notes.push_back(TextOf(w, IDC_MIPP_AAA_SECRET));
        m_notes.push_back(TextOf(w, IDC_MIPP_HA_SPI));
        m_notes.push_back(TextOf(w, IDC_MIPP_AAA_SPI));
        Note("secrets masked", IsMasked(w, IDC_MIPP_HA_SECRET) && IsMasked(w, IDC_MIPP_AAA_SECRET));
        // One more than 32 bits can hold. The range box must come up, and the dialog has to stay
        // open for the next answer.
        Type(w, IDC_MIPP_AAA_SPI, "4294967296");
    };
    Answer range = Box(IDOK, "config-mip-profile-spi-range");
    Answer shortSecret;
    shortSecret.caption = "Mobile IP Profile";
    shortSecret.stays = true;
    shortSecret.look = [&](HWND w) {
        Type(w, IDC_MIPP_AAA_SPI, "");
        // 31 digits, one short of the 32 that make up 16 bytes. The SPI is cleared first, so that
        // only the secret is left to refuse.
        Type(w, IDC_MIPP_AAA_SECRET, "3031323334353637383941424344454");
    };
    Answer wrong = Box(IDOK);
    Answer done;
    done.caption = "Mobile IP Profile";
    done.look = [&](HWND w) { Type(w, IDC_MIPP_AAA_SECRET, "30313233343536373839414243444546"); };
    User user({look, range, shortSecret, wrong, done});
    EXPECT_EQ(IDOK, dialog.DoModal());
    Strings seen = user.Finish();
    EXPECT_EQ((Strings{"AAA SSD (HEX)", "30313233343536373839414243444546", "4294967295", "", "secrets masked yes"}),
              m_notes);
    ASSERT_EQ(5u, seen.size());
    EXPECT_NE(std::string::npos, seen[1].find("Value must be between 0 and 4294967295")) << seen[1];
    EXPECT_NE(std::string::npos, seen[3].find("Wrong information specified.")) << seen[3];
    // The 32 digits typed at the end decode to the original 16 characters, so the two refused
    // attempts must have left nothing behind.
    EXPECT_TRUE(IsSameMipProfile(profile, dialog.m_profile)) << "the secret came back unchanged";
    EXPECT_EQ(0, dialog.m_profile.uMnAaaSpiEna);
}

// Adds an active profile with a stored secret to the parent's settings, so a test can tell a
// secret that was replaced or dropped from one that was never touched.
class MipPasswordPrompt : public MipAccountDialogs {
protected:
    void SetUp() override
    {
        MipAccountDialogs::SetUp();
        ASSERT_TRUE(Control().Set("mip1.nai", "ann@carrier.example"));
        ASSERT_TRUE(Control().Set("mip1.enabled", "1"));
        ASSERT_TRUE(Control().Set("mip1.haSpi", "321"));
        ASSERT_TRUE(Control().Set("mip.activeProfile", "1"));
        ASSERT_TRUE(Control().Set("mip1.aaaSecret", Hex("old-secret")));
        // Read last, after the modem values are set, so that the store holds the finished profile.
        g_pAppData->m_datMIP->Load(false);
    }
    std::string Session()
    {
        std::string reply;
        EXPECT_TRUE(Control().Command({"sessionpassword", "1"}, &reply)) << reply;
        return reply;
    }
};

// The rows run in order on the same modem without a reset. The first leaves "given:typed-pw" as
// the session password, and the remembered answer in the second must take it away again, giving
// "none".
TEST_F(MipPasswordPrompt, TheAnswerReachesTheModemRememberedOrForTheSession)
{
    const struct {
        bool remember;
        const char* aaa;
        const char* session;
        const char* photo;
    } rows[] = {
        {false, "", "given:typed-pw", "config-mip-password"},
        {true, "typed-pw", "none", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.remember ? "remembered" : "for the session");
        m_notes.clear();
        Answer prompt;
        prompt.caption = "Password Prompt";
        // The prompt's OK button has an id of its own, although DoModal still returns IDOK.
        prompt.button = IDC_MIPPW_OK;
        prompt.photo = row.photo;
        prompt.look = [&](HWND w) {
            m_notes.push_back(TextOf(w, IDC_MIPPW_TEXT));
            Note("ok", IsEnabled(w, IDC_MIPPW_OK));
            Type(w, IDC_MIPPW_PASSWORD, "typed-pw");
            Note("ok typed", IsEnabled(w, IDC_MIPPW_OK));
            Click(w, IDC_MIPPW_REMEMBER, row.remember);
        };
        CDlgMIPPassword dialog(MainWindowTest::s_dlg);
        User user({prompt});
        EXPECT_EQ(IDOK, dialog.DoModal());
        user.Finish();
        EXPECT_EQ((Strings{"Please enter password for\nann@carrier.example", "ok no", "ok typed yes"}), m_notes);
        EXPECT_EQ(Hex(row.aaa), Control().Get("mip1.aaaSecret"));
        EXPECT_EQ(row.session, Session());
        EXPECT_EQ("321", Control().Get("mip1.haSpi"));
    }
    // Looked at after the loop, so it covers both ways of giving the password.
    EXPECT_EQ(std::string::npos, Log().find("typed-pw")) << "never logged";
}

TEST_F(MipPasswordPrompt, AnUnreadableActiveProfileWritesNothingAndCancels)
{
    // Empties the store so that the active profile has to be asked from the modem, where the fault
    // set next makes that call fail with 4.
    g_pAppData->m_datMIP->Reset();
    ASSERT_TRUE(Control().Fail("VyxPstGetDsMipActiveProf", 4));
    // Drops the calls made by SetUp; the setters looked for below can then only come from the
    // dialog.
    ASSERT_TRUE(Control().ClearLog());
    Answer prompt;
    prompt.caption = "Password Prompt";
    prompt.button = IDC_MIPPW_OK;
    prompt.photo = "config-mip-password-no-profile";
    prompt.look = [&](HWND w) {
        m_notes.push_back(TextOf(w, IDC_MIPPW_TEXT));
        // A password is typed and remembering is chosen so that there is something to write.
        // Without a readable profile, OK must still end the dialog as Cancel.
        Type(w, IDC_MIPPW_PASSWORD, "typed-pw");
        Click(w, IDC_MIPPW_REMEMBER, true);
    };
    CDlgMIPPassword dialog(MainWindowTest::s_dlg);
    User user({prompt});
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    user.Finish();
    EXPECT_EQ((Strings{""}), m_notes);
    for (const std::string& line : Control().Log())
        EXPECT_EQ(std::string::npos, line.find("VyxPstSetDsMip")) << line;
    EXPECT_EQ(Hex("old-secret"), Control().Get("mip1.aaaSecret"));
    EXPECT_NE(std::string::npos, Log().find("Active profile unreadable - password not given"));
    // An injected fault would otherwise stay in force for whatever uses the simulated modem next.
    ASSERT_TRUE(Control().ClearFaults());
}

}  // namespace
