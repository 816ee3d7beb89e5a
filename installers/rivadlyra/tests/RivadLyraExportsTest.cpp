// RivadLyra.dll as a setup program uses it: loaded by full path, its exports
// bound by name. Boxes are answered by a watcher and their texts checked;
// the adapter manager and the autorun windows are LyraStandIn's.
#include "BoxWatcher.h"
#include "UiTest.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

const char kCaption[] = "Corvane Linkora\xae Lyra/Sola Setup";
const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

typedef int(__stdcall* NoArgFn)(void);
typedef int(__stdcall* TypeFn)(int);
typedef int(__stdcall* InstallFn)(int, const char*);
typedef int(__stdcall* TextFn)(const char*);

class RivadLyraExportsTest : public testing::Test {
protected:
    void SetUp() override {
        m_lib = LoadLibraryA((uitest::SuiteFolder() + "RivadLyra.dll").c_str());
        ASSERT_NE(nullptr, m_lib);
    }
    void TearDown() override {
        SetRunValue(nullptr);
        if (m_lib) FreeLibrary(m_lib);
    }
    template <typename Fn>
    Fn Export(const char* name) {
        Fn fn = (Fn)(void*)GetProcAddress(m_lib, name);
        EXPECT_NE(nullptr, (void*)fn) << name;
        return fn;
    }
    void SetRunValue(const char* command) {
        HKEY key;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL)) return;
        if (command) RegSetValueExA(key, "LinkoraEnabler", 0, REG_SZ, (const BYTE*)command, (DWORD)strlen(command) + 1);
        else RegDeleteValueA(key, "LinkoraEnabler");
        RegCloseKey(key);
    }
    std::string StandIn(const char* role) {
        return "\"" + uitest::ProgramFolder() + "LyraStandIn.exe\" " + role;
    }
    std::string Messages() {
        std::string data;
        uitest::ReadWholeFile(uitest::ProgramFolder() + "messages.txt", data);
        return data;
    }
    std::string LoadText(UINT id) {
        char text[1024];
        int n = LoadStringA(m_lib, id, text, sizeof text);
        return std::string(text, n > 0 ? n : 0);
    }
    HMODULE m_lib = nullptr;
};

}  // namespace

TEST_F(RivadLyraExportsTest, ExportedByNameAndUpgradeIsInstall) {
    const char* names[] = {"InstallAPIGetOsType", "Install", "Upgrade", "InstallInfFile", "Uninstall",
                           "InsertCardDlg", "LaunchKelvarin", "CloseKelvarin", "MinimizeDemoShield",
                           "RestoreDemoShield", "CloseDemoShield", "RemoveNetworkAdapter",
                           "IsNetworkAdapterPresent"};
    for (const char* name : names) EXPECT_NE(nullptr, (void*)GetProcAddress(m_lib, name)) << name;
    EXPECT_EQ((void*)GetProcAddress(m_lib, "Install"), (void*)GetProcAddress(m_lib, "Upgrade"));
    EXPECT_EQ(kCaption, LoadText(IDS_LYRA_CAPTION));
}

TEST_F(RivadLyraExportsTest, OsTypeOfTheXpPrefix) {
    EXPECT_EQ(31, Export<NoArgFn>("InstallAPIGetOsType")());
}

TEST_F(RivadLyraExportsTest, NotInstalledOnNineXAndShowsNothing) {
    EXPECT_EQ(100, Export<InstallFn>("Install")(11, "C:\\"));
    EXPECT_EQ(100, Export<TypeFn>("Uninstall")(11));
    EXPECT_EQ(nullptr, FindWindowA(NULL, kCaption));
}

TEST_F(RivadLyraExportsTest, InstallInfFileMissing) {
    EXPECT_EQ(1, Export<TextFn>("InstallInfFile")("C:\\nowhere\\mflkgprs.inf"));
}

