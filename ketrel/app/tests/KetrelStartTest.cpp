// ZJKetrel started as a user starts it: a real process under Wine, from a
// program folder of its own so that its log and data files are its own.
#include <gtest/gtest.h>

#include <string>

#include "KetrelTestEnv.h"
#include "ProgramCopy.h"
#include "UiTest.h"

using namespace ketreltest;
using uitest::ClickButton;
using uitest::FindChild;
using uitest::GetText;
using uitest::Photograph;
using uitest::PostClose;
using uitest::Process;
using uitest::ProgramCopy;
using uitest::WaitForWindow;
using uitest::WaitUntil;

namespace {

const char kTitle[] = "ZJ Vesta GPS Ketrel";

// Whether the program warns, at its first attempt to open a modem, that
// none is installed (no modem is installed for these tests).
void SetNoModemWarning(DWORD value)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Corvane Inc\\ZJ Vesta\\Generic\\Ketrel\\Display", 0, NULL, 0,
                        KEY_ALL_ACCESS, NULL, &key, NULL) == ERROR_SUCCESS) {
        RegSetValueExA(key, "Warn No Modem", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
}

// A copy of the installed program in a folder of the test's own, so that
// its log and data files are its own; it does not warn of the missing modem.
bool Install(ProgramCopy& copy)
{
    SetNoModemWarning(0);
    return copy.Make({}, uitest::SuiteFolder() + "ZJKetrel.exe");
}

std::string ReadFileText(const std::string& path)
{
    std::string data;
    ReadWholeFile(path, data);
    return data;
}

}  // namespace

TEST(KetrelStart, ShowsTheMainWindowAndEndsWhenClosed)
{
    ProgramCopy copy("start");
    ASSERT_TRUE(Install(copy));
    const std::string& folder = copy.Folder();
    // A user without a modem is told once, at the first attempt to open it.
    SetNoModemWarning(1);
    Process ketrel;
    ASSERT_TRUE(ketrel.Start(folder + "ZJKetrel.exe"));
    HWND main = WaitForWindow(kTitle, 10000);
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(kTitle, GetText(main));
    HWND warning = WaitForWindow("Warning", 10000);
    ASSERT_NE(nullptr, warning);
    EXPECT_TRUE(Photograph("ketrel-start-no-modem", warning));
    EXPECT_TRUE(ClickButton(warning, IDOK));
    SetNoModemWarning(0);
    // The window waits off the screen behind the splash until the first
    // attempt to open the modem.
    EXPECT_TRUE(WaitUntil([main] {
        RECT r;
        return GetWindowRect(main, &r) && r.left > -1000;
    }, 10000));

    EXPECT_TRUE(Photograph("ketrel-start", main));

    PostClose(main);
    DWORD exitCode = 1;
    ASSERT_TRUE(ketrel.Wait(10000, &exitCode));
    EXPECT_EQ(0u, exitCode);
    // The call log is saved at exit.
    EXPECT_EQ(std::string("\0\0", 2), ReadFileText(folder + "cl.dat"));
}

TEST(KetrelStart, SecondCopyBringsTheFirstForwardAndStops)
{
    ProgramCopy copy("second");
    ASSERT_TRUE(Install(copy));
    const std::string& folder = copy.Folder();
    SetLogSwitch(1);
    Process first;
    ASSERT_TRUE(first.Start(folder + "ZJKetrel.exe"));
    HWND main = WaitForWindow(kTitle, 10000);
    ASSERT_NE(nullptr, main);
    ShowWindow(main, SW_MINIMIZE);
    ASSERT_TRUE(WaitUntil([main] { return IsIconic(main) != FALSE; }));

    // A second copy that missed the first would show its own window and
    // never end by itself.
    Process second;
    ASSERT_TRUE(second.Start(folder + "ZJKetrel.exe"));
    DWORD exitCode = 1;
    ASSERT_TRUE(second.Wait(10000, &exitCode));
    EXPECT_EQ(0u, exitCode);
    EXPECT_TRUE(WaitUntil([main] { return !IsIconic(main); }));
    EXPECT_TRUE(IsWindow(main));

    PostClose(main);
    EXPECT_TRUE(first.Wait(10000));
    SetLogSwitch(0);

    // One run's log, the first copy's: the second neither emptied nor ended it.
    std::string log = ReadFileText(folder + "ketrellog.txt");
    const std::string end = "\r\n\r\nEND OF KETREL LOG\r\n=======";
    EXPECT_EQ(0u, log.find("\r\n=======\r\nSTART OF KETREL LOG\r\n"));
    EXPECT_EQ(std::string::npos, log.find("START OF KETREL LOG", 12));
    ASSERT_GE(log.size(), end.size());
    EXPECT_EQ(end, log.substr(log.size() - end.size()));
    EXPECT_EQ(log.size() - end.size() + 4, log.find("END OF KETREL LOG"));
}

