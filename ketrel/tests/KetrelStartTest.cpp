// ZJKetrel started as a user starts it: a real process under Wine, from a
// program folder of its own so that its log and data files are its own.
#include <gtest/gtest.h>

#include <string>

#include "KetrelTestEnv.h"
#include "UiTest.h"

using namespace ketreltest;
using uitest::ClickButton;
using uitest::FindChild;
using uitest::GetText;
using uitest::IsPictureNotBlank;
using uitest::PostClose;
using uitest::Process;
using uitest::Screenshot;
using uitest::WaitForWindow;

namespace {

const char kTitle[] = "ZJ Vesta GPS Ketrel";

bool CopyMatching(const std::string& from, const std::string& to, const char* pattern)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        ok &= !!CopyFileA((from + found.cFileName).c_str(), (to + found.cFileName).c_str(), FALSE);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return ok;
}

// A copy of the installed program: ZJKetrel.exe, the suite's libraries and
// VyxUtility's language library.
std::string MakeProgramFolder(const char* name)
{
    std::string folder = ProgramFolder() + "..\\tests\\" + name + "\\";
    CreateDirectoryA((ProgramFolder() + "..\\tests").c_str(), NULL);
    CreateDirectoryA(folder.c_str(), NULL);
    CreateDirectoryA((folder + "res").c_str(), NULL);
    for (const char* file : {"ketrellog.txt", "cl.dat", "NQInbox.sms", "NQOutbox.sms"})
        DeleteFileA((folder + file).c_str());
    bool ok = CopyFileA((ProgramFolder() + "ZJKetrel.exe").c_str(), (folder + "ZJKetrel.exe").c_str(), FALSE) &&
              CopyMatching(ProgramFolder(), folder, "*.dll") &&
              CopyMatching(ProgramFolder() + "res\\", folder + "res\\", "*.dll");
    return ok ? folder : std::string();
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
    std::string folder = MakeProgramFolder("start");
    ASSERT_FALSE(folder.empty());
    Process ketrel;
    ASSERT_TRUE(ketrel.Start(folder + "ZJKetrel.exe"));
    HWND main = WaitForWindow(kTitle, 10000);
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(kTitle, GetText(main));

    std::string picture = Screenshot("ketrel-start", main);
    ASSERT_FALSE(picture.empty());
    EXPECT_TRUE(IsPictureNotBlank(picture));

    PostClose(main);
    DWORD exitCode = 1;
    ASSERT_TRUE(ketrel.Wait(10000, &exitCode));
    EXPECT_EQ(0u, exitCode);
    // The call log is saved at exit.
    EXPECT_EQ(std::string("\0\0", 2), ReadFileText(folder + "cl.dat"));
}

TEST(KetrelStart, SecondCopyBringsTheFirstForwardAndStops)
{
    std::string folder = MakeProgramFolder("second");
    ASSERT_FALSE(folder.empty());
    SetLogSwitch(1);
    Process first;
    ASSERT_TRUE(first.Start(folder + "ZJKetrel.exe"));
    HWND main = WaitForWindow(kTitle, 10000);
    ASSERT_NE(nullptr, main);
    ShowWindow(main, SW_MINIMIZE);
    DWORD start = GetTickCount();
    while (!IsIconic(main) && GetTickCount() - start < 5000)
        Sleep(20);
    ASSERT_TRUE(IsIconic(main));

    // A second copy that missed the first would show its own window and
    // never end by itself.
    Process second;
    ASSERT_TRUE(second.Start(folder + "ZJKetrel.exe"));
    DWORD exitCode = 1;
    ASSERT_TRUE(second.Wait(10000, &exitCode));
    EXPECT_EQ(0u, exitCode);
    start = GetTickCount();
    while (IsIconic(main) && GetTickCount() - start < 5000)
        Sleep(20);
    EXPECT_FALSE(IsIconic(main));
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
        std::string folder = MakeProgramFolder("log");
        ASSERT_FALSE(folder.empty());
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
    std::string folder = MakeProgramFolder("badlanguage");
    ASSERT_FALSE(folder.empty());
    // A damaged file where VyxUtility's language library belongs, none in enu\.
    // Removed first: a copy may share its file with the program folder's.
    std::string library = folder + "res\\VyxUtility_res.dll";
    DeleteFileA(library.c_str());
    ASSERT_TRUE(WriteWholeFile(library, "MZ this is no library"));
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
    EXPECT_TRUE(IsPictureNotBlank(Screenshot("ketrel-damaged-language-library", box)));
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
