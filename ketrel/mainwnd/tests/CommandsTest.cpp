// The main window's commands, sent as the menus send them: each reaches
// its window (modal ones end with the user's answer and leave no pointer
// behind; modeless ones stay and come forward again), and the conditions
// of the table hold.
#include <gtest/gtest.h>

#include "CommandsTestEnv.h"
#include "messaging/DlgCallLog.h"
#include "messaging/DlgSpeedDial.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/UserMessages.h"
#include "config/DlgPref.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"
#include "mainwnd/PaneHost.h"
#include "maintenance/DlgDebugTool.h"
#include "messaging/DlgCallLog.h"
#include "resource.h"
#include "session/ObjConnMgr.h"
#include "messaging/LogList.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;

// The main window and g_pAppData outlive each test, so what one test writes into the preferences
// is still there for the next. The base set-up runs first and puts the session state back; then
// the values that let the call log, speed dial and activation commands through are written again.
// A test that needs one of them off changes it in its own body.
class Commands : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        pri.m_bCallLog = 1;
        pri.m_bSpeedDial = 1;
        pri.m_wActivationMask = 1;
    }
};

// Spaces and slashes become hyphens, since a slash would be read as a folder separator in the
// picture's path: "Digital Input/Output" gives "command-Digital-Input-Output".
std::string PhotoName(const char* caption)
{
    std::string name = std::string("command-") + caption;
    for (char& c : name)
        if (c == ' ' || c == '/')
            c = '-';
    return name;
}

// Sending a modal command does not return until its dialog has ended, so each row needs a user on
// another thread to cancel it. What holds only while the dialog is up is read in the look
// callback; what must hold afterwards is checked once the command has returned.
TEST_F(Commands, ModalCommandsOpenTheirDialogAndForgetItAfterwards)
{
    const struct {
        UINT id;
        const char* caption;
        const char* text;
    } commands[] = {
        {ID_HELP_ABOUT, "About ZJ Vesta GPS Ketrel", "Phone Number"},
        {ID_ADV_FIRMWARE_UPGRADE, "Firmware Upgrade", "Select the *.bin firmware file to download to the modem:"},
        {ID_ADV_PRL_UPGRADE, "PRL Upgrade", "Select the *.prl PRL file to download to the modem:"},
        {ID_TOOLS_OPTIONS, "Options", "Active &NAM Profile:"},
        {ID_TOOLS_ACTIVATION, "Activation Wizard", "Speak with a Customer Care representative"},
        {ID_ADV_IOTA_URL, "IOTA URL Application", "URL:"},
        {ID_ADV_ERI_UPGRADE, "ERI Upgrade", "Please select the ERI file to download to the modem:"},
        {ID_CONFIG_GPS, "Gps", "Protocol:"},
        {ID_ADV_LOOPBACK, "Continuous Loopback", "Data to send:"},
        {ID_CONFIG_ANALOG, "Analog Input", "Scale &zero:"},
        {ID_CONFIG_DIGITAL, "Digital Input/Output", "Logic low n&ame:"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.caption);
        bool autoConnectHeld = false;
        Answer answer;
        answer.caption = c.caption;
        answer.photo = PhotoName(c.caption);
        answer.button = IDCANCEL;
        // Runs on the user's thread while this one is inside the dialog's modal loop. The flag
        // captured by reference is declared before the User, so even an early return joins that
        // thread before the flag goes away.
        answer.look = [&](HWND) { autoConnectHeld = !s_dlg->m_pConnMgr->m_bAutoConnectEnabled; };
        // The user must exist before the command is sent: once the command blocks, nothing on this
        // thread could start one.
        User user({answer});
        Command(c.id);
        std::vector<std::string> seen = user.Finish();
        // A dialog that never came leaves the list empty, and the assertion then stops the test
        // before seen[0] is read.
        ASSERT_EQ(1u, seen.size());
        EXPECT_NE(std::string::npos, seen[0].find(c.text)) << seen[0];
        EXPECT_TRUE(s_dlg->m_pConnMgr->m_bAutoConnectEnabled);
        // All the modal pointers are checked after every command, not just the one belonging to
        // this row, so a pointer left by another dialog shows up as well.
        EXPECT_EQ(nullptr, s_dlg->m_pAboutDlg);
        EXPECT_EQ(nullptr, s_dlg->m_pPrefDlg);
        EXPECT_EQ(nullptr, s_dlg->m_pProvisionDlg);
        EXPECT_EQ(nullptr, s_dlg->m_pBinUpgradeDlg);
        EXPECT_EQ(nullptr, s_dlg->m_pModemConfigDlg);
        EXPECT_EQ(nullptr, s_dlg->m_pUpdateMenuDlg);
        // Holding auto-connect off while the dialog is up is asked of these three commands alone.
        // For the others the test asks only that it is on afterwards.
        if (c.id == ID_HELP_ABOUT || c.id == ID_TOOLS_OPTIONS || c.id == ID_TOOLS_ACTIVATION) {
            EXPECT_TRUE(autoConnectHeld);
        }
    }
}

