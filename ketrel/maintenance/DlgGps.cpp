// The GPS position window. The fields are formatted by static functions, so
// that what a record shows is decided without a window.
#include "DlgGps.h"

#include "RegNames.h"
#include "SystemTimeText.h"
#include "Utility.h"
#include "VyxUtility.h"

namespace {

// The record's hemisphere word is an index into this table: 0 gives N, 3 gives W, 5 gives a minus.
// Latitude and longitude share the table, so its order must stay as it is.
const char kHemispheres[] = "NSEW+-";
const char kSigns[] = "+-";
const char kDegree = '\xB0';

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

// A letter of the table, or none for an index outside it.
bool TableLetter(LPCSTR lpszTable, DWORD dwIndex, char& ch)
{
    // strlen leaves out the ending zero, so the last good index of the six hemisphere letters is
    // 5. The index is unsigned, so one test covers both ends. On false ch is left unset and must
    // not be read.
    if (dwIndex >= strlen(lpszTable))
        return false;
    ch = lpszTable[dwIndex];
    return true;
}

// Only the low byte of the valid word decides whether there is a fix; the other bits are ignored.
// Numbers are not padded: index 0 with 47, 5, 9 and 3 tenths reads N 47° 5' 9.3".
CString FormatAngle(DWORD dwValid, DWORD dwHemisphere, DWORD dwDegrees, DWORD dwMinutes, DWORD dwSeconds,
                    DWORD dwTenths)
{
    CString text;
    char ch;
    if ((dwValid & 0xFF) && TableLetter(kHemispheres, dwHemisphere, ch))
        text.Format("%c %d%c %d' %d.%d\"", ch, (int)dwDegrees, kDegree, (int)dwMinutes, (int)dwSeconds,
                    (int)dwTenths);
    return text;
}

}  // namespace

// Callers must set bMetric beforehand, as it is left alone when the key does not open. Any stored
// value other than 0 counts as metric.
void ReadGpsMetricSetting(BOOL& bMetric)
{
    CString path = CUtility::BuildRegistryPath(FALSE, kRegGps);
    CVyxRegistry reg;
    if (path.IsEmpty() || !reg.Connect(HKEY_LOCAL_MACHINE) || !reg.Open(path, CVyxRegistry::permissionRead))
        return;
    DWORD dwValue = 1;
    bMetric = reg.GetValue(kRegDisplayInMetric, dwValue) ? dwValue != 0 : TRUE;
    reg.Close();
}

BEGIN_MESSAGE_MAP(CDlgGps, CDialog)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CDlgGps::CDlgGps(CWnd* pParent) : CDialog(IDD, pParent) {}

// OK and Cancel only hide this window, so it stays alive and UpdatePosition goes on filling it
// while it is out of sight.
BOOL CDlgGps::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_bModeless = true;
    return CDialog::Create(nIDTemplate, pParentWnd);
}

BOOL CDlgGps::OnHelpInfo(HELPINFO*)
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(IDD, TRUE);
    return TRUE;
}

// The factor is scaled by ten million, and half of that is added before dividing to round. 1000
// (100.0 m) becomes 3281 (328.1 ft). The product needs 64 bits: from 131 tenths on it no longer
// fits in 32.
DWORD CDlgGps::ConvertAltitude(DWORD dwTenthsOfMeters)
{
    // 1 m = 3.2808399 ft.
    return (DWORD)(((unsigned long long)dwTenthsOfMeters * 32808399ull + 5000000ull) / 10000000ull);
}

// Works as ConvertAltitude does, with a scale of a hundred million: 1000 (100.0 km/h) becomes 621
// (62.1 mph).
DWORD CDlgGps::ConvertVelocity(DWORD dwTenthsOfKmh)
{
    // 1 km/h = 0.62137119 mph.
    return (DWORD)(((unsigned long long)dwTenthsOfKmh * 62137119ull + 50000000ull) / 100000000ull);
}

CString CDlgGps::FormatLatitude(const GpsPositionRecord& r)
{
    return FormatAngle(r.dwLatValid, r.dwLatHemisphere, r.dwLatDegrees, r.dwLatMinutes, r.dwLatSeconds,
                       r.dwLatTenths);
}

