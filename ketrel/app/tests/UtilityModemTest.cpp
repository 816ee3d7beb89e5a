// CUtility's helpers that ask the modem: the network time and the modem's
// own number in templates, against a simulated modem of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ModemTestSupport.h"
#include "Utility.h"

namespace {

// The opening bracket is part of the search, so a logged function whose name merely starts with
// the given one doesn't count as a call.
bool Called(CModemControl& control, const std::string& function)
{
    std::vector<std::string> log = control.Log();
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& line) { return line.find(function + "(") != std::string::npos; });
}

}  // namespace

// The rows with three and two ampersands show the order: "&m" counts before "&&". In "&&&m" the
// number takes the last "&m" and the remaining "&&" becomes "&". In "&&m" the same step leaves a
// lone "&", which is an error. The "m" must be lower case.
TEST(OwnNumber, TemplatesExpandTheNumberAndDoubledAmpersands)
{
    struct Row {
        const char* tmpl;
        BOOL result;
        const char* expanded;  // the result left as it was on failure
    } rows[] = {
        {"&m@mobile.example.net", TRUE, "2065550123@mobile.example.net"},
        {"*86&m", TRUE, "*862065550123"},
        {"&m&m", TRUE, "20655501232065550123"},
        {"a&&b&m", TRUE, "a&b2065550123"},
        {"no number", TRUE, "no number"},
        {"", TRUE, ""},
        {"a&b", FALSE, "unchanged"},
        {"&m&", FALSE, "unchanged"},
        {"&&&m", TRUE, "&2065550123"},
        {"&M", FALSE, "unchanged"},
        {"&&m", FALSE, "unchanged"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tmpl);
        CString result("unchanged");
        EXPECT_EQ(row.result, CUtility::ExpandOwnNumber(row.tmpl, result, "2065550123"));
        EXPECT_STREQ(row.expanded, result);
    }
    // The number put in is not searched for "&m" or "&".
    CString result;
    EXPECT_TRUE(CUtility::ExpandOwnNumber("&m!", result, "1&m&2"));
    EXPECT_STREQ("1&m&2!", result);
}

TEST(OwnNumber, WithoutAModemThereIsNoNumberToPutIn)
{
    CString result("unchanged");
    // No session is open here, so the empty number can't be filled in from a modem, and the
    // caller's text has to stay as it was.
    EXPECT_FALSE(CUtility::ExpandOwnNumber("&m@realm", result, ""));
    EXPECT_STREQ("unchanged", result);
}

TEST_F(ModemTest, OwnNumberIsReadFromTheModemWhenNoneIsGiven)
{
    OpenSession();
    CString result;
    EXPECT_TRUE(CUtility::ExpandOwnNumber("&m@realm", result, NULL));
    EXPECT_STREQ("2065550123@realm", result);

    // The failure is set for one call, so it hits the next request for the number and is then used
    // up.
    ASSERT_TRUE(Control().Fail("VyxGetPhoneNumber", VYX_RC_TIMEOUT, 1));
    // The expansion above has written to the text, so it is reset to show that a failed read
    // leaves it alone.
    result = "unchanged";
    EXPECT_FALSE(CUtility::ExpandOwnNumber("&m@realm", result, ""));
    EXPECT_STREQ("unchanged", result);
}

TEST_F(ModemTest, NetworkTimeComesOnlyWithService)
{
    OpenSession();
    ASSERT_TRUE(Control().Set("time.fixed", "2031-05-06 07:08:09"));
    SYSTEMTIME time;
    // Filling the structure with 0xFF makes the checks below prove that the call wrote each field,
    // including the milliseconds, which must be 0.
    memset(&time, 0xFF, sizeof(time));
    ASSERT_TRUE(CUtility::GetNetworkTime(&time));
    EXPECT_EQ(2031, time.wYear);
    EXPECT_EQ(5, time.wMonth);
    EXPECT_EQ(6, time.wDay);
    // SYSTEMTIME counts weekdays from Sunday as 0.
    EXPECT_EQ(2, time.wDayOfWeek);  // a Tuesday
    EXPECT_EQ(7, time.wHour);
    EXPECT_EQ(8, time.wMinute);
    EXPECT_EQ(9, time.wSecond);
    EXPECT_EQ(0, time.wMilliseconds);

    ASSERT_TRUE(Control().Set("radio.service", "0"));
    // The successful request above has logged its calls too. Clearing them lets the log show that
    // this time service was asked about and the clock was not.
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_FALSE(CUtility::GetNetworkTime(&time));
    EXPECT_TRUE(Called(Control(), "VyxGetServiceIndication"));
    EXPECT_FALSE(Called(Control(), "VyxGetSystemTime"));
}

TEST_F(ModemTest, NetworkTimeFailsWithTheModemsCalls)
{
    OpenSession();
    SYSTEMTIME time;
    ASSERT_TRUE(Control().Fail("VyxGetServiceIndication", VYX_RC_FAILED, 1));
    EXPECT_FALSE(CUtility::GetNetworkTime(&time));
    // The first failure is used up by now, so this request gets past the service check and fails
    // at the clock. The last request meets neither failure and succeeds.
    ASSERT_TRUE(Control().Fail("VyxGetSystemTime", VYX_RC_FAILED, 1));
    EXPECT_FALSE(CUtility::GetNetworkTime(&time));
    EXPECT_TRUE(CUtility::GetNetworkTime(&time));
}
