// The calls of the script tool's library: its own open block, AT commands
// through the modem's one interpreter, and the device information.
#include "DeviceTestSupport.h"

#include "VyxCodes.h"

namespace zjmodem {
namespace {

class ScriptLibraryCallsTest : public DeviceTest {
protected:
    // Makes session 1 known to the device without opening it. Each test opens it with the block it
    // wants to try, or leaves it closed to see the refusal.
    ScriptLibraryCallsTest() { device.AddSession(1); }

    uint32_t OpenLyra(uint32_t kind, size_t size)
    {
        return Call("VyxApiOpenEx", {N(kind), B(Record(size))}).result;
    }
    std::string At(const std::string& command)
    {
        // The text goes out with a terminating zero that the length leaves out: "AT" is three
        // bytes of data with the number 2.
        CallAnswer answer = Call("VyxAtCmd", {B(command + '\0'), N((uint32_t)command.size())});
        EXPECT_EQ(VYX_RC_OK, answer.result) << command;
        // A missing output becomes an empty string, so the caller's comparison fails and nothing
        // is read out of range.
        return answer.outputs.empty() ? std::string() : answer.outputs[0].bytes;
    }
};

TEST_F(ScriptLibraryCallsTest, OpensWithItsOwnBlockOnly)
{
    // Kind and size must both match: kind 10 with 48 bytes and kind 9 with 52 are refused, and
    // neither attempt keeps the right pair from opening the same session.
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, OpenLyra(10, 48));
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, OpenLyra(9, 52));
    EXPECT_EQ(VYX_RC_OK, OpenLyra(10, 52));
}

TEST_F(ScriptLibraryCallsTest, AtCommandsThroughTheInterpreter)
{
    ASSERT_EQ(VYX_RC_OK, OpenLyra(10, 52));
    EXPECT_EQ("\r\nOK\r\n", At("AT"));
    EXPECT_EQ("\r\nZJVesta\r\n\r\nOK\r\n", At("AT+GMM"));
    EXPECT_EQ("\r\nERROR\r\n", At("AT+NOPE"));
    ASSERT_TRUE(Control({"set", "at.fault.command", "AT", "at.fault.kind", "silent"}));
    // Called directly because At expects an OK result, and here there is no answer at all.
    EXPECT_TRUE(Call("VyxAtCmd", {B(std::string("AT") + '\0'), N(2)}).noAnswer);
}

TEST_F(ScriptLibraryCallsTest, AtCommandNeedsASession)
{
    EXPECT_EQ(VYX_RC_NO_SESSION, Call("VyxAtCmd", {B(std::string("AT") + '\0'), N(2)}).result);
}

TEST_F(ScriptLibraryCallsTest, DeviceInformationFromTheState)
{
    ASSERT_EQ(VYX_RC_OK, OpenLyra(10, 52));
    ASSERT_TRUE(Control({"set", "zj.fsn", "FSN77", "zj.deviceName", "Fleet 7", "zj.cardType", "8"}));
    CallAnswer fsn = Call("VyxGetZjFsn", {B(Record(20))});
    ASSERT_EQ(1u, fsn.outputs.size());
    EXPECT_EQ(20u, fsn.outputs[0].bytes.size());
    // The text starts after the four-byte size word, which leaves 16 of the 20 bytes for it and
    // its terminating zero.
    EXPECT_STREQ("FSN77", fsn.outputs[0].bytes.c_str() + 4);
    CallAnswer name = Call("VyxGetZjDeviceName", {B(Record(40))});
    ASSERT_EQ(1u, name.outputs.size());
    EXPECT_STREQ("Fleet 7", name.outputs[0].bytes.c_str() + 4);
    CallAnswer type = Call("VyxGetLinkoraType");
    ASSERT_EQ(1u, type.outputs.size());
    EXPECT_EQ(8u, type.outputs[0].number);
    EXPECT_EQ("490154203237518", Call("VyxGetImei").outputs.at(0).bytes);
    EXPECT_EQ("ZJ04A0012345", Call("VyxGetSerialNumber").outputs.at(0).bytes);
}

}  // namespace
}  // namespace zjmodem
