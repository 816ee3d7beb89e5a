// Voice calls against the simulated modem: an incoming call rings, shows
// its caller, is answered (by the user or by itself with a headset) or
// missed; an outgoing call is placed with its prefix and link dialing;
// a waiting call rings behind the first; digits go into a call that is up.
#include <gtest/gtest.h>


#include <algorithm>

#include "ConnTestEnv.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"
#include "session/CallNotifMessages.h"
#include "session/ObjConnIncoming.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnPacket.h"
#include "session/ObjConnRasPacket.h"
#include "session/ObjConnVoice.h"

namespace {

// Exercises the connection manager m_mgr from both ends: a test steers the modem through Control()
// or acts as the user through m_mgr, then checks the calls the modem received, what the host was
// told, and the log. Modem events arrive as messages, so helpers pump until the expected state
// appears, while Tick and RingTick drive what depends on time, such as rings and dialing pauses.
// The later tests skip the modem and send call messages straight to the manager's window. The
// fixture swaps in a sound recorder and puts the manager in the idle state before each test.
// Expected texts are loaded from the same resources the program uses.
CString Text(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

// The sounds the program asked for, by file name; an empty name stops.
std::vector<std::string> g_sounds;

// Stopping the current sound (no name) is not recorded.
BOOL WINAPI RecordSound(LPCSTR lpszSound, HMODULE, DWORD)
{
    // A null name asks for silence. Returning before the std::string is built also matters, since
    // it cannot be made from a null pointer.
    if (!lpszSound)
        return TRUE;
    std::string name = lpszSound;
    // Keeps what follows the last backslash, so "C:\sounds\ring.wav" is recorded as "ring.wav" and
    // the checks do not depend on the folder. A name without a backslash is kept whole.
    size_t slash = name.rfind('\\');
    g_sounds.push_back(slash == std::string::npos ? name : name.substr(slash + 1));
    return TRUE;
}

class VoiceCallsTest : public CallModemTest {
protected:
    void SetUp() override
    {
        CallModemTest::SetUp();
        // The list is global and outlives the fixture, so sounds of an earlier test would
        // otherwise count in this one.
        g_sounds.clear();
        // The player is a static pointer shared by the whole process; TearDown puts this saved
        // value back so later tests do not record into g_sounds.
        m_pfnSound = CUtility::s_pfnPlaySound;
        CUtility::s_pfnPlaySound = RecordSound;
        UserPrefs& prefs = g_pAppData->m_prefs.m_user;
        prefs.m_nSoundEnable = prefs.m_nIncomingCall = prefs.m_nCallAlert = 1;
        prefs.m_strFnIncomingCall = "ring.wav";
        prefs.m_strFnCallAlert = "alert.wav";
        // Auto-answer and the dialing prefix start at 0; the tests that need them set their own
        // values.
        prefs.m_nAutoAnswer = 0;
        prefs.m_nPrefix1 = 0;
        m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    }
    void TearDown() override
    {
        CUtility::s_pfnPlaySound = m_pfnSound;
        CallModemTest::TearDown();
    }

    CObjConnIncoming& Incoming() { return *m_mgr.GetIncomingObj(); }
    CObjConnVoice& Voice() { return *m_mgr.GetVoiceObj(); }

    // The network rings with this caller; returns once the name is shown.
    void Ring(const char* number, const char* name)
    {
        // A failed ASSERT in a helper leaves only the helper, not the calling test, so the checks
        // after a failed Ring still run.
        ASSERT_TRUE(Control().Event({"incoming", number, name})) << Control().LastReply();
        // Waits for the ring and the name together, because a test that went on at the first ring
        // could read the caller's details too early.
        ASSERT_TRUE(PumpUntil([&] { return Incoming().IsRinging() && Incoming().m_info.strName == name; }));
    }
    // Places a call and waits until the modem has connected it.
    void CallOut(const char* number)
    {
        // A result of 1 means only that the call was placed; the connection is reported later,
        // hence the wait on the voice object's state.
        ASSERT_EQ(1, m_mgr.DialVoice(number, "", 1));
        ASSERT_TRUE(PumpUntil([&] { return Voice().m_nState == CObjConnVoice::StateConnected; }));
    }
    void WaitForIdle()
    {
        // Ticks in each pass as well as pumping, so an end that needs the timer can complete.
        ASSERT_TRUE(PumpUntil([&] {
            Tick();
            return m_mgr.GetConnState() == CObjConnMgr::StateIdle;
        }));
    }
    // The digit strings of the DTMF bursts the modem received.
    std::vector<std::string> Bursts()
    {
        std::vector<std::string> bursts;
        // Takes the text between the first two quotation marks. With the marks at positions 19 and
        // 23 the substring starts at 20 and has 23 - 19 - 1 = 3 characters, as for "123".
        for (const std::string& call : ModemCalls("VyxSetDTMFBurst"))
            bursts.push_back(call.substr(call.find('"') + 1, call.find('"', call.find('"') + 1) - call.find('"') - 1));
        return bursts;
    }

    BOOL(WINAPI* m_pfnSound)(LPCSTR, HMODULE, DWORD) = NULL;
};

TEST_F(VoiceCallsTest, IncomingCallRingsShowsItsCallerAndIsAnsweredAndLogged)
{
    // The network's texts are shown and logged as they came.
    Ring("4165550100", "Ada %n Lovelace");
    EXPECT_STREQ("4165550100", Incoming().m_info.strNumber);
    EXPECT_EQ(2, Incoming().m_info.nCallType);
    EXPECT_TRUE(env.Logged("CNS_CALL_EXTENDED_CALLER_ID: Ada %n Lovelace"));
    EXPECT_EQ(1, host.modelessClosed);
    EXPECT_EQ(std::vector<int>{2}, host.paneModes);
    // Secret texts show ten stars while a call rings, whatever their length.
    EXPECT_STREQ("**********", CUtility::MaskText("1234"));

    // The first tick rings at once; the next one, too soon, does not.
    Tick();
    Tick();
    // Comparing the whole list proves both halves: the first tick played the sound and the second
    // added nothing.
    EXPECT_EQ(std::vector<std::string>{"ring.wav"}, g_sounds);
    EXPECT_EQ(1, Incoming().m_nRingCount);

    // The voice pane's answer key.
    EXPECT_EQ(1, m_mgr.VoiceCall_Start("", ""));
    EXPECT_EQ(1u, ModemCalls("VyxSetCallAnswerCmd").size());
    // The answer command alone does not connect the call; the state changes when the modem's
    // notification has been pumped.
    ASSERT_TRUE(PumpUntil([&] { return Voice().m_nState == CObjConnVoice::StateConnected; }));
    EXPECT_FALSE(Incoming().IsRinging());
    EXPECT_EQ(CObjConnMgr::StateInUse, m_mgr.GetConnState());
    EXPECT_EQ(CObjConnMgr::KindVoice, m_mgr.m_nCallKind);
    // The caller's number has moved from the incoming object to the voice object, where the log
    // entry checked below finds it after the call.
    EXPECT_STREQ("4165550100", Voice().m_strNumber);
    EXPECT_EQ(0, Voice().m_nDirection);
    // Once nothing rings, the mask follows the text again: four characters give four stars.
    EXPECT_STREQ("****", CUtility::MaskText("1234"));

    CConnTestEnv::SetClock(9, 2, 30);
    m_mgr.VoiceCall_End();
    WaitForIdle();
    ASSERT_EQ(1u, host.calls.size());
    EXPECT_EQ(2u, host.calls[0].dwCallType);
    // In the call log, direction 0 is an incoming call that was answered; the missed calls in
    // later tests carry 2.
    EXPECT_EQ(0u, host.calls[0].dwDirection);
    EXPECT_STREQ("4165550100", host.calls[0].strIncomingNumber);
}

TEST_F(VoiceCallsTest, AutoAnswerTakesItsRingOnlyWithAHeadset)
{
    struct Row {
        const char* name;
        const char* headset;  // modem state, or "fail" for a failed read
        bool answered;
    } rows[] = {
        {"headset present", "1", true},
        {"no headset", "0", false},
        {"headset read fails", "fail", false},
    };
    // The setting counts from zero: 2 lets two rings pass and answers on the third.
    g_pAppData->m_prefs.m_user.m_nAutoAnswer = 2;  // the 3rd ring
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Faults and the modem's log outlast a row, so both are cleared before the next call is
        // counted.
        Control().ClearFaults();
        if (std::string(row.headset) == "fail")
            Control().Fail("VyxGetHeadsetState", 1);
        else
            Control().Set("audio.headset", row.headset);
        Control().ClearLog();
        Ring("4165550111", "Grace");
        RingTick();
        RingTick();
        // Two rings have sounded, one short of the setting, so no row may have answered yet.
        EXPECT_TRUE(ModemCalls("VyxSetCallAnswerCmd").empty());
        RingTick();
        // Only a headset state read as "1" lets the call be answered. A failed read counts as no
        // headset, so the call goes on ringing.
        EXPECT_EQ(row.answered ? 1u : 0u, ModemCalls("VyxSetCallAnswerCmd").size());
        if (row.answered) {
            ASSERT_TRUE(PumpUntil([&] { return Voice().m_nState == CObjConnVoice::StateConnected; }));
            m_mgr.VoiceCall_End();
        } else {
            EXPECT_TRUE(env.Logged("Headset NOT present - AutoAnswer disabled for this call."));
            EXPECT_TRUE(Incoming().IsRinging());
            m_mgr.VoiceCall_End();  // rejects the ringing call
        }
        WaitForIdle();
        // Waits for the ringing flag as well as the idle state, so that the next row starts with
        // no call left over.
        ASSERT_TRUE(PumpUntil([&] { return !Incoming().IsRinging(); }));
    }
}

TEST_F(VoiceCallsTest, CallNobodyAnsweredIsLoggedAsMissed)
{
    Ring("4165550122", "Alan");
    RingTick();
    // The end comes from the modem's side while the call still rings, with no answer or rejection
    // from the user.
    ASSERT_TRUE(Control().Event({"end", "voice"}));
    ASSERT_TRUE(PumpUntil([&] { return !Incoming().IsRinging(); }));
    ASSERT_EQ(1u, host.calls.size());
    // Direction 2 together with bCompleted 0 marks a missed call.
    EXPECT_EQ(2u, host.calls[0].dwDirection);
    EXPECT_EQ(0, host.calls[0].bCompleted);
    EXPECT_STREQ("4165550122", host.calls[0].strIncomingNumber);
    EXPECT_STREQ("Alan", host.calls[0].strName);
    // The ring stopped: a later tick sounds nothing.
    size_t sounds = g_sounds.size();
    // RingTick makes a ring due, so an unchanged sound count shows that the ring has really
    // stopped, not that it was too soon.
    RingTick();
    EXPECT_EQ(sounds, g_sounds.size());
}

TEST_F(VoiceCallsTest, WaitingCallRingsWithTheAlertAndIsTakenWithAFlash)
{
    // The first call must be connected before the ring; that is what makes the second one a
    // waiting call.
    CallOut("5550001");
    Ring("4165550133", "Barbara");
    EXPECT_EQ(1, Incoming().m_info.bCallWaiting);
    RingTick();
    // The alert replaces the ring sound for a waiting call, so "ring.wav" must not appear in the
    // list.
    EXPECT_EQ(std::vector<std::string>{"alert.wav"}, g_sounds);

    // Taken: a bare flash, and the call log keeps it as answered.
    EXPECT_EQ(1, m_mgr.VoiceCall_Start("", ""));
    std::vector<std::string> flashes = ModemCalls("VyxSetCallFlashCmd");
    ASSERT_EQ(1u, flashes.size());
    // A position of 0 means the logged call starts with this text; the empty quotes show that no
    // digits go with the flash.
    EXPECT_EQ(0u, flashes[0].find("VyxSetCallFlashCmd(0, \"\";"));
    EXPECT_FALSE(Incoming().IsRinging());
    // Only the waiting call is in the log, because the first one has not ended.
    ASSERT_EQ(1u, host.calls.size());
    EXPECT_EQ(0u, host.calls[0].dwDirection);
    EXPECT_EQ(1, host.calls[0].bCompleted);

    // Left alone, a waiting call ends by itself after its third ring.
    host.calls.clear();
    Ring("4165550144", "Edsger");
    RingTick();
    RingTick();
    // After two rings the call must still be there; the third, below, ends it and logs it as
    // missed.
    EXPECT_TRUE(Incoming().IsRinging());
    RingTick();
    EXPECT_FALSE(Incoming().IsRinging());
    ASSERT_EQ(1u, host.calls.size());
    EXPECT_EQ(2u, host.calls[0].dwDirection);
    EXPECT_STREQ("Edsger", host.calls[0].strName);
}

TEST_F(VoiceCallsTest, OutgoingCallsDialWithPrefixAndLinkDialing)
{
    // The prefix turns "8007" into "18007", but a number starting with '#' or already with '1'
    // stays as it is. Link dialing cuts the string at each pause letter: "4162L123P45" originates
    // 4162, then sends "123" and "45". 'P' and 'p' mean the same timed pause; 'L' holds until the
    // user continues.
    struct Row {
        const char* dial;
        int prefix1;
        const char* originated;
        std::vector<std::string> bursts;  // in order, each after its pause
        bool waitsForUser;                // the first pause is an 'L'
    } rows[] = {
        {"8007", 1, "18007", {}, false},
        {"#777", 1, "#777", {}, false},
        {"1800", 1, "1800", {}, false},
        {"4162P123", 0, "4162", {"123"}, false},
        {"4162p123", 0, "4162", {"123"}, false},
        {"4162L123P45", 0, "4162", {"123", "45"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dial);
        g_pAppData->m_prefs.m_user.m_nPrefix1 = row.prefix1;
        Control().ClearLog();
        host.timedTexts.clear();
        CallOut(row.dial);
        std::vector<std::string> calls = ModemCalls("VyxSetCallOriginateCmd");
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(0u, calls[0].find("VyxSetCallOriginateCmd(0, \"" + std::string(row.originated) + "\";"));
        // The remembered number is the one originated, with its prefix and without the link
        // digits.
        EXPECT_STREQ(row.originated, g_pAppData->m_prefs.m_global.m_strLastConn);

        // Before pass i exactly i bursts may have gone out. For "4162L123P45", pass 0 releases
        // "123" through the user, and pass 1 first sees one burst, then lets the pause run out for
        // "45".
        for (size_t i = 0; i < row.bursts.size(); ++i) {
            if (i == 0 && row.waitsForUser) {
                // Moving the start of the pause back stands in for waiting. Even 5 seconds, well
                // past the 2000 ms of a timed pause, must not release an 'L'.
                m_mgr.m_dwPauseTick = GetTickCount() - 5000;
                Tick();
                EXPECT_TRUE(Bursts().empty()) << "an L pause waits for the user";
                m_mgr.ContinueLinkDialing();
                continue;
            }
            // A timed pause: not before its 2000 ms, then at the next tick.
            Tick();
            EXPECT_EQ(i, Bursts().size());
            // One millisecond past the limit, so the next tick must send the burst.
            m_mgr.m_dwPauseTick = GetTickCount() - 2001;
            Tick();
        }
        EXPECT_EQ(row.bursts, Bursts());
        // One more tick after the last burst brings up the completion message, counted below: once
        // for a link dial and not at all for a plain number.
        Tick();
        std::string done = std::string(Text(IDS_LINK_DIAL_COMPLETED)) + "|0|2000";
        EXPECT_EQ(row.bursts.empty() ? 0 : 1, std::count(host.timedTexts.begin(), host.timedTexts.end(), done));
        m_mgr.VoiceCall_End();
        WaitForIdle();
    }
}

TEST_F(VoiceCallsTest, FailedOriginationLeavesNoDigitsForTheNextCall)
{
    // The last argument limits the fault to one call, so the CallOut further down gets through.
    Control().Fail("VyxSetCallOriginateCmd", 1, 1);
    EXPECT_EQ(0, m_mgr.DialVoice("5551234P9876", "", 1));
    EXPECT_EQ(std::vector<std::string>{std::string(Text(IDS_CALL_FAILED)) + "|0|5000"}, host.timedTexts);
    // The digits after the 'P' must be dropped along with the failed call, and the requested kind
    // withdrawn, or both would carry over into the next one.
    EXPECT_FALSE(m_mgr.IsLinkDialing());
    EXPECT_EQ(CObjConnMgr::KindNone, m_mgr.m_nRequestedKind);

    CallOut("5550000");
    // Makes a leftover pause look long expired. If "9876" were still queued, one of the two ticks
    // would send it into the new call.
    m_mgr.m_dwPauseTick = GetTickCount() - 5000;
    Tick();
    Tick();
    EXPECT_TRUE(Bursts().empty());
    m_mgr.VoiceCall_End();
    WaitForIdle();
}

TEST_F(VoiceCallsTest, DigitsGoIntoACallThatIsUpInBurstsTheModemTakes)
{
    CallOut("5550002");
    const std::string digits = "0123456789*#0123456789*#0123456789*#0123";  // 40
    // The result is 0 because no new call is placed, although the digits are sent.
    EXPECT_EQ(0, m_mgr.DialVoice(digits.c_str(), "", 1));
    // A burst carries at most 31 digits, so the 40 here go out as 31 and 9, in order.
    EXPECT_EQ((std::vector<std::string>{digits.substr(0, 31), digits.substr(31)}), Bursts());
    EXPECT_EQ(digits, host.voiceKeys);
    // This one is from CallOut; typing digits must not originate another call.
    EXPECT_EQ(1u, ModemCalls("VyxSetCallOriginateCmd").size());
    // The 'x' is no dial digit, and it makes the whole string fail.
    EXPECT_FALSE(m_mgr.SendDtmfString("12#x"));
    m_mgr.VoiceCall_End();
    WaitForIdle();
}

TEST_F(VoiceCallsTest, RefusedDialsLeaveTheModemAlone)
{
    struct Row {
        const char* name;
        const char* dial;
        bool dataCallUp;
        std::string box;
    } rows[] = {
        {"not a dial string", "12#x", false, ""},
        {"data call up", "5550003", true, std::string(Text(IDS_VOICE_DATA_BUSY))},
        {"link dial while a data call is up", "5550003P12", true, ""},
    };
    // These texts need formatting at run time, so the rows start with an empty box text and get it
    // here. Indexes 0 and 2 must keep matching the order of the rows.
    CString invalid;
    invalid.Format(Text(IDS_INVALID_DTMF_FMT), "12#x");
    rows[0].box = invalid;
    CString linkBusy;
    linkBusy.Format(Text(IDS_LINK_DIAL_BUSY_FMT), "modem");
    rows[2].box = linkBusy;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Control().ClearLog();
        host.boxes.clear();
        if (row.dataCallUp)
            m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, m_mgr.GetRasPacketObj());
        EXPECT_EQ(0, m_mgr.DialVoice(row.dial, "", 1));
        // Exactly one box per refusal: a second message, or none, fails as well.
        EXPECT_EQ(std::vector<std::string>{row.box}, host.boxes);
        EXPECT_TRUE(ModemCalls("VyxSetCallOriginateCmd").empty());
        // Takes the pretended data call away again, so that it cannot be the cause of a refusal in
        // a later row.
        m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    }
}

