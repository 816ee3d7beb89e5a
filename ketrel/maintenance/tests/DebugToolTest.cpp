// The Modem Debug window and its capture ring: the ring headless, the rows
// and the saved lines as tables, and the window under Wine against the
// simulated modem, driven as a user would, each state photographed.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "DebugCapture.h"
#include "DlgDebugTool.h"
#include "ModemTestSupport.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"

namespace {

// A record as the log writer makes it.
LogRecord Record(const char* text, int level = 0, int line = 1, int v1 = 0, int v2 = 0, int v3 = 0,
                 const char* file = "Test.cpp")
{
    LogRecord record;
    // Zeroing first gives the unset fields a known value and leaves a final zero behind both
    // texts, as strncpy copies at most one character less than each field holds. A text that is
    // too long is cut, not refused.
    memset(&record, 0, sizeof record);
    record.nLevel = level;
    record.nLine = line;
    record.nValue1 = v1;
    record.nValue2 = v2;
    record.nValue3 = v3;
    strncpy(record.szText, text, sizeof record.szText - 1);
    strncpy(record.szFile, file, sizeof record.szFile - 1);
    return record;
}

// The Modem Debug window as the ring sees it: a plain window to post to,
// registered with a main window object as the main window does.
class RingWindow {
public:
    RingWindow()
    {
        // The window is never shown. Its posted messages go to the queue of the thread that makes
        // it, so the wake-ups have to be taken on that same thread.
        m_hWnd = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
        m_debug.Attach(m_hWnd);
    }
    ~RingWindow()
    {
        // Unregistering comes first so that no writer still posts to the handle while it is taken
        // apart. Detach then parts the dialog object from the handle, which this class made itself
        // and destroys itself.
        Unregister();
        m_debug.Detach();
        DestroyWindow(m_hWnd);
    }
    void Register() { DebugCaptureRing::Instance().SetWindow(m_main.m_pDebugToolDlg, &m_debug); }
    void Unregister() { DebugCaptureRing::Instance().SetWindow(m_main.m_pDebugToolDlg, NULL); }
    // The wake-ups posted to the window since the last call.
    int TakeWakeUps()
    {
        int count = 0;
        MSG msg;
        // The filter takes out this one message for this one window, so other messages in the
        // queue neither count nor get lost.
        while (PeekMessageA(&msg, m_hWnd, UM_DEBUG_CAPTURE, UM_DEBUG_CAPTURE, PM_REMOVE))
            count++;
        return count;
    }
    // What the window takes when woken: every record that arrived, in order.
    std::vector<LogRecord> TakeRecords()
    {
        // The wake-ups go before the records. A record that arrives between the two steps is taken
        // as well and leaves only a spare wake-up behind; the other way round, the wake-up of a
        // record that is still waiting could be thrown away.
        TakeWakeUps();
        std::vector<LogRecord> records;
        DebugCaptureRing::Instance().TakeNew(&records);
        return records;
    }
    HWND Hwnd() const { return m_hWnd; }

private:
    CDlgKetrel m_main;
    HWND m_hWnd;
    CDlgDebugTool m_debug;
};

TEST(DebugCaptureRingTest, WithoutAWindowNothingIsPostedAndTheIndexStays)
{
    RingWindow window;
    LogRecord record = Record("first");
    window.Register();
    ASSERT_EQ(0, PostDebugCapture(&record));
    ASSERT_EQ(1, PostDebugCapture(&record));
    window.Unregister();
    // Without a window the writer gets -1 and uses up no slot: after slots 0 and 1 the next stays
    // 2, and the first record after registering again gets it. The three records taken at the end
    // are those with slots, so the two from before the window went have stayed.
    EXPECT_EQ(-1, PostDebugCapture(&record));
    EXPECT_EQ(2, DebugCaptureRing::Instance().NextSlot());
    window.Register();
    EXPECT_EQ(2, PostDebugCapture(&record));
    EXPECT_EQ(3u, window.TakeRecords().size());
}

// Writers post one wake-up and add to what waits until the window takes it.
TEST(DebugCaptureRingTest, OneWakeUpStandsForEveryRecordUntilTheWindowTakesThem)
{
    RingWindow window;
    window.Register();
    for (int i = 0; i < 3; i++) {
        LogRecord record = Record("record %i", 0, 1, i);
        PostDebugCapture(&record);
    }
    // The wake-ups are counted here, so the records are then taken straight from the ring and not
    // through TakeRecords, which would drain the queue again.
    EXPECT_EQ(1, window.TakeWakeUps());
    std::vector<LogRecord> records;
    DebugCaptureRing::Instance().TakeNew(&records);
    ASSERT_EQ(3u, records.size());
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(i, records[i].nValue1);
    // The vector still holds the three records from before. It must come back empty, so a take
    // replaces what the vector held and does not add to it.
    DebugCaptureRing::Instance().TakeNew(&records);
    EXPECT_TRUE(records.empty());
    LogRecord later = Record("later");
    PostDebugCapture(&later);
    EXPECT_EQ(1, window.TakeWakeUps()) << "taking lets the next record wake the window";
    EXPECT_EQ(1u, window.TakeRecords().size());
}

// No more records wait than the window shows rows; the newest stay, in order.
TEST(DebugCaptureRingTest, OnlyTheNewestTheWindowWouldShowWait)
{
    RingWindow window;
    window.Register();
    // More records than the limit may wait for a while, but never more than twice as many. With 3
    // kept and 10 posted, 3 to 6 may come back; with 5000 kept and 4999 posted, all of them do.
    struct Row {
        int keep, posted;
    } rows[] = {{3, 10}, {1, 4}, {5000, 12000}, {5000, 4999}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keep);
        DebugCaptureRing::Instance().SetKeep(row.keep);
        for (int i = 1; i <= row.posted; i++) {
            LogRecord record = Record("record %i", 0, 1, i);
            PostDebugCapture(&record);
        }
        std::vector<LogRecord> records = window.TakeRecords();
        ASSERT_GE(records.size(), (size_t)std::min(row.keep, row.posted));
        EXPECT_LE(records.size(), (size_t)2 * row.keep);
        // Counts back from the last record posted, as the number taken is not fixed. If 4 of 10
        // come back, the first must be 10 - 3 = 7 and the last 10, without a gap.
        for (size_t i = 0; i < records.size(); i++)
            EXPECT_EQ(row.posted - (int)(records.size() - 1 - i), records[i].nValue1);
    }
    // The ring is one object for the whole program, so the limit would otherwise carry over into
    // the tests that follow.
    DebugCaptureRing::Instance().SetKeep(5000);
}

