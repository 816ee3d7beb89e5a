// The CDMA pages' models and the dialog's model without windows, against a
// simulated modem: what they write is read back from the modem's call log.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ModemCalls.h"
#include "ModemTestSupport.h"
#include "config/CfgCdmaModels.h"
#include "config/ModemConfigModel.h"

namespace {

// The session is opened before a test body runs, so the models can call the library at once. Calls
// and Writes both read the simulated modem's whole log, so a test clears it just before the step
// it checks; otherwise the calls made by loading would be compared too.
class CfgModels : public ModemTest {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        OpenSession();
    }
    // The library calls since the last ClearLog, each as
    // "Name(arguments; t=...) -> result".
    std::vector<std::string> Calls()
    {
        // Text in front of the first "Vyx" is cut off, and a log line without it is skipped, so
        // what remains begins with the function's name.
        std::vector<std::string> calls;
        for (const std::string& line : Control().Log()) {
            size_t from = line.find("Vyx");
            if (from != std::string::npos)
                calls.push_back(line.substr(from));
        }
        return calls;
    }
    // Only the calls whose names begin with the prefix, without results.
    std::vector<std::string> Writes(const char* prefix = "VyxPstSet") { return ModemCallsNamed(Control().Log(), prefix); }
};

using Strings = std::vector<std::string>;

TEST_F(CfgModels, Cdma1ReadsBothNamsAsTexts)
{
    CCfgCdma1Model model;
    model.LoadIfNeeded(0);
    model.LoadIfNeeded(1);
    EXPECT_STREQ("310", model.Slot(CCfgCdma1Model::Mcc, 0));
    EXPECT_STREQ("00", model.Slot(CCfgCdma1Model::Imsi1112, 0));
    EXPECT_STREQ("2065550123", model.Slot(CCfgCdma1Model::ImsiS, 0));
    EXPECT_STREQ("283", model.Slot(CCfgCdma1Model::PrimaryA, 0));
    EXPECT_STREQ("777", model.Slot(CCfgCdma1Model::SecondaryB, 1));
    EXPECT_FALSE(model.IsClass1()) << "3 + 2 + 10 characters";
    // Clearing the log after the two loads makes the next check strict: a second LoadIfNeeded for
    // NAM 0 must return false and also leave no call behind.
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_FALSE(model.LoadIfNeeded(0)) << "once per opening";
    EXPECT_TRUE(Calls().empty());
}

TEST_F(CfgModels, Cdma1FailedReadsEmptyTheirFields)
{
    // The second argument is the code that the named call returns instead of doing its work.
    ASSERT_TRUE(Control().Fail("VyxPstGetImsiMcc", 1));
    ASSERT_TRUE(Control().Fail("VyxPstGetPrimaryChan", 1));
    // IMSI_S is joined from two reads, three digits from IMSI_S2 and seven from IMSI_S1. With one
    // half missing there is no ten-digit text to show.
    ASSERT_TRUE(Control().Fail("VyxPstGetImsiMS2", 1));
    CCfgCdma1Model model;
    // The text is put in before loading, so that a slot left alone can be told from one that was
    // emptied.
    model.Slot(CCfgCdma1Model::ImsiS, 0) = "kept";
    model.LoadIfNeeded(0);
    EXPECT_STREQ("", model.Slot(CCfgCdma1Model::Mcc, 0));
    // One call reads channels A and B together, so its failure empties both slots.
    EXPECT_STREQ("", model.Slot(CCfgCdma1Model::PrimaryA, 0));
    EXPECT_STREQ("", model.Slot(CCfgCdma1Model::PrimaryB, 0));
    EXPECT_STREQ("kept", model.Slot(CCfgCdma1Model::ImsiS, 0)) << "IMSI_S1 read, IMSI_S2 failed";
    EXPECT_STREQ("00", model.Slot(CCfgCdma1Model::Imsi1112, 0));
}

