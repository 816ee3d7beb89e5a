// ZJMdmInst98.dll as a setup program uses it: loaded by full path, its
// exports bound by name. Mdm98Caller makes the calls under each Windows
// version the prefix's AppDefaults give it, so the keys of every version
// are seen written and removed, and the log is read from its standard output.
#include "MdmTestRegistry.h"
#include "UiTest.h"
#include "ZJMdmInst98.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mdmtest;

namespace {

// Wine looks up these settings by the program's file name, so the last part must match the name of
// the program started below.
const char kAppDefaults[] = "Software\\Wine\\AppDefaults\\Mdm98Caller.exe";

// Runs Mdm98Caller under the Wine version given and returns what it printed.
std::string RunCaller(const char* version, const std::string& args, DWORD* exitCode) {
    // The version has to be in place before the process starts. The result is the child's output
    // without carriage returns; if it cannot be started, the text is empty and the exit code is
    // 99.
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kAppDefaults, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) == ERROR_SUCCESS) {
        RegSetValueExA(key, "Version", 0, REG_SZ, (const BYTE*)version, (DWORD)strlen(version) + 1);
        RegCloseKey(key);
    }
    // TRUE makes both ends of the pipe inheritable, which the child needs for the write end.
    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, TRUE};
    HANDLE readEnd, writeEnd;
    CreatePipe(&readEnd, &writeEnd, &sa, 0);
    // The read end stays with this process alone; a copy in the child would keep the pipe open
    // from the wrong side.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::string exe = uitest::ProgramFolder() + "Mdm98Caller.exe";
    // The quotes keep a folder name with blanks in one argument. The text in args is added as it
    // is, so callers quote their own paths.
    std::string line = "\"" + exe + "\" \"" + uitest::SuiteFolder() + "ZJMdmInst98.dll\" " + args;
    PROCESS_INFORMATION pi;
    std::string out;
    *exitCode = 99;
    if (CreateProcessA(exe.c_str(), &line[0], NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi)) {
        // Our copy must go before the reading starts: ReadFile reports the end only when no write
        // handle is left, so the loop would otherwise never finish.
        CloseHandle(writeEnd);
        char chunk[4096];
        DWORD got;
        while (ReadFile(readEnd, chunk, sizeof chunk, &got, NULL) && got > 0) out.append(chunk, got);
        // The wait comes after the pipe is drained. In the other order a child with more output
        // than the pipe holds would block while we wait for it.
        WaitForSingleObject(pi.hProcess, 30000);
        GetExitCodeProcess(pi.hProcess, exitCode);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    } else
        CloseHandle(writeEnd);
    CloseHandle(readEnd);
    // Each run sets its own version, and none is left behind for the next start of the program.
    RegDeleteKeyA(HKEY_CURRENT_USER, kAppDefaults);
    // Text written through the C library comes with CR LF line ends.
    std::string text;
    for (char c : out) {
        if (c != '\r') text += c;
    }
    return text;
}

// The child process sees the same registry, so the ports and the clean slate prepared here hold
// for its calls too.
class ZJMdmInst98ExportsTest : public testing::Test {
protected:
    void SetUp() override {
        RemoveModemEntries();
        SetSerialPorts({"COM1", "COM7"});
        m_inf = CurrentFolder() + "ZJModem.inf";
    }
    void TearDown() override { RemoveModemEntries(); }
    std::string m_inf;
};

