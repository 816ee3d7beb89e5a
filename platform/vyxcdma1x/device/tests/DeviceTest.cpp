// The bare modem: sessions, which notifications reach whom, faults a test
// injects, record checks, messages, codes and locks.
#include "DeviceTestSupport.h"

#include "VyxCodes.h"
#include "WireFormat.h"

namespace zjmodem {

TEST_F(DeviceTest, WithoutAnOpenSessionOnlyCloseWorks)
{
    // Adds the session without opening it. Close answers OK even then, and again when repeated, so
    // a caller can close without knowing the state.
    device.AddSession(1);
    EXPECT_EQ(VYX_RC_NO_SESSION, Call("VyxGetHeadsetState").result);
    EXPECT_EQ(VYX_RC_NO_SESSION, Call("VyxRegisterCallback").result);
    EXPECT_EQ(VYX_RC_OK, Call("VyxApiClose").result);
    EXPECT_EQ(VYX_RC_OK, Call("VyxApiClose").result);
}

TEST_F(DeviceTest, OpenChecksItsBlockVersionAndSize)
{
    device.AddSession(1);
    // Each refused call breaks one rule: version 10 instead of 9, 52 bytes instead of 48, a size
    // byte that disagrees with the real length, and no block at all.
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxApiOpenEx", {N(10), B(Record(48))}).result);
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxApiOpenEx", {N(9), B(Record(52))}).result);
    std::string lying = Record(48);
    lying[0] = 47;
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxApiOpenEx", {N(9), B(lying)}).result);
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxApiOpenEx", {N(9)}).result);
    EXPECT_EQ(VYX_RC_OK, Call("VyxApiOpenEx", {N(9), B(Record(48))}).result);
    // One session is open, so the refused calls before left nothing behind.
    EXPECT_EQ(1u, device.OpenSessions());
}

TEST_F(DeviceTest, KindsThatNeedEnablingArriveOnlyWhileEnabled)
{
    Open(1);
    size_t mark = Mark();
    ASSERT_TRUE(Control({"event", "rssi", "90"}));
    EXPECT_TRUE(IdsSince(mark).empty());

    ASSERT_EQ(VYX_RC_OK, Call("VyxNotify", {N(VYX_NOTIFY_Rssi)}).result);
    // The mark is taken again after each change of the setting, so each check sees just its own
    // event.
    mark = Mark();
    ASSERT_TRUE(Control({"event", "rssi", "91"}));
    ASSERT_EQ(std::vector<uint32_t>{VYX_NOTIFY_Rssi}, IdsSince(mark));
    EXPECT_EQ(91u, Last(VYX_NOTIFY_Rssi)->Word(8));

    ASSERT_EQ(VYX_RC_OK, Call("VyxStopNotify", {N(VYX_NOTIFY_Rssi)}).result);
    mark = Mark();
    ASSERT_TRUE(Control({"event", "rssi", "92"}));
    EXPECT_TRUE(IdsSince(mark).empty());
}

TEST_F(DeviceTest, CallKindsComeWithoutEnablingButOnlyToASessionWithACallback)
{
    Open(1);
    device.AddSession(2);
    // Session 2 is opened with the plain call and does not register a callback, which is the one
    // thing it lacks here.
    ASSERT_EQ(VYX_RC_OK, Call("VyxApiOpenEx", {N(9), B(Record(48))}, 2).result);
    size_t mark = Mark();
    ASSERT_TRUE(Control({"event", "incoming", "5551234", "Ann"}));
    EXPECT_EQ((std::vector<uint32_t>{VYX_NOTIFY_CallIncoming, VYX_NOTIFY_CallExtendedCallerID}),
              IdsSince(mark, 1))
        << "13 needs enabling; 12 and 14 do not";
    EXPECT_TRUE(IdsSince(mark, 2).empty()) << "session 2 registered no callback";
}

TEST_F(DeviceTest, VehicleGroupIsEnabledByItsBlockOnly)
{
    Open(1);
    std::string group = Record(496);
    // 75 is enabled but not raised, and 54 is raised but not enabled. The event for 54 is still
    // accepted by Control; it just does not reach the session.
    uint32_t ids[] = {53, 63, 75};
    vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&group[4]), 3);
    for (int i = 0; i < 3; ++i)
        vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&group[8 + 4 * i]), ids[i]);
    ASSERT_EQ(VYX_RC_OK, Call("VyxEnableZjNotif", {B(group)}).result);

    size_t mark = Mark();
    for (const char* id : {"53", "54", "63"})
        ASSERT_TRUE(Control({"event", "notify", id, "w12=1"}));
    EXPECT_EQ((std::vector<uint32_t>{53, 63}), IdsSince(mark));

    ASSERT_EQ(VYX_RC_OK, Call("VyxStopAllZjNotif").result);
    mark = Mark();
    ASSERT_TRUE(Control({"event", "notify", "53"}));
    EXPECT_TRUE(IdsSince(mark).empty());

    // A block of 496 bytes has room for (496 - 8) / 4 = 122 ids, so a count of 123 would read past
    // its end and is refused. The rest of the block is unchanged and was accepted before.
    vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&group[4]), 123);
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxEnableZjNotif", {B(group)}).result);
}