TEST_F(CfgModels, Cdma1WritesTheOtherNamFirstOnlyFlaggedFieldsAndChannelsAsPairs)
{
    CCfgCdma1Model model;
    model.SetTimeout(2000);
    model.LoadIfNeeded(0);
    model.LoadIfNeeded(1);
    // NAM 0 is the one shown, so the flagged MCC of NAM 1 has to be written before anything of NAM
    // 0.
    model.SetShownNam(0);
    model.Slot(CCfgCdma1Model::Mcc, 1) = "311";
    model.SetModified(CCfgCdma1Model::Mcc, 1);
    // Channel B alone is flagged and emptied. The call takes both channels, so the unflagged 283
    // of A goes along with it, and the empty text is sent as 0.
    model.Slot(CCfgCdma1Model::PrimaryB, 0) = "";
    model.SetModified(CCfgCdma1Model::PrimaryB, 0);
    // A zero digit is coded as 10, so 000 gives 1000 + 100 + 10 - 111 = 999. That is the whole of
    // IMSI_S2. IMSI_S1 packs 999, the single digit as 10, and 999 again into 16378855.
    model.Slot(CCfgCdma1Model::ImsiS, 0) = "0000000000";
    model.SetModified(CCfgCdma1Model::ImsiS, 0);
    CfgFieldError error;
    ASSERT_TRUE(model.Validate(&error));
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    // 311 -> 3,1,1 -> 311 - 111; ten zeros as in the codec's test.
    std::string min1 = std::to_string((999u << 14) | (10u << 10) | 999u);
    // Within NAM 0 the calls follow the fields' order, not the order of flagging: PrimaryB was
    // flagged before ImsiS, yet its channel call comes last.
    EXPECT_EQ((Strings{"VyxPstSetImsiMcc(1, 200; t=2000)", "VyxPstSetImsiMS1(0, " + min1 + "; t=2000)",
                       "VyxPstSetImsiMS2(0, 999; t=2000)", "VyxPstSetPrimaryChan(0, 283, 0; t=2000)"}),
              Writes());
    EXPECT_FALSE(model.IsModified());
}

TEST_F(CfgModels, Cdma1ChecksFieldsInOrderNam1First)
{
    // A short MCC or 11_12 is filled with zeros on the left, so "2" becomes "002". A short IMSI_S
    // is refused instead, since padding would make a different number. A refused text stays in its
    // slot as typed, and an empty IMSI_S or channel passes.
    const struct {
        int field;
        int nam;
        const char* text;
        const char* after;    // the slot after the check
        const char* message;  // empty: passes
    } rows[] = {
        {CCfgCdma1Model::Mcc, 0, "2", "002", ""},
        {CCfgCdma1Model::Mcc, 1, "31", "031", ""},
        {CCfgCdma1Model::Mcc, 0, "3101", "3101", "MCC must be exactly 3 digits."},
        {CCfgCdma1Model::Imsi1112, 0, "5", "05", ""},
        {CCfgCdma1Model::Imsi1112, 1, "123", "123", "11_12 must be exactly 2 digits."},
        {CCfgCdma1Model::ImsiS, 0, "12345", "12345", "IMSI must be exactly 10 digits."},
        {CCfgCdma1Model::ImsiS, 1, "12345678901", "12345678901", "IMSI must be exactly 10 digits."},
        {CCfgCdma1Model::ImsiS, 0, "", "", ""},
        {CCfgCdma1Model::PrimaryA, 0, "0", "0", "Please enter a number between 1 and 2047."},
        {CCfgCdma1Model::PrimaryB, 1, "1", "1", ""},
        {CCfgCdma1Model::SecondaryA, 0, "2047", "2047", ""},
        {CCfgCdma1Model::SecondaryB, 1, "2048", "2048", "Please enter a number between 1 and 2047."},
        {CCfgCdma1Model::SecondaryB, 0, "", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.field << " " << row.nam << " '" << row.text << "'");
        CCfgCdma1Model model;
        // The model is not loaded, so the row's text is the one flagged value in it and no other
        // slot can cause the failure.
        model.Slot(row.field, row.nam) = row.text;
        model.SetModified(row.field, row.nam);
        CfgFieldError error;
        bool passed = model.Validate(&error);
        EXPECT_EQ(row.message[0] == '\0', passed);
        EXPECT_STREQ(row.after, model.Slot(row.field, row.nam));
        if (!passed) {
            EXPECT_STREQ(row.message, error.strMessage);
            EXPECT_EQ(row.field, error.nField);
            EXPECT_EQ(row.nam, error.nNam);
        }
    }
}

TEST_F(CfgModels, Cdma1FirstFailureIsNam1BeforeNam2OfTheSameField)
{
    CCfgCdma1Model model;
    for (int nam = 0; nam < 2; nam++) {
        model.Slot(CCfgCdma1Model::PrimaryA, nam) = "9999";
        model.SetModified(CCfgCdma1Model::PrimaryA, nam);
    }
    // The check goes through the fields outside and the NAMs inside. This one-digit IMSI_S of NAM
    // 1 is therefore reported before the 9999 in PrimaryA of NAM 0; with the loops swapped,
    // PrimaryA would come first.
    model.Slot(CCfgCdma1Model::ImsiS, 1) = "1";
    model.SetModified(CCfgCdma1Model::ImsiS, 1);
    CfgFieldError error;
    ASSERT_FALSE(model.Validate(&error));
    EXPECT_EQ(CCfgCdma1Model::ImsiS, error.nField) << "fields in page order";
    EXPECT_EQ(1, error.nNam);
}

