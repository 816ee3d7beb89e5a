// The CDMA-3 and CDMA-4 pages' models without windows, against the
// simulated modem: the true IMSI's checks and write order, and the EVRC
// values of each NAM written together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "ModemCalls.h"
#include "config/CfgCdma34Models.h"

namespace {

using Strings = std::vector<std::string>;

// Tests the two page models by what they show and by the exact calls they make to the simulated
// modem. A test sets modem values or failures, loads a model, edits a slot and marks it with
// SetModified, then validates or writes. Calls and Writes pick the calls out of the modem's log,
// which SetUp clears, while WasLogged searches the program's log from where the test began. Slots
// hold text, the modem holds codes or option numbers, so the expected values show the conversion
// both ways.
class CfgCdma34Models : public commandstest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_logStart = Log().size();
        ASSERT_TRUE(Control().ClearLog());
    }
    // The modem calls whose names begin with the prefix, without results.
    Strings Calls(const char* prefix) { return ModemCallsNamed(Control().Log(), prefix); }
    Strings Writes() { return Calls("VyxPstSet"); }
    bool WasLogged(const std::string& text) { return Log().find(text, m_logStart) != std::string::npos; }

    size_t m_logStart = 0;
};

TEST_F(CfgCdma34Models, TrueImsiReadsAsTheCdmaPagesImsi)
{
    ASSERT_TRUE(Control().Set("nam1.trueImsiMcc", "200"));  // 3,1,1
    CCfgCdma3Model model;
    model.SetTimeout(2000);
    model.LoadIfNeeded(0);
    model.LoadIfNeeded(1);
    EXPECT_STREQ("310", model.Slot(CCfgCdma3Model::TrueMcc, 0));
    EXPECT_STREQ("00", model.Slot(CCfgCdma3Model::TrueImsi1112, 0));
    EXPECT_STREQ("2065550123", model.Slot(CCfgCdma3Model::TrueImsiS, 0));
    EXPECT_STREQ("311", model.Slot(CCfgCdma3Model::TrueMcc, 1));

    // The second argument is the result code the call will return.
    ASSERT_TRUE(Control().Fail("VyxPstGetTrueImsiMcc", 1, 1));
    ASSERT_TRUE(Control().Fail("VyxPstGetImsiTS2", 1, 1));
    // Without this LoadIfNeeded would count NAM 0 as loaded and not read again.
    model.ResetFlags();
    model.Slot(CCfgCdma3Model::TrueImsiS, 0) = "kept";
    model.LoadIfNeeded(0);
    // The two failures differ: a failed MCC read empties its slot, while the ten-digit number
    // needs both halves and keeps its old text when one is missing.
    EXPECT_STREQ("", model.Slot(CCfgCdma3Model::TrueMcc, 0));
    EXPECT_STREQ("kept", model.Slot(CCfgCdma3Model::TrueImsiS, 0)) << "S1 read, S2 failed";
}

TEST_F(CfgCdma34Models, TrueImsiChecks)
{
    // Short MCC and 11_12 texts are filled with zeros on the left, so "2" becomes "002"; longer
    // ones are refused unchanged. The ten-digit number is never filled up: 9 digits fail as 11 do,
    // but an empty text passes.
    const struct {
        int field;
        int nam;
        const char* text;
        const char* after;
        const char* message;
    } rows[] = {
        {CCfgCdma3Model::TrueMcc, 0, "2", "002", ""},
        {CCfgCdma3Model::TrueMcc, 1, "3101", "3101", "MCC must be exactly 3 digits."},
        {CCfgCdma3Model::TrueImsi1112, 1, "5", "05", ""},
        {CCfgCdma3Model::TrueImsi1112, 0, "123", "123", "11_12 must be exactly 2 digits."},
        {CCfgCdma3Model::TrueImsiS, 0, "123456789", "123456789", "IMSI must be exactly 10 digits."},
        {CCfgCdma3Model::TrueImsiS, 1, "12345678901", "12345678901", "IMSI must be exactly 10 digits."},
        {CCfgCdma3Model::TrueImsiS, 1, "", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.field << " " << row.nam << " '" << row.text << "'");
        CCfgCdma3Model model;
        model.Slot(row.field, row.nam) = row.text;
        model.SetModified(row.field, row.nam);
        CfgFieldError error;
        bool passed = model.Validate(&error);
        // An empty message in the row means that the check must pass.
        EXPECT_EQ(row.message[0] == '\0', passed);
        EXPECT_STREQ(row.after, model.Slot(row.field, row.nam));
        if (!passed) {
            EXPECT_STREQ(row.message, error.strMessage);
            EXPECT_EQ(row.nam, error.nNam);
        }
    }
}

TEST_F(CfgCdma34Models, TrueImsiWritesTheOtherNamFirstInFieldOrder)
{
    CCfgCdma3Model model;
    model.SetTimeout(2000);
    // With NAM 1 shown, NAM 0 is the other one and must be written first. The fields are marked in
    // the reverse of the expected order, so the order must come from the model.
    model.SetShownNam(1);
    model.Slot(CCfgCdma3Model::TrueImsiS, 1) = "0000000000";
    model.SetModified(CCfgCdma3Model::TrueImsiS, 1);
    model.Slot(CCfgCdma3Model::TrueImsi1112, 0) = "00";
    model.SetModified(CCfgCdma3Model::TrueImsi1112, 0);
    model.Slot(CCfgCdma3Model::TrueMcc, 0) = "311";
    model.SetModified(CCfgCdma3Model::TrueMcc, 0);
    model.Write();
    // In this coding a digit 0 counts as 10 and three digits lose 111, so "000" is 1110 - 111 =
    // 999. S1 packs digits four to six, the seventh digit as 10, and the last three; S2 holds the
    // first three. Likewise "311" gives 200 and "00" gives 110 - 11 = 99.
    std::string s1 = std::to_string((999u << 14) | (10u << 10) | 999u);
    EXPECT_EQ((Strings{"VyxPstSetTrueImsiMcc(0, 200; t=2000)", "VyxPstSetTrueImsi1112(0, 99; t=2000)",
                       "VyxPstSetImsiTS1(1, " + s1 + "; t=2000)", "VyxPstSetImsiTS2(1, 999; t=2000)"}),
              Writes());
    EXPECT_EQ(s1, Control().Get("nam1.imsiTS1"));
}

