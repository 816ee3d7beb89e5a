// The connection manager's tick: the Connect button after a data call,
// the auto-connect cadence, the watch over a dial-up call (RAS side, modem
// side, inactivity), the adoption of a dial-up session a call became, a
// modem-originated call from its start to its end, and a pending exit.
#include <gtest/gtest.h>

#include <iphlpapi.h>

#include "ConnTestEnv.h"
#include "app/AppData.h"
#include "app/ModemAdapter.h"
#include "app/Utility.h"
#include "resource.h"
#include "session/ConnMgrMessages.h"
#include "session/ObjConnCall.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnPacket.h"
#include "session/ObjConnRasPacket.h"
#include "session/ObjConnVoice.h"

namespace {

// The address IP Helper gives the modem's adapter; empty: no adapter.
std::string g_adapterAddress;

// Drives the connection manager one tick at a time and checks the outcome in the host's records,
// the log, the posted messages and the manager's own fields. A test puts a call object into a
// state, hands it to SetConnState and then changes what the surroundings report: the dial-up layer
// for the RAS side, the manager's masks for the modem side, FakeAdapters for the address, and
// shifted times for delays. Many checks count log lines rather than look for one, because an
// action must happen once however many ticks follow.
DWORD WINAPI FakeAdapters(PIP_ADAPTER_INFO pInfo, PULONG pSize)
{
    if (g_adapterAddress.empty())
        return ERROR_NO_DATA;
    // Callers of GetAdaptersInfo may ask first with no buffer or a small one; they get the needed
    // size and ask again.
    if (!pInfo || *pSize < sizeof(IP_ADAPTER_INFO)) {
        *pSize = sizeof(IP_ADAPTER_INFO);
        return ERROR_BUFFER_OVERFLOW;
    }
    // Zeroing also leaves the Next pointer null, so the list ends after this one adapter.
    memset(pInfo, 0, sizeof *pInfo);
    lstrcpynA(pInfo->Description, kModemAdapterDescription, sizeof pInfo->Description);
    lstrcpynA(pInfo->IpAddressList.IpAddress.String, g_adapterAddress.c_str(),
              sizeof pInfo->IpAddressList.IpAddress.String);
    return ERROR_SUCCESS;
}

class PeriodicCheckTest : public CallModemTest {
protected:
    void SetUp() override
    {
        CallModemTest::SetUp();
        m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
        // Tests of the inactivity hang-up set this to 1 themselves, which stands for one minute.
        g_pAppData->m_prefs.m_user.m_nCscDiscon = 0;
        CConnTestEnv::SetClock(9, 0, 0);
    }
    void TearDown() override
    {
        // The hook is static and would otherwise stay in place for the tests that follow.
        CUtility::s_pfnGetAdaptersInfo = NULL;
        CallModemTest::TearDown();
    }

    CObjConnRasPacket& Ras() { return *m_mgr.GetRasPacketObj(); }
    CObjConnPacket& Packet() { return *m_mgr.GetPacketObj(); }

    // A dial-up call in the given object state, as the dial and RAS leave it.
    void DialUpCall(int nState)
    {
        // The tests pass 3 for a dial still under way and 4 for a connected call.
        Ras().Start("ZJ 1x", "#777", 1);
        Ras().SetState(nState);
        m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, &Ras());
    }
    // Ticks until the text is logged once more; the ticks it took.
    int TicksUntilLoggedAgain(const std::string& text, int limit)
    {
        // Comparing with the count so far keeps older lines with the same text from ending the
        // wait. The result is -1 when the limit passes without a new line.
        int before = env.LoggedCount(text);
        for (int ticks = 1; ticks <= limit; ++ticks) {
            Tick();
            if (env.LoggedCount(text) > before)
                return ticks;
        }
        return -1;
    }
    int PostedToSelf(UINT message)
    {
        int count = 0;
        MSG msg;
        // The messages are taken out without being dispatched, so the manager does not act on them
        // and the next call counts only new ones.
        while (PeekMessageA(&msg, m_mgr.GetSafeHwnd(), message, message, PM_REMOVE))
            count++;
        return count;
    }
};

