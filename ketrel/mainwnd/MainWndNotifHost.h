// The main window as the notification pump reaches it: the display calls
// go to the status display, the strip and the panel through the main
// window; the session calls to the main window's session opening; new
// messages to the Inbox. Made at session open, handed back before the
// main window goes.
#pragma once

#include "session/NotifSeams.h"

class CDlgKetrel;

class CMainWndNotifHost : public INotifMainWindow, public INotifMessaging {
public:
    explicit CMainWndNotifHost(CDlgKetrel* pDlg) : m_pDlg(pDlg) {}

    void UpdateRssi() override;
    void UpdateRoaming() override;
    void Update1xIndicator() override;
    void RepaintStatus() override;
    void SetTimeFromNetwork() override;
    void SetIndicator(DWORD dwMask, BOOL bOn) override;
    void UpdateCompression() override;
    void UpdateGps(const DWORD* pPosition) override;
    void UpdatePowerOffWarning(const DWORD* pWarning) override;

    BOOL IsDunInitPending() override;
    void ReadModemState(int nReason) override;
    void CloseModemSession() override;
    void ResetHeartbeat() override;
    int ShowMessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) override;
    void EndZjConnecting() override;

    void UpdateDataPane(int nButton, BOOL bEnable, BOOL bFlag) override;
    void ShowTimedMessage(LPCSTR lpszText, int nMode, DWORD dwDuration) override;
    void ClearTimedMessage(BOOL bForced) override;

    void GetNewSMS() override;

private:
    CDlgKetrel* m_pDlg;
};
