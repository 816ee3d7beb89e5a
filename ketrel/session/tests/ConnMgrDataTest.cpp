// The connection manager's own messages, auto-connect, switch mode, exit
// and the calls the modem originates itself, against the simulated modem.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>

#include "ConnTestEnv.h"
#include "FakeConnHost.h"
#include "MessageSequence.h"
#include "ModemTestSupport.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "config/DatMIP.h"
#include "config/DatMIPStore.h"
#include "resource.h"
#include "session/CallNotifMessages.h"
#include "session/ObjConnCall.h"
#include "session/ConnMgrMessages.h"
#include "session/DunLayer.h"
#include "session/ModemCallbackGate.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnPacket.h"
#include "session/ObjConnRasPacket.h"
#include "session/ProcNotif.h"

namespace {

// SetUp() makes these two names the program's 1x and QNC entries, so the name passed to
// DataCall_Start() decides which kind of data call a test asks for.
const char k1xEntry[] = "ZJ 1X (High-Speed)";
const char kQncEntry[] = "Quick Net Connect";

// Kept at file level because the sound hook is a plain function pointer and can carry no test
// object. It outlives a test, so whoever uses it clears it first.
std::vector<std::string> s_sounds;

// Has the signature of PlaySoundA so that it can stand in CUtility::s_pfnPlaySound, and returns
// TRUE so that the caller sees a sound that played.
BOOL WINAPI RecordSound(LPCSTR lpszSound, HMODULE, DWORD)
{
    // PlaySound accepts NULL as the request to stop a sound, and a std::string must not be built
    // from a null pointer.
    if (lpszSound)
        s_sounds.push_back(lpszSound);
    return TRUE;
}

// The fixture starts each test with an idle manager in service and no warnings wanted by the user.
// A test then changes just what it is about and reads the result from the manager's fields, the
// fake host, the dial-up layer's counters or the two logs.
class ConnMgrDataTest : public ConnMgrModemTest {
protected:
    void SetUp() override
    {
        // The base goes first, so that the values below replace whatever it set.
        ConnMgrModemTest::SetUp();
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        pri.m_str1xEntryName = k1xEntry;
        pri.m_strQncEntryName = kQncEntry;
        UserPrefs& user = g_pAppData->m_prefs.m_user;
        // With the three user warnings at 0, DataCall_Start() is not held up by a box in tests
        // that are not about boxes.
        user.m_nWarn1xRttUse = 0;
        user.m_nWarnQncUse = 0;
        user.m_nCallGuard = 0;
        m_mgr.m_bInService = 1;
        m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
        // Without this mark the first NewLog() of a test would also return what set-up wrote.
        m_logMark = env.Log().size();
    }

    // The log written since the last call.
    std::string NewLog()
    {
        std::string log = env.Log();
        // substr() throws when its start lies past the end, so a log that has become shorter than
        // the mark yields an empty string instead.
        std::string added = log.substr(std::min(m_logMark, log.size()));
        // The mark moves even when the caller drops the result, so a bare NewLog() discards what
        // came before. With the mark at 100 and a log of 140 characters, the call returns 40 and
        // leaves the mark at 140.
        m_logMark = log.size();
        return added;
    }

    // Looks through the modem's log since the last ClearLog(). The added parenthesis makes the
    // name end there, so a longer name that merely begins with it does not match. An earlier call
    // still counts, so tests clear the log before asking about the same function again.
    bool ModemCalled(const std::string& function)
    {
        std::vector<std::string> log = Control().Log();
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.find(function + "(") != std::string::npos; });
    }

    // Lets the manager's window handle what waits for it until done().
    bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
    {
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps: a start of
        // 0xFFFFFFF0 and a present of 0x10 give 32 ms.
        DWORD start = GetTickCount();
        for (;;) {
            MSG msg;
            // A NULL window takes messages for every window of this thread, timers included. The
            // queue is emptied before done() is asked, so done() sees the effect of the handlers.
            while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            // Tested ahead of the time limit, so the condition is looked at once more after the
            // last messages and at least once even with a limit of 0.
            if (done())
                return true;
            if (GetTickCount() - start > timeoutMs)
                return false;
            // Waits without handles: a message ends the wait early, and otherwise 20 ms pass. The
            // short limit matters for conditions that read the modem's state, which can change
            // without a message to this thread.
            MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
        }
    }

    // Compares whole entries, so the caller has to pass the text with its suffix, as in
    // "Quiet|0|5000".
    bool Shown(const std::string& text)
    {
        return std::find(host.timedTexts.begin(), host.timedTexts.end(), text) != host.timedTexts.end();
    }

    // Profile 1 active with this enable flag, read into a profile cache of
    // the program's kind that the manager reads; when the active profile
    // cannot be read, neither the load nor the gate reads it.
    void UseModemProfiles(CObjConnMgr& mgr, CAppData& app, const char* enabled, bool readable)
    {
        // Both preferences are needed for the auto-connect gate to look at the active profile; the
        // row loop sets them back to 0 before each row.
        app.m_prefs.m_pri.m_bMobileIp = 1;
        app.m_prefs.m_pri.m_bDataProvisioning = 1;
        ASSERT_TRUE(Control().Set("mip1.nai", "ann@corp.example"));
        ASSERT_TRUE(Control().Set("mip1.enabled", enabled));
        ASSERT_TRUE(Control().Set("mip.activeProfile", "1"));
        // The fault has code 1 and covers ten calls, so a repeated read fails as well as the
        // first.
        if (!readable) {
            ASSERT_TRUE(Control().Fail("VyxPstGetDsMipActiveProf", 1, 10));
        }
        // An empty pause function makes any wait the cache asks for through it take no time.
        m_mipCache.SetPause([](DWORD) {});
        // Loading comes after the modem's values and the fault are set, because the cache would
        // otherwise hold the profile of an earlier row.
        m_mipCache.Load(false);
        mgr.SetMipStore(&m_mip);
    }

    // Length of the part of the log that NewLog() has already handed out.
    size_t m_logMark = 0;
    // Must stay declared before m_mip, which is built on its address; members are destroyed in
    // reverse order, so the store goes before the cache it points to.
    CDatMIP m_mipCache;
    CDatMIPStore m_mip{&m_mipCache};
};

