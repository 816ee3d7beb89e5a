// The vehicle modem's Advanced and Network pages of the Options dialog and
// the User Profile dialog under Wine, opened by the main window's Options
// command on a simulated modem and answered by a user on a thread of its
// own: what they show, what OK and Apply write, and whom they are hidden
// from.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "MainWindowModemEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/RegNames.h"
#include "app/Utility.h"
#include "config/PrefPage.h"
#include "maintenance/QEExtIo.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;
using Strings = std::vector<std::string>;

// The pages live in a property sheet nested inside the dialog. It is found as the first child of
// the standard dialog class, so a child dialog placed ahead of it would be taken instead. The PSM_
// messages below go to this window, not to the outer dialog.
HWND Sheet(HWND dialog)
{
    return FindWindowExA(dialog, NULL, "#32770", NULL);
}

// Asks the sheet for the page it shows now, so the handle must be fetched again after each change
// of tab.
HWND Page(HWND dialog)
{
    return (HWND)SendMessageA(Sheet(dialog), PSM_GETCURRENTPAGEHWND, 0, 0);
}

// Reads the labels from the sheet's tab control in display order. ShowPage relies on that order,
// using a label's place as the index of its page.
Strings TabTexts(HWND dialog)
{
    Strings texts;
    HWND tabs = (HWND)SendMessageA(Sheet(dialog), PSM_GETTABCONTROL, 0, 0);
    int count = (int)SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char text[64] = "";
        TCITEMA item = {};
        // The tab control copies the label into the caller's buffer. TCM_GETITEMA carries a plain
        // pointer that Windows does not translate between processes, so this works because the
        // dialog runs in the test's own process.
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tabs, TCM_GETITEMA, i, (LPARAM)&item);
        texts.push_back(text);
    }
    return texts;
}

// The page with this tab text, shown; null when there is none.
HWND ShowPage(HWND dialog, const char* text)
{
    Strings tabs = TabTexts(dialog);
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i] == text) {
            // A sheet creates a page's window when the page is first selected, so the selection
            // has to come before the handle is asked for. SendMessage returns once the change is
            // made.
            SendMessageA(Sheet(dialog), PSM_SETCURSEL, i, 0);
            return Page(dialog);
        }
    }
    return nullptr;
}

std::string Text(HWND page, int id)
{
    return uitest::GetText(GetDlgItem(page, id));
}

// A control that does not exist also reads as disabled, because IsWindowEnabled answers FALSE for
// a null handle.
bool Enabled(HWND page, int id)
{
    return IsWindowEnabled(GetDlgItem(page, id)) != FALSE;
}

// The text of the chosen entry, or "" when nothing is chosen: CB_GETCURSEL then gives -1 and the
// list is not asked. CB_GETLBTEXT takes no buffer size, so entries have to fit in 127 characters.
std::string Selected(HWND page, int id)
{
    HWND list = GetDlgItem(page, id);
    int index = (int)SendMessageA(list, CB_GETCURSEL, 0, 0);
    char text[128] = "";
    if (index >= 0)
        SendMessageA(list, CB_GETLBTEXT, index, (LPARAM)text);
    return text;
}

// Types into an edit as the user does: the text changes and the page hears
// of it.
void Type(HWND page, int id, const std::string& text)
{
    // An edit tells its parent of a text set this way with EN_CHANGE, which is how the page learns
    // of the typing without single keystrokes.
    SetWindowTextA(GetDlgItem(page, id), text.c_str());
}

// A button of a page pressed while the test's user goes on: its handler may
// run a window of its own.
void Press(HWND page, int id)
{
    // Posted, not sent: SendMessage would hold the user's thread until the handler's own window
    // closed, and that same thread has to answer the window.
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(page, id));
}

