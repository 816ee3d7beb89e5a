// The vehicle modem's service functions: the firmware download's status
// codes, files, the debug interpreter, loopback, the lifetime counters and
// the GPS receiver.
#include "DeviceTestSupport.h"

#include "VyxCodes.h"
#include "WireFormat.h"

namespace zjmodem {

namespace {

// Builds the front of a firmware image: 400 filler bytes with the version as zero-terminated text
// at 284 and the date at 368. Each replace takes out as many bytes as it puts in, so the length
// stays 400 while the texts fit: up to 83 characters of version before the date begins, and up to
// 31 of date. The filler is 'x' and not zero, so a reader that ran past a terminator would show
// it.
std::string Header(const std::string& version, const std::string& date)
{
    std::string header(400, 'x');
    header.replace(284, version.size() + 1, version + '\0');
    header.replace(368, date.size() + 1, date + '\0');
    return header;
}

}  // namespace

class DeviceServiceTest : public DeviceTest {
protected:
    // The status codes of notification 52 a download of this size sends.
    std::vector<uint32_t> Download(const std::string& header, uint32_t size)
    {
        Open(1);
        // Marked after Open, so that nothing sent while opening counts as a download status.
        size_t mark = Mark();
        EXPECT_EQ(VYX_RC_OK, Call("VyxZjFwDownload", {B(header), N(size)}).result);
        EXPECT_TRUE(IdsSince(mark).empty()) << "the call returns before the first status";
        Run(10000);
        std::vector<uint32_t> codes;
        // Run may deliver other kinds in the same time, so the items are filtered by id before the
        // code is taken from offset 8.
        for (size_t i = mark; i < sink.items.size(); ++i)
            if (sink.items[i].Id() == VYX_NOTIFY_FwUpdateInfo)
                codes.push_back(sink.items[i].Word(8));
        return codes;
    }
};

TEST_F(DeviceServiceTest, AFirmwareDownloadReportsOneBlockPer1400BytesThenItsLastSteps)
{
    // Code 7 stands once per started block of 1400 bytes: 1400 gives one, 1401 and 2800 give two.
    // A fail code takes the place of the step that would have come next and ends the list: 3 comes
    // instead of 4, 10 instead of 11, and 8 instead of the second 7, so one block is still
    // reported before it. "0" lets the download finish with 17.
    const struct {
        uint32_t size;
        const char* fail;
        std::vector<uint32_t> codes;
    } cases[] = {
        {1400, "0", {0, 2, 4, 7, 9, 11, 13, 15, 17}},
        {1401, "0", {0, 2, 4, 7, 7, 9, 11, 13, 15, 17}},
        {2800, "8", {0, 2, 4, 7, 8}},
        {2800, "10", {0, 2, 4, 7, 7, 9, 10}},
        {2800, "3", {0, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " fail " + c.fail);
        // The version is put back to OLD in each round because a finished download overwrites it,
        // and the next round could not tell a kept version from a new one.
        ASSERT_TRUE(Control({"set", "zj.fwdl.failCode", c.fail, "zj.fwVersion", "OLD"}));
        EXPECT_EQ(c.codes, Download(Header("ZJV_3_0_0", "20261201"), c.size));
        // The new version is taken over only by a download that reached 17; one that broke off
        // leaves the old one in place.
        EXPECT_EQ(c.codes.back() == 17 ? "ZJV_3_0_0" : "OLD", device.State().Text("zj.fwVersion"));
    }
    EXPECT_EQ("20261201", device.State().Text("zj.fwBuildDate"));
    // The fail code 3 of the last round is still set, but without an image the download ends at 1
    // before it gets that far.
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), Download("", 0)) << "no image: the file could not be opened";
}

TEST_F(DeviceServiceTest, FilesAreStoredAsWritten)
{
    Open(1);
    // The length is given because the third byte is zero, where a plain literal would end. The
    // 0xFF checks that bytes outside ASCII are kept too.
    std::string data("\x01\x02\x00\xFF", 4);
    // The third argument has to match the number of bytes passed: 3 is refused for these four
    // bytes, 4 is taken.
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxSetEFile", {B("eri_nam1"), B(data), N(3)}).result);
    EXPECT_EQ(VYX_RC_OK, Call("VyxSetEFile", {B("eri_nam1"), B(data), N(4)}).result);
    EXPECT_EQ(data, device.State().Text("file.eri_nam1"));
}

