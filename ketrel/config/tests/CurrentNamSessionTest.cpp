// A new current NAM chosen on the Modem Settings page, end to end: ZJKetrel
// started from a program folder of its own on a simulated modem with our
// dial-up networking. Saved and closed, the dialog commits both NAMs and
// resets the modem, and the session that opens again reads the other
// NAM's roaming-indicator file and credentials.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>

#include <string>
#include <vector>

#include "MainWindowModemEnv.h"
#include "ModemDevice.h"
#include "ModemTestSupport.h"
#include "ProgramCopy.h"
#include "RasTestSupport.h"
#include "UiTest.h"
#include "app/RegNames.h"
#include "resource.h"

namespace {

const char kTitle[] = "ZJ Vesta GPS Ketrel";
// Allows for a whole session start, and after the save for the modem's reset as well.
const DWORD kSessionMs = 90000;

// Gives null when the time runs out, so callers check the handle and need no separate result.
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

void SetUserText(const char* group, const char* name, const char* text)
{
    HKEY key;
    std::string path = std::string(kRegPrefBase) + "\\" + group;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return;
    // The length of a REG_SZ value includes the closing null, hence the one added.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), (DWORD)strlen(text) + 1);
    RegCloseKey(key);
}

// The program runs as a process of its own, so a test reaches it only through the registry, the
// environment, the simulated modem and window messages.
class CurrentNamSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What an earlier run left behind is removed first, and the old preferences go before the
        // new ones are written below.
        RemoveModemEntry();
        sessiontest::RemoveStartupKey();
        ResetStandIn("rasapi32");
        ResetStandIn("netcfgx");
        RemovePhoneBook();
        SHDeleteKeyA(HKEY_CURRENT_USER, kRegPrefBase);
        // Turns on the program's log, which the test reads for its checks and failure messages.
        SetUserValue("Global", "log", 1);
        SetUserText("Data", "AutoConnect", "FALSE");
        m_statePath = CModemDevice::NewStatePath("currentnam");
        CModemDevice::RemoveFiles(m_statePath);
        std::string error;
        ASSERT_TRUE(m_modem.Start(m_statePath, &error)) << error;
        CModemControl& modem = m_modem.Control();
        // The port is known only once the modem has started. It is then given in three places: the
        // modem's own settings, the environment and the startup key. All must be set before the
        // program is started, as a process gets its environment at its start.
        ASSERT_TRUE(modem.Set("zj.startup.remotePort", std::to_string(m_modem.Port())));
        // The modem counts NAMs from 0, so nam0 is NAM 1 and nam1 is NAM 2. Different user names
        // keep their credentials apart.
        ASSERT_TRUE(modem.Set("nam0.sipUserId", "first@sip.example"));
        // NAM 2 activated too, so the session after the switch sets up
        // dial-up networking with its credentials.
        ASSERT_TRUE(modem.Set("nam1.mdn", "4255550100"));
        ASSERT_TRUE(modem.Set("nam1.imsiS1", "1"));
        ASSERT_TRUE(modem.Set("nam1.activationDate", "2004/02/01"));
        ASSERT_TRUE(modem.Set("nam1.sipUserId", "second@sip.example"));
        ASSERT_TRUE(modem.Set("nam1.sipPassword", "second-word"));
        SetEnvironmentVariableA("ZJ_MODEM_PORT", std::to_string(m_modem.Port()).c_str());
        sessiontest::SetStartupNumber(kRegRemotePort, m_modem.Port());
        ASSERT_TRUE(InstallModemEntry("COM3"));
    }

    void TearDown() override
    {
        // The program is still running when the test ends, so it goes first, before its modem and
        // registry keys are taken away. GoogleTest calls this after a failed SetUp too.
        m_ketrel.Kill();
        m_modem.Stop();
        CModemDevice::RemoveFiles(m_statePath);
        RemoveModemEntry();
        sessiontest::RemoveStartupKey();
        RemovePhoneBook();
        SHDeleteKeyA(HKEY_CURRENT_USER, kRegPrefBase);
        ResetStandIn("rasapi32");
        ResetStandIn("netcfgx");
    }

    std::string Log(uitest::ProgramCopy& copy)
    {
        std::string text;
        uitest::ReadWholeFile(copy.Path("ketrellog.txt"), text);
        return text;
    }

    // The modem's calls by name, in order, without arguments and results.
    std::vector<std::string> CallNames()
    {
        std::vector<std::string> names;
        for (const std::string& line : m_modem.Control().Log()) {
            size_t from = line.find(" Vyx");
            // The search includes the space before the name, so the name starts one further on.
            // With the space at 5 and the bracket at 16, VyxPstLock is the 16 - 5 - 1 = 10
            // characters from 6.
            if (from != std::string::npos)
                names.push_back(line.substr(from + 1, line.find('(', from) - from - 1));
        }
        return names;
    }
    // Compares whole names, so VyxPstGetSipUserId and VyxPstGetSip2UserId stay distinct. It sees
    // only calls since the log was last cleared, and reads the log afresh each time, so it can be
    // polled.
    bool Called(const char* name)
    {
        for (const std::string& call : CallNames())
            if (call == name)
                return true;
        return false;
    }

    std::string m_statePath;
    CModemDevice m_modem;
    uitest::Process m_ketrel;
};

