// The settings text without Windows: key lookup, editing and the check that
// tells a settings text from a file that is cut short or not ours.
#include <gtest/gtest.h>

#include <string>

#include "YmrProfile.h"
#include "YmrScramble.h"

namespace {

// The default "dflt" lets a test tell a missing key, which yields it, from an empty value, which
// yields "". The length passed is text.size(), so the lookup does not depend on a terminator.
std::string Lookup(const std::string& text, const char* section, const char* key,
                   size_t* length = nullptr)
{
    char out[YMR_VALUE_SIZE];
    size_t answer = YmrGetProfileString(section, key, "dflt", out, text.data(), text.size());
    if (length)
        *length = answer;
    return out;
}

}  // namespace

TEST(YmrProfileTest, LookupTable)
{
    // The rows fix where lines, keys and values end. In "K v" the value starts at the key's length
    // plus one, index 2 of the line. "K=a\r\r\n" keeps one CR because LineAt drops just the one
    // before LF, and "A=[T]" opens no section because the bracket must be the line's first
    // character.
    struct Case {
        const char* what;
        std::string text;
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"plain key", "[S]\r\nK=v\r\n", "S", "K", "v"},
        {"missing section keeps the default", "[T]\r\nK=v\r\n", "S", "K", "dflt"},
        {"missing key keeps the default", "[S]\r\nL=v\r\n", "S", "K", "dflt"},
        {"key alone on its line is empty", "[S]\r\nK\r\n", "S", "K", ""},
        {"key with = and nothing is empty", "[S]\r\nK=\r\n", "S", "K", ""},
        {"one character after the key is skipped", "[S]\r\nK v\r\n", "S", "K", "v"},
        {"no line end at the end of the text", "[S]\r\nK=v", "S", "K", "v"},
        {"LF alone ends a line", "[S]\nK=v\nL=w\n", "S", "L", "w"},
        {"a lone CR stays in the value", "[S]\r\nK=a\rb\r\n", "S", "K", "a\rb"},
        {"only one CR belongs to the line end", "[S]\r\nK=a\r\r\n", "S", "K", "a\r"},
        {"section line with a comment after it", "[S] ; note\r\nK=v\r\n", "S", "K", "v"},
        {"indented section line is no section", " [S]\r\nK=v\r\n", "S", "K", "dflt"},
        {"indented key line is no key", "[S]\r\n K=v\r\n", "S", "K", "dflt"},
        {"next section line ends the section", "[S]\r\n[T]\r\nK=v\r\n", "S", "K", "dflt"},
        {"empty section name", "[]\r\nK=v\r\n", "", "K", "v"},
        {"brackets inside a value", "[S]\r\nA=[T]\r\nK=v\r\n", "S", "K", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, Lookup(c.text, c.section, c.key));
    }
}

TEST(YmrProfileTest, LookupCutsAt127AndAnswersTheLength)
{
    std::string value(300, 'v');
    size_t length = 0;
    // Of the 300 characters, 127 fit beside the terminator, and the answer counts what was copied,
    // not what the text holds.
    EXPECT_EQ(value.substr(0, 127), Lookup("[S]\r\nK=" + value + "\r\n", "S", "K", &length));
    EXPECT_EQ(127u, length);
    EXPECT_EQ("dflt", Lookup("[S]\r\n", "S", "K", &length));
    EXPECT_EQ(0u, length);
}

TEST(YmrProfileTest, LookupWithoutTextGivesTheDefault)
{
    char out[YMR_VALUE_SIZE];
    EXPECT_EQ(0u, YmrGetProfileString("S", "K", "dflt", out, nullptr, 0));
    EXPECT_STREQ("dflt", out);
    // Length 0 hides the key that the literal holds, because the section search has no line to
    // look at; the null default then becomes an empty string.
    EXPECT_EQ(0u, YmrGetProfileString("S", "K", nullptr, out, "[S]\r\nK=v\r\n", 0));
    EXPECT_STREQ("", out);
    std::string longDefault(200, 'd');
    YmrGetProfileString("S", "K", longDefault.c_str(), out, nullptr, 0);
    EXPECT_EQ(127u, std::string(out).size());
}

