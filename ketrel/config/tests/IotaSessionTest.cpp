// Over-the-air provisioning end to end: ZJKetrel started from a program
// folder of its own on a simulated modem of carrier 2 in operating mode 0,
// with our dial-up networking and the provisioning client stand-in beside
// the program. A two-segment bootstrap SMS runs a session to its end; the
// modem holds what the server provisioned and its network configuration
// as it was.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <string>

#include "BootstrapSms.h"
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

// A top-level window of any process with the caption, other than skip.
HWND WaitForOtherWindow(const char* caption, HWND skip, DWORD timeoutMs)
{
    // It stays null when the time runs out, and the callers check for that.
    HWND found = nullptr;
    uitest::WaitUntil(
        [&] {
            // The search goes on from the last window found, so a match that is skipped or hidden
            // does not hide a later one with the same caption.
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

// The program's message boxes carry this caption too, which is why WaitForOtherWindow has to be
// told to skip the main window.
const char kTitle[] = "ZJ Vesta GPS Ketrel";
// This is the default limit for a wait on the log, long enough for a whole session to run.
const DWORD kSessionMs = 90000;

// The value goes under the program's own preferences in the user's registry. If the key cannot be
// created it is silently left unset, and the test runs with the program's default.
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
    // The stored size of a REG_SZ value includes the terminating zero, hence the 1.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), (DWORD)strlen(text) + 1);
    RegCloseKey(key);
}

// The program runs as a separate process, so the tests steer it through the registry, the
// simulated modem and window messages, and follow it by its log file. The state it uses outlives
// the process, so it is cleared both before and after each test.
class IotaSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A run that was broken off never reached TearDown, so its leftovers are removed here
        // before anything is set.
        RemoveModemEntry();
        sessiontest::RemoveStartupKey();
        ResetStandIn("rasapi32");
        ResetStandIn("netcfgx");
        RemovePhoneBook();
        RemoveYmrFile();
        SHDeleteKeyA(HKEY_CURRENT_USER, kRegPrefBase);
        // The tests wait for lines of the log file, so logging has to be on.
        SetUserValue("Global", "log", 1);
        SetUserText("Data", "AutoConnect", "FALSE");
        SetUserValue("IOTA", "IOTA Idle Time", 500);
        m_statePath = CModemDevice::NewStatePath("iotasession");
        CModemDevice::RemoveFiles(m_statePath);
        std::string error;
        // The modem has to be running before the lines below, which need its control connection
        // and the port it was given.
        ASSERT_TRUE(m_modem.Start(m_statePath, &error)) << error;
        CModemControl& modem = m_modem.Control();
        ASSERT_TRUE(modem.Set("zj.startup.remotePort", std::to_string(m_modem.Port())));
        ASSERT_TRUE(modem.Set("carrier.id", "2"));
        // These two values are what the tests expect to find again once the program has put the
        // configuration back.
        ASSERT_TRUE(modem.Set("zj.net.operatingMode", "0"));
        ASSERT_TRUE(modem.Set("zj.net.barredServices", "3"));
        // A child process gets its environment when it is started, so this must come before Start.
        SetEnvironmentVariableA("ZJ_MODEM_PORT", std::to_string(m_modem.Port()).c_str());
        sessiontest::SetStartupNumber(kRegRemotePort, m_modem.Port());
        ASSERT_TRUE(InstallModemEntry("COM3"));
    }

    void TearDown() override
    {
        // The program is ended first, so that it no longer uses the modem, the registry keys and
        // the files removed below.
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

    // The copy gives the program a folder of its own, where its log starts empty and the
    // provisioning library lies beside it. A failed ASSERT ends this helper alone; the test then
    // stops at its wait for the main window.
    void Start(uitest::ProgramCopy& copy)
    {
        ASSERT_TRUE(copy.Make({}, uitest::SuiteFolder() + "ZJKetrel.exe"));
        ASSERT_TRUE(copy.Add(uitest::SuiteFolder() + "vyxpsa.dll", "vyxpsa.dll"));
        ASSERT_TRUE(m_ketrel.Start(copy.Path("ZJKetrel.exe")));
    }

    std::string Log(uitest::ProgramCopy& copy)
    {
        // The result is not looked at: before the log exists there is just no text to find yet,
        // and WaitForLog asks again.
        std::string text;
        uitest::ReadWholeFile(copy.Path("ketrellog.txt"), text);
        return text;
    }

    bool WaitForLog(uitest::ProgramCopy& copy, const char* text, DWORD timeoutMs = kSessionMs)
    {
        // The whole log is searched from its start each time, so a text logged earlier satisfies
        // the wait at once. Wait for a text that the step in question logs for the first time.
        return uitest::WaitUntil([&] { return Log(copy).find(text) != std::string::npos; }, timeoutMs);
    }

    // The provisioning entry has no saved password: the user gives one.
    void AnswerPassword()
    {
        // If no password window appears within 15 seconds this returns without a failure, and the
        // wait for the next log line reports the trouble.
        if (HWND password = uitest::WaitForWindow("Enter Password", 15000)) {
            uitest::Photograph("iota-session-password", password);
            SetDlgItemTextA(password, IDC_CP_PASSWORD, "vesta");
            EXPECT_TRUE(uitest::ClickButton(password, IDOK));
        }
    }

    // The calls are joined into one text so that a failed wait can print them beside the program's
    // log.
    std::string ModemCalls()
    {
        std::string text;
        for (const std::string& line : m_modem.Control().Log())
            text += line + "\n";
        return text;
    }

    std::string m_statePath;
    std::string m_log;
    CModemDevice m_modem;
    uitest::Process m_ketrel;
};

}  // namespace