// These windows are hidden on closing, not destroyed. The handle found the first time therefore
// has to be the handle found after the second command, which also shows that no second copy was
// made.
TEST_F(Commands, ModelessCommandsOpenOnceAndComeForwardAgain)
{
    const struct {
        UINT id;
        const char* caption;
        int close = IDOK;  // 0: the close box
    } commands[] = {
        {ID_TOOLS_DISPLAY_GPS, "GPS", 0},
        {ID_ADV_DEVICE_DEBUG, "Device Debug", IDC_DD_CLOSE},
        {ID_TOOLS_DISPLAY_IO, "ZJ Vesta IO", 0},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.caption);
        EXPECT_TRUE(Command(c.id));
        HWND window = uitest::WaitForOwnWindow(c.caption, "#32770");
        ASSERT_NE(nullptr, window);
        EXPECT_TRUE(uitest::Photograph(PhotoName(c.caption).c_str(), window));
        // The user closes it: it hides, and the next command shows the same
        // window again.
        if (c.close)
            uitest::ClickButton(window, c.close);
        else
            uitest::PostClose(window);
        // The close is handled by this thread's own message loop, so the test waits for the window
        // to hide before it sends the command again. Otherwise the second command could meet a
        // window that is still visible and prove nothing.
        ASSERT_TRUE(uitest::WaitUntil([&] { return !IsWindowVisible(window); }));
        Command(c.id);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(window, uitest::WaitForOwnWindow(c.caption, "#32770"));
        // The main window is shared with the later tests, so this one is left hidden for them.
        ShowWindow(window, SW_HIDE);
    }
}

// Unlike the windows that merely hide, this one must be gone after closing: first the main
// window's pointer becomes null, then the old handle must no longer name a window. The new handle
// is not compared with the old one, because Windows may reuse handle values.
TEST_F(Commands, ModemDebugClosedByTheUserIsDeletedAndMadeAgain)
{
    Command(ID_ADV_DEBUG_LOG);
    HWND window = uitest::WaitForOwnWindow("Modem Debug", "#32770");
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(uitest::Photograph(PhotoName("Modem Debug").c_str(), window));
    uitest::ClickButton(window, IDOK);
    // Waiting on the pointer, not on visibility, covers the whole path from the button to the main
    // window's deletion of the dialog.
    ASSERT_TRUE(uitest::WaitUntil([&] { return s_dlg->m_pDebugToolDlg == nullptr; }));
    EXPECT_FALSE(IsWindow(window));
    Command(ID_ADV_DEBUG_LOG);
    HWND again = uitest::WaitForOwnWindow("Modem Debug", "#32770");
    ASSERT_NE(nullptr, again);
    EXPECT_TRUE(IsWindowVisible(again));
    s_dlg->CloseDebugToolDlg();
}

