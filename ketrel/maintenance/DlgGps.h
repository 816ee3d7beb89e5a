// The GPS position window of the vehicle modem: the last fix the modem
// reported, in metric or imperial units as the GPS settings chose.
#pragma once

#include <afxwin.h>

#include "resource.h"

// A position record as notification 53 carries it, word by word.
struct GpsPositionRecord {
    DWORD dwUnused0[2];
    DWORD dwProtocol;  // 0 TAIP, 1 NMEA, 2 TSIP
    DWORD dwUnused3;
    DWORD dwLatValid, dwLatHemisphere, dwLatDegrees, dwLatMinutes, dwLatSeconds, dwLatTenths;
    DWORD dwLonValid, dwLonHemisphere, dwLonDegrees, dwLonMinutes, dwLonSeconds, dwLonTenths;
    DWORD dwAltValid, dwAltSign, dwAltMeters, dwAltTenths;
    DWORD dwVelValid, dwVelKmh, dwVelTenths;
    DWORD dwHeadingValid, dwHeading;
    DWORD dwUnused25[3];
    DWORD dwTimeValid, dwHour, dwMinute, dwSecond, dwDay, dwMonth, dwYear;
};
static_assert(sizeof(GpsPositionRecord) == 35 * 4, "35 words");

// A line for or from the GPS receiver, as notification 56 carries it.
struct GpsTextRecord {
    DWORD dwSize;  // 136
    char szText[132];
};
static_assert(sizeof(GpsTextRecord) == 136, "size word and a 132-byte text");

// Reads "DisplayInMetric": a key that does not open keeps the flag as it is,
// a value that cannot be read means metric.
void ReadGpsMetricSetting(BOOL& bMetric);

class CDlgGps : public CDialog {
public:
    enum { IDD = IDD_GPS };
    explicit CDlgGps(CWnd* pParent = NULL);

    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL) override;
    void UpdatePosition(GpsPositionRecord record);

    // The texts of one record's fields; empty when a field is not valid.
    static CString FormatLatitude(const GpsPositionRecord& record);
    static CString FormatLongitude(const GpsPositionRecord& record);
    static CString FormatAltitude(const GpsPositionRecord& record, BOOL bMetric);
    static CString FormatVelocity(const GpsPositionRecord& record, BOOL bMetric);
    static CString FormatHeading(const GpsPositionRecord& record);
    // UTC and local time of the fix.
    static void FormatTimes(const GpsPositionRecord& record, CString& strUtc, CString& strLocal);
    // Meters and km/h in tenths to feet and mph in tenths, rounded to the
    // nearest tenth.
    static DWORD ConvertAltitude(DWORD dwTenthsOfMeters);
    static DWORD ConvertVelocity(DWORD dwTenthsOfKmh);

    CString m_strAltitude;
    CString m_strHeading;
    CString m_strLatitude;
    CString m_strLongitude;
    CString m_strLocalTime;
    CString m_strUtcTime;
    CString m_strVelocity;
    BOOL m_bMetric = TRUE;

protected:
    void OnOK() override { ShowWindow(SW_HIDE); }
    void OnCancel() override { ShowWindow(SW_HIDE); }
    afx_msg BOOL OnHelpInfo(HELPINFO* pInfo);
    DECLARE_MESSAGE_MAP()

private:
    bool m_bModeless = false;
};
