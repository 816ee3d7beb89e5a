// The log "ketrellog.txt": its exact bytes against a golden file, when it
// is written and when not, the forwarding of records to the Modem Debug
// window, and whole lines under concurrent writers.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "AppData.h"
#include "KetrelTestEnv.h"
#include "UserMessages.h"
#include "Utility.h"
#include "maintenance/DebugCapture.h"
#include "maintenance/DlgDebugTool.h"
#include "mainwnd/DlgKetrel.h"

using namespace ketreltest;

namespace {

const char kFile[] = "LogTest.cpp";

std::string LogPath()
{
    return ProgramFolder() + "ketrellog.txt";
}

std::string MaskTimeStamps(const std::string& log)
{
    static const std::regex stamp("(^|\n)\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\t");
    return std::regex_replace(log, stamp, "$1MM-DD hh:mm:ss\t");
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppRegistryKey("Corvane Inc\\ZJ Vesta");
        DeleteFileA(LogPath().c_str());
        g_pAppData = new CAppData;
        g_pAppData->m_prefs.m_global.m_bLog = 1;
    }

    void TearDown() override
    {
        EndUtility();
        delete g_pAppData;
        g_pAppData = NULL;
    }

    void StartUtility() { g_pUtility = new CUtility; }

    void EndUtility()
    {
        CUtility* pUtility = g_pUtility;
        g_pUtility = NULL;
        delete pUtility;
    }

    static std::string ReadLog()
    {
        std::string log;
        ReadWholeFile(LogPath(), log);
        return log;
    }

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

TEST_F(LogTest, WritesTheGoldenFile)
{
    StartUtility();
    Log("before the main window exists");
    {
        CDlgKetrel main;  // the object is what counts, not its window
        Log("Name %s count %i", 1, 51, 5);
        Log("Progress 50%", 0, 7);
        Log("%n %s%s%s %999999d %p", 2, 123456, 1, 2, 3);
        Log("Failed: %i (0x%04X)", 3, 1234567, -1, 255);
        Log("100%% sure", 4, 0);
        Log("level 7", 7, -5);
        Log("level -1", -1, 9);
        Log((std::string(253, 'x') + "%d" + std::string(45, 'z')).c_str(), 0, 10, 42);
        Log((std::string(254, 'y') + "%d" + std::string(44, 'z')).c_str(), 0, 11, 42);
        CUtility::LogMessage("file name cut", "AVeryLongSourceFileNameThatGoesOnAndOn.cpp", 0, 12);
        CUtility::LogMessage(NULL, NULL, 0, 13);
    }
    Log("after the main window has gone");
    EndUtility();

    std::string golden;
    ASSERT_TRUE(ReadWholeFile(SourceFile("golden/ketrellog.txt"), golden));
    std::string log = ReadLog();
    EXPECT_EQ(golden, MaskTimeStamps(log));
}

TEST_F(LogTest, StampsRecordsWithTheLocalTime)
{
    StartUtility();
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    {
        CDlgKetrel main;
        Log("now");
    }
    GetLocalTime(&after);
    std::string log = ReadLog();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, std::regex("\n(\\d\\d)-(\\d\\d) (\\d\\d):(\\d\\d):(\\d\\d)\t")));
    int month = std::stoi(m[1]), day = std::stoi(m[2]), hour = std::stoi(m[3]);
    EXPECT_TRUE(month == before.wMonth || month == after.wMonth);
    EXPECT_TRUE(day == before.wDay || day == after.wDay);
    EXPECT_TRUE(hour == before.wHour || hour == after.wHour);
}

