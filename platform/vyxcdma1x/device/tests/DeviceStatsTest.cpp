// The statistics the modem answers: counter blocks as the test sets them
// and as a reset leaves them, the finger and active-set records, and an
// error log of any length.
#include "DeviceTestSupport.h"

#include "VyxCodes.h"

namespace zjmodem {

namespace {

// Reads a little-endian number of up to four bytes, starting from its highest byte. The bytes 70
// 11 (hex) give 0x11 and then 0x1170, which is 4464. The cast keeps bytes above 0x7F from turning
// negative, and at() throws if a block is too short.
uint32_t LE(const std::string& bytes, size_t offset, size_t width)
{
    uint32_t value = 0;
    for (size_t i = width; i-- > 0;)
        value = value << 8 | (unsigned char)bytes.at(offset + i);
    return value;
}

// Sets one size byte and leaves the rest zero, which makes a correct little-endian size for
// records up to 255 bytes.
std::string SizedRecord(size_t size)
{
    std::string record(size, '\0');
    record[0] = (char)size;
    return record;
}

}  // namespace

TEST_F(DeviceTest, CounterBlocksReadAsSetAndResetToZero)
{
    Open();
    struct Row {
        const char* get;
        const char* set;
        const char* key;
        size_t width, count;
    } rows[] = {
        {"VyxGetTechPppStat", "VyxSetTechPppStat", "stat.ppp", 2, 18},
        {"VyxGetTechRlpStat", "VyxSetTechRlpStat", "stat.rlp", 2, 19},
        {"VyxGetTechRlp33Stat", "VyxSetTechRlp33Stat", "stat.rlp3", 4, 17},
        {"VyxGetTechIcmpStat", "VyxSetTechIcmpStat", "stat.icmp", 2, 8},
        {"VyxGetTechIpStat", "VyxSetTechIpStat", "stat.ip", 2, 5},
        {"VyxGetTechTcpStat", "VyxSetTechTcpStat", "stat.tcp", 2, 10},
        {"VyxGetTechUdpStat", "VyxSetTechUdpStat", "stat.udp", 2, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.get);
        std::string values;
        // Counter i gets i + 1, so a shifted block would show. The second gets 70000, too large
        // for two bytes: a 2-byte block keeps the low half, 70000 - 65536 = 4464, and a 4-byte
        // block the whole number.
        for (size_t i = 0; i < row.count; i++)
            values += (i ? "," : "") + std::to_string(i == 1 ? 70000 : i + 1);
        ASSERT_TRUE(Control({"set", row.key, values}));
        CallAnswer got = Call(row.get);
        ASSERT_EQ(VYX_RC_OK, got.result);
        const std::string& block = got.outputs.at(0).bytes;
        ASSERT_EQ(row.width * row.count, block.size());
        EXPECT_EQ(1u, LE(block, 0, row.width));
        EXPECT_EQ(row.width == 4 ? 70000u : 70000u & 0xFFFF, LE(block, row.width, row.width));
        EXPECT_EQ(row.count, LE(block, (row.count - 1) * row.width, row.width));

        // The set functions take a block of exactly the size the get function returns. One byte
        // more is refused, and a block of zeros is what resets the counters.
        EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call(row.set, {B(std::string(row.width * row.count + 1, '\0'))}).result);
        ASSERT_EQ(VYX_RC_OK, Call(row.set, {B(std::string(row.width * row.count, '\0'))}).result);
        EXPECT_EQ(std::string(row.width * row.count, '\0'), Call(row.get).outputs.at(0).bytes);
    }
}

TEST_F(DeviceTest, FingersAndActiveSetComeAsSizedRecords)
{
    Open();
    // Five fingers are set although the record has room for four: 88 bytes are the size, the count
    // and four entries of 20.
    ASSERT_TRUE(Control({"set", "tech.fingers", "1,2,3,4;5,6,7,8;9,10,11,12;13,14,15,16;17,18,19,20"}));
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxGetTechFinger", {B(SizedRecord(80))}).result);
    CallAnswer fingers = Call("VyxGetTechFinger", {B(SizedRecord(88))});
    ASSERT_EQ(VYX_RC_OK, fingers.result);
    const std::string& f = fingers.outputs.at(0).bytes;
    ASSERT_EQ(88u, f.size());
    EXPECT_EQ(4u, LE(f, 4, 4)) << "at most four";
    // An entry begins with its own size, 20, and the four values follow, so the first finger's 1
    // is at 12. The fourth entry starts at 68 and ends with the 16 at offset 84.
    EXPECT_EQ(20u, LE(f, 8, 4));
    EXPECT_EQ(1u, LE(f, 12, 4));
    EXPECT_EQ(16u, LE(f, 8 + 3 * 20 + 16, 4));

    // The entries here take 12 bytes, so 80 bytes hold six. The second starts at 20 with its
    // values at 24 and 28; the largest 32-bit number checks that the value is not cut or taken as
    // signed.
    ASSERT_TRUE(Control({"set", "tech.activeSet", "120,9;240,4294967295"}));
    CallAnswer set = Call("VyxGetTechActiveSet", {B(SizedRecord(80))});
    ASSERT_EQ(VYX_RC_OK, set.result);
    const std::string& a = set.outputs.at(0).bytes;
    EXPECT_EQ(2u, LE(a, 4, 4));
    EXPECT_EQ(240u, LE(a, 8 + 12 + 4, 4));
    EXPECT_EQ(0xFFFFFFFFu, LE(a, 8 + 12 + 8, 4));
    EXPECT_EQ(0u, LE(a, 8 + 24, 4)) << "unused entries stay zero";
}

TEST_F(DeviceTest, TheErrorLogHasAnyLengthAndClearsByEntry)
{
    Open();
    ASSERT_TRUE(Control({"set", "tech.errorCount", "25"}));
    // One entry is spelled out for a log of 25. The device still answers for the others, as entry
    // 24 below shows, and index 25 is the first one refused.
    ASSERT_TRUE(Control({"set", "tech.errors", "1,3,120,rlp.c"}));
    EXPECT_EQ(25u, Call("VyxGetTechErrorNumber").outputs.at(0).number);
    CallAnswer first = Call("VyxGetTechErrorStat", {N(0)});
    ASSERT_EQ(VYX_RC_OK, first.result);
    EXPECT_EQ(std::string(1, '\1'), first.outputs.at(0).bytes);
    EXPECT_EQ(std::string(1, '\3'), first.outputs.at(1).bytes);
    EXPECT_EQ("rlp.c", first.outputs.at(2).bytes);
    EXPECT_EQ(120u, first.outputs.at(3).number);
    CallAnswer last = Call("VyxGetTechErrorStat", {N(24)});
    ASSERT_EQ(VYX_RC_OK, last.result);
    EXPECT_EQ(124u, last.outputs.at(3).number);
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxGetTechErrorStat", {N(25)}).result);

    // Clearing writes zeros and a single blank as the text, and the blank is read back as it was
    // sent.
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetTechErrorStat", {N(0), N(0), N(0), B(" "), N(0)}).result);
    CallAnswer cleared = Call("VyxGetTechErrorStat", {N(0)});
    EXPECT_EQ(std::string(1, '\0'), cleared.outputs.at(1).bytes);
    EXPECT_EQ(" ", cleared.outputs.at(2).bytes);
    // Entry 20 can be read in this log of 25 but not written, so the write limit does not follow
    // the error count.
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxSetTechErrorStat", {N(20), N(0), N(0), B(" "), N(0)}).result);
}

}  // namespace zjmodem
