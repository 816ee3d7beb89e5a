// The connection manager against the simulated modem: its states, the
// session reset, the idle timer, what RAS's dial reports turn into and
// the hang-up confirmation of a dial-up data call.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <tuple>

#include "ConnTestEnv.h"
#include "FakeConnHost.h"
#include "ModemTestSupport.h"
#include "app/AppData.h"
#include "resource.h"
#include "session/ConnMgrMessages.h"
#include "session/ObjConnIncoming.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnPacket.h"
#include "session/ObjConnRasPacket.h"
#include "session/ObjConnVoice.h"
#include "session/ProcNotif.h"
#include "session/ZjBackup.h"

namespace {

// Drives one connection manager through its window messages and its own methods, then compares its
// fields, its posted messages and what the recording host and dial-up layer saw with expected
// values. SendMessageA runs a handler at once, while posted work waits in the queue until
// TakePosted removes it unhandled or Dispatch lets the window handle it. Several tests walk a
// table of rows over the same manager, so a row has to put back the fields, counters and
// recordings that the one before it changed.
typedef std::tuple<UINT, WPARAM, LPARAM> Posted;

class ConnMgrTest : public ConnMgrModemTest {
protected:
    void SetUp() override
    {
        // The base set-up creates the window and calls Init, so it must run first; whatever that
        // posted or reported is then thrown away, or it would be counted in the test's first
        // check.
        ConnMgrModemTest::SetUp();
        TakePosted();
        host.TakeStateChanges();
    }

    // The messages the manager has posted to itself, taken out.
    std::vector<Posted> TakePosted()
    {
        std::vector<Posted> posted;
        MSG msg;
        // The filter takes the message numbers from UM_TICK to UM_HANGUP_NOTICE, both included. A
        // message numbered outside that range stays in the queue and is missing from the result.
        while (PeekMessageA(&msg, m_mgr.GetSafeHwnd(), UM_TICK, UM_HANGUP_NOTICE, PM_REMOVE))
            posted.emplace_back(msg.message, msg.wParam, msg.lParam);
        return posted;
    }

    // Lets the manager's window handle what waits for it.
    void Dispatch()
    {
        MSG msg;
        while (PeekMessageA(&msg, m_mgr.GetSafeHwnd(), 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }

    bool ModemCalled(const std::string& function)
    {
        std::vector<std::string> log = Control().Log();
        // The opening bracket keeps a name from matching a longer one that begins with it. The
        // search covers the modem's log since it was last cleared, so a caller clears it first to
        // ask about one step.
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.find(function + "(") != std::string::npos; });
    }

};

TEST_F(ConnMgrTest, RasDialReportsTurnIntoTheManagersMessages)
{
    const Posted dialling{UM_RAS_DIALLING, 0, 0};
    const Posted authenticating{UM_RAS_STATUS, IDS_RAS_AUTHENTICATING, 1};
    const Posted callback{UM_RAS_STATUS, IDS_RAS_CALLBACK, 0};
    // With error 0 the state alone picks the message, and states 4, 19 and 0x1000 post nothing. An
    // error wins over the state: 0x2000 posts UM_RAS_CONNECTED with error 0 but UM_RAS_ERROR with
    // 629, carrying both numbers along.
    struct Row {
        DWORD state;
        LPARAM error;
        std::vector<Posted> posted;
    } rows[] = {
        {0, 0, {dialling}},
        {1, 0, {dialling}},
        {2, 0, {dialling}},
        {3, 0, {dialling}},
        {4, 0, {}},
        {5, 0, {authenticating}},
        {6, 0, {authenticating}},
        {7, 0, {authenticating}},
        {8, 0, {callback}},
        {9, 0, {authenticating}},
        {10, 0, {authenticating}},
        {11, 0, {authenticating}},
        {12, 0, {authenticating}},
        {13, 0, {authenticating}},
        {14, 0, {Posted(UM_RAS_STATUS, IDS_RAS_AUTHENTICATED, 0)}},
        {15, 0, {callback}},
        {16, 0, {dialling}},
        {17, 0, {callback}},
        {18, 0, {authenticating}},
        {19, 0, {}},
        {0x1000, 0, {}},
        {0x2000, 0, {Posted(UM_RAS_CONNECTED, 0, 0)}},
        {0x2001, 0, {Posted(UM_RAS_DISCONNECTED, 0, 0)}},
        {14, 691, {Posted(UM_RAS_ERROR, 14, 691)}},
        {0x2000, 629, {Posted(UM_RAS_ERROR, 0x2000, 629)}},
    };
    const UINT umRasDialEvent = RegisterWindowMessageA("RasDialEvent");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.state) + " error " + std::to_string(row.error));
        // Set again for each row, since the row with state 14 and no error clears it and the later
        // rows expect to find it at 1.
        m_mgr.m_bAuthenticating = 1;
        SendMessageA(m_mgr.GetSafeHwnd(), umRasDialEvent, row.state, row.error);
        EXPECT_EQ(row.posted, TakePosted());
        // Only the report that authentication is done ends it.
        EXPECT_EQ(row.state == 14 && row.error == 0 ? 0 : 1, m_mgr.m_bAuthenticating);
    }
}

