// Call and message sequences of the bare modem, each checked as the ordered
// list of notifications the program would see.
#include "DeviceTestSupport.h"

#include <stdlib.h>

#include "VyxCodes.h"
#include "WireFormat.h"

namespace zjmodem {

namespace {

using Ids = std::vector<uint32_t>;

}  // namespace

// The originate command only starts the call; the connection follows as the clock runs. Byte
// offsets count from the start of the notification, and the values checked begin at 8.
TEST_F(DeviceTest, VoiceOriginationConnectsAndDisconnects)
{
    Open(1);
    // IdsSince(mark) lists only what arrived after this point, so what Open caused does not count.
    size_t mark = Mark();
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetCallOriginateCmd", {N(0), B("5551234")}).result);
    Run(100);
    EXPECT_EQ((Ids{VYX_NOTIFY_CallConnecting, VYX_NOTIFY_CallConnected}), IdsSince(mark));
    EXPECT_EQ(0u, Last(VYX_NOTIFY_CallConnecting)->Word(8));
    EXPECT_NE(0u, Last(VYX_NOTIFY_CallConnecting)->Word(12)) << "the program asked for this call";
    EXPECT_EQ(VYX_CALL_VOICE, Last(VYX_NOTIFY_CallConnected)->Word(8));
    EXPECT_EQ(VYX_CALL_VOICE, Call("VyxGetCallConnectionState").outputs.at(0).number);
    Run(3000);
    // The duration is in whole seconds: 3000 ms after the connection gives 3.
    EXPECT_EQ(3u, Call("VyxGetCallDuration").outputs.at(0).number);

    mark = Mark();
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetCallDisconnectCmd").result);
    EXPECT_EQ(Ids{VYX_NOTIFY_CallDisconnected}, IdsSince(mark));
    // The word at 8 holds the calls that are still up. It is 0 here because nothing else runs;
    // with a data call beside the voice call it would be VYX_CALL_PACKET.
    EXPECT_EQ(0u, Last(VYX_NOTIFY_CallDisconnected)->Word(8));
    EXPECT_EQ(0u, Last(VYX_NOTIFY_CallDisconnected)->Word(12));
}

// The originate command itself still succeeds. The refusal shows only in the notifications, with
// the error ahead of the disconnect, and the connection state is 0 afterwards.
TEST_F(DeviceTest, CallTheNetworkRefusesReportsItsErrorBeforeTheEnd)
{
    Open(1);
    ASSERT_TRUE(Control({"set", "call.failCode", "21"}));
    size_t mark = Mark();
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetCallOriginateCmd", {N(0), B("5551234")}).result);
    Run(100);
    EXPECT_EQ((Ids{VYX_NOTIFY_CallConnecting, VYX_NOTIFY_CallError, VYX_NOTIFY_CallDisconnected}),
              IdsSince(mark));
    const Delivered* error = Last(VYX_NOTIFY_CallError);
    EXPECT_EQ(0u, error->Half(8));
    EXPECT_EQ(21u, error->Word(12)) << "the upper half of the word stays 0";
    EXPECT_EQ(0u, error->Word(16));
    EXPECT_EQ(0u, Last(VYX_NOTIFY_CallDisconnected)->Word(8));
    // The disconnect carries its own reason, 13, while the code set above, 21, appears only in the
    // error.
    EXPECT_EQ(13u, Last(VYX_NOTIFY_CallDisconnected)->Word(12)) << "a call-failed reason";
    EXPECT_EQ(0u, Call("VyxGetCallConnectionState").outputs.at(0).number);
}

TEST_F(DeviceTest, RadioDisconnectIsReportedByTheVehicleGroup)
{
    Open(1);
    // The group record has a count in the word at 4 and the notification ids in the words from 8
    // on. Writing single bytes works because the values are small and the words little-endian.
    std::string group = Record(496);
    group[4] = 1;
    group[8] = VYX_NOTIFY_ZjRadioDisconnect;
    ASSERT_EQ(VYX_RC_OK, Call("VyxEnableZjNotif", {B(group)}).result);
    size_t mark = Mark();
    ASSERT_EQ(VYX_RC_OK, Call("VyxZjRadioDisconnect").result);
    // The command returns before the radio link is down, so a notification already present here
    // would be too early.
    EXPECT_TRUE(IdsSince(mark).empty()) << "not before the radio link is down";
    Run(1000);
    EXPECT_EQ(Ids{VYX_NOTIFY_ZjRadioDisconnect}, IdsSince(mark));
    EXPECT_EQ(0u, Last(VYX_NOTIFY_ZjRadioDisconnect)->Word(12)) << "radio disconnected";
    EXPECT_NE(0u, Last(VYX_NOTIFY_ZjRadioDisconnect)->Word(8)) << "a version";
}

// The command must fail at once and leave no trace: the clock runs on for 500 ms to show that no
// late notification follows.
TEST_F(DeviceTest, OriginationIsRefusedWhenLockedOrOutOfService)
{
    Open(1);
    struct Row {
        const char* name;
        const char* value;
    } rows[] = {{"lock.status", "1"}, {"radio.service", "0"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Goes back to the factory values first; otherwise the lock set by the first row would
        // still be on and the second row would be refused for the wrong reason.
        ASSERT_TRUE(Control({"factory"}));
        ASSERT_TRUE(Control({"set", row.name, row.value}));
        size_t mark = Mark();
        EXPECT_EQ(VYX_RC_FAILED, Call("VyxSetCallOriginateCmd", {N(0), B("5551234")}).result);
        Run(500);
        EXPECT_TRUE(IdsSince(mark).empty());
    }
}

TEST_F(DeviceTest, EmergencyCallTurnsEmergencyModeOnAndTheProgramTurnsItOff)
{
    Open(1, {VYX_NOTIFY_E911Mode});
    size_t mark = Mark();
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetCallOriginateCmd", {N(0), B("911")}).result);
    // The clock has not run since the command, so both notifications come from the command itself,
    // before the call is connected.
    EXPECT_EQ((Ids{VYX_NOTIFY_CallConnecting, VYX_NOTIFY_E911Mode}), IdsSince(mark));
    EXPECT_EQ(1u, Last(VYX_NOTIFY_E911Mode)->Word(8));
    Call("VyxSetCallDisconnectCmd");
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetE911Mode", {N(0)}).result);
    EXPECT_EQ(0u, Last(VYX_NOTIFY_E911Mode)->Word(8));
    EXPECT_EQ(0u, Call("VyxGetE911Mode").outputs.at(0).number);
}

TEST_F(DeviceTest, EmergencyModeEventTurnsTheModeOnAndOff)
{
    Open(1, {VYX_NOTIFY_E911Mode});
    // On first and then off, so the second event has a mode to end. Each value must show up both
    // in the notification and in the mode the program reads.
    for (const char* value : {"1", "0"}) {
        SCOPED_TRACE(value);
        size_t mark = Mark();
        ASSERT_TRUE(Control({"event", "e911", value}));
        EXPECT_EQ(Ids{VYX_NOTIFY_E911Mode}, IdsSince(mark));
        EXPECT_EQ((uint32_t)atoi(value), Last(VYX_NOTIFY_E911Mode)->Word(8));
        EXPECT_EQ((uint32_t)atoi(value), Call("VyxGetE911Mode").outputs.at(0).number);
    }
}

// A refused Mobile IP registration leaves its codes for the program to read
// and ends the modem-originated data call.
TEST_F(DeviceTest, MobileIpRefusalEndsTheDataCallAndLeavesItsCodes)
{
    Open(1);
    std::string request = Record(12);
    // The word at 4 of the request is the profile to connect with.
    request[4] = 1;
    ASSERT_EQ(VYX_RC_OK, Call("VyxZjConnect", {B(request)}).result);
    // The connect status is due in the first step and the call in the second, as in the mode 2,
    // link 3 row of VehicleModemConnectionComesUpAndGoesDown.
    Run(200);
    Run(100);
    ASSERT_EQ(VYX_CALL_PACKET, Call("VyxGetCallConnectionState").outputs.at(0).number);

    size_t mark = Mark();
    ASSERT_TRUE(Control({"event", "mip", "67", "3"}));
    EXPECT_FALSE(IdsSince(mark).empty()) << "the end of the call is reported";
    EXPECT_EQ(0u, Call("VyxGetCallConnectionState").outputs.at(0).number);
    // The codes stay readable after the call has ended. This function gives the first of them; the
    // extended one adds the second, 3.
    EXPECT_EQ(67u, Call("VyxGetMipErrCode").outputs.at(0).number);
    CallAnswer extended = Call("VyxGetMipErrCodeEx");
    EXPECT_EQ(67u, extended.outputs.at(0).number);
    EXPECT_EQ(3u, extended.outputs.at(1).number);

    EXPECT_TRUE(Control({"event", "mip", "5000"})) << "without a call only the codes change";
    EXPECT_EQ(5000u, Call("VyxGetMipErrCode").outputs.at(0).number);
    // A code that is not a number is refused.
    EXPECT_FALSE(Control({"event", "mip", "x"}));
}

TEST_F(DeviceTest, IncomingCallRingsWithNumberAndNameAndIsAnswered)
{
    Open(1, {VYX_NOTIFY_CallCallerID});
    size_t mark = Mark();
    ASSERT_TRUE(Control({"event", "incoming", "5551234", "Ann Smith"}));
    EXPECT_EQ((Ids{VYX_NOTIFY_CallIncoming, VYX_NOTIFY_CallCallerID, VYX_NOTIFY_CallExtendedCallerID}),
              IdsSince(mark));
    // 0 marks an ordinary incoming call; the second call below carries VYX_CALLTYPE_VOICE_WAITING
    // in the same place.
    EXPECT_EQ(0u, Last(VYX_NOTIFY_CallIncoming)->Word(8));
    EXPECT_EQ("5551234", Last(VYX_NOTIFY_CallCallerID)->Text(8));
    EXPECT_EQ("Ann Smith", Last(VYX_NOTIFY_CallExtendedCallerID)->Text(8));

    mark = Mark();
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetCallAnswerCmd").result);
    EXPECT_EQ(Ids{VYX_NOTIFY_CallConnected}, IdsSince(mark));
    EXPECT_EQ(VYX_CALL_VOICE, Last(VYX_NOTIFY_CallConnected)->Word(8));

    // A second call during the first one is a waiting call; a flash takes it.
    mark = Mark();
    ASSERT_TRUE(Control({"event", "incoming", "5559999"}));
    EXPECT_EQ(VYX_CALLTYPE_VOICE_WAITING, Last(VYX_NOTIFY_CallIncoming)->Word(8));
    // The answer command does not take a waiting call: it fails while the first call is up, and
    // only the flash succeeds.
    EXPECT_EQ(VYX_RC_FAILED, Call("VyxSetCallAnswerCmd").result);
    EXPECT_EQ(VYX_RC_OK, Call("VyxSetCallFlashCmd", {N(0), B("")}).result);
    // A full minute gives a ring timer that was left running time to show up as an extra
    // notification; the list must still hold just the three from the ring.
    Run(60000);
    EXPECT_EQ((Ids{VYX_NOTIFY_CallIncoming, VYX_NOTIFY_CallCallerID, VYX_NOTIFY_CallExtendedCallerID}),
              IdsSince(mark))
        << "a taken waiting call rings no more";
}

// Checks the limit to the millisecond: after 4999 ms of the 5000 the call still rings, and one
// more ends it. An answer after that fails, since no call is left to take.
TEST_F(DeviceTest, UnansweredCallEndsAfterTheRingTime)
{
    Open(1);
    ASSERT_TRUE(Control({"set", "timing.ringMs", "5000"}));
    ASSERT_TRUE(Control({"event", "incoming", "5551234"}));
    // Taken after the ring has started, so its notifications are not in the list.
    size_t mark = Mark();
    Run(4999);
    EXPECT_TRUE(IdsSince(mark).empty());
    Run(1);
    EXPECT_EQ(Ids{VYX_NOTIFY_CallDisconnected}, IdsSince(mark));
    EXPECT_EQ(VYX_RC_FAILED, Call("VyxSetCallAnswerCmd").result);
}

TEST_F(DeviceTest, NetworkEndsAVoiceCallWithItsReason)
{
    Open(1);
    Call("VyxSetCallOriginateCmd", {N(0), B("5551234")});
    Run(100);
    size_t mark = Mark();
    ASSERT_TRUE(Control({"event", "end", "voice", "3"}));
    EXPECT_EQ(Ids{VYX_NOTIFY_CallDisconnected}, IdsSince(mark));
    // The reason is the number given in the event, passed on unchanged.
    EXPECT_EQ(3u, Last(VYX_NOTIFY_CallDisconnected)->Word(12));
}

// Dialling *228 starts a programming call. After connecting it reports one step per 10 ms,
// disconnects by itself after the eighth, and the modem then resets.
TEST_F(DeviceTest, OtaspCallRunsEightStepsAndResetsAfterTheCommit)
{
    Open(1);
    // One set command takes several pairs of name and value. Short times keep the steps and the
    // reset apart on the clock.
    ASSERT_TRUE(Control({"set", "timing.otaspStepMs", "10", "timing.resetMs", "300"}));
    size_t mark = Mark();
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetCallOriginateCmd", {N(0), B("*228")}).result);
    EXPECT_EQ(VYX_CALLTYPE_OTASP, Last(VYX_NOTIFY_CallConnecting)->Word(8));
    Run(100);
    EXPECT_EQ(VYX_CALL_VOICE | VYX_CALL_UNLOGGED, Last(VYX_NOTIFY_CallConnected)->Word(8));
    // One Run for each step. The list then holds 11 notifications: 2 for the call coming up, 8
    // steps and the disconnect.
    for (int i = 0; i < 8; ++i)
        Run(10);
    Ids expected{VYX_NOTIFY_CallConnecting, VYX_NOTIFY_CallConnected};
    for (int step = 1; step <= 8; ++step)
        expected.push_back(VYX_NOTIFY_Otasp);
    expected.push_back(VYX_NOTIFY_CallDisconnected);
    EXPECT_EQ(expected, IdsSince(mark));
    EXPECT_EQ(8u, Last(VYX_NOTIFY_Otasp)->Word(8));
    // The word at 12 is the step's result: 1 for success here, 0 for the failing step in the next
    // test.
    EXPECT_EQ(1u, Last(VYX_NOTIFY_Otasp)->Word(12));

    // The call is over but the 300 ms reset is still running, so the modem counts as not ready
    // until the Reset notification.
    EXPECT_EQ(VYX_RC_NOT_READY, Call("VyxIsModemReady").result);
    mark = Mark();
    Run(300);
    EXPECT_EQ(Ids{VYX_NOTIFY_Reset}, IdsSince(mark));
    EXPECT_EQ(VYX_RC_OK, Call("VyxIsModemReady").result);
}

TEST_F(DeviceTest, OtaspCallWithAFailingStepEndsWithoutReset)
{
    Open(1);
    ASSERT_TRUE(Control({"set", "timing.otaspStepMs", "10", "otasp.failStep", "4"}));
    Call("VyxSetCallOriginateCmd", {N(0), B("*228")});
    Run(100);
    size_t mark = Mark();
    // More runs than the four steps need, so a fifth step would be seen if the failure did not
    // stop the sequence.
    for (int i = 0; i < 10; ++i)
        Run(10);
    EXPECT_EQ((Ids{VYX_NOTIFY_Otasp, VYX_NOTIFY_Otasp, VYX_NOTIFY_Otasp, VYX_NOTIFY_Otasp,
                   VYX_NOTIFY_CallDisconnected}),
              IdsSince(mark));
    // Looks for step 4 by its number, so that the result checked is that of the step set to fail.
    const Delivered* failed = nullptr;
    for (const Delivered& d : sink.items)
        if (d.Id() == VYX_NOTIFY_Otasp && d.Word(8) == 4)
            failed = &d;
    ASSERT_NE(nullptr, failed);
    EXPECT_EQ(0u, failed->Word(12));
    // Well past the 500 ms within which ResetEndsCallsAndReportsWhenReady sees its reset, so a
    // reset started by mistake would have been reported.
    Run(2000);
    EXPECT_EQ(nullptr, Last(VYX_NOTIFY_Reset));
}

// In the ordinary mode the call comes up after the status; in the vehicle
// modem's own modes (3 set, 4 from a LAN link) it is up when the status
// arrives, since the program reads the call state right then.
TEST_F(DeviceTest, VehicleModemConnectionComesUpAndGoesDown)
{
    // The end of the sequence is the same for all rows; what differs between them is the call
    // state bits, not the order of the notifications.
    const Ids kUp = {VYX_NOTIFY_CallConnected, VYX_NOTIFY_DriverPppPhase, VYX_NOTIFY_DriverPppPhase,
                     VYX_NOTIFY_DriverPppPhase, VYX_NOTIFY_DriverPppPhase};
    struct Row {
        const char* mode;
        uint32_t cnxType;
        uint32_t profile;
        uint32_t bitsAtStatus;
        uint32_t bitsUp;
    } rows[] = {
        {"2", 3, 1, 0, VYX_CALL_PACKET},
        {"3", 3, 1, VYX_CALL_PACKET | VYX_CALL_RAS_1X, VYX_CALL_PACKET | VYX_CALL_RAS_1X},
        {"2", 2, 2, VYX_CALL_PACKET | VYX_CALL_RAS_QNC, VYX_CALL_PACKET | VYX_CALL_RAS_QNC},
    };
    // Each row opens a session of its own, and Last and IdsSince are asked for that session, so
    // one row's notifications cannot satisfy the next.
    SessionId session = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("mode ") + row.mode + " link " + std::to_string(row.cnxType));
        ASSERT_TRUE(Control({"set", "zj.switchMode", row.mode}));
        device.AddSession(++session);
        std::string block = Record(48);
        // The link type goes into the open block at offset 44. Together with the switch mode it
        // decides which state bits the call gets.
        block[44] = (char)row.cnxType;
        ASSERT_EQ(VYX_RC_OK, Call("VyxApiOpenEx", {N(9), B(block)}, session).result);
        Call("VyxRegisterCallback", {}, session);
        Call("VyxNotify", {N(VYX_NOTIFY_CallByteCounter)}, session);
        std::string group = Record(496);
        // Two ids follow, in the words at 8 and 12.
        group[4] = 2;
        group[8] = 63;
        group[12] = 65;
        ASSERT_EQ(VYX_RC_OK, Call("VyxEnableZjNotif", {B(group)}, session).result);

        std::string request = Record(12);
        request[4] = (char)row.profile;
        size_t mark = Mark();
        ASSERT_EQ(VYX_RC_OK, Call("VyxZjConnect", {B(request)}, session).result);
        Run(200);
        // Read before the call is reported up: the first row must still show 0 here, while the
        // other two already show their final bits.
        EXPECT_EQ(row.bitsAtStatus, Call("VyxGetCallConnectionState", {}, session).outputs.at(0).number);
        Run(100);
        // Gives the byte counter time to report once after the call is up.
        Run(2000);
        Ids expected = {VYX_NOTIFY_ZjConnectStatus, VYX_NOTIFY_CallConnecting};
        expected.insert(expected.end(), kUp.begin(), kUp.end());
        expected.push_back(VYX_NOTIFY_CallByteCounter);
        EXPECT_EQ(expected, IdsSince(mark, session));
        EXPECT_EQ(0u, Last(VYX_NOTIFY_ZjConnectStatus, session)->Word(12));
        EXPECT_EQ(8u, Last(VYX_NOTIFY_DriverPppPhase, session)->Word(8)) << "the link is up and running";
        uint32_t bits = Call("VyxGetCallConnectionState", {}, session).outputs.at(0).number;
        EXPECT_EQ(row.bitsUp, bits);
        // The state the program reads and the state it was notified of have to agree.
        EXPECT_EQ(bits, Last(VYX_NOTIFY_CallConnected, session)->Word(8));
        std::string active = Record(8);
        EXPECT_EQ((char)row.profile, Call("VyxGetZjActiveSetup", {B(active)}, session).outputs.at(0).bytes[4]);
        CallAnswer counts = Call("VyxGetByteCounter", {}, session);
        // No time passes between the last counter notification and this read, so both must give
        // the same count.
        EXPECT_EQ(counts.outputs.at(0).number, Last(VYX_NOTIFY_CallByteCounter, session)->Word(8));

        mark = Mark();
        ASSERT_EQ(VYX_RC_OK, Call("VyxZjDisconnect", {}, session).result);
        // Ending the connection this way gives the driver phase 9 and then ZjDisconnect; no
        // CallDisconnected is sent.
        EXPECT_EQ((Ids{VYX_NOTIFY_DriverPppPhase, VYX_NOTIFY_ZjDisconnect}), IdsSince(mark, session));
        EXPECT_EQ(9u, Last(VYX_NOTIFY_DriverPppPhase, session)->Word(8));
        EXPECT_EQ(0u, Call("VyxGetCallConnectionState", {}, session).outputs.at(0).number);
        // Ends this session before the next row opens another.
        Call("VyxApiClose", {}, session);
    }
}