// Opens the real dialog for each test from a known start: secure configuration off and a start-up
// link in the registry. The builders below describe the windows the user will meet, in order, and
// Run plays them.
class VehicleOptionsDialog : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Kept before it is overwritten, so that TearDown can put back the value the program
        // started with.
        m_bSecure = g_pUtility.load()->m_bSecureConfiguration;
        g_pUtility.load()->m_bSecureConfiguration = FALSE;
        sessiontest::RemoveStartupKey();
        // Address and ports all differ from one another, so a page that mixed up two fields would
        // fail the comparison.
        sessiontest::SetStartupValue(kRegRemoteIp, "10.1.2.3");
        sessiontest::SetStartupNumber(kRegRemotePort, 2203);
        sessiontest::SetStartupNumber(kRegLocalPort, 2204);
    }
    void TearDown() override
    {
        // A static hook that outlives the test. Left replaced, it would make later tests run as a
        // non-administrator.
        PrefFlags::s_pfnIsAdministrator = &CUtility::IsAdministrator;
        g_pUtility.load()->SetSecureConfiguration(m_bSecure);
        sessiontest::RemoveStartupKey();
        MainWindowTest::TearDown();
    }
    // One visit to the Options dialog: look runs against the open window, then the button is
    // pressed, Cancel unless told otherwise. The tests set stays when the dialog remains open
    // afterwards, as after Apply or while a page's own window is up, and then list it again as a
    // later answer.
    static Answer Options(std::function<void(HWND)> look, int button = IDCANCEL, bool stays = false)
    {
        Answer dialog;
        dialog.caption = "Options";
        dialog.look = std::move(look);
        dialog.button = button;
        dialog.stays = stays;
        return dialog;
    }
    // The same for a window opened from a page, such as "User Profile" or "Open", where the
    // caption must be given.
    static Answer Window(const char* caption, std::function<void(HWND)> look, int button, bool stays = false)
    {
        Answer window;
        window.caption = caption;
        window.look = std::move(look);
        window.button = button;
        window.stays = stays;
        return window;
    }
    // A message box answered with OK. Its text comes back from Run at the same place as its
    // answer.
    static Answer Box(std::string caption, const char* photo)
    {
        Answer box;
        box.caption = std::move(caption);
        box.button = IDOK;
        box.photo = photo;
        return box;
    }
    // Plays the answers against the Options command and returns what was seen, one entry for each
    // window answered, so seen[1] belongs to the second answer. The page argument names the page
    // to open first; 0 leaves the choice to the dialog.
    Strings Run(std::vector<Answer> answers, LPARAM page = 0)
    {
        // The user has to be waiting before the command is given, because the dialog it opens is
        // answered from the user's thread.
        User user(std::move(answers));
        Control().ClearLog();
        // Enabled by hand so that the test does not depend on the state the main window has given
        // the menu item.
        s_dlg->m_pMainMenu->EnableMenuItem(ID_TOOLS_OPTIONS, MF_BYCOMMAND | MF_ENABLED);
        Command(ID_TOOLS_OPTIONS, page);
        return user.Finish();
    }

    BOOL m_bSecure = FALSE;
};

