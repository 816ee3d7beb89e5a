// The text, number and time conversions of CUtility, as tables of cases.
// The unit strings come from the program's own string table, which this
// test carries as its resources.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "Utility.h"

TEST(UtilityFormat, ByteCountsChangeUnitAfterOneThousandAndOneMillion)
{
    // The units are decimal and change only above the limit: 1000 is still shown in bytes, and
    // 1001 / 1000 = 1.001 is shown as 1.00 KB. The largest count checks that the value stays
    // unsigned, 4294967295 / 1000000 being 4294.97.
    struct Row {
        DWORD count;
        const char* text;
    } rows[] = {
        {0, "0 B"},
        {999, "999 B"},
        {1000, "1000 B"},
        {1001, "1.00 KB"},
        {1536, "1.54 KB"},
        {1000000, "1000.00 KB"},
        {1000001, "1.00 MB"},
        {0xFFFFFFFF, "4294.97 MB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        EXPECT_STREQ(row.text, CUtility::FormatByteCount(row.count));
    }
}

TEST(UtilityFormat, DateTimeIsShownForYearsOutsideTheOldWindow)
{
    // The short form drops the weekday and cuts the year to two digits. The hour 13 is shown as 01
    // PM in both forms.
    struct Row {
        int year;
        BOOL bShort;
        const char* text;
    } rows[] = {
        {2007, TRUE, "03/04/07, 01:05 PM"},
        {2007, FALSE, "Sun 03/04/2007, 01:05 PM"},
        {1985, TRUE, "03/04/85, 01:05 PM"},
        {2031, FALSE, "Tue 03/04/2031, 01:05 PM"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.year);
        CTime time(row.year, 3, 4, 13, 5, 0);
        EXPECT_STREQ(row.text, CUtility::FormatDateTime(time, row.bShort));
    }
}

TEST(UtilityFormat, CleanTextRemovesOrReplacesTheSevenControlCharacters)
{
    // The seven are \a, \b, \f, \n, \r, \t and \v; the character 1 is not among them and stays. A
    // replacement of 0 means removal. Each character is replaced by itself, so a line end of \r\n
    // gives two dots. In the mixed texts "a\ab" is an a, a bell and a b.
    struct Row {
        const char* text;
        char replacement;
        const char* result;
    } rows[] = {
        {"one\r\ntwo\r\nthree\r\n", 0, "onetwothree"},
        {"a\ab\bc\fd\ne\rf\tg\vh", 0, "abcdefgh"},
        {"a\ab\bc\fd\ne\rf\tg\vh", ' ', "a b c d e f g h"},
        {"line\r\n", '.', "line.."},
        {"\x01 stays", 0, "\x01 stays"},
        {"", ' ', ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        CString text(row.text);
        CUtility::CleanText(text, row.replacement);
        EXPECT_STREQ(row.result, text);
    }
}

TEST(UtilityFormat, SmallStringBuilders)
{
    EXPECT_STREQ("abc", CUtility::RepeatString("abcdef", 3));
    // The function returns the first characters of the text, as many as asked. A count of -1
    // stands for the whole text, other negative counts give nothing, and a count past the end
    // stops at the end.
    EXPECT_STREQ("abcdef", CUtility::RepeatString("abcdef", -1));
    EXPECT_STREQ("abc", CUtility::RepeatString("abc", 10));
    EXPECT_STREQ("", CUtility::RepeatString("abc", 0));
    EXPECT_STREQ("", CUtility::RepeatString("abc", -5));
    EXPECT_STREQ("   ", CUtility::Spaces(3));
    EXPECT_STREQ("", CUtility::Spaces(0));
    EXPECT_STREQ("", CUtility::Spaces(-2));
    EXPECT_STREQ("Connecting...", CUtility::AppendStringId("Connecting"));
}

TEST(UtilityFormat, TransformKeepsLengthAndNeverMapsTwoCharactersAlike)
{
    // Holds each byte value except 0 once, in order, followed by the terminator.
    char all[256];
    for (int i = 1; i < 256; ++i)
        all[i - 1] = (char)i;
    all[255] = '\0';
    CString transformed = CUtility::TransformChars(all);
    ASSERT_EQ(255, transformed.GetLength());
    // If 255 inputs give 255 results that are neither zero nor repeated, the mapping is a
    // permutation of 1 to 255. Two different texts can then never become the same one, and no
    // result is cut short by a zero.
    bool seen[256] = {};
    for (int i = 0; i < 255; ++i) {
        BYTE c = (BYTE)transformed[i];
        EXPECT_NE(0, c);
        EXPECT_FALSE(seen[c]) << "character " << i + 1;
        seen[c] = true;
    }
    EXPECT_STRNE("1234", CUtility::TransformChars("1234"));
    EXPECT_STREQ(CUtility::TransformChars("1234"), CUtility::TransformChars("1234"));
}

TEST(UtilityFormat, CopyBoundedRefusesWhatWouldNotFit)
{
    // The limit counts the terminating zero: seven characters fit into 8 and eight are refused
    // with 2. A text that is too long is not shortened but leaves dest empty. A count of -1 means
    // the whole source, and a count beyond its end, as in "hello" with 8, copies just the text.
    struct Row {
        const char* source;
        int count;
        int limit;
        int result;
        const char* copied;
    } rows[] = {
        {"hello", 3, 8, 0, "hel"},
        {"hello", -1, 8, 0, "hello"},
        {"hello", 7, 8, 0, "hello"},
        {"hello", 8, 8, 0, "hello"},
        {"hello world", 9, 8, 2, ""},
        {"hello world", -1, 8, 2, ""},
        {"1234567", -1, 8, 0, "1234567"},
        {"12345678", -1, 8, 2, ""},
        {"", -1, 1, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source + std::string("/") + std::to_string(row.count));
        char dest[16];
        memset(dest, 'x', sizeof(dest));
        dest[0] = '\0';
        EXPECT_EQ(row.result, CUtility::CopyBounded(dest, row.source, row.count, row.limit));
        EXPECT_STREQ(row.copied, dest);
        // Nothing beyond the limit is ever touched.
        for (int i = row.limit; i < (int)sizeof(dest); ++i)
            EXPECT_EQ('x', dest[i]) << "byte " << i;
    }
}

TEST(UtilityFormat, CopyStringWritesAtMostCountBytes)
{
    char dest[8];
    memset(dest, 'x', sizeof(dest));
    // Unlike CopyBounded this one shortens the text and still returns 0: a count of 5 leaves room
    // for four characters and the zero.
    EXPECT_EQ(0, CUtility::CopyString(dest, "abcdefghij", 5));
    EXPECT_STREQ("abcd", dest);
    EXPECT_EQ('x', dest[5]);
    EXPECT_EQ(0, CUtility::CopyString(dest, "ab", 5));
    EXPECT_STREQ("ab", dest);
}

TEST(UtilityFormat, AnsiToWideChoosesTheEncodingByTheCharacters)
{
    // 0xE9 is e acute in the ANSI code page the tests run with (1252).
    struct Row {
        const char* text;
        BOOL force16;
        int encoding;
        std::vector<BYTE> bytes;  // the length given for the modem
    } rows[] = {
        {"Hello", FALSE, CUtility::kSmsEncoding8Bit, {'H', 'e', 'l', 'l', 'o'}},
        {"Hi", TRUE, CUtility::kSmsEncoding8Bit, {'H', 0, 'i', 0}},
        {"caf\xE9", FALSE, CUtility::kSmsEncodingUcs2, {'c', 0, 'a', 0, 'f', 0, 0xE9, 0}},
        {"", FALSE, CUtility::kSmsEncoding8Bit, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        BYTE buffer[CUtility::kSmsBufferBytes];
        // Starts at -1, so that the empty text must really set the length to 0.
        int encoding = 0, length = -1;
        CUtility::AnsiToWide(row.text, &encoding, buffer, sizeof(buffer), &length, row.force16);
        EXPECT_EQ(row.encoding, encoding);
        ASSERT_EQ((int)row.bytes.size(), length);
        EXPECT_EQ(row.bytes, std::vector<BYTE>(buffer, buffer + length));
        if (row.encoding == CUtility::kSmsEncodingUcs2 || row.force16) {
            // The units end with a zero unit.
            EXPECT_EQ(0, buffer[length]);
            EXPECT_EQ(0, buffer[length + 1]);
            // The way back is always told UCS-2, also for the forced row, because its bytes are
            // units whatever encoding was reported.
            EXPECT_STREQ(row.text, CUtility::WideToAnsi(CUtility::kSmsEncodingUcs2, buffer, length));
        }
    }
}

TEST(UtilityFormat, AnsiToWideCutsLongTextsAndSmallBuffers)
{
    std::string text(700, 'a');
    text[600] = '\xE9';
    static BYTE buffer[CUtility::kSmsBufferBytes + 16];
    memset(buffer, 0xCC, sizeof(buffer));
    int encoding = 0, length = 0;
    CUtility::AnsiToWide(text.c_str(), &encoding, buffer, CUtility::kSmsBufferBytes, &length, TRUE);
    // The accent lies beyond the 512 units that count.
    EXPECT_EQ(CUtility::kSmsEncoding8Bit, encoding);
    // The length leaves out the final zero unit: 512 units are 1024 bytes, the zero unit lies at
    // 1024 and 1025, and byte 1026 must keep its fill.
    EXPECT_EQ(2 * CUtility::kSmsMaxUnits, length);
    EXPECT_EQ(0, buffer[1024]);
    EXPECT_EQ(0, buffer[1025]);
    EXPECT_EQ(0xCC, buffer[1026]);

    BYTE small[7];
    memset(small, 0xCC, sizeof(small));
    // Six bytes hold three units and one of them is the final zero, so only "ca" fits, which makes
    // a length of 4.
    CUtility::AnsiToWide("caf\xE9", &encoding, small, 6, &length, FALSE);
    EXPECT_EQ(4, length);
    EXPECT_EQ(0, small[4]);
    EXPECT_EQ(0, small[5]);
    EXPECT_EQ(0xCC, small[6]);
}

TEST(UtilityFormat, WideToAnsiReadsTheGivenLength)
{
    const BYTE eight[] = {'a', 'b', 'c', 'd'};
    // The length counts bytes, and the arrays have no terminator, so reading must stop there.
    EXPECT_STREQ("abc", CUtility::WideToAnsi(CUtility::kSmsEncoding8Bit, eight, 3));
    EXPECT_STREQ("", CUtility::WideToAnsi(CUtility::kSmsEncoding8Bit, eight, 0));
    const BYTE wide[] = {'o', 0, 'k', 0, '!', 0};
    EXPECT_STREQ("ok", CUtility::WideToAnsi(CUtility::kSmsEncodingUcs2, wide, 4));
    // An odd byte at the end is half a unit and is dropped: 5 bytes give two characters and 1 byte
    // gives none.
    EXPECT_STREQ("ok", CUtility::WideToAnsi(CUtility::kSmsEncodingUcs2, wide, 5));
    EXPECT_STREQ("", CUtility::WideToAnsi(CUtility::kSmsEncodingUcs2, wide, 1));
}

TEST(UtilityFormat, BcdAndLeadingNumbers)
{
    // Each hexadecimal digit is read as a decimal one, and the number ends at the first digit
    // above 9: 0x1A gives 1 and 0xA1 gives 0.
    struct Row {
        DWORD value;
        int result;
    } rows[] = {
        {0x2007, 2007}, {0x1234, 1234}, {0x1A, 1}, {0xA1, 0}, {0, 0}, {0x99999999, 99999999},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(row.result, CUtility::BcdToInt(row.value));
    }
    // Only digits at the very start count, so a minus sign gives 0. For a number too large for an
    // int the test asks only for a positive result.
    EXPECT_EQ(0, CUtility::LeadingNumber("-5"));
    EXPECT_EQ(42, CUtility::LeadingNumber("42abc"));
    EXPECT_LT(0, CUtility::LeadingNumber("99999999999999999999"));
}

TEST(UtilityFormat, HexRoundTripAndOddDigits)
{
    BYTE byte = 0;
    CUtility::HexToBytes("1a", &byte, 1);
    EXPECT_EQ(0x1A, byte);
    // Two digits and the terminating zero.
    char text[3];
    CUtility::BytesToHex(&byte, text, sizeof(text), 1);
    EXPECT_STREQ("1A", text);

    // In the last row both digits of the second and third byte are missing: 16 * 255 + 255 = 4335
    // = 0x10EF, of which the low 8 bits are 0xEF.
    struct Row {
        const char* text;
        BYTE expected[3];
    } rows[] = {
        {"00ff7F", {0x00, 0xFF, 0x7F}},
        // A non-digit counts 255: 16 * 255 + 1 keeps its low 8 bits, 0xF1.
        {"g1ab00", {0xF1, 0xAB, 0x00}},
        // Past the end of a short text every digit counts as a non-digit.
        {"12", {0x12, 0xEF, 0xEF}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        BYTE bytes[3] = {};
        CUtility::HexToBytes(row.text, bytes, 3);
        EXPECT_EQ(0, memcmp(row.expected, bytes, 3));
    }
}

TEST(UtilityFormat, BytesToHexStaysInsideItsText)
{
    const BYTE bytes[] = {0xDE, 0xAD, 0xBE, 0xEF};
    char text[8];
    memset(text, 'x', sizeof(text));
    // Four bytes would need nine characters. A size of 6 holds two whole bytes and the zero, five
    // characters in all, and a third byte would need seven.
    CUtility::BytesToHex(bytes, text, 6, 4);
    EXPECT_STREQ("DEAD", text);
    EXPECT_EQ('x', text[6]);
    CUtility::BytesToHex(bytes, text, sizeof(text), 0);
    EXPECT_STREQ("", text);
}

TEST(UtilityFormat, EsnAndIpAddressTexts)
{
    // The top 8 bits and the low 24 bits are written as separate decimal numbers, padded to three
    // and eight digits: 0x8F is 143 and 0x123456 is 1193046.
    EXPECT_STREQ("143-01193046", CUtility::FormatEsn(0x8F123456));
    EXPECT_STREQ("000-00000000", CUtility::FormatEsn(0));
    EXPECT_STREQ("1.2.3.4", CUtility::FormatIpAddress(0x01020304));
    EXPECT_STREQ("255.255.255.255", CUtility::FormatIpAddress(0xFFFFFFFF));

    // The first number goes to the highest byte. Missing parts count as 0, so "10.0" gives
    // 0x0A000000, and a fifth part is ignored.
    struct Row {
        const char* text;
        DWORD value;
    } rows[] = {
        {"1.2.3.4", 0x01020304},
        {"192.168.0.1", 0xC0A80001},
        {"10.0", 0x0A000000},
        {"", 0},
        {"1.2.3.4.5", 0x01020304},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.value, CUtility::SplitIpAddress(row.text));
    }

    BYTE address[4] = {};
    CUtility::ParseIpAddress(address, "192.168.7.9");
    // The bytes are in the order of the text, the first number at index 0, whereas SplitIpAddress
    // returns a single value.
    const BYTE expected[] = {192, 168, 7, 9};
    EXPECT_EQ(0, memcmp(expected, address, 4));
}
