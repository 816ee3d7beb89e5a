// The program closed while one of its questions is up: ZJKetrel started as
// a user starts it, from a program folder of its own, on a simulated modem
// and our dial-up networking, as on a fresh machine. Each question of the
// session, the dial and the Options dialog is brought up, then the user
// closes the main window (and confirms the exit warning), or Windows ends
// its session. The program ends normally and closes the modem's session
// once.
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

const char kTitle[] = "ZJ Vesta GPS Ketrel";
const DWORD kPromptMs = 60000;
const WPARAM kCtrlD = 4;

// A top-level window of any process with the caption, other than skip.
HWND WaitForOtherWindow(const char* caption, HWND skip, DWORD timeoutMs)
{
    HWND found = nullptr;
    uitest::WaitUntil(
        [&] {
            for (HWND window = FindWindowExA(NULL, NULL, NULL, caption); window;
                 window = FindWindowExA(NULL, window, NULL, caption)) {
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

HWND OpenOptions(HWND main)
{
    PostMessageA(main, WM_COMMAND, kOptionsCommand, 0);
    return WaitForOtherWindow("Options", main, kPromptMs);
}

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

// Runs the main window's command and clicks a button of the window it opens.
void OpenAndClick(HWND main, UINT command, const char* caption, int button)
{
    PostMessageA(main, WM_COMMAND, command, 0);
    HWND window = WaitForOtherWindow(caption, main, kPromptMs);
    if (window)
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(window, button));
}

size_t Count(const std::vector<std::string>& lines, const std::string& call)
{
    return (size_t)std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.find(" " + call + "(") != std::string::npos; });
}

class ExitUnderPrompt : public ::testing::Test {
protected:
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
        ResetStandIn("rasapi32");
        ResetStandIn("netcfgx");
    }

    // An installed copy of the program, started; the dial-up libraries it
    // uses are the stand-ins installed in the prefix's system folder.
    void Start(uitest::ProgramCopy& copy)
    {
        ASSERT_TRUE(copy.Make({}, uitest::SuiteFolder() + "ZJKetrel.exe"));
        ASSERT_TRUE(m_modem.Control().ClearLog());
        ASSERT_TRUE(m_ketrel.Start(copy.Path("ZJKetrel.exe")));
    }

    std::string Log(uitest::ProgramCopy& copy)
    {
        std::string text;
        uitest::ReadWholeFile(copy.Path("ketrellog.txt"), text);
        return text;
    }

    std::string m_statePath;
    CModemDevice m_modem;
    uitest::Process m_ketrel;
};

TEST_F(ExitUnderPrompt, EndsNormallyWithTheSessionClosedOnce)
{
    struct Prompt {
        const char* name;
        // Makes the machine ask this question.
        std::function<void()> prepare;
        // Asks it, when the program does not by itself.
        std::function<void(HWND main)> ask;
        const char* caption;
    };
    const Prompt prompts[] = {
        {"the dial-up password of the auto-connect", [] {}, nullptr, "Enter Password"},
        {"the auto-connect's warning of data charges", [] { SetUserValue("Display", "Warn 1xRTT use", 1); },
         nullptr, "Warning"},
        {"the remote-access account",
         [this] {
             YmrSettings settings;
             settings.mode = 2;
             settings.realm = "corp.example";
             ASSERT_TRUE(WriteYmrFile(settings));
             ASSERT_TRUE(m_modem.Control().Set("carrier.id", "2"));
         },
         nullptr, "corp.example"},
        {"the service code",
         [] {
             // Nothing connects by itself: the user asks for the prompt.
             HKEY key;
             std::string path = std::string(kRegPrefBase) + "\\Data";
             if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) ==
                 ERROR_SUCCESS) {
                 RegSetValueExA(key, "AutoConnect", 0, REG_SZ, (const BYTE*)"FALSE", 6);
                 RegCloseKey(key);
             }
         },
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
        {"the Mobile IP password of the auto-connect",
         [this] {
             // A Mobile IP carrier whose active profile has no password kept.
             ASSERT_TRUE(m_modem.Control().Set("pst.dsQcMip", "1"));
             ASSERT_TRUE(m_modem.Control().Set("mip1.nai", "ann@carrier.example"));
             ASSERT_TRUE(m_modem.Control().Set("mip1.enabled", "1"));
             ASSERT_TRUE(m_modem.Control().Set("mip.activeProfile", "1"));
         },
         nullptr, "Password Prompt"},
        {"the Advanced Data Settings' reset warning",
         [this] { ASSERT_TRUE(m_modem.Control().Set("pri.enableDmu", "1")); },
         [](HWND main) {
             HWND options = OpenOptions(main);
             ASSERT_NE(nullptr, options);
             HWND sheet = FindWindowExA(options, NULL, "#32770", NULL);
             SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
             HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
             PostMessageA(page, WM_COMMAND, MAKEWPARAM(1428, BN_CLICKED), (LPARAM)GetDlgItem(page, 1428));
             HWND advanced = WaitForOtherWindow("Advanced Data Settings", main, kPromptMs);
             ASSERT_NE(nullptr, advanced);
             PostMessageA(advanced, WM_COMMAND, MAKEWPARAM(1433, BN_CLICKED), (LPARAM)GetDlgItem(advanced, 1433));
         },
         kTitle},
    };
    const struct {
        const char* name;
        bool bEndSession;
    } exits[] = {{"the main window closed", false}, {"the end of the Windows session", true}};
    int run = 0;
    for (const Prompt& prompt : prompts) {
        for (const auto& exit : exits) {
            SCOPED_TRACE(std::string(prompt.name) + ", " + exit.name);
            if (run++ > 0) {
                TearDown();
                SetUp();
            }
            prompt.prepare();
            uitest::ProgramCopy copy("exitprompt");
            Start(copy);
            HWND main = uitest::WaitForWindow(kTitle, 20000);
            ASSERT_NE(nullptr, main);
            if (prompt.ask) {
                // Once the session is open and the window shown.
                ASSERT_TRUE(uitest::WaitUntil([&] { return Log(copy).find("Api Open Success!") != std::string::npos; },
                                              kPromptMs));
                ASSERT_TRUE(uitest::WaitUntil(
                    [&] {
                        RECT r;
                        return GetWindowRect(main, &r) && r.left > -1000 && IsWindowEnabled(main);
                    },
                    kPromptMs));
                prompt.ask(main);
            }
            HWND question = WaitForOtherWindow(prompt.caption, main, kPromptMs);
            ASSERT_NE(nullptr, question) << Log(copy);
            if (!exit.bEndSession) {
                uitest::Photograph((std::string("exit-under-prompt-") + std::to_string(run)).c_str(), question);
                PostMessageA(main, WM_CLOSE, 0, 0);
                // The exit warning, while the question is still up.
                HWND warning = WaitForOtherWindow("Warning", question, 10000);
                ASSERT_NE(nullptr, warning) << Log(copy);
                EXPECT_TRUE(uitest::ClickButton(warning, IDOK));
            } else {
                PostMessageA(main, WM_QUERYENDSESSION, 0, 0);
            }
            DWORD exitCode = 1;
            ASSERT_TRUE(m_ketrel.Wait(30000, &exitCode)) << Log(copy);
            EXPECT_EQ(0u, exitCode) << Log(copy);
            std::vector<std::string> calls = m_modem.Control().Log();
            EXPECT_EQ(1u, Count(calls, "VyxApiClose")) << Log(copy);
            EXPECT_NE(std::string::npos, Log(copy).find("END OF KETREL LOG"));
        }
    }
}

}  // namespace