TEST_F(DeviceTest, HeartbeatStopsWhileTheModemIsLost)
{
    Open(1, {VYX_NOTIFY_HeartBeat});
    size_t mark = Mark();
    // One heartbeat is due in each stretch of 2000, so three runs give three.
    for (int i = 0; i < 3; ++i)
        Run(2000);
    EXPECT_EQ(3u, IdsSince(mark).size());
    EXPECT_EQ(VYX_RC_OK, Call("VyxGetChannelNumber").result);

    ASSERT_TRUE(Control({"event", "heartbeat", "off"}));
    mark = Mark();
    for (int i = 0; i < 3; ++i)
        Run(2000);
    EXPECT_TRUE(IdsSince(mark).empty());
    // A lost modem does not fail the call with a result code; the answer itself is missing, which
    // a caller has to handle separately.
    EXPECT_TRUE(Call("VyxGetChannelNumber").noAnswer);

    ASSERT_TRUE(Control({"event", "heartbeat", "on"}));
    Run(2000);
    // A single beat arrives: those missed during the silence are not sent afterwards.
    EXPECT_EQ(std::vector<uint32_t>{VYX_NOTIFY_HeartBeat}, IdsSince(mark));
}

TEST_F(DeviceTest, InjectedFaultsCountDownAndDoNoWork)
{
    Open(1);
    // The numbers are the result to return and how many calls get it. A failed call has no
    // outputs, so the count is checked before anything is read from them.
    ASSERT_TRUE(Control({"fail", "VyxGetFirmwareBuildDate", "1", "2"}));
    EXPECT_EQ(1u, Call("VyxGetFirmwareBuildDate").result);
    EXPECT_TRUE(Call("VyxGetFirmwareBuildDate").outputs.empty());
    CallAnswer third = Call("VyxGetFirmwareBuildDate");
    EXPECT_EQ(VYX_RC_OK, third.result);
    ASSERT_EQ(1u, third.outputs.size());

    // The fault replaces the work of the call as well as its result, so the session count stays at
    // one.
    ASSERT_TRUE(Control({"fail", "VyxApiClose", "1", "1"}));
    EXPECT_EQ(1u, Call("VyxApiClose").result);
    EXPECT_EQ(1u, device.OpenSessions()) << "a refused close leaves the session open";

    ASSERT_TRUE(Control({"delay", "VyxGetHeadsetState", "700"}));
    CallAnswer late = Call("VyxGetHeadsetState");
    EXPECT_EQ(VYX_RC_OK, late.result);
    // The delay is handed back as a number beside a normal answer.
    EXPECT_EQ(700u, late.delayMs);

    ASSERT_TRUE(Control({"noanswer", "VyxGetLockStatus", "1"}));
    EXPECT_TRUE(Call("VyxGetLockStatus").noAnswer);
    EXPECT_FALSE(Call("VyxGetLockStatus").noAnswer);

    // The injected code 100 is the value of VYX_RC_BUSY_RETRY. After three such answers the same
    // call succeeds, as a retrying caller would find.
    ASSERT_TRUE(Control({"fail", "VyxPstGetDsMipGenUser", "100", "3"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(VYX_RC_BUSY_RETRY, Call("VyxPstGetDsMipGenUser", {N(0)}).result);
    EXPECT_EQ(VYX_RC_OK, Call("VyxPstGetDsMipGenUser", {N(0)}).result);

    // Only the second call fails: the first goes through untouched.
    ASSERT_TRUE(Control({"fail", "VyxGetFirmwareBuildDate", "7", "1", "1"}));
    EXPECT_EQ(VYX_RC_OK, Call("VyxGetFirmwareBuildDate").result);
    EXPECT_EQ(7u, Call("VyxGetFirmwareBuildDate").result);
    EXPECT_EQ(VYX_RC_OK, Call("VyxGetFirmwareBuildDate").result);

    ASSERT_TRUE(Control({"clear"}));
    // The 700 delay set above had no count and would still apply; clear removes it.
    EXPECT_EQ(0u, Call("VyxGetHeadsetState").delayMs);
    std::string reply;
    // An unknown function name is refused at once, so a misspelt fault does not go unnoticed.
    EXPECT_FALSE(Control({"fail", "VyxNoSuchThing", "1"}, &reply));
    EXPECT_NE(std::string::npos, reply.find("no such function"));
}

TEST_F(DeviceTest, RecordsOfTheWrongSizeAreRefused)
{
    Open(1);
    struct Row {
        const char* function;
        size_t size;
    } rows[] = {
        {"VyxGetZjFwVersion", 92},      {"VyxGetZjFwBuildDate", 16},   {"VyxZjConnect", 12},
        {"VyxGetZjActiveSetup", 8},     {"VyxGetZjVestaCnxSetup", 184}, {"VyxSetZjVestaCnxSetup", 184},
        {"VyxGetZjNetworkConf", 24},    {"VyxSetZjNetworkConf", 24},    {"VyxGetZjStartupCfg", 32},
        {"VyxSetZjStartupCfg", 32},     {"VyxEnableRemoteLogging", 28}, {"VyxGetSMSMessageStatus", 16},
        {"VyxGetZjDeviceName", 40},     {"VyxSetZjDeviceName", 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.function);
        std::string setup1 = Record(row.size);
        // The 184-byte setup records also need a setup number at offset 8. Without it they would
        // be refused for another reason than their size.
        if (row.size == 184)
            setup1[8] = 1;
        EXPECT_EQ(VYX_RC_OK, Call(row.function, {B(setup1)}).result);
        for (size_t wrong : {row.size - 1, row.size + 4}) {
            std::string bad = Record(wrong);
            // The setup number is kept in the wrong-sized records too, so that size is their only
            // fault. The check is needed for the 8-byte record: one byte less leaves 7, and index
            // 8 would lie outside.
            if (wrong >= 9)
                bad[8] = 1;
            EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call(row.function, {B(bad)}).result) << wrong;
        }
        // Here the real length is right and just the stated size is one too high, so both have to
        // agree.
        std::string lying = setup1;
        lying[0] = (char)(row.size + 1);
        EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call(row.function, {B(lying)}).result);
    }
}

TEST_F(DeviceTest, ArgumentsOfTheWrongKindAreRefused)
{
    Open(1);
    // A text for a number, a missing argument and one too many give the same code. A function that
    // does not exist gives VYX_RC_FAILED instead.
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxNotify", {B("1")}).result);
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxNotify").result);
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxNotify", {N(1), N(2)}).result);
    EXPECT_EQ(VYX_RC_FAILED, Call("VyxNoSuchFunction").result);
}

TEST_F(DeviceTest, VehicleTextsAreCutToTheirBlock)
{
    Open(1);
    // Eleven characters are the longest text that fits: 16 bytes less the 4 of the size leave 12,
    // and the last of these, byte 15, is the terminating zero.
    ASSERT_TRUE(Control({"set", "zj.fwBuildDate", "2004-01-05X"}));
    CallAnswer a = Call("VyxGetZjFwBuildDate", {B(Record(16))});
    ASSERT_EQ(VYX_RC_OK, a.result);
    ASSERT_EQ(1u, a.outputs.size());
    const std::string& block = a.outputs[0].bytes;
    ASSERT_EQ(16u, block.size());
    EXPECT_EQ("2004-01-05X", std::string(block.c_str() + 4));
    EXPECT_EQ('\0', block[15]);
}

TEST_F(DeviceTest, ConnectionSetupsRoundTripAndStayTerminated)
{
    Open(1);
    std::string setup = Record(184);
    setup[8] = 3;
    setup[12] = 1;
    std::string user(73, 'u');  // fills its field with no room for the zero
    // The user text fills the 73 bytes from 45 to 117. It comes back with 72 characters because
    // the last byte is given up for the terminator; otherwise reading it would run on into the
    // next field.
    setup.replace(45, 73, user);
    setup.replace(14, 5, "Third");
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetZjVestaCnxSetup", {B(setup)}).result);

    // To read a setup, the caller sends a block with just the number filled in; 3 is known, 5 is
    // refused.
    std::string ask = Record(184);
    ask[8] = 3;
    CallAnswer a = Call("VyxGetZjVestaCnxSetup", {B(ask)});
    ASSERT_EQ(VYX_RC_OK, a.result);
    const std::string& back = a.outputs.at(0).bytes;
    EXPECT_EQ("Third", std::string(back.c_str() + 14));
    EXPECT_EQ(std::string(72, 'u'), std::string(back.c_str() + 45));
    EXPECT_EQ(3, back[8]);

    ask[8] = 5;
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxGetZjVestaCnxSetup", {B(ask)}).result);
}

TEST_F(DeviceTest, StartupConfigurationKeepsTheAddressBytes)
{
    Open(1);
    std::string block = Record(32);
    uint8_t* p = reinterpret_cast<uint8_t*>(&block[0]);
    vyxwire::PutLE32(p + 4, 2203);
    vyxwire::PutLE32(p + 8, 2204);
    vyxwire::PutLE32(p + 12, 4);
    block[20] = 0x5A;  // reserved bytes are kept as stored
    const uint8_t ip[4] = {192, 168, 10, 20};
    // The address is copied as bytes in their written order and not stored as a little-endian word
    // like the fields before it. With the order turned round, the state would show 20.10.168.192.
    block.replace(28, 4, reinterpret_cast<const char*>(ip), 4);
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetZjStartupCfg", {B(block)}).result);
    EXPECT_EQ("192.168.10.20", device.State().Text("zj.startup.remoteIp"));
    CallAnswer a = Call("VyxGetZjStartupCfg", {B(Record(32))});
    ASSERT_EQ(VYX_RC_OK, a.result);
    // Compares the whole block, so the reserved byte at offset 20 has to survive the round trip
    // too.
    EXPECT_EQ(block, a.outputs.at(0).bytes);
}

TEST_F(DeviceTest, ServiceProgrammingCodeFailuresEndInTheExcessNotification)
{
    Open(1, {VYX_NOTIFY_ExcSPCFail});
    EXPECT_EQ(VYX_RC_OK, Call("VyxPstMSLUnlock", {N(0)}).result) << "factory code 000000";
    size_t mark = Mark();
    // Four wrong codes pass without a notification; the fifth sends it during the call itself,
    // before any Run.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(VYX_RC_FAILED, Call("VyxPstMSLUnlock", {N(123456)}).result);
    EXPECT_TRUE(IdsSince(mark).empty());
    EXPECT_EQ(VYX_RC_FAILED, Call("VyxPstMSLUnlock", {N(123456)}).result);
    ASSERT_EQ(std::vector<uint32_t>{VYX_NOTIFY_ExcSPCFail}, IdsSince(mark));
    EXPECT_EQ(0u, Last(VYX_NOTIFY_ExcSPCFail)->Word(8)) << "reset, not frozen";
    EXPECT_EQ(VYX_RC_NOT_READY, Call("VyxIsModemReady").result) << "and it does reset";
    Run(500);
    // The reset is not instant: the modem first answers that it is not ready, and the reset
    // notification follows in the next 500.
    EXPECT_NE(nullptr, Last(VYX_NOTIFY_Reset));

    ASSERT_TRUE(Control({"set", "pst.spcFreezes", "1"}));
    mark = Mark();
    // Five wrong codes are needed again, so the count began anew after the first round.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(VYX_RC_FAILED, Call("VyxPstMSLUnlock", {N(123456)}).result);
    // Run goes before the check so that a reset, had there been one, would have had the same 500
    // to show up as above.
    Run(500);
    ASSERT_EQ(std::vector<uint32_t>{VYX_NOTIFY_ExcSPCFail}, IdsSince(mark)) << "a frozen modem does not reset";
    EXPECT_EQ(1u, Last(VYX_NOTIFY_ExcSPCFail)->Word(8));
}

TEST_F(DeviceTest, LockRequestCodeLocksAndTheUserCodeUnlocks)
{
    Open(1);
    struct Row {
        const char* code;
        uint32_t state;
    } rows[] = {{VYX_LOCK_REQUEST_CODE, 1}, {"0000", 1}, {"1234", 0}, {"0000", 0}};
    // The rows depend on their order, as each starts from the state the last one left. The wrong
    // code "0000" neither unlocks a locked modem nor locks an unlocked one. The result is OK in
    // each case, so only the returned state tells whether a code worked.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        CallAnswer a = Call("VyxLockModem", {B(row.code), N(7)});
        ASSERT_EQ(VYX_RC_OK, a.result);
        EXPECT_EQ(row.state, a.outputs.at(0).number);
        EXPECT_EQ(row.state, Call("VyxGetLockStatus").outputs.at(0).number);
    }
}

