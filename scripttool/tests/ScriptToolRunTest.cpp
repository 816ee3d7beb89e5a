// ZJScriptTool as a user or a setup program runs it: the program under Wine
// and Xvfb, a simulated modem of the test's own behind Vyx32Lyra, the modem
// entries in the prefix's registry, the script and the log on disk. Boxes
// of the tool are found and answered from here, as a person would.
#include <gtest/gtest.h>

#include <windows.h>

#include <dbt.h>
#include <shlwapi.h>

#include <string>
#include <thread>
#include <vector>

#include "ModemDevice.h"
#include "ModemSetupNt.h"
#include "UiTest.h"
#include "ZJMdmInst98.h"

namespace {

const char kTitle[] = "ZJ Series Script Tool";
const char kModemClass[] = "{4D36E96D-E325-11CE-BFC1-08002BE10318}";
const char kEnumKey[] = "SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM";
const char kClassKey[] = "SYSTEM\\CurrentControlSet\\Control\\Class";
const int kIdcLog = 1001;
const int kIdcLogResults = 1005;
const int kIdcFileName = 1006;
const int kIdcBrowse = 1007;

const UINT kIdmAbout = 0x0010;

const char kModemId[] = "SERENUM\\VYX0001";
const char kSerialComm[] = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
const char kToolDefaults[] = "Software\\Wine\\AppDefaults\\ZJScriptTool.exe";
const char kCallerDefaults[] = "Software\\Wine\\AppDefaults\\Mdm98Caller.exe";

void SetText(HKEY root, const char* key, const char* name, const char* text)
{
    HKEY handle;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(handle, name, 0, REG_SZ, (const BYTE*)text, (DWORD)strlen(text) + 1));
    RegCloseKey(handle);
}

std::string ReadText(const std::string& key, const char* name)
{
    char text[MAX_PATH] = "";
    DWORD size = sizeof text - 1;
    HKEY handle;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return "";
    RegQueryValueExA(handle, name, nullptr, nullptr, (BYTE*)text, &size);
    RegCloseKey(handle);
    return text;
}

