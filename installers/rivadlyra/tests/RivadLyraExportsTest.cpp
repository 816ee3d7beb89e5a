// RivadLyra.dll as a setup program uses it: loaded by full path, its exports
// bound by name. Boxes are answered by a watcher and their texts checked;
// the adapter manager and the autorun windows are LyraStandIn's.
#include "BoxWatcher.h"
#include "LyraRules.h"
#include "LyraInstaller.h"
#include "UiTest.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <thread>

namespace {

// The byte \xae is the registered sign in the ANSI code page 1252. The tests find their windows by
// this text, so it must equal the caption in the DLL's resources.
const char kCaption[] = "Corvane Linkora\xae Lyra/Sola Setup";
const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// These must say __stdcall as the exports do: with another calling convention 32-bit code would
// leave the stack wrong after a call with arguments.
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
        RemoveProductInfs();
        // TearDown runs even when the ASSERT in SetUp has failed, so the handle may be null.
        if (m_lib) FreeLibrary(m_lib);
    }
    template <typename Fn>
    Fn Export(const char* name) {
        Fn fn = (Fn)(void*)GetProcAddress(m_lib, name);
        EXPECT_NE(nullptr, (void*)fn) << name;
        return fn;
    }
    // Writes the command as the Run value, or deletes the value when given null. The key is
    // created if need be, so a case does not rely on the prefix having it.
    void SetRunValue(const char* command) {
        HKEY key;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL)) return;
        if (command) RegSetValueExA(key, "LinkoraEnabler", 0, REG_SZ, (const BYTE*)command, (DWORD)strlen(command) + 1);
        else RegDeleteValueA(key, "LinkoraEnabler");
        RegCloseKey(key);
    }
    std::string StandIn(const char* role) {
        // The path is quoted because its folder may contain blanks; the role follows as the first
        // argument.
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
        // LoadStringA returns 0 for an id that does not exist, which gives an empty text here and
        // fails the comparison in the caller.
        return std::string(text, n > 0 ? n : 0);
    }
    // What an install left in the prefix's INF folder goes with the test.
    static void RemoveProductInfs() {
        char windows[MAX_PATH];
        GetWindowsDirectoryA(windows, MAX_PATH);
        std::string inf = std::string(windows) + "\\INF\\";
        // Paths are collected first and deleted after the search is closed, so the folder does not
        // change while it is being listed.
        std::vector<std::string> doomed;
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((inf + "*.inf").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) return;
        do {
            std::string head, path = inf + found.cFileName;
            if (lyra::ReadInfHead(path, &head) && lyra::IsProductInf(head.data(), head.size())) doomed.push_back(path);
        } while (FindNextFileA(find, &found));
        FindClose(find);
        for (const std::string& path : doomed) {
            DeleteFileA(path.c_str());
            DeleteFileA((path.substr(0, path.size() - 4) + ".pnf").c_str());
        }
    }
    HMODULE m_lib = nullptr;
};

// Answers a run of boxes with the setup caption in turn, noting each text.
class BoxSequence {
public:
    explicit BoxSequence(std::vector<int> buttons) : m_buttons(buttons) {
        // The boxes are modal and hold up the test's thread inside the export, so they have to be
        // answered from another one. It must be started before the export is called.
        m_thread = std::thread([this] {
            HWND last = nullptr;
            for (int button : m_buttons) {
                // All the boxes share one caption, so the one just answered is passed along to
                // tell it from the next.
                HWND box = uitest::WaitForOwnWindow(kCaption, "#32770", last);
                // Gives up when no box comes. The list of texts is then shorter than expected, and
                // the test's comparison shows it.
                if (!box) return;
                m_texts.push_back(uitest::StaticTexts(box));
                // Posts what a click on the button would send, so this thread does not wait while
                // the box is handled.
                PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                uitest::WaitForWindowGone(box);
                last = box;
            }
        });
    }
    std::vector<std::string> Texts() {
        // Joining first is what makes m_texts safe to read without a lock, since only the thread
        // writes it. A second call finds nothing to join and returns the same texts.
        if (m_thread.joinable()) m_thread.join();
        return m_texts;
    }
    // Needed when a test leaves early: destroying a thread that is still joinable ends the whole
    // process.
    ~BoxSequence() { Texts(); }

private:
    std::vector<int> m_buttons;
    std::vector<std::string> m_texts;
    std::thread m_thread;
};

const char kNotInserted[] =
    "Please ensure the Linkora\xae Lyra/Sola is NOT inserted in your computer. Click OK when ready.";