TEST_F(DeviceTest, EmergencyNumbersComeFromTheDialPhoneBook)
{
    Open(1);
    CallAnswer set0 = Call("VyxGetE911Info", {N(0)});
    ASSERT_EQ(VYX_RC_OK, set0.result);
    EXPECT_EQ(0u, set0.outputs[0].number);
    EXPECT_EQ(1u, set0.outputs[2].number);
    // Entry 0 is the index that set 0 answered with, and its third output is the number text.
    CallAnswer entry = Call("VyxPstGetDialPhonebook", {N(0)});
    EXPECT_EQ("911", entry.outputs.at(2).bytes);

    // With a number in pb6 the third output goes from 1 to 2, and set 1 answers 5, one less than
    // the 6 in the key.
    ASSERT_TRUE(Control({"set", "pb6.number", "112"}));
    CallAnswer set1 = Call("VyxGetE911Info", {N(1)});
    EXPECT_EQ(5u, set1.outputs[0].number);
    EXPECT_EQ(2u, set1.outputs[2].number);
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxGetE911Info", {N(2)}).result);
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxPstGetDialPhonebook", {N(8)}).result);
}

TEST_F(DeviceTest, PhoneNumberAndActivationFollowTheCurrentNam)
{
    Open(1);
    EXPECT_EQ("2065550123", Call("VyxGetPhoneNumber").outputs.at(0).bytes);
    EXPECT_EQ(1u, Call("VyxGetActivationStatus").outputs.at(0).number);
    // The second NAM has no number and is not activated. The switch shows on the next call,
    // without opening the session again.
    ASSERT_TRUE(Control({"set", "pst.currentNam", "1"}));
    EXPECT_EQ("", Call("VyxGetPhoneNumber").outputs.at(0).bytes);
    EXPECT_EQ(0u, Call("VyxGetActivationStatus").outputs.at(0).number);
}

