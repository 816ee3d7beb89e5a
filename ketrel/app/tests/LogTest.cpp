// The log "ketrellog.txt": its exact bytes against a golden file, and when
// it is written and when not. The forwarding of records to the Modem Debug
// window is the main window's and the debug tool's (their tests).
#include <gtest/gtest.h>

#include <regex>

#include "AppData.h"
#include "KetrelTestEnv.h"
#include "LogFileTest.h"
#include "MainWindowStandIn.h"
#include "Utility.h"

using namespace ketreltest;

namespace {

// A fixed name rather than __FILE__, so the build's own path can't get into the bytes compared
// with the golden file.
const char kFile[] = "LogTest.cpp";

// Gives each stamp at the start of a line one fixed form, so the golden file holds for a run at
// any time. The newline caught in front goes back through $1, and the tab behind is part of the
// match. "\n03-07 09:05:03\t" thus becomes "\nMM-DD hh:mm:ss\t".
std::string MaskTimeStamps(const std::string& log)
{
    static const std::regex stamp("(^|\n)\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\t");
    return std::regex_replace(log, stamp, "$1MM-DD hh:mm:ss\t");
}

class LogTest : public LogFileTest {
protected:
    void SetUp() override
    {
        SetAppRegistryKey("Corvane Inc\\ZJ Vesta");
        LogFileTest::SetUp();
    }

    // Text is a format, and the three values are plain ints that are handed on even where it uses
    // fewer of them.
    static void Log(LPCSTR text, int level = 0, int line = 1, int v1 = 0, int v2 = 0, int v3 = 0)
    {
        CUtility::LogMessage(text, kFile, level, line, v1, v2, v3);
    }
};

}  // namespace