const char kCopying[] =
    "Setup will now copy driver files to your notebook.\r\n\r\nNote: You may see 'Digital Signature Not Found' "
    "or 'Software Installation' warnings. This is normal, please select 'Yes' or 'Continue Anyway'.";
const char kPreviousFound[] =
    "A previous installation of Linkora\xae Lyra/Sola has been detected. In order to uninstall it please insert the "
    "card in the computer. Click OK when ready.";
const char kRemoveCard[] = "Please remove Linkora\xae Lyra/Sola from your computer. Click OK when ready.";
const char kInsertToUninstall[] =
    "To uninstall Linkora\xae Lyra/Sola please insert the card and click OK. To leave card installed click Cancel.";
const char kNotUninstalled[] =
    "The Linkora\xae Lyra/Sola has not been uninstalled. To manually uninstall it:\r\n- Insert the card\r\n"
    "- Right click on My Computer and select Properties\r\n- Open Hardware->Device Manager\r\n"
    "- Locate the card under \"Multifunction adapters\"\r\n- Delete the entry for Linkora\xae Lyra/Sola";

}  // namespace

TEST_F(RivadLyraExportsTest, ExportedByNameAndUpgradeIsInstall) {
    const char* names[] = {"InstallAPIGetOsType", "Install", "Upgrade", "InstallInfFile", "Uninstall",
                           "InsertCardDlg", "LaunchKelvarin", "CloseKelvarin", "MinimizeDemoShield",
                           "RestoreDemoShield", "CloseDemoShield", "RemoveNetworkAdapter",
                           "IsNetworkAdapterPresent"};
    for (const char* name : names) EXPECT_NE(nullptr, (void*)GetProcAddress(m_lib, name)) << name;
    // Equal addresses show that Upgrade is a second name for the same function and not a wrapper
    // round it.
    EXPECT_EQ((void*)GetProcAddress(m_lib, "Install"), (void*)GetProcAddress(m_lib, "Upgrade"));
    EXPECT_EQ(kCaption, LoadText(IDS_LYRA_CAPTION));
}

TEST_F(RivadLyraExportsTest, EveryMessageReadsAsTheSetupShowsIt) {
    // The boxes the flows show by number; their order is tested in
    // LyraInstallerTest, their words here.
    struct Row { UINT id; const char* text; } rows[] = {
        {IDS_LYRA_ZJSOLA_CAPTION, "Corvane ZJSola Setup"},
        {IDS_LYRA_NOT_INSERTED, kNotInserted},
        {IDS_LYRA_REMOVE_CARD, kRemoveCard},
        {IDS_LYRA_COPYING, kCopying},
        {IDS_LYRA_ASK_UNINSTALL, "Do you want to uninstall the Linkora\xae Lyra/Sola driver?"},
        {IDS_LYRA_ZJSOLA_ASK_UNINSTALL, "Do you want to uninstall the ZJSola driver ?"},
        {IDS_LYRA_INSERT_TO_UNINSTALL, kInsertToUninstall},
        {IDS_LYRA_NOT_UNINSTALLED, kNotUninstalled},
        {IDS_LYRA_INSTALLED_NEWER, "The Linkora\xae Lyra/Sola driver on your notebook is newer than the driver being "
                                   "installed. Do you want to keep the current driver?"},
        {IDS_LYRA_FILES_MISSING, "Some files needed for Linkora\xae Lyra/Sola installation are missing, all "
                                 "Linkora\xae Lyra/Sola driver files will be updated."},
        {IDS_LYRA_PREVIOUS_FOUND, kPreviousFound},
        {IDS_LYRA_KELVARIN_CLASS, "KELVARIN_V2"},
        {IDS_LYRA_KELVARIN_TITLE, "Corvane - Kelvarin"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(r.text, LoadText(r.id));
    }
    BYTE address[6];
    // Only the form is checked, twelve hex digits; the address itself is not fixed by the test.
    EXPECT_TRUE(lyra::ParseHardwareAddress(LoadText(IDS_LYRA_CARD_ADDRESS).c_str(), address));
}

TEST_F(RivadLyraExportsTest, OsTypeOfTheXpPrefix) {
    EXPECT_EQ(31, Export<NoArgFn>("InstallAPIGetOsType")());
}

TEST_F(RivadLyraExportsTest, NotInstalledOnNineXAndShowsNothing) {
    // 11 is Windows 98, which is refused before the source folder matters, so any path will do.
    EXPECT_EQ(100, Export<InstallFn>("Install")(11, "C:\\"));
    EXPECT_EQ(100, Export<TypeFn>("Uninstall")(11));
    EXPECT_EQ(nullptr, FindWindowA(NULL, kCaption));
}

TEST_F(RivadLyraExportsTest, InstallInfFileMissing) {
    EXPECT_EQ(1, Export<TextFn>("InstallInfFile")("C:\\nowhere\\mflkgprs.inf"));
}

TEST_F(RivadLyraExportsTest, UninstallDeclinedAsksFirst) {
    // The watcher has to exist before the call, because Uninstall does not return until its box is
    // answered.
    uitest::BoxWatcher watcher(kCaption, IDNO);
    EXPECT_EQ(0, Export<TypeFn>("Uninstall")(31));
    ASSERT_TRUE(watcher.Wait());
    EXPECT_EQ("Do you want to uninstall the Linkora\xae Lyra/Sola driver?", watcher.Box().text);
}

TEST_F(RivadLyraExportsTest, NoAdapterOfTheCardOnThisHost) {
    // The two exports report absence differently: 0 means "no" here, while 100 means "none found"
    // below.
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
                // Posted to the OK button, not sent, so that the key passes through the dialog's
                // own message loop, which turns Esc into IDCANCEL. A sent message would go
                // straight to the button and miss that step.
                PostMessageA(uitest::FindChild(dlg, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
            }
        });
        EXPECT_EQ(0, Export<NoArgFn>("InsertCardDlg")());
        // The thread writes texts and photographed, so it must have ended before they are read.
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
    // With no Run value there is no command to start, so launch answers 100, and close has nothing
    // to ask.
    SetRunValue(nullptr);
    EXPECT_EQ(100, launch());
    EXPECT_EQ(100, close());
    SetRunValue(StandIn("kelvarin").c_str());
    EXPECT_EQ(0, launch());
    // A launch returns without promising that the window is up, so the test waits for it before it
    // expects "already running".
    HWND wnd = uitest::WaitForWindow("Corvane - Kelvarin");
    ASSERT_NE(nullptr, wnd);
    EXPECT_EQ(100, launch());  // already running
    EXPECT_EQ(0, close());
    // CloseKelvarin only asks the window to close. Without this wait the last call could still
    // find it and return 0.
    EXPECT_TRUE(uitest::WaitForWindowGone(wnd));
    EXPECT_EQ(100, close());
}

