// The log's records on their way to the Modem Debug window: forwarded while
// logging or the main window's debug switch is on, through the capture
// ring, and whole under concurrent writers.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "LogFileTest.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "maintenance/DebugCapture.h"
#include "maintenance/DlgDebugTool.h"
#include "mainwnd/DlgKetrel.h"

namespace {

// Sends records through CUtility::LogMessage and the PostDebug functions, then compares what
// reached the log file with what reached the capture ring. Records enter the ring only while the
// main window object points to a debug tool, so each test sets m_pDebugToolDlg and clears it
// before the DebugWindow goes away. The ring is one instance shared by the whole process, so each
// test also takes its records out before it ends. DebugWindow::TakeRecords stands in for the
// window's own handling of the wake-up message.
const char kFile[] = "LogCaptureTest.cpp";

class LogCaptureTest : public LogFileTest {
protected:
    static void Log(LPCSTR text, int level = 0, int line = 1, int v1 = 0, int v2 = 0, int v3 = 0)
    {
        CUtility::LogMessage(text, kFile, level, line, v1, v2, v3);
    }
};


// The Modem Debug window as the log sees it: a real window to post to.
class DebugWindow {
public:
    DebugWindow()
    {
        m_hWnd = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
        m_debug.Attach(m_hWnd);
    }
    // Detach comes first, so that the MFC object no longer holds the handle when the window is
    // destroyed and its own destructor has nothing left to close.
    ~DebugWindow()
    {
        m_debug.Detach();
        DestroyWindow(m_hWnd);
    }
    CDlgDebugTool* Tool() { return &m_debug; }
    // The records that arrived since the last call, in order, taken as the
    // window takes them when woken.
    std::vector<LogRecord> TakeRecords()
    {
        MSG msg;
        // The messages are only wake-ups and are thrown away unread. The records come from the
        // ring, so it does not matter how many messages were posted for them.
        while (PeekMessageA(&msg, m_hWnd, UM_DEBUG_CAPTURE, UM_DEBUG_CAPTURE, PM_REMOVE)) {
        }
        std::vector<LogRecord> records;
        DebugCaptureRing::Instance().TakeNew(&records);
        return records;
    }

private:
    HWND m_hWnd;
    CDlgDebugTool m_debug;
};

}  // namespace

TEST_F(LogCaptureTest, ForwardsRecordsToTheDebugWindowWhenLoggingOrDebugging)
{
    StartUtility();
    CDlgKetrel main;
    DebugWindow debug;
    // A log value of 1 both writes the file and forwards, 2 forwards without writing, and 0
    // forwards only while the debug switch is on.
    struct Row {
        BYTE log;
        BOOL debugSwitch;
        bool forwarded;
        bool inFile;
    } rows[] = {
        {0, FALSE, false, false},
        {0, TRUE, true, false},
        {1, FALSE, true, true},
        {1, TRUE, true, true},
        {2, FALSE, true, false},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(n);
        g_pAppData->m_prefs.m_global.m_bLog = row.log;
        main.m_bDebugSwitch = row.debugSwitch;
        // Cleared in each row, because the row before left the tool set and the first Log call
        // must find no debug window.
        main.m_pDebugToolDlg = NULL;
        CString text;
        // The doubled percent sign survives Format: row 3 logs "row 3 count %i", which the file
        // shows as "row 3 count 5" while the ring keeps the %i and the 5 apart.
        text.Format("row %d count %%i", n);
        Log(text, 2, 100 + n, 5, 6, 7);  // no debug window: file only
        main.m_pDebugToolDlg = debug.Tool();
        Log(text, 2, 100 + n, 5, 6, 7);
        std::vector<LogRecord> records = debug.TakeRecords();
        // Two calls were made, but only the second had a window to go to, so at most one record
        // may arrive.
        EXPECT_EQ(row.forwarded ? 1u : 0u, records.size());
        if (!records.empty()) {
            const LogRecord& record = records[0];
            EXPECT_STREQ(text, record.szText);  // unformatted
            EXPECT_STREQ(kFile, record.szFile);
            EXPECT_EQ(2, record.nLevel);
            EXPECT_EQ(100 + n, record.nLine);
            EXPECT_EQ(5, record.nValue1);
            EXPECT_EQ(6, record.nValue2);
            EXPECT_EQ(7, record.nValue3);
        }
        CString line;
        // The row number keeps this line apart from those of earlier rows, which are still in the
        // same log.
        line.Format("\trow %d count 5\r\n", n);
        size_t first = ReadLog().find(line);
        EXPECT_EQ(row.inFile, first != std::string::npos);
        if (row.inFile) {
            // The second match proves that the call without a debug window was written too.
            EXPECT_NE(std::string::npos, ReadLog().find(line, first + 1));
        }
        n++;
    }
    main.m_pDebugToolDlg = NULL;
}