TEST_F(DeviceServiceTest, DebugCommandsAndGpsCommandsAreEchoedThenAnswered)
{
    Open(1);
    // The enabling block holds its count at offset 4 and the ids from offset 8, four bytes each.
    // It names just 56, yet the 51 lines below arrive as well.
    std::string group = Record(496);
    vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&group[4]), 1);
    vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&group[8]), 56);
    ASSERT_EQ(VYX_RC_OK, Call("VyxEnableZjNotif", {B(group)}).result);
    ASSERT_TRUE(Control({"set", "debug.reply", "L1|L2", "gps.reply", "ACK"}));
    size_t mark = Mark();
    EXPECT_EQ(VYX_RC_OK, Call("VyxAsyncDebugCommand", {B("VER"), N(1)}).result);
    std::string gps = Record(136);
    // The command text starts at offset 4 of its record, behind the size.
    gps.replace(4, 5, ">QST<");
    EXPECT_EQ(VYX_RC_OK, Call("VyxSetGPSCommand", {B(gps)}).result);
    // The replies are read after a Run, which gives them time to arrive; "L1|L2" comes as two
    // notifications, split at the bar.
    Run(10);
    std::vector<std::string> lines;
    for (size_t i = mark; i < sink.items.size(); ++i)
        lines.push_back(std::to_string(sink.items[i].Id()) + " " + sink.items[i].Text(8));
    EXPECT_EQ((std::vector<std::string>{"51 VER", "51 L1", "51 L2", "56 >QST<", "56 ACK"}), lines);
    // The notification carries the whole GPS record from offset 4 on. Its size, 136, is therefore
    // the word at 4, and its text, at 4 in the record, is read at 8 above.
    EXPECT_EQ(136u, Last(56)->Word(4));
    EXPECT_EQ(VYX_RC_OK, Call("VyxSetGpsReset").result);
    EXPECT_EQ(1u, device.State().Num("gps.resets"));
}

TEST_F(DeviceServiceTest, LoopbackEchoesUnlessATestDropsOrChangesAnAnswer)
{
    Open(1);
    // Both faults are set at once, and the drop is used up first: the first call comes back empty,
    // the second with its first letter changed, the third intact. A dropped answer still returns
    // OK, so a caller has to look at the length.
    ASSERT_TRUE(Control({"set", "loopback.drop", "1", "loopback.change", "1"}));
    const struct {
        const char* function;
        // The answer includes the terminating zero, so "ABC" comes back as four bytes; the
        // explicit length keeps that zero in the string.
        std::string answer;
    } cases[] = {
        {"VyxLoopBack", ""},
        {"VyxLoopBack", std::string("XBC\0", 4)},
        {"VyxLoopBack", std::string("ABC\0", 4)},
    };
    for (const auto& c : cases) {
        CallAnswer answer = Call(c.function, {B("ABC")});
        ASSERT_EQ(VYX_RC_OK, answer.result);
        EXPECT_EQ(c.answer, answer.outputs[0].bytes);
        EXPECT_EQ(c.answer.size(), answer.outputs[1].number);
    }
    CallAnswer two = Call("VyxLoopBack2", {B(std::string(3000, 'A')), N(3000), N(1)});
    ASSERT_EQ(VYX_RC_OK, two.result);
    EXPECT_EQ(1995u, two.outputs[1].number) << "the answer and its end fit 1996 bytes";
    EXPECT_EQ(1996u, two.outputs[0].bytes.size());
    EXPECT_EQ(2u, two.outputs[2].number) << "answered by the vehicle modem";
}