TEST(KetrelStart, WritesItsLogOnlyWhenLoggingIsOn)
{
    for (DWORD log : {1u, 0u}) {
        SCOPED_TRACE(log);
        ProgramCopy copy("log");
        ASSERT_TRUE(Install(copy));
        const std::string& folder = copy.Folder();
        SetLogSwitch(log);
        Process ketrel;
        ASSERT_TRUE(ketrel.Start(folder + "ZJKetrel.exe"));
        HWND main = WaitForWindow(kTitle, 10000);
        ASSERT_NE(nullptr, main);
        PostClose(main);
        DWORD exitCode = 1;
        ASSERT_TRUE(ketrel.Wait(10000, &exitCode));
        EXPECT_EQ(0u, exitCode);

        std::string path = folder + "ketrellog.txt";
        EXPECT_EQ(log == 1, FileExists(path));
        if (log == 1) {
            std::string text;
            ReadWholeFile(path, text);
            const std::string head = "\r\n=======\r\nSTART OF KETREL LOG\r\n\r\n"
                                     "\r\nTIME STAMP\tFILE NAME\tLINE #\tMSG LVL\tMSG TEXT\r\n"
                                     "----------\t----------\t-----\t-------\t--------\r\n\r\n";
            const std::string end = "\r\n\r\nEND OF KETREL LOG\r\n=======";
            EXPECT_EQ(0u, text.find(head));
            ASSERT_GE(text.size(), head.size() + end.size());
            EXPECT_EQ(end, text.substr(text.size() - end.size()));
        }
    }
    SetLogSwitch(0);
}

TEST(KetrelStart, StopsWithAMessageWhenItsLanguageLibraryDoesNotLoad)
{
    ProgramCopy copy("badlanguage");
    ASSERT_TRUE(Install(copy));
    const std::string& folder = copy.Folder();
    // A damaged file where VyxUtility's language library belongs, none in enu\.
    ASSERT_TRUE(WriteWholeFile(folder + "res\\VyxUtility_res.dll", "MZ this is no library"));
    ASSERT_FALSE(FileExists(folder + "enu\\VyxUtility_enu.dll"));
    SetLogSwitch(1);
    Process ketrel;
    ASSERT_TRUE(ketrel.Start(folder + "ZJKetrel.exe"));

    HWND box = WaitForWindow("Error", 10000);
    ASSERT_NE(nullptr, box);
    DWORD owner = 0;
    GetWindowThreadProcessId(box, &owner);
    EXPECT_EQ(ketrel.info.dwProcessId, owner);
    char enu[MAX_PATH] = "";  // the last file tried, as the library names it
    GetFullPathNameA((folder + "enu\\VyxUtility_enu.dll").c_str(), MAX_PATH, enu, NULL);
    EXPECT_EQ("Failed to initialize resource DLL\n\nFile: '" + std::string(enu) + "'\n\n",
              GetText(FindChild(box, 0xFFFF)));  // a message box's text
    EXPECT_TRUE(Photograph("ketrel-damaged-language-library", box));
    EXPECT_EQ(nullptr, FindWindowA(NULL, kTitle));
    EXPECT_TRUE(ClickButton(box, IDOK));

    DWORD exitCode = 0;
    ASSERT_TRUE(ketrel.Wait(10000, &exitCode));
    SetLogSwitch(0);
    EXPECT_EQ(0xC0000142u, exitCode);
    // It stopped before its first step: no log, no call log saved.
    EXPECT_FALSE(FileExists(folder + "ketrellog.txt"));
    EXPECT_FALSE(FileExists(folder + "cl.dat"));
}