// The modem installed twice, as the setup programs install it, and removed
// again by the same libraries. On this prefix's Windows XP: ModemSetupNt's
// root device on COM3 and the NT entry ZJMdmInst98 writes on COM4. As on
// Windows 98 or NT 4: ZJMdmInst98 run under that version, on both ports,
// and the tool started under it too. ZJMdmInst98 takes only ports the
// system lists.
class InstalledModems {
public:
    ~InstalledModems()
    {
        if (m_nt && m_library)
            Uninstall();
        if (!m_version.empty()) {
            EXPECT_EQ("=> uninstall 1\n=> uninstall 1\n", Call98(kInstall98Remove));
        }
        for (const std::string& port : m_ports)
            SHDeleteValueA(HKEY_LOCAL_MACHINE, kSerialComm, ("\\Device\\ZJTest" + port).c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, kToolDefaults);
        if (m_library)
            FreeLibrary(m_library);
        if (m_98library)
            FreeLibrary(m_98library);
    }
    void InstallNt()
    {
        InstallRootDevice("COM3");
        ListPort("COM4");
        m_98library = LoadLibraryA((uitest::SuiteFolder() + "ZJMdmInst98.dll").c_str());
        ASSERT_NE(nullptr, m_98library);
        auto install98 = (ZJMdmInstallFn)(void*)GetProcAddress(m_98library, "InstallSerialModemW98");
        ASSERT_TRUE(install98);
        ASSERT_EQ(0, install98(Inf().c_str(), "COM4"));
    }
    // Only ModemSetupNt's root device: the one entry that sends the tool to
    // the modem's COM port itself.
    void InstallRootDevice(const std::string& port)
    {
        ListPort(port);
        m_library = LoadLibraryA((uitest::SuiteFolder() + "ModemSetupNt.dll").c_str());
        ASSERT_NE(nullptr, m_library);
        auto install = (ModemNtInstallFn)(void*)GetProcAddress(m_library, "InstallSerialModemW2k");
        ASSERT_TRUE(install);
        m_nt = true;
        ASSERT_EQ(0, install(Inf().c_str(), port.c_str(), kModemId));
        m_ntDriver = ReadText(std::string(kEnumKey) + "\\0000", "Driver");
        ASSERT_EQ(0u, m_ntDriver.find(kModemClass)) << "the root device is not the first entry";
    }
    // version: Wine's name of the Windows version (win98, nt40).
    void Install98(const char* version)
    {
        ListPort("COM3");
        ListPort("COM4");
        m_version = version;
        std::string inf = "\"" + Inf() + "\" ";
        ASSERT_EQ("=> install 0\n=> install 0\n", Call98("install " + inf + "COM3 install " + inf + "COM4"));
        SetText(HKEY_CURRENT_USER, kToolDefaults, "Version", version);
    }

private:
    static constexpr const char* kInstall98Remove = "uninstall SERENUM\\VYX0001 uninstall SERENUM\\VYX0001";
    static std::string Inf() { return uitest::ProgramFolder() + "ZJModem.inf"; }
    void ListPort(const std::string& port)
    {
        SetText(HKEY_LOCAL_MACHINE, kSerialComm, ("\\Device\\ZJTest" + port).c_str(), port.c_str());
        m_ports.push_back(port);
    }
    // The class entry that the root device's removal leaves goes too.
    void Uninstall()
    {
        auto uninstall = (ModemNtIdFn)(void*)GetProcAddress(m_library, "UninstallSerialModemW2k");
        auto uninstall98 = (ZJMdmIdFn)(void*)GetProcAddress(m_98library, "UninstallSerialModemW98");
        EXPECT_NE(0, uninstall(kModemId));
        if (m_98library) {
            EXPECT_EQ(1, uninstall98(kModemId));
        }
        if (!m_ntDriver.empty())
            SHDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kClassKey) + "\\" + m_ntDriver).c_str());
    }
    // Mdm98Caller's calls of ZJMdmInst98 under that version; what it printed.
    std::string Call98(const std::string& calls)
    {
        SetText(HKEY_CURRENT_USER, kCallerDefaults, "Version", m_version.c_str());
        std::string out = uitest::ProgramFolder() + "Mdm98Caller.txt";
        uitest::Process caller;
        EXPECT_TRUE(caller.Start("cmd /c Mdm98Caller.exe \"" + uitest::SuiteFolder() + "ZJMdmInst98.dll\" " + calls +
                                 " >\"" + out + "\""));
        EXPECT_TRUE(caller.Wait(30000));
        RegDeleteKeyA(HKEY_CURRENT_USER, kCallerDefaults);
        std::string text, printed;
        uitest::ReadWholeFile(out, text);
        for (char c : text)
            if (c != '\r')
                printed += c;
        return printed;
    }

    HMODULE m_library = nullptr;
    HMODULE m_98library = nullptr;
    std::string m_ntDriver;
    bool m_nt = false;
    std::string m_version;
    std::vector<std::string> m_ports;
};

struct BoxSearch {
    DWORD process;
    HWND skip;
    HWND found;
};