TEST_F(RivadLyraExportsTest, DemoShieldCommandsInOrder) {
    DeleteFileA((uitest::ProgramFolder() + "messages.txt").c_str());
    uitest::Process standIn;
    ASSERT_TRUE(standIn.Start(StandIn("demoshield"), "", uitest::ProgramFolder()));
    HWND front = uitest::WaitForWindow("DemoShield");
    ASSERT_NE(nullptr, front);
    // The backdrop has an empty title and can only be found by its class.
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

TEST_F(RivadLyraExportsTest, InstallIntoThePrefixThenUninstallWithTheCardLeftOut) {
    const char* profileList = "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, profileList, 0, KEY_ALL_ACCESS, &key));
    // Ten bytes: the nine characters of the text and its terminating zero.
    RegSetValueExA(key, "AllUsersProfile", 0, REG_SZ, (const BYTE*)"All Users", 10);
    RegCloseKey(key);
    std::string source = uitest::ProgramFolder() + "fixtures\\source";
    // The source folder gets its driver here, and the later Install offers the same file, so the
    // two versions are equal.
    CopyFileA((uitest::ProgramFolder() + "fixtures\\v2107\\lkgprs.sys").c_str(), (source + "\\lkgprs.sys").c_str(),
              FALSE);
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    std::string driver = std::string(system) + "\\drivers\\lkgprs.sys";
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    std::string inf = std::string(windows) + "\\INF\\";
    // Counts the product's INFs and checks that each has its .pnf; with remove set it deletes both
    // as it goes. The one walk serves for clearing before, counting, and clearing after.
    auto productInfs = [&](bool remove) {
        int count = 0;
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((inf + "*.inf").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) return 0;
        do {
            std::string head, path = inf + found.cFileName, pnf = path.substr(0, path.size() - 4) + ".pnf";
            if (!lyra::ReadInfHead(path, &head) || !lyra::IsProductInf(head.data(), head.size())) continue;
            ++count;
            EXPECT_TRUE(uitest::FileExists(pnf)) << pnf;
            if (remove) {
                DeleteFileA(path.c_str());
                DeleteFileA(pnf.c_str());
            }
        } while (FindNextFileA(find, &found));
        FindClose(find);
        return count;
    };
    // Clears what an earlier run left, so that the install finds no driver and no INFs and the
    // count of three is its own.
    productInfs(true);
    DeleteFileA(driver.c_str());
    InstallFn install = Export<InstallFn>("Install");
    {
        // The inner block ends the box thread before the next sequence starts, so two threads
        // never answer the same box.
        BoxSequence boxes({IDOK, IDOK});
        EXPECT_EQ(0, install(31, source.c_str()));
        EXPECT_EQ((std::vector<std::string>{kNotInserted, kCopying}), boxes.Texts());
    }
    EXPECT_EQ(3, productInfs(false));
    EXPECT_TRUE(uitest::FileExists(driver));
    {
        // The same version again, everything in place: nothing to copy.
        BoxSequence boxes({IDOK});
        EXPECT_EQ(0, Export<InstallFn>("Upgrade")(31, source.c_str()));
        EXPECT_EQ((std::vector<std::string>{kNotInserted}), boxes.Texts());
    }
    {
        // Yes to the question, Cancel at the request for the card, and OK to the advice on
        // uninstalling by hand. Leaving the card out still returns 0.
        BoxSequence boxes({IDYES, IDCANCEL, IDOK});
        EXPECT_EQ(0, Export<TypeFn>("Uninstall")(31));
        std::vector<std::string> texts = boxes.Texts();
        ASSERT_EQ(3u, texts.size());
        EXPECT_EQ(kInsertToUninstall, texts[1]);
        EXPECT_EQ(kNotUninstalled, texts[2]);
    }
    productInfs(true);
    DeleteFileA(driver.c_str());
    // Wine's prefix has no such value; it was ours.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, profileList, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, "AllUsersProfile");
        RegCloseKey(key);
    }
}