TEST_F(ConnMgrTest, NoRasReportIsTakenWhileShuttingDownOrIgnoring)
{
    const UINT umRasDialEvent = RegisterWindowMessageA("RasDialEvent");
    // Each pass raises one flag and lowers the other, so either flag alone must be enough to
    // silence the reports, with or without an error.
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run == 0 ? "shutting down" : "ignoring");
        g_pAppData->m_bShuttingDown = run == 0;
        m_mgr.m_bIgnoreRasEvents = run == 1;
        for (DWORD state : {0u, 14u, 0x2000u, 0x2001u}) {
            SendMessageA(m_mgr.GetSafeHwnd(), umRasDialEvent, state, 0);
            SendMessageA(m_mgr.GetSafeHwnd(), umRasDialEvent, state, 691);
        }
        EXPECT_TRUE(TakePosted().empty());
    }
}

TEST_F(ConnMgrTest, HangupCompletesOnlyWhenEverySideThatCameUpWentDown)
{
    // Bits 4 and 8 say that the dial-up and the modem side came up, 1 and 2 that they went down.
    // The hang-up completes when each side that came up is down, and the mask returns to 0; the
    // logged number is the mask just before. For {4, 8, 1} it is 13 and still pending, and a
    // following 2 makes it 15 and completes. In {4, 8, 2, 8} it goes 4, 12, 14, then back to 12,
    // because the modem side coming up again drops its down bit.
    struct Row {
        const char* name;
        std::vector<DWORD> bits;
        DWORD mask;
        bool completed;
        const char* logged;
    } rows[] = {
        {"dial-up side down, never up", {1}, 0, false, "CSC_ND ghost disc bit, exit"},
        {"modem side down, never up", {2}, 0, false, "CSC_ND ghost disc bit, exit"},
        {"dial-up side only", {4, 1}, 0, true, "Hangup Confirmation complete (5)!"},
        {"modem side only", {8, 2}, 0, true, "Hangup Confirmation complete (10)!"},
        {"both up, dial-up side down", {4, 8, 1}, 13, false, "Hangup pending (13)!"},
        {"both up, both down", {4, 8, 1, 2}, 0, true, "Hangup Confirmation complete (15)!"},
        {"modem side back up", {4, 8, 2, 8}, 12, false, "-- CNS connected - reset CNS hangup bit"},
        {"modem side down twice", {8, 4, 2, 8, 2, 1}, 0, true, "Hangup Confirmation complete (15)!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows that do not complete leave a mask such as 13 or 12 behind, which would count as
        // sides already up in the next row.
        m_mgr.m_dwHangupMask = 0;
        m_mgr.m_bRasBusy = 1;
        int heartbeats = host.heartbeatResets;
        // ModemCalled below would otherwise find a VyxSwitchMode call from an earlier row.
        ASSERT_TRUE(Control().ClearLog());
        for (DWORD bit : row.bits)
            m_mgr.ConfirmHangup(bit);
        EXPECT_EQ(row.mask, m_mgr.m_dwHangupMask);
        EXPECT_EQ(row.completed ? 1 : 0, host.heartbeatResets - heartbeats);
        EXPECT_EQ(row.completed ? 0 : 1, m_mgr.m_bRasBusy);
        // The completion puts the modem's switch mode back.
        EXPECT_EQ(row.completed, ModemCalled("VyxSwitchMode"));
        std::vector<Posted> posted = TakePosted();
        EXPECT_EQ(row.completed ? 1u : 0u, posted.size());
        EXPECT_TRUE(env.Logged(row.logged));
    }
}

TEST_F(ConnMgrTest, CompletedHangupEndsTheDialUpCall)
{
    CObjConnRasPacket& ras = *m_mgr.GetRasPacketObj();
    ras.Start("ZJ 1X", "#777", 1);
    ras.SetState(4);
    m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, &ras);
    m_mgr.m_nRequestedKind = 1;
    m_mgr.m_bAutoConnected = 1;
    m_mgr.m_bDormant = 1;
    // Bits 4 and then 1 make the mask 5, which completes the hang-up on the dial-up side alone.
    // Nothing is dispatched in this test, so all that is checked below happened inside
    // ConfirmHangup.
    m_mgr.ConfirmHangup(4);
    m_mgr.ConfirmHangup(1);

    EXPECT_EQ(2, ras.m_nState);
    EXPECT_EQ(1u, host.calls.size());
    EXPECT_EQ(-1, m_mgr.m_nRequestedKind);
    EXPECT_EQ(0, m_mgr.m_bAutoConnected);
    EXPECT_EQ(0, m_mgr.m_bDormant);
    EXPECT_EQ(1, m_mgr.m_bDataEnded);
    EXPECT_EQ(1, host.iotaEnded);
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 0, 0}}), host.paneStates);
    EXPECT_TRUE(env.Logged("Ketrel Leaving Dormant mode ..."));
    // The manager's state is the periodic check's to change.
    EXPECT_EQ(CObjConnMgr::StateInUse, m_mgr.GetConnState());
}

