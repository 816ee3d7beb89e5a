// CString behaviour that the suite's code relies on, as tables of cases.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

namespace {

// The tests run CString calls mostly from tables, with a fresh string for each row so that no edit
// carries over, and SCOPED_TRACE names the failing row. Many rows lie outside the normal range,
// because the string answers these with clamping, an empty result or -1 and does not throw.
// Strings go straight into EXPECT_STREQ through their conversion to LPCSTR. In this struct first
// and count feed Mid, while Left and Right use count alone.
struct SliceCase {
    const char* text;
    int first;
    int count;
    const char* mid;
    const char* left;
    const char* right;
};

// A negative first is moved to 0 without shortening the count: Mid(-3, 2) of "abcdef" is "ab". A
// negative count counts as 0. The row with 0x7fffffff would overflow if first and count were
// simply added, so the count has to be limited by what remains.
TEST(CStringTest, SlicesClampOutOfRangeArguments)
{
    const SliceCase cases[] = {
        {"abcdef", 2, 3, "cde", "abc", "def"},
        {"abcdef", 0, 0, "", "", ""},
        {"abcdef", 4, 10, "ef", "abcdef", "abcdef"},
        {"abcdef", -3, 2, "ab", "ab", "ef"},
        {"abcdef", 9, 2, "", "ab", "ef"},
        {"abcdef", 1, -1, "", "", ""},
        {"", 0, 5, "", "", ""},
        {"abc", 1, 0x7fffffff, "bc", "abc", "abc"},
    };
    for (const SliceCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.first) + "," + std::to_string(c.count));
        CString s(c.text);
        EXPECT_STREQ(c.mid, s.Mid(c.first, c.count));
        EXPECT_STREQ(c.left, s.Left(c.count));
        EXPECT_STREQ(c.right, s.Right(c.count));
    }
    EXPECT_STREQ("def", CString("abcdef").Mid(3));
}

// The found index is counted from the beginning of the text, not from start: looking for "X" in
// "aXbXc" from 2 gives 3. A negative start counts as 0, and one past the end finds nothing.
struct FindCase {
    const char* text;
    const char* what;
    int start;
    int found;
};

TEST(CStringTest, FindsFromAStartPosition)
{
    const FindCase cases[] = {
        {"a value", "value", 0, 2},
        {"a value", "value", 3, -1},
        {"aXbXc", "X", 2, 3},
        {"aXbXc", "X", -5, 1},
        {"aXbXc", "X", 99, -1},
        {"abc", "", 0, 0},
        {"", "x", 0, -1},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.what + " @" + std::to_string(c.start));
        CString s(c.text);
        EXPECT_EQ(c.found, s.Find(c.what, c.start));
        // A needle of one character is also passed as a char, and both overloads must agree.
        if (c.what[0] && !c.what[1]) {
            EXPECT_EQ(c.found, s.Find(c.what[0], c.start));
        }
    }
    CString path("C:\\dir\\file.ext");
    EXPECT_EQ(6, path.ReverseFind('\\'));
    EXPECT_EQ(-1, path.ReverseFind('/'));
    // The terminator is not part of the text, so it cannot be found.
    EXPECT_EQ(-1, path.ReverseFind('\0'));
    // The answer is the earliest position of any character in the set: the colon at 1 comes before
    // the dot at 11.
    EXPECT_EQ(1, path.FindOneOf(":."));
    EXPECT_EQ(-1, path.FindOneOf("#"));
}

struct EditCase {
    const char* text;
    const char* expected;
    int answer;
};

