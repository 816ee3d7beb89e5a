// The connection manager's call objects: their states, what they hand to
// the call log when a call ends, and their times and counters. The clock
// is the tests' own; without a modem session the network time falls back
// to it.
#include <gtest/gtest.h>

#include <functional>

#include "ConnTestEnv.h"
#include "FakeConnHost.h"
#include "ModemTestSupport.h"
#include "app/AppData.h"
#include "resource.h"
#include "session/ObjConnCall.h"
#include "session/ObjConnIncoming.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnPacket.h"
#include "session/ObjConnRasPacket.h"
#include "session/ObjConnVoice.h"
#include "session/ProcNotif.h"
#include "session/ConnMgrMessages.h"

namespace {

CString Text(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

// Holds a manager wired to a fake host. The environment is opened before the manager is
// initialised, and the host is set before Init so that it is there for anything Init reports.
// Members are destroyed in reverse order, so the manager goes first, while the host and the
// environment it points to still exist.
class CallObjectsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        env.Open();
        m_mgr.SetHost(&host);
        m_mgr.Init();
        // Drops the changes counted during Init, so that a test counts from zero.
        host.TakeStateChanges();
    }

    CObjConnRasPacket& Ras() { return *m_mgr.GetRasPacketObj(); }
    CObjConnPacket& Packet() { return *m_mgr.GetPacketObj(); }
    CObjConnVoice& Voice() { return *m_mgr.GetVoiceObj(); }

    CConnTestEnv env;
    CFakeConnHost host;
    CObjConnMgr m_mgr;
};

