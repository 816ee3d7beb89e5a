// The hidden codes and the passwords: settings with their defaults, any
// case for the service codes, the masked prompt, the Modem Configuration
// password asked again until it is right or cancelled, and never a code in
// the log.
#include <gtest/gtest.h>

#include <algorithm>

#include "CommandsTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/RegNames.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "mainwnd/ServiceCodes.h"
#include "mainwnd/SkinMenuButton.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;

// Each test scripts the windows it expects as Answer records, hands them to a User and then calls
// the modal function on s_dlg. Finish returns the texts of the windows seen, in order, for the
// test to compare.
class Codes : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The tests check which of these flags a code sets or leaves alone, so each starts with
        // all three off. Entering codes would not do it: no code clears m_bSmsDebug.
        s_dlg->m_bSmsDebug = false;
        s_dlg->m_bDebugSwitch = FALSE;
        s_dlg->m_bAdvancedItems = false;
    }

    // Ctrl+D's prompt answered with the entry; what the prompt said.
    std::string EnterCode(const std::string& entry, int button = IDOK, const char* photo = "")
    {
        Answer answer;
        answer.caption = "Authentication";
        answer.entry = entry;
        answer.button = button;
        answer.photo = photo;
        // This looks at the prompt while it is open. The style can be read only then, and
        // automatic connection is expected to be allowed again once the prompt has closed.
        answer.look = [this](HWND prompt) {
            m_bMasked = (GetWindowLongA(GetDlgItem(prompt, IDC_CODE_ENTRY), GWL_STYLE) & ES_PASSWORD) != 0;
            m_bHeld = !s_dlg->m_pConnMgr->m_bAutoConnectEnabled;
        };
        // The User must exist before the prompt opens, because PromptServiceCode does not return
        // until the prompt is answered.
        User user({answer});
        s_dlg->PromptServiceCode();
        std::vector<std::string> seen = user.Finish();
        // The window's pointer to the prompt must be null again once the prompt has closed.
        EXPECT_EQ(nullptr, s_dlg->m_pCodePromptDlg);
        return seen.empty() ? std::string() : seen[0];
    }

    // Both hold what the latest look saw, so check them before another prompt overwrites them.
    bool m_bMasked = false;
    bool m_bHeld = false;
};