// Its pacing thread ends before the main window deletes it.
TEST_F(Commands, ProtocolStatisticsClosedByTheUserIsDeletedAndMadeAgain)
{
    // Both ways of closing must lead to the same deletion. The second round also makes the dialog
    // afresh, because the first round ended with the pointer null.
    for (const char* way : {"Close", "close box"}) {
        SCOPED_TRACE(way);
        Command(ID_ADV_PROTOCOL_STATS);
        HWND window = uitest::WaitForOwnWindow("Protocol Statistics", "#32770");
        ASSERT_NE(nullptr, window);
        EXPECT_TRUE(uitest::Photograph(PhotoName("Protocol Statistics").c_str(), window));
        // Only the case of the first letter tells the ways apart: "Close" presses the button,
        // "close box" posts the close to the window.
        if (way[0] == 'C')
            uitest::ClickButton(window, IDC_PST_CLOSE);
        else
            uitest::PostClose(window);
        ASSERT_TRUE(uitest::WaitUntil([&] { return s_dlg->m_pProtoStatsDlg == nullptr; }));
        EXPECT_FALSE(IsWindow(window));
    }
    Command(ID_ADV_PROTOCOL_STATS);
    HWND again = uitest::WaitForOwnWindow("Protocol Statistics", "#32770");
    ASSERT_NE(nullptr, again);
    EXPECT_TRUE(IsWindowVisible(again));
    // Closed directly, so that no statistics window is left on the shared main window for the next
    // test.
    s_dlg->CloseProtoStatsDlg();
}

// Closing deletes the call log, and the next command must make a new one that is visible at once.
// At the end it is only hidden, so the dialog object stays with the main window until something
// destroys it.
TEST_F(Commands, CallLogClosedByTheUserIsDeletedAndMadeAgain)
{
    Command(ID_TOOLS_CALL_LOG);
    HWND window = uitest::WaitForOwnWindow("Call Log", "#32770");
    ASSERT_NE(nullptr, window);
    uitest::PostClose(window);
    ASSERT_TRUE(uitest::WaitUntil([&] { return s_dlg->m_pCallLogDlg == nullptr; }));
    EXPECT_FALSE(IsWindow(window));
    Command(ID_TOOLS_CALL_LOG);
    ASSERT_NE(nullptr, s_dlg->m_pCallLogDlg);
    EXPECT_TRUE(s_dlg->m_pCallLogDlg->IsWindowVisible());
    s_dlg->m_pCallLogDlg->ShowWindow(SW_HIDE);
}

TEST_F(Commands, SpeedDialHidesAndComesBack)
{
    g_pAppData->m_prefs.m_pri.m_bSpeedDial = 1;
    Command(ID_TOOLS_SPEED_DIAL);
    ASSERT_NE(nullptr, s_dlg->m_pSpeedDialDlg);
    HWND window = s_dlg->m_pSpeedDialDlg->GetSafeHwnd();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(uitest::Photograph("command-speed-dial", window));
    uitest::PostClose(window);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !IsWindowVisible(window); }));
    Command(ID_TOOLS_SPEED_DIAL);
    // An equal handle shows that closing only hid the window and that the command showed the same
    // one again.
    EXPECT_EQ(window, s_dlg->m_pSpeedDialDlg->GetSafeHwnd());
    EXPECT_TRUE(IsWindowVisible(window));
    ShowWindow(window, SW_HIDE);
}

// The command's lParam chooses the view: 1 asks for missed calls only, 0 for the ordinary log. The
// dialog stays open between rounds, so the order 1, 0, 1 also makes an existing window switch both
// ways.
TEST_F(Commands, CallLogShowsMissedCallsOnlyWhenAskedAndClearsTheirCount)
{
    for (LPARAM lParam : {1, 0, 1}) {
        SCOPED_TRACE(lParam);
        // Set again in each round, so that the zero found below comes from this command and not
        // from the round before. The count is cleared in the ordinary view too.
        g_pAppData->m_callLog->m_nNewMissedCalls = 3;
        Command(ID_TOOLS_CALL_LOG, lParam);
        ASSERT_NE(nullptr, s_dlg->m_pCallLogDlg);
        EXPECT_EQ(lParam == 1, s_dlg->m_pCallLogDlg->m_bMissedView);
        EXPECT_TRUE(s_dlg->m_pCallLogDlg->IsWindowVisible());
        EXPECT_EQ(0, g_pAppData->m_callLog->m_nNewMissedCalls);
    }
    s_dlg->m_pCallLogDlg->ShowWindow(SW_HIDE);
}