TEST_F(VoiceCallsTest, VoiceCallOverADormantDataCall)
{
    g_pAppData->m_prefs.m_pri.m_bDormancy = 1;
    // The data call exists only in the manager's state; no modem call is made for it.
    m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, m_mgr.GetRasPacketObj());
    m_mgr.m_bDormant = 1;
    // Equals 0x4040. The connect message below adds 0x02 for the voice call, making 0x4042, and
    // the disconnect message carries 0x4040 again.
    const DWORD kDialUpDormant = 0x40 | 0x4000;

    // The modem connects a voice call under the dormant data call.
    ::SendMessage(m_mgr.GetSafeHwnd(), UM_CNS_CALL_CONNECTED, kDialUpDormant | 0x02, 0);
    // SendMessage returns after the window has handled the message, so the effects can be checked
    // without pumping.
    EXPECT_EQ(1, m_mgr.m_bVoiceOverDormant);
    EXPECT_EQ(CObjConnVoice::StateConnected, Voice().m_nState);
    EXPECT_EQ(std::vector<BOOL>{FALSE}, host.connectEnabled);
    // The manager still counts the data call as its current one; the voice call shows only in the
    // flag and in the voice object.
    EXPECT_EQ(CObjConnMgr::KindRasPacket, m_mgr.m_nCallKind);

    // Its end leaves the data call as it was.
    m_mgr.m_dwCallState = kDialUpDormant;
    ::SendMessage(m_mgr.GetSafeHwnd(), UM_CNS_CALL_DISCONNECTED, kDialUpDormant, 0);
    EXPECT_TRUE(env.Logged("Ending Voice during DD"));
    EXPECT_EQ(0, m_mgr.m_bVoiceOverDormant);
    EXPECT_EQ(CObjConnVoice::StateEnded, Voice().m_nState);
    // The list keeps both changes: connecting was disabled when the voice call began and enabled
    // again at its end.
    EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE}), host.connectEnabled);
    ASSERT_FALSE(host.paneModes.empty());
    EXPECT_EQ(1, host.paneModes.back());
    EXPECT_EQ(1, m_mgr.m_bDormant);
    EXPECT_EQ(CObjConnMgr::StateInUse, m_mgr.GetConnState());
}

