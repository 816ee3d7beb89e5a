// The connection manager's automatic software-update check: once per data
// connection that has been up for more than 30 seconds, while a check is
// due, the carrier offers web updates, the user wants the monthly check and
// no update download window is open.
#include <gtest/gtest.h>

#include <functional>

#include "ConnTestEnv.h"
#include "FakeConnHost.h"
#include "app/AppData.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnPacket.h"

namespace {

// Stands in for the manager's host: the tests see a started check only through the counter, and
// nothing is downloaded.
class UpdateHost : public CFakeConnHost {
public:
    BOOL IsUpdateDownloadOpen() override { return downloadOpen; }
    void StartUpdateCheck() override { checks++; }
    BOOL downloadOpen = FALSE;
    int checks = 0;
};

class AutoUpdateTriggerTest : public ::testing::Test {
public:
    // Leaves every preference allowing a check, so that a test has to spoil just one condition to
    // see it matter.
    void SetUp() override
    {
        env.Open();
        m_mgr.SetHost(&host);
        m_mgr.Init();
        CPreferences& prefs = g_pAppData->m_prefs;
        prefs.m_global.m_nUpdateCheckReqd = 1;
        prefs.m_pri.m_bWebUpdate = 1;
        prefs.m_user.m_nAutoUpdateCheck = 1;
    }
    // The flag lives in the program's global data, not in the fixture, so it is switched off again
    // here.
    void TearDown() override { g_pAppData->m_prefs.m_pri.m_bWebUpdate = 0; }

    // A modem-originated data call, up for this long.
    void Connect(DWORD dwMilliseconds)
    {
        CObjConnPacket& packet = *m_mgr.GetPacketObj();
        packet.Start("FIFO - QNC");
        packet.SetState(4);
        // Sets the connection's age directly, so no test waits 30 seconds. State and age are in
        // place before the manager is told about the call.
        packet.SetConnectedFor(dwMilliseconds);
        m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindPacket, &packet);
    }

    // Members are destroyed in reverse order, so the manager goes before the host it points to,
    // and the environment goes last.
    CConnTestEnv env;
    UpdateHost host;
    CObjConnMgr m_mgr;
};

}  // namespace

TEST_F(AutoUpdateTriggerTest, StartsOncePerConnectionWhenEverythingAllows)
{
    // 31000 ms is just over the limit. The second call on the same connection must add nothing.
    Connect(31000);
    m_mgr.CheckAutoUpdate();
    m_mgr.CheckAutoUpdate();
    EXPECT_EQ(1, host.checks);

    // The next connection checks again.
    m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    // A call while idle must start nothing either; if it did, the final count would be 3.
    m_mgr.CheckAutoUpdate();
    Connect(31000);
    m_mgr.CheckAutoUpdate();
    EXPECT_EQ(2, host.checks);
}

TEST_F(AutoUpdateTriggerTest, StartsNothingWhenAnyConditionFails)
{
    // Each row breaks exactly one condition. The first changes no setting and fails only through
    // its age of 29000 ms.
    const struct {
        const char* name;
        std::function<void(AutoUpdateTriggerTest&)> change;
        DWORD connectedMs;
    } rows[] = {
        {"up for 30 seconds only", [](AutoUpdateTriggerTest&) {}, 29000},
        {"no check due", [](AutoUpdateTriggerTest&) { g_pAppData->m_prefs.m_global.m_nUpdateCheckReqd = 0; }, 31000},
        {"web update off", [](AutoUpdateTriggerTest&) { g_pAppData->m_prefs.m_pri.m_bWebUpdate = 0; }, 31000},
        {"no monthly check", [](AutoUpdateTriggerTest&) { g_pAppData->m_prefs.m_user.m_nAutoUpdateCheck = 0; },
         31000},
        {"download window open", [](AutoUpdateTriggerTest& t) { t.host.downloadOpen = TRUE; }, 31000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CPreferences& prefs = g_pAppData->m_prefs;
        // Restores everything the previous row may have changed; otherwise a row could pass
        // because of an earlier row's condition.
        prefs.m_global.m_nUpdateCheckReqd = 1;
        prefs.m_pri.m_bWebUpdate = 1;
        prefs.m_user.m_nAutoUpdateCheck = 1;
        host.downloadOpen = FALSE;
        host.checks = 0;
        row.change(*this);
        Connect(row.connectedMs);
        m_mgr.CheckAutoUpdate();
        EXPECT_EQ(0, host.checks);
        // Ends the connection so that the next row starts on a fresh one and its zero can't come
        // from the once-per-connection rule.
        m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
        m_mgr.CheckAutoUpdate();
    }
}
