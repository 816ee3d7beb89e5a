// The call log against the simulated modem (the own number): which calls
// it keeps and counts as missed, its size limits, and "cl.dat".
#include <gtest/gtest.h>

#include <vector>

#include "MessagingTestEnv.h"
#include "ModemTestSupport.h"
#include "app/AppData.h"
#include "messaging/CallLogRecord.h"
#include "messaging/LogList.h"

namespace {

// Calls are fed to a CLogList as records, and the tests check what it keeps, what it counts as
// missed and what it tells its host. The host here is a recorder that stores each notification for
// later comparison and lets a test choose whether the connection is idle. The fixture sets the log
// preferences, registers the host for all lists and opens the modem session. The later tests save
// the list to "cl.dat", compare its bytes and load it again, with damaged files as well.
class RecordingLogHost : public ICallLogHost {
public:
    void SetMissedCallIndicator(BOOL bOn) override { indicator.push_back(bOn != FALSE); }
    BOOL IsConnMgrIdle() override { return idle; }
    void SetRedial(const CString& strNumber, const CString& strName) override
    {
        redial = (LPCSTR)strNumber;
        redialName = (LPCSTR)strName;
    }
    void ShowMissedCalls(const CString& strText) override { shown.push_back((LPCSTR)strText); }
    void RefreshCallLog() override { ++refreshes; }

    // Tests change this between calls; it decides whether a missed call may replace the redial
    // number.
    BOOL idle = TRUE;
    // The whole history is kept and not just the last state, so a test can see the indicator go
    // off and on again within one call.
    std::vector<bool> indicator;
    std::string redial, redialName;
    std::vector<std::string> shown;
    int refreshes = 0;
};

// Direction 1 is outgoing and puts the number in the outgoing field; any other direction, such as
// 2 for missed, puts it in the incoming one. The times are fixed so that file contents can be
// compared: a connected call lasts 60 seconds, and one that never connected has the end time 0.
CallLogRecord Call(DWORD type, DWORD direction, BYTE connected, const char* number, const char* name = "")
{
    CallLogRecord record;
    record.dwCallType = type;
    record.dwDirection = direction;
    record.bCompleted = connected;
    record.timeStart = CTime(1700000000);
    record.timeEnd = connected ? CTime(1700000060) : CTime(0);
    (direction == 1 ? record.strOutgoingNumber : record.strIncomingNumber) = number;
    record.strName = name;
    return record;
}

class LogListTest : public ModemTest, public DataFolder {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        DataFolder::Open();
        g_pAppData->m_nApiTimeout = 5000;
        g_pAppData->m_prefs.m_pri.m_bCallLog = 1;
        g_pAppData->m_prefs.m_pri.m_strOtaspDialString = "*228";
        g_pAppData->m_prefs.m_user.m_nCallLog = 1;
        // The host is static and so shared by all lists. It is registered before any test adds a
        // call and taken away in TearDown, before the fixture that owns it is destroyed.
        CLogList::SetHost(&host);
        OpenSession();
    }
    void TearDown() override
    {
        CLogList::SetHost(NULL);
        DataFolder::Close();
        ModemTest::TearDown();
    }
    RecordingLogHost host;
};

}  // namespace

