// CTimeSpan: a signed number of seconds, shown as days, hours, minutes and
// seconds (an elapsed call time as "%H:%M:%S").
#include <afx.h>

// Folds days, hours, minutes and seconds into one signed count and writes it out through a small
// format language of its own. The 64-bit 24 widens the whole sum, so 25000 days, 2160000000
// seconds, does not overflow.
CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_timeSpan(nSecs + 60 * (nMins + 60 * (nHours + (__time64_t)24 * lDays)))
{
}

CString CTimeSpan::Format(LPCSTR pFormat) const
{
    CString result;
    if (!pFormat)
        return result;
    for (LPCSTR p = pFormat; *p; ++p) {
        // A lone '%' at the end is copied as it stands.
        if (*p != '%' || !p[1]) {
            result += *p;
            continue;
        }
        ++p;
        switch (*p) {
        case '%':
            result += '%';
            break;
        case 'D':
            result.AppendFormat("%lld", (long long)GetDays());
            break;
        case 'H':
            result.AppendFormat("%02ld", GetHours());
            break;
        case 'M':
            result.AppendFormat("%02ld", GetMinutes());
            break;
        case 'S':
            result.AppendFormat("%02ld", GetSeconds());
            break;
        // Unknown letters keep their '%', so "%d" comes out as "%d".
        default:
            result += '%';
            result += *p;
            break;
        }
    }
    return result;
}

CString CTimeSpan::Format(UINT nFormatID) const
{
    return Format(CString(MAKEINTRESOURCE(nFormatID)));
}
