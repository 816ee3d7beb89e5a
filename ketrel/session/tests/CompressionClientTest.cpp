// The compression client binding against our MacaraCL.dll: where the
// program finds it (the Wine prefix's registry), what its open answers
// lead to, what each connection tells it, the retries while a connection
// runs and the status the client's own thread reports.
#include <gtest/gtest.h>

#include <string>

#include "ConnTestEnv.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "session/NotifMessages.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnRasPacket.h"
#include "session/ProcNotif.h"

namespace {

const char kKey[] = "Software\\Macara";

// Gives the folder of the test program with its last backslash kept, so that callers can append a
// name directly: "C:\t\a.exe" gives "C:\t\".
std::string TestFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\') + 1);
}

// The registry as an installation of the client leaves it; a null folder
// leaves the value out, a null key removes the key.
void Register(const char* key, const char* folder)
{
    // Starts from no key at all, so a value written by an earlier row cannot remain. The result is
    // ignored because the key may well not exist.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
    if (!key)
        return;
    HKEY hKey;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_LOCAL_MACHINE, kKey, &hKey));
    // The byte count includes the terminating zero, as a REG_SZ value should.
    if (folder)
        RegSetValueExA(hKey, "Installation Folder", 0, REG_SZ, (const BYTE*)folder, (DWORD)strlen(folder) + 1);
    RegCloseKey(hKey);
}

// The folder an installation registered, "" when none: the test kit's
// own, which every test leaves as it found it.
std::string Registered()
{
    char folder[MAX_PATH] = "";
    // One byte less than the zero-filled buffer, so the text stays terminated even when the stored
    // value has no zero of its own.
    DWORD size = sizeof folder - 1;
    HKEY hKey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
        RegQueryValueExA(hKey, "Installation Folder", NULL, NULL, (BYTE*)folder, &size);
        RegCloseKey(hKey);
    }
    return folder;
}

// Looks up an exported function and casts it to the type named by the caller. Nothing checks that
// type, so the calling convention and parameters must match the export, and a name that is not
// exported gives a null pointer.
template <class F>
F Hook(HMODULE hModule, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(hModule, name)));
}

// Points the registry at the test copy of the client, with both the carrier's and the user's
// switch on, and puts the earlier registration back afterwards. The DLL is held by two separate
// references, one by the program and one by the test (m_hOwn), which uses it to steer the client
// and to read its log.
class CompressionClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.Open();
        g_pAppData->m_prefs.m_pri.m_bCompressionClient = 1;
        g_pAppData->m_prefs.m_user.m_nMacara = 1;
        m_mgr.SetHost(&host);
        m_mgr.SetDunLayer(&dun);
        m_mgr.Init();
        // A hidden window is enough: the pump needs a handle for the client's thread to post to.
        // It has to exist before the pump is made known to the program.
        ASSERT_TRUE(m_pump.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, NULL, NULL));
        g_pProcNotif = &m_pump;
        m_folder = TestFolder() + "macara";
        // Has to be read before the next line overwrites it.
        m_installed = Registered();
        Register(kKey, m_folder.c_str());
    }
    void TearDown() override
    {
        // The program closes the client first, while the pump window that receives its status
        // still exists.
        if (CUtility* pUtility = g_pUtility)
            pUtility->CloseCompressionClient();
        if (m_hOwn)
            FreeLibrary(m_hOwn);
        // An empty saved folder is treated as no registration, so the key is removed and not left
        // behind with an empty value.
        Register(m_installed.empty() ? NULL : kKey, m_installed.c_str());
        g_pProcNotif = NULL;
        m_pump.DestroyWindow();
    }

    CUtility& Utility() { return *g_pUtility; }

    // Opens the client with the open answering nResult.
    void Open(int nResult)
    {
        // Loading the DLL by the same full path gives the test the same module the program will
        // use, so the answer set here is the one the program's open gets.
        m_hOwn = LoadLibraryA((m_folder + "\\MacaraCL.dll").c_str());
        ASSERT_TRUE(m_hOwn != NULL);
        Hook<void(__cdecl*)(int)>(m_hOwn, "MacaraTestSetOpenResult")(nResult);
        // Clears calls left in the log, so that the log begins with the open below.
        Hook<void(__cdecl*)()>(m_hOwn, "MacaraTestClearLog")();
        ASSERT_TRUE(Utility().IsCompressionClientInstalled());
        Utility().OpenCompressionClient();
    }
    // The client's record of the calls it received since the last look.
    std::string ClientCalls()
    {
        char text[4096] = "";
        Hook<void(__cdecl*)(char*, int)>(m_hOwn, "MacaraTestGetLog")(text, sizeof text);
        // Emptied after each look, so the next one sees only newer calls.
        Hook<void(__cdecl*)()>(m_hOwn, "MacaraTestClearLog")();
        return text;
    }
    // The status the client's thread posted to the notification pump.
    bool WaitForStatus(WPARAM* pwParam, LPARAM* plParam)
    {
        // The elapsed time is an unsigned difference, which stays right even when the tick count
        // wraps to zero during the wait.
        DWORD start = GetTickCount();
        MSG msg;
        while (GetTickCount() - start < 5000) {
            // Only the status message is taken; other messages stay in the queue.
            if (PeekMessageA(&msg, m_pump.GetSafeHwnd(), UM_COMPRESSION_STATUS, UM_COMPRESSION_STATUS, PM_REMOVE)) {
                *pwParam = msg.wParam;
                *plParam = msg.lParam;
                return true;
            }
            // Sleeps until something is posted, but for 20 ms at most, so the loop neither spins
            // nor misses a message that arrived between the look and the wait.
            MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_POSTMESSAGE);
        }
        return false;
    }

    CConnTestEnv env;
    CFakeConnHost host;
    CFakeDun dun;
    CObjConnMgr m_mgr;
    ProcNotif m_pump;
    std::string m_folder;
    std::string m_installed;
    HMODULE m_hOwn = NULL;
};