TEST_F(LogListTest, WhichCallsAreKeptAndWhichAreMissed)
{
    // The own number appears on the near side of the call, as "from" for an outgoing call and "to"
    // for an incoming one. Only direction 2 counts as missed; an outgoing call that nobody
    // answered does not. A number that begins with the activation string "*228" is dropped, so
    // "*22899" goes, while the shorter "*22" stays.
    struct Row {
        const char* what;
        CallLogRecord call;
        bool kept;
        bool missed;
        const char* from;
        const char* to;
    } rows[] = {
        {"outgoing voice", Call(2, 1, 1, "2065550100"), true, false, "Here (2065550123)", "2065550100"},
        {"incoming voice", Call(2, 0, 1, "2065550100"), true, false, "2065550100", "Here (2065550123)"},
        {"missed voice", Call(2, 2, 0, "2065550100", "Ann"), true, true, "2065550100", "Here (2065550123)"},
        {"outgoing unanswered", Call(2, 1, 0, "2065550100"), true, false, "Here (2065550123)", "2065550100"},
        {"missed, no number", Call(2, 2, 0, ""), true, true, "", "Here (2065550123)"},
        {"incoming, no number", Call(2, 0, 1, ""), true, false, "", "Here (2065550123)"},
        {"data unanswered", Call(1, 1, 0, "#777"), true, false, "Here (2065550123)", "#777"},
        {"activation", Call(2, 1, 1, "*22899"), false, false, "", ""},
        {"activation dial string", Call(2, 1, 1, "*228"), false, false, "", ""},
        {"short number", Call(2, 1, 1, "*22"), true, false, "Here (2065550123)", "*22"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CLogList log;
        log.AddCallLogEntry(row.call);
        // This check must stop the test on failure, since the lines below read entry 0.
        ASSERT_EQ(row.kept ? 1 : 0, log.GetCount());
        EXPECT_EQ(row.missed ? 1 : 0, log.m_nNewMissedCalls);
        if (row.kept) {
            EXPECT_STREQ(row.from, log.GetAt(0)->m_strFrom);
            EXPECT_STREQ(row.to, log.GetAt(0)->m_strTo);
            EXPECT_TRUE(log.m_bModified);
        }
    }
    // With no activation dial string, calls without a number are still kept.
    g_pAppData->m_prefs.m_pri.m_strOtaspDialString = "";
    // An empty string is the beginning of every number, so a bare prefix comparison would drop
    // each call here.
    CLogList log;
    log.AddCallLogEntry(Call(2, 2, 0, ""));
    EXPECT_EQ(1, log.GetCount());
}

TEST_F(LogListTest, AMissedCallSetsTheRedialNumberOnlyWhileIdle)
{
    CLogList log;
    log.AddCallLogEntry(Call(2, 2, 0, "2065550100", "Ann"));
    // One missed call switches the indicator off and then on, in that order.
    EXPECT_EQ((std::vector<bool>{false, true}), host.indicator);
    EXPECT_EQ("2065550100", host.redial);
    EXPECT_EQ("Ann", host.redialName);
    EXPECT_EQ(std::vector<std::string>{"1 new missed call(s)"}, host.shown);

    // While the connection is busy a missed call is only counted: the redial number and the shown
    // text stay as they were.
    host.idle = FALSE;
    log.AddCallLogEntry(Call(2, 2, 0, "2065550111"));
    EXPECT_EQ(2, log.m_nNewMissedCalls);
    EXPECT_EQ("2065550100", host.redial);
    EXPECT_EQ(1u, host.shown.size());

    host.idle = TRUE;
    log.AddCallLogEntry(Call(2, 2, 0, "Private"));
    EXPECT_EQ("2065550100", host.redial);  // no digit to dial
    // The number shown is the running total, so it includes the call that came in while busy and
    // jumps from 1 to 3.
    EXPECT_EQ("3 new missed call(s)", host.shown.back());

    // With the log off a missed call still counts, but nothing is kept.
    g_pAppData->m_prefs.m_user.m_nCallLog = 0;
    log.AddCallLogEntry(Call(2, 2, 0, "2065550100"));
    EXPECT_EQ(4, log.m_nNewMissedCalls);
    EXPECT_EQ(3, log.GetCount());
    // With the feature off nothing happens at all.
    g_pAppData->m_prefs.m_pri.m_bCallLog = 0;
    log.AddCallLogEntry(Call(2, 2, 0, "2065550100"));
    EXPECT_EQ(4, log.m_nNewMissedCalls);
}

TEST_F(LogListTest, TheListKeepsTheChosenSize)
{
    // Preference 2 keeps 50 calls and 3 keeps 100. With 1, and with the unlisted value 7, nothing
    // is cut at the sizes tried here.
    struct Row {
        int preference;
        int calls;
        int kept;
    } rows[] = {{2, 51, 50}, {3, 101, 100}, {1, 120, 120}, {7, 60, 60}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.preference);
        g_pAppData->m_prefs.m_user.m_nCallLog = row.preference;
        CLogList log;
        for (int i = 0; i < row.calls; ++i)
            log.AddCallLogEntry(Call(2, 1, 1, std::to_string(i).c_str()));
        EXPECT_EQ(row.kept, log.GetCount());
        EXPECT_STREQ(std::to_string(row.calls - 1).c_str(), log.GetAt(0)->m_strTo);  // newest first
        // The numbers dialled are the loop indexes, so they show which calls were dropped. After
        // 51 calls with room for 50, the first entry is "50" and the last is "1"; call "0" is
        // gone.
        EXPECT_STREQ(std::to_string(row.calls - row.kept).c_str(), log.GetAt(row.kept - 1)->m_strTo);
    }
    // The loop above has raised the counter, so it starts again from 0. Adding a single call then
    // refreshes the view twice.
    host.refreshes = 0;
    g_pAppData->m_prefs.m_user.m_nCallLog = 2;
    CLogList log;
    log.AddCallLogEntry(Call(2, 1, 1, "1"));
    EXPECT_EQ(2, host.refreshes);
}

