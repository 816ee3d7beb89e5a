// CTime and CTimeSpan as the suite shows and stores times: the strftime
// forms of its lists and logs, local fields, SYSTEMTIME and FILETIME.
#include <gtest/gtest.h>

#include <afx.h>

#include "TestFiles.h"

namespace {

// Pins CTime and CTimeSpan to known instants, mainly this one, and checks the same value through
// each way in and out: strftime text, local fields, SYSTEMTIME, FILETIME, arithmetic and archive
// bytes. UTC checks hold in any time zone; local checks either build the time from local fields or
// set the zone themselves and put it back afterwards.
const __time64_t kSaturday = 1073741825;  // 2004-01-10 13:37:05 UTC

TEST(CTimeTest, FormatsUtcWithTheSuitesStrftimeForms)
{
    const struct {
        const char* format;
        const char* text;
    } cases[] = {
        {"%m/%d/%y, %I:%M %p", "01/10/04, 01:37 PM"},
        {"%a %m/%d/%Y, %I:%M %p", "Sat 01/10/2004, 01:37 PM"},
        {"%H:%M:%S", "13:37:05"},
        {"%B %d, %Y %H:%M:%S ", "January 10, 2004 13:37:05 "},
        {"%A, %B %d, %H:%M:%S", "Saturday, January 10, 13:37:05"},
        {"", ""},
        {"100%%", "100%"},
    };
    CTime t(kSaturday);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_STREQ(c.text, t.FormatGmt(c.format));
    }
}

