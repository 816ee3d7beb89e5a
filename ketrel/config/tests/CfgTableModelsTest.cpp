// The Data, Features/Alerts and E911 pages' models without windows, against
// the simulated modem: what they show and write is read from the modem's
// call log, their failures from the program's log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "app/AppData.h"
#include "config/CfgTableModels.h"
#include "config/PPCfgFeatures.h"

namespace {

using Strings = std::vector<std::string>;

// A test builds a model, sets its timeout, loads it, changes parts or positions, marks the fields
// and writes. Control().Log() then tells which calls reached the simulated modem, and Logged()
// what the program recorded about failures. Tests clear the modem's log between loading and
// writing, so that only the step under test is seen.
class CfgTableModels : public commandstest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The program's log is not emptied between tests; its length is noted instead, after the
        // base set-up, so that earlier records are not taken for this test's.
        m_logStart = Log().size();
        ASSERT_TRUE(Control().ClearLog());
    }
    void TearDown() override
    {
        // Done here as well as in the tests, so that a fault ends with its test even when an
        // ASSERT leaves it early.
        Control().ClearFaults();
        MainWindowTest::TearDown();
    }
    // The modem calls whose names begin with the prefix, without results.
    Strings Calls(const char* prefix)
    {
        // Keeps the arguments and drops the result. Without " ->" in the line the length becomes
        // huge and substr takes the rest.
        Strings calls;
        for (const std::string& line : Control().Log()) {
            size_t from = line.find(prefix);
            if (from != std::string::npos)
                calls.push_back(line.substr(from, line.find(" ->") - from));
        }
        return calls;
    }
    // The writes among them, in the order made.
    Strings Writes()
    {
        Strings writes;
        for (const std::string& call : Calls("Vyx"))
            if (call.substr(0, call.find('(')).find("Set") != std::string::npos)
                writes.push_back(call);
        return writes;
    }
    // The program's log records since the test began, as "source: text".
    Strings Logged()
    {
        // Records end in CR LF and their fields are separated by tabs. The second field is taken
        // as the source and the fifth as the text, which gives strings such as "PPCfgData:
        // VyxPstGetPrimaryDns Failed: 1".
        std::string log = Log();
        Strings records;
        // Should the log be shorter than it was at the start, the scan begins at its end and finds
        // nothing; substr would throw for a start beyond the end.
        size_t at = m_logStart < log.size() ? m_logStart : log.size();
        while (at < log.size()) {
            size_t end = log.find("\r\n", at);
            // A last line without a line end is still taken, up to the end of the log.
            std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? log.size() : end + 2;
            Strings fields;
            // Ends after the last field, not by a condition. An empty line gives one empty field.
            for (size_t start = 0;;) {
                size_t tab = line.find('\t', start);
                fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
                if (tab == std::string::npos)
                    break;
                start = tab + 1;
            }
            // Lines with fewer than five fields are no complete record and are skipped; without
            // the check the index 4 would run past the end.
            if (fields.size() >= 5)
                records.push_back(fields[1] + ": " + fields[4]);
        }
        return records;
    }
    // Compares the whole record, so a text ending in "Failed: 1" is not satisfied by one ending in
    // "Failed: 10".
    bool WasLogged(const std::string& record)
    {
        for (const std::string& line : Logged())
            if (line == record)
                return true;
        return false;
    }

    // Length of the program's log when the test began; Logged() reads from here.
    size_t m_logStart = 0;
};

// ---------------------------------------------------------------- Data