TEST_F(PeriodicCheckTest, ConnectButtonComesBackOnTheFourthTickAfterADataCall)
{
    // A cycle first, so that the check's own count starts from nothing.
    m_mgr.m_bDataEnded = 1;
    while (m_mgr.m_bDataEnded)
        Tick();
    for (int setup : {1, 0}) {
        SCOPED_TRACE(setup);
        m_mgr.m_nDunSetupState = setup;
        host.paneStates.clear();
        m_mgr.m_bDataEnded = 1;
        for (int i = 0; i < 4; ++i)
            Tick();
        // Four ticks give three reports with the button disabled. The fourth tick adds one that
        // enables it only when the setup state is 1; with 0 it adds none, but the flag is cleared
        // in both cases.
        std::vector<std::vector<int>> expected(3, std::vector<int>{0, 0, 0});
        if (setup == 1)
            expected.push_back({0, 1, 0});
        EXPECT_EQ(expected, host.paneStates);
        EXPECT_EQ(0, m_mgr.m_bDataEnded);
    }
}

TEST_F(PeriodicCheckTest, AutoConnectIsTriedAfterItsDelayOfIdleTicks)
{
    const std::string tried = "AutoConn exit - not ready";
    g_pAppData->m_prefs.m_user.m_nAutoConnectTimer = 1;  // 5 s
    // Where the manager's idle count stands is not known here, so the first wait only brings the
    // test in step with it.
    ASSERT_GT(TicksUntilLoggedAgain(tried, 11), 0);
    // 5 s in 10 ticks means half a second per tick. The limit of 11 leaves one tick to spare, so a
    // try that is one late shows as 11 and not as -1.
    EXPECT_EQ(10, TicksUntilLoggedAgain(tried, 11));
    EXPECT_EQ(10, TicksUntilLoggedAgain(tried, 11));
    g_pAppData->m_prefs.m_user.m_nAutoConnectTimer = 9;  // no delay known: every tick
    EXPECT_EQ(1, TicksUntilLoggedAgain(tried, 11));
    EXPECT_EQ(1, TicksUntilLoggedAgain(tried, 11));
    // Not while a call is up.
    m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindCall, m_mgr.GetCallObj());
    // The timer value still in force tries on every idle tick, so three ticks without a try are
    // enough to show that the call holds it back.
    EXPECT_EQ(-1, TicksUntilLoggedAgain(tried, 3));
}

TEST_F(PeriodicCheckTest, DialUpDialIsAskedAboutOnlyAfterThreeSeconds)
{
    DialUpCall(3);
    dun.alive = 1;
    dun.aliveState = 0x2000;
    m_mgr.m_bAuthenticating = 1;
    Tick();
    EXPECT_EQ(0, dun.aliveQueries);
    EXPECT_EQ(0, PostedToSelf(UM_RAS_CONNECTED));

    // RAS completed the connection without saying so.
    Ras().m_dwDialTick = GetTickCount() - 3001;
    Tick();
    EXPECT_EQ(1, PostedToSelf(UM_RAS_CONNECTED));
    EXPECT_EQ(0, m_mgr.m_bAuthenticating);

    // RAS no longer knows the dial: it is ended once.
    dun.alive = 0;
    Tick();
    // A second tick with RAS still down must not end the call again, so the counts below stay at
    // 1.
    Tick();
    EXPECT_EQ(1, env.LoggedCount("RAS down! Disconnecting.."));
    EXPECT_EQ(1, env.LoggedCount("DataCall_End (user?0)"));
    EXPECT_EQ(1, Ras().m_bDisconnectIssued);
}

