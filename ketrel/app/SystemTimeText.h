// A SYSTEMTIME as the user reads dates and times: the locale's short date,
// a blank and the locale's time. The GPS window and the program's file time
// on the About page show times this way.
#pragma once

#include <afx.h>

// Empty when the time is not a valid date (any year the system can show
// from 1601 on is fine).
void FormatSystemTime(CString& strText, SYSTEMTIME time);