TEST_F(DeviceTest, LanConnectionReportsSwitchModeFour)
{
    device.AddSession(1);
    std::string block = Record(48);
    // The byte at offset 44 of the open block selects the connection. The mode belongs to the
    // session: session 2, opened with the plain record, reads 2 while session 1 reads 4.
    block[44] = 2;
    ASSERT_EQ(VYX_RC_OK, Call("VyxApiOpenEx", {N(9), B(block)}).result);
    EXPECT_EQ(4u, Call("VyxGetSwitchMode").outputs.at(0).number);
    device.AddSession(2);
    ASSERT_EQ(VYX_RC_OK, Call("VyxApiOpenEx", {N(9), B(Record(48))}, 2).result);
    EXPECT_EQ(2u, Call("VyxGetSwitchMode", {}, 2).outputs.at(0).number);
}

TEST_F(DeviceTest, FilesAnswerMissingAsStatusZero)
{
    Open(1);
    // A missing file is no error for the info call: it returns OK with status 0 at offset 4.
    // Reading the file's content does fail.
    CallAnswer info = Call("VyxGetEFileInfo", {B("eri_nam1"), B(Record(16))});
    ASSERT_EQ(VYX_RC_OK, info.result);
    EXPECT_EQ(0, info.outputs.at(0).bytes[4]);
    EXPECT_EQ(VYX_RC_FAILED, Call("VyxGetEFile", {B("eri_nam1")}).result);

    // Control takes file contents as hex, so ten digits make the five bytes whose length is
    // reported at offset 8.
    ASSERT_TRUE(Control({"set", "file.eri_nam1", "0102030405"}));
    info = Call("VyxGetEFileInfo", {B("eri_nam1"), B(Record(16))});
    EXPECT_EQ(1, info.outputs.at(0).bytes[4]);
    EXPECT_EQ(5, info.outputs.at(0).bytes[8]);
    EXPECT_EQ(std::string("\x01\x02\x03\x04\x05"), Call("VyxGetEFile", {B("eri_nam1")}).outputs.at(0).bytes);
    EXPECT_EQ(VYX_RC_FAILED, Call("VyxGetEFile", {B("../x")}).result);
}