BOOL CALLBACK FindBox(HWND window, LPARAM lParam)
{
    BoxSearch* search = reinterpret_cast<BoxSearch*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    if (process == search->process && window != search->skip && IsWindowVisible(window) &&
        lstrcmpA(className, "#32770") == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindEdit(HWND child, LPARAM found)
{
    char className[16] = "";
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Edit") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// A dialog window of the process other than skip, waited for.
HWND WaitForBox(const uitest::Process& process, HWND skip, DWORD timeoutMs)
{
    BoxSearch search{process.info.dwProcessId, skip, nullptr};
    uitest::WaitUntil([&] {
        search.found = nullptr;
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    }, timeoutMs);
    return search.found;
}

// A control's text, asked for with a bound: the tool's thread is busy at
// times (a WAIT line sleeps), and answers once it is back at its messages.
std::string TextOf(HWND window)
{
    std::vector<char> text(65536);
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), (LPARAM)text.data(), SMTO_NORMAL, 10000,
                             &length))
        return "";
    return std::string(text.data());
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Windows sends device changes (their record is a pointer), so they reach
// the tool only when it reads its messages; the sender waits until then, on
// a thread of its own.
class DeviceChange {
public:
    DeviceChange(HWND window, WPARAM event)
        : m_thread([window, event] {
              DEV_BROADCAST_HDR header{};
              header.dbch_size = sizeof header;
              header.dbch_devicetype = DBT_DEVTYP_PORT;
              SendMessageA(window, WM_DEVICECHANGE, event, (LPARAM)&header);
          })
    {
    }
    ~DeviceChange() { m_thread.join(); }

private:
    std::thread m_thread;
};

class ScriptToolRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        statePath = CModemDevice::NewStatePath("scripttool");
        std::string error;
        ASSERT_TRUE(modem.Start(statePath, &error)) << error;
        SetEnvironmentVariableA("ZJ_MODEM_PORT", std::to_string(modem.Port()).c_str());
        ASSERT_TRUE(modem.Control().Set("zj.fsn", "FSN-4711"));
        ASSERT_TRUE(modem.Control().Set("zj.deviceName", "Fleet Van 12"));
        ASSERT_TRUE(modem.Control().Set("zj.fwVersion", "R3.0.9"));
        ASSERT_TRUE(modem.Control().Set("fw.version", "M6.1.2"));
        // A folder per test; the runs of one test on each version are one
        // after the other.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = uitest::ProgramFolder() + name.substr(0, name.find('/')) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        DeleteFileA((folder + "ZJScriptLog.log").c_str());
        // Two entries: the tool goes through the library, not a COM port.
        InstallModems();
    }
    void TearDown() override
    {
        if (window && IsWindow(window)) {
            PostMessageA(window, WM_CLOSE, 0, 0);
            EXPECT_TRUE(tool.Wait(10000)) << "the tool did not close";
        }
        tool.Kill();
        if (modem.IsRunning()) {
            EXPECT_TRUE(modem.Stop());
        }
        CModemDevice::RemoveFiles(statePath);
    }

    virtual void InstallModems() { modems.InstallNt(); }
    void WriteScript(const std::string& text) { ASSERT_TRUE(uitest::WriteWholeFile(folder + "script.txt", text)); }

    // Starts the tool in the test's folder and waits for its main dialog.
    void Start(const std::string& arguments)
    {
        ASSERT_TRUE(tool.Start("ZJScriptTool.exe " + arguments, uitest::SuiteFolder() + "ZJScriptTool.exe", folder));
        window = uitest::WaitForWindow(kTitle, 15000);
        ASSERT_NE(nullptr, window) << "no main dialog";
        log = GetDlgItem(window, kIdcLog);
    }
    // Waits until the log view holds the text; the view as it was last seen.
    std::string WaitForLog(const std::string& text, DWORD timeoutMs = 60000)
    {
        std::string view;
        uitest::WaitUntil([&] {
            view = TextOf(log);
            return view.find(text) != std::string::npos;
        }, timeoutMs);
        return view;
    }
    // The calls the modem answered that hold the text.
    size_t ModemCalls(const std::string& text)
    {
        size_t count = 0;
        for (const std::string& line : modem.Control().Log())
            count += line.find(text) != std::string::npos;
        return count;
    }
    bool WaitForModemCalls(const std::string& text, size_t count, DWORD timeoutMs = 30000)
    {
        return uitest::WaitUntil([&] { return ModemCalls(text) >= count; }, timeoutMs);
    }
    std::string LogFile()
    {
        std::string data;
        uitest::WaitUntil([&] { return uitest::ReadWholeFile(folder + "ZJScriptLog.log", data) &&
                                       data.find("Log End") != std::string::npos; }, 20000);
        return data;
    }

    std::string statePath;
    std::string folder;
    CModemDevice modem;
    InstalledModems modems;
    uitest::Process tool;
    HWND window = nullptr;
    HWND log = nullptr;
};