TEST_F(IotaSession, BootstrapSmsProvisionsTheModem)
{
    using namespace bootstrap;
    CModemControl& modem = m_modem.Control();
    ASSERT_TRUE(modem.Set("psa.script", "display:Downloading data settings...,read,more,post"));
    uitest::ProgramCopy copy("iotasession");
    Start(copy);
    HWND main = uitest::WaitForWindow(kTitle, 20000);
    ASSERT_NE(nullptr, main);
    // The SMS events must wait until the program has opened its modem session, since it could miss
    // one sent earlier.
    ASSERT_TRUE(WaitForLog(copy, "Api Open Success!", 60000)) << Log(copy);
    // The window is shown once the splash has gone.
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            // Until then the window stands far off the screen or is disabled, so finding it by its
            // caption is not enough.
            RECT r;
            return GetWindowRect(main, &r) && r.left > -1000 && IsWindowEnabled(main);
        },
        60000));

    Bytes first = Pack(2, 0, Segment({}, UrlBody(Join({{9}, Inline("x"), {1}}))));
    Bytes second = Pack(2, 1, Segment({}, UrlBody(Join({{9}, Inline("prov.example"), {0x85, 1}}))));
    // The second segment is sent first, so the program has to hold it until the other arrives and
    // order them by their index.
    ASSERT_TRUE(modem.Event({"sms", "kind=trigger", "data=" + Hex(second)})) << modem.LastReply();
    ASSERT_TRUE(modem.Event({"sms", "kind=trigger", "data=" + Hex(first)})) << modem.LastReply();
    // The switched configuration drops the call; the display says why.
    ASSERT_TRUE(WaitForLog(copy, "Waiting to init data call: 5", 30000)) << Log(copy);
    uitest::Photograph("iota-session-preparing", main);

    // From here the waits follow the session in its order: the call, its password, the connected
    // session, the display text, the end.
    ASSERT_TRUE(WaitForLog(copy, "Connect using MIP profile 0")) << Log(copy);
    // This has to come before the next wait, as the call does not go on until the password is
    // given.
    AnswerPassword();
    ASSERT_TRUE(WaitForLog(copy, "SetIOTASessionConnected")) << Log(copy) << ModemCalls();
    ASSERT_TRUE(WaitForLog(copy, "OnVyxPSADisplay", 20000)) << Log(copy);
    uitest::Photograph("iota-session-running", main);
    ASSERT_TRUE(WaitForLog(copy, "IOTA session successful")) << Log(copy);
    // The condition is never true, so this is a plain pause of 200 ms that lets the window draw
    // itself before the picture is taken.
    uitest::WaitUntil([] { return false; }, 200);
    uitest::Photograph("iota-session-complete", main);
    m_log = Log(copy);
    EXPECT_EQ("http://prov.example.com/", modem.Get("psa.lastServer"));
    // The NAI was written into the modem by the session; the test has not set it.
    EXPECT_EQ("iota.user@mip.example.net", modem.Get("mip1.nai"));

    // The configuration comes back 15 ticks after the session.
    ASSERT_TRUE(WaitForLog(copy, "Restoring ZjNetCfg", 30000)) << Log(copy);
    // The log line may come before the write has reached the modem, so the mode is polled for up
    // to 5 seconds.
    EXPECT_TRUE(uitest::WaitUntil([&] { return modem.Get("zj.net.operatingMode") == "0"; }, 5000));
    EXPECT_EQ("3", modem.Get("zj.net.barredServices"));
    EXPECT_EQ("60", modem.Get("zj.net.inactivityInterval"));
    // The close is posted, not sent: a sent message would block this test while the program shows
    // its warning box, which is answered just below.
    PostMessageA(main, WM_CLOSE, 0, 0);
    // The warning is optional; without it the test goes on after 3 seconds.
    if (HWND warning = uitest::WaitForWindow("Warning", 3000))
        uitest::ClickButton(warning, IDOK);
    DWORD code = 1;
    EXPECT_TRUE(m_ketrel.Wait(30000, &code));
    uitest::WriteWholeFile(uitest::ProgramFolder() + "iota-session-log.txt", Log(copy));
}

