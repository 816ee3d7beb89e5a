// Phone numbers and dial strings: the display form, the character filters
// and checks, and the "**##" connection-profile code.
#include <gtest/gtest.h>

#include <string>

#include "Utility.h"

// Dashes in the input are dropped before grouping, so "4-2-6-1-2-3-4" is grouped as 4261234 and
// "---" becomes empty. Up to eleven digits the groups are 4, 3, 3 and the rest counted from the
// right. With more, the front stays 1-3-3 and the last group grows: twelve digits end in "89012".
TEST(UtilityPhone, DisplayFormGroupsFromTheRight)
{
    struct Row {
        const char* number;
        const char* shown;
    } rows[] = {
        {"2124960142", "212-496-0142"},
        {"12124960142", "1-212-496-0142"},
        {"123456789012", "1-234-567-89012"},
        {"2124960142*", "212-496-0142*"},
        {"426-1234", "426-1234"},
        {"4-2-6-1-2-3-4", "426-1234"},
        {"911", "911"},
        {"1234", "1234"},
        {"12345", "1-2345"},
        {"", ""},
        {"---", ""},
        // Letters near the end widen the last group.
        {"5551234#1", "555-1234#1"},
        {"#777", "#777"},
        // Three dashes at most; the rest follows undivided.
        {"12345678901234567890", "1-234-567-8901234567890"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_STREQ(row.shown, CUtility::FormatPhoneNumber(row.number));
    }
}

TEST(UtilityPhone, DisplayFormLeavesOverlongNumbersAsGiven)
{
    std::string longest(56, '7');
    CString shown = CUtility::FormatPhoneNumber(longest.c_str());
    // 56 digits are the most that get grouped, and the three dashes bring them to 59 characters.
    // One digit more and the number comes back without any.
    EXPECT_EQ(59, shown.GetLength());

    std::string tooLong(57, '7');
    EXPECT_STREQ(tooLong.c_str(), CUtility::FormatPhoneNumber(tooLong.c_str()));
    std::string huge(100000, '1');
    // The dash inside the overlong number must survive: such input isn't even stripped, which a
    // row of plain digits wouldn't show.
    huge[5] = '-';
    EXPECT_STREQ(huge.c_str(), CUtility::FormatPhoneNumber(huge.c_str()));
}

TEST(UtilityPhone, CharacterFilters)
{
    EXPECT_STREQ("****", CUtility::MaskText("1234"));
    EXPECT_STREQ("", CUtility::MaskText(""));

    CString text("+1 (212) 496-01-42");
    // The result isn't the number of characters removed: seven go from this text, while the call
    // returns 2. The text itself is changed in place.
    EXPECT_EQ(2, CUtility::StripDialPunctuation(text));
    EXPECT_STREQ("12124960142", text);

    EXPECT_STREQ("2124960142", CUtility::DigitsOnly("(212) abc 496-0142"));
    // L and P are kept and turned into capitals, while "x" and "!" are dropped.
    EXPECT_STREQ("*2L28P#", CUtility::KeepDialChars("*2l2x8p#!"));

    // Only the first 100 characters are looked at.
    std::string padded(99, 'x');
    // After 99 fillers the "1" is the 100th character and is kept, and the "2" is the 101st and is
    // lost.
    EXPECT_STREQ("1", CUtility::DigitsOnly((padded + "12").c_str()));
    EXPECT_STREQ("P", CUtility::KeepDialChars((padded + "pp").c_str()));
}

// The columns differ on purpose. Empty text passes the digit and dial checks but is no mobile
// number. L and P make a dial string valid just when the flag allows them, yet they don't count as
// non-dial letters. A space spoils a dial string without being a letter.
TEST(UtilityPhone, Checks)
{
    struct Row {
        const char* text;
        BOOL allDigits;
        BOOL nonDialLetters;
        BOOL dialString;
        BOOL dialStringWithLP;
        BOOL mobileNumber;
    } rows[] = {
        {"", TRUE, FALSE, TRUE, TRUE, FALSE},
        {"7", TRUE, FALSE, TRUE, TRUE, FALSE},
        {"12", TRUE, FALSE, TRUE, TRUE, TRUE},
        {"*228", FALSE, FALSE, TRUE, TRUE, FALSE},
        {"426P1234", FALSE, FALSE, FALSE, TRUE, FALSE},
        {"426l1234", FALSE, FALSE, FALSE, TRUE, FALSE},
        {"john@corp", FALSE, TRUE, FALSE, FALSE, FALSE},
        {"12 34", FALSE, FALSE, FALSE, FALSE, FALSE},
        {"pl", FALSE, FALSE, FALSE, TRUE, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.allDigits, CUtility::IsAllDigits(row.text));
        EXPECT_EQ(row.nonDialLetters, CUtility::HasNonDialLetters(row.text));
        EXPECT_EQ(row.dialString, CUtility::IsValidDialString(row.text, FALSE));
        EXPECT_EQ(row.dialStringWithLP, CUtility::IsValidDialString(row.text, TRUE));
        EXPECT_EQ(row.mobileNumber, CUtility::IsValidMobileNumber(row.text));
    }
}

TEST(UtilityPhone, MobileNumbersHoldTwoToFiftyDigits)
{
    // These are the two sides of the upper limit. The lower one is in the table above, where "7"
    // fails and "12" passes.
    EXPECT_TRUE(CUtility::IsValidMobileNumber(std::string(50, '5').c_str()));
    EXPECT_FALSE(CUtility::IsValidMobileNumber(std::string(51, '5').c_str()));
    EXPECT_FALSE(CUtility::IsValidMobileNumber(NULL));
}

// Positions count from 0, so the "p" in "5551234p22l3" is at 7, and the letter is handed back as a
// capital. Without a letter both outputs are still written, as -1 and a space, replacing the 99
// and 'x' set before the call.
TEST(UtilityPhone, FirstDialLetterWins)
{
    struct Row {
        const char* dial;
        BOOL found;
        int position;
        char letter;
    } rows[] = {
        {"5551234p22l3", TRUE, 7, 'P'},
        {"555l1234P22", TRUE, 3, 'L'},
        {"5551234", FALSE, -1, ' '},
        {"", FALSE, -1, ' '},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dial);
        int position = 99;
        char letter = 'x';
        EXPECT_EQ(row.found, CUtility::FindDialLetter(row.dial, &position, &letter));
        EXPECT_EQ(row.position, position);
        EXPECT_EQ(row.letter, letter);
    }
}

// The code and the result are separate answers. "**##7" and "**##12" store their number but return
// FALSE, so a caller must not take a stored code as valid. Text after the prefix that isn't a
// number reads as 0, which is accepted. Twenty nines are cut to nine, which fits an int.
TEST(UtilityPhone, DialCodeSelectsOneOfTheModemsProfiles)
{
    struct Row {
        const char* dial;
        BOOL result;
        int code;  // -1: left as it was
    } rows[] = {
        {"**##1", TRUE, 1},
        {"**##3", TRUE, 3},
        {"**##7", FALSE, 7},
        {"**##12", FALSE, 12},
        {"**##x", TRUE, 0},
        {"**##", FALSE, -1},
        {"#777", FALSE, -1},
        {"*228", FALSE, -1},
        {"**##99999999999999999999", FALSE, 999999999},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dial);
        // Set afresh for each row, so that the -1 rows prove that the call didn't write to it.
        int code = -1;
        EXPECT_EQ(row.result, CUtility::ParseDialCode(row.dial, &code));
        EXPECT_EQ(row.code, code);
    }
}
