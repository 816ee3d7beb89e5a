// The version codes, the keys of each version and the entry names.
#include "MdmRules.h"

#include <gtest/gtest.h>

using namespace mdm;

namespace {

// The rows include values outside the known sets: NT 6.0 has a known platform but an unhandled
// major number, and platform 7 is no known id. Both must give OsUnknown.
TEST(MdmRulesTest, VersionCodes) {
    struct Case {
        unsigned platform, major, minor;
        int code;
    } cases[] = {
        {kPlatformWin32s, 3, 10, OsWin32s}, {kPlatformWindows, 4, 0, OsWin95},  {kPlatformWindows, 4, 10, OsWin98},
        {kPlatformWindows, 4, 90, OsWinMe}, {kPlatformNT, 3, 51, OsNT351},      {kPlatformNT, 4, 0, OsNT4},
        {kPlatformNT, 5, 0, OsNT5},         {kPlatformNT, 5, 1, OsNT5},         {kPlatformNT, 6, 0, OsUnknown},
        {7, 1, 0, OsUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << " " << c.major << "." << c.minor);
        EXPECT_EQ(c.code, OsVersionFromInfo(c.platform, c.major, c.minor));
    }
}

// The paths are spelled out again here, so a changed key in the table fails the test. The last
// rows hold versions without a case of their own, which must share the default NT keys.
TEST(MdmRulesTest, KeysOfEachVersion) {
    const char* nt4Enum = "SYSTEM\\CurrentControlSet\\Enum\\Root\\MDMKivra";
    const char* ntEnum = "SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM";
    const char* ntClass = "SYSTEM\\CurrentControlSet\\Control\\Class";
    const char* nineEnum = "Enum\\Root\\Modem";
    const char* nineClass = "System\\CurrentControlSet\\Services\\Class";
    struct Case {
        int version;
        const char *enumKey, *classKey;
    } cases[] = {
        {OsNT4, nt4Enum, ntClass},      {OsWin98, nineEnum, nineClass}, {OsWinMe, nineEnum, nineClass},
        {OsWin95, nineEnum, nineClass}, {OsNT5, ntEnum, ntClass},       {OsNT351, ntEnum, ntClass},
        {OsUnknown, ntEnum, ntClass},   {OsWin32s, ntEnum, ntClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The members are char pointers, so the text has to be compared; EXPECT_EQ would compare
        // addresses.
        EXPECT_STREQ(c.enumKey, KeysForVersion(c.version).enumKey);
        EXPECT_STREQ(c.classKey, KeysForVersion(c.version).classKey);
    }
}

// "Modem\9999" has the right shape but exceeds kMaxEntry. "Modem\0002\Init" begins like a good
// value and fails on its length, as the form wants exactly ten characters.
TEST(MdmRulesTest, EntryNamesAndDriverValues) {
    EXPECT_EQ("Enum\\Root\\Modem\\0001", EntryName("Enum\\Root\\Modem", 1));
    EXPECT_EQ("Modem\\0002", DriverValue(2));
    EXPECT_EQ("Modem\\9998", DriverValue(kMaxEntry));
    struct Case {
        const char* value;
        DriverForm form;
        int number;
    } cases[] = {
        {"Modem\\0002", DriverFormOk, 2},
        {"Modem\\9998", DriverFormOk, 9998},
        {"Modem\\9999", DriverFormBadEntry, 0},
        {"{4D36E96D-E325-11CE-BFC1-08002BE10318}\\0000", DriverFormBadClass, 0},
        {"modem\\0002", DriverFormBadClass, 0},
        {"Modem/0002", DriverFormBadEntry, 0},
        {"Modem\\002", DriverFormBadEntry, 0},
        {"Modem\\0002\\Init", DriverFormBadEntry, 0},
        {"Modem\\00a2", DriverFormBadEntry, 0},
        {"", DriverFormBadClass, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // ParseDriverValue leaves the number untouched when it fails, so it is compared only for
        // accepted values; the 0 in the other rows is a filler.
        int number = -1;
        EXPECT_EQ(c.form, ParseDriverValue(c.value, &number));
        if (c.form == DriverFormOk) EXPECT_EQ(c.number, number);
    }
}

TEST(MdmRulesTest, PortNames) {
    EXPECT_TRUE(BeginsWithCom("COM1"));
    EXPECT_TRUE(BeginsWithCom("com12"));
    EXPECT_FALSE(BeginsWithCom("LPT1"));
    // Text shorter than three characters is compared as it is and does not match.
    EXPECT_FALSE(BeginsWithCom("CO"));
    EXPECT_TRUE(EqualsNoCase("com5", "COM5"));
    // The whole names must agree, so COM5 is not taken for COM51.
    EXPECT_FALSE(EqualsNoCase("COM5", "COM51"));
    EXPECT_EQ("SERENUM\\VYX0001", UpperAscii("serenum\\vyx0001"));
}

}  // namespace