TEST_F(CfgModels, PairsOutOfRangeAreRefusedAndEmptyStoresZero)
{
    CCfgCdma2Model model;
    model.SetTimeout(2000);
    model.LoadIfNeeded(0);
    EXPECT_EQ(4139, model.GetTable(0).pairs[0].wSid);
    // A SID may go up to 32767 and a NID up to 65535. The values 32768 and 70000 lie outside, and
    // a refused pair must leave the table unflagged.
    EXPECT_EQ(CCfgCdma2Model::SidOutOfRange, model.StorePair(0, 32768, 1));
    EXPECT_EQ(CCfgCdma2Model::NidOutOfRange, model.StorePair(0, 4139, 70000));
    EXPECT_FALSE(model.IsModified());
    EXPECT_EQ(CCfgCdma2Model::PairStored, model.StorePair(0, 32767, 65535));
    // Here -1 stands for an empty entry, which is stored as 0 rather than refused as out of range.
    EXPECT_EQ(CCfgCdma2Model::PairStored, model.StorePair(19, -1, -1));
    EXPECT_EQ(0, model.GetTable(0).pairs[19].wSid);
    // StorePair flags the table itself; the test has not called SetModified for it.
    EXPECT_TRUE(model.IsModified(CCfgCdma2Model::Table, 0));
    model.Slot(CCfgCdma2Model::TermNid, 1) = "0";
    model.SetModified(CCfgCdma2Model::TermNid, 1);
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    Strings writes = Writes();
    ASSERT_EQ(2u, writes.size());
    EXPECT_EQ("VyxPstSetTermNid(1, 0; t=2000)", writes[0]) << "the NAM not shown first";
    // The table is logged as bytes with the low byte first: 32767 is 7fff and appears as ff7f,
    // followed by ffff for 65535. The comparison covers the first pair and leaves the rest of the
    // table open.
    EXPECT_EQ(0u, writes[1].find("VyxPstSetHomeSidNid(0, ff7fffff")) << writes[1];
}

// A page as the dialog sees it: what it was asked, in order, into one list.
class CFakePage : public ICfgPage {
public:
    // The page keeps a reference to the list, not a copy, so several pages can write into one list
    // and the order between them can be checked.
    CFakePage(const char* name, Strings& calls, BOOL bApply = TRUE) : m_name(name), m_calls(calls), m_bApply(bApply) {}
    BOOL IsModified() override { return m_bModified; }
    // The comma operator records the call first and then yields the prepared answer. IsModified
    // records nothing, so questions about changes do not show up in the expected lists.
    BOOL Validate() override { return Note("Validate"), m_bValid; }
    BOOL Apply() override { return Note("Apply"), m_bApply; }
    void Reset() override { Note("Reset"); }
    void CollectNamIdentification() override { Note("Collect"); }
    BOOL m_bModified = FALSE;
    BOOL m_bValid = TRUE;

private:
    void Note(const char* what) { m_calls.push_back(m_name + "." + what); }
    std::string m_name;
    Strings& m_calls;
    BOOL m_bApply;
};

// Four fake pages stand in for the dialog's pages, and "System" refuses its Apply. It comes before
// "E911" in the apply order, so an "E911.Apply" in the list would mean that saving went on after a
// failure.
class DialogModel : public CfgModels {
protected:
    void SetUp() override
    {
        CfgModels::SetUp();
        CModemConfigModel::Pages pages;
        pages.applyOrder = {&cdma1, &cdma2, &failing, &after};
        pages.namPages = {&cdma1, &cdma2};
        pages.pCdma = &cdma1;
        model.SetPages(pages);
        model.SetTimeout(1000);
        model.LoadNamIdentification();
    }
    // Declared before the pages that refer to it, so it is built before them and destroyed after
    // them.
    Strings pageCalls;
    CFakePage cdma1{"CDMA", pageCalls};
    CFakePage cdma2{"CDMA-2", pageCalls};
    CFakePage failing{"System", pageCalls, FALSE};
    CFakePage after{"E911", pageCalls};
    CModemConfigModel model;
};

