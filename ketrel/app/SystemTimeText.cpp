// Locale formatting of SYSTEMTIME values; see SystemTimeText.h. The system
// refuses an invalid date, which then shows as nothing.
#include "SystemTimeText.h"

void FormatSystemTime(CString& strText, SYSTEMTIME time)
{
    strText.Empty();
    char date[128];
    char clock[128];
    if (!GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, NULL, date, sizeof(date)))
        return;
    if (!GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, NULL, clock, sizeof(clock)))
        return;
    strText = CString(date) + " " + clock;
}
