// CVyxString, CVyxError and VyxThrow: error texts and the exception that
// carries them out of the library.
#include <gtest/gtest.h>

#include "VyxUtility.h"

TEST(VyxString, BuildsLinesAndAPromptAfterAnEmptyLine)
{
    // The text itself ends in an empty line, so Detail only adds its quoted line. Prompt finds a
    // single line end there and first adds one more, which makes the empty line before "Try
    // again".
    CVyxString text = CVyxString("Bad value").Detail("Key", "abc").Prompt("Try again");
    EXPECT_STREQ("Bad value\n\nKey: 'abc'\n\nTry again\n", text);

    // No second empty line when the text already ends in one.
    EXPECT_STREQ("Head\n\nAsk\n", (LPCSTR)CVyxString("Head").Prompt("Ask"));
}

TEST(VyxString, FormatsEachKindOfDetail)
{
    // Text and characters stand in quotes, numbers do not. An unsigned number in the label's place
    // is looked up as a text: 5104 gives "Arial", while 77 comes out as "?77?".
    struct Row {
        CVyxString built;
        const char* expected;
    };
    const Row rows[] = {
        {CVyxString().Detail("Name", 'c'), "Name: 'c'\n"},
        {CVyxString().Detail("Count", -3), "Count: -3\n"},
        {CVyxString().Detail("Count", 7u), "Count: 7\n"},
        {CVyxString().Detail("100%s %n", "%d"), "100%s %n: '%d'\n"},  // never a format
        {CVyxString().Detail(77u), "?77?\n"},
        {CVyxString().Detail(5104u, "x"), "Arial: 'x'\n"},
        {CVyxString(77u), "?77?\n\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_STREQ(row.expected, row.built);
    }
}

TEST(VyxError, KeepsTheSourceAndPromptInItsExtraText)
{
    // The extra text starts with a source line built from the file and line, and the prompt
    // follows as given, without a line end of its own.
    CVyxError error("unit1", 12, "Failed", "d", "p");
    EXPECT_STREQ("Failed", error.m_strMessage);
    EXPECT_STREQ("d", error.m_strDetail);
    EXPECT_STREQ("Source: 'unit1 (12)'\np", error.m_strExtra);

    // A null source leaves out the whole source line, not just the name, so the extra text stays
    // empty.
    CVyxError bare(nullptr, 0, "Failed");
    EXPECT_STREQ("", bare.m_strExtra);
    CVyxError fromId("f", 1, 77u);
    EXPECT_STREQ("?77?", fromId.m_strMessage);
    EXPECT_TRUE(error.IsKindOf(RUNTIME_CLASS(CException)));
}

TEST(VyxError, GetErrorMessageCutsToTheBuffer)
{
    CVyxError error("f", 1, "Failed");
    char buffer[8];
    // The filler shows any write past the size passed in. Size 4 counts the terminator: three
    // letters and a null fill indexes 0 to 3, and index 4 must still be 'X'.
    memset(buffer, 'X', sizeof buffer);
    EXPECT_TRUE(error.GetErrorMessage(buffer, 4));
    EXPECT_STREQ("Fai", buffer);
    EXPECT_EQ('X', buffer[4]);

    // Without a message the answer is FALSE, so a caller can tell it from a text that was cut.
    CVyxError empty;
    EXPECT_FALSE(empty.GetErrorMessage(buffer, sizeof buffer));
}

TEST(VyxThrow, ThrowsAnErrorTheCallerCatchesAndDeletes)
{
    try {
        VyxThrow("caller.cpp", 40, "Broken", "Detail\n");
        FAIL() << "nothing thrown";
    } catch (CException* e) {
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CVyxError)));
        CVyxError* error = static_cast<CVyxError*>(e);
        EXPECT_STREQ("Broken", error->m_strMessage);
        EXPECT_STREQ("Source: 'caller.cpp (40)'\n", error->m_strExtra);
        // The exception is thrown as a pointer, so whoever catches it must release it, through
        // Delete() as with other MFC exceptions.
        e->Delete();
    }
}
