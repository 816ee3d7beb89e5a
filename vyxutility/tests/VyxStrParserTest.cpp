// CVyxStrParser: plain and quote-aware fields, the loose wildcard test and
// the display form of telephone numbers.
#include <gtest/gtest.h>

#include "VyxUtility.h"

// Fields are numbered from 0. An index past the last field answers an empty string rather than an
// error, so a caller can't tell a missing field from an empty one: 3 of "a,b,c" and 2 of "a,b,"
// both give "".
TEST(VyxStrParser, GetSubstringAnswersThePlainField)
{
    struct Row {
        int n;
        const char* text;
        const char* expected;
    };
    // A leading separator makes field 0 empty, so in ",x" the "x" is field 1.
    const Row rows[] = {
        {1, "a,b,c", "b"}, {3, "a,b,c", ""}, {2, "a,b,", ""}, {0, "a,b,c", "a"},
        {2, "a,b,c", "c"}, {0, "", ""},      {1, ",x", "x"},  {5, "", ""},
    };
    CVyxStrParser parser(',');
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.n << " of " << row.text);
        EXPECT_STREQ(row.expected, parser.GetSubstring(row.n, row.text));
    }
}

// The answer is the zero-based field number, or -1 when no field is equal. Comparison is exact,
// case included: "A" isn't found in "a,b".
TEST(VyxStrParser, GetSubstringIndexFindsTheFirstEqualField)
{
    struct Row {
        const char* field;
        const char* text;
        int expected;
    };
    const Row rows[] = {
        {"c", "a,b,c", 2}, {"", "a,,b", 1}, {"x", "a,b", -1}, {"A", "a,b", -1},
        {"", "a,b,", -1},  // the empty field after a final separator is not compared
        {"b", "b", 0},
    };
    CVyxStrParser parser(',');
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "'" << row.field << "' in " << row.text);
        EXPECT_EQ(row.expected, parser.GetSubstringIndex(row.field, row.text));
    }
}

// Unlike GetSubstring, a separator between quotes doesn't split, the quotes stay in the answer,
// and an index out of range falls back to existing text instead of "".
TEST(VyxStrParser, GetSubstring3KeepsQuotedSeparators)
{
    struct Row {
        int n;
        const char* text;
        const char* expected;
    };
    const Row rows[] = {
        {1, "\"x,y\",z", "z"},
        {0, "\"x,y\",z", "\"x,y\""},
        {5, "a,b", "b"},       // past the last separator: the last field
        {1, "a,,b", "b"},      // an empty field falls back to the last one
        {0, "abc", "abc"},     // no separator at all: the whole text
        {3, "a,", "a,"},       // nothing after the last separator: the whole text
        {1, "a,b,c", "b"},
    };
    CVyxStrParser parser(',');
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.n << " of " << row.text);
        EXPECT_STREQ(row.expected, parser.GetSubstring3(row.n, row.text));
    }
}

// Both counts skip quoted separators, and a final separator opens no further field: "a,b," counts
// 2. They differ only where the text has no separator: GetCount answers 0, GetCount2 answers 1,
// even for "".
TEST(VyxStrParser, CountsFieldsAndSeparators)
{
    struct Row {
        const char* text;
        int count, count2;
    };
    const Row rows[] = {
        {"a,\"b,c\",d", 3, 3}, {"a,b,", 2, 2}, {"", 0, 1}, {"abc", 0, 1}, {",", 1, 1},
    };
    CVyxStrParser parser(',');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.count, parser.GetCount(row.text));
        EXPECT_EQ(row.count2, parser.GetCount2(row.text));
    }
}

TEST(VyxStrParser, CountsCharactersOnEitherSide)
{
    CVyxStrParser parser(',');
    // By index: 0 a, 1 quote, 2 b, 3 comma, 4 quote, 5 c, 6 comma.
    const CString text = "a\"b,\"c,";
    // Index 0 holds "a", not a comma, and TRUE is still expected: callers can't take TRUE as proof
    // that the character there is the separator.
    EXPECT_TRUE(parser.IsSeparator(0, text));
    EXPECT_FALSE(parser.IsSeparator(3, text));  // inside quotes
    EXPECT_TRUE(parser.IsSeparator(6, text));
    // The quotes stand at 1 and 4, so index 3 has one on each side.
    EXPECT_EQ(1, parser.GetCountLeft(3, '"', text));
    EXPECT_EQ(1, parser.GetCountRight(3, '"', text));
    EXPECT_EQ(1, parser.GetCountRight(1, '"', text));  // the index itself is left out
    // An index outside the text is allowed: past the end everything lies to the left, and below
    // zero everything lies to the right.
    EXPECT_EQ(2, parser.GetCountLeft(100, '"', text));
    EXPECT_EQ(0, parser.GetCountRight(100, '"', text));
    EXPECT_EQ(2, parser.GetCountRight(-5, '"', text));
}

// The pattern isn't anchored: its pieces may start anywhere, but must follow in order, so "cdab"
// fails "ab*cd". A "?" needs at least one character, which is why "ab" fails "ab?". An empty
// pattern matches.
TEST(VyxStrParser, WildcardMatchesPiecesInOrderAnywhere)
{
    struct Row {
        const char* text;
        const char* pattern;
        bool expected;
    };
    const Row rows[] = {
        {"xxabyycdzz", "ab*cd", true}, {"abc", "abd", false}, {"axc", "a?c", true},
        {"cdab", "ab*cd", false},      {"abc", "", true},      {"ab", "ab?", false},
        {"abc", "*b*", true},          {"abxc", "a?c", true},  // "?" need not be followed at once
    };
    CVyxStrParser parser('*');
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.text << " ~ " << row.pattern);
        EXPECT_EQ(row.expected, parser.IsStringMatchWildcard(row.text, row.pattern));
    }
}

// Only lengths 7, 10 and 11 are split, as 3-4, 3-3-4 and 1-3-3-4. Other lengths, here 0, 5 and 12,
// come back unchanged.
TEST(VyxStrParser, PhoneNumbersGetDashesByLength)
{
    struct Row {
        const char* number;
        const char* expected;
    };
    const Row rows[] = {
        {"4960142", "496-0142"},         {"2124960142", "212-496-0142"},
        {"12124960142", "1-212-496-0142"}, {"49601", "49601"},
        {"", ""},                          {"123456789012", "123456789012"},
    };
    CVyxStrParser parser;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_STREQ(row.expected, parser.PhoneNumberToString(row.number));
    }
}

TEST(VyxStrParser, DefaultsToLineFeedAndCopiesItsSeparator)
{
    CVyxStrParser lines;
    EXPECT_STREQ("two", lines.GetSubstring(1, "one\ntwo"));
    CVyxStrParser commas(',');
    CVyxStrParser copy(commas);
    EXPECT_STREQ("b", copy.GetSubstring(1, "a,b"));
    // The target was built with the line feed, so this passes only if assignment replaces a
    // separator already set.
    lines = commas;
    EXPECT_STREQ("b", lines.GetSubstring(1, "a,b"));
    EXPECT_STREQ("Arial", CVyxStrParser::LoadString(5104));
    // A missing id gives an empty text here, where the free function VyxLoadString gives the id in
    // question marks.
    EXPECT_STREQ("", CVyxStrParser::LoadString(77));
}