// Each row starts from a state in which every command here would open its window, spoils one
// condition, and expects the window's pointer to stay null. Because only one thing differs, a row
// that fails names the condition that is not kept.
TEST_F(Commands, ConditionsKeepTheirWindowsClosed)
{
    PriValues& pri = g_pAppData->m_prefs.m_pri;
    const struct {
        const char* name;
        UINT id;
        std::function<void()> arrange;
        // A function and not a stored pointer, because the member has to be read after the command
        // has run.
        std::function<CWnd*()> window;
    } cases[] = {
        {"locked modem: statistics", ID_ADV_PROTOCOL_STATS, [] { s_dlg->m_pConnMgr->m_bModemLocked = TRUE; },
         [] { return (CWnd*)s_dlg->m_pProtoStatsDlg; }},
        {"locked modem: call log", ID_TOOLS_CALL_LOG, [] { s_dlg->m_pConnMgr->m_bModemLocked = TRUE; },
         [] { return (CWnd*)s_dlg->m_pCallLogDlg; }},
        {"call log off", ID_TOOLS_CALL_LOG, [&] { pri.m_bCallLog = 0; }, [] { return (CWnd*)s_dlg->m_pCallLogDlg; }},
        {"speed dial off", ID_TOOLS_SPEED_DIAL, [&] { pri.m_bSpeedDial = 0; },
         [] { return (CWnd*)s_dlg->m_pSpeedDialDlg; }},
        {"speed dial greyed", ID_TOOLS_SPEED_DIAL,
         [] { s_dlg->m_pMainMenu->EnableMenuItem(ID_TOOLS_SPEED_DIAL, MF_BYCOMMAND | MF_GRAYED); },
         [] { return (CWnd*)s_dlg->m_pSpeedDialDlg; }},
        // The wizard and Options would block the test if they opened.
        {"no activation bits", ID_TOOLS_ACTIVATION, [&] { pri.m_wActivationMask = 8; },
         [] { return (CWnd*)s_dlg->m_pProvisionDlg; }},
        {"locked modem: options", ID_TOOLS_OPTIONS, [] { s_dlg->m_pConnMgr->m_bModemLocked = TRUE; },
         [] { return (CWnd*)s_dlg->m_pPrefDlg; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each starts from a main window that has not opened the window.
        s_dlg->DestroyCommandWindows();
        // An item the carrier took out is not greyed, it is gone.
        FreshMenu();
        s_dlg->m_pConnMgr->m_bModemLocked = FALSE;
        pri.m_bCallLog = pri.m_bSpeedDial = 1;
        // With 1 the activation wizard opens, as the modal test shows, so in the activation row it
        // is the change to 8 that keeps it closed.
        pri.m_wActivationMask = 1;
        s_dlg->m_pMainMenu->EnableMenuItem(ID_TOOLS_SPEED_DIAL, MF_BYCOMMAND | MF_ENABLED);
        // Must come after the resets above, which would otherwise undo the condition the row has
        // just set.
        c.arrange();
        // A refused command still counts as handled: the condition stops the window, not the
        // processing of the message.
        EXPECT_TRUE(Command(c.id));
        EXPECT_EQ(nullptr, c.window());
    }
    s_dlg->m_pConnMgr->m_bModemLocked = FALSE;
    s_dlg->m_pMainMenu->EnableMenuItem(ID_TOOLS_SPEED_DIAL, MF_BYCOMMAND | MF_ENABLED);
}

// The lParam carries the page to open at. Carrier 1 gets what was asked, so 170 gives 170 and 0
// gives 0; carrier 2 gets 165 for both.
TEST_F(Commands, OptionsOpenAtTheAskedPageExceptForCarrierTwo)
{
    const struct {
        int carrier;
        LPARAM page;
        UINT expected;
    } cases[] = {{1, 0, 0}, {1, 170, 170}, {2, 170, 165}, {2, 0, 165}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carrier << " " << c.page);
        g_pAppData->m_prefs.m_pri.m_nCarrierId = c.carrier;
        // Neither marker is an expected page, so a failure explains itself: 999 means the look
        // never ran because the dialog did not come, 998 that it came while the main window held
        // no pointer to it.
        UINT page = 999;
        Answer answer;
        answer.caption = "Options";
        // The page has to be read while Options is up, since the pointer is null again once the
        // dialog has ended.
        answer.look = [&](HWND) { page = s_dlg->m_pPrefDlg ? s_dlg->m_pPrefDlg->m_nInitialPage : 998; };
        User user({answer});
        Command(ID_TOOLS_OPTIONS, c.page);
        user.Finish();
        EXPECT_EQ(c.expected, page);
    }
}

// The number is changed while KeyGuard is on, as stray key presses would change it. Switching off
// must bring back 5550100, the string held at switching on, and drop 5550199.
TEST_F(Commands, KeyGuardKeepsTheDialStringItHadWhenSwitchedOn)
{
    CObjConnMgr* pMgr = s_dlg->m_pConnMgr;
    s_dlg->m_pPaneHost->m_nKeyGuard = 0;
    pMgr->m_strKeypad = "5550100";
    Command(ID_TOOLS_KEYGUARD);
    EXPECT_EQ(1, s_dlg->m_pPaneHost->m_nKeyGuard);
    EXPECT_TRUE(s_dlg->m_pMainMenu->GetMenuState(ID_TOOLS_KEYGUARD, MF_BYCOMMAND) & MF_CHECKED);
    pMgr->m_strKeypad = "5550199";
    Command(ID_TOOLS_KEYGUARD);
    EXPECT_EQ(0, s_dlg->m_pPaneHost->m_nKeyGuard);
    EXPECT_STREQ("5550100", pMgr->m_strKeypad);
    EXPECT_FALSE(s_dlg->m_pMainMenu->GetMenuState(ID_TOOLS_KEYGUARD, MF_BYCOMMAND) & MF_CHECKED);
}

// During a voice call KeyGuard stays as it is: the user is told the device
// is in use.
TEST_F(Commands, KeyGuardWaitsForTheVoiceCallToEnd)
{
    CObjConnMgr* pMgr = s_dlg->m_pConnMgr;
    s_dlg->m_pPaneHost->m_nKeyGuard = 0;
    pMgr->m_strKeypad = "5550100";
    pMgr->SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindVoice, NULL);
    // Without an active voice call no box would come up, and the user would wait out its whole
    // timeout for one.
    ASSERT_TRUE(pMgr->IsVoiceActive());
    Answer box;
    // The box bears the same title as the main window, itself a dialog. The user's search is given
    // the main window's handle so that it does not take that for the box.
    box.caption = (LPCSTR)g_pAppData->m_pProductInfo->GetWindowTitle();
    box.photo = "keyguard-in-call";
    User user({box});
    s_dlg->ToggleKeyGuard();
    std::vector<std::string> seen = user.Finish();
    // The call ends before the first assertion that could leave the test, so a failure there does
    // not leave the shared window in a call.
    pMgr->SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    ASSERT_EQ(1u, seen.size());
    CString expected;
    expected.Format("The %s is currently in use.", (LPCSTR)g_pAppData->m_pProductInfo->GetDeviceWord(FALSE));
    EXPECT_NE(std::string::npos, seen[0].find((LPCSTR)expected)) << seen[0];
    EXPECT_EQ(0, s_dlg->m_pPaneHost->m_nKeyGuard);
    EXPECT_STREQ("5550100", pMgr->m_strKeypad);
}