// The program's idle disconnect of a modem-originated call sends the call
// disconnect command; with no voice call up it ends the data call.
TEST_F(DeviceTest, DisconnectCommandEndsTheDataCallWhenNoVoiceCallIsUp)
{
    Open(1);
    std::string request = Record(12);
    request[4] = 1;
    ASSERT_EQ(VYX_RC_OK, Call("VyxZjConnect", {B(request)}).result);
    Run(200);
    Run(100);
    ASSERT_EQ(VYX_CALL_PACKET, Call("VyxGetCallConnectionState").outputs.at(0).number);
    // The voice call comes up beside the data call, so the first disconnect command has two calls
    // to choose from.
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetCallOriginateCmd", {N(0), B("5551234")}).result);
    Run(100);

    size_t mark = Mark();
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetCallDisconnectCmd").result);
    EXPECT_EQ(Ids{VYX_NOTIFY_CallDisconnected}, IdsSince(mark)) << "the voice call goes first";
    // The data call remains, so its bit is still set. The second command clears it, and the third
    // finds nothing, reports nothing and still succeeds.
    EXPECT_EQ(VYX_CALL_PACKET, Last(VYX_NOTIFY_CallDisconnected)->Word(8));
    mark = Mark();
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetCallDisconnectCmd").result);
    EXPECT_EQ(Ids{VYX_NOTIFY_CallDisconnected}, IdsSince(mark));
    EXPECT_EQ(0u, Last(VYX_NOTIFY_CallDisconnected)->Word(8));
    EXPECT_EQ(0u, Call("VyxGetCallConnectionState").outputs.at(0).number);
    mark = Mark();
    EXPECT_EQ(VYX_RC_OK, Call("VyxSetCallDisconnectCmd").result) << "nothing to end is no error";
    EXPECT_TRUE(IdsSince(mark).empty());
}