TEST(LogFormatTimeStampTest, GivesMonthDayAndTimeInTwoDigitsEach)
{
    struct Row {
        SYSTEMTIME time;
        const char* expected;
    } rows[] = {
        {{2004, 3, 0, 7, 9, 5, 3, 0}, "03-07 09:05:03"},
        {{1999, 12, 5, 31, 23, 59, 59, 999}, "12-31 23:59:59"},
        {{2016, 1, 5, 1, 0, 0, 0, 0}, "01-01 00:00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_STREQ(row.expected, CUtility::FormatTimeStamp(row.time));
    }
}

TEST(LogLevelNameTest, NamesLevelsZeroToFourAndNoneElse)
{
    struct Row {
        int level;
        const char* name;
    } rows[] = {{0, "LOW"}, {1, "MEDIUM"}, {2, "HIGH"}, {3, "ERROR"}, {4, "FATAL"},
                {5, "NONE"}, {7, "NONE"}, {-1, "NONE"}, {0x7FFFFFFF, "NONE"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        EXPECT_STREQ(row.name, CUtility::GetLevelName(row.level));
    }
}

TEST_F(LogTest, WithLogOffAtStartNoFileIsCreatedOrReplaced)
{
    const std::string old = "the previous run's log";
    ASSERT_TRUE(WriteWholeFile(LogPath(), old));
    g_pAppData->m_prefs.m_global.m_bLog = 0;
    StartUtility();
    EXPECT_EQ(INVALID_HANDLE_VALUE, g_pUtility.load()->GetLogHandle());
    {
        CDlgKetrel main;
        Log("while off");
        g_pAppData->m_prefs.m_global.m_bLog = 1;  // switched on during the run
        Log("switched on later");
    }
    EndUtility();
    EXPECT_EQ(old, ReadLog());
}

TEST_F(LogTest, RecordsOnlyWhileTheSwitchIsOn)
{
    StartUtility();
    {
        CDlgKetrel main;
        Log("one");
        g_pAppData->m_prefs.m_global.m_bLog = 0;
        Log("two");
        g_pAppData->m_prefs.m_global.m_bLog = 1;
        Log("three");
    }
    EndUtility();
    std::string log = ReadLog();
    EXPECT_NE(std::string::npos, log.find("\tone\r\n"));
    EXPECT_EQ(std::string::npos, log.find("\ttwo\r\n"));
    EXPECT_NE(std::string::npos, log.find("\tthree\r\n"));
    EXPECT_EQ(0u, log.rfind("\r\n=======\r\nSTART OF KETREL LOG", 0));
    const std::string end = "\r\n\r\nEND OF KETREL LOG\r\n=======";
    EXPECT_EQ(log.size() - end.size(), log.rfind(end));
}

// The file is shared: what another copy or a tool appends meanwhile stays,
// followed by our next record or by the end banner.
TEST_F(LogTest, LinesAppendedByOthersAreKept)
{
    auto appendByTool = [](const std::string& line) {
        HANDLE file = CreateFileA(LogPath().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                  OPEN_EXISTING, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        SetFilePointer(file, 0, NULL, FILE_END);
        EXPECT_TRUE(WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, NULL));
        CloseHandle(file);
    };
    StartUtility();
    {
        CDlgKetrel main;
        Log("ours first");
        appendByTool("a tool's first line\r\n");
        Log("ours second");
        appendByTool("a tool's last line\r\n");
    }
    EndUtility();
    std::string log = ReadLog();
    size_t first = log.find("\tours first\r\na tool's first line\r\n");
    size_t second = log.find("\tours second\r\na tool's last line\r\n\r\n\r\nEND OF KETREL LOG\r\n=======");
    EXPECT_NE(std::string::npos, first) << log;
    EXPECT_NE(std::string::npos, second) << log;
    EXPECT_LT(first, second);
    EXPECT_EQ(log.size(), log.find("=======", second) + 7);
}

TEST_F(LogTest, WithoutMainInstanceNothingIsLogged)
{
    CDlgKetrel main;
    Log("no utility object");  // must simply return
    EXPECT_FALSE(FileExists(LogPath()));
}

TEST_F(LogTest, SecondInstanceLeavesTheRunningLogAlone)
{
    StartUtility();
    std::string before = ReadLog();
    ASSERT_FALSE(before.empty());
    CUtility* pSecond = CUtility::GetInstance();
    ASSERT_NE(nullptr, pSecond);
    EXPECT_NE(g_pUtility.load(), pSecond);
    EXPECT_EQ(pSecond, CUtility::GetInstance());
    EXPECT_EQ(INVALID_HANDLE_VALUE, pSecond->GetLogHandle());
    EXPECT_EQ(before, ReadLog());
    {
        CDlgKetrel main;
        Log("still goes to the main instance's file");
    }
    EXPECT_NE(std::string::npos, ReadLog().find("main instance's file"));
}

TEST_F(LogTest, ForwardsRecordsToTheDebugWindowWhenLoggingOrDebugging)
{
    StartUtility();
    CDlgKetrel main;
    DebugWindow debug;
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
        main.m_pDebugToolDlg = NULL;
        CString text;
        text.Format("row %d count %%i", n);
        Log(text, 2, 100 + n, 5, 6, 7);  // no debug window: file only
        main.m_pDebugToolDlg = debug.Tool();
        Log(text, 2, 100 + n, 5, 6, 7);
        std::vector<LogRecord> records = debug.TakeRecords();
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
        line.Format("\trow %d count 5\r\n", n);
        size_t first = ReadLog().find(line);
        EXPECT_EQ(row.inFile, first != std::string::npos);
        if (row.inFile) {
            EXPECT_NE(std::string::npos, ReadLog().find(line, first + 1));
        }
        n++;
    }
    main.m_pDebugToolDlg = NULL;
}

TEST_F(LogTest, CaptureRingWrapsAfterHundredSlots)
{
    CDlgKetrel main;
    DebugWindow debug;
    LogRecord record = {};
    EXPECT_EQ(-1, PostDebugCapture(&record));  // no debug window yet
    main.m_pDebugToolDlg = debug.Tool();
    int previous = PostDebugCapture(&record);
    for (int i = 0; i < kCaptureSlots + 1; i++) {
        int slot = PostDebugCapture(&record);
        EXPECT_EQ((previous + 1) % kCaptureSlots, slot);
        previous = slot;
    }
    debug.TakeRecords();
    main.m_pDebugToolDlg = NULL;
}

TEST(CopyLogRecordTest, TakesHeaderFileAndTextOfAModemNotice)
{
    BYTE notice[100];
    for (int i = 0; i < 100; i++)
        notice[i] = static_cast<BYTE>(i + 1);
    strcpy(reinterpret_cast<char*>(notice) + 24, "fw.c");
    strcpy(reinterpret_cast<char*>(notice) + 44, "notice %i");
    LogRecord record;
    memset(&record, 0xEE, sizeof record);
    ASSERT_TRUE(CUtility::CopyLogRecord(notice, &record));
    EXPECT_EQ(0, memcmp(notice, &record, 100));
    EXPECT_STREQ("fw.c", record.szFile);
    EXPECT_STREQ("notice %i", record.szText);

    EXPECT_FALSE(CUtility::CopyLogRecord(NULL, &record));
    EXPECT_FALSE(CUtility::CopyLogRecord(notice, NULL));
}

TEST(CopyLogRecordTest, ReadsNothingPastTheNoticesHundredBytes)
{
    // The notice ends right before a page that may not be read.
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    BYTE* pages = static_cast<BYTE*>(
        VirtualAlloc(NULL, 2 * info.dwPageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(nullptr, pages);
    DWORD old;
    ASSERT_TRUE(VirtualProtect(pages + info.dwPageSize, info.dwPageSize, PAGE_NOACCESS, &old));
    BYTE* notice = pages + info.dwPageSize - 100;
    memset(notice, 'T', 100);  // no terminator anywhere

    LogRecord record;
    ASSERT_TRUE(CUtility::CopyLogRecord(notice, &record));
    EXPECT_EQ(std::string(56, 'T'), record.szText);
    EXPECT_EQ(std::string(31, 'T'), record.szFile);
    VirtualFree(pages, 0, MEM_RELEASE);
}

TEST_F(LogTest, ConcurrentWritersProduceWholeLines)
{
    const int kThreads = 8, kRecords = 250, kNotices = 500;
    StartUtility();
    CDlgKetrel main;
    DebugWindow debug;
    main.m_pDebugToolDlg = debug.Tool();

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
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
    for (std::thread& thread : threads)
        thread.join();
    // The window, woken late, still finds every record, each thread's in
    // the order it logged them.
    std::vector<LogRecord> taken = debug.TakeRecords();
    EXPECT_EQ(static_cast<size_t>(kThreads * kRecords + 2 * kNotices), taken.size());
    std::vector<int> next(kThreads, 0);
    int notices = 0;
    for (const LogRecord& record : taken) {
        if (strcmp(record.szText, "modem notice") == 0) {
            notices++;
            continue;
        }
        ASSERT_TRUE(record.nValue1 >= 0 && record.nValue1 < kThreads) << record.szText;
        EXPECT_EQ(next[record.nValue1]++, record.nValue2) << "thread " << record.nValue1;
    }
    EXPECT_EQ(std::vector<int>(kThreads, kRecords), next);
    EXPECT_EQ(2 * kNotices, notices);
    main.m_pDebugToolDlg = NULL;
    EndUtility();

    std::string log = ReadLog();
    static const std::regex line("\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\tLogTest\\.cpp\t000001\tLOW\t"
                                 "thread (\\d) record (\\d+)\r\n");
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
    size_t tail = log.rfind("\r\n\r\nEND OF KETREL LOG");
    std::string rest = std::regex_replace(log.substr(body, tail - body), line, "");
    EXPECT_EQ("", rest);
}
