// CKetrelApp::InitInstance run in this process, as the class library runs
// it: the normal life with its teardown, a second copy, and a start-up
// that fails. The single-instance mutex stays open once made, so the
// normal run must come first; every later run is a second copy.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdlib.h>
#include <string>
#include <thread>
#include <vector>

#include "KetrelApp.h"
#include "KetrelTestEnv.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "messaging/SMSBox.h"
#include "session/ProcNotif.h"

using namespace ketreltest;

extern CKetrelApp theApp;

// Makes the next allocation of one size fail, as a full memory would.
static std::atomic<size_t> g_failSize{0};

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    size_t fail = size;
    if (g_failSize.compare_exchange_strong(fail, 0))
        return nullptr;
    return malloc(size ? size : 1);
}

namespace {

const char kTitle[] = "ZJ Vesta GPS Ketrel";
const char kMutex[] = "Linkora Vesta Ketrel -\xB2OneInstanceOnly\xB2";

std::string ReadProgramFile(const char* name)
{
    std::string data;
    ReadWholeFile(ProgramFolder() + name, data);
    return data;
}

void RemoveProgramFiles()
{
    for (const char* name : {"ketrellog.txt", "cl.dat", "cl.dat.bad", "NQInbox.sms", "NQOutbox.sms",
                             "NQInbox.sms.bad", "NQOutbox.sms.bad"})
        DeleteFileA((ProgramFolder() + name).c_str());
}

FILETIME LastWrite(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// What the user saw while the program ran.
struct Seen {
    std::vector<std::string> boxes;
    bool main = false;
    bool pumpWindow = false;
    bool objectsAlive = false;
    int osCode = 0;
    std::string modemName;
    std::string appDir;
};

}  // namespace

TEST(KetrelAppStart, RunsTheMainWindowAndTearsDownInOrder)
{
    ASSERT_EQ(NULL, OpenMutexA(SYNCHRONIZE, FALSE, kMutex)) << "the normal run must come first";
    RemoveProgramFiles();
    SetLogSwitch(1);
    // Stores that cannot be read: the user is told, and start-up goes on.
    ASSERT_TRUE(WriteWholeFile(ProgramFolder() + "cl.dat", "damaged"));
    ASSERT_TRUE(WriteWholeFile(ProgramFolder() + "NQOutbox.sms", "out"));
    ASSERT_TRUE(WriteWholeFile(ProgramFolder() + "NQInbox.sms", "in"));

    Seen seen;
    std::thread user([&seen] {
        HWND previous = NULL;
        for (int i = 0; i < 3; i++) {
            HWND box = WaitForOwnWindow(kTitle, NULL, previous);
            if (!box)
                return;
            seen.boxes.push_back(StaticTexts(box));
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            previous = box;
        }
        HWND main = WaitForOwnWindow(kTitle, NULL, previous);
        if (!main)
            return;
        seen.main = true;
        HWND pump = GetDlgItem(main, 642);
        seen.pumpWindow = pump && g_pProcNotif.load() && pump == g_pProcNotif.load()->m_hWnd;
        seen.objectsAlive = g_pAppData && g_pUtility && g_pAppData->m_pProductInfo;
        if (g_pAppData) {
            seen.osCode = g_pAppData->m_nOsCode;
            seen.modemName = g_pAppData->m_strModemName;
            seen.appDir = g_pAppData->m_strAppDir;
        }
        PostMessageA(main, WM_COMMAND, IDCANCEL, 0);  // Exit
    });
    EXPECT_FALSE(theApp.InitInstance());
    user.join();

    EXPECT_EQ((std::vector<std::string>{"An error occured while accessing the call log data!",
                                        "An error occured while accessing the SMS outbox data!",
                                        "An error occured while accessing the SMS inbox data!"}),
              seen.boxes);
    EXPECT_TRUE(seen.main);
    EXPECT_TRUE(seen.pumpWindow);
    EXPECT_TRUE(seen.objectsAlive);
    EXPECT_EQ(CUtility::GetOsCode(), seen.osCode);
    EXPECT_NE(-1, seen.osCode);
    EXPECT_EQ("Corvane ZJ Series Modem", seen.modemName);  // no modem installed
    EXPECT_EQ(ProgramFolder(), seen.appDir);

    // Everything is gone again, in the order that leaves the log whole.
    EXPECT_EQ(nullptr, g_pProcNotif.load());
    EXPECT_EQ(nullptr, g_pUtility.load());
    EXPECT_EQ(nullptr, g_pAppData);
    EXPECT_EQ(NULL, WaitForOwnWindow(kTitle, NULL, NULL, 0));
    EXPECT_STREQ(kTitle, theApp.m_pszAppName);
    EXPECT_STREQ("Corvane Inc\\ZJ Vesta", theApp.m_pszRegistryKey);

    std::string log = ReadProgramFile("ketrellog.txt");
    EXPECT_EQ(0u, log.find("\r\n=======\r\nSTART OF KETREL LOG\r\n\r\n\r\nTIME STAMP\t"));
    const std::string end = "\r\n\r\nEND OF KETREL LOG\r\n=======";
    ASSERT_GE(log.size(), end.size());
    EXPECT_EQ(end, log.substr(log.size() - end.size()));
    // The damaged call log was kept; the saved one is an empty store. The
    // SMS stores were not saved in this run, so their files stay as they are.
    EXPECT_EQ("damaged", ReadProgramFile("cl.dat.bad"));
    EXPECT_EQ(std::string("\0\0", 2), ReadProgramFile("cl.dat"));
    EXPECT_EQ("out", ReadProgramFile("NQOutbox.sms"));
    EXPECT_EQ("in", ReadProgramFile("NQInbox.sms"));
    SetLogSwitch(0);
}

TEST(KetrelAppStart, SecondCopyShowsTheFirstAndSavesNothing)
{
    HANDLE mutex = CreateMutexA(NULL, FALSE, kMutex);
    ASSERT_NE(nullptr, mutex);
    RemoveProgramFiles();
    const std::string callLog("\0\0", 2);
    ASSERT_TRUE(WriteWholeFile(ProgramFolder() + "cl.dat", callLog));
    FILETIME before = LastWrite(ProgramFolder() + "cl.dat");
    // The first copy's running log, which the second must leave whole even
    // with logging on.
    const std::string firstLog = "\r\n=======\r\nSTART OF KETREL LOG\r\n\r\nfirst copy's records\r\n";
    ASSERT_TRUE(WriteWholeFile(ProgramFolder() + "ketrellog.txt", firstLog));
    SetLogSwitch(1);
    Sleep(50);

    // The first copy's main window, as the second copy finds it.
    HWND first = CreateWindowA("STATIC", kTitle, WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, first);
    EXPECT_FALSE(theApp.InitInstance());

    // Exactly one message 1094 (a main window that went before may have
    // left the class library's WM_QUIT, which every filter lets through).
    MSG msg;
    int shows = 0;
    while (PeekMessageA(&msg, first, UM_SHOW_INSTANCE, UM_SHOW_INSTANCE, PM_REMOVE)) {
        if (msg.message != UM_SHOW_INSTANCE)
            continue;
        shows++;
        EXPECT_EQ(1094u, msg.message);
        EXPECT_EQ(0u, msg.wParam);
        EXPECT_EQ(0, msg.lParam);
    }
    EXPECT_EQ(1, shows);
    DestroyWindow(first);

    EXPECT_EQ(nullptr, g_pAppData);
    EXPECT_EQ(callLog, ReadProgramFile("cl.dat"));
    FILETIME after = LastWrite(ProgramFolder() + "cl.dat");
    EXPECT_EQ(0, CompareFileTime(&before, &after));
    EXPECT_FALSE(FileExists(ProgramFolder() + "cl.dat.tmp"));
    EXPECT_EQ(firstLog, ReadProgramFile("ketrellog.txt"));
    SetLogSwitch(0);
    CloseHandle(mutex);
}

TEST(KetrelAppStart, SecondCopyWithoutAFirstWindowEndsSilently)
{
    HANDLE mutex = CreateMutexA(NULL, FALSE, kMutex);
    ASSERT_NE(nullptr, mutex);
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(nullptr, g_pAppData);
    EXPECT_EQ(NULL, WaitForOwnWindow(kTitle, NULL, NULL, 0));
    CloseHandle(mutex);
}

TEST(KetrelAppStart, FailedProductIdentityStopsWithTheLaunchBox)
{
    static_assert(sizeof(CProductInfo) != sizeof(CSMSBox) && sizeof(CProductInfo) != sizeof(CUtility),
                  "the failing size must be the product identity's alone");
    RemoveProgramFiles();
    ASSERT_TRUE(WriteWholeFile(ProgramFolder() + "cl.dat", "kept as it is"));
    BoxWatcher watcher("Unable to launch application");
    g_failSize = sizeof(CProductInfo);
    EXPECT_FALSE(theApp.InitInstance());
    g_failSize = 0;
    ASSERT_TRUE(watcher.Wait());
    EXPECT_EQ("One or more components are missing.\r\nPlease reinstall the software and try again.",
              watcher.Box().text);
    EXPECT_EQ(nullptr, g_pAppData);
    EXPECT_EQ(nullptr, g_pUtility.load());
    EXPECT_EQ(nullptr, g_pProcNotif.load());
    // Nothing was loaded, so nothing is saved over the file.
    EXPECT_EQ("kept as it is", ReadProgramFile("cl.dat"));
    RemoveProgramFiles();
}