TEST_F(DeviceServiceTest, LifetimeCountersReadAndReset)
{
    Open(1);
    ASSERT_TRUE(Control({"set", "counter.lifeTx", "4294968", "counter.lifeRx", "1"}));
    CallAnswer got = Call("VyxGetCumulativeByteCounter");
    ASSERT_EQ(VYX_RC_OK, got.result);
    EXPECT_EQ(4294968u, got.outputs[0].number);
    EXPECT_EQ(1u, got.outputs[1].number);
    EXPECT_EQ(VYX_RC_OK, Call("VyxResetCumulativeByteCounter").result);
    EXPECT_EQ(0u, Call("VyxGetCumulativeByteCounter").outputs[0].number);
}

TEST_F(DeviceServiceTest, APositionEventSendsAFixWithTheFieldsGiven)
{
    Open(1);
    std::string group = Record(496);
    vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&group[4]), 1);
    vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&group[8]), 53);
    ASSERT_EQ(VYX_RC_OK, Call("VyxEnableZjNotif", {B(group)}).result);
    ASSERT_TRUE(Control({"event", "position", "protocol=1", "year=1997"}));
    const Delivered* fix = Last(53);
    // Stops the test here if no fix arrived, since the lines below read through the pointer.
    ASSERT_NE(nullptr, fix);
    // A fix is a 4-byte size and 35 words, 144 bytes in all, with field n at 4 + 4 * n. The
    // protocol is field 2 at offset 12, and the year is field 34 at offset 140, the last word.
    // Field 6 was not given in the event and still reads 33, so unnamed fields keep a value of
    // their own.
    EXPECT_EQ(4u + 35 * 4, fix->record.size());
    EXPECT_EQ(1u, fix->Word(4 + 4 * 2));
    EXPECT_EQ(33u, fix->Word(4 + 4 * 6));
    EXPECT_EQ(1997u, fix->Word(4 + 4 * 34));
    EXPECT_FALSE(Control({"event", "position", "nowhere=1"}));
}

}  // namespace zjmodem

namespace zjmodem {

class DeviceExtIoTest : public DeviceTest {
protected:
    // Opens session 1 and enables both status kinds, 54 for digital and 55 for analog. If the
    // ASSERT fails, the test body is not run.
    void SetUp() override
    {
        Open(1);
        std::string group = Record(496);
        vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&group[4]), 2);
        vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&group[8]), 54);
        vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&group[12]), 55);
        ASSERT_EQ(VYX_RC_OK, Call("VyxEnableZjNotif", {B(group)}).result);
    }

    // Makes a configuration block: the line or input number at offset 4, then words and texts at
    // the offsets given. Texts overwrite bytes in place, so the block keeps its size as long as
    // each pair lies inside it.
    static std::string Block(size_t size, uint32_t number, std::vector<std::pair<size_t, uint32_t>> words = {},
                             std::vector<std::pair<size_t, std::string>> texts = {})
    {
        std::string block = Record(size);
        vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&block[4]), number);
        for (const auto& w : words)
            vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&block[w.first]), w.second);
        for (const auto& t : texts)
            block.replace(t.first, t.second.size(), t.second);
        return block;
    }

    static uint32_t WordAt(const std::string& bytes, size_t offset)
    {
        return vyxwire::GetLE32(reinterpret_cast<const uint8_t*>(&bytes[offset]));
    }
};