// The connect command is accepted, and the refusal arrives as the status value. No call
// notification may follow it.
TEST_F(DeviceTest, VehicleModemConnectionCanBeRefusedWithAStatus)
{
    Open(1);
    std::string group = Record(496);
    group[4] = 1;
    group[8] = 63;
    Call("VyxEnableZjNotif", {B(group)});
    ASSERT_TRUE(Control({"set", "zj.connectStatus", "5"}));
    std::string request = Record(12);
    request[4] = 1;
    size_t mark = Mark();
    ASSERT_EQ(VYX_RC_OK, Call("VyxZjConnect", {B(request)}).result);
    // Much longer than a successful connection needs, to show that no call comes up later.
    Run(5000);
    EXPECT_EQ(Ids{VYX_NOTIFY_ZjConnectStatus}, IdsSince(mark));
    EXPECT_EQ(5u, Last(VYX_NOTIFY_ZjConnectStatus)->Word(12));
}

// Going dormant adds VYX_CALL_DORMANT to the call's bits. Waking has no notification of its own:
// it comes as another CallConnected, with the bit gone.
TEST_F(DeviceTest, DormancyIsReportedBothWays)
{
    Open(1);
    ASSERT_TRUE(Control({"event", "dialup", "qnc"}));
    Run(100);
    EXPECT_EQ(VYX_CALL_RAS_QNC, Last(VYX_NOTIFY_CallConnected)->Word(8));
    size_t mark = Mark();
    ASSERT_TRUE(Control({"event", "dormant", "1"}));
    ASSERT_TRUE(Control({"event", "dormant", "0"}));
    EXPECT_EQ((Ids{VYX_NOTIFY_CallDormant, VYX_NOTIFY_CallConnected}), IdsSince(mark));
    EXPECT_EQ(VYX_CALL_RAS_QNC | VYX_CALL_DORMANT, Last(VYX_NOTIFY_CallDormant)->Word(8));
    EXPECT_EQ(VYX_CALL_RAS_QNC, Last(VYX_NOTIFY_CallConnected)->Word(8));
    mark = Mark();
    ASSERT_TRUE(Control({"event", "hangup"}));
    EXPECT_EQ(Ids{VYX_NOTIFY_CallDisconnected}, IdsSince(mark));
}