// The Data Provisioning command asks first; No launches nothing. Yes
// launches a session that is not SMS-triggered, so the library is started
// with "Boot URL": none is set, the library refuses to start and the user
// is told to contact the carrier.
TEST_F(IotaSession, DataProvisioningCommandAsksAndReportsAFailedSession)
{
    CModemControl& modem = m_modem.Control();
    // Mode 1 is what the exit test finds after the program's switch; here the modem has it from
    // the start.
    ASSERT_TRUE(modem.Set("zj.net.operatingMode", "1"));
    uitest::ProgramCopy copy("iotacommand");
    Start(copy);
    HWND main = uitest::WaitForWindow(kTitle, 20000);
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitForLog(copy, "Api Open Success!", 60000)) << Log(copy);
    ASSERT_TRUE(WaitForLog(copy, "Closing splash screen", 30000)) << Log(copy);

    const struct {
        int button;
        bool launched;
    } answers[] = {{IDNO, false}, {IDYES, true}};
    // No has to come first. The log keeps growing and is searched whole, so once Yes has logged
    // "LaunchIOTA" a later No could not be checked.
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.button);
        // The command is posted because its message box would keep a sent message from returning,
        // and the box is answered by this same test.
        PostMessageA(main, WM_COMMAND, ID_TOOLS_DATA_PROVISIONING, 0);
        HWND box = WaitForOtherWindow(kTitle, main, 20000);
        ASSERT_NE(nullptr, box) << Log(copy);
        EXPECT_NE(std::string::npos, uitest::StaticTexts(box).find("You have requested to launch Data Provisioning."));
        if (answer.button == IDNO)
            uitest::Photograph("iota-launch-question", box);
        EXPECT_TRUE(uitest::ClickButton(box, answer.button));
        EXPECT_TRUE(uitest::WaitForWindowGone(box));
        // An unwanted launch after No needs time to show up in the log, so its absence is judged
        // after a fixed pause.
        uitest::WaitUntil([] { return false; }, 500);
        EXPECT_EQ(answer.launched, Log(copy).find("LaunchIOTA") != std::string::npos);
    }
    ASSERT_TRUE(WaitForLog(copy, "Connect using MIP profile 0")) << Log(copy);
    AnswerPassword();
    ASSERT_TRUE(WaitForLog(copy, "-- call to VYXPSA_Init() failed")) << Log(copy);
    // The log names the case taken for a session that no SMS triggered.
    EXPECT_NE(std::string::npos, Log(copy).find("-- CIP Case"));
    ASSERT_TRUE(WaitForLog(copy, "IOTA session FAILED")) << Log(copy);
    uitest::WaitUntil([] { return false; }, 200);
    uitest::Photograph("iota-session-failed", main);
    EXPECT_EQ("", modem.Get("psa.lastServer"));
    PostMessageA(main, WM_CLOSE, 0, 0);
    if (HWND warning = uitest::WaitForWindow("Warning", 3000))
        uitest::ClickButton(warning, IDOK);
    DWORD code = 1;
    EXPECT_TRUE(m_ketrel.Wait(30000, &code));
}

// The program ends while the configuration is switched for a session that
// has not started yet: it is written back before the modem's session
// closes, as no later tick would.
TEST_F(IotaSession, ExitPutsTheSwitchedConfigurationBack)
{
    using namespace bootstrap;
    CModemControl& modem = m_modem.Control();
    uitest::ProgramCopy copy("iotaexit");
    Start(copy);
    HWND main = uitest::WaitForWindow(kTitle, 20000);
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(WaitForLog(copy, "Api Open Success!", 60000)) << Log(copy);
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            RECT r;
            return GetWindowRect(main, &r) && r.left > -1000 && IsWindowEnabled(main);
        },
        60000));
    // A message of one segment is complete by itself, so the switch begins without waiting for
    // another.
    Bytes only = Pack(1, 0, Segment({}, UrlBody(Join({{9}, Inline("prov.example"), {0x85, 1}}))));
    ASSERT_TRUE(modem.Event({"sms", "kind=trigger", "data=" + Hex(only)})) << modem.LastReply();
    ASSERT_TRUE(WaitForLog(copy, "Switch ZjNetCfg to drop call", 30000)) << Log(copy);
    // The modem started in mode 0, so the 0 expected at the end proves something only if the mode
    // was really 1 in between. The program is not closed before that.
    ASSERT_TRUE(uitest::WaitUntil([&] { return modem.Get("zj.net.operatingMode") == "1"; }, 5000));
    PostMessageA(main, WM_CLOSE, 0, 0);
    if (HWND warning = uitest::WaitForWindow("Warning", 3000))
        uitest::ClickButton(warning, IDOK);
    DWORD code = 1;
    EXPECT_TRUE(m_ketrel.Wait(30000, &code));
    // The values are read after the process has ended, so nothing but its exit path can have
    // written them back.
    EXPECT_EQ("0", modem.Get("zj.net.operatingMode"));
    EXPECT_EQ("3", modem.Get("zj.net.barredServices"));
    EXPECT_EQ("60", modem.Get("zj.net.inactivityInterval"));
    // The session had not connected, which rules out the restore that follows a finished session.
    EXPECT_EQ(std::string::npos, Log(copy).find("SetIOTASessionConnected"));
}