TEST_F(Codes, ServiceCodeSettingsDefaultToTheProgramsCodesAndMatchInAnyCase)
{
    // The entry with a trailing space shows that nothing is trimmed, and "##wanfy" shows that a
    // debug code is unknown to the service code lookup.
    const struct {
        const char* entry;
        CServiceCodes::Code code;
    } cases[] = {
        {"##pemkaly", CServiceCodes::CodeFactoryDefaults},
        {"##PemKaly", CServiceCodes::CodeFactoryDefaults},
        {"##VUTQIROL", CServiceCodes::CodeSmsDebug},
        {"##oz", CServiceCodes::CodeYmrShortcut},
        {"##pemkaly ", CServiceCodes::CodeNone},
        {"", CServiceCodes::CodeNone},
        {"##wanfy", CServiceCodes::CodeNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(c.code, CServiceCodes::ServiceCode(c.entry));
    }
    // DebugCode compares case exactly. The prompt is nevertheless expected to take "##HOKRUMPA" in
    // a later test, so any case folding for it belongs outside DebugCode.
    EXPECT_EQ(CServiceCodes::CodeDebugSwitch, CServiceCodes::DebugCode("##wanfy"));
    EXPECT_EQ(CServiceCodes::CodeAdvancedItems, CServiceCodes::DebugCode("##hokrumpa"));
    EXPECT_EQ(CServiceCodes::CodeNone, CServiceCodes::DebugCode("##HOKRUMPA"));
    EXPECT_STREQ("9999", CServiceCodes::LockRequestCode());
    EXPECT_STREQ("qnc", CServiceCodes::QncCredential());
}

TEST_F(Codes, ASettingReplacesItsCodeAndAnEmptyOneMatchesNothing)
{
    // The setting is in mixed case and is matched below by "##SMSDBG", so case is ignored on the
    // setting's side as well as the entry's.
    SetCarrierSetting(CServiceCodes::kSmsDebugValue, "##Smsdbg");
    // An empty setting switches its code off. If it were compared like the others, pressing OK on
    // an empty prompt would match it and start the shortcut.
    SetCarrierSetting(CServiceCodes::kYmrShortcutValue, "");
    SetCarrierSetting(CServiceCodes::kDebugSwitchValue, "##Dbg");
    SetCarrierSetting(CServiceCodes::kLockRequestValue, "4321");
    EXPECT_EQ(CServiceCodes::CodeNone, CServiceCodes::ServiceCode("##vutqirol"));
    EXPECT_EQ(CServiceCodes::CodeSmsDebug, CServiceCodes::ServiceCode("##SMSDBG"));
    EXPECT_EQ(CServiceCodes::CodeNone, CServiceCodes::ServiceCode(""));
    EXPECT_EQ(CServiceCodes::CodeDebugSwitch, CServiceCodes::DebugCode("##Dbg"));
    EXPECT_EQ(CServiceCodes::CodeNone, CServiceCodes::DebugCode("##wanfy"));
    EXPECT_STREQ("4321", CServiceCodes::LockRequestCode());
}

TEST_F(Codes, ConfigurationPasswordIsKeptScrambledAndCaseCounts)
{
    EXPECT_TRUE(CServiceCodes::IsConfigPassword("corvane"));
    EXPECT_FALSE(CServiceCodes::IsConfigPassword("Corvane"));
    // The setting holds the transformed text, while IsConfigPassword is given the plain one. Once
    // set, it replaces the built-in password altogether.
    SetCarrierSetting(CServiceCodes::kConfigPasswordValue, CUtility::TransformChars("Tessor-7"));
    EXPECT_TRUE(CServiceCodes::IsConfigPassword("Tessor-7"));
    EXPECT_FALSE(CServiceCodes::IsConfigPassword("corvane"));
    EXPECT_FALSE(CServiceCodes::IsConfigPassword("tessor-7"));
    // An empty setting must not turn an empty entry into the right password.
    SetCarrierSetting(CServiceCodes::kConfigPasswordValue, "");
    EXPECT_FALSE(CServiceCodes::IsConfigPassword(""));
}

// A password setting that is there but cannot be read does not let the
// built-in one through: nothing matches, and the log says why.
TEST_F(Codes, AnUnreadableConfigurationPasswordIsRefusedAndLogged)
{
    const std::string path = std::string(kRegPrefBase) + "\\" + kRegPri;
    const std::string tooLong(21, 'k');
    const DWORD number = 7;
    // The sizes count the terminating null, so the 21 characters take 22 bytes. The last row is
    // the built-in password's 7 letters and two nulls, 9 bytes: its text would match, so it is the
    // value's type that gets it refused.
    const struct {
        const char* name;
        DWORD type;
        const BYTE* data;
        DWORD size;
    } rows[] = {
        {"of another type", REG_DWORD, (const BYTE*)&number, sizeof number},
        {"longer than a password", REG_SZ, (const BYTE*)tooLong.c_str(), (DWORD)tooLong.size() + 1},
        {"of two texts", REG_MULTI_SZ, (const BYTE*)"corvane\0\0", 9},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The helper writes text only. The raw registry call then replaces the value with the
        // row's type and data.
        SetCarrierSetting(CServiceCodes::kConfigPasswordValue, "");
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_SET_VALUE, &key));
        RegSetValueExA(key, CServiceCodes::kConfigPasswordValue, 0, row.type, row.data, row.size);
        RegCloseKey(key);
        // Searching from here on keeps the message logged for an earlier row from passing for this
        // one.
        size_t logged = Log().size();
        EXPECT_FALSE(CServiceCodes::IsConfigPassword("corvane"));
        EXPECT_FALSE(CServiceCodes::IsConfigPassword(CUtility::TransformChars(tooLong.c_str())));
        EXPECT_NE(std::string::npos,
                  Log().find("Modem Configuration Password setting unreadable: refused", logged));
    }
}

TEST_F(Codes, ThePromptIsMaskedAndItsCodesTakeEffect)
{
    // The default is typed in another case on purpose, and the returned text is the prompt's own
    // wording.
    EXPECT_EQ("Please enter the advanced user password", EnterCode("##VutQirol", IDOK, "code-prompt"));
    EXPECT_TRUE(m_bMasked);
    EXPECT_TRUE(m_bHeld);
    EXPECT_TRUE(s_dlg->m_bSmsDebug);
    // Entered again it stays set; nothing clears it.
    EnterCode("##vutqirol");
    EXPECT_TRUE(s_dlg->m_bSmsDebug);

    EnterCode("##HOKRUMPA");
    EXPECT_TRUE(s_dlg->m_bAdvancedItems);
    // Advanced items and the debug switch exclude each other: each code sets its own flag and
    // clears the other's. The fourth menu button is enabled with either.
    EXPECT_FALSE(s_dlg->m_bDebugSwitch);
    EXPECT_TRUE(s_dlg->m_pMenuButtons[3]->IsEnabled());
    EnterCode("##wanfy");
    EXPECT_TRUE(s_dlg->m_bDebugSwitch);
    EXPECT_FALSE(s_dlg->m_bAdvancedItems);
    EXPECT_TRUE(s_dlg->m_pMenuButtons[3]->IsEnabled());
    EXPECT_TRUE(s_dlg->m_pConnMgr->m_bAutoConnectEnabled);
}

