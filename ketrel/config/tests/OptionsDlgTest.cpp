// The Options dialog under Wine, opened by the main window's Options
// command on a simulated modem and driven by a user on a thread of its
// own: its pages as the user sees them, what its buttons write to the
// modem and the registry, and the Security page that only a caller who
// asks for it gets.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "PropertySheet.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/RegNames.h"
#include "config/DlgPref.h"
#include "mainwnd/DlgKetrel.h"
#include "mainwnd/PrefMainWindowLink.h"
#include "resource.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;
using Strings = std::vector<std::string>;
using namespace uitest::sheet;

// Each test prepares the preferences and the modem, then gives Run or User a list of Answers, one
// for each window expected, in order. The user's lambdas copy what the windows show into the
// test's locals, and the test asserts on them once Finish has returned. The live preferences in
// g_pAppData and the option groups in the registry are shared by the tests, so the fixture saves,
// resets and restores them. Settings a page reads as it opens must be made before Run.
const char kDialog[] = "Options";

// The tab control belongs to the property sheet inside the dialog, so the sheet is found first and
// asked for it.
HWND Tabs(HWND dialog)
{
    return (HWND)SendMessageA(Sheet(dialog), PSM_GETTABCONTROL, 0, 0);
}

class OptionsDialog : public MainWindowTest {
protected:
    // The user and carrier values are saved before they are overwritten, so TearDown can put back
    // what was there. The five flags give each test the same start; a test that needs another
    // value sets it before Run.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_savedUser = g_pAppData->m_prefs.m_user;
        m_savedPri = g_pAppData->m_prefs.m_pri;
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        pri.m_bVoice = 1;
        pri.m_bCallLog = 1;
        pri.m_bPhoneBook = 1;
        pri.m_bMoSms = 1;
        pri.m_bWebUpdate = 1;
        m_savedDefaults = g_pAppData->m_prefs.m_defaults;
        g_pAppData->m_prefs.GetDefaults(g_pAppData->m_prefs.m_user);
        RemoveUserGroups();
    }
    // The clock seam is cleared because the General page test stores a lambda there that holds a
    // reference to its local counter, which is gone once that test returns.
    void TearDown() override
    {
        g_pAppData->m_prefs.m_user = m_savedUser;
        g_pAppData->m_prefs.m_pri = m_savedPri;
        g_pAppData->m_prefs.m_defaults = m_savedDefaults;
        CPrefMainWindowLink::s_clockSeam = nullptr;
        RemoveUserGroups();
        MainWindowTest::TearDown();
    }
    // The result of each delete is ignored, since a group that is not there is as good as deleted.
    // As SetUp calls this too, a value found later was written by the running test.
    static void RemoveUserGroups()
    {
        for (const char* group : {"Display", "General", "Security", "SMS", "Sound", "Voice", "NAM"})
            SHDeleteKeyA(HKEY_CURRENT_USER, (std::string(kRegPrefBase) + "\\" + group).c_str());
    }
    // Pass stays as true when the next answer must be found while this dialog is still open, such
    // as a question it asks. A button of 0 is for a look function that closes the dialog by its
    // own click.
    static Answer Dialog(std::function<void(HWND)> look, int button = IDCANCEL, bool stays = false)
    {
        Answer dialog;
        dialog.caption = kDialog;
        dialog.look = std::move(look);
        dialog.button = button;
        dialog.stays = stays;
        return dialog;
    }
    // The program's message boxes carry the application name as their caption, so that is what the
    // user looks for.
    static Answer Box(int button = IDOK, const char* photo = "")
    {
        Answer box;
        box.caption = AfxGetAppName();
        box.button = button;
        box.photo = photo;
        return box;
    }
    // The user is created before the command, to be ready when the dialog opens. The log is
    // cleared in between, so Calls reports this run alone.
    Strings Run(std::vector<Answer> answers, LPARAM page = 0)
    {
        User user(std::move(answers));
        Control().ClearLog();
        s_dlg->m_pMainMenu->EnableMenuItem(ID_TOOLS_OPTIONS, MF_BYCOMMAND | MF_ENABLED);
        Command(ID_TOOLS_OPTIONS, page);
        return user.Finish();
    }
    // Cuts each matching line from the prefix up to the arrow: a line holding "VyxSetSelectNam(0;
    // t=3000) -> 0" gives "VyxSetSelectNam(0; t=3000)". Without an arrow the rest of the line is
    // kept.
    Strings Calls(const char* prefix)
    {
        Strings calls;
        for (const std::string& line : Control().Log()) {
            size_t from = line.find(prefix);
            if (from != std::string::npos)
                calls.push_back(line.substr(from, line.find(" ->") - from));
        }
        return calls;
    }
    // False for a missing group, a missing value or one that is not a DWORD, so a test can use it
    // to show that nothing was written.
    static bool ReadDword(const char* group, const char* name, DWORD* value)
    {
        HKEY key;
        std::string path = std::string(kRegPrefBase) + "\\" + group;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        DWORD type = 0, size = sizeof *value;
        LONG rc = RegQueryValueExA(key, name, NULL, &type, (BYTE*)value, &size);
        RegCloseKey(key);
        return rc == ERROR_SUCCESS && type == REG_DWORD;
    }

    UserPrefs m_savedUser;
    PriValues m_savedPri;
    UserPrefs m_savedDefaults;
};

