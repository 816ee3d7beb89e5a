// The two NAMs and the programming session: values per NAM, the IMSI codes
// the modem starts with, and what a commit or an abandon leaves.
#include "DeviceTestSupport.h"

#include "VyxCodes.h"

namespace zjmodem {

namespace {

// "2065550123" by hand: 206 -> 2,10,6 -> 306 - 111 = 195; 555 -> 444;
// the seventh digit 0 is coded 10; 123 -> 12.
const uint32_t kNam1ImsiS1 = (444u << 14) | (10u << 10) | 12u;
const uint32_t kNam1ImsiS2 = 195;

}  // namespace

// Adds short forms for reading values and closing a session. A failed call is recorded as a test
// failure and gives 0xDEAD, so the helpers never index the outputs of a failed call.
class NamTest : public DeviceTest {
protected:
    uint32_t Get(const char* function, uint32_t nam, size_t output = 0)
    {
        CallAnswer a = Call(function, {N(nam)});
        EXPECT_EQ(VYX_RC_OK, a.result) << function;
        return a.result == VYX_RC_OK ? a.outputs.at(output).number : 0xDEAD;
    }
    uint32_t Activated()
    {
        CallAnswer a = Call("VyxGetActivationStatus");
        return a.result == VYX_RC_OK ? a.outputs.at(0).number : 0xDEAD;
    }
    // Status and error bits of a lock.
    std::pair<uint32_t, uint32_t> Lock(uint32_t commit, uint32_t nam)
    {
        // A commit of 1 keeps what was written to the NAM, and 0 abandons it. NAMs are numbered
        // from 0 here, so NAM 1 is 0.
        CallAnswer a = Call("VyxPstLock", {N(commit), N(nam)});
        EXPECT_EQ(VYX_RC_OK, a.result);
        if (a.result != VYX_RC_OK)
            return {0xDEAD, 0xDEAD};
        return {a.outputs.at(0).number, a.outputs.at(1).number};
    }
};

TEST_F(NamTest, Nam1StartsWithTheImsiOfItsNumberAndNam2Empty)
{
    Open(1);
    EXPECT_EQ(kNam1ImsiS1, Get("VyxPstGetImsiMS1", 0));
    EXPECT_EQ(kNam1ImsiS2, Get("VyxPstGetImsiMS2", 0));
    // The digits 3, 1, 0 with 0 counted as 10: 300 + 10 + 10 - 111 = 209.
    EXPECT_EQ(209u, Get("VyxPstGetImsiMcc", 0)) << "310";
    // Two digits by the same rule: 100 + 10 - 11 = 99.
    EXPECT_EQ(99u, Get("VyxPstGetImsi1112", 0)) << "00";
    EXPECT_EQ(0u, Get("VyxPstGetImsiMS1", 1));
    CallAnswer mdn = Call("VyxPstGetDirNumPcs", {N(0)});
    ASSERT_EQ(VYX_RC_OK, mdn.result);
    EXPECT_EQ(10u, mdn.outputs.at(0).number);
    EXPECT_EQ("2065550123", mdn.outputs.at(1).bytes);
    CallAnswer table = Call("VyxPstGetHomeSidNid", {N(0)});
    ASSERT_EQ(80u, table.outputs.at(0).bytes.size());
    // Each entry is two little-endian 16-bit values: 4139 is 0x102B, so 2B comes first.
    EXPECT_EQ(std::string("\x2b\x10\xff\xff", 4), table.outputs.at(0).bytes.substr(0, 4)) << "4139, 65535";
}

TEST_F(NamTest, ValuesArePerNamAndPairsTravelTogether)
{
    Open(1);
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstSetPrimaryChan", {N(1), N(11), N(22)}).result);
    EXPECT_EQ(11u, Get("VyxPstGetPrimaryChan", 1, 0));
    EXPECT_EQ(22u, Get("VyxPstGetPrimaryChan", 1, 1));
    // Writing NAM 2 leaves the channel of NAM 1 at its starting value.
    EXPECT_EQ(283u, Get("VyxPstGetPrimaryChan", 0, 0));
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstSetNamName", {N(1), B("Roam")}).result);
    EXPECT_EQ("Roam", Call("VyxPstGetNamName", {N(1)}).outputs.at(0).bytes);
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxPstGetAccolc", {N(2)}).result);
    // One byte short of the 80-byte table, so it is refused.
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxPstSetHomeSidNid", {N(0), B(std::string(79, '\0'))}).result);
}

// Each NAM is locked separately. Abandoning the first restores its values and the modem-wide ones
// written in the session; the second keeps its new value, and the session stays open, until it is
// locked too.
TEST_F(NamTest, AbandonRestoresTheNamAndModemWideValuesButNotTheOtherNam)
{
    Open(1);
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstMSLUnlock", {N(0)}).result);
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstSetImsiMcc", {N(0), N(1)}).result);
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstSetImsiMcc", {N(1), N(2)}).result);
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstSetPapUserId", {B("someone")}).result);
    ASSERT_TRUE(Control({"set", "radio.rssi", "40"}));

    EXPECT_EQ(std::make_pair(0u, 0u), Lock(0, 0));
    EXPECT_EQ(209u, Get("VyxPstGetImsiMcc", 0));
    EXPECT_EQ("", device.State().Text("pst.papUserId")) << "modem-wide, written in the session";
    EXPECT_EQ(2u, Get("VyxPstGetImsiMcc", 1)) << "NAM 2 not locked yet";
    EXPECT_EQ(40u, device.State().Num("radio.rssi")) << "the world, not the program, set it";
    EXPECT_TRUE(device.IsProgramming());

    EXPECT_EQ(std::make_pair(0u, 0u), Lock(0, 1));
    EXPECT_EQ(209u, Get("VyxPstGetImsiMcc", 1));
    EXPECT_FALSE(device.IsProgramming());
    // Uses Call directly, because the Lock helper expects success.
    EXPECT_EQ(VYX_RC_FAILED, Call("VyxPstLock", {N(0), N(0)}).result) << "no session left";
}

TEST_F(NamTest, CommitKeepsWritesAndReportsAnUnprovisionedNam)
{
    Open(1);
    // Emptied first, so that a date found after the commit must have been written by it.
    ASSERT_TRUE(Control({"set", "nam0.activationDate", ""}));
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstMSLUnlock", {N(0)}).result);
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstSetAccolc", {N(0), N(7)}).result);
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstSetAccolc", {N(1), N(5)}).result);
    EXPECT_EQ(0u, Activated());

    EXPECT_EQ(std::make_pair(1u, 0u), Lock(1, 0));
    EXPECT_EQ(7u, Get("VyxPstGetAccolc", 0));
    EXPECT_FALSE(device.State().Text("nam0.activationDate").empty());
    EXPECT_EQ(1u, Activated());

    // Both error bits are set, 1 + 2 = 3, and the status is 0. The written class is kept all the
    // same, but no activation date is set.
    EXPECT_EQ(std::make_pair(0u, 3u), Lock(1, 1)) << "no MDN, no IMSI_S";
    EXPECT_EQ(5u, Get("VyxPstGetAccolc", 1));
    EXPECT_TRUE(device.State().Text("nam1.activationDate").empty());
}

// With both parts of NAM 1's IMSI at zero the modem no longer counts as activated. The directory
// number is a separate value, and it is what VyxGetPhoneNumber returns.
TEST_F(NamTest, ActivationFollowsTheImsiThePagesWrite)
{
    Open(1);
    EXPECT_EQ(1u, Activated());
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstSetImsiMS1", {N(0), N(0)}).result);
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstSetImsiMS2", {N(0), N(0)}).result);
    EXPECT_EQ(0u, Activated());
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstSetDirNumPcs", {N(0), B("4255550100")}).result);
    EXPECT_EQ("4255550100", Call("VyxGetPhoneNumber").outputs.at(0).bytes);
}

TEST_F(NamTest, ActivationCodeOpensTheWriteSessionAndWrongCodesUseUpFailures)
{
    Open(1);
    ASSERT_TRUE(Control({"set", "pst.otksl", "482913"}));
    // Allows two wrong codes. The first leaves 1, and the successful unlock does not give it back,
    // so the second wrong code uses up the last.
    ASSERT_TRUE(Control({"set", "pst.otkslMaxFailures", "2"}));
    EXPECT_EQ(VYX_RC_FAILED, Call("VyxPstUnlock", {N(0)}).result);
    EXPECT_FALSE(device.IsProgramming());
    EXPECT_EQ(1u, device.State().Num("pst.otkslMaxFailures"));
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstUnlock", {N(482913)}).result);
    EXPECT_TRUE(device.IsProgramming()) << "the service code's session";
    EXPECT_EQ(9u, device.State().Num("pst.otkslCounter"));
    EXPECT_EQ(std::make_pair(1u, 0u), Lock(1, 0));

    EXPECT_EQ(VYX_RC_FAILED, Call("VyxPstUnlock", {N(1)}).result);
    // Even the right code fails once no failures are left.
    EXPECT_EQ(VYX_RC_FAILED, Call("VyxPstUnlock", {N(482913)}).result) << "no failures left";
}

TEST_F(NamTest, ActivationWritesTheNumberImsiAndCurrentNam)
{
    Open(1);
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetMobileDirNum", {N(1), B("4255550199")}).result);
    EXPECT_EQ("4255550199", device.State().Text("nam1.mdn"));
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetIMSI", {N(1), B("2065550123")}).result);
    // The digits are turned into the same two codes as the constants worked out by hand above.
    EXPECT_EQ(kNam1ImsiS1, Get("VyxPstGetImsiMS1", 1));
    EXPECT_EQ(kNam1ImsiS2, Get("VyxPstGetImsiMS2", 1));
    EXPECT_EQ("2065550123", Call("VyxGetIMSI", {N(1)}).outputs.at(0).bytes);
    ASSERT_EQ(VYX_RC_OK, Call("VyxSetIMSI", {N(1), B("5550100")}).result);
    EXPECT_EQ("0005550100", Call("VyxGetIMSI", {N(1)}).outputs.at(0).bytes) << "shorter: leading zeros";
    // An empty number, eleven digits and a letter are refused.
    for (const char* bad : {"", "12345678901", "12345x7890"})
        EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxSetIMSI", {N(0), B(bad)}).result) << bad;
    // With both codes at zero the IMSI reads back as empty text rather than as ten digits.
    ASSERT_TRUE(Control({"set", "nam1.imsiS1", "0"}));
    ASSERT_TRUE(Control({"set", "nam1.imsiS2", "0"}));
    EXPECT_EQ("", Call("VyxGetIMSI", {N(1)}).outputs.at(0).bytes) << "none";

    ASSERT_EQ(VYX_RC_OK, Call("VyxPstSetCurrentNam", {N(1)}).result);
    EXPECT_EQ(1u, device.State().Num("pst.currentNam"));
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxPstSetCurrentNam", {N(2)}).result);
    EXPECT_EQ(0x9F0A1B2Cu, Call("VyxGetESN").outputs.at(0).number);
}

// The configuration pages' values: EVRC's four values travel together per
// NAM; only the user's emergency entries take writes, an empty number
// taking the entry out of the user's set.
TEST_F(NamTest, EvrcValuesArePerNamAndTravelTogether)
{
    Open(1);
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstSetEvrcVoiceService", {N(1), N(0), N(17), N(32768), N(5)}).result);
    // The last argument picks the output, counted from 0 without the NAM, so 3 is the value 5. The
    // 32768 would not fit a signed 16-bit number.
    EXPECT_EQ(5u, Get("VyxPstGetEvrcVoiceService", 1, 3));
    EXPECT_EQ(32768u, Get("VyxPstGetEvrcVoiceService", 1, 2));
    EXPECT_EQ(0u, Get("VyxPstGetEvrcVoiceService", 1, 0));
    EXPECT_EQ(1u, Get("VyxPstGetEvrcVoiceService", 0, 0)) << "NAM 1 untouched";
}

TEST_F(NamTest, OnlyTheUsersEmergencyEntriesAreWritten)
{
    Open(1);
    // Entries 0 and 8 lie outside the user's set and are refused, while 6 is accepted.
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxPstSetDialPhonebook", {N(0), N(3), N(3), B("112"), B("1")}).result);
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, Call("VyxPstSetDialPhonebook", {N(8), N(3), N(3), B("112"), B("1")}).result);
    // The third number is the length to keep: with 2, only "11" of "110x" is stored.
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstSetDialPhonebook", {N(6), N(3), N(2), B("110x"), B("2")}).result);
    CallAnswer info = Call("VyxGetE911Info", {N(1)});
    ASSERT_EQ(VYX_RC_OK, info.result);
    EXPECT_EQ(5u, info.outputs.at(0).number) << "the user's set begins at 5";
    // One bit for each entry in use, counted from the start of the set: entry 6 is 6 - 5 = 1, so
    // bit 1, which is 0x02.
    EXPECT_EQ(0x02u, info.outputs.at(2).number);
    CallAnswer entry = Call("VyxPstGetDialPhonebook", {N(6)});
    ASSERT_EQ(VYX_RC_OK, entry.result);
    EXPECT_EQ("11", entry.outputs.at(2).bytes) << "the length given";
    EXPECT_EQ("2", entry.outputs.at(3).bytes);
    // A length of 0 with an empty number removes the entry, and its bit goes back to 0.
    ASSERT_EQ(VYX_RC_OK, Call("VyxPstSetDialPhonebook", {N(6), N(3), N(0), B(""), B("2")}).result);
    EXPECT_EQ(0u, Call("VyxGetE911Info", {N(1)}).outputs.at(2).number);
}

}  // namespace zjmodem