TEST_F(VehicleOptionsDialog, PagesShowTheModemAndOkWritesTheLinkBackUnchanged)
{
    // These values are recognisable on the pages, and those left untouched must come back from OK
    // unchanged.
    ASSERT_TRUE(Control().Set("zj.deviceName", "Van 7"));
    ASSERT_TRUE(Control().Set("zj.ignitionSense", "45"));
    ASSERT_TRUE(Control().Set("zj.switchMode", "2"));
    ASSERT_TRUE(Control().Set("zj.net.fallbackInterval", "45"));
    ASSERT_TRUE(Control().Set("zj.net.inactivityInterval", "120"));
    ASSERT_TRUE(Control().Set("zj.net.recoveryAction", "1"));
    ASSERT_TRUE(Control().Set("zj.net.operatingMode", "0"));
    ASSERT_TRUE(Control().Set("zj.net.barredServices", "3"));
    // Unlike the registry's 2203, so finding 2203 in the modem afterwards proves that OK wrote the
    // link from the registry.
    ASSERT_TRUE(Control().Set("zj.startup.remotePort", "1"));
    Strings tabs, advanced, network;
    std::vector<bool> enabled;
    Run({Options(
        [&](HWND dlg) {
            tabs = TabTexts(dlg);
            HWND page = ShowPage(dlg, "Advanced");
            ASSERT_NE(nullptr, page);
            uitest::Photograph("options-advanced", dlg);
            // In order: device name, ignition timer, address, remote port and local port, as the
            // expected list below shows.
            advanced = {Text(page, 1008), Text(page, 1429), Text(page, 1000), Text(page, 1002), Text(page, 1003)};
            for (int id : {1418, 1000, 1002, 1003, 1429, 1001})
                enabled.push_back(Enabled(page, id));
            // Typed before the other page is shown, so OK has to save an edit on a page no longer
            // in view.
            Type(page, 1008, "Van 8");
            page = ShowPage(dlg, "Network");
            ASSERT_NE(nullptr, page);
            uitest::Photograph("options-network", dlg);
            // Control numbers are used again from page to page: here 1000 is the fallback interval
            // and 1002 the inactivity interval, while on the Advanced page they belong to the
            // link.
            network = {Text(page, 1000), Text(page, 1002), Selected(page, 1420), Selected(page, 1421),
                       Selected(page, 1422)};
            Type(page, 1000, "90");
        },
        IDC_PREF_OK)});
    // Guards the step back of two from the end below. Other pages may come first; these two must
    // be the last.
    ASSERT_GE(tabs.size(), 2u);
    EXPECT_EQ((Strings{"Advanced", "Network"}), Strings(tabs.end() - 2, tabs.end()));
    EXPECT_EQ((Strings{"Van 7", "45", "10.1.2.3", "2203", "2204"}), advanced);
    EXPECT_EQ((std::vector<bool>{true, false, false, false, true, false}), enabled)
        << "secured, the link in switch mode 2, the timer, the log file";
    // The stored numbers appear as words: recovery action 1 is "Nothing", operating mode 0 "Always
    // On" and barred services 3 "Packet".
    EXPECT_EQ((Strings{"45", "120", "Nothing", "Always On", "Packet"}), network);
    EXPECT_EQ("Van 8", Control().Get("zj.deviceName"));
    EXPECT_EQ("2203", Control().Get("zj.startup.remotePort")) << "written back as it was";
    EXPECT_EQ("2204", Control().Get("zj.startup.localPort"));
    EXPECT_EQ("10.1.2.3", Control().Get("zj.startup.remoteIp"));
    EXPECT_EQ("45", Control().Get("zj.ignitionSense"));
    EXPECT_EQ("90", Control().Get("zj.net.fallbackInterval"));
    // The interval alone was typed, yet the block is written as a whole, so the barred services
    // must survive it.
    EXPECT_EQ("3", Control().Get("zj.net.barredServices"));
}