TEST_F(CfgTableModels, DataShowsAnAddressAsFourOctetsAndWritesAllFourBack)
{
    const struct {
        const char* octets[4];
        // The number expected in the modem call. Rows that fail the check never get as far as
        // writing and leave it 0.
        DWORD written;
        int badPart;  // -1: passes
    } rows[] = {
        {{"10", "11", "12", "13"}, 168496141u, -1},
        {{"10", "11", "12", "14"}, (10u << 24) | (11u << 16) | (12u << 8) | 14u, -1},
        {{"10", "", "12", "13"}, (10u << 24) | (12u << 8) | 13u, -1},
        {{"255", "0", "0", "1"}, (255u << 24) | 1u, -1},
        {{"256", "0", "0", "1"}, 0, 0},
        {{"1", "2", "3", "999"}, 0, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.octets[0] << "." << row.octets[1] << "." << row.octets[2] << "."
                                        << row.octets[3]);
        // Set again for each row, since the row before may have written its own address to the
        // simulated modem.
        ASSERT_TRUE(Control().Set("pst.primaryDns", "168496141"));
        CCfgDataModel model;
        model.SetTimeout(1000);
        model.Load();
        EXPECT_EQ((Strings{"10", "11", "12", "13"}),
                  (Strings{(LPCSTR)model.Part(CCfgDataModel::PrimaryDns, 0),
                           (LPCSTR)model.Part(CCfgDataModel::PrimaryDns, 1),
                           (LPCSTR)model.Part(CCfgDataModel::PrimaryDns, 2),
                           (LPCSTR)model.Part(CCfgDataModel::PrimaryDns, 3)}));
        for (int part = 0; part < 4; part++)
            model.Part(CCfgDataModel::PrimaryDns, part) = row.octets[part];
        // One mark covers the address: its four parts go out together in a single call.
        model.SetModified(CCfgDataModel::PrimaryDns);
        CfgPartError error;
        bool passed = model.Validate(&error);
        EXPECT_EQ(row.badPart < 0, passed);
        ASSERT_TRUE(Control().ClearLog());
        if (!passed) {
            EXPECT_EQ(CCfgDataModel::PrimaryDns, error.nField);
            EXPECT_EQ(row.badPart, error.nPart) << "the focus goes to this octet";
            EXPECT_STREQ("Please enter a number between 0 and 255.", error.strMessage);
            // The check comes before the write, and a rejected address is not written.
            continue;
        }
        model.Write();
        EXPECT_EQ(Strings{"VyxPstSetPrimaryDns(" + std::to_string(row.written) + "; t=1000)"}, Writes());
    }
}

// Fields are changed in another order than they are written, which shows that the order comes from
// the model's table and not from the user. The QNC dial string is set first here and written last.
TEST_F(CfgTableModels, DataWritesOnlyChangedFieldsInTableOrderWithTheirTimeouts)
{
    CCfgDataModel model;
    model.SetTimeout(1000);
    model.Load();
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    EXPECT_TRUE(Writes().empty()) << "an untouched page writes nothing";

    model.Part(CCfgDataModel::QncDialString) = "#777";
    model.Part(CCfgDataModel::PktDialString) = "#19789";
    model.SetPosition(CCfgDataModel::MdrMode, 3);
    model.SetPosition(CCfgDataModel::ServiceOption, 0);
    model.Part(CCfgDataModel::Scrm) = "0";
    model.Part(CCfgDataModel::CreateQnc) = "1";
    // Only the first octet is changed. The other three stay as loaded, which is zero here, so the
    // number written is 192 * 16777216.
    model.Part(CCfgDataModel::SecondaryDns, 0) = "192";
    for (int field : {CCfgDataModel::QncDialString, CCfgDataModel::PktDialString, CCfgDataModel::MdrMode,
                      CCfgDataModel::ServiceOption, CCfgDataModel::Scrm, CCfgDataModel::CreateQnc,
                      CCfgDataModel::SecondaryDns})
        model.SetModified(field);
    model.Write();
    // The model's timeout is 1000, but the two last fields are written with 2000: some fields do
    // not use the timeout given to the model.
    EXPECT_EQ((Strings{"VyxPstSetSecondaryDns(" + std::to_string(192u << 24) + "; t=1000)",
                       "VyxPstSetPktCallDialString(\"#19789\"; t=1000)", "VyxPstSetMdrDataMode(3; t=1000)",
                       "VyxPstSetDataCallOption(0; t=1000)", "VyxPstSetScrmEnabled(0; t=1000)",
                       "VyxPriSetCreateQnc(1; t=2000)", "VyxPstSetQncDialString(\"#777\"; t=2000)"}),
              Writes());
    // Writing clears the marks, so the same values are not sent a second time by a later Write().
    EXPECT_FALSE(model.IsModified());
    EXPECT_EQ("#777", Control().Get("pst.qncDialString"));
}