TEST_F(DeviceExtIoTest, ConfigurationsReadBackAsWrittenAndBadOnesAreRefused)
{
    // The type is the word at 8, the alarm the word at 76, and the three texts start 21 bytes
    // apart at 12, 33 and 54. This block must come back byte for byte.
    std::string digital = Block(84, 2, {{8, 0}, {76, 2}}, {{12, "Tailgate"}, {33, "Shut"}, {54, "Ajar"}});
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetExternalDigitalIOConfig", {B(digital)}).result);
    CallAnswer read = Call("VyxGetExternalDigitalIOConfig", {B(Block(84, 2))});
    ASSERT_EQ(VYX_RC_OK, read.result);
    EXPECT_EQ(digital, read.outputs[0].bytes);

    // The words at 52 and 64 are measurements. The 999 written there is accepted but ignored,
    // while the scale at 56 and 60 is stored.
    std::string analog = Block(68, 3, {{52, 999}, {56, 100}, {60, 200}, {64, 999}}, {{8, "Oil"}, {29, "bar"}});
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetExternalAnalogIOConfig", {B(analog)}).result);
    read = Call("VyxGetExternalAnalogIOConfig", {B(Block(68, 3))});
    ASSERT_EQ(VYX_RC_OK, read.result);
    EXPECT_EQ("Oil", read.outputs[0].bytes.substr(8, 3));
    EXPECT_EQ("bar", read.outputs[0].bytes.substr(29, 3));
    EXPECT_EQ(100u, WordAt(read.outputs[0].bytes, 56));
    EXPECT_EQ(200u, WordAt(read.outputs[0].bytes, 60));
    EXPECT_EQ(1024u, WordAt(read.outputs[0].bytes, 52)) << "measured values are not written";
    EXPECT_EQ(30u, WordAt(read.outputs[0].bytes, 64));

    const struct {
        const char* name;
        const char* function;
        // Each block has one fault. The short one keeps 84 as its stated size but has 80 bytes;
        // 65536 is the first scale value that needs more than 16 bits.
        std::string block;
    } refused[] = {
        {"short digital", "VyxSetExternalDigitalIOConfig", Block(84, 1).substr(0, 80)},
        {"line 0", "VyxGetExternalDigitalIOConfig", Block(84, 0)},
        {"line 5", "VyxSetExternalDigitalIOConfig", Block(84, 5)},
        {"type 2", "VyxSetExternalDigitalIOConfig", Block(84, 1, {{8, 2}})},
        {"line 3 as output", "VyxSetExternalDigitalIOConfig", Block(84, 3, {{8, 1}})},
        {"alarm 4", "VyxSetExternalDigitalIOConfig", Block(84, 1, {{76, 4}})},
        {"input 0", "VyxGetExternalAnalogIOConfig", Block(68, 0)},
        {"scale past 16 bits", "VyxSetExternalAnalogIOConfig", Block(68, 1, {{60, 65536}})},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call(r.function, {B(r.block)}).result);
    }
    EXPECT_EQ("Door", device.State().Text("io.d3.label")) << "nothing refused was kept";
}

TEST_F(DeviceExtIoTest, AnOutputSetAndAChangedInputSendTheirStatus)
{
    size_t mark = Mark();
    // State 1 at offset 80 is accepted for an input but has no effect, as the state stays 0 and
    // nothing is sent. The same byte on an output, below, switches it and sends a 54.
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetExternalDigitalIOConfig", {B(Block(84, 3, {{8, 0}, {80, 1}}))}).result);
    EXPECT_TRUE(IdsSince(mark).empty()) << "an input's state is its wire's";
    EXPECT_EQ(0u, device.State().Num("io.d3.state"));

    std::string output = Block(84, 1, {{8, 1}}, {{12, "Siren"}});
    output[80] = 1;
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetExternalDigitalIOConfig", {B(output)}).result);
    ASSERT_TRUE(Control({"event", "digital", "3", "1"}));
    ASSERT_TRUE(Control({"event", "analog", "2", "4000", "21"}));
    // Also guards the two indexed reads that follow, which need at least two items after the mark.
    ASSERT_EQ((std::vector<uint32_t>{54, 54, 55}), IdsSince(mark));

    const std::string& first = sink.items[mark].record;
    const std::string& second = sink.items[mark + 1].record;
    EXPECT_EQ(std::string("\x01\x00\x00\x00", 4), first.substr(9, 4));
    EXPECT_EQ(std::string("\x01\x00\x01\x00", 4), second.substr(9, 4));
    const Delivered* analog = Last(55);
    EXPECT_EQ(0u, analog->Word(8)) << "index 0 is no input";
    // Input n is the word at 8 + 4 * n: input 1 at 12 keeps its old 2048, and input 2 at 16 has
    // the new 4000.
    EXPECT_EQ(2048u, analog->Word(12));
    EXPECT_EQ(4000u, analog->Word(16));
    EXPECT_EQ(21u, analog->Word(36));
    EXPECT_EQ(0u, analog->Word(44));
    EXPECT_FALSE(Control({"event", "digital", "5", "1"}));
    // Refused because an analog event needs a second value after the first.
    EXPECT_FALSE(Control({"event", "analog", "1", "7"}));
}

}  // namespace zjmodem