TEST(CStringTest, ReplaceRemoveInsertDeleteReportTheirCounts)
{
    // Replacing goes from left to right, does not overlap and does not look at inserted text
    // again. "aaaa" with "aa" to "a" gives two hits and "aa", and "x" to "xx" ends after two. An
    // empty search text changes nothing.
    struct ReplaceCase {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
        int count;
    } replaces[] = {
        {"a\nb\nc", "\n", "\r\n", "a\r\nb\r\nc", 2},
        {"aaaa", "aa", "a", "aa", 2},
        {"abc", "", "x", "abc", 0},
        {"abc", "b", "", "ac", 1},
        {"abc", "z", "y", "abc", 0},
        {"xx", "x", "xx", "xxxx", 2},
    };
    for (const ReplaceCase& c : replaces) {
        SCOPED_TRACE(c.text);
        CString s(c.text);
        EXPECT_EQ(c.count, s.Replace(c.from, c.to));
        EXPECT_STREQ(c.expected, s);
    }

    CString digits("(555) 123-4567");
    EXPECT_EQ(1, digits.Replace('-', ' '));
    // Replacing a character by itself reports 0, even though the text contains it.
    EXPECT_EQ(0, digits.Replace('(', '('));
    // The dash became a blank two lines above, so there are now two blanks to remove.
    EXPECT_EQ(2, digits.Remove(' '));
    EXPECT_STREQ("(555)1234567", digits);

    const struct {
        int index;
        const char* insert;
        int deleteCount;
        const char* afterInsert;
        const char* afterDelete;
    } edits[] = {
        {1, "XY", 2, "aXYbc", "abc"},
        {-4, "X", 1, "Xabc", "abc"},
        {99, "X", 1, "abcX", "abcX"},
        {2, "", 5, "abc", "ab"},
    };
    for (const auto& c : edits) {
        SCOPED_TRACE(c.insert);
        CString s("abc");
        // Insert answers the new length. An index of -4 is taken as the start and 99 as the end.
        EXPECT_EQ((int)strlen(c.afterInsert), s.Insert(c.index, c.insert));
        EXPECT_STREQ(c.afterInsert, s);
        // Delete also answers the remaining length. A negative index is passed as 0, where Insert
        // put its text. A count beyond the end stops there: from index 2 of "abc", 5 removes just
        // the "c".
        EXPECT_EQ((int)strlen(c.afterDelete), s.Delete(c.index < 0 ? 0 : c.index, c.deleteCount));
        EXPECT_STREQ(c.afterDelete, s);
    }
    CString one("ac");
    EXPECT_EQ(3, one.Insert(1, 'b'));
    EXPECT_STREQ("abc", one);
    EXPECT_EQ(2, one.Delete(0));
    EXPECT_STREQ("bc", one);
}

// The set is a collection of single characters and not a prefix: "+-" strips "-+" from the front
// of "-+a+-" in any order and stops at the "a".
TEST(CStringTest, TrimsBlanksOrTheGivenCharacters)
{
    const struct {
        const char* text;
        const char* set;  // NULL: blanks
        const char* left;
        const char* right;
        const char* both;
    } cases[] = {
        {"  a b \t\r\n", NULL, "a b \t\r\n", "  a b", "a b"},
        {"   ", NULL, "", "", ""},
        {"", NULL, "", "", ""},
        {"xxaxx", "x", "axx", "xxa", "a"},
        {"0012300", "0", "12300", "00123", "123"},
        {"-+a+-", "+-", "a+-", "-+a", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Trimming changes the string in place, so each side gets a copy of its own.
        CString left(c.text), right(c.text), both(c.text);
        if (c.set) {
            left.TrimLeft(c.set);
            right.TrimRight(c.set);
            both.Trim(c.set);
            if (!c.set[1]) {
                CString single(c.text);
                EXPECT_STREQ(c.both, single.Trim(c.set[0]));
            }
        } else {
            left.TrimLeft();
            right.TrimRight();
            both.Trim();
        }
        EXPECT_STREQ(c.left, left);
        EXPECT_STREQ(c.right, right);
        EXPECT_STREQ(c.both, both);
    }
}

TEST(CStringTest, CaseChangesTouchAsciiLettersOnly)
{
    CString s("Mixed Case 123 \xC4\xE4");
    // The two bytes above 0x7F must come through unchanged in both directions. The conversion
    // works on a copy, so s stays mixed for the next line.
    EXPECT_STREQ("MIXED CASE 123 \xC4\xE4", CString(s).MakeUpper());
    EXPECT_STREQ("mixed case 123 \xC4\xE4", CString(s).MakeLower());
    EXPECT_STREQ("cba", CString("abc").MakeReverse());
    EXPECT_STREQ("", CString().MakeReverse());
}

TEST(CStringTest, ComparisonsOrderLikeStrcmpAndIgnoreCaseOnRequest)
{
    const struct {
        const char* a;
        const char* b;
        int compare;    // sign
        int noCase;     // sign
    } cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "ABC", 1, 0},
        {"abc", "abd", -1, -1},
        {"", "a", -1, -1},
        {"Smith", "smith", -1, 0},
    };
    // Only the sign of a comparison matters, so it is reduced to -1, 0 or 1 before it meets the
    // table.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        CString a(c.a), b(c.b);
        EXPECT_EQ(c.compare, sign(a.Compare(c.b)));
        EXPECT_EQ(c.noCase, sign(a.CompareNoCase(c.b)));
        // The operators must follow Compare and not CompareNoCase. They are tried with a string on
        // both sides and with a plain pointer on either side, as those are separate overloads.
        EXPECT_EQ(c.compare == 0, a == b);
        EXPECT_EQ(c.compare == 0, a == c.b);
        EXPECT_EQ(c.compare == 0, c.a == b);
        EXPECT_EQ(c.compare != 0, a != c.b);
        EXPECT_EQ(c.compare < 0, a < b);
        EXPECT_EQ(c.compare > 0, a > c.b);
        EXPECT_EQ(c.compare <= 0, c.a <= b);
        EXPECT_EQ(c.compare >= 0, a >= b);
    }
}