TEST_F(ScriptToolRunTest, UnattendedRunFillsTheLogViewAndAppendsTheLogFile)
{
    ASSERT_TRUE(uitest::WriteWholeFile(folder + "ZJScriptLog.log", "an earlier run\n"));
    WriteScript("# the van's settings\r\nAT\r\n  at+gmm\r\n\r\nATE0\r\n");
    Start("-noexit script.txt");

    std::string view = WaitForLog("Finished");
    EXPECT_EQ(0u, view.find("Searching for connected ZJ...\r\n")) << view;
    EXPECT_NE(std::string::npos, view.find("TX: AT\r\nRX: AT\r\r\nOK\r\n")) << view;
    // Sent as written, leading blanks and lower case kept.
    EXPECT_NE(std::string::npos, view.find("TX:   at+gmm\r\nRX:   at+gmm\r\r\nZJVesta")) << view;
    EXPECT_NE(std::string::npos, view.find("TX: ATE0\r\n")) << view;
    EXPECT_EQ(std::string::npos, view.find("Retrying")) << view;
    EXPECT_EQ(1u, ModemCalls("VyxAtCmd(\"  at+gmm\", 8; t=9000)"));
    EXPECT_TRUE(uitest::Photograph("ZJScriptTool-finished", window));

    std::string file = LogFile();
    EXPECT_EQ(0u, file.find("an earlier run\n\nLog Written: ")) << file;
    EXPECT_NE(std::string::npos, file.find("\nZJ FSN: FSN-4711\nZJ Name: Fleet Van 12\nZJ Firmware: R3.0.9"
                                           "\nModem Firmware: M6.1.2\n*****"))
        << file;
    EXPECT_NE(std::string::npos, file.find("Log Start **************************\nSearching for connected ZJ...\n"))
        << file;
    // The view's line ends become plain; the modem's echo keeps its own CR.
    EXPECT_NE(std::string::npos, file.find("\nTX: AT\nRX: AT\r\nOK\n\nTX:   at+gmm\n")) << file;
    EXPECT_NE(std::string::npos, file.find("\nFinished\n")) << file;
    // -noexit: the tool stays, its buttons back.
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDOK)));
}

TEST_F(ScriptToolRunTest, FailedCommandIsRetriedOnceThenStopsWithoutABoxWhenUnattended)
{
    WriteScript("AT\r\nAT+NOPE\r\nATE0\r\n");
    Start("-noexit script.txt");

    std::string view = WaitForLog("AT Command Failed");
    EXPECT_NE(std::string::npos,
              view.find("TX: AT+NOPE\r\nRX: AT+NOPE\r\r\nERROR\r\n\r\nRetrying...\r\nTX: AT+NOPE\r\nRX: "))
        << view;
    EXPECT_EQ(std::string::npos, view.find("TX: ATE0")) << view;
    EXPECT_EQ(std::string::npos, view.find("Finished")) << view;
    EXPECT_EQ(nullptr, WaitForBox(tool, window, 1000)) << "a box in an unattended run";
    EXPECT_EQ(1u, ModemCalls("VyxAtCmd(\"AT+NOPE\", 7; t=9000)"));
    EXPECT_EQ(1u, ModemCalls("VyxAtCmd(\"AT+NOPE\", 7; t=30000)"));
    // The stopped run leaves its log.
    EXPECT_NE(std::string::npos, LogFile().find("AT Command Failed\n"));
}

