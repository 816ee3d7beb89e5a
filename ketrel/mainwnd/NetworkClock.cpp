/*
 * Checks a network time against the compile date by calendar day, and remembers in s_bRefused
 * whether a refusal was already reported in this run.
 */
#include "NetworkClock.h"

#include <stdio.h>
#include <string.h>

bool CNetworkClock::s_bRefused = false;

SYSTEMTIME CNetworkClock::BuildDate()
{
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* date = __DATE__;  // "Mmm dd yyyy"
    SYSTEMTIME build;
    memset(&build, 0, sizeof build);
    char month[4] = "";
    int day = 0, year = 0;
    if (sscanf(date, "%3s %d %d", month, &day, &year) == 3) {
        const char* found = strstr(kMonths, month);
        // The offset into the packed names gives the month: "Mar" is found at 6, so 6 / 3 + 1 is
        // 3.
        build.wMonth = found ? (WORD)((found - kMonths) / 3 + 1) : 1;
        build.wDay = (WORD)day;
        build.wYear = (WORD)year;
    }
    return build;
}

bool CNetworkClock::IsAcceptable(const SYSTEMTIME& time, const SYSTEMTIME& build)
{
    if (time.wYear != build.wYear)
        return time.wYear > build.wYear;
    if (time.wMonth != build.wMonth)
        return time.wMonth > build.wMonth;
    // The build day itself passes, whatever the hour.
    return time.wDay >= build.wDay;
}

bool CNetworkClock::FirstPrivilegeRefusal()
{
    if (s_bRefused)
        return false;
    s_bRefused = true;
    return true;
}