TEST_F(CfgCdma34Models, EvrcOptionsAndListPositions)
{
    // Four options have a place in the list; any other value maps to -1, and OptionAt must refuse
    // that position.
    const struct {
        WORD option;
        int position;
    } rows[] = {{0, 0}, {3, 1}, {17, 2}, {32768, 3}, {5, -1}, {1, -1}, {65535, -1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.option);
        EXPECT_EQ(row.position, CCfgCdma4Model::PositionOf(row.option));
        WORD back = 0;
        EXPECT_EQ(row.position >= 0, CCfgCdma4Model::OptionAt(row.position, &back));
        if (row.position >= 0) {
            EXPECT_EQ(row.option, back);
        }
    }
    ASSERT_TRUE(Control().Set("nam0.evrcHomePage", "17"));
    ASSERT_TRUE(Control().Set("nam0.evrcEnabled", "0"));
    CCfgCdma4Model model;
    model.SetTimeout(2000);
    model.LoadIfNeeded(0);
    EXPECT_STREQ("2", model.Slot(CCfgCdma4Model::HomePage, 0)) << "\"Voice 13K - IS733\"";
    EXPECT_STREQ("0", model.Slot(CCfgCdma4Model::EvrcEnabled, 0));
    // One call brings all the values of a NAM. SetTimeout was given 2000, which the CDMA-3 calls
    // use in full, while this call takes half.
    EXPECT_EQ((Strings{"VyxPstGetEvrcVoiceService(0; t=1000)"}), Calls("VyxPstGetEvrc")) << "t, not 2t";
}

TEST_F(CfgCdma34Models, OnlyTheChangedNamIsWrittenWithAllFourValues)
{
    CCfgCdma4Model model;
    model.SetTimeout(2000);
    model.LoadIfNeeded(0);
    model.LoadIfNeeded(1);
    model.SetShownNam(0);
    model.Slot(CCfgCdma4Model::RoamOrig, 1) = "3";
    model.SetModified(CCfgCdma4Model::RoamOrig, 1);
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    // The arguments are the NAM, the enabled flag, home page, home origination and roam
    // origination. List position 3 became option 32768, the others go back as read, and NAM 0,
    // loaded but unchanged, gets no call.
    EXPECT_EQ((Strings{"VyxPstSetEvrcVoiceService(1, 1, 3, 3, 32768; t=1000)"}), Writes());
    EXPECT_FALSE(model.IsModified());
}

TEST_F(CfgCdma34Models, AnUnknownOptionIsKeptAndNoneIsMadeUp)
{
    ASSERT_TRUE(Control().Set("nam0.evrcHomeOrig", "5"));
    CCfgCdma4Model model;
    model.SetTimeout(2000);
    model.LoadIfNeeded(0);
    EXPECT_STREQ("-1", model.Slot(CCfgCdma4Model::HomeOrig, 0)) << "no selection";
    model.Slot(CCfgCdma4Model::EvrcEnabled, 0) = "0";
    model.SetModified(CCfgCdma4Model::EvrcEnabled, 0);
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    // The 5 returns to the modem although its slot shows -1: an untouched list is written from the
    // value read, not from its position.
    EXPECT_EQ((Strings{"VyxPstSetEvrcVoiceService(0, 0, 3, 5, 17; t=1000)"}), Writes());

    // Never read: a changed list cannot be written without making up the
    // others; the NAM is left as the modem holds it.
    CCfgCdma4Model unread;
    unread.SetTimeout(2000);
    // The read fails, so the model has no values of NAM 1 to send along with the one changed
    // below.
    ASSERT_TRUE(Control().Fail("VyxPstGetEvrcVoiceService", 1, 1));
    unread.LoadIfNeeded(1);
    EXPECT_TRUE(WasLogged("VyxPstGetEvrcVoiceService Failed: 1"));
    EXPECT_STREQ("-1", unread.Slot(CCfgCdma4Model::HomePage, 1)) << "the controls keep what they showed";
    unread.Slot(CCfgCdma4Model::HomePage, 1) = "1";
    unread.SetModified(CCfgCdma4Model::HomePage, 1);
    ASSERT_TRUE(Control().ClearLog());
    unread.Write();
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(WasLogged("EVRC values of NAM index 1 never read: nothing written"));
}

TEST_F(CfgCdma34Models, AFailedEvrcWriteIsLoggedOnly)
{
    CCfgCdma4Model model;
    model.SetTimeout(2000);
    model.LoadIfNeeded(0);
    model.Slot(CCfgCdma4Model::HomePage, 0) = "0";
    model.SetModified(CCfgCdma4Model::HomePage, 0);
    ASSERT_TRUE(Control().Fail("VyxPstSetEvrcVoiceService", 3, 1));
    model.Write();
    // Write returns nothing to check, so the log line with result code 3 is the trace of the
    // failure.
    EXPECT_TRUE(WasLogged("VyxPstSetEvrcVoiceService Failed: 3"));
}

}  // namespace