TEST_F(PeriodicCheckTest, ConnectedDialUpCallIsWatchedOnBothSides)
{
    struct Row {
        const char* name;
        // Runs after the loop has put the common state back, so a row names only what differs from
        // a healthy call.
        std::function<void(CObjConnMgr&, CFakeDun&)> setUp;
        const char* logged;  // once, however many ticks follow
        BYTE linkLost;
        BYTE idleFlag;
    } rows[] = {
        {"RAS lost the link", [](CObjConnMgr&, CFakeDun& dun) { dun.alive = 0; }, "RAS down! Disconnecting MDM..",
         0, 0},
        {"the modem dropped its call under the link", [](CObjConnMgr& mgr, CFakeDun&) { mgr.m_dwHangupMask = 0xE; },
         "MDM down! Disconnecting RAS..", 1, 0},
        {"modem side up, modem call gone",
         [](CObjConnMgr& mgr, CFakeDun&) {
             mgr.m_dwHangupMask = 0xC;
             mgr.m_dwCallState = 0;
         },
         "MDM down! Disconnecting RAS..", 1, 0},
        {"a minute without traffic",
         [](CObjConnMgr& mgr, CFakeDun&) {
             g_pAppData->m_prefs.m_user.m_nCscDiscon = 1;
             // The last activity is moved back rather than the clock forward; exactly 60 seconds
             // already meet the one-minute setting.
             mgr.GetRasPacketObj()->m_timeLastActivity = CObjConn::s_pfnGetCurrentTime() - CTimeSpan(60);
         },
         "InActivity elapsed, Disconnect...", 0, 1},
        // The link then goes as the inactivity's own hang-up ends it: that
        // hang-up is not started a second time.
        {"a quiet link that RAS then lost",
         [](CObjConnMgr& mgr, CFakeDun& dun) {
             g_pAppData->m_prefs.m_user.m_nCscDiscon = 1;
             mgr.GetRasPacketObj()->m_timeLastActivity = CObjConn::s_pfnGetCurrentTime() - CTimeSpan(60);
             dun.alive = 0;
         },
         "InActivity elapsed, Disconnect...", 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DialUpCall(4);
        // The row before left its liveness answer, masks and flags behind; these lines restore a
        // call that is up on both sides.
        dun.alive = 1;
        m_mgr.m_dwHangupMask = 0;
        m_mgr.m_dwCallState = 0x40;
        m_mgr.m_bLinkLost = 0;
        g_pAppData->m_prefs.m_user.m_nCscDiscon = 0;
        row.setUp(m_mgr, dun);
        // The log runs on across the rows, and some rows expect the same text, so each row
        // compares with the counts at its own start.
        int ended = env.LoggedCount("DataCall_End (user?0)");
        int logged = env.LoggedCount(row.logged);
        // Enough ticks for two liveness queries.
        for (int i = 0; i < 45; ++i)
            Tick();
        EXPECT_EQ(logged + 1, env.LoggedCount(row.logged));
        EXPECT_EQ(ended + 1, env.LoggedCount("DataCall_End (user?0)"));
        EXPECT_EQ(row.linkLost, m_mgr.m_bLinkLost);
        EXPECT_EQ(row.idleFlag, Ras().m_bIdleDisconnect);
        // Finishes the call in place of RAS. One more tick must then bring the manager back to
        // idle, which the next row needs.
        Ras().End("", FALSE);
        Tick();
        EXPECT_EQ(CObjConnMgr::StateIdle, m_mgr.GetConnState());
    }
}

TEST_F(PeriodicCheckTest, QuietDialUpCallIsKeptWhileTheDataCallIsDormant)
{
    g_pAppData->m_prefs.m_pri.m_bDormancy = 1;
    g_pAppData->m_prefs.m_user.m_nCscDiscon = 1;
    DialUpCall(4);
    // Ten minutes of quiet are far beyond the one-minute setting, so it is dormancy that holds the
    // hang-up back.
    Ras().m_timeLastActivity = CObjConn::s_pfnGetCurrentTime() - CTimeSpan(600);
    // 0x40 is the call state of the connected rows above; with 0x4000 added and m_bDormancy on,
    // the call counts as dormant.
    m_mgr.m_dwCallState = 0x40 | 0x4000;
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(0, env.LoggedCount("InActivity elapsed"));
    EXPECT_EQ(0, Ras().m_bDisconnectIssued);
}

TEST_F(PeriodicCheckTest, CallTheModemSetUpBecomesTheDialUpSessionItTurnedInto)
{
    m_mgr.GetCallObj()->Start(2);
    m_mgr.GetCallObj()->SetState(4);
    m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindCall, m_mgr.GetCallObj());
    // A filled entry name makes the dial-up layer report an active connection; with an empty one
    // it reports none.
    dun.activeEntry = "ZJ 1x";
    dun.activeState = 0x2000;
    // The change need not come on the first tick. The loop stops once the kind has changed and
    // gives up after four ticks, and the check below then fails.
    for (int i = 0; i < 4 && m_mgr.m_nCallKind == CObjConnMgr::KindCall; ++i)
        Tick();
    EXPECT_EQ(CObjConnMgr::KindRasPacket, m_mgr.m_nCallKind);
    EXPECT_EQ(1, m_mgr.m_bSyncSession);
    EXPECT_TRUE(env.Logged("Syncing DUN session..."));
    EXPECT_STREQ("ZJ 1x", Ras().m_strEntry);
    EXPECT_EQ(CObjConnMgr::HangupRasUp, m_mgr.m_dwHangupMask);
    ASSERT_FALSE(host.paneModes.empty());
    EXPECT_EQ(1, host.paneModes.back());
}