// Each row starts from a state in which every gate is open and then closes or changes one thing,
// so a refusal can be put down to that one change. A new gate needs its open value in the reset
// block of the loop, or the rows will influence each other.
TEST_F(ConnMgrDataTest, AutoConnectStartsOnlyWhenEveryGateIsOpen)
{
    struct Row {
        const char* name;
        std::function<void(CObjConnMgr&, CFakeConnHost&, CAppData&)> change;
        bool started;
        // Texts that must all appear in the log of the attempt; their order is not checked and
        // other lines may stand between them.
        std::vector<const char*> logged;
    } rows[] = {
        {"all open", [](CObjConnMgr&, CFakeConnHost&, CAppData&) {}, true, {"AutoConnecting"}},
        {"stored in lower case",
         [](CObjConnMgr&, CFakeConnHost&, CAppData& app) { app.m_prefs.m_user.m_strAutoConnect = "true"; },
         false,
         {"AutoConn exit - not ready"}},
        {"no delay chosen",
         [](CObjConnMgr&, CFakeConnHost&, CAppData& app) { app.m_prefs.m_user.m_nAutoConnectTimer = -1; },
         false,
         {"AutoConn exit - not ready"}},
        {"carrier forbids it",
         [](CObjConnMgr&, CFakeConnHost&, CAppData& app) { app.m_prefs.m_pri.m_bAutoConnectAllowed = 0; },
         false,
         {"AutoConn exit - not ready"}},
        {"main window starting", [](CObjConnMgr&, CFakeConnHost& h, CAppData&) { h.startupDone = FALSE; }, false,
         {"AutoConn exit - not ready"}},
        {"digits on the keypad", [](CObjConnMgr& m, CFakeConnHost&, CAppData&) { m.m_strKeypad = "55"; }, false,
         {"AutoConn exit - not ready"}},
        {"a call up",
         [](CObjConnMgr& m, CFakeConnHost&, CAppData&) {
             m.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindCall, m.GetCallObj());
         },
         false,
         {"AutoConn exit - not ready"}},
        {"a data call just ended", [](CObjConnMgr& m, CFakeConnHost&, CAppData&) { m.m_bDataEnded = 1; }, false,
         {"AutoConn exit - not ready"}},
        {"dial-up set-up failed", [](CObjConnMgr& m, CFakeConnHost&, CAppData&) { m.m_nDunSetupState = 0; },
         false,
         {"AutoConn exit - not ready"}},
        {"exiting", [](CObjConnMgr&, CFakeConnHost&, CAppData& app) { app.m_bExiting = 1; }, false,
         {"AutoConn exit - not ready"}},
        {"roaming, carrier 2",
         [](CObjConnMgr& m, CFakeConnHost&, CAppData& app) {
             // Roaming stops the start only together with the carrier: this row with carrier 2 is
             // refused, and the next, equally roaming with carrier 5, connects.
             m.m_nRoaming = 1;
             app.m_prefs.m_pri.m_nCarrierId = 2;
         },
         false,
         {"AutoConn exit - roaming"}},
        {"roaming, another carrier",
         [](CObjConnMgr& m, CFakeConnHost&, CAppData& app) {
             m.m_nRoaming = 1;
             app.m_prefs.m_pri.m_nCarrierId = 5;
         },
         true,
         {"AutoConnecting"}},
        {"no 1x base station", [](CObjConnMgr& m, CFakeConnHost&, CAppData&) { m.m_nPrev = 5; }, false,
         {"AutoConn exit - no 1x"}},
        {"carrier 2, NAM invalid",
         [](CObjConnMgr& m, CFakeConnHost&, CAppData& app) {
             // An invalid NAM is paired with carrier 2, the carrier for which these rows expect
             // the "AutoConn check" lines. The attempt logs the values it looked at and then gives
             // its reason.
             m.m_bNamValid = 0;
             app.m_prefs.m_pri.m_nCarrierId = 2;
         },
         false,
         {"AutoConn check - ValidNam 0", "AutoConn check - IOTApend 0", "AutoConn check - NIIP 1",
          "AutoConn exit - invalid nam or IOTA"}},
        {"carrier 2, provisioning pending",
         [](CObjConnMgr&, CFakeConnHost& h, CAppData& app) {
             // Here the NAM stays valid, so the pending provisioning alone leads to the same exit
             // text as the row above.
             h.iotaPending = TRUE;
             app.m_prefs.m_pri.m_nCarrierId = 2;
         },
         false,
         {"AutoConn check - IOTApend 1", "AutoConn exit - invalid nam or IOTA"}},
        // Mobile IP with data provisioning: the modem's active profile, on
        // the program's own profile cache, must be readable and enabled.
        {"Mobile IP, active profile enabled",
         [this](CObjConnMgr& m, CFakeConnHost&, CAppData& app) { UseModemProfiles(m, app, "1", true); }, true,
         {"AutoConnecting"}},
        {"Mobile IP, active profile disabled",
         [this](CObjConnMgr& m, CFakeConnHost&, CAppData& app) { UseModemProfiles(m, app, "0", true); }, false,
         {"AutoConn exit - no active profile"}},
        {"Mobile IP, active profile unreadable",
         [this](CObjConnMgr& m, CFakeConnHost&, CAppData& app) { UseModemProfiles(m, app, "1", false); }, false,
         {"AutoConn exit - no active profile"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CAppData& app = *g_pAppData;
        // The spelling matters: the row that stores "true" in lower case is refused.
        app.m_prefs.m_user.m_strAutoConnect = "TRUE";
        app.m_prefs.m_user.m_nAutoConnectTimer = 1;
        app.m_prefs.m_pri.m_bAutoConnectAllowed = 1;
        app.m_prefs.m_pri.m_nCarrierId = 0;
        app.m_bExiting = 0;
        host.startupDone = TRUE;
        host.iotaPending = FALSE;
        // The state goes back to idle for each row, because the "a call up" row leaves the manager
        // in use.
        m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
        m_mgr.m_strKeypad.Empty();
        m_mgr.m_bAutoConnectEnabled = m_mgr.m_bAutoConnectSession = 1;
        m_mgr.m_bActivated = m_mgr.m_bNamValid = 1;
        m_mgr.m_nDunSetupState = 1;
        m_mgr.m_bDataEnded = 0;
        m_mgr.m_bAutoConnected = 0;
        m_mgr.m_nRoaming = 0;
        // 6 passes the 1x check and 5 does not, as the "no 1x base station" row shows.
        m_mgr.m_nPrev = 6;
        app.m_prefs.m_pri.m_bMobileIp = 0;
        app.m_prefs.m_pri.m_bDataProvisioning = 0;
        m_mgr.SetMipStore(NULL);
        // The change has to follow the whole reset, or the reset would undo it.
        row.change(m_mgr, host, app);
        // Drops what the reset and the profile load wrote, so that the texts below can only come
        // from TryAutoConnect().
        NewLog();

        EXPECT_EQ(row.started, m_mgr.TryAutoConnect() != FALSE);
        std::string log = NewLog();
        for (const char* text : row.logged)
            EXPECT_NE(std::string::npos, log.find(text)) << text;
        // The flag is raised by a start alone; every refused row must leave it at the 0 set above.
        EXPECT_EQ(row.started ? 1 : 0, m_mgr.m_bAutoConnected);
        // A start goes to the 1x entry: this world has no phone book for it.
        EXPECT_EQ(row.started, log.find("DataCall_Start(user?0)") != std::string::npos);
    }
    // The store belongs to this fixture and is destroyed before the base part of it, so the
    // manager must not keep the pointer after the test.
    m_mgr.SetMipStore(NULL);
    g_pAppData->m_prefs.m_pri.m_bMobileIp = 0;
    g_pAppData->m_prefs.m_pri.m_bDataProvisioning = 0;
}

// Covers the three outcomes of SetSwitchMode(): the mode is taken and the modem comes back, it is
// taken but the modem stays away, or the modem refuses it.
TEST_F(ConnMgrDataTest, SwitchingModeKeepsTheWindowAnsweringAndSaysWhenTheModemNeverCameBack)
{
    // Mode 0 is the dial-up mode: no wait.
    EXPECT_TRUE(m_mgr.SetSwitchMode(0));
    EXPECT_EQ(TRUE, host.switchFlag);

    // Two refusals: the third look finds the modem ready, and a message
    // posted meanwhile was handled inside the wait.
    ASSERT_TRUE(Control().Fail("VyxIsModemReady", 5, 2));
    // Posted and not sent, so it stays in the queue until someone pumps messages. m_bDormant can
    // be 1 after SetSwitchMode() returns only if the wait inside it did so.
    PostMessageA(m_mgr.GetSafeHwnd(), UM_CNS_CALL_DORMANT, 0x4000, 0);
    EXPECT_TRUE(m_mgr.SetSwitchMode(2));
    EXPECT_EQ(1, m_mgr.m_bDormant);
    EXPECT_EQ(FALSE, host.switchFlag);
    EXPECT_EQ(2, m_mgr.m_nSwitchMode);

    // A count of 0 keeps the refusal in force until ClearFaults(), so the wait has to run into its
    // own limit.
    ASSERT_TRUE(Control().Fail("VyxIsModemReady", 5, 0));
    NewLog();
    // The result is FALSE although the modem accepted the mode. The stored mode does become 3,
    // which the last check of this test relies on.
    EXPECT_FALSE(m_mgr.SetSwitchMode(3));
    EXPECT_NE(std::string::npos, NewLog().find("Modem not ready after switching mode"));
    ASSERT_TRUE(Control().ClearFaults());

    // A mode the modem refuses is not taken.
    ASSERT_TRUE(Control().Fail("VyxSwitchMode", 1, 1));
    EXPECT_FALSE(m_mgr.SetSwitchMode(4));
    // Still 3 from the step before: the refused 4 was not stored.
    EXPECT_EQ(3, m_mgr.m_nSwitchMode);
}

// EndAllAndExit() may run more than once during an exit, so the test calls it repeatedly and
// counts the hang-ups that reach the dial-up layer.
TEST_F(ConnMgrDataTest, ExitEndsADataCallOnceAndLeavesTheModemsOwnCall)
{
    CObjConnRasPacket& ras = *m_mgr.GetRasPacketObj();
    ras.Start(k1xEntry, "**##1", 1);
    ras.SetState(4);
    // The manager is handed the dial-up object as its current call, because the exit acts on the
    // state and kind it holds.
    m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, &ras);
    m_mgr.EndAllAndExit();
    EXPECT_EQ(1, g_pAppData->m_bExiting);
    EXPECT_EQ(1, dun.disconnects);
    // The line counts as busy from the hang-up request on; the request alone does not clear the
    // flag.
    EXPECT_EQ(1, m_mgr.m_bRasBusy);
    // The logged number is the guard as it stood on entry: 0 on the first exit check and 1 on the
    // next, which therefore leaves the count of disconnects at 1.
    EXPECT_NE(std::string::npos, NewLog().find("iDataCallEnd 0"));

    // A second exit check in the same run ends nothing more.
    m_mgr.EndAllAndExit();
    EXPECT_EQ(1, dun.disconnects);
    EXPECT_NE(std::string::npos, NewLog().find("iDataCallEnd 1"));

    // The modem's own call has the kind KindCall. The exit must neither hang up through the
    // dial-up layer nor take the manager out of its in-use state.
    m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindCall, m_mgr.GetCallObj());
    m_mgr.EndAllAndExit();
    EXPECT_EQ(1, dun.disconnects);
    EXPECT_EQ(CObjConnMgr::StateInUse, m_mgr.GetConnState());
}