TEST_F(VoiceCallsTest, CallNotificationsThatChangeNothing)
{
    struct Row {
        const char* name;
        // Puts the manager into the row's starting state; nullptr leaves this empty, and the loop
        // then skips it.
        std::function<void(CObjConnMgr&)> setUp;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* logged;
    } rows[] = {
        {"voice call while voice is off",
         [](CObjConnMgr&) { g_pAppData->m_prefs.m_pri.m_bVoice = 0; }, UM_CNS_CALL_INCOMING, 0, 0,
         "Voice disabled, rejecting CNS_CALL_INCOMING ..."},
        {"incoming call of type 2", nullptr, UM_CNS_CALL_INCOMING, 2, 0, "CNS_CALL_INCOMING (2)"},
        {"incoming call of type 257", nullptr, UM_CNS_CALL_INCOMING, 257, 0, "CNS_CALL_INCOMING (257)"},
        {"incoming call of type 65535", nullptr, UM_CNS_CALL_INCOMING, 65535, 0, "CNS_CALL_INCOMING (65535)"},
        {"incoming call during a data call",
         [](CObjConnMgr& mgr) {
             mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindRasPacket, mgr.GetRasPacketObj());
         },
         UM_CNS_CALL_INCOMING, 0, 0, "CNS_CALL_INCOMING (0)"},
        {"connecting call nobody asked for with an origination", nullptr, UM_CNS_CALL_CONNECTING, 0, 7,
         "CNS_CALL_CONNECTING (0,7)"},
        {"dormant data call connects again", [](CObjConnMgr& mgr) { mgr.m_bDormant = 1; }, UM_CNS_CALL_CONNECTED,
         0x44, 0, "Ketrel Leaving Dormant mode ..."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The first row turns voice off, so it is turned on again before each row's own setup.
        g_pAppData->m_prefs.m_pri.m_bVoice = 1;
        m_mgr.SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
        if (row.setUp)
            row.setUp(m_mgr);
        // Read after the setup, so the check below compares with the state the row arranged, which
        // is not always idle.
        int nState = m_mgr.GetConnState();
        ::SendMessage(m_mgr.GetSafeHwnd(), row.message, row.wParam, row.lParam);
        EXPECT_TRUE(env.Logged(row.logged));
        EXPECT_FALSE(Incoming().IsRinging());
        EXPECT_EQ(nState, m_mgr.GetConnState());
        // For the last row this is the effect itself: its setup made the data call dormant and the
        // message must end that. The other rows must not become dormant.
        EXPECT_EQ(0, m_mgr.m_bDormant);
        m_mgr.m_bDormant = 0;
    }

    // A caller's number with nothing ringing is logged and dropped.
    Incoming().m_info.strNumber = "unchanged";
    const char kNumber[] = "4165550155";
    // sizeof an array counts the terminator: ten digits and the null make 11 bytes, so the copy is
    // a complete string.
    char* pCopy = new char[sizeof kNumber];
    memcpy(pCopy, kNumber, sizeof kNumber);
    ::SendMessage(m_mgr.GetSafeHwnd(), UM_CNS_CALL_CALLER_ID, (WPARAM)pCopy, 0);
    EXPECT_TRUE(env.Logged("CNS_CALL_CALLER_ID: 4165550155"));
    EXPECT_STREQ("unchanged", Incoming().m_info.strNumber);
}