TEST(DebugCaptureRingTest, TheHundredAndFirstRecordGoesToSlotZero)
{
    RingWindow window;  // a new window object starts at slot 0
    window.Register();
    for (int i = 0; i < kCaptureSlots; i++) {
        LogRecord record = Record("record %i", 0, 1, i);
        ASSERT_EQ(i, PostDebugCapture(&record));
    }
    LogRecord last = Record("the 101st");
    // Slots 0 to 99 are full, so this record overwrites the first one, while slot 99 keeps its
    // own. The take below still brings 101 records: what waits for the window is kept apart from
    // the slots, and an overwritten slot costs the window nothing.
    EXPECT_EQ(0, PostDebugCapture(&last));
    LogRecord got;
    ASSERT_TRUE(GetDebugCapture(0, &got));
    EXPECT_STREQ("the 101st", got.szText);
    ASSERT_TRUE(GetDebugCapture(99, &got));
    EXPECT_EQ(99, got.nValue1);
    EXPECT_EQ(101u, window.TakeRecords().size());
}

TEST(DebugCaptureRingTest, ANoticePayloadLandsInTheRecordLayout)
{
    RingWindow window;
    window.Register();
    // The payload is built byte by byte: level at 20, file name at 24, line at 40, text at 44 and
    // the three values from 88. The field checks below fail if the record's layout moves away from
    // these offsets.
    BYTE notice[100] = {};
    DWORD level = 3, line = 4711;
    LONG values[3] = {-1, 2, 300000};
    memcpy(notice + 20, &level, 4);
    strcpy((char*)notice + 24, "rlp.c");
    memcpy(notice + 40, &line, 4);
    strcpy((char*)notice + 44, "NAK %d of %d, %x");
    memcpy(notice + 88, values, sizeof values);
    int slot = PostDebugNotification(notice);
    ASSERT_EQ(0, slot);
    LogRecord got;
    ASSERT_TRUE(GetDebugCapture(slot, &got));
    EXPECT_EQ(0, memcmp(notice, &got, 100));
    EXPECT_EQ(3, got.nLevel);
    EXPECT_EQ(4711, got.nLine);
    EXPECT_STREQ("rlp.c", got.szFile);
    // The text is stored with its conversions unfilled; the values are put in only when the row's
    // cells are made.
    EXPECT_STREQ("NAK %d of %d, %x", got.szText);
    EXPECT_EQ(-1, got.nValue1);
    EXPECT_EQ(300000, got.nValue3);
}