// Sends each message straight to the manager's window and looks for its log line. The rows share
// one manager, and the checks after the loop depend on what the dormant row and the last PPP row
// left behind.
TEST_F(ConnMgrDataTest, TheManagersOwnMessages)
{
    HWND hMgr = m_mgr.GetSafeHwnd();
    CObjConnPacket& packet = *m_mgr.GetPacketObj();
    struct Row {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        // Shows how the parameters are read. MAKEWPARAM(3, 9) with lParam 4 must give "3/9/4", so
        // the low word comes first, and 0x4004 is printed in decimal as 16388.
        const char* logged;
    } rows[] = {
        {"byte counts while idle", UM_CNS_CALL_BYTE_COUNTER, 120, 80, "Byte Counter Rx: 120 Tx: 80"},
        {"call error", UM_CNS_CALL_ERROR, MAKEWPARAM(3, 9), 4, "Call Error (3/9/4)!"},
        {"dormant", UM_CNS_CALL_DORMANT, 0x4004, 2, "CNS_CALL_DORMANT (16388, Err:2)"},
        {"PPP phase 4", UM_NDIS_PPP_STATE, 4, 0, "NDIS PPP: LCP Started"},
        {"PPP phase 5", UM_NDIS_PPP_STATE, 5, 0, "NDIS PPP: Authenticating"},
        {"PPP phase 6", UM_NDIS_PPP_STATE, 6, 0, "NDIS PPP: Unknown(0x6)"},
        {"PPP phase 7", UM_NDIS_PPP_STATE, 7, 0, "NDIS PPP: IPCP Started"},
        {"PPP phase 8", UM_NDIS_PPP_STATE, 8, 0, "NDIS PPP: Ready & Running"},
        {"OTASP", UM_CNS_OTASP, 2, 1, "OTASP(2, 1)-"},
        {"hang-up done", UM_DUN_DISCONNECT_DONE, 0, 0, "VYXDUN Disconnected confirmation received"},
        {"hang-up timed out", UM_DUN_DISCONNECT_DONE, (WPARAM)-11, 0, "VYXDUN hang-up timed out"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NewLog();
        // SendMessage returns after the handler has run, so the log can be read at once without
        // pumping.
        SendMessageA(hMgr, row.message, row.wParam, row.lParam);
        EXPECT_NE(std::string::npos, NewLog().find(row.logged));
    }
    EXPECT_EQ(1, m_mgr.m_bDormant);
    // Phase 8 was the last one reported; the OTASP and hang-up rows after it leave the phase
    // alone.
    EXPECT_EQ(8, packet.m_nPppPhase);
    // A hang-up that found nothing to hang up leaves nothing busy.
    m_mgr.m_bRasBusy = 1;
    // An empty mask means no hang-up is being waited for. The completion with -12 must still clear
    // the busy flag set by hand just before, or the manager would stay busy.
    m_mgr.m_dwHangupMask = 0;
    SendMessageA(hMgr, UM_DUN_DISCONNECT_DONE, (WPARAM)-12, 0);
    EXPECT_EQ(0, m_mgr.m_bRasBusy);
    EXPECT_EQ(0, packet.m_bPppPhaseFlag);
    CString connecting;
    // The expected text is loaded from the resources, so the check follows a change of wording
    // there.
    connecting.LoadString(IDS_CONNECTING_INTERNET);
    EXPECT_STREQ(connecting, packet.m_strStatus);

    // Nothing of the provisioning result, the two unused numbers, or any of
    // the ignored messages once shut-down has begun.
    NewLog();
    for (UINT message : {(UINT)UM_CNS_IOTA_STATUS, (UINT)(WM_USER + 172), (UINT)(WM_USER + 173)})
        SendMessageA(hMgr, message, 1, 1);
    // From here on the handlers must return before they log anything. The flag is global and is
    // put back after the loop, so that it does not silence later tests.
    g_pAppData->m_bShuttingDown = TRUE;
    for (UINT message : {(UINT)UM_TICK, (UINT)UM_DUN_DISCONNECT_DONE, (UINT)UM_CNS_CALL_BYTE_COUNTER,
                         (UINT)UM_CNS_CALL_ERROR, (UINT)UM_CNS_CALL_DORMANT, (UINT)UM_RAS_ERROR,
                         (UINT)UM_RAS_DIALLING, (UINT)UM_RAS_CONNECTED, (UINT)UM_RAS_DISCONNECTED,
                         (UINT)UM_RAS_STATUS})
        SendMessageA(hMgr, message, 1, 691);
    g_pAppData->m_bShuttingDown = FALSE;
    // One check covers both loops, since the log was last marked before the first of them.
    EXPECT_EQ("", NewLog());
}

TEST_F(ConnMgrDataTest, TheWindowIsTheMainWindowsChild641AndTakesAdoptedDialStates)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 0, 0, NULL, NULL, NULL));
    // A second manager is used so that creating and destroying a window does not touch the
    // fixture's own.
    CObjConnMgr mgr;
    ASSERT_TRUE(mgr.CreateWnd(&parent));
    EXPECT_EQ(641, ::GetDlgCtrlID(mgr.GetSafeHwnd()));
    EXPECT_EQ(parent.GetSafeHwnd(), ::GetParent(mgr.GetSafeHwnd()));
    EXPECT_FALSE(mgr.IsWindowVisible());
    // The child goes before its parent, so that each window is destroyed through its own object.
    mgr.DestroyWindow();
    parent.DestroyWindow();
    // Leaves the dial-up layer without a manager window, so that it cannot post to the one just
    // destroyed.
    DunSetManagerWindow(NULL);

    // An adopted dial-up session's state goes the way of RAS's own reports.
    SendMessageA(m_mgr.GetSafeHwnd(), UM_RAS_DIALING_STATE, 0x2000, 0);
    MSG msg;
    // The handler does not act on the state itself but posts the message for it: 0x2000, RAS's
    // connected state, becomes UM_RAS_CONNECTED. Peeking with PM_REMOVE proves the post and keeps
    // the message from being handled.
    EXPECT_TRUE(PeekMessageA(&msg, m_mgr.GetSafeHwnd(), UM_RAS_CONNECTED, UM_RAS_CONNECTED, PM_REMOVE));
}

