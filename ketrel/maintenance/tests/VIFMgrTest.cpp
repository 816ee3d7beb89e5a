// The version check against the canned server: the result posted to the
// window that asked, the update address, and what it records in the
// global preferences (in memory and in the registry).
#include <gtest/gtest.h>

#include <time.h>

#include "HttpTestServer.h"
#include "MaintenanceTestEnv.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "maintenance/VIFMgr.h"

using namespace maintest;

namespace {

// Runs the version manager held in g_pAppData against a canned HTTP server, with a plain window as
// the asker. SetUp starts the server, creates the manager's window if it has none yet and puts the
// stored preferences into a known state. A test then picks an address, calls StartCheck and pumps
// messages in WaitForResult until the posted result turns up. The fixture does not make the
// manager, so what a test relies on has to be set through ResetState, UseUrl or InstallLocal.
const char kGlobalKey[] = "Software\\Corvane Inc\\ZJ Vesta\\Generic\\Ketrel\\Global";

DWORD RegistryDword(const char* name)
{
    // The return code is not looked at: a missing value leaves this marker in place, which matches
    // neither the 0 nor the 1 that the tests expect.
    DWORD value = 0xDEADBEEF, size = sizeof value;
    RegGetValueA(HKEY_CURRENT_USER, kGlobalKey, name, RRF_RT_REG_DWORD, NULL, &value, &size);
    return value;
}

// posted tells a timeout from a real result of 0, since result is 0 in both cases.
struct CheckResult {
    bool posted = false;
    int result = 0;
    LPARAM cookie = 0;
};

class VIFMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start());
        CVIFMgr& mgr = *g_pAppData->m_vifMgr;
        if (!mgr.GetSafeHwnd()) {
            ASSERT_TRUE(mgr.Create(NULL, "", WS_CHILD, CRect(0, 0, 0, 0), CWnd::GetDesktopWindow(), 643));
        }
        m_owner.Attach(MakeOwnerWindow());
        m_folder = ProgramFolder();
        ResetState();
    }
    void ResetState()
    {
        DeleteFileA((m_folder + "bin2\\build.vif").c_str());
        CPreferences& prefs = g_pAppData->m_prefs;
        // 1000 lies far before the present time and 1 means a check is due, so a recorded check
        // (time now, 0) differs from an untouched state in both values. Saving them brings the
        // registry into line with memory.
        prefs.m_global.m_nLastUpdateCheck = 1000;
        prefs.m_global.m_nUpdateCheckReqd = 1;
        prefs.SaveGlobalPrefs();
    }
    // Detach takes the handle out of m_owner first, so the CWnd destructor has no window left to
    // destroy.
    void TearDown() override { DestroyWindow(m_owner.Detach()); }

    void SetServerVif(const std::string& image) { m_server.SetReply("/zj/build.vif", {200, image}); }
    void UseUrl(const std::string& url) { g_pAppData->m_prefs.m_pri.m_strUpdateUrl = url.c_str(); }
    void InstallLocal(const std::string* image)
    {
        std::string path = m_folder + "build.vif";
        if (image)
            ASSERT_TRUE(WriteWholeFile(path, *image));
        else
            DeleteFileA(path.c_str());
        // The load runs in both cases: with no file it has to fail, and it replaces what the
        // manager kept from the row before.
        EXPECT_EQ(image != nullptr, g_pAppData->m_vifMgr->LoadLocalVIF(path.c_str()) != FALSE);
    }

    // Runs the window's messages until the result reaches the owner.
    CheckResult WaitForResult(DWORD timeoutMs = 20000)
    {
        CheckResult seen;
        DWORD start = GetTickCount();
        // The unsigned difference stays right when the tick count wraps to zero.
        while (GetTickCount() - start < timeoutMs) {
            MSG msg;
            // The NULL filter takes messages for every window of this thread, so those for the
            // manager's window are dispatched while the test waits. The result itself is caught
            // before dispatch.
            if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                if (msg.hwnd == m_owner.GetSafeHwnd() && msg.message == UM_VIF_CHECK_RESULT) {
                    seen.posted = true;
                    seen.result = (int)msg.wParam;
                    seen.cookie = msg.lParam;
                    return seen;
                }
                DispatchMessageA(&msg);
                continue;
            }
            // Sleeps until a message comes or 50 ms pass, so the time limit is looked at even when
            // nothing arrives.
            MsgWaitForMultipleObjects(0, NULL, FALSE, 50, QS_ALLINPUT);
        }
        return seen;
    }

    HttpTestServer m_server;
    CWnd m_owner;
    std::string m_folder;
};

}  // namespace