// Writers on several threads while the window comes and goes: every record
// that was given a slot was announced, and none was posted to a window
// after it was taken away.
TEST(DebugCaptureRingTest, WritersOnSeveralThreadsWhileTheWindowComesAndGoes)
{
    RingWindow window;
    std::atomic<bool> stop(false);
    std::atomic<int> posted(0);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; t++)
        writers.emplace_back([&, t] {
            LogRecord record = Record("thread %i", 0, 1, t);
            // Only posts that got a slot are counted. Those refused with -1 while no window was
            // registered must not turn up among the records taken.
            while (!stop)
                if (PostDebugCapture(&record) >= 0)
                    posted++;
        });
    size_t announced = 0;
    for (int round = 0; round < 50; round++) {
        window.Register();
        Sleep(1);
        window.Unregister();
        // Taking in each round keeps the waiting records few. If more than the ring's limit piled
        // up, the oldest would be dropped and the two counts would differ.
        announced += window.TakeRecords().size();
    }
    stop = true;
    for (std::thread& writer : writers)
        writer.join();
    // After the join no writer can add anything, so this last take completes the count before it
    // is compared.
    announced += window.TakeRecords().size();
    EXPECT_EQ((size_t)posted.load(), announced);
    EXPECT_GT(announced, 0u);
}

// Writers on several threads while the window takes what arrives as its
// wake-ups come: every record reaches it once, each thread's in order, also
// those that arrive after the last wake-up was handled.
TEST(DebugCaptureRingTest, WritersOnSeveralThreadsLoseNothingAndKeepTheirOrder)
{
    const int kThreads = 4, kRecords = 5000;
    RingWindow window;
    // The four writers make 20000 records. With a limit of 5000 at most 10000 could wait, and a
    // slow reader here would lose some.
    DebugCaptureRing::Instance().SetKeep(CDlgDebugTool::kBufferMaxLines);
    window.Register();
    std::atomic<int> running(kThreads);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; t++)
        writers.emplace_back([&, t] {
            for (int i = 0; i < kRecords; i++) {
                // The first value names the thread and the second counts its records, so the order
                // can be checked for each thread even though the threads mix.
                LogRecord record = Record("thread %i record %i", 0, 1, t, i);
                PostDebugCapture(&record);
            }
            running--;
        });
    std::vector<LogRecord> taken, batch;
    int wakeUps = 0;
    while (running > 0) {
        MSG msg;
        if (!PeekMessageA(&msg, window.Hwnd(), UM_DEBUG_CAPTURE, UM_DEBUG_CAPTURE, PM_REMOVE)) {
            // The wait ends after 10 ms even without a message, so the loop looks at the running
            // count again and cannot hang once the last writer is done.
            MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_POSTMESSAGE);
            continue;
        }
        wakeUps++;
        DebugCaptureRing::Instance().TakeNew(&batch);
        taken.insert(taken.end(), batch.begin(), batch.end());
    }
    for (std::thread& writer : writers)
        writer.join();
    // The loop ends when the writers are done, not when the ring is empty. What came after the
    // last wake-up is fetched here, after the join and with the window already unregistered.
    window.Unregister();
    batch = window.TakeRecords();
    taken.insert(taken.end(), batch.begin(), batch.end());
    DebugCaptureRing::Instance().SetKeep(5000);

    ASSERT_EQ((size_t)kThreads * kRecords, taken.size());
    std::vector<int> next(kThreads, 0);
    for (const LogRecord& record : taken) {
        ASSERT_TRUE(record.nValue1 >= 0 && record.nValue1 < kThreads);
        // Each thread has its own next number. A lost, doubled or swapped record breaks the count
        // at once; the range check above keeps the index inside the vector.
        ASSERT_EQ(next[record.nValue1]++, record.nValue2) << "thread " << record.nValue1;
    }
    EXPECT_LT(wakeUps, kThreads * kRecords) << "a wake-up per record";
}