// A running call is ended first and reported as such, and Reset comes only once the modem is ready
// again. Between the two, VyxIsModemReady answers that it is not.
TEST_F(DeviceTest, ResetEndsCallsAndReportsWhenReady)
{
    Open(1);
    Call("VyxSetCallOriginateCmd", {N(0), B("5551234")});
    Run(100);
    size_t mark = Mark();
    ASSERT_EQ(VYX_RC_OK, Call("VyxResetModem").result);
    EXPECT_EQ(VYX_RC_NOT_READY, Call("VyxIsModemReady").result);
    Run(500);
    EXPECT_EQ((Ids{VYX_NOTIFY_CallDisconnected, VYX_NOTIFY_Reset}), IdsSince(mark));
    EXPECT_EQ(1u, device.OpenSessions()) << "the session outlives the reset";
}

// Follows one message from its announcement to its retrieval, which removes it: the second
// retrieve finds nothing and fails.
TEST_F(DeviceTest, ArrivingMessageIsAnnouncedAndRetrievedOnce)
{
    Open(1, {VYX_NOTIFY_SmsStatus});
    size_t mark = Mark();
    ASSERT_TRUE(Control({"event", "sms", "from=5551234", "text=Hello there", "callback=5550000",
                         "time=2004-03-07 18:05:09", "priority=2"}));
    ASSERT_EQ(Ids{VYX_NOTIFY_SmsStatus}, IdsSince(mark));
    EXPECT_EQ(1u, Last(VYX_NOTIFY_SmsStatus)->Half(8));

    CallAnswer status = Call("VyxGetSMSMessageStatus", {B(Record(16))});
    EXPECT_EQ(1, status.outputs.at(0).bytes[4]);

    CallAnswer got = Call("VyxRetrieveSMSMessage");
    ASSERT_EQ(VYX_RC_OK, got.result);
    const std::string& r = got.outputs.at(0).bytes;
    // The reads below go up to offset 239, so a shorter record must stop the test here.
    ASSERT_EQ(244u, r.size());
    const uint8_t* p = reinterpret_cast<const uint8_t*>(r.data());
    EXPECT_EQ(1u, vyxwire::GetLE32(p + 20)) << "teleservice";
    EXPECT_EQ(1u, vyxwire::GetLE32(p + 28)) << "deliver";
    // The number of digits comes first, at 36, and the digits follow from 37.
    EXPECT_EQ(7, p[36]);
    EXPECT_EQ("5551234", std::string(r.c_str() + 37));
    EXPECT_EQ("5550000", std::string(r.c_str() + 141));
    EXPECT_EQ(2u, vyxwire::GetLE32(p + 176));
    // Each field of the time holds its decimal digits as hex digits, so 18 hours is 0x18, not
    // 0x12. The year keeps only its last two digits, 04.
    const uint8_t stamp[6] = {4, 0x03, 0x07, 0x18, 0x05, 0x09};
    EXPECT_EQ(0, memcmp(stamp, p + 200, 6));
    EXPECT_EQ(0u, vyxwire::GetLE32(p + 228)) << "none left";
    // The length of the text, "Hello there".
    EXPECT_EQ(11u, vyxwire::GetLE32(p + 236));
    EXPECT_EQ("Hello there", got.outputs.at(1).bytes);

    EXPECT_EQ(VYX_RC_FAILED, Call("VyxRetrieveSMSMessage").result);
}