TEST_F(DialogModel, SaveWritesIdentificationThenThePagesUntilOneFails)
{
    EXPECT_STREQ("Corvane", model.GetNamName());
    EXPECT_STREQ("2065550123", model.GetMdn());
    EXPECT_STREQ("3", model.GetAccolc());
    // FALSE selects the second NAM, which is why the writes below carry index 1.
    model.SelectNam(FALSE);
    model.SetMdn("4255550100");
    model.SetAccolc("7");
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_FALSE(model.SaveAll());
    // 425 -> 314; 555 -> 444; the 0 coded 10; 100 -> 1,10,10 -> 99.
    std::string min1 = std::to_string((444u << 14) | (10u << 10) | 99u);
    EXPECT_EQ((Strings{"VyxPstSetDirNumPcs(1, \"4255550100\"; t=1000)", "VyxPstSetImsiMS1(1, " + min1 + "; t=1000)",
                       "VyxPstSetImsiMS2(1, 314; t=1000)", "VyxPstSetAccolc(1, 7; t=1000)"}),
              Writes());
    EXPECT_EQ((Strings{"CDMA.Collect", "CDMA-2.Collect", "CDMA.Apply", "CDMA.Apply", "CDMA-2.Apply", "System.Apply"}),
              pageCalls)
        << "the CDMA page right after the derived IMSI_S; E911 keeps its changes";
    EXPECT_STREQ("4255550100", model.GetMdn()) << "read back";
}

TEST_F(DialogModel, OnlyATenDigitMdnBecomesTheImsi)
{
    // Five digits cannot be split into the three and seven that IMSI_S needs, so the directory
    // number is written without any IMSI call.
    model.SetMdn("12345");
    ASSERT_TRUE(Control().ClearLog());
    model.SaveAll();
    EXPECT_EQ(Strings{"VyxPstSetDirNumPcs(0, \"12345\"; t=1000)"}, Writes());
}

TEST_F(DialogModel, AFailedImsiS1WriteSkipsS2AndAFailedNameIsEmptiedThenReread)
{
    ASSERT_TRUE(Control().Fail("VyxPstSetImsiMS1", 1));
    ASSERT_TRUE(Control().Fail("VyxPstSetNamName", 1));
    model.SetNamName("Travel");
    model.SetMdn("4255550100");
    ASSERT_TRUE(Control().ClearLog());
    model.SaveAll();
    Strings writes = Writes();
    // The three writes are the name, the directory number and IMSI_S1. The refused name does not
    // stop the others, while the refused IMSI_S1 holds back IMSI_S2.
    ASSERT_EQ(3u, writes.size());
    EXPECT_EQ(0u, writes[0].find("VyxPstSetNamName(0, \"Travel\""));
    EXPECT_EQ(0u, writes[2].find("VyxPstSetImsiMS1(0, "));
    EXPECT_STREQ("Corvane", model.GetNamName()) << "what the modem holds";
    // The CDMA page is still applied twice, so a failed IMSI_S1 write changes neither the extra
    // Apply nor the pass over the pages.
    EXPECT_EQ((Strings{"CDMA.Collect", "CDMA-2.Collect", "CDMA.Apply", "CDMA.Apply", "CDMA-2.Apply", "System.Apply"}),
              pageCalls);
}

TEST_F(DialogModel, ClosingAbandonsUnlessSavedThenCommitsAndResets)
{
    ASSERT_EQ(VYX_RC_OK, VyxPstMSLUnlock(0, 1000));
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_EQ(CModemConfigModel::Abandoned, model.EndProgramming());
    // The shorter prefix takes in every library call, so a reset would be counted as a third
    // entry.
    Strings locks = Writes("Vyx");
    ASSERT_EQ(2u, locks.size());
    EXPECT_EQ(0u, locks[0].find("VyxPstLock(0, 0; t=1000)"));
    EXPECT_EQ(0u, locks[1].find("VyxPstLock(0, 1; t=1000)")) << "and no reset";

    ASSERT_EQ(VYX_RC_OK, VyxPstMSLUnlock(0, 1000));
    ASSERT_TRUE(Control().ClearLog());
    // This mark alone separates the two halves of the test: the first argument of both lock calls
    // turns from 0 to 1, and the reset follows once they are done.
    model.SetSaved();
    EXPECT_EQ(CModemConfigModel::CommittedAndReset, model.EndProgramming());
    Strings calls = Writes("Vyx");
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ(0u, calls[0].find("VyxPstLock(1, 0;"));
    EXPECT_EQ(0u, calls[1].find("VyxPstLock(1, 1;"));
    EXPECT_EQ(0u, calls[2].find("VyxResetModem("));
}

}  // namespace