// A box appears only if the carrier's switch and the user's preference are both on, and for the
// roaming warning only while roaming. Without a box the answer is TRUE, so the call goes ahead.
TEST_F(ConnMgrDataTest, WarningsShowOnlyWhatTheCarrierAndTheUserAskFor)
{
    CAppData& app = *g_pAppData;
    struct Row {
        const char* name;
        std::function<BOOL(CObjConnMgr&)> confirm;
        // The argument drives the carrier's switch alone; the user's preference gets the same
        // value both times. That way the first half of the loop shows the switch overriding a user
        // who wants the warning.
        std::function<void(bool)> ask;
        BOOL answer;
        bool shown;
        BOOL result;
    } rows[] = {
        {"charges, warning off", [](CObjConnMgr& m) { return m.ConfirmDataCharges(); },
         [&](bool on) { app.m_prefs.m_user.m_nWarnQncUse = 0; app.m_prefs.m_pri.m_bDataWarnQnc = on; }, FALSE,
         false, TRUE},
        {"charges, cancelled", [](CObjConnMgr& m) { return m.ConfirmDataCharges(); },
         [&](bool on) { app.m_prefs.m_user.m_nWarnQncUse = 1; app.m_prefs.m_pri.m_bDataWarnQnc = on; }, FALSE,
         true, FALSE},
        {"roaming, not roaming", [](CObjConnMgr& m) { m.m_nRoaming = 0; return m.ConfirmRoamingCall(); },
         [&](bool on) { app.m_prefs.m_user.m_nCallGuard = 1; app.m_prefs.m_pri.m_bCallGuard = on; }, FALSE, false,
         TRUE},
        {"roaming, continued", [](CObjConnMgr& m) { m.m_nRoaming = 1; return m.ConfirmRoamingCall(); },
         [&](bool on) { app.m_prefs.m_user.m_nCallGuard = 1; app.m_prefs.m_pri.m_bCallGuard = on; }, TRUE, true,
         TRUE},
        {"voice, cancelled", [](CObjConnMgr& m) { return m.ConfirmVoiceCall(); },
         [&](bool on) { app.m_prefs.m_user.m_nWarnVoiceUse = 1; app.m_prefs.m_pri.m_bVoiceWarning = on; }, FALSE,
         true, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The carrier's switch off: never a box.
        row.ask(false);
        // Emptied per row, because the check further down counts the boxes of this row only.
        host.warnings.clear();
        EXPECT_TRUE(row.confirm(m_mgr));
        EXPECT_TRUE(host.warnings.empty());
        row.ask(true);
        // The answer the fake host gives if it is asked. In the "charges, warning off" row it is
        // FALSE and the result still TRUE, which shows that nobody was asked.
        host.warningAnswer = row.answer;
        EXPECT_EQ(row.result, row.confirm(m_mgr));
        EXPECT_EQ(row.shown ? 1u : 0u, host.warnings.size());
        // Each carries the preference its check box clears.
        if (row.shown) {
            EXPECT_NE(std::string::npos, host.warnings[0].find("|pref"));
        }
    }
}

// m_bZjFirstPass tells the two passes through DataCall_Start() apart. With 1 the password is asked
// for; with 0 the question is skipped and a log line says why.
TEST_F(ConnMgrDataTest, TheVehicleModemsSecondPassAsksNoPasswordAgain)
{
    g_pAppData->m_prefs.m_pri.m_bMobileIp = 1;
    ASSERT_TRUE(Control().Set("zj.switchMode", "0"));
    // The user cancels where asked, so no call starts.
    host.mobileIpPasswordAnswer = FALSE;
    const struct {
        BYTE firstPass;
        int asks;
        bool logged;
    } rows[] = {{1, 1, false}, {0, 0, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.firstPass ? "first pass" : "second pass");
        // Set anew for each row, so that neither row depends on what the previous start did to the
        // flag.
        m_mgr.m_bZjFirstPass = row.firstPass;
        host.mobileIpPasswordAsks = 0;
        NewLog();
        m_mgr.DataCall_Start(k1xEntry, "", TRUE, FALSE);
        EXPECT_EQ(row.asks, host.mobileIpPasswordAsks);
        EXPECT_EQ(row.logged, NewLog().find("Don't prompt for pwd again because this is second time we pass through "
                                            "DataCall_Start())") != std::string::npos);
    }
    m_mgr.m_bZjFirstPass = 1;
}

// Each log line carries its class as the source, whichever of the class's
// files wrote it, so that a filter by source finds them all.
TEST_F(ConnMgrDataTest, TheManagersLogLinesNameItsClass)
{
    // Out of service, DataCall_Start() logs its entry line and goes no further, which is all this
    // test needs from it.
    m_mgr.m_bInService = 0;
    NewLog();
    m_mgr.DataCall_Start(k1xEntry, "", TRUE, FALSE);
    // -1 stands for a revision not yet read, so GetPrev() has to go to the modem and log the read.
    m_mgr.m_nPrev = -1;
    m_mgr.GetPrev();
    std::string log = NewLog();
    for (const char* text : {"DataCall_Start(user?1)", "Get PREV ("}) {
        SCOPED_TRACE(text);
        size_t at = log.find(text);
        ASSERT_NE(std::string::npos, at) << log;
        // Walks back from the text to the start of its line; with no newline before it, the line
        // starts at position 0.
        size_t start = log.rfind('\n', at);
        start = start == std::string::npos ? 0 : start + 1;
        std::string line = log.substr(start, at - start);
        size_t tab = line.find('\t');
        ASSERT_NE(std::string::npos, tab) << line;
        // The source is the field after the first tab. The 11 characters compared are the ten of
        // the class name and the tab behind it, so a longer name with the same beginning would not
        // pass.
        EXPECT_EQ(0, line.compare(tab + 1, 11, "ObjConnMgr\t")) << line;
    }
}

// The second argument decides between a message that is only shown and one that also sounds and
// brings the window forward. The third is the pane, which takes effect only in the latter case.
TEST_F(ConnMgrDataTest, ACallMessageCanBringTheWindowForward)
{
    s_sounds.clear();
    CUtility::s_pfnPlaySound = RecordSound;
    m_mgr.ShowCallMessage("Quiet", 0, 1);
    // -1 is the fake host's value before anyone sets a view, so the quiet message left the view
    // alone.
    EXPECT_EQ(-1, host.viewMode);
    EXPECT_TRUE(s_sounds.empty());
    m_mgr.ShowCallMessage("Loud", 1, 2);
    EXPECT_EQ((std::vector<std::string>{"Quiet|0|5000", "Loud|0|5000"}), host.timedTexts);
    EXPECT_EQ(1, host.viewMode);
    EXPECT_EQ(2, host.paneMode);
    ASSERT_EQ(1u, s_sounds.size());
    EXPECT_NE(std::string::npos, s_sounds[0].find("ding.wav"));
    // The hook is static and would otherwise go on recording in later tests.
    CUtility::s_pfnPlaySound = PlaySoundA;
}

TEST_F(ConnMgrDataTest, ACallAlreadyUpInTheModemIsAdopted)
{
    // A failed read counts as 0, the same as no call.
    auto modemState = [] {
        DWORD state = 0;
        return VyxGetCallConnectionState(&state, 1000) == VYX_RC_OK ? state : 0u;
    };
    // The modem brings a call up in its own time, so each row waits until its bits are set before
    // the manager looks. All the bits asked for must be there; others may be set too.
    auto waitForBits = [&](DWORD bits) { return PumpUntil([&] { return (modemState() & bits) == bits; }, 10000); };
    struct Row {
        const char* name;
        std::function<void()> callUp;
        BOOL adopted;
        int state;
        // Compared only when the manager ends up in use; the -1 of the other rows is not checked.
        int kind;
        // -1 means that the pane must not be switched: the loop puts -1 into the host before each
        // row.
        int paneMode;
        const char* logged;
        std::function<void()> callDown;
    } rows[] = {
        {"no call", [] {}, FALSE, CObjConnMgr::StateIdle, -1, -1, "Get CallConnState: 0", [] {}},
        {"voice",
         [&] {
             ASSERT_EQ(VYX_RC_OK, VyxSetCallOriginateCmd(0, "5551234", 1000));
             ASSERT_TRUE(waitForBits(0x02));
         },
         TRUE, CObjConnMgr::StateInUse, CObjConnMgr::KindVoice, 2, "VyxGetCallConnectionState 2",
         [] { VyxSetCallDisconnectCmd(); }},
        {"dial-up on 1x",
         [&] {
             ASSERT_TRUE(Control().Event({"dialup", "1x"}));
             ASSERT_TRUE(waitForBits(0x40));
             // The modem's bit alone is not enough to adopt a dial-up call. The dial-up layer must
             // also name the active entry and its state, here 0x2000 for connected.
             dun.activeEntry = k1xEntry;
             dun.activeState = 0x2000;
         },
         TRUE, CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, 1, "Syncing DUN session...",
         [&] { Control().Event({"hangup"}); }},
        {"dial-up that RAS does not know",
         [&] {
             ASSERT_TRUE(Control().Event({"dialup", "qnc"}));
             ASSERT_TRUE(waitForBits(0x10));
             // The row before left its entry here. Cleared, the modem reports a dial-up call that
             // no RAS session matches, and the manager stays idle.
             dun.activeEntry.clear();
         },
         FALSE, CObjConnMgr::StateIdle, -1, -1, "Syncing DUN failed...", [&] { Control().Event({"hangup"}); }},
        {"the modem's own packet call",
         [&] {
             VYX_ZJ_CONNECT request = {12, 1, 0};
             ASSERT_EQ(VYX_RC_OK, VyxZjConnect(request, 1000));
             ASSERT_TRUE(waitForBits(0x04));
         },
         TRUE, CObjConnMgr::StateInUse, CObjConnMgr::KindPacket, 1, "VyxGetCallConnectionState 4",
         [] { VyxZjDisconnect(1000); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
        m_mgr.m_bSyncSession = 0;
        m_mgr.m_dwHangupMask = 0;
        host.paneMode = -1;
        host.paneStates.clear();
        row.callUp();
        // Called after the call is up, so that the text looked for comes from
        // InitExistingConnection() and not from bringing the call up.
        NewLog();
        EXPECT_EQ(row.adopted, m_mgr.InitExistingConnection());
        EXPECT_EQ(row.state, m_mgr.GetConnState());
        if (row.state == CObjConnMgr::StateInUse) {
            EXPECT_EQ(row.kind, m_mgr.m_nCallKind);
        }
        EXPECT_EQ(row.paneMode, host.paneMode);
        EXPECT_NE(std::string::npos, NewLog().find(row.logged));
        if (row.kind == CObjConnMgr::KindRasPacket) {
            EXPECT_EQ(1, m_mgr.m_bSyncSession);
            // An adopted dial-up call is marked as up in the hang-up mask, although this manager
            // never dialled it.
            EXPECT_EQ((DWORD)CObjConnMgr::HangupRasUp, m_mgr.m_dwHangupMask);
        }
        if (row.kind == CObjConnMgr::KindPacket || row.kind == CObjConnMgr::KindRasPacket) {
            EXPECT_EQ((std::vector<int>{2, 1, 0}), host.paneStates.back());
        }
        row.callDown();
        // Waits for the modem to let the call go, since a call still up would be found by the next
        // row.
        EXPECT_TRUE(PumpUntil([&] { return modemState() == 0; }, 10000));
    }
}

// A forced hang-up needs four things together: the manager in use, a dial-up call, neither dial-up
// bit in the call state, and 0 as the message's parameter. The rows before the last each miss at
// least one of them.
TEST_F(ConnMgrDataTest, ServiceLossForcesDownOnlyADialUpCallTheModemNoLongerCarries)
{
    HWND hMgr = m_mgr.GetSafeHwnd();
    struct Row {
        const char* name;
        int state;
        int kind;
        // Written straight into the manager's stored copy, so no call is needed at the modem. 0x40
        // stands for dial-up on 1x and 0x10 for dial-up on QNC.
        DWORD callState;
        WPARAM wParam;
        int disconnects;
    } rows[] = {
        {"idle", 2, -1, 0, 0, 0},
        {"voice call", 3, 2, 0, 0, 0},
        {"dial-up call on 1x", 3, 1, 0x40, 0, 0},
        {"dial-up call on QNC", 3, 1, 0x10, 0, 0},
        {"pump's other number", 3, 1, 0, 1, 0},
        {"dial-up call gone at the modem", 3, 1, 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Counted from 0 for each row, so that a hang-up is charged to the row that caused it.
        dun.disconnects = 0;
        m_mgr.SetConnState(row.state, row.kind, m_mgr.GetRasPacketObj());
        m_mgr.m_dwCallState = row.callState;
        SendMessageA(hMgr, UM_FORCE_RAS_DISCONNECT, row.wParam, 0);
        EXPECT_EQ(row.disconnects, dun.disconnects);
    }
}

TEST_F(ConnMgrDataTest, QueriesOfTheManager)
{
    // Codes from 600 to 756 map to the string 300 higher, so 691 gives 991. Anything outside, such
    // as 599 or 757 on either side, gets the general text 899.
    struct ErrorRow {
        DWORD error;
        UINT id;
    } errors[] = {{600, 900}, {631, 931}, {691, 991}, {756, 1056}, {599, 899}, {757, 899}, {0, 899},
                  {0xFFFFFFFF, 899}};
    for (const ErrorRow& row : errors) {
        SCOPED_TRACE(row.error);
        EXPECT_EQ(row.id, CObjConnMgr::RasErrorToStringId(row.error));
    }

    // The choice selects a limit, and reaching it is enough: with choice 1, 59 seconds are not up
    // and 60 are. Choice 0 and the out-of-range 7 do not end a call even after 100000 seconds.
    struct IdleRow {
        int choice;
        int seconds;
        bool up;
    } idles[] = {{0, 100000, false}, {1, 59, false}, {1, 60, true}, {2, 120, true}, {3, 299, false},
                 {3, 300, true},     {4, 600, true},  {5, 1199, false}, {6, 1800, true}, {7, 100000, false}};
    for (const IdleRow& row : idles) {
        SCOPED_TRACE(std::to_string(row.choice) + " " + std::to_string(row.seconds));
        g_pAppData->m_prefs.m_user.m_nCscDiscon = row.choice;
        EXPECT_EQ(row.up, m_mgr.IsInactivityTimeUp(row.seconds) != FALSE);
    }

    // The revision is read once; a failed read is tried again.
    ASSERT_TRUE(Control().Set("radio.prev", "5"));
    ASSERT_TRUE(Control().Fail("VyxGetCurrentBaseStation", 1, 1));
    m_mgr.m_nPrev = -1;
    // FALSE has two meanings here: the read failed, or the revision is below 1x. m_nPrev tells
    // them apart, being -1 after the failure and 5 after the successful second read.
    EXPECT_FALSE(m_mgr.GetPrev());
    EXPECT_EQ(-1, m_mgr.m_nPrev);
    EXPECT_FALSE(m_mgr.GetPrev());
    EXPECT_EQ(5, m_mgr.m_nPrev);
    ASSERT_TRUE(Control().Set("radio.prev", "6"));
    // Needed for the new value to be seen, because a revision already read is not fetched again.
    m_mgr.m_nPrev = -1;
    EXPECT_TRUE(m_mgr.GetPrev());

    // Without service the user is told, and the start goes no further.
    m_mgr.m_bInService = 0;
    EXPECT_FALSE(m_mgr.DataCall_Start(k1xEntry, "", TRUE, FALSE));
    CString text;
    text.LoadString(IDS_NO_SERVICE_TRY_AGAIN);
    // Compares the whole list, so a second box would fail the test as well.
    EXPECT_EQ(std::vector<std::string>{(LPCSTR)text}, host.boxes);

    // The call state could not be read: nothing is adopted.
    ASSERT_TRUE(Control().Fail("VyxGetCallConnectionState", 1, 1));
    EXPECT_FALSE(m_mgr.InitExistingConnection());
    EXPECT_NE(std::string::npos, NewLog().find("Get CallConnState failed! (1)"));
}

// Follows calls that the modem makes itself through start, early end and time-out. Throughout, the
// end has to go to the modem and the dial-up layer must not be touched.
TEST_F(ConnMgrDataTest, ModemOriginatedCallsStartAndAreEndedAtTheModem)
{
    PriValues& pri = g_pAppData->m_prefs.m_pri;
    // Method 1 has the entry's call made by the modem instead of by dial-up networking.
    pri.m_nMethod1x = 1;
    pri.m_nMethodQnc = 1;
    // The modem reports nothing in the test's time.
    ASSERT_TRUE(Control().Set("timing.zjConnectMs", "600000"));
    CObjConnPacket& packet = *m_mgr.GetPacketObj();

    // The 1x entry: the manager is in use with the packet object at once.
    ASSERT_TRUE(m_mgr.DataCall_Start(k1xEntry, "", TRUE, FALSE));
    EXPECT_TRUE(ModemCalled("VyxZjConnect"));
    EXPECT_EQ(CObjConnMgr::StateInUse, m_mgr.GetConnState());
    EXPECT_EQ(CObjConnMgr::KindPacket, m_mgr.m_nCallKind);
    // 0 is the requested kind while a start is under way, and -1 means that no request is open.
    EXPECT_EQ(0, m_mgr.m_nRequestedKind);
    EXPECT_STREQ(k1xEntry, packet.m_strName);
    // State 3 is connecting; it becomes 4 once the link runs.
    EXPECT_EQ(3, packet.m_nState);
    m_mgr.DataCall_End("", TRUE);
    EXPECT_TRUE(ModemCalled("VyxZjDisconnect"));
    EXPECT_EQ(0, dun.disconnects);
    EXPECT_EQ(1, packet.m_bEndedByUser);

    // QNC: the call is the modem's until it reports it connecting; ended
    // before that, it is ended at the modem and the request forgotten.
    m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    // Otherwise the VyxZjDisconnect of the first call would satisfy the check for the second.
    ASSERT_TRUE(Control().ClearLog());
    ASSERT_TRUE(m_mgr.DataCall_Start(kQncEntry, "", TRUE, FALSE));
    // Unlike with 1x, the manager stays idle after the request, so DataCall_End() has to work
    // without a current call.
    EXPECT_EQ(CObjConnMgr::StateIdle, m_mgr.GetConnState());
    EXPECT_EQ(0, m_mgr.m_nRequestedKind);
    m_mgr.DataCall_End("", TRUE);
    EXPECT_TRUE(ModemCalled("VyxZjDisconnect"));
    EXPECT_EQ(0, dun.disconnects);
    EXPECT_EQ(-1, m_mgr.m_nRequestedKind);
    EXPECT_EQ(2, packet.m_nState);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), host.paneStates.back());

    // One that never connects ends with a failure after the wait.
    m_mgr.m_dwModemConnectWaitMs = 300;
    m_mgr.m_bDataEnded = 0;
    ASSERT_TRUE(Control().ClearLog());
    // FALSE as the third argument marks a start not made by the user, which is also what
    // auto-connect logs as "user?0".
    ASSERT_TRUE(m_mgr.DataCall_Start(k1xEntry, "", FALSE, FALSE));
    CString failed;
    failed.LoadString(IDS_CALL_FAILED);
    const std::string failure = std::string(failed) + "|0|5000";
    // The failure arrives through the message queue, so it shows only while messages are pumped.
    EXPECT_TRUE(PumpUntil([&] { return Shown(failure); }, 5000));
    EXPECT_TRUE(ModemCalled("VyxZjDisconnect"));
    EXPECT_EQ(CObjConnMgr::StateIdle, m_mgr.GetConnState());
    EXPECT_EQ(-1, m_mgr.m_nRequestedKind);
    EXPECT_EQ(1, m_mgr.m_bDataEnded);
    // A failed start closes this auto-connect gate, so the manager does not dial again by itself.
    EXPECT_EQ(0, m_mgr.m_bAutoConnectSession);
}

TEST_F(ConnMgrDataTest, AModemOriginatedCallIsConnectedOnceItsLinkRuns)
{
    g_pAppData->m_prefs.m_pri.m_nMethod1x = 1;
    ASSERT_TRUE(Control().Set("timing.zjConnectMs", "600000"));
    m_mgr.m_dwModemConnectWaitMs = 300;
    CObjConnPacket& packet = *m_mgr.GetPacketObj();
    ASSERT_TRUE(m_mgr.DataCall_Start(k1xEntry, "", TRUE, FALSE));
    // The earlier phases of the link are reported in order and must leave the call connecting;
    // phase 8 is the one that makes it connected.
    for (WPARAM phase : {4, 5, 7})
        SendMessageA(m_mgr.GetSafeHwnd(), UM_NDIS_PPP_STATE, phase, 0);
    EXPECT_EQ(3, packet.m_nState);
    SendMessageA(m_mgr.GetSafeHwnd(), UM_NDIS_PPP_STATE, 8, 0);
    EXPECT_EQ(4, packet.m_nState);
    EXPECT_NE(0, packet.m_timeConnected.GetTime());
    EXPECT_EQ(0, packet.GetIdleSeconds());
    // The wait for the connection has nothing more to say.
    EXPECT_FALSE(PumpUntil([&] { return m_mgr.m_bDataEnded != 0; }, 800));
    EXPECT_EQ(CObjConnMgr::StateInUse, m_mgr.GetConnState());

    // Ended, it leaves its call-log entry.
    packet.End("", TRUE);
    // Asserted and not merely expected, because the next line reads the first entry.
    ASSERT_EQ(1u, host.calls.size());
    EXPECT_STREQ(k1xEntry, host.calls[0].strName);
}

// The vehicle modem connects itself; its report reaches the manager
// through the notification pump, which adopts the connection.
TEST_F(ConnMgrDataTest, VehicleModemConnectsItselfAndIsEndedAtTheModem)
{
    CWnd parent;
    ProcNotif pump;
    // Opened before the callback is registered, so that the gate is already open for the modem's
    // first report.
    CModemCallbackGate::Open();
    ASSERT_TRUE(parent.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 0, 0, NULL, NULL, NULL));
    ASSERT_TRUE(pump.Create(NULL, "", WS_CHILD, CRect(0, 0, 0, 0), &parent, 642));
    pump.SetConnMgr(&m_mgr);
    pump.SetDataCalls(&m_mgr);
    // The modem's callback is a plain function and is given no pump object, so the pump is made
    // known through this global before registration.
    g_pProcNotif = &pump;
    ASSERT_EQ(VYX_RC_OK, VyxRegisterCallback(ModemApiCallback));
    pump.EnableNotifications(TRUE);
    ASSERT_TRUE(Control().Set("zj.switchMode", "3"));

    ASSERT_TRUE(m_mgr.DataCall_Start(k1xEntry, "", TRUE, FALSE));
    EXPECT_NE(std::string::npos, NewLog().find("ZJVesta: skip directly to the pwd prompt..."));
    EXPECT_EQ(1, host.zjConnecting);
    // The pump keeps the name of the requested entry until the modem reports; the adopted packet
    // call carries the same name further down.
    EXPECT_STREQ(k1xEntry, pump.m_strPendingEntry);
    CObjConnPacket& packet = *m_mgr.GetPacketObj();
    EXPECT_TRUE(PumpUntil([&] { return m_mgr.GetConnState() == CObjConnMgr::StateInUse; }, 10000));
    EXPECT_EQ(CObjConnMgr::KindPacket, m_mgr.m_nCallKind);
    EXPECT_EQ(4, packet.m_nState);
    EXPECT_STREQ(k1xEntry, packet.m_strName);
    EXPECT_NE(std::string::npos, NewLog().find("-SyncZJNDISDataConnection(): TRUE"));

    // The end goes to the modem, which reports the call gone to the
    // manager's window as a call disconnection.
    uitest::MessageSequence seen({UM_CNS_CALL_DISCONNECTED});
    // The watch starts before the call is ended, or a quick report could pass unseen.
    ASSERT_TRUE(seen.Watch(m_mgr.GetSafeHwnd()));
    m_mgr.DataCall_End("", TRUE);
    EXPECT_TRUE(ModemCalled("VyxZjDisconnect"));
    EXPECT_TRUE(seen.WaitFor(UM_CNS_CALL_DISCONNECTED, 10000));
    // Starts at a value other than 0, so that the 0 checked below must have been written by the
    // modem's answer.
    DWORD state = 1;
    EXPECT_EQ(VYX_RC_OK, VyxGetCallConnectionState(&state, 1000));
    EXPECT_EQ(0u, state);

    // Taken down from the source inwards: first the modem loses the callback, then the global and
    // the pump lose their pointers, and the windows go last.
    VyxRegisterCallback(NULL);
    g_pProcNotif = NULL;
    pump.SetConnMgr(NULL);
    pump.SetDataCalls(NULL);
    pump.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace

namespace {

// The host with the program's own boxes.
class CRealBoxesHost : public CFakeConnHost {
public:
    // The qualified call passes over the fake's recording and runs the interface's own box, while
    // the rest of the fake host stays in use.
    void ShowMessageBox(LPCSTR lpszText) override { IConnMgrHost::ShowMessageBox(lpszText); }
    BOOL ConfirmWarning(UINT nCaptionId, UINT nHeadingId, LPCSTR lpszText, int* pnShowPref) override
    {
        return IConnMgrHost::ConfirmWarning(nCaptionId, nHeadingId, lpszText, pnShowPref);
    }
};

// Answers the box with this caption that the call shows, after noting its
// texts and photographing it.
template <class TCall>
std::string AnswerBox(const std::string& caption, const char* photo, int button, TCall call)
{
    std::string texts;
    // The box is modal, so call() does not return until somebody closes it. A second thread plays
    // the user while the box runs on the test's own thread.
    std::thread user([&] {
        // If no box comes within 5 seconds the thread gives up, and the empty result then fails
        // the caller's check of the text.
        HWND window = uitest::WaitForWindow(caption.c_str(), 5000);
        if (!window)
            return;
        // The texts and the picture are taken before the click, which closes the window.
        texts = uitest::StaticTexts(window);
        uitest::Screenshot(photo, window);
        uitest::ClickButton(window, button);
    });
    call();
    // Besides ending the thread, the join is what makes it valid to read texts, which the other
    // thread wrote.
    user.join();
    return texts;
}

TEST_F(ConnMgrDataTest, TheBoxesADataCallShows)
{
    CRealBoxesHost boxes;
    // This host lives on the test's stack, so the fixture's host is put back at the end, before
    // the object goes away.
    m_mgr.SetHost(&boxes);
    g_pAppData->CreateProductInfo();
    const std::string title = (LPCSTR)CUtility::GetAppTitle();
    struct Row {
        const char* name;
        const char* photo;
        std::function<void()> prepare;
        std::string caption;
        int button;
        const char* text;
        // No service ends the start before a kind is asked for; a
        // cancelled warning is the failure end.
        int requestedKind;
    } rows[] = {
        {"no service", "datacall-no-service", [this] { m_mgr.m_bInService = 0; }, title, IDOK,
         "Please try again when service is available", 7},
        {"outside 1x coverage", "datacall-no-1x", [this] { m_mgr.m_nPrev = 5; }, "Warning", IDCANCEL,
         "You are currently outside of 1X coverage.", -1},
        {"data charges of QNC", "datacall-qnc-charges",
         [] {
             g_pAppData->m_prefs.m_user.m_nWarnQncUse = 1;
             g_pAppData->m_prefs.m_pri.m_bDataWarnQnc = 1;
             // The warning quotes this name, so the expected text contains "QuickNet" and not the
             // name of the entry that was started.
             g_pAppData->m_prefs.m_pri.m_strQncConnectoid = "QuickNet";
         },
         "Warning", IDCANCEL, "\"QuickNet\" and Dial-Up connections may be charged differently", -1},
    };
    // Matched to the rows by position through i; a new row needs its entry at the same place.
    const char* entries[] = {k1xEntry, k1xEntry, kQncEntry};
    int i = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_mgr.m_bInService = 1;
        // Back to a 1x revision, because the "outside 1x coverage" row leaves 5 behind.
        m_mgr.m_nPrev = 6;
        // A kind no start leaves: what the refusal sets shows.
        m_mgr.m_nRequestedKind = 7;
        row.prepare();
        // Starts as TRUE, so that the FALSE checked below can only come from DataCall_Start().
        BOOL bStarted = TRUE;
        std::string texts =
            AnswerBox(row.caption, row.photo, row.button, [&] { bStarted = m_mgr.DataCall_Start(entries[i], "", TRUE, FALSE); });
        EXPECT_FALSE(bStarted);
        EXPECT_NE(std::string::npos, texts.find(row.text)) << texts;
        EXPECT_EQ(row.requestedKind, m_mgr.m_nRequestedKind);
        // Auto-connect was held off while the box was open, and is allowed again.
        EXPECT_EQ(1, m_mgr.m_bAutoConnectEnabled);
        i++;
    }
    m_mgr.SetHost(&host);
}

}  // namespace
