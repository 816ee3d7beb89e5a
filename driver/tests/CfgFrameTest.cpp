// The control channel's message format, the write length rule and the
// credit window, as tables.
#include "CfgFrame.h"
#include "KivraTestSupport.h"

#include <gtest/gtest.h>

using namespace kivra;

// Round-trips control messages through CfgBuildHeader and CfgParseHeader, then holds the transfer
// length and the credit check to rows worked out by hand. The link between the parts is
// desc.payloadLength: the builder counts the payload in 16-bit words, and UsbWriteLength turns
// that count into the bytes that go on the bus. The tests share no state and need no device, and
// SCOPED_TRACE names the combination or row that failed.
TEST(CfgFrameTest, BuildsAndParsesEveryLengthFlagAndId)
{
    const u16 lengths[] = {0, 1, 5, 60, 124, 2000};
    const u16 flagsA[] = {0, CfgFlagA};
    const u16 flagsB[] = {0, CfgFlagB};
    const u8 ids[] = {0, 9, 32, 35, 63};
    for (u16 length : lengths)
        for (u16 flagA : flagsA)
            for (u16 flagB : flagsB)
                for (u8 id : ids) {
                    SCOPED_TRACE(testing::Message() << "length " << length << " flagA " << flagA
                                                    << " flagB " << flagB << " id " << int(id));
                    Bytes payload(length);
                    // The values run 1, 8, 15 and so on; as 7 is odd they repeat only after 256
                    // bytes, so a payload copied to a shifted position shows up.
                    for (u16 i = 0; i < length; i++)
                        payload[i] = (unsigned char)(i * 7 + 1);
                    // The 0xAA fill makes a pad byte that the builder forgot to clear differ from
                    // zero.
                    Bytes wire(CfgWireSize, 0xAA);
                    CfgDesc desc;
                    CfgBuildHeader(wire.data(), id, 0x5A, payload.data(), length, flagB, flagA, desc);
                    u16 word = (u16)(length | flagA | flagB);
                    EXPECT_EQ(wire[0], word >> 8);
                    EXPECT_EQ(wire[1], word & 0xFF);
                    EXPECT_EQ(wire[2], id);
                    EXPECT_EQ(wire[3], 0x5A);
                    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), wire.begin() + 4));
                    // An odd length rounds up to a whole word: 5 bytes give 3 words.
                    EXPECT_EQ(desc.payloadLength, (length + 1) / 2);
                    EXPECT_EQ(desc.id, id);
                    // Pad and extra byte are zero, so the transfer is the same every time.
                    u32 sent = UsbWriteLength(desc.payloadLength);
                    // For length 5 the transfer is 10 bytes, so only byte 9 is padding; for length
                    // 60 it is 65, so byte 64 is the extra one.
                    for (u32 i = 4 + length; i < sent; i++)
                        EXPECT_EQ(wire[i], 0) << "byte " << i;

                    CfgHeader parsed;
                    CfgParseHeader(wire.data(), parsed);
                    EXPECT_EQ(parsed.length, length);
                    EXPECT_EQ(parsed.flagA, flagA);
                    EXPECT_EQ(parsed.flagB, flagB);
                    EXPECT_EQ(parsed.id, id);
                    EXPECT_FALSE(parsed.extraBytes);
                    EXPECT_EQ(parsed.subCode, 0x5A);
                }
}

TEST(CfgFrameTest, ParsesExtraBytesBitApartFromId)
{
    // 0xC1 0x23 carries both flags above the length 0x123, high byte first; the id byte carries
    // the extra-bytes bit above id 100.
    const u8 header[] = {0xC0 | 0x01, 0x23, 0x80 | 100, 7};
    CfgHeader parsed;
    CfgParseHeader(header, parsed);
    EXPECT_EQ(parsed.length, 0x123);
    EXPECT_EQ(parsed.flagA, CfgFlagA);
    EXPECT_EQ(parsed.flagB, CfgFlagB);
    EXPECT_EQ(parsed.id, 100);
    EXPECT_TRUE(parsed.extraBytes);
    EXPECT_EQ(parsed.subCode, 7);
}

TEST(CfgFrameTest, WriteLengthAvoidsPacketBoundary)
{
    struct Row {
        u16 payload;
        u32 transfer;
    };
    // The length is 4 header bytes plus the payload rounded up to even, and one more when that is
    // a multiple of 64: 59 gives 4 + 60 = 64, hence 65, while 61 gives 66.
    const Row rows[] = {
        {0, 4}, {1, 6}, {5, 10}, {6, 10}, {59, 64 + 1}, {60, 65}, {61, 66}, {124, 129}, {2000, 2004},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "payload " << row.payload);
        EXPECT_EQ(UsbWriteLength((u16)((row.payload + 1) / 2)), row.transfer);
    }
}

TEST(CfgFrameTest, CreditWindowWrapsAroundSequence)
{
    struct Row {
        u8 next, limit;
        u32 count;
        bool allowed;
    };
    // The last number needed is next + count - 1 modulo 256, and it may reach the limit but not
    // pass it. A limit one behind next means an empty window, not a full one.
    const Row rows[] = {
        {1, 0, 1, false},       // after start: no credit yet
        {1, 1, 1, true},
        {250, 10, 1, true},
        {255, 10, 1, true},
        {0, 10, 1, true},
        {10, 10, 1, true},
        {11, 10, 1, false},
        {250, 10, 17, true},    // 250..255 and 0..10
        {250, 10, 18, false},   // would need 11
        {5, 4, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "next " << int(row.next) << " limit " << int(row.limit)
                                        << " count " << row.count);
        EXPECT_EQ(FlowWithinCredit(row.next, row.limit, row.count), row.allowed);
    }
}
