// The GPS settings dialog: the receiver's protocol, the display units,
// commands to the receiver and its answers.
#pragma once

#include <afxwin.h>

#include "DlgGps.h"
#include "resource.h"

class CDlgGpsSettings : public CDialog {
public:
    enum { IDD = IDD_GPS_SETTINGS };
    explicit CDlgGpsSettings(CWnd* pParent = NULL);

    void ShowProtocol(GpsPositionRecord record);
    void UpdateSettings(GpsTextRecord record);

    BOOL m_bAutoScroll = TRUE;
    BOOL m_bMetric = TRUE;
    CString m_strCommand;
    CString m_strProtocol;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSend();
    afx_msg void OnReset();
    afx_msg void OnListFocus();
    afx_msg void OnListBlur();
    afx_msg BOOL OnHelpInfo(HELPINFO* pInfo);
    DECLARE_MESSAGE_MAP()

    void ScrollToEnd();

private:
    void AddLine(LPCSTR lpszText);
};