TEST(DebugToolRowsTest, CellsOfACapturedRow)
{
    const std::string longText(255, 'w');
    // Levels 0 to 4 have names, others read NONE. The number conversions take the three values in
    // turn. A %s or %c takes none and only has its percent sign turned into a space, so "%s %x"
    // with 10 gives " s a". Conversions such as %n, %p or %5s stay as written, and so does a
    // fourth %d, as there is no fourth value.
    struct Row {
        LogRecord record;
        const char* level;
        const char* line;
        std::string text;
    } rows[] = {
        {Record("low", 0, 42), "LOW", "000042", "low"},
        {Record("medium", 1), "MEDIUM", "000001", "medium"},
        {Record("high", 2), "HIGH", "000001", "high"},
        {Record("error", 3), "ERROR", "000001", "error"},
        {Record("fatal", 4), "FATAL", "000001", "fatal"},
        {Record("seven", 7, -5), "NONE", "-000005", "seven"},
        {Record("minus", -1), "NONE", "000001", "minus"},
        {Record("%i done 50%", 0, 1, 17), "LOW", "000001", "17 done 50 "},
        {Record("%s and %s", 0, 1, 9), "LOW", "000001", " s and  s"},
        {Record("char %c!", 0, 1, 65), "LOW", "000001", "char  c!"},
        {Record("%d %u %X", 0, 1, -3, 4, 255), "LOW", "000001", "-3 4 FF"},
        {Record("%s %x", 0, 1, 10), "LOW", "000001", " s a"},
        {Record("%n written", 0, 1, 1), "LOW", "000001", "%n written"},
        {Record("%5s wide", 0, 1, 1), "LOW", "000001", "%5s wide"},
        {Record("%p here", 0, 1, 1), "LOW", "000001", "%p here"},
        {Record("%d %d %d %d", 0, 1, 1, 2, 3), "LOW", "000001", "1 2 3 %d"},
        {Record(longText.c_str()), "LOW", "000001", longText},
    };
    // The third field is the weekday, so this is the 18th of December at 04:05:06, not the 5th.
    SYSTEMTIME now = {2026, 12, 5, 18, 4, 5, 6, 0};
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(n++);
        CString cells[CDlgDebugTool::kColumns];
        CDlgDebugTool::CaptureCells(row.record, now, cells);
        EXPECT_STREQ("12-18 04:05:06", cells[0]);
        EXPECT_STREQ("Test.cpp", cells[1]);
        EXPECT_STREQ(row.line, cells[2]);
        EXPECT_STREQ(row.level, cells[3]);
        EXPECT_EQ(row.text, std::string((LPCSTR)cells[4]));
    }
}

TEST(DebugToolRowsTest, SavedLinesKeepTheirFiveColumns)
{
    // A comma, a quote or a line break in the text puts it in quotes, and quotes inside are
    // doubled: say "hi" becomes "say ""hi""". Other text, also with a leading equals sign, is
    // written as it is.
    struct Row {
        const char* text;
        const char* line;
    } rows[] = {
        {"plain", "t,f,000001,LOW,plain\r\n"},
        {"Wsh(3,4)", "t,f,000001,LOW,\"Wsh(3,4)\"\r\n"},
        {"say \"hi\"", "t,f,000001,LOW,\"say \"\"hi\"\"\"\r\n"},
        {"two\nlines", "t,f,000001,LOW,\"two\nlines\"\r\n"},
        {"=1+1", "t,f,000001,LOW,=1+1\r\n"},
    };
    for (const Row& row : rows) {
        CString cells[CDlgDebugTool::kColumns] = {"t", "f", "000001", "LOW", row.text};
        EXPECT_STREQ(row.line, CDlgDebugTool::SaveLine(cells)) << row.text;
    }
}

TEST(DebugToolRowsTest, BufferSizes)
{
    // Accepted are 1 to 999999. Leading zeros do not make the number octal: "0042" is 42. The size
    // is compared only for accepted texts, so nothing is asked of it after a refusal.
    struct Row {
        const char* text;
        bool ok;
        int size;
    } rows[] = {
        {"0", false, 0},     {"1000000", false, 0}, {"999999", true, 999999}, {"1", true, 1},
        {"", false, 0},      {"-5", false, 0},      {"abc", false, 0},        {"0042", true, 42},
    };
    for (const Row& row : rows) {
        int size = 0;
        EXPECT_EQ(row.ok, CDlgDebugTool::ParseBufferSize(row.text, &size) != FALSE) << row.text;
        if (row.ok)
            EXPECT_EQ(row.size, size) << row.text;
    }
}

}  // namespace