TEST_F(VehicleOptionsDialog, HiddenFromNonAdministratorsUnderSecureConfiguration)
{
    // With every user a non-administrator, the secure configuration flag alone decides whether the
    // pages appear.
    PrefFlags::s_pfnIsAdministrator = [] { return FALSE; };
    const struct {
        BOOL bSecure;
        bool bShown;
    } rows[] = {{TRUE, false}, {FALSE, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bSecure);
        g_pUtility.load()->m_bSecureConfiguration = row.bSecure;
        Strings tabs;
        std::string active;
        // Starts true so that the last check fails if the page was never reached.
        bool securedEnabled = true;
        Run({Options([&](HWND dlg) {
                tabs = TabTexts(dlg);
                // The selected tab is read before ShowPage changes it. The command asked for the
                // Advanced page; when that is hidden the first tab must be active instead.
                int index = TabCtrl_GetCurSel((HWND)SendMessageA(Sheet(dlg), PSM_GETTABCONTROL, 0, 0));
                active = index >= 0 && index < (int)tabs.size() ? tabs[index] : "";
                uitest::Photograph(row.bSecure ? "options-secured-user" : "options-unsecured-user", dlg);
                if (HWND page = ShowPage(dlg, "Advanced"))
                    securedEnabled = Enabled(page, 1418);
            })},
            IDD_PREF_ZJ_ADVANCE);
        ASSERT_FALSE(tabs.empty());
        bool bShown = std::find(tabs.begin(), tabs.end(), "Advanced") != tabs.end();
        EXPECT_EQ(row.bShown, bShown);
        EXPECT_EQ(row.bShown, std::find(tabs.begin(), tabs.end(), "Network") != tabs.end());
        EXPECT_EQ(row.bShown ? "Advanced" : tabs.front(), active) << "the initial page";
        if (row.bShown) {
            EXPECT_FALSE(securedEnabled) << "only an administrator changes it";
        }
    }
}

TEST_F(VehicleOptionsDialog, AdvancedRefusalThenTheFailureNotice)
{
    std::string title = AfxGetAppName();
    Strings seen = Run({Options(
                            [&](HWND dlg) {
                                HWND page = ShowPage(dlg, "Advanced");
                                ASSERT_NE(nullptr, page);
                                // One character over the limit of 33. Apply first brings the
                                // page's refusal, then the dialog's general failure notice, and
                                // leaves the dialog open for the final Cancel.
                                Type(page, 1008, std::string(34, 'n'));
                            },
                            IDC_PREF_APPLY, true),
                        Box(title, "options-advanced-refused"), Box(title, "options-apply-failed"),
                        Options(nullptr)});
    ASSERT_EQ(4u, seen.size());
    EXPECT_NE(std::string::npos, seen[1].find("Please enter no more than 33 characters.")) << seen[1];
    EXPECT_NE(std::string::npos, seen[2].find("An error occured")) << seen[2];
    EXPECT_EQ("ZJ Vesta", Control().Get("zj.deviceName")) << "nothing written";
}

// Seven windows in turn: Options, the profile with an empty label, its refusal, the profile with a
// write that fails, the notice, the profile saved, and Options again.
TEST_F(VehicleOptionsDialog, UserProfileFromTheNetworkPage)
{
    ASSERT_TRUE(Control().Set("zj.cnx4.name", "Spare"));
    ASSERT_TRUE(Control().Set("zj.cnx4.user", "van@fleet.example"));
    ASSERT_TRUE(Control().Set("zj.cnx4.dialString", "#777"));
    std::string title = (LPCSTR)CUtility::GetAppTitle();
    Strings shown;
    // No dialog button is pressed here; the page's own button 1282 opens the profile window over
    // the dialog.
    Strings seen = Run({Options([](HWND dlg) { Press(ShowPage(dlg, "Network"), 1282); }, 0, true),
                        Window("User Profile",
                               [&](HWND dlg) {
                                   shown = {Text(dlg, 1243), Text(dlg, 1242), Text(dlg, 1263)};
                                   uitest::Photograph("user-profile", dlg);
                                   Type(dlg, 1243, "");
                               },
                               IDOK, true),
                        Box(title, "user-profile-no-label"),
                        Window("User Profile",
                               [&](HWND dlg) {
                                   Type(dlg, 1243, "Backup");
                                   Type(dlg, 1244, std::string(31, 'p'));
                                   Type(dlg, 1263, std::string(40, 'd'));
                                   // One write fails. The next OK sends the same texts and
                                   // succeeds, as the modem's values at the end show.
                                   ASSERT_TRUE(Control().Fail("VyxSetZjVestaCnxSetup", 1, 1));
                               },
                               IDOK, true),
                        Box(title, "user-profile-write-failed"),
                        Window("User Profile", [&](HWND dlg) { shown.push_back(Text(dlg, 1243)); }, IDOK),
                        Options(nullptr)});
    ASSERT_EQ(7u, seen.size());
    EXPECT_EQ((Strings{"Spare", "van@fleet.example", "#777", "Backup"}), shown)
        << "the typed values stay after the failed write";
    EXPECT_NE(std::string::npos, seen[2].find("Enter a label")) << seen[2];
    EXPECT_NE(std::string::npos, seen[4].find("Error: Unable to save values to the modem")) << seen[4];
    EXPECT_EQ("Backup", Control().Get("zj.cnx4.name"));
    EXPECT_EQ(std::string(31, 'p'), Control().Get("zj.cnx4.password"));
    EXPECT_EQ(std::string(33, 'd'), Control().Get("zj.cnx4.dialString")) << "cut to the dialog's limit";
}