CString CDlgGps::FormatLongitude(const GpsPositionRecord& r)
{
    return FormatAngle(r.dwLonValid, r.dwLonHemisphere, r.dwLonDegrees, r.dwLonMinutes, r.dwLonSeconds,
                       r.dwLonTenths);
}

CString CDlgGps::FormatAltitude(const GpsPositionRecord& r, BOOL bMetric)
{
    CString text;
    char ch;
    if (!(r.dwAltValid & 0xFF) || !TableLetter(kSigns, r.dwAltSign, ch))
        return text;
    // Whole meters and tenths are joined before the conversion so that it rounds only once. The
    // sign is kept apart, so heights below zero convert by size alone: sign index 1 with 12 m and
    // 3 tenths is 123, shown as - 12.3 in meters or - 40.4 in feet.
    DWORD dwTenths = r.dwAltMeters * 10 + r.dwAltTenths;
    if (!bMetric)
        dwTenths = ConvertAltitude(dwTenths);
    text.Format("%c %d.%d %s", ch, (int)(dwTenths / 10), (int)(dwTenths % 10),
                (LPCSTR)LoadText(bMetric ? IDS_GPS_METERS : IDS_GPS_FEET));
    return text;
}

CString CDlgGps::FormatVelocity(const GpsPositionRecord& r, BOOL bMetric)
{
    CString text;
    if (!(r.dwVelValid & 0xFF))
        return text;
    DWORD dwTenths = r.dwVelKmh * 10 + r.dwVelTenths;
    if (!bMetric)
        dwTenths = ConvertVelocity(dwTenths);
    text.Format("%d.%d %s", (int)(dwTenths / 10), (int)(dwTenths % 10),
                (LPCSTR)LoadText(bMetric ? IDS_GPS_KMH : IDS_GPS_MPH));
    return text;
}

CString CDlgGps::FormatHeading(const GpsPositionRecord& r)
{
    CString text;
    if (r.dwHeadingValid & 0xFF)
        text.Format("%d%c ", (int)r.dwHeading, kDegree);
    return text;
}

void CDlgGps::FormatTimes(const GpsPositionRecord& r, CString& strUtc, CString& strLocal)
{
    // Both texts are emptied first, so a record without a valid time also clears what the caller
    // held from an earlier fix.
    strUtc.Empty();
    strLocal.Empty();
    if (!(r.dwTimeValid & 0xFF))
        return;
    SYSTEMTIME utc = {};
    utc.wYear = (WORD)r.dwYear;
    utc.wMonth = (WORD)r.dwMonth;
    utc.wDay = (WORD)r.dwDay;
    utc.wHour = (WORD)r.dwHour;
    utc.wMinute = (WORD)r.dwMinute;
    utc.wSecond = (WORD)r.dwSecond;
    FormatSystemTime(strUtc, utc);
    TIME_ZONE_INFORMATION zone;
    ::GetTimeZoneInformation(&zone);
    SYSTEMTIME local;
    // The rules of the computer's time zone are applied for the date of the fix, not for today. If
    // the conversion fails, the UTC text stands and the local one stays empty.
    if (::SystemTimeToTzSpecificLocalTime(&zone, &utc, &local))
        FormatSystemTime(strLocal, local);
}

void CDlgGps::UpdatePosition(GpsPositionRecord record)
{
    // Read anew for each record, so units changed in the settings dialog take effect with the next
    // fix.
    ReadGpsMetricSetting(m_bMetric);
    m_strLatitude = FormatLatitude(record);
    m_strLongitude = FormatLongitude(record);
    m_strAltitude = FormatAltitude(record, m_bMetric);
    m_strVelocity = FormatVelocity(record, m_bMetric);
    m_strHeading = FormatHeading(record);
    FormatTimes(record, m_strUtcTime, m_strLocalTime);
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(IDC_GPS_ALTITUDE, m_strAltitude);
    SetDlgItemText(IDC_GPS_HEADING, m_strHeading);
    SetDlgItemText(IDC_GPS_LATITUDE, m_strLatitude);
    SetDlgItemText(IDC_GPS_LONGITUDE, m_strLongitude);
    SetDlgItemText(IDC_GPS_LOCAL_TIME, m_strLocalTime);
    SetDlgItemText(IDC_GPS_UTC_TIME, m_strUtcTime);
    SetDlgItemText(IDC_GPS_VELOCITY, m_strVelocity);
}
