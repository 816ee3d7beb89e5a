// The library's event manager writing <program>.evt beside this test program.
// Init happens once per process, so the suite starts it once for all tests.
#include <gtest/gtest.h>

#include "VyxUtility.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string EventFile()
{
    return std::string(GetExeDirectory()) + "VyxUtilityTest.evt";
}

std::string ReadEventFile()
{
    std::ifstream file(EventFile(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

// An exception whose message is asked for while a report runs, and which
// asks for a report itself: a report from inside a report.
class NestingException : public CException {
public:
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT) override
    {
        VyxEventMgr().Report("inner", 2, this, CVyxEventMgr::reportNoBox);
        Sstrcpy(lpszError, "Nested", (int)nMaxError);
        return TRUE;
    }
};

class VyxEventMgrTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DeleteFileA(EventFile().c_str());
        VyxEventMgr().Init();
    }
};

}  // namespace

TEST_F(VyxEventMgrTest, StartsTheFileBesideTheProgram)
{
    EXPECT_TRUE(VyxEventMgr().IsReady());
    EXPECT_STREQ(EventFile().c_str(), VyxEventMgr().GetFileName());
    std::string text = ReadEventFile();
    EXPECT_TRUE(std::regex_search(text, std::regex("^\\d{6}-\\d{6} CREATED\r\n\r\n"
                                                   "\\d{6}-\\d{6} INIT\r\n\r\n")))
        << text;
    // Once only.
    VyxEventMgr().Init();
    EXPECT_EQ(1, CountOf(ReadEventFile(), " INIT\r\n"));
}

TEST_F(VyxEventMgrTest, WritesEachLineAfterTheTimeAndEndsWithAnEmptyLine)
{
    VyxEventMgr().Log("A\nB");
    VyxEventMgr().Log("100% %s %n");  // written as it is
    VyxEventMgr().Log(nullptr);
    std::string text = ReadEventFile();
    EXPECT_TRUE(std::regex_search(text, std::regex("\r\n\\d{6}-\\d{6} A\r\n\\d{6}-\\d{6} B\r\n"
                                                   "\r\n\\d{6}-\\d{6} 100% %s %n\r\n\r\n$")))
        << text;
}

TEST_F(VyxEventMgrTest, ReportLogsTheErrorWithItsDetailAndSource)
{
    CVyxError* error = new CVyxError("unit1", 12, "Failed", "Key: 'x'\n");
    VyxEventMgr().Report("caller", 7, error, CVyxEventMgr::reportNoBox);
    error->Delete();
    std::string text = ReadEventFile();
    EXPECT_TRUE(std::regex_search(text, std::regex(" TRAIL \\(caller\\): Report \\(7\\)\r\n\r\n"
                                                   "\\d{6}-\\d{6} ERROR: Failed\r\n"
                                                   "\\d{6}-\\d{6} Key: 'x'\r\n"
                                                   "\\d{6}-\\d{6} Source: 'unit1 \\(12\\)'\r\n"
                                                   "\r\n$")))
        << text;

    // Neither box nor log: nothing but the trail.
    size_t before = ReadEventFile().size();
    VyxEventMgr().Report("quiet", 1, nullptr, CVyxEventMgr::reportNoBox | CVyxEventMgr::reportNoLog);
    std::string after = ReadEventFile().substr(before);
    EXPECT_EQ(1, CountOf(after, "TRAIL (quiet)"));
    EXPECT_EQ(0, CountOf(after, "ERROR"));
}

TEST_F(VyxEventMgrTest, LogsAReportFromInsideAReportOncePerProcess)
{
    NestingException nesting;
    VyxEventMgr().Report("outer", 1, &nesting, CVyxEventMgr::reportNoBox);
    VyxEventMgr().Report("outer", 1, &nesting, CVyxEventMgr::reportNoBox);
    std::string text = ReadEventFile();
    EXPECT_EQ(1, CountOf(text, "!!!!! Report RECURSION AVOIDED !!!!!"));
    EXPECT_EQ(2, CountOf(text, "ERROR: Nested"));
    EXPECT_EQ(0, CountOf(text, "TRAIL (inner)"));
}

TEST_F(VyxEventMgrTest, ExitLogsOnceAndStopsTheLog)
{
    // A copy shares the file but not the state, so the suite's manager stays open.
    CVyxEventMgr copy(VyxEventMgr());
    EXPECT_TRUE(copy.IsReady());
    copy.Exit();
    copy.Exit();
    EXPECT_FALSE(copy.IsReady());
    copy.Log("after exit");
    std::string text = ReadEventFile();
    EXPECT_EQ(1, CountOf(text, " EXIT\r\n"));
    EXPECT_EQ(0, CountOf(text, "after exit"));
}