TEST_F(ScriptToolRunTest, FailedCommandShowsItsBoxWhenInteractive)
{
    WriteScript("AT\r\nAT+NOPE\r\n");
    Start("");
    EXPECT_EQ("zjscript.txt", TextOf(GetDlgItem(window, kIdcFileName)));
    SendMessageA(GetDlgItem(window, kIdcFileName), WM_SETTEXT, 0, (LPARAM)"script.txt");
    EXPECT_TRUE(uitest::Photograph("ZJScriptTool-main", window));
    PostMessageA(window, WM_COMMAND, IDOK, 0);

    HWND box = WaitForBox(tool, window, 60000);
    ASSERT_NE(nullptr, box) << "no box for the failed command";
    EXPECT_NE(std::string::npos, uitest::StaticTexts(box).find("AT Command Failed")) << uitest::StaticTexts(box);
    EXPECT_TRUE(uitest::ClickButton(box, IDOK));
    std::string view = WaitForLog("Retrying...");
    EXPECT_EQ(std::string::npos, view.find("AT Command Failed")) << "the box's text also in the view";
    EXPECT_TRUE(uitest::WaitUntil([&] { return IsWindowEnabled(GetDlgItem(window, IDOK)) != FALSE; }, 10000));
    EXPECT_FALSE(uitest::FileExists(folder + "ZJScriptLog.log")) << "an interactive run writes no log by itself";

    // Log Results writes it and says where.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(kIdcLogResults, BN_CLICKED), (LPARAM)GetDlgItem(window, kIdcLogResults));
    box = WaitForBox(tool, window, 10000);
    ASSERT_NE(nullptr, box);
    EXPECT_NE(std::string::npos, uitest::StaticTexts(box).find("Log written to ZJScriptLog.log"))
        << uitest::StaticTexts(box);
    EXPECT_TRUE(uitest::ClickButton(box, IDOK));
    EXPECT_NE(std::string::npos, LogFile().find("Retrying...\n"));
}

TEST_F(ScriptToolRunTest, WrongModelStopsBeforeTheScript)
{
    ASSERT_TRUE(modem.Control().Set("zj.model", "XQ9000"));
    WriteScript("AT\r\n");
    Start("-noexit script.txt");

    // The modem's reply is shown in a box in every run.
    HWND box = WaitForBox(tool, window, 30000);
    ASSERT_NE(nullptr, box);
    EXPECT_NE(std::string::npos, uitest::StaticTexts(box).find("XQ9000")) << uitest::StaticTexts(box);
    EXPECT_TRUE(uitest::ClickButton(box, IDOK));
    std::string view = WaitForLog("try again.");
    EXPECT_EQ("Error: Failed to apply ZJ Script!\r\nYou are not connected to the correct modem model.\r\n"
              "Please connect to a Corvane ZJ and try again.",
              view);
    EXPECT_EQ(0u, ModemCalls("VyxAtCmd(\"AT\", 2; t=9000)")) << "the script ran";
    EXPECT_NE(std::string::npos, LogFile().find("correct modem model"));
}