// Each row plays one whole call on the shared objects. In these rows a record reaches the log only
// when the call got to state 4 before End and was not marked as unlogged. The rows run on the same
// objects one after another, so each also depends on Start clearing what the previous call left.
TEST_F(CallObjectsTest, EndedCallsGiveTheirCallLogRecords)
{
    struct Row {
        const char* name;
        // Takes the fixture as its argument, so the lambdas in the table need no capture.
        std::function<void(CallObjectsTest&)> call;  // from start to end
        bool logged;
        // The defaults let rows that expect no record leave out the remaining fields.
        DWORD type = 0, direction = 0;
        const char *incoming = "", *outgoing = "", *callName = "";
    } rows[] = {
        {"dial-up, outgoing",
         [](CallObjectsTest& t) {
             t.Ras().Start("ZJ 1X", "#777", 1);
             t.Ras().SetState(3);
             t.Ras().SetState(4);
             // The loop below sets the clock to 10:00:00 before each row, so ending at 10:02:30
             // gives the 150 seconds checked for each logged call.
             CConnTestEnv::SetClock(10, 2, 30);
             t.Ras().End("", 0);
         },
         true, 1, 1, "", "#777", "ZJ 1X"},
        {"dial-up, incoming",
         [](CallObjectsTest& t) {
             t.Ras().Start("Office", "5550100", 0);
             t.Ras().SetState(4);
             CConnTestEnv::SetClock(10, 2, 30);
             t.Ras().End("", 0);
         },
         true, 1, 0, "5550100", "", "Office"},
        {"dial-up, never connected",
         [](CallObjectsTest& t) {
             t.Ras().Start("ZJ 1X", "#777", 1);
             t.Ras().SetState(3);
             t.Ras().End("", 0);
         },
         false},
        {"modem-originated",
         [](CallObjectsTest& t) {
             t.Packet().Start("FIFO - 1x");
             t.Packet().SetState(3);
             t.Packet().SetState(4);
             CConnTestEnv::SetClock(10, 2, 30);
             t.Packet().End("", 0);
         },
         true, 0, 1, "", "", "FIFO - 1x"},
        {"modem-originated, never connected",
         [](CallObjectsTest& t) {
             t.Packet().Start("FIFO - 1x");
             t.Packet().SetState(3);
             t.Packet().End("", 0);
         },
         false},
        {"voice, outgoing",
         [](CallObjectsTest& t) {
             t.Voice().StartCall("5550123", 1, "Ann");
             t.Voice().SetState(3);
             t.Voice().SetState(4);
             CConnTestEnv::SetClock(10, 2, 30);
             t.Voice().End("");
         },
         true, 2, 1, "", "5550123", "Ann"},
        {"voice, incoming",
         [](CallObjectsTest& t) {
             t.Voice().StartCall("5550124", 0, "Bob");
             t.Voice().SetState(4);
             CConnTestEnv::SetClock(10, 2, 30);
             t.Voice().End("");
         },
         true, 2, 0, "5550124", "", "Bob"},
        {"voice, not logged",
         [](CallObjectsTest& t) {
             t.Voice().StartCall("*22899", 1, "Provisioning");
             t.Voice().SetState(4);
             // Marking the call after it has connected is early enough, because the record is
             // handed over when the call ends.
             t.Voice().SetUnlogged(1);
             CConnTestEnv::SetClock(10, 2, 30);
             t.Voice().End("");
         },
         false},
        {"voice, never connected",
         [](CallObjectsTest& t) {
             t.Voice().StartCall("5550123", 1, "Ann");
             t.Voice().SetState(3);
             t.Voice().End("");
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The host collects records over all rows; without this the count of one would hold for
        // the first logged row only.
        host.calls.clear();
        // The previous row may have left the clock at 10:02:30; the start time checked below needs
        // it back at 10:00:00.
        CConnTestEnv::SetClock(10, 0, 0);
        row.call(*this);
        if (!row.logged) {
            EXPECT_TRUE(host.calls.empty());
            continue;
        }
        // Stops here when there is no record, since the next line indexes the first one.
        ASSERT_EQ(1u, host.calls.size());
        const CallLogRecord& record = host.calls[0];
        EXPECT_EQ(row.type, record.dwCallType);
        EXPECT_EQ(row.direction, record.dwDirection);
        EXPECT_EQ(1, record.bCompleted);
        // SetClock is given only a time of day; the date that goes with it is 14 March 2026.
        EXPECT_EQ(CTime(2026, 3, 14, 10, 0, 0), record.timeStart);
        EXPECT_EQ(150, (record.timeEnd - record.timeStart).GetTotalSeconds());
        EXPECT_STREQ(row.incoming, record.strIncomingNumber);
        EXPECT_STREQ(row.outgoing, record.strOutgoingNumber);
        EXPECT_STREQ(row.callName, record.strName);
    }
    // Every object is back to its ended, cleared record.
    EXPECT_EQ(2, Ras().m_nState);
    EXPECT_EQ(2, Packet().m_nState);
    EXPECT_EQ(CObjConnVoice::StateEnded, Voice().m_nState);
    // A zero time means that no connect time is held any more.
    EXPECT_EQ(0, Ras().m_timeConnected.GetTime());
    EXPECT_TRUE(Ras().m_strEntry.IsEmpty());
}

// Follows one dial-up call through dialling, a redial, connection and end, and checks the times
// taken on the way. Dialling is timed with the tick count, idle time with the tests' clock.
TEST_F(CallObjectsTest, DialUpCallTimesAndTexts)
{
    CObjConnRasPacket& ras = Ras();
    ras.Start("ZJ 1X", "#777", 1);
    ras.SetState(3);
    EXPECT_STREQ(Text(IDS_CONN_DIALING), ras.m_strStatus);
    // Before the call is connected there is no idle time to give, and -1 says so.
    EXPECT_EQ(-1, ras.GetIdleSeconds());
    // Kept to compare after the redial. The tick count moves in steps of several milliseconds, so
    // the loop waits for a new value; a redial within the same tick would leave the field equal
    // even if it had been overwritten.
    DWORD dwFirstDial = ras.m_dwDialTick;
    // A redial, once the tick count has moved, counts from the first attempt.
    while (GetTickCount() == dwFirstDial)
        Sleep(5);
    ras.SetState(3);
    EXPECT_EQ(dwFirstDial, ras.m_dwDialTick);
    EXPECT_GT(ras.GetDialingTime(), 0u);

    CConnTestEnv::SetClock(11, 0, 0);
    ras.SetState(4);
    EXPECT_EQ(4, ras.m_nState);
    CConnTestEnv::SetClock(11, 0, 40);
    ras.SetByteCounts(0, 5);  // one side only is no traffic
    // Connected at 11:00:00 and now 11:00:40, with the report of 0 and 5 bytes not counted, so the
    // call has been idle for 40 seconds.
    EXPECT_EQ(40, ras.GetIdleSeconds());
    ras.SetByteCounts(7, 5);
    // Both counts are now above zero, which moves the last traffic to 11:00:40 and the idle time
    // back to 0.
    EXPECT_EQ(0, ras.GetIdleSeconds());
    ras.SetState(3);  // a connected call does not go back to dialling
    EXPECT_EQ(4, ras.m_nState);
    EXPECT_EQ(std::vector<BOOL>(4, TRUE), host.clears);
    // SetState has been called four times by now, with 3, 3, 4 and the refused 3, and the host has
    // counted four changes.
    EXPECT_EQ(4, host.TakeStateChanges());

    ras.End("Remote hung up", 0);
    RasPacketCallInfo info;
    // GetCallInfo fills the structure passed in and also gives it back, so the text can be read
    // from the call itself.
    EXPECT_STREQ("Remote hung up", ras.GetCallInfo(info).strEndText);
    EXPECT_EQ(2, ras.m_nState);
    // The second argument of End was 0, so the stored credentials are left alone.
    EXPECT_EQ(0, host.credentialsCleared);
    // The whole list is compared, so the order counts too: first the notice with the entry's name,
    // then the one without it.
    EXPECT_EQ((std::vector<std::string>{"0|0|ZJ 1X", "0|0|"}), host.compression);
}

// The modem's own call differs from dial-up in two ways shown here: a byte report with one side at
// zero still counts as traffic, and the connect time can be moved back to fit a duration learned
// from elsewhere.
TEST_F(CallObjectsTest, ModemCallTimesAndStates)
{
    CObjConnPacket& packet = Packet();
    packet.Start("FIFO - QNC");
    packet.SetState(5);  // no such state: only the display hears of it
    // The state stays at 1, where Start put it.
    EXPECT_EQ(1, packet.m_nState);
    EXPECT_EQ(1, host.TakeStateChanges());

    CConnTestEnv::SetClock(12, 0, 0);
    packet.SetState(4);
    CConnTestEnv::SetClock(12, 1, 0);
    packet.SetByteCounts(0, 5);  // any report is traffic here
    EXPECT_EQ(0, packet.GetIdleSeconds());
    // The duration is in milliseconds. The clock stands at 12:01:00, so a call 65000 ms old must
    // have connected 65 seconds earlier, at 11:59:55.
    packet.SetConnectedFor(65000);
    // Only a lower bound is checked, because time goes on between the two calls.
    EXPECT_GE(packet.GetConnectedTime(), 65000u);
    EXPECT_EQ(CTime(2026, 3, 14, 11, 59, 55), packet.m_timeConnected);
    packet.NotifyConnected();
    EXPECT_EQ("0|1|", host.compression.back());
}

// A call that ends in state 3 with m_bPppPhaseFlag set counts as a failed login, unless the user
// ended it. The failure sets the end text, switches auto connect off and drops the cached
// password, so that the same wrong password is not tried again. When the user ended the call, all
// three stay as they were.
TEST_F(CallObjectsTest, AFailedLoginEndsWithItsReasonAndStopsAutoConnect)
{
    struct Row {
        BYTE endedByUser;
        const char* endText;
        BYTE autoSessionAfter;
    } rows[] = {{0, "Unable to connect. Check username and password.", 0}, {1, "", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.endedByUser);
        // Set again for each row, because the first row clears both the flag and the password.
        m_mgr.m_bAutoConnectSession = 1;
        m_mgr.m_cachedPwd.Set("user@realm", "pw", TRUE);
        CObjConnPacket& packet = Packet();
        packet.Start("ZJ 1X");
        packet.SetState(3);
        packet.m_bPppPhaseFlag = 1;
        packet.m_bEndedByUser = row.endedByUser;
        packet.End("", 0);
        EXPECT_STREQ(row.endText, packet.m_strEndText);
        EXPECT_EQ(row.autoSessionAfter, m_mgr.m_bAutoConnectSession);
        CString key("user@realm"), password;
        // The password must still be there exactly when auto connect is still on. Comparing with
        // FALSE turns the BOOL into a bool, so that the two sides compare as truth values.
        EXPECT_EQ(row.autoSessionAfter != 0, m_mgr.m_cachedPwd.Lookup(key, password, TRUE, FALSE) != FALSE);
    }
}

// Two conditions must both hold: the remote access preference is on, and End is called with 1 as
// its second argument. The host's count goes 0, then 2 after one such End on each object, and
// stays at 2 once the preference is off.
TEST_F(CallObjectsTest, RemoteAccessCredentialsAreClearedOnlyWhenAsked)
{
    g_pAppData->m_prefs.m_pri.m_bRemoteAccess = 1;
    Ras().Start("ZJ 1X", "#777", 1);
    Ras().End("", 0);
    EXPECT_EQ(0, host.credentialsCleared);
    // The object has already ended here and the packet object was never started; the request to
    // clear credentials is carried out all the same.
    Ras().End("", 1);
    Packet().End("", 1);
    EXPECT_EQ(2, host.credentialsCleared);
    g_pAppData->m_prefs.m_pri.m_bRemoteAccess = 0;
    Packet().End("", 1);
    EXPECT_EQ(2, host.credentialsCleared);
}

TEST_F(CallObjectsTest, VoiceCallStartTakesOverTheWindow)
{
    // Set to the opposite of what the call start should leave, so that the change can be seen.
    host.paneAuto = 1;
    CObjConnVoice& voice = Voice();
    voice.PushStatusLine("old");
    voice.StartCall("5550123", 1, "Ann");
    EXPECT_EQ(CObjConnVoice::StateIdle, voice.m_nState);
    // The line pushed before the start belongs to an earlier call and must not show up in this
    // one.
    EXPECT_TRUE(voice.GetStatusLine1().IsEmpty());
    EXPECT_EQ(0, host.paneAuto);
    EXPECT_EQ(1, host.paneSecond);
    EXPECT_EQ(0, host.scratchPad);
    EXPECT_EQ(1, host.viewMode);
    EXPECT_EQ(1, voice.m_bShown);

    voice.PushStatusLine("A");
    voice.PushStatusLine("B");
    voice.PushStatusLine("C");
    EXPECT_STREQ("C", voice.GetStatusLine1());
    EXPECT_STREQ("B", voice.GetStatusLine2());
    EXPECT_STREQ("A", voice.GetStatusLine3());

    voice.SetState(4);
    voice.SetConnectedFor(65000);
    EXPECT_GE(voice.GetConnectedTime(), 65000u);
    // Leaves five seconds for the test itself to run; the lower bound alone would also accept a
    // time in the wrong unit.
    EXPECT_LT(voice.GetConnectedTime(), 70000u);
    voice.SetMicMute(1);
    VoiceCallInfo info;
    EXPECT_EQ(1, voice.GetCallInfo(info).bMuted);
    EXPECT_EQ(1, voice.m_bRedraw);
}

TEST_F(CallObjectsTest, CallAndIncomingObjectsStartClear)
{
    CObjConnCall& call = *m_mgr.GetCallObj();
    call.Start(3);
    CallObjInfo info;
    call.GetCallInfo(info);
    // Start leaves the object in state 1, and End below puts it in state 2, the same pair the
    // other call objects use.
    EXPECT_EQ(1, call.m_nState);
    EXPECT_EQ(1, call.m_bStarted);
    EXPECT_EQ(3u, info.dwCallType);
    EXPECT_EQ(1u, info.dwValue4);
    call.SetState(6);
    // This object takes state 6 as given, while the packet object ignores a number it does not
    // know.
    EXPECT_EQ(6, call.m_nState);
    EXPECT_EQ(1, host.TakeStateChanges());
    call.End();
    EXPECT_EQ(2, call.m_nState);
    EXPECT_EQ(0, call.m_bStarted);

    CObjConnIncoming& incoming = *m_mgr.GetIncomingObj();
    IncomingCallInfo caller;
    incoming.GetCallInfo(caller);
    // Before any caller is known, the type is -1 and both texts read "(Unknown)", so a display
    // never has to deal with empty fields.
    EXPECT_EQ(-1, caller.nCallType);
    EXPECT_STREQ("(Unknown)", caller.strNumber);
    EXPECT_STREQ("(Unknown)", caller.strName);
    EXPECT_FALSE(incoming.IsRinging());
}

// Against the simulated modem: adopting calls that are already up when
// the session opens, with the connect time taken from the network.
typedef ConnMgrModemTest AdoptionTest;

// A connection that is up when the session opens is taken over with its entry, number and state.
// State 0x2000 becomes a connected object with nothing left to do. State 5 becomes a dialling one,
// and the RAS state is also posted to the manager's window, so that the dialling goes on from
// there as if the program had started it.
TEST_F(AdoptionTest, DialUpConnectionIsAdoptedAsRasFindsIt)
{
    CObjConnRasPacket& ras = *m_mgr.GetRasPacketObj();
    // The fake dial-up layer has no active entry yet, so there is nothing to adopt.
    EXPECT_FALSE(ras.SyncWithActiveConnection());

    struct Row {
        DWORD rasState;
        int objectState;
        UINT posted;  // to the manager's window, 0 none
    } rows[] = {{0x2000, 4, 0}, {5, 3, UM_RAS_DIALING_STATE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rasState);
        dun.activeEntry = "ZJ 1X";
        dun.activeNumber = "#777";
        dun.activeState = row.rasState;
        ASSERT_TRUE(ras.SyncWithActiveConnection());
        EXPECT_EQ(row.objectState, ras.m_nState);
        EXPECT_STREQ("ZJ 1X", ras.m_strEntry);
        EXPECT_STREQ("#777", ras.m_strNumber);
        EXPECT_EQ("ZJ 1X", host.selected);
        MSG msg;
        // The filter lets through this one message only, and removing it keeps it out of the next
        // row's look. It can be read here because the manager's window belongs to the test's
        // thread.
        BOOL bPosted = PeekMessageA(&msg, m_mgr.GetSafeHwnd(), UM_RAS_DIALING_STATE, UM_RAS_DIALING_STATE, PM_REMOVE);
        EXPECT_EQ(row.posted != 0, bPosted != FALSE);
        if (bPosted) {
            EXPECT_EQ(row.rasState, msg.wParam);
        }
    }
}

// Call state 0x10 is no data call to adopt. For 0x04 the name comes from the 1x entry name in the
// preferences, and for 0x05 from the entry pending in the notification pump.
TEST_F(AdoptionTest, ModemCallIsAdoptedUnderTheNameItWasAskedFor)
{
    g_pAppData->m_prefs.m_pri.m_str1xEntryName = "ZJ 1X (High-Speed)";
    ProcNotif pump;
    pump.m_strPendingEntry = "FIFO1X";
    // The pump is a local object, so the global pointer has to be cleared before the test returns.
    g_pProcNotif = &pump;
    CObjConnPacket& packet = *m_mgr.GetPacketObj();
    struct Row {
        DWORD callState;
        bool adopted;
        const char* name;
    } rows[] = {{0x10, false, ""}, {0x04, true, "ZJ 1X (High-Speed)"}, {0x05, true, "FIFO1X"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.callState);
        // Puts the object back to state 1 with an empty name, so that a refused row shows those
        // values and not the ones from the row before.
        packet.Start("");
        m_mgr.m_dwCallState = row.callState;
        EXPECT_EQ(row.adopted, packet.SyncWithActiveCall() != FALSE);
        EXPECT_STREQ(row.name, packet.m_strName);
        EXPECT_EQ(row.adopted ? 4 : 1, packet.m_nState);
    }
    g_pProcNotif = NULL;

    // Failed reads are logged; the call is adopted all the same.
    ASSERT_TRUE(Control().Fail("VyxGetCallDuration", VYX_RC_TIMEOUT, 1));
    ASSERT_TRUE(Control().Fail("VyxGetByteCounter", VYX_RC_TIMEOUT, 1));
    m_mgr.m_dwCallState = 0x04;
    // The name and state were checked above; here the reads of duration and byte counts fail, and
    // adoption must still succeed.
    EXPECT_TRUE(packet.SyncWithActiveCall());
    EXPECT_TRUE(env.Logged("Get CallDuration failed!"));
    EXPECT_TRUE(env.Logged("Get ByteCntr failed!"));
}

// State 0x10 is refused, while 0x402 and 0x02 are both adopted as voice calls. The extra 0x400 bit
// is what marks the first of them as not to be logged.
TEST_F(AdoptionTest, OnlyAVoiceCallTheModemReportsIsAdopted)
{
    CObjConnVoice& voice = *m_mgr.GetVoiceObj();
    m_mgr.m_dwCallState = 0x10;
    EXPECT_FALSE(voice.AdoptCall());

    // A date far from the tests' own clock, so the connect time checked below can only have come
    // from the modem.
    ASSERT_TRUE(Control().Set("time.fixed", "2031-05-06 07:08:09"));
    ASSERT_TRUE(Control().Set("audio.micMute", "1"));
    m_mgr.m_dwCallState = 0x402;
    ASSERT_TRUE(voice.AdoptCall());
    EXPECT_EQ(CObjConnVoice::StateConnected, voice.m_nState);
    EXPECT_EQ(1, voice.m_bNotLogged);
    EXPECT_EQ(1, voice.IsMicMuted());
    EXPECT_EQ(CTime(2031, 5, 6, 7, 8, 9), voice.m_timeConnected);

    // Failed reads are logged; the call is adopted all the same.
    ASSERT_TRUE(Control().Fail("VyxGetCallDuration", VYX_RC_TIMEOUT, 1));
    ASSERT_TRUE(Control().Fail("VyxGetMICMuteStatus", VYX_RC_TIMEOUT, 1));
    m_mgr.m_dwCallState = 0x02;
    ASSERT_TRUE(voice.AdoptCall());
    // The object still carries the values of the first adoption, so this also shows that a new
    // adoption resets the mark.
    EXPECT_EQ(0, voice.m_bNotLogged);
    // The modem's setting is still muted, but the read failed; the call then counts as not muted
    // and does not keep the earlier answer.
    EXPECT_EQ(0, voice.IsMicMuted());
    EXPECT_TRUE(env.Logged("Get CallDuration failed!"));
    EXPECT_TRUE(env.Logged("Get MICMute failed!"));
}

}  // namespace