TEST_F(LogListTest, TheFileKeepsEntriesNewestFirstWithTheEndTimeFirst)
{
    {
        CLogList log;
        log.AddCallLogEntry(Call(0, 1, 1, ""));
        log.AddCallLogEntry(Call(1, 1, 1, "#777", "Entry"));
        log.AddCallLogEntry(Call(2, 2, 0, "2065550100", "Ann"));
        ASSERT_TRUE(log.Save());
        EXPECT_FALSE(log.m_bModified);
    }
    std::string file = Read("cl.dat");
    // The call added last comes first. After the count and the class record, its connected word is
    // 0, and the end time 0 stands before the start time. The closing 0x8001 begins the second
    // entry: an MFC archive writes a class name once and then refers back to it by its index with
    // the high bit set.
    const std::string first = Le16(3) + ClassRecord(1, "CLogItem") + Le32(0) + Le32(2) + Le32(2) +
                              ArString("2065550100") + ArString("Here (2065550123)") + ArString("Ann") + Le32(0) +
                              Le32(1700000000) + Le16(0x8001);
    EXPECT_EQ(first, file.substr(0, first.size()));

    CLogList log;
    ASSERT_TRUE(log.Load());
    EXPECT_FALSE(log.m_bModified);
    ASSERT_EQ(3, log.GetCount());
    EXPECT_EQ(2, log.GetAt(0)->m_nCallType);
    EXPECT_EQ(CLogItem::kMissed, log.GetAt(0)->m_nDirection);
    EXPECT_EQ(1, log.GetAt(1)->m_nCallType);
    EXPECT_STREQ("Entry", log.GetAt(1)->m_strName);
    EXPECT_EQ(1700000060, log.GetAt(1)->m_timeEnd.GetTime());
    EXPECT_EQ(1, log.GetAt(1)->m_bConnected);
    EXPECT_EQ(0, log.GetAt(2)->m_nCallType);
    // Removing the middle entry marks the list as modified, and index 2, now past the end, gives
    // NULL.
    log.RemoveEntry(log.GetAt(1));
    EXPECT_EQ(2, log.GetCount());
    EXPECT_TRUE(log.m_bModified);
    EXPECT_EQ(NULL, log.GetAt(2));
}

TEST_F(LogListTest, DamagedOrForeignFilesAreKeptNotOverwritten)
{
    // This is one well-formed entry, so each row below fails for the single reason it names. Cut
    // to 10 bytes, it ends in the middle of its third four-byte value.
    const std::string item = Le32(1) + Le32(1) + Le32(2) + ArString("1") + ArString("2") + ArString("") + Le32(0) +
                             Le32(0);
    struct Row {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"truncated", Le16(1) + ClassRecord(1, "CLogItem") + item.substr(0, 10)},
        {"another class", Le16(1) + ClassRecord(1, "CSMSMessage") + item},
        {"wrong schema", Le16(1) + ClassRecord(2, "CLogItem") + item},
        {"not an archive", "X"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The copy kept by the row before has to go first. With "cl.dat.bad" taken, the next
        // damaged file would be kept under a numbered name and the check below would read the
        // wrong one.
        DeleteFileA((folder + "cl.dat.bad").c_str());
        ASSERT_TRUE(Write("cl.dat", row.bytes));
        CLogList log;
        EXPECT_FALSE(log.Load());
        EXPECT_EQ(0, log.GetCount());
        EXPECT_EQ(row.bytes, Read("cl.dat"));
        EXPECT_TRUE(log.Save());
        EXPECT_EQ(row.bytes, Read("cl.dat.bad"));
        EXPECT_EQ(Le16(0), Read("cl.dat"));
    }
    // A non-zero "connected" word reads as 1.
    ASSERT_TRUE(Write("cl.dat", Le16(1) + ClassRecord(1, "CLogItem") + Le32(9) + item.substr(4)));
    CLogList log;
    ASSERT_TRUE(log.Load());
    // The first word of the entry was replaced by 9, and the loaded flag must still be exactly 1.
    EXPECT_EQ(1, log.GetAt(0)->m_bConnected);
}