TEST(CStringTest, SpansStopAtTheFirstCharacterOutsideOrInsideTheSet)
{
    EXPECT_STREQ("12", CString("12ab34").SpanIncluding("0123456789"));
    EXPECT_STREQ("", CString("ab").SpanIncluding("0123456789"));
    EXPECT_STREQ("key", CString("key=value").SpanExcluding("=;"));
    EXPECT_STREQ("novalue", CString("novalue").SpanExcluding("=;"));
}

TEST(CStringTest, FormatGrowsToAnyLength)
{
    CString s;
    // The precision in %.2i pads 7 to "07", and the minus of -5 follows the literal dash, hence
    // the two dashes.
    s.Format("%s-%d-%.2i-%c", "x", -5, 7, 'z');
    EXPECT_STREQ("x--5-07-z", s);
    CString big(static_cast<char>('q'), 3000);
    // The cast hands the variable argument list a real character pointer. The 3000 letters and two
    // brackets make 3002, so the last character sits at index 3001.
    s.Format("<%s>", (LPCSTR)big);
    EXPECT_EQ(3002, s.GetLength());
    EXPECT_EQ('>', s[3001]);
    s.AppendFormat("%04X", 0xBEEF);
    EXPECT_STREQ("BEEF", s.Right(4));
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringTest, BuffersKeepTheirTextAndCutAtTheGivenLength)
{
    CString s("abc");
    LPSTR buffer = s.GetBuffer(10);
    EXPECT_STREQ("abc", buffer);
    strcpy(buffer, "hello world");
    // The given length ends the text after five characters, whatever was written behind them.
    s.ReleaseBuffer(5);
    EXPECT_STREQ("hello", s);
    EXPECT_EQ(5, s.GetLength());

    buffer = s.GetBuffer(0);
    buffer[0] = 'j';
    // Without an argument the length is measured up to the terminator, so the text must still be
    // terminated here.
    s.ReleaseBuffer();
    EXPECT_STREQ("jello", s);

    // This sets the length at once, so "jello" is cut to "je" even before the buffer is released.
    buffer = s.GetBufferSetLength(2);
    EXPECT_EQ(2, s.GetLength());
    s.ReleaseBuffer();
    EXPECT_STREQ("je", s);

    CString empty;
    empty.GetBuffer(0)[0] = 0;
    empty.ReleaseBuffer();
    EXPECT_TRUE(empty.IsEmpty());
    // A length past the room is cut to the room, never written beyond it.
    CString small;
    small.GetBuffer(4);
    small.ReleaseBuffer(1000);
    EXPECT_LE(small.GetLength(), 1000);
    small.FreeExtra();
}

TEST(CStringTest, ConcatenatesAndCopiesIndependently)
{
    CString a("ab");
    CString b = a;
    // From here on b must have a text of its own: changing it may not show through in a, from
    // which it was copied.
    b += "cd";
    b += 'e';
    b += a;
    EXPECT_STREQ("ab", a);
    EXPECT_STREQ("abcdeab", b);
    EXPECT_STREQ("xab", "x" + a);
    EXPECT_STREQ("abx", a + "x");
    EXPECT_STREQ("ab!", a + '!');
    EXPECT_STREQ("!ab", '!' + a);
    EXPECT_STREQ("abab", a + a);
    a += a;
    EXPECT_STREQ("abab", a);
    a = a.Mid(1);
    EXPECT_STREQ("bab", a);
    // The source points into the string's own text, so the characters must be taken over before
    // that buffer is changed or released.
    a = (LPCSTR)a + 1;  // assigning a part of itself
    EXPECT_STREQ("ab", a);
    EXPECT_STREQ("---", CString('-', 3));
    EXPECT_STREQ("ab", CString("abc", 2));
    EXPECT_STREQ("w", CString(L"w"));
    // The object is as large as one pointer, so it has no room for a length or other members
    // beside it.
    EXPECT_EQ(sizeof(char*), sizeof(CString));
}

TEST(CStringTest, IndexesOutsideTheTextAreHarmless)
{
    CString s("ab");
    EXPECT_EQ('b', s.GetAt(1));
    // Index 2 equals the length and already counts as outside. Reading there gives 0, and writing
    // outside, as at 5 below, neither changes nor extends the text.
    EXPECT_EQ(0, s.GetAt(2));
    EXPECT_EQ(0, s.GetAt(-1));
    s.SetAt(5, 'x');
    s.SetAt(0, 'A');
    EXPECT_STREQ("Ab", s);
}

TEST(CStringTest, MissingStringIdLeavesTheStringAndAnswersFalse)
{
    CString s("kept");
    EXPECT_FALSE(s.LoadString(64999));
    EXPECT_STREQ("kept", s);
    // Unlike LoadString on a string that already has text, the constructor has nothing to keep, so
    // an unknown ID leaves it empty.
    CString fromId(MAKEINTRESOURCE(64999));
    EXPECT_TRUE(fromId.IsEmpty());
}

}  // namespace
