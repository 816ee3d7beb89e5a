// ModemSetupNt.dll as a setup program uses it: loaded by full path, every
// export bound by name and called, with its log in the current folder.
#include "ModemSetupNt.h"
#include "NtTestDevices.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace mdmnttest;

namespace {

// Drives the DLL from outside, through function pointers only, and judges it by return values and
// by the log file it leaves. Each test starts with one port, COM3, and no log, then binds the
// exports it needs before calling them. The log is one state shared by all the exports, so the
// order of open, close and the calls between them decides what the file holds.
const char kId[] = "SERENUM\\VYX0001";

class ModemSetupNtExportsTest : public testing::Test {
protected:
    void SetUp() override {
        RemoveTestDevices();
        DeleteFileA("ModemInstall.txt");
        m_lib = LoadLibraryA((uitest::SuiteFolder() + "ModemSetupNt.dll").c_str());
        ASSERT_NE(nullptr, m_lib);
        ASSERT_TRUE(AddPort("COM3"));
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT in SetUp failed, so the library may not be loaded
        // here.
        if (m_lib) FreeLibrary(m_lib);
        RemoveTestDevices();
    }
    template <typename Fn>
    Fn Export(const char* name) {
        Fn fn = (Fn)(void*)GetProcAddress(m_lib, name);
        // EXPECT only records a missing export and goes on; the ASSERT_TRUE in each test stops it
        // before a null pointer is called.
        EXPECT_NE(nullptr, (void*)fn) << name;
        return fn;
    }
    std::string LogText() {
        std::string text;
        uitest::ReadWholeFile(CurrentFolder() + "ModemInstall.txt", text);
        return text;
    }
    HMODULE m_lib = nullptr;
};

TEST_F(ModemSetupNtExportsTest, InstallFindAndRemoveThroughTheExports) {
    ModemNtOpenLogFn open = Export<ModemNtOpenLogFn>("OpenLogFileW2k");
    ModemNtCloseLogFn close = Export<ModemNtCloseLogFn>("CloseLogFileW2k");
    ModemNtBufferFn ports = Export<ModemNtBufferFn>("GetCOMPortListW2k");
    ModemNtInstallFn install = Export<ModemNtInstallFn>("InstallSerialModemW2k");
    ModemNtIdFn uninstall = Export<ModemNtIdFn>("UninstallSerialModemW2k");
    ModemNtIdFn installed = Export<ModemNtIdFn>("IsModemInstalledW2k");
    ASSERT_TRUE(open && close && ports && install && uninstall && installed);

    // Nothing is open yet: closing does nothing, and nothing is logged.
    close();
    EXPECT_EQ(0, installed(kId));
    EXPECT_FALSE(uitest::FileExists(CurrentFolder() + "ModemInstall.txt"));

    EXPECT_NE(nullptr, open());
    char list[512] = "";
    EXPECT_EQ(1, ports(list));
    EXPECT_STREQ("COM3 ", list);
    std::string inf = CurrentFolder() + "ZJModem.inf";
    EXPECT_EQ(0, install(inf.c_str(), "COM3", kId));
    EXPECT_NE(0, installed(kId));
    // The same id in lower case is not found: the given id is compared as it stands.
    EXPECT_EQ(0, installed("serenum\\vyx0001"));
    EXPECT_NE(0, uninstall(kId));
    // The first call removed the only device, so the second has nothing to remove and returns 0.
    EXPECT_EQ(0, uninstall(kId));
    EXPECT_EQ(0, installed(kId));
    close();
    close();
    EXPECT_EQ(0, installed(kId));

    std::string text = LogText();
    EXPECT_NE(std::string::npos, text.find("Driver Installed successfully.")) << text;
    EXPECT_NE(std::string::npos, text.find("Device removed [SERENUM\\VYX0001]")) << text;
    // Six searches while the log was open; the one after it closed wrote nothing.
    int searches = 0;
    for (size_t at = text.find("Search for Device ID"); at != std::string::npos; at = text.find("Search for Device ID", at + 1))
        ++searches;
    // One search from install, three from installed and two from uninstall make the six.
    EXPECT_EQ(6, searches) << text;
}

TEST_F(ModemSetupNtExportsTest, TheLogIsAppendedTo) {
    uitest::WriteWholeFile(CurrentFolder() + "ModemInstall.txt", "earlier run\n");
    ModemNtOpenLogFn open = Export<ModemNtOpenLogFn>("OpenLogFileW2k");
    ModemNtCloseLogFn close = Export<ModemNtCloseLogFn>("CloseLogFileW2k");
    ModemNtIdFn installed = Export<ModemNtIdFn>("IsModemInstalledW2k");
    ASSERT_TRUE(open && close && installed);
    open();
    installed(kId);
    close();
    // Position 0 means the old text still leads the file; a log opened for overwriting would begin
    // with the search line.
    EXPECT_EQ(0u, LogText().find("earlier run\nSearch for Device ID: [SERENUM\\VYX0001]"));
}

}  // namespace