TEST_F(ConnMgrTest, WhatAHangupMustShowComesAfterTheLockIsLeft)
{
    // A link lost while authenticating gives the password text, one lost at another time the box.
    // The user ending the call and a provisioning session each silence the password text, an
    // adopted session silences the box, and provisioning alone leaves the pane untouched.
    struct Row {
        const char* name;
        BYTE authenticating, linkLost, endedByUser, syncSession;
        BOOL iotaSession;
        bool badPassword, lostBox, paneReset;
    } rows[] = {
        {"lost while authenticating", 1, 1, 0, 0, FALSE, true, false, true},
        {"link lost", 0, 1, 0, 0, FALSE, false, true, true},
        {"ended by the user", 1, 1, 1, 0, FALSE, false, false, true},
        {"adopted session", 0, 1, 0, 1, FALSE, false, false, true},
        {"provisioning", 1, 1, 0, 0, TRUE, false, false, false},
        {"plain end", 0, 0, 0, 0, FALSE, false, false, true},
    };
    g_pAppData->m_prefs.m_user.m_nWarnNetLost = 1;
    bool lockFree = true;
    host.onBox = [&] {
        // A critical section lets its owner enter again, so trying it on this thread would succeed
        // even while this thread held it. Only another thread can tell, and joining it brings the
        // answer back before the box returns.
        std::thread probe([&] {
            if (TryEnterCriticalSection(&m_mgr.m_csHangup))
                LeaveCriticalSection(&m_mgr.m_csHangup);
            else
                lockFree = false;
        });
        probe.join();
    };
    CObjConnRasPacket& ras = *m_mgr.GetRasPacketObj();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host.timedTexts.clear();
        host.callMessages.clear();
        host.paneStates.clear();
        host.mipErrors = 0;
        host.iotaSession = row.iotaSession;
        m_mgr.m_bAutoConnectSession = 1;
        m_mgr.m_bAuthenticating = row.authenticating;
        m_mgr.m_bLinkLost = row.linkLost;
        m_mgr.m_bSyncSession = row.syncSession;
        ras.Start("ZJ 1X", "#777", 1);
        ras.m_bEndedByUser = row.endedByUser;
        m_mgr.ConfirmHangup(4);
        m_mgr.ConfirmHangup(1);

        // ConfirmHangup has shown nothing yet; the text, the box and the count in mipErrors come
        // only when the window handles the posted message.
        EXPECT_TRUE(host.callMessages.empty());
        EXPECT_EQ(0, host.mipErrors);
        Dispatch();
        EXPECT_EQ(1, host.mipErrors);
        EXPECT_EQ(row.lostBox ? std::vector<std::string>{"Data connection lost.\nPlease re-connect.|1|1"}
                              : std::vector<std::string>{},
                  host.callMessages);
        EXPECT_EQ(row.badPassword ? std::vector<std::string>{"Unable to connect. Check username and password.|0|5000"}
                                  : std::vector<std::string>{},
                  host.timedTexts);
        EXPECT_EQ(row.badPassword ? 0 : 1, m_mgr.m_bAutoConnectSession);
        EXPECT_EQ(row.paneReset, !host.paneStates.empty());
        EXPECT_EQ(0, m_mgr.m_bSyncSession);
    }
    EXPECT_TRUE(lockFree);
}