TEST_F(ScriptToolRunTest, DeviceRemovalAndArrivalDuringARun)
{
    WriteScript("ATE0\r\nWAIT\r\nAT+GMM\r\nWAIT\r\nAT\r\nWAIT\r\nATE1\r\n");
    Start("-noexit script.txt");

    // The first WAIT: the device goes and comes back before the next line.
    // The arrival is sent while the tool is still closing the session for
    // the removal (the modem holds that close a while), so it comes second.
    ASSERT_TRUE(WaitForModemCalls("VyxAtCmd(\"ATE0\"", 1));
    ASSERT_TRUE(modem.Control().ClearLog());
    ASSERT_TRUE(modem.Control().Delay("VyxApiClose", 1500, 1));
    {
        DeviceChange removal(window, DBT_DEVICEREMOVECOMPLETE);
        ASSERT_TRUE(WaitForModemCalls("VyxApiClose", 1));
        DeviceChange arrival(window, DBT_DEVICEARRIVAL);
    }
    ASSERT_TRUE(WaitForModemCalls("VyxAtCmd(\"AT+GMM\"", 1));
    std::vector<std::string> calls = modem.Control().Log();
    ASSERT_GE(calls.size(), 3u);
    std::string all;
    for (const std::string& line : calls)
        all += line + "\n";
    EXPECT_NE(std::string::npos, calls[calls.size() - 1].find("VyxAtCmd(\"AT+GMM\", 6; t=9000)")) << all;
    size_t close = 0, open = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].find("VyxApiClose") != std::string::npos)
            close = i + 1;
        if (calls[i].find("VyxApiOpenEx") != std::string::npos)
            open = i + 1;
    }
    EXPECT_TRUE(close && open > close) << "the session was not closed and opened again";

    // The second WAIT: the device goes for good; the next line finds no
    // session, and its retry opens one again. The tool reads its messages
    // only before each command, so the removal waits for that moment.
    std::string view;
    {
        DeviceChange removal(window, DBT_DEVICEREMOVECOMPLETE);
        Sleep(300);
        EXPECT_TRUE(uitest::Photograph("ZJScriptTool-running", window));
    }

    // The third WAIT: the devices change (Windows posts that one); the
    // session is closed and opened again before the last line.
    ASSERT_TRUE(WaitForModemCalls("VyxAtCmd(\"AT\", 2; t=30000)", 1));
    ASSERT_TRUE(modem.Control().ClearLog());
    PostMessageA(window, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);

    view = WaitForLog("Finished");
    EXPECT_NE(std::string::npos,
              view.find("TX: AT\r\nLost connection to device!\r\nRX: \r\nRetrying...\r\nTX: AT\r\nRX: \r\nOK"))
        << view;
    EXPECT_EQ(view.find("Lost connection"), view.rfind("Lost connection")) << view;
    EXPECT_NE(std::string::npos, view.find("TX: ATE1\r\nRX: ATE1\r\r\nOK")) << view;
    all.clear();
    for (const std::string& line : modem.Control().Log())
        all += line + "\n";
    size_t closed = all.find("VyxApiClose"), opened = all.find("VyxApiOpenEx");
    size_t sent = all.find("VyxAtCmd(\"ATE1\"");
    EXPECT_TRUE(closed != std::string::npos && opened != std::string::npos && sent != std::string::npos &&
                opened > closed && sent > opened)
        << all;
}

TEST_F(ScriptToolRunTest, SecondCopyIsRefusedAndTheAboutBoxShows)
{
    Start("");
    uitest::Process second;
    ASSERT_TRUE(second.Start("ZJScriptTool.exe", uitest::SuiteFolder() + "ZJScriptTool.exe", folder));
    HWND box = WaitForBox(second, nullptr, 15000);
    ASSERT_NE(nullptr, box) << "the second copy showed no box";
    EXPECT_NE(std::string::npos, uitest::StaticTexts(box).find("Another Corvane application may be running!"))
        << uitest::StaticTexts(box);
    EXPECT_TRUE(uitest::ClickButton(box, IDOK));
    EXPECT_TRUE(second.Wait(10000)) << "the second copy did not end";
    EXPECT_TRUE(IsWindow(window)) << "the first copy ended";

    PostMessageA(window, WM_SYSCOMMAND, kIdmAbout, 0);
    HWND about = uitest::WaitForWindow("About ZJ Script Tool", 10000);
    ASSERT_NE(nullptr, about);
    EXPECT_NE(std::string::npos, uitest::StaticTexts(about).find("ZJ Script Tool"));
    EXPECT_TRUE(uitest::Photograph("ZJScriptTool-about", about));
    EXPECT_TRUE(uitest::ClickButton(about, IDOK));
    EXPECT_TRUE(uitest::WaitForWindowGone(about));

    PostMessageA(window, WM_COMMAND, IDHELP, 0);
    HWND help = WaitForBox(tool, window, 10000);
    ASSERT_NE(nullptr, help);
    EXPECT_NE(std::string::npos,
              uitest::StaticTexts(help).find("ZJScriptTool [-nolog] [-noexit] [filename]"))
        << uitest::StaticTexts(help);
    EXPECT_TRUE(uitest::ClickButton(help, IDOK));
}