TEST_F(DeviceTest, TheCallLogShowsArgumentsAndAnswers)
{
    Open(1);
    // Clears what Open has logged, so the log holds just the calls made here.
    ASSERT_TRUE(Control({"log", "clear"}));
    Call("VyxPstSetPapUserId", {B("pap-user")});
    ASSERT_TRUE(Control({"noanswer", "VyxGetLockStatus", "1"}));
    Call("VyxGetLockStatus");
    std::string log;
    ASSERT_TRUE(Control({"log"}, &log));
    // The line end is part of the search, so the result must be exactly 0. A call that got no
    // answer is logged as well, with words in place of a code.
    EXPECT_NE(std::string::npos, log.find("s1 VyxPstSetPapUserId(\"pap-user\"; t=1000) -> 0\n")) << log;
    EXPECT_NE(std::string::npos, log.find("VyxGetLockStatus(; t=1000) -> no answer")) << log;
}

TEST_F(DeviceTest, ControlSetIsAllOrNothing)
{
    std::string reply;
    // The signal value comes first and is valid, but the lock code after it is not. The value
    // still reads 75, so nothing is stored until each pair has been checked.
    EXPECT_FALSE(Control({"set", "radio.rssi", "80", "lock.code", "toolong"}, &reply));
    EXPECT_EQ(75u, device.State().Num("radio.rssi"));
    EXPECT_TRUE(Control({"set", "radio.rssi", "80", "lock.code", "4321"}));
    EXPECT_EQ("80", device.State().Printed("radio.rssi"));
}