TEST_F(Codes, WrongCodesCancelAndTheShortcutWithoutRemoteAccessChangeNothing)
{
    g_pAppData->m_prefs.m_pri.m_bRemoteAccess = 0;
    // The cancelled row carries a valid code, so it is the button that decides. "##oz" is a known
    // code, but with remote access off it does nothing. No row may set a flag, so none needs
    // resetting in between.
    const struct {
        const char* entry;
        int button;
    } cases[] = {{"##nothing", IDOK}, {"", IDOK}, {"##vutqirol", IDCANCEL}, {"##oz", IDOK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EnterCode(c.entry, c.button);
        EXPECT_FALSE(s_dlg->m_bSmsDebug);
        EXPECT_FALSE(s_dlg->m_bDebugSwitch);
        EXPECT_FALSE(s_dlg->m_bAdvancedItems);
        EXPECT_TRUE(s_dlg->m_pConnMgr->m_bAutoConnectEnabled);
    }
}

TEST_F(Codes, FactoryDefaultsCodeOpensItsMenuAtTheWindowsCorner)
{
    Answer menu;
    // This is the window class Windows gives popup menus, which have no caption of their own to
    // look for.
    menu.caption = "#32768";
    RECT rcMenu = {}, rcMain = {};
    // The rectangle is taken while the menu is open, because its window is gone once
    // PromptServiceCode returns.
    menu.look = [&](HWND popup) { GetWindowRect(popup, &rcMenu); };
    menu.photo = "service-menu";
    Answer prompt;
    prompt.caption = "Authentication";
    prompt.entry = "##pemkaly";
    User user({prompt, menu});
    s_dlg->PromptServiceCode();
    std::vector<std::string> seen = user.Finish();
    // Without this stop a menu that never came would leave rcMenu all zeros, and the comparison
    // below would mean nothing.
    ASSERT_EQ(2u, seen.size());
    s_dlg->GetWindowRect(&rcMain);
    EXPECT_EQ(rcMain.left, rcMenu.left);
    EXPECT_EQ(rcMain.top, rcMenu.top);
}

TEST_F(Codes, ModemConfigurationAsksCarrierFiveForItsPasswordUntilRight)
{
    g_pAppData->m_prefs.m_pri.m_nCarrierId = 5;
    Answer wrong;
    wrong.caption = "Authentication";
    wrong.entry = "guess";
    wrong.photo = "config-password";
    Answer box;
    box.caption = (LPCSTR)g_pAppData->m_pProductInfo->GetWindowTitle();
    box.photo = "config-password-wrong";
    // A copy of the wrong answer, so that only the entry and the photo differ.
    Answer right = wrong;
    right.entry = "corvane";
    right.photo.clear();
    // The service programming code may be asked next; it is refused here.
    Answer spc;
    spc.caption = "Authentication";
    spc.button = IDCANCEL;
    spc.timeoutMs = 3000;
    // Prompts come at 0, 2 and 4, the error boxes at 1 and 3, and the next code's prompt at 5.
    // That makes the six texts checked below.
    User user({wrong, box, wrong, box, right, spc});
    EXPECT_FALSE(s_dlg->OnCommand(ID_ADV_MODEM_CONFIG, 0));
    std::vector<std::string> seen = user.Finish();
    ASSERT_EQ(6u, seen.size()) << "the right password leads on to the service programming code";
    EXPECT_EQ("Please enter the Modem Configuration password", seen[0]);
    EXPECT_NE(std::string::npos, seen[1].find("Lock code is incorrect.  Please try again."));
    EXPECT_EQ(seen[0], seen[4]);
    EXPECT_EQ("Please enter the service programming code", seen[5]);
    // The run ended by cancelling the second code, so no dialog may be left and automatic
    // connection must be allowed again.
    EXPECT_TRUE(s_dlg->m_pConnMgr->m_bAutoConnectEnabled);
    EXPECT_EQ(nullptr, s_dlg->m_pModemConfigDlg);

    // The entry is still the wrong one, but cancelling must close the prompt without the error
    // box, hence a single window.
    Answer cancel = wrong;
    cancel.button = IDCANCEL;
    cancel.photo.clear();
    User leaver({cancel});
    EXPECT_FALSE(s_dlg->OnCommand(ID_ADV_MODEM_CONFIG, 0));
    EXPECT_EQ(1u, leaver.Finish().size());
    EXPECT_TRUE(s_dlg->m_pConnMgr->m_bAutoConnectEnabled);
}

// The service programming code: six characters, a number other than 0
// unless written "000000", and one the modem takes; asked again until then.
TEST_F(Codes, TheServiceProgrammingCodeIsAskedAgainUntilTheModemTakesIt)
{
    ASSERT_TRUE(Control().Set("pst.spc", "000000"));
    // Each entry breaks a different rule: the first has five characters, the second is no number,
    // and the third is well formed but not the code set above.
    const char* refused[] = {"12345", "00000a", "000001"};
    std::vector<Answer> answers;
    for (const char* entry : refused) {
        Answer prompt;
        prompt.caption = "Authentication";
        prompt.entry = entry;
        answers.push_back(prompt);
        Answer box;
        box.caption = (LPCSTR)g_pAppData->m_pProductInfo->GetWindowTitle();
        box.look = [this](HWND) { m_bHeld = !s_dlg->m_pConnMgr->m_bAutoConnectEnabled; };
        answers.push_back(box);
    }
    Answer right;
    right.caption = "Authentication";
    right.entry = "000000";
    right.photo = "service-programming-code";
    answers.push_back(right);
    User user(answers);
    // Cleared just before the prompt, so that the calls counted below are this prompt's alone.
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_TRUE(s_dlg->PromptMslUnlock());
    std::vector<std::string> seen = user.Finish();
    ASSERT_EQ(answers.size(), seen.size());
    // Even places are prompts and odd ones error boxes. Three refusals and the right code make 3 *
    // 2 + 1 = 7 texts, so the last prompt has no box after it.
    for (size_t i = 0; i < seen.size(); i += 2) {
        SCOPED_TRACE(i);
        EXPECT_EQ("Please enter the service programming code", seen[i]);
        if (i + 1 < seen.size())
            EXPECT_NE(std::string::npos, seen[i + 1].find("Lock code is incorrect.  Please try again."));
    }
    EXPECT_TRUE(m_bHeld) << "no automatic connection while the user corrects the code";
    // Only well-formed codes reach the modem.
    std::vector<std::string> calls = Control().Log();
    // Two calls are expected, for "000001" and "000000". The other two entries must be turned down
    // before the modem is asked.
    EXPECT_EQ(2, std::count_if(calls.begin(), calls.end(), [](const std::string& line) {
                  return line.find("VyxPstMSLUnlock(") != std::string::npos;
              }));
    EXPECT_FALSE(s_dlg->m_pConnMgr->m_bAutoConnectEnabled) << "the caller allows it when its dialog closes";
    // No dialog follows in this test, so the test itself allows connecting again. After a cancel,
    // as below, PromptMslUnlock does that on its own.
    s_dlg->m_pConnMgr->EnableAutoConnect(TRUE);

    Answer cancel;
    cancel.caption = "Authentication";
    cancel.button = IDCANCEL;
    User leaver({cancel});
    EXPECT_FALSE(s_dlg->PromptMslUnlock());
    EXPECT_EQ(1u, leaver.Finish().size());
    EXPECT_TRUE(s_dlg->m_pConnMgr->m_bAutoConnectEnabled);
}

TEST_F(Codes, NoCodeOrPasswordReachesTheLog)
{
    g_pAppData->m_prefs.m_pri.m_nCarrierId = 5;
    EnterCode("##vutqirol");
    EnterCode("##hokrumpa");
    // One letter off a real code: a refused entry in the log would give away nearly all of it. The
    // search below uses "pemkal", which both spellings contain.
    EnterCode("##pemkalx");
    Answer cancel;
    cancel.caption = "Authentication";
    cancel.entry = "corvane";
    cancel.button = IDCANCEL;
    User user({cancel});
    s_dlg->OnCommand(ID_ADV_MODEM_CONFIG, 0);
    user.Finish();
    std::string log = Log();
    // This proves that the log is being read at all. Otherwise an empty log would pass the
    // searches that follow.
    EXPECT_NE(std::string::npos, log.find("SMS Debug enabled"));
    for (const char* secret : {"vutqirol", "hokrumpa", "pemkal", "corvane"}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(std::string::npos, log.find(secret));
    }
}

}  // namespace