TEST_F(ScriptToolRunTest, BrowseFillsTheScriptField)
{
    WriteScript("AT\r\n");
    Start("");
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(kIdcBrowse, BN_CLICKED), (LPARAM)GetDlgItem(window, kIdcBrowse));
    HWND open = WaitForBox(tool, window, 15000);
    ASSERT_NE(nullptr, open) << "no Open dialog";
    EXPECT_EQ("Open", uitest::GetText(open));
    // The name field is the dialog's one edit, wherever it sits.
    HWND name = nullptr;
    EnumChildWindows(open, FindEdit, (LPARAM)&name);
    ASSERT_NE(nullptr, name);
    SendMessageA(name, WM_SETTEXT, 0, (LPARAM)"script");
    EXPECT_TRUE(uitest::ClickButton(open, IDOK));
    EXPECT_TRUE(uitest::WaitForWindowGone(open));
    // The default extension is added, and the path is the whole path.
    std::string chosen = TextOf(GetDlgItem(window, kIdcFileName));
    EXPECT_EQ(0, lstrcmpiA((folder + "script.txt").c_str(), chosen.c_str())) << chosen;
}

// The same run on Windows 98 and NT 4, whose entries ZJMdmInst98 writes
// under keys of their own, where the tool looks on them.
class ScriptToolRunOlderWindowsTest : public ScriptToolRunTest, public ::testing::WithParamInterface<const char*> {
protected:
    void InstallModems() override { modems.Install98(GetParam()); }
};

TEST_P(ScriptToolRunOlderWindowsTest, UnattendedRunFindsTheModemThroughItsEntries)
{
    WriteScript("AT\r\n");
    Start("-noexit script.txt");
    std::string view = WaitForLog("Finished");
    EXPECT_NE(std::string::npos, view.find("TX: AT\r\nRX: AT\r\r\nOK\r\n")) << view;
    EXPECT_EQ(1u, ModemCalls("VyxAtCmd(\"AT\", 2; t=9000)"));
}

INSTANTIATE_TEST_SUITE_P(Versions, ScriptToolRunOlderWindowsTest, ::testing::Values("win98", "nt40"));

// One entry, ModemSetupNt's, on the modem's own COM port (its
// pseudo-terminal): the tool talks to the modem over that port, gathering
// the replies itself, and the library is used only for the modem's
// information.
class ScriptToolComRunTest : public ScriptToolRunTest {
protected:
    void InstallModems() override
    {
        comNumber = 40 + (int)(GetCurrentProcessId() % 200);
        ASSERT_TRUE(uitest::LinkComPort(comNumber, statePath + ".serial"));
        modems.InstallRootDevice("COM" + std::to_string(comNumber));
    }
    void TearDown() override
    {
        ScriptToolRunTest::TearDown();
        uitest::UnlinkComPort(comNumber);
    }

    int comNumber = 0;
};

TEST_F(ScriptToolComRunTest, UnattendedRunGathersRepliesThatComeInPieces)
{
    // The model check and the script's own AT+GMM both get their reply a
    // byte at a time, slower than the tool reads the port.
    ASSERT_TRUE(modem.Control().Set("at.fault.command", "AT+GMM"));
    ASSERT_TRUE(modem.Control().Set("at.fault.kind", "pieces"));
    WriteScript("AT\r\nAT+GMM\r\nATE0\r\nAT\r\n");
    Start("-noexit script.txt");

    std::string view = WaitForLog("Finished");
    EXPECT_NE(std::string::npos, view.find("TX: AT\r\nRX: \r\r\nOK\r\n")) << view;
    EXPECT_NE(std::string::npos, view.find("TX: AT+GMM\r\nRX: \r\r\nZJVesta\r\n\r\nOK\r\n")) << view;
    EXPECT_EQ(std::string::npos, view.find("Retrying")) << view;
    EXPECT_EQ(0u, ModemCalls("VyxAtCmd")) << "a command went through the library";
    std::string file = LogFile();
    EXPECT_NE(std::string::npos, file.find("\nZJ FSN: FSN-4711\n")) << file;
    EXPECT_NE(std::string::npos, file.find("\nFinished\n")) << file;
}