TEST_F(CurrentNamSession, ASavedCurrentNamIsCommittedAndTheNextSessionReadsThatNam)
{
    CModemControl& modem = m_modem.Control();
    uitest::ProgramCopy copy("currentnam");
    ASSERT_TRUE(copy.Make({}, uitest::SuiteFolder() + "ZJKetrel.exe"));
    // Leaves only the program's own calls for the waits below.
    ASSERT_TRUE(modem.ClearLog());
    ASSERT_TRUE(m_ketrel.Start(copy.Path("ZJKetrel.exe")));
    HWND main = uitest::WaitForWindow(kTitle, 20000);
    ASSERT_NE(nullptr, main);
    // Reading NAM 1's user name shows that the first session has got as far as the credentials.
    ASSERT_TRUE(uitest::WaitUntil([&] { return Called("VyxPstGetSipUserId"); }, kSessionMs)) << Log(copy);
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            RECT r;
            // The window must be on the screen, as a minimized one lies near -32000, and enabled,
            // as a modal dialog disables its owner, before it is given a command.
            return GetWindowRect(main, &r) && r.left > -1000 && IsWindowEnabled(main);
        },
        kSessionMs));
    // Without this, the same call seen after the switch would prove nothing.
    EXPECT_FALSE(Called("VyxPstGetSip2UserId")) << "NAM 1 is the current one";

    // Posted, so the test is free to answer the windows the command opens; a sent message would
    // wait for the handler to return.
    PostMessageA(main, WM_COMMAND, ID_ADV_MODEM_CONFIG, 0);
    HWND code = WaitForOtherWindow("Authentication", main, 20000);
    ASSERT_NE(nullptr, code) << Log(copy);
    SetDlgItemTextA(code, IDC_CODE_ENTRY, "000000");
    ASSERT_TRUE(uitest::ClickButton(code, IDOK));
    HWND dlg = WaitForOtherWindow("Modem Configuration", main, 20000);
    ASSERT_NE(nullptr, dlg) << Log(copy);
    // The property sheet is a child dialog inside the outer one, and gives the handle of the page
    // it is showing.
    HWND sheet = FindWindowExA(dlg, NULL, "#32770", NULL);
    HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
    HWND nam = GetDlgItem(page, IDC_SET_CURRENT_NAM);
    // The first entry is selected once the page has loaded NAM 1; a list with no selection gives
    // -1.
    ASSERT_TRUE(uitest::WaitUntil([&] { return SendMessageA(nam, CB_GETCURSEL, 0, 0) == 0; }, 20000));
    SendMessageA(nam, CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL sends no notification, so the page is told of the change by hand, as if a user
    // had chosen.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_SET_CURRENT_NAM, CBN_SELCHANGE), (LPARAM)nam);
    uitest::Photograph("current-nam-chosen", dlg);
    // From here the log holds just the save, the close and the session that follows.
    ASSERT_TRUE(modem.ClearLog());
    // Save is sent so that it is finished before the close is posted. The close itself is waited
    // for by the window's going, with a time limit.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_CFG_SAVE, BN_CLICKED), 0);
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_CFG_CLOSE, BN_CLICKED), 0);
    ASSERT_TRUE(uitest::WaitForWindowGone(dlg, 20000)) << Log(copy);

    ASSERT_TRUE(uitest::WaitUntil([&] { return Called("VyxPstGetSip2UserId"); }, kSessionMs))
        << Log(copy);
    std::vector<std::string> calls = CallNames();
    std::vector<std::string> steps;
    for (const std::string& call : calls)
        if (call == "VyxPstSetCurrentNam" || call == "VyxPstLock" || call == "VyxResetModem" ||
            call == "VyxPstGetSip2UserId")
            if (steps.empty() || steps.back() != call || call == "VyxPstLock")
                steps.push_back(call);
    EXPECT_EQ((std::vector<std::string>{"VyxPstSetCurrentNam", "VyxPstLock", "VyxPstLock", "VyxResetModem",
                                        "VyxPstGetSip2UserId"}),
              std::vector<std::string>(steps.begin(), steps.begin() + std::min<size_t>(steps.size(), 5)));
    // Index 1 is NAM 2, now kept by the modem itself.
    EXPECT_EQ("1", modem.Get("pst.currentNam"));
    EXPECT_NE(std::string::npos, Log(copy).find("Api ResetCard")) << Log(copy);
    EXPECT_NE(std::string::npos, Log(copy).find("eri_nam2")) << "the other NAM's roaming indicators";
    uitest::Photograph("current-nam-session", main);
}

}  // namespace
