// Data calls through dial-up networking, driven by messages: the
// connection manager against our rasapi32 and the simulated modem, with
// the windows around it recorded.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "AppData.h"
#include "DialupTestEnv.h"
#include "FakeConnHost.h"
#include "TickDeadline.h"
#include "app/DunItem2.h"
#include "resource.h"
#include "session/CallNotifMessages.h"
#include "session/ConnMgrMessages.h"
#include "session/DunLayer.h"
#include "session/DunLayerBinding.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnPacket.h"
#include "session/ObjConnRasPacket.h"

using namespace dialuptest;

namespace {

std::string Text(UINT id)
{
    CString text;
    text.LoadString(id);
    return (LPCSTR)text;
}

// The real tick count at its first reading, then two seconds on at each.
DWORD JumpingTicks()
{
    static DWORD now = GetTickCount();
    return now += 2000;
}

// The local data-optimisation listener: a UDP socket on its port.
class CListener {
public:
    CListener()
    {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 0), &wsa);
        m_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in at = {};
        at.sin_family = AF_INET;
        at.sin_port = htons(8008);
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_bound = bind(m_socket, (const sockaddr*)&at, sizeof at) == 0;
        DWORD timeoutMs = 5000;
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, (const char*)&timeoutMs, sizeof timeoutMs);
    }
    ~CListener()
    {
        closesocket(m_socket);
        WSACleanup();
    }
    bool Bound() const { return m_bound; }
    // What one datagram held; empty when none came.
    std::string Receive()
    {
        char buffer[16];
        int n = recv(m_socket, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, n) : std::string();
    }

private:
    SOCKET m_socket;
    bool m_bound;
};

class DataCall : public DialupTest {
protected:
    void SetUp() override
    {
        DialupTest::SetUp();
        ASSERT_EQ(0u, WriteRasEntry(k1xEntry, "**##1"));
        ASSERT_EQ(0u, WriteRasEntry(kQncEntry, "**##2"));
        ASSERT_EQ(0u, WriteRasEntry("Office", "**##1"));
        for (const char* name : {k1xEntry, kQncEntry, "Office"})
            ListEntry(name, TRUE);
        UserPrefs& user = g_pAppData->m_prefs.m_user;
        user.m_nWarn1xRttUse = 0;
        user.m_nWarnQncUse = 0;
        user.m_nCallGuard = 0;
        user.m_nMacara = 1;
        m_mgr.SetHost(&host);
        m_mgr.SetDunLayer(&dun);
        ASSERT_TRUE(m_mgr.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, NULL, NULL));
        DunSetManagerWindow(m_mgr.GetSafeHwnd());
        m_mgr.Init();
        m_mgr.m_bInService = 1;
        m_mgr.m_nPrev = 6;
        // The switch mode the session open found.
        m_mgr.m_nSavedSwitchMode = 2;
        m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
        m_pfnTicks = CTickDeadline::s_pfnGetTickCount;
        // The modem is back soon after a switch of mode.
        ASSERT_TRUE(Control().Set("timing.resetMs", "50"));
    }

    void TearDown() override
    {
        CTickDeadline::s_pfnGetTickCount = m_pfnTicks;
        DunHangUp();
        m_mgr.DestroyWindow();
        DialupTest::TearDown();
    }

    CDunItem2* ListEntry(const char* name, int savePassword)
    {
        CDunItem2* item = new CDunItem2;
        item->m_strName = name;
        item->m_bSavePassword = savePassword;
        g_pAppData->m_dunEntryList.Add(item);
        return item;
    }

    CObjConnRasPacket& Ras() { return *m_mgr.GetRasPacketObj(); }

    bool Shown(const std::string& text) const
    {
        return std::find(host.timedTexts.begin(), host.timedTexts.end(), text) != host.timedTexts.end();
    }

    bool WaitShown(const std::string& text) { return PumpUntil([&] { return Shown(text); }, 10000); }

    // The dial of the entry is up and the manager knows it.
    void Connect(const char* entry)
    {
        ASSERT_TRUE(m_mgr.DataCall_Start(entry, "", TRUE, FALSE));
        std::string shown;
        ASSERT_TRUE(PumpUntil([&] { return Ras().m_nState == 4; }, 10000)) << Joined(host.timedTexts);
    }

    static std::string Joined(const std::vector<std::string>& texts)
    {
        std::string all;
        for (const std::string& text : texts)
            all += text + "\n";
        return all;
    }

    CFakeConnHost host;
    CDunLayerBinding dun;
    CObjConnMgr m_mgr;
    DWORD (*m_pfnTicks)();
};