TEST_F(VehicleOptionsDialog, BrowseChoosesTheIoLogFile)
{
    CQEExtIo* pIo = CQEExtIo::GetInstance();
    // The log file belongs to the shared instance and not to this test, so its name is kept and
    // put back.
    std::string before = (LPCSTR)pIo->GetLogFile();
    std::string chosen = uitest::ProgramFolder() + "vanio.txt";
    std::string offered, shown;
    Run({Options([](HWND dlg) { Press(ShowPage(dlg, "Advanced"), 1430); }, 0, true),
         Window("Open",
                [&](HWND dlg) {
                    // The file name box: an extended combo box with its
                    // edit, or an edit in the older form of the dialog.
                    HWND name = (HWND)SendMessageA(GetDlgItem(dlg, 1148), CBEM_GETEDITCONTROL, 0, 0);
                    if (!name)
                        name = GetDlgItem(dlg, 1152);
                    offered = uitest::GetText(name);
                    uitest::Photograph("options-advanced-browse", dlg);
                    SendMessageA(name, WM_SETTEXT, 0, (LPARAM)chosen.c_str());
                },
                IDOK),
         Options([&](HWND dlg) { shown = Text(ShowPage(dlg, "Advanced"), 1001); }, IDC_PREF_OK)});
    // The new name is read before the old one is restored; the other way round, the check would
    // see the old name.
    std::string now = (LPCSTR)pIo->GetLogFile();
    pIo->SetLogFile(before.c_str());
    EXPECT_FALSE(offered.empty());
    // The box may offer the bare file name instead of the full path, so it need only be a part of
    // the former name.
    EXPECT_NE(std::string::npos, before.find(offered)) << offered << " offered for " << before;
    EXPECT_EQ(chosen, shown);
    EXPECT_EQ(chosen, now) << "the I/O log switched on OK";
    EXPECT_TRUE(uitest::FileExists(chosen));
}

// Restoring only the Advanced page and pressing OK writes its defaults,
// though the page keeps no changed bits and Apply stays as it was.
TEST_F(VehicleOptionsDialog, RestoringTheAdvancedPageAloneIsSavedByOk)
{
    ASSERT_TRUE(Control().Set("zj.deviceName", "Van 7"));
    ASSERT_TRUE(Control().Set("zj.ignitionSense", "45"));
    Answer onlyThisTab = Box(AfxGetAppName(), "");
    // No to the question restores the shown tab alone.
    onlyThisTab.button = IDNO;
    std::string shown;
    Run({Options([](HWND dlg) { ShowPage(dlg, "Advanced"); }, IDC_PREF_DEFAULTS, true), onlyThisTab,
         Options([&](HWND dlg) { shown = Text(Page(dlg), 1008); }, IDC_PREF_OK)});
    // The default name has no space, which tells it apart from the simulated modem's own "ZJ
    // Vesta".
    EXPECT_EQ("ZJVesta", shown);
    EXPECT_EQ("ZJVesta", Control().Get("zj.deviceName"));
    EXPECT_EQ("0", Control().Get("zj.ignitionSense"));
}

}  // namespace
