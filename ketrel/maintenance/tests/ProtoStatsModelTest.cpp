// The statistics pages' reads, texts, log lines and resets without their
// windows, against the simulated modem, as tables of cases.
#include <gtest/gtest.h>

#include "ProtoStatsModel.h"
#include "ProtoStatsTestEnv.h"
#include "app/AppData.h"

using namespace protostats;

namespace {

// Puts values into the simulated modem, runs the model's read, log and reset functions, and
// compares the texts in the field tables, the log lines and the modem calls that were recorded.
// The tables belong to the model and keep their texts between reads, so a test that expects a text
// to stay first puts a recognizable one there. Failures are armed through Control().Fail just
// before the call they should hit. Reads also take a stop flag; s_go stays 0 and lets them run to
// the end.
const StopFlag s_go{0};

struct CounterCase {
    ListId list;
    const char* key;
    // The names of the modem functions behind the list, used to arm failures and to find the
    // recorded calls.
    const char* read;
    const char* reset;
    // The page name the log lines carry. ICMP and IP share one, and so do TCP and UDP.
    const char* source;
    int count;
    // True where the list keeps the full counter; the others keep 16 bits, so 70000 shows as 70000
    // - 65536 = 4464.
    bool wide;
    const char* firstLabel;
    const char* resetFailed;
};

const CounterCase kCounterCases[] = {
    {kPpp, "stat.ppp", "VyxGetTechPppStat", "VyxSetTechPppStat", "PPPstPPP", 18, false, "In LCP",
     "Set TechPPPStat failed!"},
    {kRlp, "stat.rlp", "VyxGetTechRlpStat", "VyxSetTechRlpStat", "PPPstRlp", 19, false, "Rx Data Count",
     "Set TechRlpStat failed!"},
    {kRlp3, "stat.rlp3", "VyxGetTechRlp33Stat", "VyxSetTechRlp33Stat", "PPPstRlp3", 17, true, "Rx Data Count",
     "Set TechRlp33Stat failed!"},
    {kIcmp, "stat.icmp", "VyxGetTechIcmpStat", "VyxSetTechIcmpStat", "PPPstIPICMP", 8, false, "InMsgs",
     "Set TechICMPStat failed!"},
    {kIp, "stat.ip", "VyxGetTechIpStat", "VyxSetTechIpStat", "PPPstIPICMP", 5, false, "InReceives",
     "Set TechIpStat failed!"},
    {kTcp, "stat.tcp", "VyxGetTechTcpStat", "VyxSetTechTcpStat", "PPPstTCP", 10, false, "ActiveOpens",
     "Set TechTCPStat failed!"},
    {kUdp, "stat.udp", "VyxGetTechUdpStat", "VyxSetTechUdpStat", "PPPstTCP", 3, false, "InDatagrams",
     "Set TechUDPStat failed!"},
};

// Values(3, false) gives "1,70000,3" and Values(3, true) gives "0,0,0". The second value is too
// large for 16 bits on purpose, and each of the others is its own position counted from 1.
std::string Values(int count, bool zeros)
{
    std::string values;
    for (int i = 0; i < count; i++)
        values += (i ? "," : "") + std::to_string(zeros ? 0 : i == 1 ? 70000 : i + 1);
    return values;
}

class ProtoStatsModelTest : public ProtoStatsModemTest {};

TEST_F(ProtoStatsModelTest, CounterListsReadLogAndResetTheirBlocks)
{
    for (const CounterCase& c : kCounterCases) {
        SCOPED_TRACE(c.key);
        // Labels are loaded before anything is read, since both the label check and the logged
        // lines need them.
        LoadLabels(c.list);
        StatField* fields = Fields(c.list);
        ASSERT_EQ(c.count, Shape(c.list).nRows);
        EXPECT_STREQ(c.firstLabel, fields[0].strLabel);
        Set(c.key, Values(c.count, false));
        ASSERT_TRUE(ReadCounters(c.list, s_go, 1000));
        EXPECT_STREQ("1", fields[0].strValue);
        // A 16-bit counter keeps the low half of what the modem counted.
        EXPECT_STREQ(c.wide ? "70000" : "4464", fields[1].strValue);
        // The last value equals the count, so a block read too short or shifted by one shows up
        // here.
        EXPECT_EQ(std::to_string(c.count), (LPCSTR)fields[c.count - 1].strValue);

        LogCounters(c.list, c.source);
        EXPECT_TRUE(Logged(c.source, "MEDIUM", std::string("Tech: ") + c.firstLabel + " = 1"));

        ASSERT_TRUE(ResetCounters(c.list, c.source, 1000));
        std::vector<std::string> resets = Calls(c.reset);
        // Each case has a reset function of its own, so one call is right even though the call log
        // is not cleared between cases.
        ASSERT_EQ(1u, resets.size());
        EXPECT_NE(std::string::npos, resets[0].find("-> 0"));
        EXPECT_EQ(Values(c.count, true), Control().Get(c.key)) << "a zero block of the list's size";
        // Reading again shows that the zeros went to the modem and come back as texts, not only
        // that the call was made.
        ASSERT_TRUE(ReadCounters(c.list, s_go, 1000));
        EXPECT_STREQ("0", fields[1].strValue);
    }
}

TEST_F(ProtoStatsModelTest, ARefusedReadKeepsTheTextsQuietlyAndARefusedResetIsLogged)
{
    for (const CounterCase& c : kCounterCases) {
        SCOPED_TRACE(c.key);
        Set(c.key, Values(c.count, false));
        ASSERT_TRUE(ReadCounters(c.list, s_go, 1000));
        // The modem now holds zeros while the table still shows the first read. A text of "1"
        // after the refused read therefore proves that nothing was overwritten.
        Set(c.key, Values(c.count, true));
        ASSERT_TRUE(Control().Fail(c.read, 1, 1));
        EXPECT_FALSE(ReadCounters(c.list, s_go, 1000));
        EXPECT_STREQ("1", Fields(c.list)[0].strValue);
        ASSERT_TRUE(Control().Fail(c.reset, 1, 1));
        EXPECT_FALSE(ResetCounters(c.list, c.source, 1000));
        EXPECT_TRUE(Logged(c.source, "ERROR", c.resetFailed));
    }
    // Looks through the whole log after all the lists, so a line from any of the refused reads
    // would be found.
    EXPECT_EQ(std::string::npos, Log().find("Get Tech")) << "reads fail without a line";
}

TEST_F(ProtoStatsModelTest, TheStopFlagEndsAReadBetweenValues)
{
    StopFlag stop{1};
    // With real counters waiting, a read that ignored the flag would replace "kept" with "1".
    Set("stat.ppp", Values(18, false));
    Fields(kPpp)[0].strValue = "kept";
    ReadCounters(kPpp, stop, 1000);
    EXPECT_STREQ("kept", Fields(kPpp)[0].strValue);
    // Cleared so that the calls looked for below can only come from the two stopped reads.
    ASSERT_TRUE(Control().ClearLog());
    ReadNetwork(ConnValues{}, stop, 1000);
    ReadNetwork2(stop, 1000);
    EXPECT_TRUE(Calls("VyxGetTechSID").empty());
    EXPECT_TRUE(Calls("VyxGetTechActiveSet").empty());
}

TEST_F(ProtoStatsModelTest, NetworkRowsShowTheModemsAndTheManagersValues)
{
    struct Case {
        const char* name;
        // Modem values set before the read. They stay set for the cases after it, so the case that
        // relies on the defaults has to come first.
        std::vector<std::pair<std::string, std::string>> state;
        // In order: signal strength, call state, call type, end reason and call error. These rows
        // come from the caller and not from the modem. Dormancy is taken from the call state:
        // 0x4005 shows "on" and 0x0005 "off", so the bit 0x4000 decides.
        ConnValues conn;
        std::vector<std::pair<int, const char*>> rows;
        // Log lines do not always repeat the row's text: an Ec/Io of 7 is logged as 7 but shown as
        // "-7 dBm", and band class 5, which has no name, is logged by number while its row stays
        // empty.
        std::vector<std::string> logs;
    } cases[] = {
        {"the modem's defaults",
         {},
         {-75, 0x4005, 0x21, 19, 0},
         {{kRowSid, "4139"},
          {kRowNid, "65535"},
          {kRowFer, "12 / 12000"},
          {kRowRssi, "-75 dBm"},
          {kRowEcio, "-7 dBm"},
          {kRowChannel, "384"},
          {kRowLatitude, "11:52:30"},
          {kRowLongitude, "-30:25:0"},
          {kRowTxPower, "-12.34 dBm"},
          {kRowRxPower, "-87.50 dBm"},
          {kRowTemperature, "25 deg C / 77.0 deg F"},
          {kRowBandClass, "1 - PCS"},
          {kRowPrev, "6"},
          {kRowPacketZone, "1"},
          {kRowCallState, "0x4005"},
          {kRowCallType, "0x21"},
          {kRowDormant, "on"},
          {kRowEndReason, "0x13: Received retry order"},
          {kRowCallError, "0x0"}},
         {"TECH: Sid(4139)", "TECH: Nid(65535)", "TECH: FER(12/12000)", "TECH: Ec/Io(7)", "TECH: Channel(384)",
          "TECH: Lat(11:52:30)", "TECH: Long(-30:25:0)", "TECH: TxPower(-12.34 dBm)", "TECH: RxPower(-87.50 dBm)",
          "TECH: Temp(25 deg C)", "TECH: Band(1 - PCS)", "Tech: PREV(6)", "Tech: PacketZone(1)",
          "Tech: CallState(0x4005)", "Tech: CallType(0x21)", "Tech: Dormancy(on)",
          "Tech: EndRsn(0x13: Received retry order)", "Tech: CallErr(0x0)"}},
        {"edges",
         {{"tech.bandClass", "5"},
          {"tech.latitude", "-1800"},
          {"tech.longitude", "1296000"},
          {"tech.temperature", "-40"},
          {"tech.txPower", "5"}},
         {-110, 0x0005, 0, 25, 0x1f},
         {{kRowBandClass, ""},
          {kRowLatitude, "-0:7:30"},
          {kRowLongitude, "90:0:0"},
          {kRowTemperature, "-40 deg C / -40.0 deg F"},
          {kRowTxPower, "0.05 dBm"},
          {kRowRssi, "-110 dBm"},
          {kRowDormant, "off"},
          {kRowEndReason, "0x19: "},
          {kRowCallError, "0x1f"}},
         {"TECH: Band(5)", "TECH: Lat(-0:7:30)", "TECH: Long(90:0:0)", "TECH: Temp(-40 deg C)",
          "Tech: Dormancy(off)", "Tech: EndRsn(0x19: )", "Tech: CallErr(0x1f)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& value : c.state)
            Set(value.first, value.second);
        ReadNetwork(c.conn, s_go, 1000);
        StatField* rows = Fields(kNetwork);
        EXPECT_STREQ("SID", rows[kRowSid].strLabel);
        EXPECT_STREQ("Last Call Error", rows[kRowCallError].strLabel);
        for (const auto& row : c.rows)
            EXPECT_STREQ(row.second, rows[row.first].strValue) << rows[row.first].strLabel;
        // The log still holds the lines of the case before, so a line proves something only if no
        // earlier case wrote the same one.
        for (const std::string& line : c.logs)
            EXPECT_TRUE(Logged("PPPstNetwork", "MEDIUM", line)) << line;
    }
}

TEST_F(ProtoStatsModelTest, AFailedNetworkStepKeepsItsRowAndIsLogged)
{
    const struct {
        const char* function;
        // The row that must keep its text. The base station call fills latitude and longitude
        // together, and longitude stands for both.
        int row;
        const char* failure;
    } cases[] = {
        {"VyxGetTechSID", kRowSid, "Get TechSid failed!"},
        {"VyxGetTechNID", kRowNid, "Get TechNid failed!"},
        {"VyxGetTechFrame", kRowFer, "Get TechFER failed!"},
        {"VyxGetECIO", kRowEcio, "Get EC/IO failed!"},
        {"VyxGetChannelNumber", kRowChannel, "Get ChannelNumber failed!"},
        {"VyxGetTechBSInfo", kRowLongitude, "Get BSInfo failed!"},
        {"VyxGetTransmitPower", kRowTxPower, "Get TxPower failed!"},
        {"VyxGetReceivePower", kRowRxPower, "Get RxPower failed!"},
        {"VyxGetTemperature", kRowTemperature, "Get Temperature failed!"},
        {"VyxGetTechBandClass", kRowBandClass, "Get TechBandClass failed!"},
        {"VyxGetCurrentBaseStation", kRowPrev, "Get PREV failed!"},
        {"VyxGetTechPacketZone", kRowPacketZone, "Get PacketZone failed!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        // A marker no read could produce, so a kept row cannot be mistaken for one that was read
        // again.
        Fields(kNetwork)[c.row].strValue = "before";
        ASSERT_TRUE(Control().Fail(c.function, 1, 1));
        ReadNetwork(ConnValues{}, s_go, 1000);
        EXPECT_STREQ("before", Fields(kNetwork)[c.row].strValue);
        EXPECT_TRUE(Logged("PPPstNetwork", "ERROR", c.failure));
        EXPECT_STREQ("0x0", Fields(kNetwork)[kRowCallError].strValue) << "the chain goes on";
    }
}

TEST_F(ProtoStatsModelTest, FingersAndActiveSetShowUpToTheirCount)
{
    ReadNetwork2(s_go, 1000);
    // The simulated modem reports two fingers and two active set members by default, so the later
    // rows must come back as empty texts.
    const struct {
        int row;
        const char* pn;
        const char* walsh;
        const char* rssi;
    } fingers[] = {{0, "120", "{12, 13}", "300"}, {1, "240", "{22, 23}", "280"}, {2, "", "", ""}, {3, "", "", ""}};
    for (const auto& f : fingers) {
        SCOPED_TRACE(f.row);
        CString cells[3];
        FingerCells(f.row, cells);
        EXPECT_STREQ(f.pn, cells[0]);
        EXPECT_STREQ(f.walsh, cells[1]);
        EXPECT_STREQ(f.rssi, cells[2]);
    }
    const struct {
        int row;
        const char* pn;
        const char* ecio;
    } members[] = {{0, "120", "-4.5 dBm"}, {1, "240", "-7.0 dBm"}, {2, "", ""}, {5, "", ""}};
    for (const auto& m : members) {
        SCOPED_TRACE(m.row);
        CString cells[2];
        ActiveSetCells(m.row, cells);
        EXPECT_STREQ(m.pn, cells[0]);
        EXPECT_STREQ(m.ecio, cells[1]);
    }
    // The log writes the Walsh pair without braces or a space, and the active set's Ec/Io without
    // its unit.
    for (const char* line : {"TECH: 0) PN(120), Wsh(12,13), Rssi(300)", "TECH: 1) PN(240), Wsh(22,23), Rssi(280)",
                             "TECH-AS: 0) PN(120), Ecio(-4.5)", "TECH-AS: 1) PN(240), Ecio(-7.0)"})
        EXPECT_TRUE(Logged("PPPstNetwork2", "MEDIUM", line)) << line;

    // Fewer fingers than last time: the rows past the count empty again.
    Set("tech.fingers", "7,1,2,3");
    Set("tech.activeSet", "");
    ReadNetwork2(s_go, 1000);
    CString cells[3];
    FingerCells(0, cells);
    EXPECT_STREQ("7", cells[0]);
    FingerCells(1, cells);
    EXPECT_STREQ("", cells[0]);
    ActiveSetCells(0, cells);
    EXPECT_STREQ("", cells[0]);

    // Both failures are armed for a single read. Two error lines then show that a failed finger
    // read does not stop the active set from being tried.
    ASSERT_TRUE(Control().Fail("VyxGetTechFinger", 1, 1));
    ASSERT_TRUE(Control().Fail("VyxGetTechActiveSet", 1, 1));
    ReadNetwork2(s_go, 1000);
    EXPECT_TRUE(Logged("PPPstNetwork2", "ERROR", "Get TechFinger failed!"));
    EXPECT_TRUE(Logged("PPPstNetwork2", "ERROR", "Get TechActiveSet failed!"));
    FingerCells(0, cells);
    EXPECT_STREQ("7", cells[0]) << "a failed read keeps what was read";
}

TEST_F(ProtoStatsModelTest, TheErrorLogShowsItsFirstTwentyEntries)
{
    // More errors than the table has rows: of the 25 reported, only entries 0 to 19 may be
    // requested.
    Set("tech.errorCount", "25");
    // Each group holds flag, level, line and file, while the cells show entry, flag, level, file
    // and line. So "1,3,120,rlp.c" becomes "0", "!", "3", "rlp.c", "120", and a flag of 0 leaves
    // its cell empty.
    Set("tech.errors", "1,3,120,rlp.c;0,2,7,mux.c");
    ASSERT_TRUE(Control().ClearLog());
    ReadErrors(s_go, 1000);
    EXPECT_EQ(20u, Calls("VyxGetTechErrorStat").size());
    const struct {
        int entry;
        const char* cells[5];
    } rows[] = {
        {0, {"0", "!", "3", "rlp.c", "120"}},
        {1, {"1", "", "2", "mux.c", "7"}},
        {19, {"19", "", "1", "modem.c", "119"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        CString cells[5];
        ErrorCells(row.entry, cells);
        for (int i = 0; i < 5; i++)
            EXPECT_STREQ(row.cells[i], cells[i]) << i;
    }

    // Two entries now: the rest of the table empties.
    Set("tech.errorCount", "2");
    ReadErrors(s_go, 1000);
    CString cells[5];
    // Entry 2 is the first one past the new count, and the read before had filled it.
    ErrorCells(2, cells);
    for (const CString& cell : cells)
        EXPECT_STREQ("", cell);

    ASSERT_TRUE(Control().ClearLog());
    ResetErrors(1000);
    std::vector<std::string> resets = Calls("VyxSetTechErrorStat");
    // All 20 entries are reset, although the modem reports only 2 errors at this point.
    ASSERT_EQ(20u, resets.size());
    // A position of 0 means the recorded call starts with this text; what follows it is left open.
    // The reset writes zeros and a single space as the file name.
    EXPECT_EQ(0u, resets[0].find("VyxSetTechErrorStat(0, 0, 0, \" \", 0; t=1000) -> 0")) << resets[0];
    EXPECT_EQ(0u, resets[19].find("VyxSetTechErrorStat(19, ")) << resets[19];

    // The failure hits the call for entry 0, so entry 1 shows whether the loop goes on.
    ASSERT_TRUE(Control().Fail("VyxGetTechErrorStat", 1, 1));
    ReadErrors(s_go, 1000);
    EXPECT_TRUE(Logged("PPPstErrors", "ERROR", "Get TechErrorStat failed!"));
    ErrorCells(1, cells);
    EXPECT_STREQ("1", cells[0]) << "the next entry is still read";
    ASSERT_TRUE(Control().Fail("VyxGetTechErrorNumber", 1, 1));
    ReadErrors(s_go, 1000);
    EXPECT_TRUE(Logged("PPPstErrors", "ERROR", "Get TechErrorNum failed!"));
    ASSERT_TRUE(Control().Fail("VyxSetTechErrorStat", 1, 1));
    ResetErrors(1000);
    EXPECT_TRUE(Logged("PPPstErrors", "ERROR", "Set TechErrorStat failed!"));
}

// Reasons 0 to 19 have a text. From 20 on only the hexadecimal code and the colon remain, and the
// largest DWORD checks that a huge value is not used to look up a text.
TEST(ProtoStatsEndReasonTest, OnlyTheTwentyReasonsHaveATextOfTheirOwn)
{
    const struct {
        DWORD reason;
        const char* text;
    } rows[] = {{0, "0x0: Offline"}, {19, "0x13: Received retry order"}, {20, "0x14: "}, {0xFFFFFFFF, "0xffffffff: "}};
    for (const auto& row : rows)
        EXPECT_STREQ(row.text, EndReasonText(row.reason)) << row.reason;
}

}  // namespace