TEST_F(DataCall, OneXConnectsTellsTheListenerAndHangsUp)
{
    CListener listener;
    ASSERT_TRUE(listener.Bound());
    g_pAppData->m_prefs.m_pri.m_bDataOptimizer = 1;

    Connect(k1xEntry);
    EXPECT_EQ(CObjConnMgr::StateInUse, m_mgr.GetConnState());
    EXPECT_EQ(CObjConnMgr::KindRasPacket, m_mgr.m_nCallKind);
    EXPECT_TRUE(Shown(Text(IDS_OPENING_CONNECTION) + "|2|0"));
    EXPECT_EQ("\x01", listener.Receive());
    EXPECT_EQ(std::string("1|0|") + k1xEntry, host.compression.back());
    EXPECT_EQ((std::vector<int>{2, 1, 0}), host.paneStates.back());
    EXPECT_EQ(-1, m_mgr.m_nRequestedKind);
    // The modem carries the 1x number's call.
    DWORD state = 0;
    ASSERT_EQ(VYX_RC_OK, VyxGetCallConnectionState(&state, 1000));
    EXPECT_EQ(0x40u, state & 0x50);

    m_mgr.DataCall_End("", TRUE);
    EXPECT_TRUE(PumpUntil([&] { return m_mgr.m_bRasBusy == 0; }, 10000));
    EXPECT_EQ(2, Ras().m_nState);
    ASSERT_EQ(1u, host.calls.size());
    EXPECT_EQ((std::vector<int>{0, 0, 0}), host.paneStates.back());
    EXPECT_EQ(1, m_mgr.m_bDataEnded);
    EXPECT_EQ(0u, m_mgr.m_dwHangupMask);
}

TEST_F(DataCall, RefusedCredentialsSayWhyAndLateReportsOfThatDialAreDropped)
{
    SetStandInValue("rasapi32", "DialError", 691);
    ASSERT_TRUE(m_mgr.DataCall_Start("Office", "", TRUE, FALSE));
    // RAS's own reason first, then what the user is to do.
    EXPECT_TRUE(WaitShown(Text(991) + "|1|5000|large"));
    EXPECT_TRUE(WaitShown(Text(IDS_CONN_BAD_PASSWORD) + "|0|5000"));
    EXPECT_TRUE(PumpUntil([&] { return m_mgr.m_bRasBusy == 0; }, 10000));
    EXPECT_EQ(0, m_mgr.m_bAuthenticating);
    EXPECT_EQ(0, m_mgr.m_bAutoConnectSession);

    // A report of the ended dial that RAS still had queued changes nothing.
    const UINT umRasDialEvent = RegisterWindowMessageA("RasDialEvent");
    SendMessageA(m_mgr.GetSafeHwnd(), umRasDialEvent, RASCS_Connected, 0);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, m_mgr.GetSafeHwnd(), UM_RAS_CONNECTED, UM_RAS_CONNECTED, PM_NOREMOVE));

    // The next dial is heard again.
    ResetStandIn("rasapi32");
    m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    Connect("Office");
}

TEST_F(DataCall, ALostLinkAsksTheUserToReconnect)
{
    SetStandInValue("rasapi32", "DropAfterMs", 1000);
    g_pAppData->m_prefs.m_user.m_nWarnNetLost = 1;
    Connect("Office");
    // The tick marks the link lost when the modem side goes under a
    // running dial-up connection.
    m_mgr.m_bLinkLost = 1;
    ASSERT_TRUE(PumpUntil([&] { return !host.callMessages.empty(); }, 10000)) << Joined(host.timedTexts);
    EXPECT_EQ(Text(IDS_CONN_LOST) + "|1|1", host.callMessages[0]);
    EXPECT_TRUE(Shown(Text(919) + "|1|5000|large"));
    EXPECT_EQ(0, m_mgr.m_bLinkLost);
}