TEST_F(VIFMgrTest, ComparesInstalledAndServerPackages)
{
    std::string local12 = MakeVif(VifIni(12, "http://old/u.exe"));
    std::string local13 = MakeVif(VifIni(13, "http://old/u.exe"));
    std::string server13 = MakeVif(VifIni(13, "http://updates.example/zj/update.exe"));
    // Package 99 would beat the installed 12 if the file were accepted, so result 0 and an empty
    // address show that it was refused.
    std::string badCrc = MakeVif(VifIni(99, "http://bad/u.exe"), true);
    // Result 1 means the server's package is higher than the installed one. No installed file
    // counts as package 0, so 13 is newer; with 13 on both sides the result is 0, yet the address
    // is still taken from the server's file.
    const struct {
        const char* name;
        const std::string* local;
        const std::string* server;
        int result;
        DWORD localPackage;
        const char* url;
    } rows[] = {
        {"12 then 13", &local12, &server13, 1, 12, "http://updates.example/zj/update.exe"},
        {"13 and 13", &local13, &server13, 0, 13, "http://updates.example/zj/update.exe"},
        {"none installed", nullptr, &server13, 1, 0, "http://updates.example/zj/update.exe"},
        {"server file with a bad CRC", &local12, &badCrc, 0, 12, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ResetState();
        InstallLocal(row.local);
        EXPECT_EQ(row.localPackage, g_pAppData->m_vifMgr->GetLocalPackage());
        SetServerVif(*row.server);
        UseUrl(m_server.Url("/zj/build.vif"));
        // Taken before the check starts, so the recorded time cannot be lower than this.
        time_t before = time(NULL);
        g_pAppData->m_vifMgr->StartCheck(&m_owner, 1);
        CheckResult seen = WaitForResult();
        ASSERT_TRUE(seen.posted);
        EXPECT_EQ(row.result, seen.result);
        EXPECT_EQ(1, seen.cookie);
        CString url;
        g_pAppData->m_vifMgr->GetUpdateUrl(&url);
        EXPECT_STREQ(row.url, url);
        EXPECT_FALSE(g_pAppData->m_vifMgr->IsBusy());
        const GlobalPrefs& global = g_pAppData->m_prefs.m_global;
        EXPECT_GE(global.m_nLastUpdateCheck, (int)before);
        EXPECT_EQ(0, global.m_nUpdateCheckReqd);
        EXPECT_EQ((DWORD)global.m_nLastUpdateCheck, RegistryDword("Last Update Check"));
        EXPECT_EQ(0u, RegistryDword("Update Check Reqd"));
    }
}

TEST_F(VIFMgrTest, AConnectionErrorLeavesTheCheckDue)
{
    // Nothing is expected to listen on port 1, so the connection itself fails. Result -1 must
    // leave 1000 and 1 as ResetState set them.
    UseUrl("http://127.0.0.1:1/zj/build.vif");
    g_pAppData->m_vifMgr->StartCheck(&m_owner, 0);
    CheckResult seen = WaitForResult();
    ASSERT_TRUE(seen.posted);
    EXPECT_EQ(-1, seen.result);
    EXPECT_EQ(0, seen.cookie);
    EXPECT_EQ(1000, g_pAppData->m_prefs.m_global.m_nLastUpdateCheck);
    EXPECT_EQ(1, g_pAppData->m_prefs.m_global.m_nUpdateCheckReqd);
    EXPECT_EQ(1u, RegistryDword("Update Check Reqd"));
}

TEST_F(VIFMgrTest, AReadErrorRecordsTheCheck)
{
    // The server answers here but was given no reply for this path. Unlike -1, result -2 counts as
    // a check made.
    UseUrl(m_server.Url("/nothing-here"));
    g_pAppData->m_vifMgr->StartCheck(&m_owner, 1);
    CheckResult seen = WaitForResult();
    ASSERT_TRUE(seen.posted);
    EXPECT_EQ(-2, seen.result);
    EXPECT_EQ(0, g_pAppData->m_prefs.m_global.m_nUpdateCheckReqd);
    EXPECT_NE(1000, g_pAppData->m_prefs.m_global.m_nLastUpdateCheck);
}

TEST_F(VIFMgrTest, ASecondCheckDuringACheckPostsNothingMore)
{
    // The padding goes out 1000 bytes at a time with 30 ms pauses, which stretches the reply to
    // about 0.6 s and leaves room for the second StartCheck.
    CannedReply slow{200, MakeVif(VifIni(40, "http://x/u.exe") + std::string(20000, ';'))};
    slow.chunkSize = 1000;
    slow.pauseMs = 30;
    m_server.SetReply("/zj/build.vif", slow);
    UseUrl(m_server.Url("/zj/build.vif"));
    CVIFMgr& mgr = *g_pAppData->m_vifMgr;
    mgr.StartCheck(&m_owner, 0);
    ASSERT_TRUE(uitest::WaitUntil([&] { return mgr.IsBusy(); }));
    mgr.StartCheck(&m_owner, 1);
    CheckResult first = WaitForResult();
    ASSERT_TRUE(first.posted);
    EXPECT_EQ(0, first.cookie);
    // The first result carried cookie 0, that of the first call. The further wait gives a second
    // result time to show up, and the request count proves that the second call never reached the
    // server.
    EXPECT_FALSE(WaitForResult(1500).posted);
    EXPECT_EQ(1u, m_server.Requests().size());
}

TEST_F(VIFMgrTest, ARefusedAddressPostsNothing)
{
    for (const char* url : {"", "ftp://host/build.vif"}) {
        SCOPED_TRACE(url);
        UseUrl(url);
        g_pAppData->m_vifMgr->StartCheck(&m_owner, 1);
        EXPECT_FALSE(WaitForResult(1000).posted);
        EXPECT_FALSE(g_pAppData->m_vifMgr->IsBusy());
    }
}