TEST_F(RivadLyraExportsTest, UninstallDeclinedAsksFirst) {
    uitest::BoxWatcher watcher(kCaption, IDNO);
    EXPECT_EQ(0, Export<TypeFn>("Uninstall")(31));
    ASSERT_TRUE(watcher.Wait());
    EXPECT_EQ("Do you want to uninstall the Linkora\xae Lyra/Sola driver?", watcher.Box().text);
}

TEST_F(RivadLyraExportsTest, NoAdapterOfTheCardOnThisHost) {
    EXPECT_EQ(0, Export<TextFn>("IsNetworkAdapterPresent")("Corvane GPRS"));
    EXPECT_EQ(100, Export<TextFn>("RemoveNetworkAdapter")("Corvane GPRS Adapter"));
}

TEST_F(RivadLyraExportsTest, InsertCardDialogReturnsZeroForOkAndEsc) {
    for (bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "OK");
        std::string texts;
        bool photographed = false;
        // The dialog is modal on this thread; a second one looks at it and
        // closes it as the user would.
        std::thread user([&] {
            HWND dlg = uitest::WaitForWindow(kCaption);
            if (!dlg) return;
            texts = uitest::StaticTexts(dlg);
            if (!byEsc) {
                photographed = uitest::Photograph("rivadlyra-insert-card", dlg);
                uitest::ClickButton(dlg, IDOK);
            } else {
                PostMessageA(uitest::FindChild(dlg, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
            }
        });
        EXPECT_EQ(0, Export<NoArgFn>("InsertCardDlg")());
        user.join();
        EXPECT_NE(std::string::npos, texts.find("Please insert your Linkora\xae Lyra/Sola then click OK to install "
                                                "drivers. Installation of drivers may take a few minutes."));
        EXPECT_NE(std::string::npos, texts.find("Note: You will see 'Digital Signature Not Found' or 'Software "
                                                "Installation' warnings. This is normal, please select 'Yes' or "
                                                "'Continue Anyway'."));
        if (!byEsc) {
            EXPECT_TRUE(photographed);
        }
    }
}

TEST_F(RivadLyraExportsTest, LaunchAndCloseKelvarin) {
    NoArgFn launch = Export<NoArgFn>("LaunchKelvarin");
    NoArgFn close = Export<NoArgFn>("CloseKelvarin");
    SetRunValue(nullptr);
    EXPECT_EQ(100, launch());
    EXPECT_EQ(100, close());
    SetRunValue(StandIn("kelvarin").c_str());
    EXPECT_EQ(0, launch());
    HWND wnd = uitest::WaitForWindow("Corvane - Kelvarin");
    ASSERT_NE(nullptr, wnd);
    EXPECT_EQ(100, launch());  // already running
    EXPECT_EQ(0, close());
    EXPECT_TRUE(uitest::WaitForWindowGone(wnd));
    EXPECT_EQ(100, close());
}

TEST_F(RivadLyraExportsTest, DemoShieldCommandsInOrder) {
    DeleteFileA((uitest::ProgramFolder() + "messages.txt").c_str());
    uitest::Process standIn;
    ASSERT_TRUE(standIn.Start(StandIn("demoshield"), "", uitest::ProgramFolder()));
    HWND front = uitest::WaitForWindow("DemoShield");
    ASSERT_NE(nullptr, front);
    ASSERT_NE(nullptr, uitest::WaitForWindow("WinSupBackClass", 5000, true));
    EXPECT_EQ(0, Export<NoArgFn>("MinimizeDemoShield")());
    EXPECT_EQ(0, Export<NoArgFn>("RestoreDemoShield")());
    EXPECT_EQ(0, Export<NoArgFn>("CloseDemoShield")());
    DWORD code = 1;
    ASSERT_TRUE(standIn.Wait(10000, &code));
    EXPECT_EQ(0u, code);
    EXPECT_EQ("WinSupClass minimize\nWinSupBackClass minimize\nWinSupBackClass restore\nWinSupClass restore\n"
              "WinSupClass close\nWinSupBackClass close\n",
              Messages());
}