TEST_F(DeviceTest, SixteenBitMessagesCarryUtf16)
{
    Open(1);
    ASSERT_TRUE(Control({"event", "sms", "from=1", "encoding=4", "text=A\xC3\xA9"}));
    CallAnswer got = Call("VyxRetrieveSMSMessage");
    // The two UTF-8 bytes C3 A9 are the single character U+00E9, stored low byte first as E9 00.
    // The explicit length 4 is needed, as the literal would otherwise end at its first zero.
    EXPECT_EQ(std::string("A\0\xE9\0", 4), got.outputs.at(1).bytes);
    std::string reply;
    // Events that must be refused: a text of 241 characters, a sender of 50 digits, an unknown key
    // and a time that can't be read.
    EXPECT_FALSE(Control({"event", "sms", "text=" + std::string(241, 'x')}, &reply));
    EXPECT_FALSE(Control({"event", "sms", "from=" + std::string(50, '1')}, &reply));
    EXPECT_FALSE(Control({"event", "sms", "colour=red"}, &reply));
    EXPECT_FALSE(Control({"event", "sms", "time=yesterday"}, &reply));
}

TEST_F(DeviceTest, SentCopiesAreAnsweredOneByOneAndAcknowledged)
{
    Open(1, {VYX_NOTIFY_SmsSendStatus, VYX_NOTIFY_SmsStatus});
    // With room for two copies, the third store below has to fail.
    ASSERT_TRUE(Control({"set", "sms.deliveryAck", "1", "sms.storeCapacity", "2"}));
    for (uint16_t id : {41, 42}) {
        std::string record(232, '\0');
        // A stored copy has its id at 4, the number of digits at 36 and the digits from 37 on.
        record[4] = (char)id;
        record[36] = 7;
        record.replace(37, 7, "5551234");
        EXPECT_EQ(VYX_RC_OK, Call("VyxStoreSMSMessage", {B(record), B("hi")}).result);
    }
    EXPECT_EQ(VYX_RC_FAILED, Call("VyxStoreSMSMessage", {B(std::string(232, '\0')), B("x")}).result)
        << "the store holds two";

    size_t mark = Mark();
    ASSERT_EQ(VYX_RC_OK, Call("VyxSendSMS").result);
    // A single send command works through both copies as time passes, each result in its own step,
    // and the acknowledgements come after the results.
    Run(200);
    Run(200);
    Run(200);
    EXPECT_EQ((Ids{VYX_NOTIFY_SmsSendStatus, VYX_NOTIFY_SmsSendStatus, VYX_NOTIFY_SmsStatus,
                   VYX_NOTIFY_SmsStatus}),
              IdsSince(mark));
    // Copies go out in the order they were stored, so the last result belongs to 42.
    EXPECT_EQ(42u, Last(VYX_NOTIFY_SmsSendStatus)->Word(8));
    EXPECT_EQ(0u, Last(VYX_NOTIFY_SmsSendStatus)->Half(12));
    CallAnswer ack = Call("VyxRetrieveSMSMessage");
    const uint8_t* p = reinterpret_cast<const uint8_t*>(ack.outputs.at(0).bytes.data());
    // 4 marks an acknowledgement, where an ordinary message has 1. The word at 224 names the copy
    // it is for, and 41 comes out first.
    EXPECT_EQ(4u, vyxwire::GetLE32(p + 28));
    EXPECT_EQ(41u, vyxwire::GetLE32(p + 224));
    EXPECT_EQ(2u, device.State().List("sms.sent").size());
}