TEST_F(RivadLyraExportsTest, OsTypeFollowsTheWindowsVersionWineReports) {
    const char* appKey = "Software\\Wine\\AppDefaults\\LyraStandIn.exe";
    struct Row { const char* version; DWORD type; } rows[] = {{"win98", 11}, {"win2k", 30}, {"winxp", 31}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.version);
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, appKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL));
        RegSetValueExA(key, "Version", 0, REG_SZ, (const BYTE*)r.version, (DWORD)strlen(r.version) + 1);
        RegCloseKey(key);
        uitest::Process probe;
        ASSERT_TRUE(probe.Start(StandIn("ostype") + " \"" + uitest::SuiteFolder() + "RivadLyra.dll\""));
        DWORD code = 0;
        ASSERT_TRUE(probe.Wait(10000, &code));
        EXPECT_EQ(r.type, code);
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, appKey);
}

TEST_F(RivadLyraExportsTest, EarlierDevicesStagedInTheRegistryAreRemoved) {
    const char* keys[] = {
        "System\\CurrentControlSet\\Enum\\MF\\PCMCIA#Corvane-LKLyra/LKSola-B00E\\1#Child0000",
        "System\\CurrentControlSet\\Enum\\PCMCIA\\Corvane-LKLyra/LKSola-B00E\\1"};
    const char* descs[] = {"Corvane Linkora GPRS Modem", "Corvane Linkora GPRS Adapter Parent"};
    // Wine lists an Enum key as a present device once it names its class.
    const char* classes[] = {"{4D36E96D-E325-11CE-BFC1-08002BE10318}", "{4D36E971-E325-11CE-BFC1-08002BE10318}"};
    for (int i = 0; i < 2; ++i) {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExA(HKEY_LOCAL_MACHINE, keys[i], 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL));
        RegSetValueExA(key, "DeviceDesc", 0, REG_SZ, (const BYTE*)descs[i], (DWORD)strlen(descs[i]) + 1);
        RegSetValueExA(key, "ClassGUID", 0, REG_SZ, (const BYTE*)classes[i], (DWORD)strlen(classes[i]) + 1);
        RegCloseKey(key);
    }
    TextFn remove = Export<TextFn>("RemoveNetworkAdapter");
    // A prefix finds the parent; the modem is a device of its own.
    EXPECT_EQ(0, remove("Corvane Linkora GPRS Adapter"));
    // The same call again finds nothing, which shows that the first one really removed the device
    // and did not just report success.
    EXPECT_EQ(100, remove("Corvane Linkora GPRS Adapter"));
    EXPECT_EQ(0, remove("Corvane Linkora GPRS Modem"));
    EXPECT_EQ(100, remove("Corvane Linkora GPRS Modem"));
    // Clears what is left if an expectation failed; keys already removed make the call fail
    // without harm.
    for (const char* k : keys) RegDeleteKeyA(HKEY_LOCAL_MACHINE, k);
}