TEST_F(DataCall, OneXThatTheModemPutsUpOnQncIsShownAsQnc)
{
    PriValues& pri = g_pAppData->m_prefs.m_pri;
    pri.m_str1xConnectoid = "1X High-Speed";
    pri.m_strQncConnectoid = "QuickNet";
    ASSERT_TRUE(m_mgr.DataCall_Start(k1xEntry, "", TRUE, FALSE));
    // What the modem's call-connected report says: QNC, not 1x.
    m_mgr.m_dwCallState = 0x10;
    ASSERT_TRUE(PumpUntil([&] { return Ras().m_nState == 4; }, 10000));
    EXPECT_STREQ(kQncEntry, Ras().m_strEntry);
    EXPECT_TRUE(Shown("Unable to connect to 1X High-Speed.  QuickNet now connected.|0|5000"));

    // With both bits the 1x call stands.
    m_mgr.DataCall_End("", TRUE);
    ASSERT_TRUE(PumpUntil([&] { return m_mgr.m_bRasBusy == 0; }, 10000));
    m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    ASSERT_TRUE(m_mgr.DataCall_Start(k1xEntry, "", TRUE, FALSE));
    m_mgr.m_dwCallState = 0x50;
    ASSERT_TRUE(PumpUntil([&] { return Ras().m_nState == 4; }, 10000)) << Joined(host.timedTexts);
    EXPECT_STREQ(k1xEntry, Ras().m_strEntry);
}

TEST_F(DataCall, PasswordsAreAskedCachedAndNeverAskedForTheModemsMobileIp)
{
    CDunItem2* item = static_cast<CDunItem2*>(g_pAppData->m_dunEntryList[2]);
    item->m_bSavePassword = 0;
    item->m_strUserName = "carl";
    host.typedPassword = "typed-pw";

    // Cancelled: no dial, auto-connect off for the session.
    host.passwordAnswer = FALSE;
    EXPECT_FALSE(m_mgr.DataCall_Start("Office", "", TRUE, FALSE));
    ASSERT_EQ(1u, host.passwordPrompts.size());
    EXPECT_EQ("Please enter your password for Office:|carl", host.passwordPrompts[0]);
    EXPECT_EQ(0, m_mgr.m_bAutoConnectSession);
    EXPECT_EQ(-1, m_mgr.m_nRequestedKind);
    EXPECT_EQ(0, m_mgr.m_bRasBusy);

    // Typed: cached, and an auto-connect start finds it without asking.
    host.passwordAnswer = TRUE;
    Connect("Office");
    EXPECT_EQ(2u, host.passwordPrompts.size());
    m_mgr.DataCall_End("", FALSE);
    ASSERT_TRUE(PumpUntil([&] { return m_mgr.m_bRasBusy == 0; }, 10000));
    m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    m_mgr.m_bAutoConnected = 1;
    Connect("Office");
    EXPECT_EQ(2u, host.passwordPrompts.size());
    m_mgr.DataCall_End("", FALSE);
    ASSERT_TRUE(PumpUntil([&] { return m_mgr.m_bRasBusy == 0; }, 10000));

    // The modem authenticates the 1x entry's Mobile IP session itself.
    CDunItem2* oneX = static_cast<CDunItem2*>(g_pAppData->m_dunEntryList[0]);
    oneX->m_bSavePassword = 0;
    g_pAppData->m_prefs.m_pri.m_bDmu = 1;
    m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    Connect(k1xEntry);
    EXPECT_EQ(2u, host.passwordPrompts.size());
}

TEST_F(DataCall, EntriesMissingFromThePhoneBookOrTheListAreRefused)
{
    EXPECT_FALSE(m_mgr.DataCall_Start("Nowhere", "", TRUE, FALSE));
    EXPECT_TRUE(Shown("Connection Nowhere not found!|0|5000"));
    EXPECT_EQ(-1, m_mgr.m_nRequestedKind);

    // In the phone book but not in the program's list: no dial, no message.
    ASSERT_EQ(0u, WriteRasEntry("Unlisted", "**##3"));
    size_t shown = host.timedTexts.size();
    EXPECT_FALSE(m_mgr.DataCall_Start("Unlisted", "", TRUE, FALSE));
    EXPECT_EQ(shown, host.timedTexts.size());
    EXPECT_EQ(CObjConnMgr::StateIdle, m_mgr.GetConnState());
}