// Separates "installed" from "loaded": the registry key alone makes the client installed, but
// loading also needs a full folder path that fits, all the entry points and the carrier's
// permission. In the rows where loading is refused, no module of that name may be in the process
// at all.
TEST_F(CompressionClientTest, ClientIsLoadedOnlyFromItsRegisteredFolder)
{
    std::string folder = TestFolder() + "macara";
    // 103 characters in all: the drive prefix and a hundred letters.
    std::string longFolder = "C:\\" + std::string(100, 'm');
    struct Row {
        const char* name;
        const char* key;
        std::string folder;  // "-": no value
        BYTE carrier;
        bool installed;
        bool loaded;
    } rows[] = {
        {"installed", kKey, folder, 1, true, true},
        {"folder ending in a backslash", kKey, folder + "\\", 1, true, true},
        {"no key", NULL, "-", 1, false, false},
        {"key without a folder: no search by bare name", kKey, "-", 1, true, false},
        {"relative folder", kKey, "macara", 1, true, false},
        {"folder longer than its buffer", kKey, longFolder, 1, true, false},
        {"an entry point missing", kKey, TestFolder() + "macara-partial", 1, true, false},
        {"carrier does not allow it", kKey, folder, 0, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A std::string cannot be null, so "-" stands for a value to be left out.
        Register(row.key, row.folder == "-" ? NULL : row.folder.c_str());
        g_pAppData->m_prefs.m_pri.m_bCompressionClient = row.carrier;
        EXPECT_EQ(row.installed, Utility().IsCompressionClientInstalled() != FALSE);
        // The question also stores its answer in the application data, which must agree with what
        // it returned.
        EXPECT_EQ(row.installed, g_pAppData->m_bCompressionInstalled != FALSE);
        Utility().OpenCompressionClient();
        EXPECT_EQ(row.loaded, Utility().m_hCompressionClient != NULL);
        EXPECT_EQ(row.loaded, Utility().m_bCompressionOpen != FALSE);
        if (row.loaded) {
            char path[MAX_PATH];
            GetModuleFileNameA(Utility().m_hCompressionClient, path, sizeof path);
            // For the folder ending in a backslash this also shows that the path is joined with
            // one separator and not two.
            EXPECT_STREQ((folder + "\\MacaraCL.dll").c_str(), path);
        } else {
            // Not even the copy beside the program, which a search by name finds.
            EXPECT_TRUE(GetModuleHandleA("MacaraCL.dll") == NULL);
        }
        g_pAppData->m_prefs.m_pri.m_bCompressionClient = 1;
        // Runs for the rows that loaded nothing too, so closing must cope with no module.
        Utility().CloseCompressionClient();
        EXPECT_TRUE(Utility().m_hCompressionClient == NULL);
    }
}

// Answer 0 opens the client and sets it up, 2 asks for a restart, and anything else, here 7, is a
// plain failure. After a failure no further call reaches the client.
TEST_F(CompressionClientTest, WhatTheOpenAnswersDecides)
{
    struct Row {
        int result;
        BOOL open;
        BYTE restart;
        const char* logged;
        const char* calls;
    } rows[] = {
        {0, TRUE, 0, "Macara CompMode=0)", "Open\nRegisterCallBack\nSetCompressionMode(2)\n"},
        {2, FALSE, 1, "Macara req Reboot)", "Open\n"},
        {7, FALSE, 0, "Macara open failed 7)", "Open\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        // The row with answer 2 sets this flag, and the row after it expects 0.
        g_pAppData->m_bCompressionOpenFailed = 0;
        Open(row.result);
        EXPECT_EQ(row.open, Utility().m_bCompressionOpen);
        EXPECT_EQ(row.restart, g_pAppData->m_bCompressionOpenFailed);
        EXPECT_EQ(1, env.LoggedCount(row.logged));
        EXPECT_EQ(row.calls, ClientCalls());
        // A failed open leaves the client loaded until the close.
        EXPECT_TRUE(Utility().m_hCompressionClient != NULL);
        // Only an open client accepts this. It comes after the log check, because it adds calls of
        // its own.
        EXPECT_EQ(row.open ? 1 : 0, Utility().SetCompressionActive(1, 1, ""));
        Utility().CloseCompressionClient();
        // Gives up the test's own reference as well, so that the next row loads the client anew;
        // the null keeps TearDown from freeing it twice.
        FreeLibrary(m_hOwn);
        m_hOwn = NULL;
    }
    Open(0);
    ClientCalls();
    Utility().OpenCompressionClient();
    EXPECT_EQ(1, env.LoggedCount("Macara already open)"));
    // The second open is answered by the program itself, without a call to the client.
    EXPECT_EQ("", ClientCalls());
}

// Checks both directions: the calls each connection makes on the client, and the status that comes
// back from the client's thread through the pump. Each status is waited for before the next step,
// so that a late one is not taken for the answer to a later call.
TEST_F(CompressionClientTest, ConnectionsAreToldAndTheClientReportsBack)
{
    Open(0);
    ClientCalls();
    WPARAM wParam;
    LPARAM lParam;

    // A dial-up entry's name reaches the client cut to its buffer.
    std::string entry(120, 'e');
    EXPECT_EQ(1, Utility().SetCompressionActive(1, 0, entry.c_str()));
    // 120 characters go in and 99 arrive, which with the terminating zero fill 100 bytes.
    EXPECT_EQ("SetActiveConnection(0, " + entry.substr(0, 99) + ")\nBeginCompression\n", ClientCalls());
    ASSERT_TRUE(WaitForStatus(&wParam, &lParam));
    EXPECT_EQ(MAKELONG(1, 2), (DWORD)wParam);
    EXPECT_EQ(MAKELONG(0, 1), (DWORD)lParam);

    EXPECT_EQ(1, Utility().SetCompressionActive(1, 1, ""));
    // With 1 as the second argument no entry name is passed on, so the client gets a null pointer
    // and not an empty text.
    EXPECT_EQ("SetActiveConnection(1, (null))\nBeginCompression\n", ClientCalls());
    ASSERT_TRUE(WaitForStatus(&wParam, &lParam));

    // Set by hand, to show that switching compression off clears it at once, without waiting for
    // the client's report.
    m_mgr.m_bCompressionOn = 1;
    EXPECT_EQ(1, Utility().SetCompressionActive(0, 1, ""));
    EXPECT_EQ(0, m_mgr.m_bCompressionOn);
    EXPECT_EQ("EndCompression\n", ClientCalls());
    ASSERT_TRUE(WaitForStatus(&wParam, &lParam));
    // The high word was 1 after compression began and is 0 after it ended.
    EXPECT_EQ(0, HIWORD(lParam));

    // Whatever the client reports on its own.
    Hook<void(__cdecl*)(DWORD, DWORD, DWORD)>(m_hOwn, "MacaraTestFireCallback")(5, 3, 0x10001);
    ASSERT_TRUE(WaitForStatus(&wParam, &lParam));
    // The first two values travel as the low and high word of wParam, here 5 and 3. The third,
    // 0x10001, arrives as 0x10000.
    EXPECT_EQ(MAKELONG(5, 3), (DWORD)wParam);
    EXPECT_EQ(MAKELONG(0, 1), (DWORD)lParam);

    // Not while an over-the-air provisioning session runs.
    host.iotaSession = TRUE;
    EXPECT_EQ(0, Utility().SetCompressionActive(1, 1, ""));
    // The refusal comes from the program itself, before the client hears anything.
    EXPECT_EQ("", ClientCalls());
}

// Retries need a connection in use, compression not yet on and the user's switch on. They are
// counted in calls of RetryCompressionClient, so the test needs no timer.
TEST_F(CompressionClientTest, CompressionIsRetriedOnEveryTwelfthTickUntilItIsOn)
{
    Open(0);
    m_mgr.GetRasPacketObj()->Start("ZJ 1x", "#777", 1);
    // Makes the dial-up object the current connection, which gives the retry its entry name.
    m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, m_mgr.GetRasPacketObj());
    const std::string attempt = "Macara - reenable attempt";
    // Gives the number of the call on which a new attempt was logged, or -1 when none came within
    // the limit.
    auto callsUntilAttempt = [&](int limit) {
        int before = env.LoggedCount(attempt);
        for (int calls = 1; calls <= limit; ++calls) {
            Utility().RetryCompressionClient();
            if (env.LoggedCount(attempt) > before)
                return calls;
        }
        return -1;
    };
    // The counter may stand anywhere at the start, so the first attempt is only required to come
    // within twelve calls. It lines the count up, and from there the next must come on exactly the
    // twelfth.
    ASSERT_GT(callsUntilAttempt(12), 0);
    ClientCalls();
    EXPECT_EQ(12, callsUntilAttempt(12));
    EXPECT_EQ("SetActiveConnection(0, ZJ 1x)\nBeginCompression\n", ClientCalls());

    m_mgr.m_bCompressionOn = 1;
    // 24 calls cover two full rounds, so at least one attempt would have come if it were still
    // allowed.
    EXPECT_EQ(-1, callsUntilAttempt(24));
    m_mgr.m_bCompressionOn = 0;
    g_pAppData->m_prefs.m_user.m_nMacara = 0;
    EXPECT_EQ(-1, callsUntilAttempt(24));
    EXPECT_EQ("", ClientCalls());
}

}  // namespace