TEST(YmrProfileTest, WriteTable)
{
    // The whole text is compared, so untouched bytes count too. With A=1 followed by a blank line,
    // the new key goes in at offset 10, right after A=1 and its CR LF, and the blank line still
    // parts it from [T]. Replacing a key spares its line end, so the LF text stays LF.
    struct Case {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"empty text", "", "S", "K", "v", "[S]\r\nK=v\r\n"},
        {"replaces the value, keeps the line end", "[S]\nK=old\nL=1\n", "S", "K", "new",
         "[S]\nK=new\nL=1\n"},
        {"replaces only the first key line", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", "3",
         "[S]\r\nK=3\r\nK=2\r\n"},
        {"adds after the last non-blank line", "[S]\r\nA=1\r\n\r\n[T]\r\n", "S", "K", "v",
         "[S]\r\nA=1\r\nK=v\r\n\r\n[T]\r\n"},
        {"adds after a header at the end without line end", "[S]", "S", "K", "v",
         "[S]\r\nK=v\r\n"},
        {"adds after a last line without line end", "[S]\r\nA=1", "S", "K", "v",
         "[S]\r\nA=1\r\nK=v\r\n"},
        {"appends a missing section", "[T]\r\nA=1\r\n", "S", "K", "", "[T]\r\nA=1\r\n[S]\r\nK=\r\n"},
        {"ends the last line before a new section", "[T]\r\nA=1", "S", "K", "v",
         "[T]\r\nA=1\r\n[S]\r\nK=v\r\n"},
        {"a longer key is another key", "[S]\r\nKey2=1\r\n", "S", "Key", "v",
         "[S]\r\nKey2=1\r\nKey=v\r\n"},
        {"names are case-sensitive", "[s]\r\nK=1\r\n", "S", "K", "v",
         "[s]\r\nK=1\r\n[S]\r\nK=v\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.before;
        EXPECT_TRUE(YmrWriteProfileString(text, c.section, c.key, c.value));
        EXPECT_EQ(c.after, text);
        // Reading back holds reader and writer to the same key line: with two K lines both take
        // the first, so "3" comes back and not "2".
        EXPECT_EQ(c.value, Lookup(text, c.section, c.key));
    }
}

TEST(YmrProfileTest, WriteRefusesWhatWouldBreakTheFile)
{
    const std::string start = "[S]\r\nK=v\r\n";
    // A refusal must leave the text as it was, which holds because the edit is made on a copy and
    // swapped in last. The size row gets as far as that copy: 65536 characters plus "K=" already
    // exceed the limit.
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        std::string value;
    } cases[] = {
        {"CR LF in the value", "S", "K", "a\r\n[T]"},
        {"LF in the value", "S", "K", "a\nb"},
        {"control character", "S", "K", "a\x01"},
        {"LF in the key", "S", "K\nX", "v"},
        {"empty key", "S", "", "v"},
        {"empty section", "", "K", "v"},
        {"text over the size limit", "S", "K", std::string(YMR_MAX_TEXT, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = start;
        EXPECT_FALSE(YmrWriteProfileString(text, c.section, c.key, c.value.c_str()));
        EXPECT_EQ(start, text);
    }
    std::string text = start;
    // Null is refused before the control character scan would read it; tab is the one character
    // below 0x20 that the scan lets through.
    EXPECT_FALSE(YmrWriteProfileString(text, "S", "K", nullptr));
    EXPECT_TRUE(YmrWriteProfileString(text, "S", "K", "tab\there"));
}

TEST(YmrProfileTest, SettingsTextCheck)
{
    // The NUL row gives its length, 9, because a string built from the literal alone would stop at
    // the NUL and leave a valid text. \xE9 passes because the check compares unsigned values; as a
    // negative signed char it would fall below 0x20. The large row holds 65543 bytes, 7 over the
    // limit.
    struct Case {
        const char* what;
        std::string text;
        bool valid;
    } cases[] = {
        {"one section", "[S]\r\n", true},
        {"comment before the first section", "; c\r\n[S]\r\nK=v\r\n", true},
        {"LF line ends", "[S]\nK=v\n", true},
        {"high ANSI characters", "[S]\r\nK=caf\xE9\r\n", true},
        {"tab", "[S]\r\nK=a\tb\r\n", true},
        {"empty: a store without keys yet", "", true},
        {"no line end at the end", "[S]\r\nK=v", true},
        {"blank lines only", "\r\n\r\n", false},
        {"no section", "K=v\r\n", false},
        {"NUL", std::string("[S]\r\nK=\0\r\n", 9), false},
        {"control character", "[S]\r\nK=\x1b\r\n", false},
        {"too large", "[S]\r\n" + std::string(YMR_MAX_TEXT, ';') + "\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.valid, YmrIsSettingsText(c.text.data(), c.text.size()));
    }
    EXPECT_FALSE(YmrIsSettingsText(nullptr, 0));
}

TEST(YmrProfileTest, ScramblingTwiceGivesTheText)
{
    std::string text = "[S]\r\nK=v\r\n";
    std::string bytes = text;
    YmrScramble(&bytes[0], bytes.size(), 0xA7);
    EXPECT_NE(text, bytes);
    // A line feed could appear here only if the text held 0x0A ^ 0xA7 = 0xAD, which plain ASCII
    // does not contain.
    EXPECT_EQ(std::string::npos, bytes.find('\n'));
    YmrScramble(&bytes[0], bytes.size(), 0xA7);
    EXPECT_EQ(text, bytes);
}