// The list has two entries: position 0 stands for the modem's 0 and position 1 for its 2. The
// value 1 fits neither.
TEST_F(CfgTableModels, DataServiceOptionOneShowsNothingAndWritesOnlyAPick)
{
    ASSERT_TRUE(Control().Set("pst.dataCallOption", "1"));
    CCfgDataModel model;
    model.SetTimeout(1000);
    model.Load();
    EXPECT_EQ(-1, model.Position(CCfgDataModel::ServiceOption));
    // Even marked as changed, a list without a selection has no value to send, and the modem keeps
    // its 1.
    model.SetModified(CCfgDataModel::ServiceOption);
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    EXPECT_TRUE(Writes().empty());
    model.SetPosition(CCfgDataModel::ServiceOption, 1);
    model.SetModified(CCfgDataModel::ServiceOption);
    model.Write();
    EXPECT_EQ(Strings{"VyxPstSetDataCallOption(2; t=1000)"}, Writes()) << "\"IS707\" stands for 2";
}

TEST_F(CfgTableModels, DataFailedReadsFallBackAndAreLogged)
{
    // The modem holds 1, so the "0" expected after the failed read can only be the fallback.
    ASSERT_TRUE(Control().Set("pri.createQnc", "1"));
    // What a failed read leaves depends on the kind of field. An address keeps what it had, a dial
    // string is emptied, a list loses its selection (-1) and a box is cleared.
    const struct {
        const char* function;
        int field;
        const char* shown;  // part 0 after the load
        // The wording is part of the expectation; the two QNC rows at the end have a form of their
        // own.
        const char* logged;
    } rows[] = {
        {"VyxPstGetPrimaryDns", CCfgDataModel::PrimaryDns, "7", "VyxPstGetPrimaryDns Failed: 1"},
        {"VyxPstGetSecondaryDns", CCfgDataModel::SecondaryDns, "7", "VyxPstGetSecondaryDns Failed: 1"},
        {"VyxPstGetPktCallDialString", CCfgDataModel::PktDialString, "", "VyxPstGetPktCallDialString Failed: 1"},
        {"VyxPstGetMdrDataMode", CCfgDataModel::MdrMode, "-1", "VyxPstGetMdrDataMode Failed: 1"},
        {"VyxPstGetDataCallOption", CCfgDataModel::ServiceOption, "-1", "VyxPstGetDataCallOption Failed: 1"},
        {"VyxPstGetQncCallEnable", CCfgDataModel::QncCalls, "0", "VyxPstGetQncCallEnable Failed: 1"},
        {"VyxPstGetScrmEnabled", CCfgDataModel::Scrm, "0", "VyxPstGetScrmEnabled Failed: 1"},
        {"VyxPstGetDataPktAutoDetect", CCfgDataModel::PppDetection, "0", "VyxPstGetDataPktAutoDetect Failed: 1"},
        {"VyxPriGetCreateQnc", CCfgDataModel::CreateQnc, "0", "Get CreateQNC failed! (1)"},
        {"VyxPstGetQncDialString", CCfgDataModel::QncDialString, "", "Get QNCDialstr failed! (1)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.function);
        CCfgDataModel model;
        model.SetTimeout(1000);
        model.Load();
        // A mark that no modem value gives, placed before the second load. It tells a field that
        // was left alone, still "7", from one that was reset.
        model.Part(row.field) = "7";
        ASSERT_TRUE(Control().Fail(row.function, 1, 1));
        model.Load();
        EXPECT_STREQ(row.shown, model.Part(row.field));
        EXPECT_TRUE(WasLogged(std::string("PPCfgData: ") + row.logged));
    }
}

// -------------------------------------------------------- Features/Alerts

TEST_F(CfgTableModels, AutoRedialPairsAndListPositions)
{
    // Two modem values make one list position. Disabled is position 0 whatever the seconds say;
    // 10, 20, 30 and 60 seconds are positions 1 to 4. For 45 seconds there is no entry, and the
    // position from before the load stays: 2 remains 2, and -1 remains -1.
    const struct {
        const char* enabled;
        const char* seconds;
        // The position set before loading, needed to see whether a load moved it.
        int before;
        int shown;
    } reads[] = {
        {"0", "0", -1, 0}, {"0", "45", 2, 0}, {"1", "10", -1, 1}, {"1", "20", -1, 2},
        {"1", "30", 0, 3}, {"1", "60", -1, 4}, {"1", "45", 2, 2}, {"1", "45", -1, -1},
    };
    for (const auto& row : reads) {
        SCOPED_TRACE(testing::Message() << row.enabled << ", " << row.seconds);
        ASSERT_TRUE(Control().Set("pst.autoRedialEnabled", row.enabled));
        ASSERT_TRUE(Control().Set("pst.autoRedialSeconds", row.seconds));
        CCfgFeaturesModel model;
        model.SetPosition(CCfgFeaturesModel::AutoRedial, row.before);
        model.Load();
        EXPECT_EQ(row.shown, model.Position(CCfgFeaturesModel::AutoRedial));
    }
    // The way back from position to pair. Position 0 writes 0 for both values, so the seconds are
    // not kept when redial is switched off.
    const struct {
        int position;
        const char* written;
    } writes[] = {
        {0, "VyxPstSetAutoRedial(0, 0; t=2000)"},  {1, "VyxPstSetAutoRedial(1, 10; t=2000)"},
        {3, "VyxPstSetAutoRedial(1, 30; t=2000)"}, {4, "VyxPstSetAutoRedial(1, 60; t=2000)"},
    };
    for (const auto& row : writes) {
        SCOPED_TRACE(row.written);
        CCfgFeaturesModel model;
        // The calls expected below carry 2000 all the same, so this field does not use the model's
        // timeout.
        model.SetTimeout(1000);
        model.SetPosition(CCfgFeaturesModel::AutoRedial, row.position);
        model.SetModified(CCfgFeaturesModel::AutoRedial);
        ASSERT_TRUE(Control().ClearLog());
        model.Write();
        EXPECT_EQ(Strings{row.written}, Writes());
    }
}

// List positions and box states go to the modem unchanged, unlike redial, where a position stands
// for a pair of values.
TEST_F(CfgTableModels, FeaturesWriteListsAsPositionsAndBoxesAsStates)
{
    CCfgFeaturesModel model;
    model.SetTimeout(1000);
    model.Load();
    EXPECT_EQ(3, model.Position(CCfgFeaturesModel::MsgVolume));
    EXPECT_STREQ("1", model.Part(CCfgFeaturesModel::ServiceAreaAlert));
    EXPECT_STREQ("1", model.Part(CCfgFeaturesModel::SmsReminder)) << "shown though the box is hidden";
    model.SetPosition(CCfgFeaturesModel::DtmfType, 1);
    model.SetPosition(CCfgFeaturesModel::MsgVolume, 6);
    model.Part(CCfgFeaturesModel::TrafficOnly) = "1";
    for (int field : {CCfgFeaturesModel::DtmfType, CCfgFeaturesModel::MsgVolume, CCfgFeaturesModel::TrafficOnly})
        model.SetModified(field);
    // The failing call still appears among the writes, because the modem logs the attempt. The
    // result 4 must turn up in the program's log.
    ASSERT_TRUE(Control().Fail("VyxPstSetSmsTrafficOnly", 4));
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    EXPECT_EQ((Strings{"VyxSetDtmfMode(1; t=2000)", "VyxPstSetMessageAlertVolume(6; t=2000)",
                       "VyxPstSetSmsTrafficOnly(1; t=2000)"}),
              Writes());
    EXPECT_EQ("1", Control().Get("dtmf.mode"));
    EXPECT_TRUE(WasLogged("PPCfgFeatures: VyxPstSetSmsTrafficOnly Failed: 4"));
}

// The box stands for the lowest bit of the mask. Clearing it turns 3 into 2 and 0xFFFF into 65534,
// setting it turns 2 into 3, and a bit already set leaves 1 as it is.
TEST_F(CfgTableModels, TheOneXUseBitIsWrittenBackWithTheOtherBits)
{
    const struct {
        const char* mask;
        const char* box;
        const char* written;
    } rows[] = {
        {"3", "0", "2"}, {"2", "1", "3"}, {"0xFFFF", "0", "65534"}, {"1", "1", "1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mask);
        ASSERT_TRUE(Control().Set("pri.dataWarningMask", row.mask));
        CCfgFeaturesModel model;
        model.SetTimeout(1000);
        model.Load();
        model.Part(CCfgFeaturesModel::DataWarning) = row.box;
        model.SetModified(CCfgFeaturesModel::DataWarning);
        ASSERT_TRUE(Control().ClearLog());
        model.Write();
        // Write() reads the mask again right before setting it, so the other bits come from the
        // modem at that moment and not from the earlier load. The order of the two calls matters.
        EXPECT_EQ((Strings{"VyxPriGetDataWarningMask(; t=5000)", "VyxPriSetDataWarningMask(" +
                                                                      std::string(row.written) + "; t=5000)"}),
                  Calls("VyxPri"));
        EXPECT_EQ(row.written, Control().Get("pri.dataWarningMask"));
    }
    // The mask that cannot be read is not written.
    CCfgFeaturesModel model;
    model.SetTimeout(1000);
    model.SetModified(CCfgFeaturesModel::DataWarning);
    // Without the current mask the other bits are unknown, and writing the box alone would clear
    // them.
    ASSERT_TRUE(Control().Fail("VyxPriGetDataWarningMask", 1, 1));
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    EXPECT_TRUE(Calls("VyxPriSet").empty());
    EXPECT_TRUE(WasLogged("PPCfgFeatures: VyxPriGetDataWarningMask Failed: 1"));
}

TEST_F(CfgTableModels, TheOneXUseBoxIsForCarriersOtherThanTwoAndFive)
{
    for (int carrier : {0, 1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(carrier);
        // Compared with FALSE so that any nonzero BOOL counts as true.
        EXPECT_EQ(carrier != 2 && carrier != 5, CPPCfgFeatures::HasDataWarning(carrier) != FALSE);
    }
}

TEST_F(CfgTableModels, FeaturesFailedReadsFallBackAndAreLogged)
{
    const struct {
        const char* function;
        int field;
        const char* shown;
        const char* logged;
    } rows[] = {
        {"VyxPstGetAutoRedial", CCfgFeaturesModel::AutoRedial, "2", "VyxPstGetAutoRedial Failed: 1"},
        {"VyxPstGetVoicePrivacy", CCfgFeaturesModel::VoicePrivacy, "-1", "VyxPstGetVoicePrivacy Failed: 1"},
        {"VyxGetDtmfMode", CCfgFeaturesModel::DtmfType, "-1", "VyxGetDtmfMode Failed: 1"},
        {"VyxPstGetMessageAlertVolume", CCfgFeaturesModel::MsgVolume, "-1",
         "VyxPstGetMessageAlertVolume Failed: 1"},
        {"VyxPstGetServiceAreaAlert", CCfgFeaturesModel::ServiceAreaAlert, "0",
         "VyxPstGetServiceAreaAlert Failed: 1"},
        {"VyxPstGetMinuteCallBeep", CCfgFeaturesModel::MinuteAlert, "0", "VyxPstGetMinuteCallBeep Failed: 1"},
        {"VyxPriGetDataWarningMask", CCfgFeaturesModel::DataWarning, "0", "VyxPriGetDataWarningMask Failed: 1"},
    };
    // Set to 1 so that the "0" expected for the minute alert is the fallback and not the modem's
    // value.
    ASSERT_TRUE(Control().Set("pst.minuteCallBeep", "1"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.function);
        CCfgFeaturesModel model;
        // A position for the redial row: its failed read must leave the 2 in place, while the
        // other lists end at -1.
        model.SetPosition(CCfgFeaturesModel::AutoRedial, 2);
        ASSERT_TRUE(Control().Fail(row.function, 1, 1));
        model.Load();
        // A list's position is held as text in part 0, which lets one comparison serve lists and
        // boxes alike.
        EXPECT_STREQ(row.shown, model.Part(row.field));
        EXPECT_TRUE(WasLogged(std::string("PPCfgFeatures: ") + row.logged));
    }
}

// ----------------------------------------------------------------- E911

TEST_F(CfgTableModels, EmergencyFillsOnlyTheEntriesTheMaskHolds)
{
    // Parts 0 to 2 are the user's numbers, from entries 5 to 7, and parts 3 to 7 the carrier's,
    // from entries 0 to 4. Entry 5 thus fills part 0, entry 7 part 2 and entry 2 part 5. Part 8 is
    // a fixed text.
    ASSERT_TRUE(Control().Set("pb5.number", "112"));
    ASSERT_TRUE(Control().Set("pb7.number", "999"));
    ASSERT_TRUE(Control().Set("pb2.number", "08"));
    CCfgEmergencyModel model;
    model.SetTimeout(1000);
    model.Load();
    EXPECT_EQ((Strings{"112", "", "999", "911", "", "08", "", "", "911, *911, #911"}),
              (Strings{(LPCSTR)model.Part(0), (LPCSTR)model.Part(1), (LPCSTR)model.Part(2), (LPCSTR)model.Part(3),
                       (LPCSTR)model.Part(4), (LPCSTR)model.Part(5), (LPCSTR)model.Part(6), (LPCSTR)model.Part(7),
                       (LPCSTR)model.Part(8)}));
    EXPECT_TRUE(model.IsUserIndexKnown());
    EXPECT_EQ(5, model.FirstUserIndex());
    // Entries 6, 1, 3 and 4 are not asked for at all; their parts are empty without a read. The
    // user's entries come before the carrier's.
    EXPECT_EQ((Strings{"VyxPstGetDialPhonebook(5; t=2000)", "VyxPstGetDialPhonebook(7; t=2000)",
                       "VyxPstGetDialPhonebook(0; t=2000)", "VyxPstGetDialPhonebook(2; t=2000)"}),
              Calls("VyxPstGetDialPhonebook"));
}

// The entry written is the first user index plus the row's offset, so offset 2 goes to entry 7.
// The third argument is the length of the number, 4 for "0800", and the last is the offset plus
// one as text.
TEST_F(CfgTableModels, AChangedUserNumberIsWrittenAtItsEntryAndTheListsFollow)
{
    const struct {
        int entry;
        const char* number;
        const char* written;
    } rows[] = {
        {0, "112", "VyxPstSetDialPhonebook(5, 3, 3, \"112\", \"1\"; t=1000)"},
        {1, "110", "VyxPstSetDialPhonebook(6, 3, 3, \"110\", \"2\"; t=2000)"},
        {2, "0800", "VyxPstSetDialPhonebook(7, 3, 4, \"0800\", \"3\"; t=2000)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.written);
        CCfgEmergencyModel model;
        model.SetTimeout(1000);
        // Needed before the write: loading finds the first user index, and without it no entry
        // number can be formed.
        model.Load();
        model.Part(CCfgEmergencyModel::User1 + row.entry) = row.number;
        model.SetModified(CCfgEmergencyModel::User1 + row.entry);
        ASSERT_TRUE(Control().ClearLog());
        model.Write();
        Strings calls = Calls("Vyx");
        ASSERT_FALSE(calls.empty());
        // The write must be the first call of all; the lists are reread only afterwards, or they
        // would miss the new number.
        EXPECT_EQ(row.written, calls[0]);
        EXPECT_EQ(Strings{row.written}, Calls("VyxPstSetDialPhonebook"));
        EXPECT_EQ(2u, Calls("VyxGetE911Info").size()) << "the program's lists reread after the write";
        // The position in the program's list is not fixed, so the whole list is searched.
        bool listed = false;
        for (INT_PTR i = 0; i < g_pAppData->m_emergencyModem1.GetSize(); i++)
            listed = listed || g_pAppData->m_emergencyModem1[i] == row.number;
        EXPECT_TRUE(listed);
        EXPECT_TRUE(g_pAppData->IsEmergencyNumber(row.number));
    }
    // Emptied again: the entry leaves the modem's set and the program's list.
    CCfgEmergencyModel model;
    model.SetTimeout(1000);
    // Loads what the loop above left in the modem, where the second user number is "110"; emptying
    // it must take that number away again.
    model.Load();
    model.Part(CCfgEmergencyModel::User2).Empty();
    model.SetModified(CCfgEmergencyModel::User2);
    model.Write();
    EXPECT_FALSE(g_pAppData->IsEmergencyNumber("110"));
}

TEST_F(CfgTableModels, UserNumbersWaitForAKnownFirstIndex)
{
    // This fault lasts until ClearFaults(), so both queries for the index and the carrier's set
    // fail during the load.
    ASSERT_TRUE(Control().Fail("VyxGetE911Info", 1));
    CCfgEmergencyModel model;
    model.SetTimeout(1000);
    model.Load();
    EXPECT_FALSE(model.IsUserIndexKnown());
    EXPECT_TRUE(WasLogged("PPCfgEmergency: VyxGetE911Info-UserDefined() Failed: 1"));
    EXPECT_TRUE(WasLogged("PPCfgEmergency: VyxGetE911Info-Carrier() Failed: 1"));
    // With neither mask known there is no entry to ask for, so the phonebook is left alone.
    EXPECT_TRUE(Calls("VyxPstGetDialPhonebook").empty());
    EXPECT_STREQ("", model.Part(CCfgEmergencyModel::Carrier1));
    model.Part(CCfgEmergencyModel::User1) = "112";
    model.SetModified(CCfgEmergencyModel::User1);
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    EXPECT_TRUE(Calls("Vyx").empty()) << "nothing written, nothing reread";

    // The same model is loaded again: an unknown index is a state that a later load can end, not a
    // final one.
    ASSERT_TRUE(Control().ClearFaults());
    model.Load();
    EXPECT_TRUE(model.IsUserIndexKnown()) << "the next load that reads the index";
}

TEST_F(CfgTableModels, EmergencyFailedEntriesAreEmptiedAndLogged)
{
    // Puts entry 6 into the modem's set. User entries are read first, so the one failing read set
    // up next falls on this one.
    ASSERT_TRUE(Control().Set("pb6.number", "110"));
    ASSERT_TRUE(Control().FailAfter("VyxPstGetDialPhonebook", 0, 1, 1));
    CCfgEmergencyModel model;
    // An old text that the failed read has to remove; left in place it would look like the modem's
    // number.
    model.Part(CCfgEmergencyModel::User2) = "was";
    model.SetTimeout(1000);
    model.Load();
    EXPECT_STREQ("", model.Part(CCfgEmergencyModel::User2));
    EXPECT_TRUE(WasLogged("PPCfgEmergency: VyxPstGetDialPhonebook-User2() Failed: 1"));
    // One failed entry does not end the load: the carrier's entries are still read after it.
    EXPECT_STREQ("911", model.Part(CCfgEmergencyModel::Carrier1));

    // A failed write empties the field too, so the page does not go on showing a number that the
    // modem did not take.
    ASSERT_TRUE(Control().Fail("VyxPstSetDialPhonebook", 1, 1));
    model.Part(CCfgEmergencyModel::User2) = "111";
    model.SetModified(CCfgEmergencyModel::User2);
    model.Write();
    EXPECT_STREQ("", model.Part(CCfgEmergencyModel::User2));
    EXPECT_TRUE(WasLogged("PPCfgEmergency: VyxPstSetDialPhonebook-User2() Failed: 1"));
}

}  // namespace