TEST_F(VoiceCallsTest, EndedModemCallChoosesItsMessage)
{
    CString offline;
    offline.Format(Text(IDS_CALL_END_OFFLINE_FMT), "Modem");
    // The reason arrives in lParam. Reason 7 appears twice to show that m_bEndedByUser decides:
    // without it the connection is reported lost, with it the message is cleared.
    struct Row {
        const char* name;
        LPARAM reason;
        BYTE endedByUser;
        std::string message;  // empty: the timed message is cleared instead
    } rows[] = {
        {"the modem went offline", 0, 0, std::string(offline) + "|0|1"},
        {"the signal faded", 3, 0, std::string(Text(IDS_CALL_END_FADED)) + "|0|1"},
        {"ended by the user", 7, 1, ""},
        {"lost", 7, 0, std::string(Text(IDS_CONN_LOST)) + "|0|1"},
    };
    g_pAppData->m_prefs.m_user.m_nWarnNetLost = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host.callMessages.clear();
        host.clears.clear();
        host.paneStates.clear();
        // Each row needs a fresh data call in progress, because the disconnect message ends the
        // one before.
        m_mgr.SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindPacket, m_mgr.GetPacketObj());
        m_mgr.GetPacketObj()->m_bEndedByUser = row.endedByUser;
        m_mgr.m_dwCallState = 0;
        ::SendMessage(m_mgr.GetSafeHwnd(), UM_CNS_CALL_DISCONNECTED, 0, row.reason);
        // An empty text expects an empty list, so a message shown after the user's own ending
        // fails the row.
        EXPECT_EQ(row.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.message},
                  host.callMessages);
        if (row.message.empty()) {
            EXPECT_EQ(std::vector<BOOL>{TRUE}, host.clears);
        }
        EXPECT_EQ((std::vector<std::vector<int>>{{0, 0, 0}}), host.paneStates);
        EXPECT_EQ(1, m_mgr.m_bDataEnded);
        // Reset by hand; otherwise the next row would find the flag already set and prove nothing.
        m_mgr.m_bDataEnded = 0;
    }
}

}  // namespace