TEST_F(LogTest, WritesTheGoldenFile)
{
    StartUtility();
    // No main window is registered here, nor for the record after the block. The golden file
    // settles what becomes of both.
    Log("before the main window exists");
    {
        MainWindowStandIn main;  // the object is what counts, not its window
        // The value for %s is the int 5, which an ordinary printf would follow as a pointer.
        Log("Name %s count %i", 1, 51, 5);
        Log("Progress 50%", 0, 7);
        // Six conversions meet three values. To printf, %n would mean a write through the value 1
        // and %999999d a width of nearly a million characters.
        Log("%n %s%s%s %999999d %p", 2, 123456, 1, 2, 3);
        Log("Failed: %i (0x%04X)", 3, 1234567, -1, 255);
        Log("100%% sure", 4, 0);
        // Levels 7 and -1 lie outside the named range of 0 to 4, and the line number here is
        // negative.
        Log("level 7", 7, -5);
        Log("level -1", -1, 9);
        // Both texts have 300 characters, but %d ends at index 254 in the first and at 255 in the
        // second. A cut after 255 characters would keep the first conversion whole and split the
        // second one.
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
    // The two times enclose the record, and each part of its stamp may match either of them. If
    // midnight of 31 December falls between them, month 12 or 1, day 31 or 1 and hour 23 or 0 all
    // pass.
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    {
        MainWindowStandIn main;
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
        // SYSTEMTIME has the day of the week between month and day, so the first row is 7 March
        // and its 0 isn't printed. The 999 milliseconds of the second row must not round the time
        // up.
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
    // The switch has to be off before StartUtility, since the start is what would open the file
    // and replace the old log.
    g_pAppData->m_prefs.m_global.m_bLog = 0;
    StartUtility();
    EXPECT_EQ(INVALID_HANDLE_VALUE, g_pUtility.load()->GetLogHandle());
    {
        MainWindowStandIn main;
        Log("while off");
        // Switching on sets only the preference. No file was opened at the start, so the next
        // record has nowhere to go and the old bytes stay.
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
        MainWindowStandIn main;
        Log("one");
        g_pAppData->m_prefs.m_global.m_bLog = 0;
        Log("two");
        g_pAppData->m_prefs.m_global.m_bLog = 1;
        Log("three");
    }
    EndUtility();
    std::string log = ReadLog();
    // The tab in front and the line end behind make this match a record's whole text, not a part
    // of some longer one.
    EXPECT_NE(std::string::npos, log.find("\tone\r\n"));
    EXPECT_EQ(std::string::npos, log.find("\ttwo\r\n"));
    EXPECT_NE(std::string::npos, log.find("\tthree\r\n"));
    // With position 0, rfind can match only at the very start. The end banner is checked in the
    // same way to be the last thing in the file.
    EXPECT_EQ(0u, log.rfind("\r\n=======\r\nSTART OF KETREL LOG", 0));
    const std::string end = "\r\n\r\nEND OF KETREL LOG\r\n=======";
    EXPECT_EQ(log.size() - end.size(), log.rfind(end));
}

// The file is shared: what another copy or a tool appends meanwhile stays,
// followed by our next record or by the end banner.
TEST_F(LogTest, LinesAppendedByOthersAreKept)
{
    auto appendByTool = [](const std::string& line) {
        // Both share flags are needed, since the log may have the file open for writing at this
        // moment. OPEN_EXISTING fails rather than creating a file of its own.
        HANDLE file = CreateFileA(LogPath().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                  OPEN_EXISTING, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        // A new handle starts at offset 0, where the write would go over the start banner.
        SetFilePointer(file, 0, NULL, FILE_END);
        EXPECT_TRUE(WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, NULL));
        CloseHandle(file);
    };
    StartUtility();
    {
        MainWindowStandIn main;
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
    // The seven signs that close the end banner are the last bytes, so nothing follows it.
    EXPECT_EQ(log.size(), log.find("=======", second) + 7);
}

TEST_F(LogTest, WithoutMainInstanceNothingIsLogged)
{
    // The main window is there, so it is the lack of StartUtility alone that keeps the log from
    // being written.
    MainWindowStandIn main;
    Log("no utility object");  // must simply return
    EXPECT_FALSE(FileExists(LogPath()));
}

TEST_F(LogTest, SecondInstanceLeavesTheRunningLogAlone)
{
    StartUtility();
    std::string before = ReadLog();
    ASSERT_FALSE(before.empty());
    // The main instance exists already, so this gives a second object. Later calls return that
    // same one, while g_pUtility stays with the first.
    CUtility* pSecond = CUtility::GetInstance();
    ASSERT_NE(nullptr, pSecond);
    EXPECT_NE(g_pUtility.load(), pSecond);
    EXPECT_EQ(pSecond, CUtility::GetInstance());
    EXPECT_EQ(INVALID_HANDLE_VALUE, pSecond->GetLogHandle());
    EXPECT_EQ(before, ReadLog());
    {
        MainWindowStandIn main;
        Log("still goes to the main instance's file");
    }
    EXPECT_NE(std::string::npos, ReadLog().find("main instance's file"));
}

TEST(CopyLogRecordTest, TakesHeaderFileAndTextOfAModemNotice)
{
    BYTE notice[100];
    for (int i = 0; i < 100; i++)
        notice[i] = static_cast<BYTE>(i + 1);
    strcpy(reinterpret_cast<char*>(notice) + 24, "fw.c");
    strcpy(reinterpret_cast<char*>(notice) + 44, "notice %i");
    LogRecord record;
    // The notice holds the bytes 1 to 100 and ASCII text, so 0xEE in the record can't pass for a
    // copied byte.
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
    // With pages of 4096 bytes the notice starts at 3996, and reading its 101st byte would fault.
    BYTE* notice = pages + info.dwPageSize - 100;
    memset(notice, 'T', 100);  // no terminator anywhere

    LogRecord record;
    ASSERT_TRUE(CUtility::CopyLogRecord(notice, &record));
    // The text starts at offset 44, so 100 - 44 = 56 characters are left, and the copy must add
    // the terminator itself.
    EXPECT_EQ(std::string(56, 'T'), record.szText);
    EXPECT_EQ(std::string(31, 'T'), record.szFile);
    VirtualFree(pages, 0, MEM_RELEASE);
}