TEST_F(ZJMdmInst98ExportsTest, EveryExportIsFoundByName) {
    HMODULE lib = LoadLibraryA((uitest::SuiteFolder() + "ZJMdmInst98.dll").c_str());
    ASSERT_NE(nullptr, lib);
    for (const char* name : {"OpenLogFileW98", "CloseLogFileW98", ZJMDMINST98_GETOSVERSION, "GetCOMPortListW98",
                             "GetZJModemCOMPort", "InstallSerialModemW98", "UninstallSerialModemW98",
                             "IsModemInstalledW98"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(nullptr, (void*)GetProcAddress(lib, name));
    }
    // The version function is exported under the name in ZJMDMINST98_GETOSVERSION only; the plain
    // name must not be found.
    EXPECT_EQ(nullptr, (void*)GetProcAddress(lib, "GetOSVersion"));
    ZJMdmGetOSVersionFn version = (ZJMdmGetOSVersionFn)(void*)GetProcAddress(lib, ZJMDMINST98_GETOSVERSION);
    ASSERT_NE(nullptr, (void*)version);
    EXPECT_EQ(5, version());  // the prefix is Windows XP
    // Comes after the call through version, as that pointer is of no use once the library is
    // unloaded.
    FreeLibrary(lib);
}

// One process installs and a second one finds and removes the modem, so the registry is all that
// connects the two steps. The three 9x versions share their keys, while nt40 and win2k differ in
// the device key alone.
TEST_F(ZJMdmInst98ExportsTest, EachVersionInstallsUnderItsKeys) {
    struct Case {
        const char* wine;
        int code;
        const char* enumKey;
        const char* classKey;
    } cases[] = {
        {"win98", 98, "Enum\\Root\\Modem", "System\\CurrentControlSet\\Services\\Class"},
        {"winme", 99, "Enum\\Root\\Modem", "System\\CurrentControlSet\\Services\\Class"},
        {"win95", 95, "Enum\\Root\\Modem", "System\\CurrentControlSet\\Services\\Class"},
        {"nt40", 4, "SYSTEM\\CurrentControlSet\\Enum\\Root\\MDMKivra", "SYSTEM\\CurrentControlSet\\Control\\Class"},
        {"win2k", 5, "SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM", "SYSTEM\\CurrentControlSet\\Control\\Class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wine);
        RemoveModemEntries();
        DWORD code = 0;
        std::string out = RunCaller(c.wine, "version install \"" + m_inf + "\" COM7", &code);
        EXPECT_EQ(0u, code);
        EXPECT_NE(std::string::npos, out.find("=> version " + std::to_string(c.code) + "\n")) << out;
        EXPECT_NE(std::string::npos, out.find("=> install 0\n")) << out;
        std::string enumEntry = std::string(c.enumKey) + "\\0000";
        std::string driverEntry = std::string(c.classKey) + "\\Modem\\0000";
        EXPECT_EQ("Modem\\0000", ReadString(enumEntry, "Driver"));
        EXPECT_EQ("COM7", ReadString(driverEntry, "AttachedTo"));
        EXPECT_EQ("Corvane ZJ Series Modem", ReadString(driverEntry, "DriverDesc"));

        // The argument "-" stands for no hardware id, so the last count takes in every modem entry
        // that has one.
        out = RunCaller(c.wine, "modemport count SERENUM\\VYX0001 uninstall SERENUM\\VYX0001 count -", &code);
        EXPECT_NE(std::string::npos, out.find("=> modemport 1 [COM7]\n")) << out;
        // One search for the three lines together also checks their order and that no log line
        // comes between them.
        EXPECT_NE(std::string::npos, out.find("=> count 1\n=> uninstall 1\n=> count 0\n")) << out;
        EXPECT_FALSE(KeyExists(enumEntry));
        EXPECT_FALSE(KeyExists(driverEntry));
    }
}

TEST_F(ZJMdmInst98ExportsTest, LogsOnlyBetweenOpenAndClose) {
    DWORD code = 0;
    std::string out = RunCaller("winxp", "ports count - open ports count - close ports count -", &code);
    EXPECT_EQ(0u, code);
    // The same calls run before, during and after the open log. The first two results must come
    // without log lines; the start and the end of the output are compared, and what lies between
    // is left open.
    const std::string expected =
        "=> ports 2 [COM1 COM7 ]\n"
        "=> count 0\n"
        "########### OpenLogFileW98 ###########\n"
        "=> ports 2 [COM1 COM7 ]\n"
        "IsModemInstalledAndRemove hardwareID not set removeDevice non\n";
    EXPECT_EQ(expected, out.substr(0, expected.size())) << out;
    // The last two results follow each other directly, so nothing is logged once the log is
    // closed.
    const std::string tail = "IsModemInstalledAndRemove return code 0\n=> count 0\n=> ports 2 [COM1 COM7 ]\n=> count 0\n";
    // The sizes are unsigned: with an output shorter than tail the subtraction below would wrap
    // round.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(tail, out.substr(out.size() - tail.size())) << out;
}

TEST_F(ZJMdmInst98ExportsTest, ResultsOfTheInstallExport) {
    DWORD code = 0;
    std::string missing = CurrentFolder() + "missing.inf";
    std::string out = RunCaller("winxp", "install \"" + m_inf + "\" COM5 install \"" + missing + "\" COM1", &code);
    // Without an open log the output is just the results: 1 for the port that is not listed, 2 for
    // the missing INF. The second call still runs after the first has failed.
    EXPECT_EQ("=> install 1\n=> install 2\n", out);
    EXPECT_TRUE(Subkeys("SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM").empty());
}

}  // namespace
