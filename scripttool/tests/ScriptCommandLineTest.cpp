// The command line a setup program passes to the tool.
#include "ScriptCommandLine.h"

#include <gtest/gtest.h>

namespace {

// Parses each sample line and compares the file name and the three flags with the expected ones.
// The rows cover both orders of the switches, blanks in front, and paths with spaces.
struct Row {
    LPCSTR lpszLine;
    LPCSTR lpszFile;
    BOOL bAutoRun;
    BOOL bExit;
    BOOL bLog;
};

// A line of blanks counts as empty and shows the default name. A switch alone does not: "-nolog"
// leaves an empty file name, yet the run still starts by itself.
const Row kRows[] = {
    {"", "zjscript.txt", FALSE, TRUE, TRUE},
    {"   ", "zjscript.txt", FALSE, TRUE, TRUE},
    {"-nolog -noexit C:\\My Documents\\set up.txt", "C:\\My Documents\\set up.txt", TRUE, FALSE, FALSE},
    {"-nolog", "", TRUE, TRUE, FALSE},
    {"-noexit", "", TRUE, FALSE, TRUE},
    {"C:\\My Documents\\set up.txt", "C:\\My Documents\\set up.txt", TRUE, TRUE, TRUE},
    {"  script.txt", "script.txt", TRUE, TRUE, TRUE},
    {"-noexit -nolog a.txt", "a.txt", TRUE, FALSE, FALSE},
};

TEST(ScriptCommandLineTest, SwitchesAndFileName)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.lpszLine);
        CScriptCommandLine line = CScriptCommandLine::Parse(row.lpszLine);
        EXPECT_STREQ(row.lpszFile, line.strFile);
        EXPECT_EQ(row.bAutoRun, line.bAutoRun);
        EXPECT_EQ(row.bExit, line.bExitAfterRun);
        EXPECT_EQ(row.bLog, line.bLogAfterRun);
    }
}

}  // namespace