TEST_F(LogCaptureTest, CaptureRingWrapsAfterHundredSlots)
{
    CDlgKetrel main;
    DebugWindow debug;
    LogRecord record = {};
    EXPECT_EQ(-1, PostDebugCapture(&record));  // no debug window yet
    main.m_pDebugToolDlg = debug.Tool();
    // Earlier tests may have left the ring at any slot, so the check starts from the slot this
    // call returns.
    int previous = PostDebugCapture(&record);
    // One post more than the ring has slots passes the step from slot kCaptureSlots - 1 back to 0
    // wherever the count began.
    for (int i = 0; i < kCaptureSlots + 1; i++) {
        int slot = PostDebugCapture(&record);
        EXPECT_EQ((previous + 1) % kCaptureSlots, slot);
        previous = slot;
    }
    debug.TakeRecords();
    main.m_pDebugToolDlg = NULL;
}

TEST_F(LogCaptureTest, ConcurrentWritersProduceWholeLines)
{
    const int kThreads = 8, kRecords = 250, kNotices = 500;
    StartUtility();
    CDlgKetrel main;
    DebugWindow debug;
    main.m_pDebugToolDlg = debug.Tool();

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        // t is captured by value, since the loop changes it while the threads are starting.
        threads.emplace_back([t] {
            for (int i = 0; i < kRecords; i++)
                CUtility::LogMessage("thread %i record %i", kFile, 0, 1, t, i);
        });
    }
    // The modem library's thread takes only the ring's lock.
    for (int t = 0; t < 2; t++) {
        threads.emplace_back([] {
            BYTE notice[100] = {};
            strcpy(reinterpret_cast<char*>(notice) + 44, "modem notice");
            for (int i = 0; i < kNotices; i++)
                PostDebugNotification(notice);
        });
    }
    // All writers must have finished before the take, or the totals below would depend on timing.
    for (std::thread& thread : threads)
        thread.join();
    // The window, woken late, still finds every record, each thread's in
    // the order it logged them.
    std::vector<LogRecord> taken = debug.TakeRecords();
    // 8 * 250 log records and 2 * 500 notices make 3000.
    EXPECT_EQ(static_cast<size_t>(kThreads * kRecords + 2 * kNotices), taken.size());
    // next[t] is the record number expected from thread t. Threads may interleave freely, but
    // within one thread a lost, repeated or swapped record breaks the count.
    std::vector<int> next(kThreads, 0);
    int notices = 0;
    for (const LogRecord& record : taken) {
        if (strcmp(record.szText, "modem notice") == 0) {
            notices++;
            continue;
        }
        // An assertion that ends the test, because the value is used as an index on the next line.
        ASSERT_TRUE(record.nValue1 >= 0 && record.nValue1 < kThreads) << record.szText;
        EXPECT_EQ(next[record.nValue1]++, record.nValue2) << "thread " << record.nValue1;
    }
    EXPECT_EQ(std::vector<int>(kThreads, kRecords), next);
    EXPECT_EQ(2 * kNotices, notices);
    main.m_pDebugToolDlg = NULL;
    EndUtility();

    std::string log = ReadLog();
    static const std::regex line("\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\tLogCaptureTest\\.cpp\t000001\tLOW\t"
                                 "thread (\\d) record (\\d+)\r\n");
    // The match count and the set together show that each record was written exactly once: a
    // duplicate would raise the first but not the second.
    std::set<std::pair<int, int>> seen;
    size_t records = 0;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        seen.insert({std::stoi((*it)[1]), std::stoi((*it)[2])});
        records++;
    }
    EXPECT_EQ(static_cast<size_t>(kThreads * kRecords), records);
    EXPECT_EQ(static_cast<size_t>(kThreads * kRecords), seen.size());
    // Nothing else between the header and the end banner.
    size_t body = log.find("--------\r\n\r\n") + 12;
    // The body starts 12 characters after the dashes are found: 8 dashes and two line ends. The
    // tail starts at the two line ends before the banner, so the last record keeps its own line
    // end and can still match.
    size_t tail = log.rfind("\r\n\r\nEND OF KETREL LOG");
    std::string rest = std::regex_replace(log.substr(body, tail - body), line, "");
    EXPECT_EQ("", rest);
}