TEST_F(OptionsDialog, EveryPageWithAndWithoutVoice)
{
    const struct {
        BYTE voice;
        Strings tabs;
    } cases[] = {
        {1, {"General", "Data", "Display", "Messaging", "Sounds", "Voice", "Advanced", "Network"}},
        {0, {"General", "Data", "Display", "Messaging", "Sounds", "Advanced", "Network"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.voice);
        g_pAppData->m_prefs.m_pri.m_bVoice = c.voice;
        Strings tabs;
        bool soundRows[3] = {};
        Run({Dialog([&](HWND dlg) {
            tabs = Captions(dlg);
            for (size_t i = 0; i < tabs.size(); ++i) {
                ShowPage(dlg, (int)i);
                uitest::Photograph(("options-" + tabs[i] + (c.voice ? "-voice" : "-novoice")).c_str(), dlg);
                // The rows are read while the Sounds page is the one shown, before the loop moves
                // to the next page.
                if (tabs[i] == "Sounds") {
                    HWND page = Page(dlg);
                    soundRows[0] = Visible(page, 1046);
                    soundRows[1] = Visible(page, 1048);
                    soundRows[2] = Visible(page, 1059);
                }
            }
        })});
        EXPECT_EQ(c.tabs, tabs);
        EXPECT_EQ(c.voice != 0, soundRows[0]) << "call alert";
        EXPECT_TRUE(soundRows[1]) << "new SMS";
        EXPECT_EQ(c.voice != 0, soundRows[2]) << "volume";
    }
}

TEST_F(OptionsDialog, CarrierTwoOpensOnSounds)
{
    g_pAppData->m_prefs.m_pri.m_nCarrierId = 2;
    Strings tabs;
    // Starts at -1, so a user who never reached the dialog fails the check for tab 0.
    int active = -1;
    Run({Dialog([&](HWND dlg) {
        tabs = Captions(dlg);
        active = (int)SendMessageA(Tabs(dlg), TCM_GETCURSEL, 0, 0);
        uitest::Photograph("options-carrier2", dlg);
    })});
    EXPECT_EQ((Strings{"Sounds", "Data", "Voice", "Messaging", "General", "Display", "Advanced", "Network"}), tabs);
    EXPECT_EQ(0, active);
}

TEST_F(OptionsDialog, GeneralPageShowsTheModemAndOkWritesWhatChanged)
{
    ASSERT_TRUE(Control().Set("pst.selectNam", "4"));
    ASSERT_TRUE(Control().Set("voice.tty", "1"));
    std::string nam, tty;
    int clock = 0;
    CPrefMainWindowLink::s_clockSeam = [&] { ++clock; };
    Run({Dialog(
        [&](HWND dlg) {
            HWND page = Page(dlg);
            nam = Selected(page, 1029);
            tty = Selected(page, 1031);
            HWND list = GetDlgItem(page, 1029);
            // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification is sent by
            // hand; otherwise the page would not hear of the choice.
            SendMessageA(list, CB_SETCURSEL, 1, 0);
            SendMessageA(page, WM_COMMAND, MAKEWPARAM(1029, CBN_SELCHANGE), (LPARAM)list);
            Click(page, 1266);
            uitest::Photograph("options-general-changed", dlg);
        },
        IDC_PREF_OK)});
    EXPECT_EQ("Auto-Select", nam);
    EXPECT_EQ("On (Full)", tty);
    // The whole list is compared: choosing list item 1 must give one write, with NAM 0, and no
    // other.
    EXPECT_EQ((Strings{"VyxSetSelectNam(0; t=3000)"}), Calls("VyxSetSelectNam"));
    EXPECT_EQ(1u, Calls("VyxResetModem").size());
    EXPECT_EQ(1, clock) << "the clock through the main window's seam";
    DWORD value = 0;
    ASSERT_TRUE(ReadDword("General", "Update Time", &value));
    EXPECT_EQ(1u, value);
    // What the next start reads.
    g_pAppData->m_prefs.m_user.m_nUpdateTime = 0;
    // The member was zeroed just before, so the 1 expected next can come only from the registry.
    g_pAppData->m_prefs.LoadUserPrefs();
    EXPECT_EQ(1, g_pAppData->m_prefs.m_user.m_nUpdateTime);
}

TEST_F(OptionsDialog, ClearIndicatorThenCancelKeepsItCleared)
{
    ASSERT_TRUE(Control().Set("voicemail.indicator", "1"));
    g_pAppData->m_prefs.m_global.m_nVoiceMailWaiting = 2;
    Run({Dialog([&](HWND dlg) {
        // A failed ASSERT here leaves only the lambda; the test itself goes on to the checks after
        // Run.
        ASSERT_TRUE(ShowPage(dlg, "Messaging"));
        uitest::Photograph("options-messaging", dlg);
        Click(Page(dlg), 1403);
    })});
    EXPECT_EQ("0", Control().Get("voicemail.indicator"));
    EXPECT_EQ(0, g_pAppData->m_prefs.m_global.m_nVoiceMailWaiting);
}

TEST_F(OptionsDialog, CancelAfterAChangeAsksAndNoKeepsTheRegistry)
{
    // The dialog stays open under its question, which the second answer finds and declines. The
    // Display group was removed in SetUp, so a missing value means that No wrote nothing.
    Strings seen = Run({Dialog(
                            [&](HWND dlg) {
                                ASSERT_TRUE(ShowPage(dlg, "Display"));
                                Click(Page(dlg), 1143);
                            },
                            IDCANCEL, true),
                        Box(IDNO, "options-save-question")});
    ASSERT_EQ(2u, seen.size()) << "the dialog, then its question";
    EXPECT_NE(std::string::npos, seen[1].find("Would you like to save changes?"));
    DWORD value = 0;
    EXPECT_FALSE(ReadDword("Display", "Always on top", &value));
}

TEST_F(OptionsDialog, RestoreDefaultsQuestion)
{
    // Cancelling the question returns to the dialog, so a third answer is needed to close it.
    // Exactly three windows also shows that closing then asks nothing about saving.
    Strings seen = Run({Dialog(nullptr, IDC_PREF_DEFAULTS, true),
                        Box(IDCANCEL, "options-restore-question"), Dialog([](HWND) {})});
    ASSERT_EQ(3u, seen.size()) << "the dialog, its question, the dialog again";
    EXPECT_NE(std::string::npos, seen[1].find("restore all option settings"));
}

// The product leaves the Security page out; a caller who includes it gets
// it whole, and Check Now closes the dialog without a question and starts
// the update check.
class RecordingMain : public IPrefMainWindow {
public:
    BOOL IsCallActive() override { return FALSE; }
    BOOL PostOutlookSync() override { return FALSE; }
    void SetTimeFromNetwork() override {}
    void SetApplyIndicators(BOOL, BOOL) override {}
    void RefreshAfterApply() override {}
    void ResetConnState() override {}
    void SetContinuousDtmf(BOOL) override {}
    void VoiceMailCleared() override {}
    void StartUpdateCheck() override { ++m_nChecks; }
    bool LockPhone() override { return false; }
    int m_nChecks = 0;
};

TEST_F(OptionsDialog, SecurityPageWhenIncluded)
{
    ASSERT_TRUE(Control().Set("lock.autoLock", "1"));
    RecordingMain main;
    CDlgPref dlg(&main);
    dlg.IncludeSecurityPage();
    std::string lock;
    // The button is 0 because the click on 1227 closes the dialog itself. No answer is listed for
    // a save question.
    User user({Dialog([&](HWND d) {
        ASSERT_TRUE(ShowPage(d, "Security"));
        lock = Selected(Page(d), 1224);
        uitest::Photograph("options-security", d);
        // Something changed: Check Now still closes without asking.
        Click(Page(d), 1389);
        Click(Page(d), 1227);
    }, 0)});
    INT_PTR result = dlg.DoModal();
    user.Finish();
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ("on power up", lock);
    EXPECT_EQ(1, main.m_nChecks);
}

}  // namespace

namespace {

// Runs the real link on the main window. The pointer is checked first, so the refusal is tied to
// the missing window.
TEST_F(OptionsDialog, OutlookSynchronisationNeedsThePhoneBookWindow)
{
    s_dlg->ClosePhoneBookDlg();
    ASSERT_EQ(nullptr, s_dlg->m_pPhoneBookDlg);
    CPrefMainWindowLink link(*s_dlg);
    EXPECT_FALSE(link.PostOutlookSync()) << "no phone book window, nothing to start";
}

}  // namespace