TEST(CTimeTest, LocalFieldsRoundTripThroughSystemTime)
{
    const struct {
        // Here dayOfWeek counts from 1 for Sunday, so 6 is a Friday. The 2040 row lies beyond the
        // range of a signed 32-bit time.
        int year, month, day, hour, minute, second, dayOfWeek;
    } cases[] = {
        {2004, 1, 2, 3, 4, 5, 6},
        {2008, 2, 29, 12, 0, 0, 6},
        {1999, 12, 31, 23, 59, 59, 6},
        {2040, 7, 4, 8, 30, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        CTime t(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(c.year, t.GetYear());
        EXPECT_EQ(c.month, t.GetMonth());
        EXPECT_EQ(c.day, t.GetDay());
        EXPECT_EQ(c.hour, t.GetHour());
        EXPECT_EQ(c.minute, t.GetMinute());
        EXPECT_EQ(c.second, t.GetSecond());
        EXPECT_EQ(c.dayOfWeek, t.GetDayOfWeek());

        SYSTEMTIME st;
        ASSERT_TRUE(t.GetAsSystemTime(st));
        EXPECT_EQ(c.year, st.wYear);
        // SYSTEMTIME counts its days from 0 for Sunday, one less than GetDayOfWeek: Friday is 5
        // here and 6 there.
        EXPECT_EQ(c.dayOfWeek - 1, st.wDayOfWeek);
        EXPECT_TRUE(CTime(st) == t);

        CString expected;
        expected.Format("%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                        c.second);
        EXPECT_STREQ(expected, t.Format("%Y-%m-%d %H:%M:%S"));
    }
}

// The C library's zone rules decide local time, as they do for MFC.
TEST(CTimeTest, LocalFormatFollowsTheTimeZone)
{
    _putenv("TZ=EST5");
    // The C library rereads TZ only here. EST5 is five hours behind UTC with no daylight saving,
    // so 13:37 becomes 08:37.
    _tzset();
    CTime t(kSaturday);
    EXPECT_STREQ("01/10/04, 08:37 AM", t.Format("%m/%d/%y, %I:%M %p"));
    EXPECT_EQ(8, t.GetHour());
    EXPECT_EQ(kSaturday, CTime(2004, 1, 10, 8, 37, 5).GetTime());
    // An empty value removes TZ, so later tests get the system's zone again. The checks above are
    // all EXPECTs, so a failed one still reaches this.
    _putenv("TZ=");
    _tzset();
}

TEST(CTimeTest, FileTimeIsTakenAsUtc)
{
    SYSTEMTIME utc = {2004, 1, 6, 10, 13, 37, 5, 0};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
    EXPECT_EQ(kSaturday, CTime(ft).GetTime());
}

TEST(CTimeTest, CurrentTimeIsTheSystemClock)
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULONGLONG ticks = ((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
    // FILETIME counts 100 ns steps from 1601: dividing by 10000000 gives seconds, and the
    // subtraction moves the start to 1970.
    __time64_t now = (__time64_t)(ticks / 10000000 - 11644473600ULL);
    __time64_t got = CTime::GetCurrentTime().GetTime();
    EXPECT_LE(now, got);
    EXPECT_GE(now + 2, got);
}

TEST(CTimeTest, ArithmeticAndComparisons)
{
    CTime start(kSaturday);
    // One day, 2 hours, 3 minutes and 4 seconds: 86400 + 7200 + 180 + 4 = 93784. GetTotalHours
    // gives 26, while GetHours gives the 2 left after whole days.
    CTime end = start + CTimeSpan(1, 2, 3, 4);
    CTimeSpan span = end - start;
    EXPECT_EQ(93784, span.GetTotalSeconds());
    EXPECT_EQ(1, span.GetDays());
    EXPECT_EQ(26, span.GetTotalHours());
    EXPECT_EQ(2, span.GetHours());
    EXPECT_EQ(3, span.GetMinutes());
    EXPECT_EQ(4, span.GetSeconds());
    EXPECT_TRUE(start < end);
    EXPECT_TRUE(end >= start);
    EXPECT_FALSE(start == end);
    end -= span;
    EXPECT_TRUE(start == end);
    EXPECT_TRUE(start - CTimeSpan(10) < start);
}

TEST(CTimeTest, TimeTheLibraryCannotShowFormatsAsNothing)
{
    CTime bad(-1);
    EXPECT_STREQ("", bad.Format("%H:%M"));
    EXPECT_STREQ("", bad.FormatGmt("%H:%M"));
    EXPECT_EQ(0, bad.GetYear());
    SYSTEMTIME st;
    EXPECT_FALSE(bad.GetAsSystemTime(st));
    CTime zero;
    EXPECT_EQ(0, zero.GetTime());
}

TEST(CTimeSpanTest, FormatsElapsedTimes)
{
    // 90061 seconds are 86400 + 3661, hence 1 day and 01:01:01. A code that the span does not
    // know, such as %x, stays in the text as written.
    const struct {
        __time64_t seconds;
        const char* format;
        const char* text;
    } cases[] = {
        {3725, "%H:%M:%S", "01:02:05"},
        {0, "%H:%M:%S", "00:00:00"},
        {90061, "%D days %H:%M:%S", "1 days 01:01:01"},
        {59, "%S%%", "59%"},
        {59, "%x", "%x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_STREQ(c.text, CTimeSpan(c.seconds).Format(c.format));
    }
}

TEST(CTimeTest, ArchiveKeepsTimesPast2038InFourBytes)
{
    const std::string path = TestPath("time.dat");
    // Above 0x7FFFFFFF but within four unsigned bytes. Loading must widen it without a sign, or
    // the time would come back negative.
    const __time64_t later = 0x90000000;  // 2046
    StoreTo(path, [&](CArchive& ar) {
        ar << CTime(later);
    });
    EXPECT_EQ((Bytes{0x00, 0x00, 0x00, 0x90}), ReadBytes(path));
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CTime back;
    ar >> back;
    EXPECT_EQ(later, back.GetTime());
    EXPECT_STREQ("2046-07-23 00:38:24", back.FormatGmt("%Y-%m-%d %H:%M:%S"));
    // The archive works through the file, so it closes first; the file must be closed before it
    // can be deleted.
    ar.Close();
    file.Close();
    DeleteFileA(path.c_str());
}

}  // namespace
