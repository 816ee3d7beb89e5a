// CTime: a point in time as seconds since 1970 UTC, shown in local time by
// the C library's rules, as MFC's is. A time the library cannot convert
// shows as nothing rather than as garbage.
#include <afx.h>

#include <cstring>

CTime PASCAL CTime::GetCurrentTime()
{
    return CTime(_time64(NULL));
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    struct tm local = {};
    local.tm_year = nYear - 1900;
    local.tm_mon = nMonth - 1;
    local.tm_mday = nDay;
    local.tm_hour = nHour;
    local.tm_min = nMin;
    local.tm_sec = nSec;
    local.tm_isdst = nDST;
    m_time = _mktime64(&local);
}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)
{
}

// A FILETIME is UTC; MFC goes through the local SYSTEMTIME, so do we.
CTime::CTime(const FILETIME& ft, int nDST) : m_time(-1)
{
    FILETIME local;
    SYSTEMTIME st;
    if (FileTimeToLocalFileTime(&ft, &local) && FileTimeToSystemTime(&local, &st))
        *this = CTime(st, nDST);
}

// Copies the C library's broken-down time out of its per-thread buffer.
static struct tm* CopyTm(const struct tm* result, struct tm* ptm)
{
    if (!ptm)
        return NULL;
    if (!result) {
        memset(ptm, 0, sizeof *ptm);
        return NULL;
    }
    *ptm = *result;
    return ptm;
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    return CopyTm(m_time >= 0 ? _gmtime64(&m_time) : NULL, ptm);
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    return CopyTm(m_time >= 0 ? _localtime64(&m_time) : NULL, ptm);
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    struct tm local;
    if (!GetLocalTm(&local))
        return false;
    st.wYear = (WORD)(local.tm_year + 1900);
    st.wMonth = (WORD)(local.tm_mon + 1);
    st.wDayOfWeek = (WORD)local.tm_wday;
    st.wDay = (WORD)local.tm_mday;
    st.wHour = (WORD)local.tm_hour;
    st.wMinute = (WORD)local.tm_min;
    st.wSecond = (WORD)local.tm_sec;
    st.wMilliseconds = 0;
    return true;
}

// One field of the local time plus an offset; 0 for a time that has none.
static int LocalField(const CTime& time, int tm::*field, int offset)
{
    struct tm local;
    return time.GetLocalTm(&local) ? local.*field + offset : 0;
}

int CTime::GetYear() const { return LocalField(*this, &tm::tm_year, 1900); }
int CTime::GetMonth() const { return LocalField(*this, &tm::tm_mon, 1); }
int CTime::GetDay() const { return LocalField(*this, &tm::tm_mday, 0); }
int CTime::GetHour() const { return LocalField(*this, &tm::tm_hour, 0); }
int CTime::GetMinute() const { return LocalField(*this, &tm::tm_min, 0); }
int CTime::GetSecond() const { return LocalField(*this, &tm::tm_sec, 0); }
int CTime::GetDayOfWeek() const { return LocalField(*this, &tm::tm_wday, 1); }

// strftime of a broken-down time into a CString, growing the room when the
// text does not fit; a format that gives nothing gives an empty string.
static CString FormatTm(const struct tm* ptm, LPCSTR pFormat)
{
    CString result;
    if (!ptm || !pFormat || !*pFormat)
        return result;
    for (int room = 128; room <= 8192; room *= 4) {
        LPSTR buffer = result.GetBuffer(room);
        size_t length = strftime(buffer, room, pFormat, ptm);
        result.ReleaseBuffer((int)length);
        if (length > 0)
            break;
    }
    return result;
}

CString CTime::Format(LPCSTR pFormat) const
{
    struct tm local;
    return FormatTm(GetLocalTm(&local), pFormat);
}

CString CTime::Format(UINT nFormatID) const
{
    return Format(CString(MAKEINTRESOURCE(nFormatID)));
}

CString CTime::FormatGmt(LPCSTR pFormat) const
{
    struct tm utc;
    return FormatTm(GetGmtTm(&utc), pFormat);
}

CString CTime::FormatGmt(UINT nFormatID) const
{
    return FormatGmt(CString(MAKEINTRESOURCE(nFormatID)));
}
