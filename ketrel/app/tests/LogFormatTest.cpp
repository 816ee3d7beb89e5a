// The log's formatter: the integers of a record go into its text, and
// nothing in the text, however hostile, is taken for anything else.
#include <gtest/gtest.h>

#include "LogFormat.h"

TEST(LogFormatTest, FillsIntegersAndWritesEverythingElseLiterally)
{
    struct Row {
        const char* text;
        int v1, v2, v3;
        const char* expected;
    } rows[] = {
        // What the program's own texts do.
        {"plain text", 0, 0, 0, "plain text"},
        {"Name %s count %i", 5, 0, 0, "Name  s count 5"},
        {"Progress 50%", 0, 0, 0, "Progress 50 "},
        {"%c%i", 7, 0, 0, " c7"},
        {"CNS_HEART_BEAT has NOT been received for %i ms", 10000, 0, 0,
         "CNS_HEART_BEAT has NOT been received for 10000 ms"},
        {"a=%d b=%u c=%x d=%X e=%o", -5, -1, 255, "a=-5 b=4294967295 c=ff d=%X e=%o"},
        {"%.6d|%-4d|%04X|%+d|% d|%#x", 51, 7, 10, "000051|7   |000A|%+d|% d|%#x"},
        {"%ld %lu %hd %hu", 1, 2, 70000, "1 2 4464 %hu"},
        {"100%% done, %i left", 3, 0, 0, "100% done, 3 left"},
        {"%%s", 0, 0, 0, "%s"},
        {"50%%", 0, 0, 0, "50%"},
        // Texts from outside: only what is whitelisted is expanded.
        {"%n", 1, 2, 3, "%n"},
        {"%s%s%s", 1, 2, 3, " s s s"},
        {"%999999d", 1, 0, 0, "%999999d"},
        {"%.999999d", 1, 0, 0, "%.999999d"},
        {"%5s and %10c", 1, 2, 3, "%5s and %10c"},
        {"%p %f %e %g %a", 1, 2, 3, "%p %f %e %g %a"},
        {"%*d %.*d", 1, 2, 3, "%*d %.*d"},
        {"%lld %I64d %Lf %hhd", 1, 2, 3, "%lld %I64d %Lf %hhd"},
        {"%1$d %2$s", 1, 2, 3, "%1$d %2$s"},
        {"%-----+d", 1, 0, 0, "%-----+d"},
        {"%d %d %d %d", 1, 2, 3, "1 2 3 %d"},
        {"%", 0, 0, 0, " "},
        {"%%%", 0, 0, 0, "% "},
        {"%5", 0, 0, 0, "%5"},
        {"", 0, 0, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_STREQ(row.expected, FormatLogText(row.text, row.v1, row.v2, row.v3));
    }
}

TEST(LogFormatTest, WidthOf255IsTheLargestExpanded)
{
    CString wide = FormatLogText("%255d|%256d", 1, 2, 0);
    ASSERT_EQ(255 + 6, wide.GetLength());
    EXPECT_STREQ("1|%256d", static_cast<LPCSTR>(wide) + 254);
}

// A caller's number or name, a path: whatever it holds reaches the log
// byte for byte.
TEST(LogFormatTest, OutsideTextComesThroughUnchanged)
{
    const char* texts[] = {"%n%n%s%s%x", "%s", "%c%c", "100%", "%%s", "%", "%%", "%i%d%u", "%5s and %10c",
                           "4165550123", "O'Brien %1$s"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_STREQ(text, FormatLogText(CString("CNS_CALL_CALLER_ID: ") + LogLiteral(text), 1, 2, 3)
                               .Mid(20));
    }
}

TEST(LogFormatTest, NullTextGivesEmptyLine)
{
    EXPECT_STREQ("", FormatLogText(nullptr, 1, 2, 3));
}