TEST_F(DeviceTest, DeviceNameAndPowerOffTimerRoundTrip)
{
    Open(1);
    std::string name = Record(40);
    // 4 bytes of size, 35 characters and a zero make the full 40.
    name.replace(4, 35, std::string(35, 'n'));  // the whole text, its zero the block's last byte
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetZjDeviceName", {B(name)}).result);
    EXPECT_EQ(std::string(35, 'n'), device.State().Text("zj.deviceName"));
    name = Record(40);
    // The length of 9 keeps the zero and the "xy" behind it in the block. These leftovers must not
    // show up in the name.
    name.replace(4, 9, std::string("Van 12\0xy", 9));
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetZjDeviceName", {B(name)}).result);
    CallAnswer a = Call("VyxGetZjDeviceName", {B(Record(40))});
    ASSERT_EQ(VYX_RC_OK, a.result);
    EXPECT_EQ("Van 12", std::string(a.outputs.at(0).bytes.c_str() + 4)) << "the text ends at its zero";

    ASSERT_EQ(VYX_RC_OK, Call("VyxSetZjIgnitionSense", {N(240)}).result);
    a = Call("VyxGetZjIgnitionSense");
    ASSERT_EQ(VYX_RC_OK, a.result);
    EXPECT_EQ(240u, a.outputs.at(0).number);
}

}  // namespace zjmodem