// The high word of wParam is the notification code: 0 from a menu, 1 from an accelerator. The same
// identifier is sent with both codes, so the refusal of the first can only come from its code.
TEST_F(Commands, OnlyMenuCommandsAreTakenNotAcceleratorNotices)
{
    s_dlg->m_pPaneHost->m_nKeyGuard = 0;
    s_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOLS_KEYGUARD, 1), 0);
    EXPECT_EQ(0, s_dlg->m_pPaneHost->m_nKeyGuard);
    s_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TOOLS_KEYGUARD, 0), 0);
    EXPECT_EQ(1, s_dlg->m_pPaneHost->m_nKeyGuard);
    // KeyGuard is on at this point; one more command switches it off again.
    Command(ID_TOOLS_KEYGUARD);
}

// Wine's virtual desktop does not mark a topmost window, so the check mark
// and the preference tell.
TEST_F(Commands, AlwaysOnTopFollowsItsPreference)
{
    UserPrefs& user = g_pAppData->m_prefs.m_user;
    user.m_nAlwaysOnTop = 0;
    // Starting from 0, two commands take the preference to 1 and back to 0, so the window also
    // ends as it began.
    for (int expected : {1, 0}) {
        SCOPED_TRACE(expected);
        Command(ID_VIEW_ALWAYS_ON_TOP);
        EXPECT_EQ(expected, user.m_nAlwaysOnTop);
        // The masked state is MF_CHECKED itself and not 1, so both sides are reduced to true or
        // false before they are compared.
        EXPECT_EQ(expected != 0,
                  (s_dlg->m_pMainMenu->GetMenuState(ID_VIEW_ALWAYS_ON_TOP, MF_BYCOMMAND) & MF_CHECKED) != 0);
    }
}