TEST_F(RivadLyraExportsTest, InstallRemovesAnEarlierInstallationFirst) {
    const char* keys[] = {
        "System\\CurrentControlSet\\Enum\\MF\\PCMCIA#Corvane-LKLyra/LKSola-B00E\\1#Child0000",
        "System\\CurrentControlSet\\Enum\\MF\\PCMCIA#Corvane-LKLyra/LKSola-B00E\\1#Child0001",
        "System\\CurrentControlSet\\Enum\\PCMCIA\\Corvane-LKLyra/LKSola-B00E\\1"};
    const char* descs[] = {"Corvane Linkora GPRS Modem", "Corvane GPRS Adapter", "Corvane Linkora GPRS Adapter Parent"};
    const char* classGuid = "{4D36E971-E325-11CE-BFC1-08002BE10318}";
    // A key without its class is not a present device, so its removal fails.
    struct Row { bool allListed; std::vector<std::string> texts; } rows[] = {
        {true, {kPreviousFound, kRemoveCard, kCopying}},
        {false, {kPreviousFound, kNotUninstalled, kRemoveCard, kCopying}},
    };
    std::string source = uitest::ProgramFolder() + "fixtures\\source";
    CopyFileA((uitest::ProgramFolder() + "fixtures\\v2107\\lkgprs.sys").c_str(), (source + "\\lkgprs.sys").c_str(),
              FALSE);
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    std::string driver = std::string(system) + "\\drivers\\lkgprs.sys";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.allListed);
        // Without an installed driver the install has to copy, so the copying box ends both rows.
        DeleteFileA(driver.c_str());
        for (int i = 0; i < 3; ++i) {
            HKEY key;
            ASSERT_EQ(ERROR_SUCCESS,
                      RegCreateKeyExA(HKEY_LOCAL_MACHINE, keys[i], 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL));
            RegSetValueExA(key, "DeviceDesc", 0, REG_SZ, (const BYTE*)descs[i], (DWORD)strlen(descs[i]) + 1);
            // In the second row the middle device gets no class. Its removal fails, which brings
            // up the advice on uninstalling by hand.
            if (r.allListed || i != 1)
                RegSetValueExA(key, "ClassGUID", 0, REG_SZ, (const BYTE*)classGuid, (DWORD)strlen(classGuid) + 1);
            RegCloseKey(key);
        }
        std::vector<std::string> texts;
        {
            // One OK for each expected box, so the number of answers follows from the row.
            BoxSequence boxes(std::vector<int>(r.texts.size(), IDOK));
            EXPECT_EQ(0, Export<InstallFn>("Install")(31, source.c_str()));
            texts = boxes.Texts();
        }
        EXPECT_EQ(r.texts, texts);
        // The prefix fits the first and third descriptions but not the second. Finding none shows
        // that those two are gone in both rows, although the second device stays in one of them.
        EXPECT_EQ(100, Export<TextFn>("RemoveNetworkAdapter")("Corvane Linkora GPRS"));
        // Takes away the key that the failed removal left, so that each row starts from keys of
        // its own.
        for (const char* k : keys) RegDeleteKeyA(HKEY_LOCAL_MACHINE, k);
    }
    DeleteFileA(driver.c_str());
}

TEST_F(RivadLyraExportsTest, RunValueWithoutItsZeroIsReadWithinItsBytes) {
    // 260 bytes of command line, padded with blanks and stored without a
    // terminating zero: read as it is, it still starts the program.
    std::string command = StandIn("kelvarin");
    // A longer command would be cut by the resize below, and the test would then start something
    // else or nothing.
    ASSERT_LT(command.size(), 260u);
    command.resize(260, ' ');
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL));
    // The length is the plain size with no byte added for a zero, unlike in SetRunValue. The
    // reader must go by the stored length.
    RegSetValueExA(key, "LinkoraEnabler", 0, REG_SZ, (const BYTE*)command.data(), (DWORD)command.size());
    RegCloseKey(key);
    EXPECT_EQ(0, Export<NoArgFn>("LaunchKelvarin")());
    HWND wnd = uitest::WaitForWindow("Corvane - Kelvarin");
    ASSERT_NE(nullptr, wnd);
    // Closes the program and waits for its window to go, since a manager still running would make
    // a later launch answer 100.
    EXPECT_EQ(0, Export<NoArgFn>("CloseKelvarin")());
    EXPECT_TRUE(uitest::WaitForWindowGone(wnd));
}