TEST_F(ConnMgrTest, StateChangesRefreshTheWindowsAndTheIdleTimer)
{
    CObjConn* pObj = m_mgr.GetVoiceObj();
    // The same object is passed in with each state, but only the in-use state keeps it; the others
    // must leave m_pActiveConn null. Only the idle state starts the idle timer, and a start of 0
    // means it is not running.
    struct Row {
        int state, kind;
        bool keepsObject, idle;
    } rows[] = {
        {CObjConnMgr::StateInUse, CObjConnMgr::KindVoice, true, false},
        {CObjConnMgr::StateIdle, CObjConnMgr::KindNone, false, true},
        {CObjConnMgr::StateNoSession, CObjConnMgr::KindNone, false, false},
        {CObjConnMgr::StateFirmwareUnsuited, CObjConnMgr::KindNone, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        int menus = host.menuUpdates;
        m_mgr.SetConnState(row.state, row.kind, pObj);
        EXPECT_EQ(row.state, m_mgr.GetConnState());
        EXPECT_EQ(row.kind, m_mgr.m_nCallKind);
        EXPECT_EQ(row.keepsObject ? pObj : nullptr, m_mgr.m_pActiveConn);
        EXPECT_EQ(row.idle, m_mgr.m_dwIdleStart != 0);
        EXPECT_EQ(1, host.menuUpdates - menus);
        EXPECT_EQ(1, host.TakeStateChanges());
    }
}

TEST_F(ConnMgrTest, IdleTimerCountsFromTheLastResetOrTheAutoConnectDelay)
{
    m_mgr.ResetIdleTimer();
    EXPECT_TRUE(env.Logged("--Idle timer reset"));
    // The upper bounds in this test leave about five seconds for a slow machine between the two
    // calls.
    EXPECT_LT(m_mgr.GetIdleTime(), 5000u);

    DWORD dwStart = m_mgr.m_dwIdleStart;
    g_pAppData->m_prefs.m_user.m_nAutoConnectTimer = -1;
    m_mgr.BackdateIdleTimer();
    EXPECT_EQ(dwStart, m_mgr.m_dwIdleStart);

    g_pAppData->m_prefs.m_user.m_nAutoConnectTimer = 2;  // 10 seconds
    m_mgr.BackdateIdleTimer();
    // Backdating moves the start into the past by the whole delay, so the idle time is at once at
    // least 10000 ms.
    EXPECT_GE(m_mgr.GetIdleTime(), 10000u);
    EXPECT_LT(m_mgr.GetIdleTime(), 15000u);

    // A tick count that wrapped still gives the time since.
    m_mgr.m_dwIdleStart = GetTickCount() + 0xFFFFFFFFu - 999;
    // Adding 0xFFFFFFFF is subtracting 1 in 32 bits, so the start lies 1000 ms back. Unsigned
    // subtraction from the current count gives 1000 even when the start is the larger number.
    EXPECT_GE(m_mgr.GetIdleTime(), 1000u);
    EXPECT_LT(m_mgr.GetIdleTime(), 6000u);
}

TEST_F(ConnMgrTest, SessionResetEndsTheCallAndMakesEverythingIdle)
{
    struct Row {
        const char* name;
        int kind;
        size_t calls;  // call-log records of the ended call
        int disconnects;
    } rows[] = {
        {"modem-originated", CObjConnMgr::KindPacket, 1, 0},
        {"dial-up", CObjConnMgr::KindRasPacket, 1, 1},
        {"voice", CObjConnMgr::KindVoice, 1, 0},
    };
    // The reset reaches the notification pump through g_pProcNotif; this local one shows whether
    // its cancel flag is taken back.
    ProcNotif pump;
    g_pProcNotif = &pump;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host.calls.clear();
        dun.disconnects = 0;
        pump.m_bCancelDuringValidation = 1;
        CObjConn* pObj = NULL;
        if (row.kind == CObjConnMgr::KindPacket) {
            m_mgr.GetPacketObj()->Start("FIFO - 1x");
            m_mgr.GetPacketObj()->SetState(4);
            pObj = m_mgr.GetPacketObj();
        } else if (row.kind == CObjConnMgr::KindRasPacket) {
            m_mgr.GetRasPacketObj()->Start("ZJ 1X", "#777", 1);
            m_mgr.GetRasPacketObj()->SetState(4);
            pObj = m_mgr.GetRasPacketObj();
        } else {
            m_mgr.GetVoiceObj()->StartCall("5550123", 1, "Ann");
            m_mgr.GetVoiceObj()->SetState(4);
            pObj = m_mgr.GetVoiceObj();
        }
        m_mgr.SetConnState(CObjConnMgr::StateInUse, row.kind, pObj);
        // The fields get values that differ from what the reset must leave, such as -70 against
        // -113 and 6 against -1, so a field the reset forgets fails its check.
        m_mgr.m_nRssi = -70;
        m_mgr.m_nPrev = 6;
        m_mgr.m_nRequestedKind = 1;
        m_mgr.m_dwHangupMask = 4;
        m_mgr.m_dwCallState = 0x10;
        m_mgr.m_nCallType = 1;
        m_mgr.m_bNamValid = 0;
        m_mgr.m_cachedPwd.Set("ZJ 1X", "pw", FALSE);
        m_mgr.m_pZjBackup->m_bValid = 1;
        // A ring still going on during the reset adds a missed-call record of its own, so
        // host.calls ends up with two records for each row.
        m_mgr.GetIncomingObj()->m_bRinging = 1;
        int menus = host.menuUpdates;
        // Drops the change just reported by SetConnState, so the two counted below come from the
        // reset alone.
        host.TakeStateChanges();

        EXPECT_TRUE(m_mgr.ResetSession(TRUE));
        // The ringing call is logged as missed, before the ended call.
        ASSERT_EQ(row.calls + 1, host.calls.size());
        EXPECT_EQ(2u, host.calls[0].dwDirection);
        EXPECT_EQ(row.disconnects, dun.disconnects);
        EXPECT_EQ(CObjConnMgr::StateSessionOpened, m_mgr.GetConnState());
        EXPECT_EQ(CObjConnMgr::KindNone, m_mgr.m_nCallKind);
        EXPECT_EQ(nullptr, m_mgr.m_pActiveConn);
        // The state went through SetConnState like every other change.
        EXPECT_EQ(1, host.menuUpdates - menus);
        // One for the state, one for the ring taken off the display.
        EXPECT_EQ(2, host.TakeStateChanges());
        EXPECT_EQ(-113, m_mgr.m_nRssi);
        EXPECT_EQ(-1, m_mgr.m_nPrev);
        EXPECT_EQ(-1, m_mgr.m_nRequestedKind);
        EXPECT_EQ(-1, m_mgr.m_nDunSetupState);
        EXPECT_EQ(0u, m_mgr.m_dwHangupMask);
        EXPECT_EQ(0u, m_mgr.m_dwCallState);
        EXPECT_EQ(0xFFFFu, m_mgr.m_nCallType);
        EXPECT_EQ(1, m_mgr.m_bNamValid);
        EXPECT_EQ(0u, m_mgr.m_dwIdleStart);
        EXPECT_EQ(0, m_mgr.m_pZjBackup->m_bValid);
        EXPECT_FALSE(m_mgr.GetIncomingObj()->IsRinging());
        CString key("ZJ 1X"), password;
        EXPECT_FALSE(m_mgr.m_cachedPwd.Lookup(key, password, FALSE, FALSE));
        EXPECT_EQ(0, pump.m_bCancelDuringValidation);
    }
    g_pProcNotif = NULL;
}

TEST_F(ConnMgrTest, CallObjectsAreMadeOnce)
{
    CObjConnVoice* pVoice = m_mgr.GetVoiceObj();
    ASSERT_NE(nullptr, pVoice);
    ASSERT_NE(nullptr, m_mgr.GetCallObj());
    // The set-up has called Init already. A second call must keep the objects, since pointers
    // handed out earlier, like pVoice, are expected to stay good.
    m_mgr.Init();
    EXPECT_EQ(pVoice, m_mgr.GetVoiceObj());
    EXPECT_EQ(&m_mgr, g_pConnMgr.load());
}

}  // namespace
