// The vehicle modem's I/O log: lines with the local time, a change of file
// that fails (a folder that does not exist) and one that succeeds and is
// kept in the registry for the next start.
#include <gtest/gtest.h>

#include <regex>

#include "BoxWatcher.h"
#include "QEExtIo.h"
#include "UiTest.h"
#include "app/Utility.h"

namespace {

std::string RegisteredLog()
{
    char path[MAX_PATH] = {0};
    DWORD size = sizeof path - 1;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, CQEExtIo::LogRegistryPath(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "";
    LONG rc = RegQueryValueExA(key, "ZJ Io Log File", NULL, NULL, (BYTE*)path, &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? path : "";
}

}  // namespace

TEST(QEExtIoLogTest, AFileThatCannotBeOpenedStopsTheLogAndSaysSo)
{
    CQEExtIo io;
    std::string before = RegisteredLog();
    uitest::BoxWatcher watcher((LPCSTR)CUtility::GetAppTitle());
    EXPECT_FALSE(io.SetLogFile((uitest::ProgramFolder() + "\\no such folder\\io.txt").c_str()));
    ASSERT_TRUE(watcher.Wait());
    EXPECT_EQ("Failed to create log file.  Make sure that you have write permission for the directory specified.",
              watcher.Box().text);
    EXPECT_FALSE(io.IsLogOpen());
    EXPECT_FALSE(io.WriteIoLog("Digital1 - Door - Current Value 1"));
    EXPECT_EQ(before, RegisteredLog()) << "the registry keeps the old name";
}

TEST(QEExtIoLogTest, ANewFileIsKeptAndTakesTheLines)
{
    std::string path = uitest::ProgramFolder() + "\\iolog.txt";
    DeleteFileA(path.c_str());
    {
        CQEExtIo io;
        ASSERT_TRUE(io.SetLogFile(path.c_str()));
        EXPECT_EQ(path, RegisteredLog());
        EXPECT_STREQ(path.c_str(), io.GetLogFile());
        EXPECT_TRUE(io.WriteIoLog("Digital1 - Door - Current Value 1"));
    }
    {
        CQEExtIo io;  // as at the next start: the registered file, appended to
        EXPECT_STREQ(path.c_str(), io.GetLogFile());
        EXPECT_TRUE(io.WriteIoLog("Analog2 - Fuel - Current Value 150"));
    }
    std::string content;
    ASSERT_TRUE(uitest::ReadWholeFile(path, content));
    static const std::regex lines("[A-Z][a-z]+ \\d\\d, \\d{4} \\d\\d:\\d\\d:\\d\\d Digital1 - Door - Current Value 1\r\n"
                                  "[A-Z][a-z]+ \\d\\d, \\d{4} \\d\\d:\\d\\d:\\d\\d Analog2 - Fuel - Current Value 150\r\n");
    EXPECT_TRUE(std::regex_match(content, lines)) << content;
}
