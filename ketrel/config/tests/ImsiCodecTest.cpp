// The IMSI digit coding, against codes worked out by hand, and round trips
// of every group and of ten-digit texts with a 0 in each place.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include "config/ImsiCodec.h"

namespace {

// The digits are weighted 100, 10 and 1 with 0 counted as 10, then 111 is subtracted, or 11 for
// two digits. So "111" would give 0 and "000" gives 999, the highest code.
TEST(ImsiCodec, EncodesGroupsAsTheAirInterfaceDoes)
{
    const struct {
        const char* digits;
        WORD code;
    } rows[] = {
        {"310", 209},  // 3,1,10: 300 + 10 + 10 - 111
        {"00", 99},    // 10,10: 100 + 10 - 11
        {"000", 999},  // 1000 + 100 + 10 - 111
        {"999", 888},
        {"123", 12},
        {"3a0", 299},  // a letter counts as 0
        {"01", 90},    // 10,1: 100 + 1 - 11
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.digits);
        EXPECT_EQ(row.code, EncodeImsiDigits(row.digits));
    }
}

// Each decimal digit of the code is one below the original, with 9 standing for 0: 209 gives 3, 1,
// 0. The result is a number, so leading zeros are lost and 90 with two digits gives 1.
TEST(ImsiCodec, DecodesCodesBackToTheirDigits)
{
    EXPECT_EQ(310, DecodeImsiDigits(209, 3));
    EXPECT_EQ(0, DecodeImsiDigits(99, 2));
    EXPECT_EQ(0, DecodeImsiDigits(999, 3));
    EXPECT_EQ(999, DecodeImsiDigits(888, 3));
    EXPECT_EQ(1, DecodeImsiDigits(90, 2));
}

TEST(ImsiCodec, TenZerosAndATypicalNumber)
{
    DWORD min1 = 1;
    WORD min2 = 1;
    DigitsToMin("0000000000", &min1, &min2);
    EXPECT_EQ(999u, min2);
    // The fourth to sixth digits sit from bit 14 up, the seventh in the four bits from bit 10, and
    // the last three below.
    EXPECT_EQ((999u << 14) | (10u << 10) | 999u, min1);
    // 206 -> 195; 555 -> 444; the seventh digit 0 is coded 10; 123 -> 12.
    DigitsToMin("2065550123", &min1, &min2);
    EXPECT_EQ(195u, min2);
    EXPECT_EQ((444u << 14) | (10u << 10) | 12u, min1);
    EXPECT_STREQ("2065550123", MinToDigits(min1, min2));
}

TEST(ImsiCodec, AnythingButTenDigitsGivesNothing)
{
    // The last text has the right length but a letter in it. EncodeImsiDigits would count that as
    // 0; DigitsToMin refuses the whole text and sets both outputs to 0.
    for (const char* text : {"", "123456789", "12345678901", "12345a7890"}) {
        SCOPED_TRACE(text);
        DWORD min1 = 7;
        WORD min2 = 7;
        DigitsToMin(text, &min1, &min2);
        EXPECT_EQ(0u, min1);
        EXPECT_EQ(0u, min2);
    }
}

TEST(ImsiCodec, EveryGroupRoundTrips)
{
    for (int value = 0; value < 1000; value++) {
        char three[4];
        // The leading zeros matter: 7 has to be encoded as "007".
        snprintf(three, sizeof three, "%03d", value);
        ASSERT_EQ(value, DecodeImsiDigits(EncodeImsiDigits(three), 3)) << three;
        if (value < 100) {
            char two[3];
            snprintf(two, sizeof two, "%02d", value);
            ASSERT_EQ(value, DecodeImsiDigits(EncodeImsiDigits(two), 2)) << two;
        }
    }
}

TEST(ImsiCodec, TenDigitTextsRoundTripWithAZeroAnywhere)
{
    // The base text has no 0 of its own, so one place is tested at a time. Place 6 is the digit
    // coded singly, where 0 is stored as 10.
    for (int place = 0; place < 10; place++) {
        char text[11] = "7395146828";
        text[place] = '0';
        SCOPED_TRACE(text);
        DWORD min1 = 0;
        WORD min2 = 0;
        DigitsToMin(text, &min1, &min2);
        EXPECT_STREQ(text, MinToDigits(min1, min2));
    }
}

}  // namespace