TEST_F(PeriodicCheckTest, ModemOriginatedCallFromItsStartToItsEnd)
{
    CUtility::s_pfnGetAdaptersInfo = FakeAdapters;
    // The adapter is there but has no address yet: the query succeeds, and the tick must still go
    // on waiting.
    g_adapterAddress = "0.0.0.0";
    g_pAppData->m_prefs.m_pri.m_bDormancy = 0;

    // What the data-call start does for a call the modem originates.
    m_mgr.m_nRequestedKind = CObjConnMgr::KindPacket;
    Packet().Start("ZJ 1x");
    VYX_ZJ_CONNECT request = {sizeof(VYX_ZJ_CONNECT), 1, 0};
    ASSERT_EQ(VYX_RC_OK, VyxZjConnect(request, 1000));
    // The request only starts the call. The manager learns of its progress from messages, so both
    // waits pump them until the kind and then the call-state bit have arrived.
    ASSERT_TRUE(PumpUntil([&] { return m_mgr.m_nCallKind == CObjConnMgr::KindPacket; }));
    ASSERT_TRUE(PumpUntil([&] { return (m_mgr.m_dwCallState & 0x04) != 0; }));
    // The link runs (PPP phase 8).
    Packet().SetState(4);

    Tick();
    EXPECT_EQ(1, env.LoggedCount("Waiting for IP..."));
    // Nothing is reported to the compression client before there is an address; the report and the
    // pane update follow on the tick that finds one.
    EXPECT_TRUE(host.compression.empty());
    g_adapterAddress = "10.64.1.2";
    Tick();
    EXPECT_STREQ("10.64.1.2", Packet().m_strIp);
    EXPECT_EQ(std::vector<std::string>{"0|1|"}, host.compression);  // "Macara" is off
    EXPECT_EQ((std::vector<int>{2, 1, 0}), host.paneStates.back());
    Tick();
    EXPECT_EQ(1, env.LoggedCount("Waiting for IP..."));

    // A minute without traffic: the modem is told to end the call, once.
    g_pAppData->m_prefs.m_user.m_nCscDiscon = 1;
    CConnTestEnv::SetClock(9, 1, 0);
    // Counted back from 9:01:00, 61 seconds give 8:59:59, one second more than the minute allowed.
    Packet().m_timeLastActivity = CObjConn::s_pfnGetCurrentTime() - CTimeSpan(61);
    Tick();
    // The call is still ending during this tick, and the command must not go out a second time.
    Tick();
    EXPECT_EQ(1u, ModemCalls("VyxSetCallDisconnectCmd").size());
    EXPECT_EQ(1, env.LoggedCount("Auto-disconnecting call.."));

    ASSERT_TRUE(PumpUntil([&] {
        // The end of the call needs both the modem's messages and the manager's ticks, so each
        // round of the wait adds a tick to the pumping.
        Tick();
        return m_mgr.GetConnState() == CObjConnMgr::StateIdle;
    }));
    // The whole call leaves a single log record, under the entry name that was given to Start.
    ASSERT_EQ(1u, host.calls.size());
    EXPECT_EQ(0u, host.calls[0].dwCallType);
    EXPECT_EQ(1u, host.calls[0].dwDirection);
    EXPECT_STREQ("ZJ 1x", host.calls[0].strName);
}

TEST_F(PeriodicCheckTest, ExitIsCompletedOnTheTickAfterTheStateSteps)
{
    g_pAppData->m_bExiting = 1;
    // The voice call has already ended, so one tick has to bring the manager to idle and complete
    // the exit as well.
    m_mgr.GetVoiceObj()->m_nState = CObjConnVoice::StateEnded;
    m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindVoice, m_mgr.GetVoiceObj());
    Tick();
    EXPECT_EQ(CObjConnMgr::StateIdle, m_mgr.GetConnState());
    EXPECT_EQ(1, host.endSessions);
    EXPECT_TRUE(env.Logged("PostMessage(UM_QUERYENDSESSION)"));
    // The flag is in global data, so it is put back for later tests. A failed EXPECT does not end
    // the test, so this line is still reached.
    g_pAppData->m_bExiting = 0;
}

}  // namespace