TEST_F(DeviceTest, OnlyCopiesToTheFailingDestinationFail)
{
    Open(1, {VYX_NOTIFY_SmsSendStatus});
    // The cause and the error apply only to copies sent to the number in sms.failTo.
    ASSERT_TRUE(Control({"set", "sms.sendCause", "5", "sms.sendError", "9", "sms.failTo", "5550002"}));
    const struct {
        uint16_t id;
        const char* to;
    } copies[] = {{51, "5550001"}, {52, "5550002"}};
    for (const auto& copy : copies) {
        std::string record(232, '\0');
        record[4] = (char)copy.id;
        record[36] = 7;
        record.replace(37, 7, copy.to);
        ASSERT_EQ(VYX_RC_OK, Call("VyxStoreSMSMessage", {B(record), B("hi")}).result);
    }
    ASSERT_EQ(VYX_RC_OK, Call("VyxSendSMS").result);
    // One step finishes one copy, so the result for 51 can be checked before the one for 52
    // replaces it as the last.
    Run(200);
    EXPECT_EQ(51u, Last(VYX_NOTIFY_SmsSendStatus)->Word(8));
    EXPECT_EQ(0u, Last(VYX_NOTIFY_SmsSendStatus)->Half(12));
    Run(200);
    EXPECT_EQ(52u, Last(VYX_NOTIFY_SmsSendStatus)->Word(8));
    // The cause is the half word at 12, 0 for a copy that went out, and the error is the one at
    // 16.
    EXPECT_EQ(5u, Last(VYX_NOTIFY_SmsSendStatus)->Half(12));
    EXPECT_EQ(9u, Last(VYX_NOTIFY_SmsSendStatus)->Half(16));
    EXPECT_EQ(1u, device.State().List("sms.sent").size()) << "a failed copy is not sent";
}

}  // namespace zjmodem
