// The program closed while one of its questions is up: ZJKetrel started as
// a user starts it, from a program folder of its own, on a simulated modem
// and our dial-up networking, as on a fresh machine. Each question of the
// session, the dial, the Options dialog, the firmware update and the call
// test is brought up, then the user closes the main window (and confirms
// the exit warning), or Windows ends its session. The program ends
// normally and closes the modem's session once.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MainWindowModemEnv.h"
#include "ModemDevice.h"
#include "ModemTestSupport.h"
#include "ProgramCopy.h"
#include "RasTestSupport.h"
#include "UiTest.h"
#include "YmrFile.h"
#include "app/RegNames.h"
#include "resource.h"

namespace {

// Drives ZJKetrel as a separate process through its windows' captions and messages, and judges it
// by its exit code, its log file and the calls the simulated modem recorded. The fixture clears
// the machine's settings and starts the modem. A run then prepares its own settings, starts a copy
// of the program, brings a window up and ends the program by closing it or by the session-end
// message. Preparation must come after SetUp, which deletes the user's settings, and before Start,
// after which the program is already running. Both tests call TearDown and SetUp themselves
// between runs, so each run starts from the same state.
const char kTitle[] = "ZJ Vesta GPS Ketrel";
// Milliseconds: one minute for a window or a log line to appear. It is an upper bound, since the
// waits end as soon as their condition holds.
const DWORD kPromptMs = 60000;
// The character code Ctrl+D produces: 'D' is 68, and Ctrl takes 64 off, which leaves 4.
const WPARAM kCtrlD = 4;

// A top-level window of any process with the caption, other than skip.
HWND WaitForOtherWindow(const char* caption, HWND skip, DWORD timeoutMs)
{
    // Stays null when the time runs out, so callers test the result and need no separate flag.
    HWND found = nullptr;
    uitest::WaitUntil(
        [&] {
            // Passing the last window found as the starting point makes FindWindowEx go on behind
            // it. Several windows may bear one caption: the main window and many of its message
            // boxes share kTitle, and the first match may be the one to skip.
            for (HWND window = FindWindowExA(NULL, NULL, NULL, caption); window;
                 window = FindWindowExA(NULL, window, NULL, caption)) {
                // A window that exists but is still hidden does not count; the next poll looks at
                // it again.
                if (window != skip && IsWindowVisible(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

// The Options dialog, opened as the Tools menu does.
const WPARAM kOptionsCommand = 32796;
const int kUpdateClockBox = 1266;
const int kRestoreDefaultsButton = 1155;
const int kApplyButton = 1152;
const int kDeviceNameEdit = 1008;
const int kUserProfileName = 1243;
const int kBrowseButton = 1430;

// The command is posted, not sent, so this thread is free to look for the dialog even if the
// command does not return until the dialog closes. Null when no dialog appeared in time.
HWND OpenOptions(HWND main)
{
    PostMessageA(main, WM_COMMAND, kOptionsCommand, 0);
    return WaitForOtherWindow("Options", main, kPromptMs);
}

// The Options dialog's page so many tabs from the last (0 the last), shown;
// null when there is none. Tab texts cannot be read from another process.
HWND ShowOptionsPage(HWND options, int fromLast)
{
    // The property sheet is a child dialog inside the Options window, found by the dialog class
    // "#32770".
    HWND sheet = FindWindowExA(options, NULL, "#32770", NULL);
    HWND tabs = (HWND)SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0);
    // Counts back from the end, so tabs added in front do not matter: with five tabs, fromLast 1
    // gives 5 - 1 - 1 = 3, the fourth tab. With no tabs, or fewer than asked for, the index is
    // negative and the result null.
    int index = (int)SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0) - 1 - fromLast;
    if (index < 0)
        return nullptr;
    // Sent, so the page has changed before the next line asks for the current one. These messages
    // carry plain numbers and handles, which hold good across processes, unlike pointers to text.
    SendMessageA(sheet, PSM_SETCURSEL, index, 0);
    return (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
}

// The vehicle modem's pages close the row of tabs.
const int kNetworkTab = 0;
const int kAdvancedTab = 1;

// The User Profile dialog, opened from the Options dialog's Network page.
const int kProfileButton = 1282;

// Leaves the Options dialog open under the User Profile dialog. Null when any step fails: no
// Options dialog, no such page, or no User Profile dialog in time.
HWND OpenUserProfile(HWND main)
{
    HWND options = OpenOptions(main);
    HWND page = options ? ShowOptionsPage(options, kNetworkTab) : nullptr;
    if (!page)
        return nullptr;
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(kProfileButton, BN_CLICKED), (LPARAM)GetDlgItem(page, kProfileButton));
    return WaitForOtherWindow("User Profile", main, kPromptMs);
}

// Writes a DWORD under the program's key for the current user, creating the group's key if need
// be: "Global", "log", 1 sets the value log in the subkey Global. A key that cannot be opened is
// passed over without a word, so the failure shows only in what the program then does.
void SetUserValue(const char* group, const char* name, DWORD value)
{
    HKEY key;
    std::string path = std::string(kRegPrefBase) + "\\" + group;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

// The program connects only when the user asks.
void NoAutoConnect()
{
    HKEY key;
    std::string path = std::string(kRegPrefBase) + "\\Data";
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return;
    // This setting is text, not a number, so SetUserValue does not fit. The size of 6 is the five
    // letters and the closing null, which a REG_SZ value must count.
    RegSetValueExA(key, "AutoConnect", 0, REG_SZ, (const BYTE*)"FALSE", 6);
    RegCloseKey(key);
}

// Runs the main window's command and clicks a button of the window it opens.
void OpenAndClick(HWND main, UINT command, const char* caption, int button)
{
    // Both the command and the click are posted, so the function returns while the question raised
    // by the click is still up. If the window never opens, nothing is clicked and the caller's
    // wait for the question fails instead.
    PostMessageA(main, WM_COMMAND, command, 0);
    HWND window = WaitForOtherWindow(caption, main, kPromptMs);
    if (window)
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(window, button));
}

// The machine's "Update Tool" setting, which lets the program offer the
// firmware image it finds; 0 removes it.
void SetUpdateToolSetting(DWORD value)
{
    HKEY key;
    std::string path = std::string(kRegPrefBase) + "\\" + kRegPri;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return;
    if (value)
        RegSetValueExA(key, "Update Tool", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    else
        RegDeleteValueA(key, "Update Tool");
    RegCloseKey(key);
}

// Carries the control's id into the enumeration and the window found back out; found stays null
// when no child holds the control.
struct ControlSearch {
    int control;
    HWND found;
};

BOOL CALLBACK FindControlParent(HWND child, LPARAM lParam)
{
    // GetDlgItem looks at direct children only, so the window that matches is the control's own
    // parent and not some window further up. FALSE then ends the enumeration at that first match.
    ControlSearch* search = reinterpret_cast<ControlSearch*>(lParam);
    if (!GetDlgItem(child, search->control))
        return TRUE;
    search->found = child;
    return FALSE;
}

// The child of the main window that holds the control, such as a pane.
HWND ChildWithControl(HWND main, int control)
{
    // EnumChildWindows visits children at every depth but not main itself, so a control lying
    // directly on the main window gives null.
    ControlSearch search = {control, nullptr};
    EnumChildWindows(main, FindControlParent, (LPARAM)&search);
    return search.found;
}

// Notifies the window as its button would, by a posted message: the call returns at once, even
// when the handler stays in a message box.
void Click(HWND window, int button)
{
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(window, button));
}

// The space before the name and the bracket after it make the match exact, so a longer name that
// merely begins or ends with this one is not counted. It counts lines, not occurrences.
size_t Count(const std::vector<std::string>& lines, const std::string& call)
{
    return (size_t)std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.find(" " + call + "(") != std::string::npos; });
}

// Holds one simulated modem and one running program at a time. SetUp and TearDown are written to
// be called again on the same object, since a single test goes through many runs.
class ExitUnderPrompt : public ::testing::Test {
protected:
    // Clears first and sets after, so that what an interrupted run left behind does not count. The
    // port is known only once the modem has started, so everything that names it comes after
    // Start.
    void SetUp() override
    {
        RemoveModemEntry();
        sessiontest::RemoveStartupKey();
        ResetStandIn("rasapi32");
        ResetStandIn("netcfgx");
        RemovePhoneBook();
        RemoveYmrFile();
        // A user of this machine who never ran the program, who keeps its log.
        SHDeleteKeyA(HKEY_CURRENT_USER, kRegPrefBase);
        // Must follow the deletion above, which would take this value with it. The tests wait for
        // lines of the log, so without it they would never see the session open.
        SetUserValue("Global", "log", 1);
        m_statePath = CModemDevice::NewStatePath("exitprompt");
        CModemDevice::RemoveFiles(m_statePath);
        std::string error;
        ASSERT_TRUE(m_modem.Start(m_statePath, &error)) << error;
        ASSERT_TRUE(m_modem.Control().Set("zj.startup.remotePort", std::to_string(m_modem.Port())));
        SetEnvironmentVariableA("ZJ_MODEM_PORT", std::to_string(m_modem.Port()).c_str());
        sessiontest::SetStartupNumber(kRegRemotePort, m_modem.Port());
        ASSERT_TRUE(InstallModemEntry("COM3"));
    }

    // The program is ended first, before the modem, the entries and the files it uses are taken
    // from under it. Kill also covers a run that stopped at a failed assertion with the program
    // still up.
    void TearDown() override
    {
        m_ketrel.Kill();
        m_modem.Stop();
        CModemDevice::RemoveFiles(m_statePath);
        RemoveModemEntry();
        sessiontest::RemoveStartupKey();
        RemovePhoneBook();
        RemoveYmrFile();
        SHDeleteKeyA(HKEY_CURRENT_USER, kRegPrefBase);
        SetUpdateToolSetting(0);
        ResetStandIn("rasapi32");
        ResetStandIn("netcfgx");
    }

    // An installed copy of the program, started; the dial-up libraries it
    // uses are the stand-ins installed in the prefix's system folder.
    void Start(uitest::ProgramCopy& copy)
    {
        ASSERT_TRUE(copy.Make({}, uitest::SuiteFolder() + "ZJKetrel.exe"));
        for (const auto& file : m_files) {
            // Makes the one folder the file lies in: "ZJBin\\zjvesta.bin" has its last backslash
            // at 5, which gives "ZJBin". Each name in m_files therefore needs a folder part, one
            // level deep. A folder that already exists is no error here.
            CreateDirectoryA(copy.Path(file.first.substr(0, file.first.rfind('\\'))).c_str(), NULL);
            ASSERT_TRUE(uitest::WriteWholeFile(copy.Path(file.first), file.second));
        }
        // Cleared just before the program starts, so the calls counted at the end belong to this
        // run alone.
        ASSERT_TRUE(m_modem.Control().ClearLog());
        ASSERT_TRUE(m_ketrel.Start(copy.Path("ZJKetrel.exe")));
    }

    // Reads the file anew on each call, so a wait that polls it sees the lines the running program
    // adds.
    std::string Log(uitest::ProgramCopy& copy)
    {
        std::string text;
        uitest::ReadWholeFile(copy.Path("ketrellog.txt"), text);
        return text;
    }

    // Names the simulated modem's state files; SetUp makes a path for each run and TearDown
    // deletes what lies there.
    std::string m_statePath;
    CModemDevice m_modem;
    uitest::Process m_ketrel;
    // Files the installed copy holds besides the program (name, bytes).
    std::vector<std::pair<std::string, std::string>> m_files;
    // The window that asks, when its question's caption is its own.
    HWND m_asker = nullptr;
};

TEST_F(ExitUnderPrompt, EndsNormallyWithTheSessionClosedOnce)
{
    // One question and the way to reach it. Each row is run twice, once for each way of ending,
    // with prepare called anew after a fresh SetUp. An empty ask means the program raises the
    // question unprompted.
    struct Prompt {
        const char* name;
        // Makes the machine ask this question.
        std::function<void()> prepare;
        // Asks it, when the program does not by itself.
        std::function<void(HWND main)> ask;
        // The caption of the question's window. It may equal the main window's or the asking
        // window's, which the search then has to skip.
        const char* caption;
        // The program opens the window that asks as its session opens, and
        // holds the main window disabled under it.
        bool bAtSessionStart = false;
    };
    // The functions run later, inside the loop below. An assertion that fails in one leaves only
    // that function, and the run then goes on to wait for the question.
    const Prompt prompts[] = {
        {"the dial-up password of the auto-connect", [] {}, nullptr, "Enter Password"},
        {"the auto-connect's warning of data charges", [] { SetUserValue("Display", "Warn 1xRTT use", 1); },
         nullptr, "Warning"},
        {"the remote-access account",
         [this] {
             // The realm doubles as the caption of the prompt this row waits for.
             YmrSettings settings;
             settings.mode = 2;
             settings.realm = "corp.example";
             ASSERT_TRUE(WriteYmrFile(settings));
             ASSERT_TRUE(m_modem.Control().Set("carrier.id", "2"));
         },
         nullptr, "corp.example"},
        {"the service code",
         // Nothing connects by itself: the user asks for the prompt.
         NoAutoConnect,
         [](HWND main) { PostMessageA(main, WM_CHAR, kCtrlD, 0); }, "Authentication"},
        {"the ERI file's choice", [] {}, [](HWND main) { OpenAndClick(main, ID_ADV_ERI_UPGRADE, "ERI Upgrade", IDC_ERI_BROWSE); },
         "Open"},
        {"the Device Debug log's missing file", [] {},
         [](HWND main) { OpenAndClick(main, ID_ADV_DEVICE_DEBUG, "Device Debug", IDC_DD_ADD_TO_LOG); },
         "Log file error"},
        {"the Options dialog's question to save its changes", [] {},
         [](HWND main) {
             HWND options = OpenOptions(main);
             ASSERT_NE(nullptr, options);
             HWND sheet = FindWindowExA(options, NULL, "#32770", NULL);
             HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
             // The click is sent, so the setting has changed before the Cancel is posted; it is
             // the unsaved change that makes Cancel ask.
             SendMessageA(GetDlgItem(page, kUpdateClockBox), BM_CLICK, 0, 0);
             PostMessageA(options, WM_COMMAND, IDCANCEL, 0);
         },
         kTitle},
        {"the Options dialog's Restore Defaults question", [] {},
         [](HWND main) {
             HWND options = OpenOptions(main);
             ASSERT_NE(nullptr, options);
             PostMessageA(options, WM_COMMAND, MAKEWPARAM(kRestoreDefaultsButton, BN_CLICKED), 0);
         },
         kTitle},
        {"Modem Configuration's question before it locks the modem", [] {},
         [](HWND main) {
             PostMessageA(main, WM_COMMAND, ID_ADV_MODEM_CONFIG, 0);
             // The command asks for a code first, and its dialog appears only once that is
             // accepted.
             HWND code = WaitForOtherWindow("Authentication", main, kPromptMs);
             ASSERT_NE(nullptr, code);
             SetDlgItemTextA(code, IDC_CODE_ENTRY, "000000");
             ASSERT_TRUE(uitest::ClickButton(code, IDOK));
             HWND config = WaitForOtherWindow("Modem Configuration", main, kPromptMs);
             ASSERT_NE(nullptr, config);
             // The Security-2 page, found by its caption.
             HWND sheet = FindWindowExA(config, NULL, "#32770", NULL);
             HWND page = NULL;
             // Shows the pages one by one and reads each one's window caption, which, unlike the
             // tab's text, can be read from another process. The loop stops at the match or after
             // 16 pages, and the check below catches a page not found.
             for (int i = 0; i < 16 && !page; i++) {
                 SendMessageA(sheet, PSM_SETCURSEL, i, 0);
                 HWND shown = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
                 char caption[32] = "";
                 GetWindowTextA(shown, caption, sizeof caption);
                 if (std::string(caption) == "Security-2")
                     page = shown;
             }
             ASSERT_NE(nullptr, page);
             // Ticks the lock and saves, which brings the question up. It is left unanswered, so
             // the modem must still be unlocked when the program has ended.
             SendMessageA(GetDlgItem(page, IDC_SEC2_LOCK_MODEM), BM_CLICK, 0, 0);
             PostMessageA(config, WM_COMMAND, MAKEWPARAM(IDC_CFG_SAVE, BN_CLICKED), 0);
         },
         kTitle},
        {"the vehicle modem's User Profile dialog", [] {},
         [](HWND main) { ASSERT_NE(nullptr, OpenUserProfile(main)); }, "User Profile"},
        {"the User Profile's refusal of an empty label", [] {},
         [](HWND main) {
             HWND profile = OpenUserProfile(main);
             ASSERT_NE(nullptr, profile);
             // The text is set before OK is posted, so the program finds the label already empty.
             SetWindowTextA(GetDlgItem(profile, kUserProfileName), "");
             PostMessageA(profile, WM_COMMAND, IDOK, 0);
         },
         kTitle},
        {"the User Profile's failed write",
         [this] { ASSERT_TRUE(m_modem.Control().Fail("VyxSetZjVestaCnxSetup", 1)); },
         [](HWND main) {
             HWND profile = OpenUserProfile(main);
             ASSERT_NE(nullptr, profile);
             SetWindowTextA(GetDlgItem(profile, kUserProfileName), "Spare");
             PostMessageA(profile, WM_COMMAND, IDOK, 0);
         },
         kTitle},
        {"the Advanced page's choice of the I/O log file", [] {},
         [](HWND main) {
             HWND options = OpenOptions(main);
             ASSERT_NE(nullptr, options);
             HWND page = ShowOptionsPage(options, kAdvancedTab);
             ASSERT_NE(nullptr, page);
             PostMessageA(page, WM_COMMAND, MAKEWPARAM(kBrowseButton, BN_CLICKED), (LPARAM)GetDlgItem(page, kBrowseButton));
         },
         "Open"},
        {"the Advanced page's refusal of a long device name", [] {},
         [](HWND main) {
             HWND options = OpenOptions(main);
             ASSERT_NE(nullptr, options);
             HWND page = ShowOptionsPage(options, kAdvancedTab);
             ASSERT_NE(nullptr, page);
             // Applying a name of 34 characters is what brings the refusal; the dialog stays open
             // behind the box.
             SetWindowTextA(GetDlgItem(page, kDeviceNameEdit), std::string(34, 'n').c_str());
             PostMessageA(options, WM_COMMAND, MAKEWPARAM(kApplyButton, BN_CLICKED), 0);
         },
         kTitle},
        {"the refusal of a digital line's configuration",
         [this] { ASSERT_TRUE(m_modem.Control().Fail("VyxSetExternalDigitalIOConfig", 1)); },
         [](HWND main) {
             PostMessageA(main, WM_COMMAND, ID_CONFIG_DIGITAL, 0);
             HWND sheet = WaitForOtherWindow("Digital Input/Output", main, kPromptMs);
             ASSERT_NE(nullptr, sheet);
             HWND page = nullptr;
             // The sheet's window may be found before it has a current page, so the page is asked
             // for until there is one.
             ASSERT_TRUE(uitest::WaitUntil([&] {
                 page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
                 return page != nullptr;
             }));
             SendDlgItemMessageA(page, IDC_IO_LABEL, WM_SETTEXT, 0, (LPARAM) "Horn");
             // Apply is posted because its handler stays in the refusal's box: a sent message
             // would hold this test there and the exit would never begin.
             PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
         },
         kTitle},
        {"the refusal of an analog input's configuration",
         [this] { ASSERT_TRUE(m_modem.Control().Fail("VyxSetExternalAnalogIOConfig", 1)); },
         [](HWND main) {
             PostMessageA(main, WM_COMMAND, ID_CONFIG_ANALOG, 0);
             HWND sheet = WaitForOtherWindow("Analog Input", main, kPromptMs);
             ASSERT_NE(nullptr, sheet);
             HWND page = nullptr;
             ASSERT_TRUE(uitest::WaitUntil([&] {
                 page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
                 return page != nullptr;
             }));
             // Sent, so the unit has changed before Apply is posted.
             SendDlgItemMessageA(page, IDC_AIO_UNIT, WM_SETTEXT, 0, (LPARAM) "l");
             PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
         },
         kTitle},
        {"the Mobile IP password of the auto-connect",
         [this] {
             // A Mobile IP carrier whose active profile has no password kept.
             ASSERT_TRUE(m_modem.Control().Set("pst.dsQcMip", "1"));
             ASSERT_TRUE(m_modem.Control().Set("mip1.nai", "ann@carrier.example"));
             ASSERT_TRUE(m_modem.Control().Set("mip1.enabled", "1"));
             ASSERT_TRUE(m_modem.Control().Set("mip.activeProfile", "1"));
         },
         nullptr, "Password Prompt"},
        {"the firmware update's confirmation",
         [this] {
             // An image whose texts the modem's own firmware does not have.
             m_files.push_back({"ZJBin\\zjvesta.bin", std::string(400, '\0')});
             SetUpdateToolSetting(1);
         },
         [](HWND main) {
             // The update window comes up by itself at the start of the session; only its download
             // button needs a click to raise the confirmation.
             HWND update = WaitForOtherWindow("ZJ Firmware Upgrade", main, kPromptMs);
             ASSERT_NE(nullptr, update);
             Click(update, IDC_FW_DOWNLOAD);
         },
         "ZJ Vesta GPS", true},
        {"the firmware update's end",
         [this] {
             m_files.push_back({"ZJBin\\zjvesta.bin", std::string(400, '\0')});
             SetUpdateToolSetting(1);
         },
         [](HWND main) {
             HWND update = WaitForOtherWindow("ZJ Firmware Upgrade", main, kPromptMs);
             ASSERT_NE(nullptr, update);
             Click(update, IDC_FW_DOWNLOAD);
             HWND confirm = WaitForOtherWindow("ZJ Vesta GPS", main, kPromptMs);
             ASSERT_NE(nullptr, confirm);
             // Answers the first box and waits until it is gone. Otherwise the search for the
             // second box, which has the same caption, could find the first one again.
             EXPECT_TRUE(uitest::ClickButton(confirm, IDYES));
             // The box that tells of the new firmware follows under the same caption.
             ASSERT_TRUE(uitest::WaitUntil([&] { return !IsWindow(confirm); }, kPromptMs));
         },
         "ZJ Vesta GPS", true},
        {"the call test's request to stop first", NoAutoConnect,
         [this](HWND main) {
             // The button lies in a pane, not directly on the main window, and its click has to go
             // to that pane.
             HWND pane = ChildWithControl(main, IDC_DATA_CALL_TEST);
             ASSERT_NE(nullptr, pane);
             PostMessageA(pane, WM_COMMAND, MAKEWPARAM(IDC_DATA_CALL_TEST, BN_CLICKED), 0);
             // Kept in m_asker because the question bears the same caption: the search below must
             // skip this window, not the main one.
             m_asker = WaitForOtherWindow("Call Test", main, kPromptMs);
             ASSERT_NE(nullptr, m_asker);
             // Keys go on being pressed all through the exit.
             SetDlgItemTextA(m_asker, IDC_DT_DIAL_STRING, "5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5");
             // Fifty rounds of a long dial string keep the test running until the exit is under
             // way.
             SetDlgItemTextA(m_asker, IDC_DT_ITERATIONS, "50");
             // Both clicks are posted to the same window and so are handled in order: the test is
             // running when Cancel arrives, and that is what makes it ask.
             Click(m_asker, IDC_DT_START);
             Click(m_asker, IDCANCEL);
         },
         "Call Test"},
        {"the Advanced Data Settings' reset warning",
         [this] { ASSERT_TRUE(m_modem.Control().Set("pri.enableDmu", "1")); },
         [](HWND main) {
             HWND options = OpenOptions(main);
             ASSERT_NE(nullptr, options);
             HWND sheet = FindWindowExA(options, NULL, "#32770", NULL);
             SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
             HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
             // The page's button opens the Advanced Data Settings dialog, and a button of that
             // dialog then raises the warning.
             PostMessageA(page, WM_COMMAND, MAKEWPARAM(1428, BN_CLICKED), (LPARAM)GetDlgItem(page, 1428));
             HWND advanced = WaitForOtherWindow("Advanced Data Settings", main, kPromptMs);
             ASSERT_NE(nullptr, advanced);
             PostMessageA(advanced, WM_COMMAND, MAKEWPARAM(1433, BN_CLICKED), (LPARAM)GetDlgItem(advanced, 1433));
         },
         kTitle},
    };
    // Closing the window brings an exit warning that has to be confirmed; the end of the session
    // is given no answer to anything, so the program must finish by itself.
    const struct {
        const char* name;
        bool bEndSession;
    } exits[] = {{"the main window closed", false}, {"the end of the Windows session", true}};
    int run = 0;
    for (const Prompt& prompt : prompts) {
        for (const auto& exit : exits) {
            SCOPED_TRACE(std::string(prompt.name) + ", " + exit.name);
            // Google Test has already called SetUp for the first run and calls TearDown after the
            // last, so only the runs between need them here.
            if (run++ > 0) {
                TearDown();
                SetUp();
            }
            // SetUp does not reset these two, and prepare adds to m_files, so they are emptied
            // first; an image left from a firmware row would otherwise be installed for the next
            // one too.
            m_files.clear();
            m_asker = nullptr;
            prompt.prepare();
            uitest::ProgramCopy copy("exitprompt");
            Start(copy);
            HWND main = uitest::WaitForWindow(kTitle, 20000);
            ASSERT_NE(nullptr, main);
            // These rows cannot wait for the main window to be enabled, as the others do below: it
            // stays disabled while the update window is up.
            if (prompt.bAtSessionStart) {
                prompt.ask(main);
            } else if (prompt.ask) {
                // Once the session is open and the window shown.
                ASSERT_TRUE(uitest::WaitUntil([&] { return Log(copy).find("Api Open Success!") != std::string::npos; },
                                              kPromptMs));
                ASSERT_TRUE(uitest::WaitUntil(
                    [&] {
                        RECT r;
                        // The window counts as shown only when it is on the screen and enabled. A
                        // left edge of -32000, where Windows puts minimized windows, fails the
                        // test and the wait goes on.
                        return GetWindowRect(main, &r) && r.left > -1000 && IsWindowEnabled(main);
                    },
                    kPromptMs));
                prompt.ask(main);
            }
            // Skips the window that could be taken for the question: the asker where it shares the
            // caption, else the main window, whose title many of the questions bear.
            HWND question = WaitForOtherWindow(prompt.caption, m_asker ? m_asker : main, kPromptMs);
            ASSERT_NE(nullptr, question) << Log(copy);
            if (!exit.bEndSession) {
                // The number is that of the run, counted over both ways of ending. Only the first
                // way takes a photograph, so the numbers are odd: the first question gives 1, the
                // second 3.
                uitest::Photograph((std::string("exit-under-prompt-") + std::to_string(run)).c_str(), question);
                // A question disables its owner for mouse and keyboard only; a posted message
                // still reaches the main window through the question's own message loop.
                PostMessageA(main, WM_CLOSE, 0, 0);
                // The exit warning, while the question is still up.
                HWND warning = WaitForOtherWindow("Warning", question, 10000);
                ASSERT_NE(nullptr, warning) << Log(copy);
                EXPECT_TRUE(uitest::ClickButton(warning, IDOK));
            } else {
                // Posted, so this thread does not wait for the program's reply; the proof is that
                // the process ends.
                PostMessageA(main, WM_QUERYENDSESSION, 0, 0);
            }
            // Starts as a failure, so the check for 0 passes only if Wait has filled in the real
            // code.
            DWORD exitCode = 1;
            ASSERT_TRUE(m_ketrel.Wait(30000, &exitCode)) << Log(copy);
            EXPECT_EQ(0u, exitCode) << Log(copy);
            std::vector<std::string> calls = m_modem.Control().Log();
            EXPECT_EQ(1u, Count(calls, "VyxApiClose")) << Log(copy);
            // Checked after every question, though it matters most for Modem Configuration, where
            // the lock was ticked and Save pressed.
            EXPECT_EQ("0", m_modem.Control().Get("lock.status")) << "no question's answer locked the modem";
            EXPECT_NE(std::string::npos, Log(copy).find("END OF KETREL LOG"));
        }
    }
}

// The Protocol Statistics window reads the modem every two seconds from
// its own thread's messages when the program ends: the thread ends before
// the window goes, and the program ends as always.
TEST_F(ExitUnderPrompt, EndsNormallyWhileProtocolStatisticsReads)
{
    const struct {
        const char* name;
        bool bEndSession;
    } exits[] = {{"the main window closed", false}, {"the end of the Windows session", true}};
    int run = 0;
    for (const auto& exit : exits) {
        SCOPED_TRACE(exit.name);
        if (run++ > 0) {
            TearDown();
            SetUp();
        }
        // Has to follow SetUp, which deletes the key this setting lies in.
        NoAutoConnect();
        uitest::ProgramCopy copy("exitstats");
        Start(copy);
        HWND main = uitest::WaitForWindow(kTitle, 20000);
        ASSERT_NE(nullptr, main);
        ASSERT_TRUE(uitest::WaitUntil([&] { return Log(copy).find("Api Open Success!") != std::string::npos; },
                                      kPromptMs));
        // The command is posted only once the main window is enabled, so no start-up dialog is
        // still holding it.
        ASSERT_TRUE(uitest::WaitUntil([&] { return IsWindowEnabled(main) != FALSE; }, kPromptMs));
        PostMessageA(main, WM_COMMAND, ID_ADV_PROTOCOL_STATS, 0);
        HWND stats = WaitForOtherWindow("Protocol Statistics", main, kPromptMs);
        ASSERT_NE(nullptr, stats) << Log(copy);
        // The second round of the Network page's reads: the thread paces them.
        ASSERT_TRUE(uitest::WaitUntil([&] { return Count(m_modem.Control().Log(), "VyxGetTechSID") >= 2; },
                                      kPromptMs));
        // The window stays open and its reads go on while the program is told to end. It is not
        // modal to this test: nothing here closes it, so the program must do so itself.
        if (!exit.bEndSession) {
            EXPECT_TRUE(uitest::Photograph("exit-with-protocol-statistics", stats));
            PostMessageA(main, WM_CLOSE, 0, 0);
            HWND warning = WaitForOtherWindow("Warning", stats, 10000);
            ASSERT_NE(nullptr, warning) << Log(copy);
            EXPECT_TRUE(uitest::ClickButton(warning, IDOK));
        } else {
            PostMessageA(main, WM_QUERYENDSESSION, 0, 0);
        }
        DWORD exitCode = 1;
        ASSERT_TRUE(m_ketrel.Wait(30000, &exitCode)) << Log(copy);
        EXPECT_EQ(0u, exitCode) << Log(copy);
        std::vector<std::string> calls = m_modem.Control().Log();
        // One close exactly: none would mean the session was left open, and two that the reading
        // thread's end and the program's end each closed it.
        EXPECT_EQ(1u, Count(calls, "VyxApiClose")) << Log(copy);
        EXPECT_NE(std::string::npos, Log(copy).find("END OF KETREL LOG"));
    }
}

}  // namespace
