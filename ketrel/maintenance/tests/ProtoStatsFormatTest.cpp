// The statistics pages' texts for raw modem values, as tables.
#include <gtest/gtest.h>

#include "ProtoStatsFormat.h"

using namespace protostats;

// Compares the formatting functions' results with fixed texts, including signs, rounding and
// values without a name.
TEST(ProtoStatsFormatTest, Coordinates)
{
    // A degree is 14400 units, four to the second: 1800 / 4 is 450 seconds, or 7:30. Fractions are
    // dropped, and the minus sign stays even when the degrees are 0.
    struct Row {
        LONG value;
        const char* text;
    } rows[] = {
        {1296000, "90:0:0"}, {-1296000, "-90:0:0"}, {1800, "0:7:30"},   {-1800, "-0:7:30"},
        {0, "0:0:0"},        {3, "0:0:0"},          {-3, "0:0:0"},       {171000, "11:52:30"},
        {-438000, "-30:25:0"}, {-2147483647 - 1, "-149130:48:32"},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(row.text, ToDegMinSec(row.value)) << row.value;
}

TEST(ProtoStatsFormatTest, PowersEcioTemperatureAndBandClass)
{
    // Powers count in hundredths, so -1234 is -12.34; the active set's Ec/Io counts in halves, so
    // 9 is -4.5.
    EXPECT_STREQ("-12.34 dBm", PowerText(-1234));
    EXPECT_STREQ("0.05 dBm", PowerText(5));
    EXPECT_STREQ("-327.68 dBm", PowerText(-32768));
    EXPECT_STREQ("-7 dBm", EcioText(7));
    EXPECT_STREQ("25 deg C / 77.0 deg F", TemperatureText(25));
    EXPECT_STREQ("-40 deg C / -40.0 deg F", TemperatureText(-40));
    EXPECT_STREQ("0 - Cellular", BandClassText(0));
    EXPECT_STREQ("1 - PCS", BandClassText(1));
    EXPECT_STREQ("", BandClassText(5));
    EXPECT_STREQ("-4.5 dBm", ActiveSetEcioText(9));
}
