// The GPS settings dialog's handlers. Only TAIP takes commands from here.
#include "DlgGpsSettings.h"

#include "RegNames.h"
#include "Utility.h"
#include "VyxCdma1x.h"
#include "VyxUtility.h"

namespace {

// With its ending zero a command of this length exactly fills the 132 bytes of GpsTextRecord's
// text.
const int kCommandMax = 131;

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

DWORD ModemTimeout()
{
    return CUtility::GetModemTimeout();
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgGpsSettings, CDialog)
    ON_BN_CLICKED(IDC_GPSSET_SEND, OnSend)
    ON_BN_CLICKED(IDC_GPSSET_RESET, OnReset)
    ON_LBN_SETFOCUS(IDC_GPSSET_LIST, OnListFocus)
    ON_LBN_KILLFOCUS(IDC_GPSSET_LIST, OnListBlur)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CDlgGpsSettings::CDlgGpsSettings(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CDlgGpsSettings::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Set first because ReadGpsMetricSetting leaves the flag as it is when the key does not open.
    m_bMetric = TRUE;
    ReadGpsMetricSetting(m_bMetric);
    // The order of the two entries matters: index 0 is metric and 1 imperial, and OnOK reads the
    // choice back by index.
    HWND hUnits = ::GetDlgItem(m_hWnd, IDC_GPSSET_UNITS);
    ::SendMessageA(hUnits, CB_RESETCONTENT, 0, 0);
    ::SendMessageA(hUnits, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)LoadText(IDS_GPS_UNITS_METRIC));
    ::SendMessageA(hUnits, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)LoadText(IDS_GPS_UNITS_IMPERIAL));
    ::SendMessageA(hUnits, CB_SETCURSEL, m_bMetric ? 0 : 1, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_GPSSET_COMMAND, EM_LIMITTEXT, kCommandMax, 0);
    return TRUE;
}

BOOL CDlgGpsSettings::OnHelpInfo(HELPINFO*)
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(IDD, TRUE);
    return TRUE;
}

void CDlgGpsSettings::ShowProtocol(GpsPositionRecord record)
{
    static const UINT kNames[] = {IDS_GPS_TAIP, IDS_GPS_NMEA, IDS_GPS_TSIP};
    // The range test comes before the table is read, so a protocol word of 3 or more shows the
    // unknown text. Such a word also disables the command field and the send button below, as NMEA
    // and TSIP do; the reset button is not touched.
    m_strProtocol = LoadText(record.dwProtocol < 3 ? kNames[record.dwProtocol] : IDS_GPS_UNKNOWN_PROTOCOL);
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(IDC_GPSSET_PROTOCOL, m_strProtocol);
    BOOL bTaip = record.dwProtocol == 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_GPSSET_COMMAND), bTaip);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_GPSSET_SEND), bTaip);
    ScrollToEnd();
}

void CDlgGpsSettings::UpdateSettings(GpsTextRecord record)
{
    // The text may fill all its bytes without an ending zero, and the list box needs one. The
    // record came by value, so only this copy is changed.
    record.szText[sizeof record.szText - 1] = '\0';
    AddLine(record.szText);
}

void CDlgGpsSettings::AddLine(LPCSTR lpszText)
{
    if (GetSafeHwnd())
        ::SendDlgItemMessageA(m_hWnd, IDC_GPSSET_LIST, LB_ADDSTRING, 0, (LPARAM)lpszText);
    ScrollToEnd();
}

// Selecting the last line makes the list box scroll to it. While the list has the focus,
// OnListFocus has turned this off, so new lines do not move the user's selection; OnListBlur turns
// it on again. An empty list, or an error count of -1, selects nothing.
void CDlgGpsSettings::ScrollToEnd()
{
    if (!m_bAutoScroll || !GetSafeHwnd())
        return;
    HWND hList = ::GetDlgItem(m_hWnd, IDC_GPSSET_LIST);
    LRESULT nCount = ::SendMessageA(hList, LB_GETCOUNT, 0, 0);
    if (nCount > 0)
        ::SendMessageA(hList, LB_SETCURSEL, nCount - 1, 0);
}

void CDlgGpsSettings::OnListFocus()
{
    m_bAutoScroll = FALSE;
}

void CDlgGpsSettings::OnListBlur()
{
    m_bAutoScroll = TRUE;
}

void CDlgGpsSettings::OnSend()
{
    GetDlgItemText(IDC_GPSSET_COMMAND, m_strCommand);
    GpsTextRecord record = {};
    record.dwSize = sizeof record;
    // Copies at most 131 characters and always ends the text; the bytes after it stay zero from
    // the initialization. The line added to the list on success comes from this record, so it
    // shows the command as cut, not as typed.
    lstrcpynA(record.szText, m_strCommand, kCommandMax + 1);
    VYX_GPS_TEXT command;
    static_assert(sizeof command == sizeof record, "the library's record");
    memcpy(&command, &record, sizeof command);
    if (VyxSetGPSCommand(command, ModemTimeout()) == VYX_RC_OK)
        AddLine(record.szText);
    else
        AddLine(LoadText(IDS_GPS_COMMAND_FAILED));
}

void CDlgGpsSettings::OnReset()
{
    AddLine(LoadText(VyxSetGpsReset(ModemTimeout()) == VYX_RC_OK ? IDS_GPS_RESETTING : IDS_GPS_RESET_FAILED));
}

// The units box is read only here, so leaving by Cancel keeps the stored setting. Commands sent
// and resets made before that are not undone. If the key does not open, nothing is stored and the
// dialog still closes.
void CDlgGpsSettings::OnOK()
{
    m_bMetric = ::SendDlgItemMessageA(m_hWnd, IDC_GPSSET_UNITS, CB_GETCURSEL, 0, 0) == 0;
    CString path = CUtility::BuildRegistryPath(FALSE, kRegGps);
    CVyxRegistry reg;
    if (!path.IsEmpty() && reg.Connect(HKEY_LOCAL_MACHINE) && reg.Open(path, CVyxRegistry::permissionAllAccess)) {
        reg.SetValue(kRegDisplayInMetric, (DWORD)(m_bMetric ? 1 : 0));
        reg.Close();
    }
    EndDialog(IDOK);
}