TEST_F(Commands, BoxesOfTheMessageTableCommandsAskAndTell)
{
    const std::string title = (LPCSTR)g_pAppData->m_pProductInfo->GetWindowTitle();
    const struct {
        const char* name;
        UINT message;
        // For the WM_COMMAND row this is the command identifier with notification code 0. The
        // other row is a message of its own, which is why the messages are sent directly and not
        // through Command.
        WPARAM wParam;
        // The factory defaults question is answered with No; the notice about the download offers
        // only something to acknowledge and gets OK.
        int button;
        const char* text;
    } cases[] = {
        {"restore-defaults", WM_COMMAND, ID_SERVICE_FACTORY_DEFAULTS, IDNO,
         "Are you sure you wish to restore the factory default data profile configuration?"},
        {"update-downloaded", UM_UPDATE_DL_DONE, 0, IDOK, "Software update successfully downloaded.  To continue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer box;
        box.caption = title;
        box.button = c.button;
        box.photo = c.name;
        User user({box});
        s_dlg->SendMessage(c.message, c.wParam, 0);
        std::vector<std::string> seen = user.Finish();
        ASSERT_EQ(1u, seen.size());
        EXPECT_NE(std::string::npos, seen[0].find(c.text));
        EXPECT_TRUE(s_dlg->m_pConnMgr->m_bAutoConnectEnabled);
    }
}

TEST_F(Commands, HelpKeyOpensTheHelpTopicsThroughTheirCommand)
{
    s_dlg->SendMessage(WM_HELP, 0, 0);
    MSG msg;
    // The help key's handler posts the command instead of running it. Taking it out of the queue
    // here lets the test look at it and keeps the help from opening. Comparing the whole wParam
    // also requires notification code 0, the only code the window takes.
    ASSERT_TRUE(PeekMessageA(&msg, s_dlg->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ((WPARAM)ID_HELP_TOPICS, msg.wParam);
    EXPECT_EQ(0, msg.lParam);
}

}  // namespace