TEST_F(DataCall, TheModemsOwnEntriesAreOriginatedByTheModem)
{
    ASSERT_EQ(0u, WriteRasEntry("FIFO1X", "**##1"));
    ASSERT_EQ(0u, WriteRasEntry("FIFOBEST", "**##4"));
    ASSERT_TRUE(Control().Set("timing.zjConnectMs", "600000"));

    ASSERT_TRUE(m_mgr.DataCall_Start("FIFO1X", "", TRUE, FALSE));
    CObjConnPacket& packet = *m_mgr.GetPacketObj();
    EXPECT_STREQ("FIFO - 1x", packet.m_strName);
    EXPECT_EQ(3, packet.m_nState);
    EXPECT_EQ(0, m_mgr.m_nRequestedKind);
    // The manager is in use once the modem reports the call connecting.
    EXPECT_EQ(CObjConnMgr::StateIdle, m_mgr.GetConnState());
    EXPECT_NE(3, Ras().m_nState);
    m_mgr.DataCall_End("", TRUE);
    EXPECT_EQ(-1, m_mgr.m_nRequestedKind);

    // A profile the modem does not have: no connect command, the call failed.
    EXPECT_FALSE(m_mgr.DataCall_Start("FIFOBEST", "", TRUE, FALSE));
    EXPECT_TRUE(Shown(Text(IDS_CALL_FAILED) + "|0|5000"));
    EXPECT_FALSE(Shown(Text(IDS_ZJ_CONNECT_FAILED) + "|0|2000"));
    EXPECT_EQ(-1, m_mgr.m_nRequestedKind);
}

TEST_F(DataCall, ANewDialWaitsForTheLastHangUpAnsweringMeanwhileAndAFailedDialIsNotBusy)
{
    SetStandInValue("rasapi32", "HangUpHangs", 1);
    Connect("Office");
    m_mgr.DataCall_End("", TRUE);
    // The tick would find the call gone and make the manager idle.
    m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    PostMessageA(m_mgr.GetSafeHwnd(), UM_NDIS_PPP_STATE, 7, 0);
    // A second on, the clock jumps, so that the ten seconds of the
    // hang-ups that never end pass at once.
    std::thread jump([] {
        Sleep(1000);
        CTickDeadline::s_pfnGetTickCount = JumpingTicks;
    });
    EXPECT_FALSE(m_mgr.DataCall_Start("Office", "", TRUE, FALSE));
    jump.join();
    // The message posted before the dial was handled during its wait.
    EXPECT_EQ(7, m_mgr.GetPacketObj()->m_nPppPhase);
    EXPECT_EQ(0, m_mgr.m_bRasBusy);
    EXPECT_EQ(-1, m_mgr.m_nRequestedKind);
    // The dial that never started is not passed over in silence.
    EXPECT_TRUE(Shown(Text(IDS_RAS_ERROR_GENERIC) + "|0|5000")) << Joined(host.timedTexts);
    ResetStandIn("rasapi32");
}

// Dial-up networking refuses the dial itself: no report of it follows, so
// the start says so, and nothing stays busy.
TEST_F(DataCall, ADialRefusedAtOnceIsShownAndLeavesNothingBusy)
{
    SetStandInValue("rasapi32", "DialRefused", 633);
    EXPECT_FALSE(m_mgr.DataCall_Start("Office", "", TRUE, FALSE));
    EXPECT_TRUE(Shown(Text(IDS_RAS_ERROR_GENERIC) + "|0|5000")) << Joined(host.timedTexts);
    EXPECT_EQ(0, m_mgr.m_bRasBusy);
    EXPECT_EQ(-1, m_mgr.m_nRequestedKind);
    EXPECT_EQ(CObjConnMgr::StateIdle, m_mgr.GetConnState());
    ResetStandIn("rasapi32");
    Connect("Office");
}

}  // namespace