TEST_F(ScriptToolComRunTest, ErrorIsRetriedOverThePortThenTheRunStops)
{
    WriteScript("AT+NOPE\r\nAT\r\n");
    Start("-noexit script.txt");

    // No "OK" ever comes, so each try waits out the port's time-out.
    std::string view = WaitForLog("AT Command Failed", 90000);
    EXPECT_NE(std::string::npos,
              view.find("TX: AT+NOPE\r\nRX: \r\r\nERROR\r\n\r\nRetrying...\r\nTX: AT+NOPE\r\nRX: \r\r\nERROR"))
        << view;
    EXPECT_EQ(std::string::npos, view.find("TX: AT\r\n")) << view;
    EXPECT_EQ(nullptr, WaitForBox(tool, window, 1000)) << "a box in an unattended run";
    // The retry over the port opens no library session.
    EXPECT_EQ(0u, ModemCalls("VyxAtCmd")) << view;
}

TEST_F(ScriptToolComRunTest, WrongModelClosesThePort)
{
    ASSERT_TRUE(modem.Control().Set("zj.model", "XQ9000"));
    WriteScript("AT\r\n");
    Start("-noexit script.txt");

    HWND box = WaitForBox(tool, window, 60000);
    ASSERT_NE(nullptr, box);
    EXPECT_NE(std::string::npos, uitest::StaticTexts(box).find("XQ9000")) << uitest::StaticTexts(box);
    // The port is free again while the box is up.
    HANDLE port = CreateFileA(("\\\\.\\COM" + std::to_string(comNumber)).c_str(), GENERIC_READ | GENERIC_WRITE,
                              0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, port) << "the tool still holds its COM port";
    if (port != INVALID_HANDLE_VALUE)
        CloseHandle(port);
    EXPECT_TRUE(uitest::ClickButton(box, IDOK));
    EXPECT_NE(std::string::npos, WaitForLog("try again.").find("correct modem model"));
}

// Device changes reach the library session only: the run goes on over the
// port, a session the arrival opened is closed and opened again when the
// devices change, and closed when the run ends. The tool reads its messages
// only before each command, so each change waits for such a moment.
TEST_F(ScriptToolComRunTest, DeviceChangesLeaveThePortRunAlone)
{
    WriteScript("AT\r\nWAIT\r\nATE0\r\nWAIT\r\nAT\r\nWAIT\r\nAT\r\nWAIT\r\nAT\r\n");
    Start("-noexit script.txt");

    WaitForLog("TX: AT\r\n");
    ASSERT_TRUE(modem.Control().ClearLog());
    { DeviceChange removal(window, DBT_DEVICEREMOVECOMPLETE); }
    { DeviceChange arrival(window, DBT_DEVICEARRIVAL); }
    ASSERT_TRUE(WaitForModemCalls("VyxApiOpenEx", 1)) << "the arrival opened no session";
    PostMessageA(window, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    ASSERT_TRUE(WaitForModemCalls("VyxApiOpenEx", 2)) << "the session was not opened again";

    std::string view = WaitForLog("Finished");
    EXPECT_NE(std::string::npos, view.find("TX: ATE0\r\nRX: \r\nOK\r\n")) << view;
    EXPECT_EQ(5u, CountOf(view, "RX: \r\nOK\r\n") + CountOf(view, "RX: \r\r\nOK\r\n")) << view;
    EXPECT_EQ(std::string::npos, view.find("Lost connection")) << view;
    EXPECT_EQ(std::string::npos, view.find("Retrying")) << view;
    EXPECT_EQ(0u, ModemCalls("VyxAtCmd")) << view;
    uitest::WaitUntil([&] { return ModemCalls("VyxApiClose") >= 2; }, 20000);
    std::string all;
    for (const std::string& line : modem.Control().Log())
        all += line + "\n";
    EXPECT_EQ(2u, ModemCalls("VyxApiClose")) << "closed when the devices changed and at the end\n" << all;
}

}  // namespace
