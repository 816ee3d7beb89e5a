// The main window's open views as the notification pump reaches them: the
// GPS windows, the external I/O, the Device Debug console and the firmware
// update. Records
// copied into posted messages come on the user-interface thread; the debug
// texts and firmware status codes come on the modem library's thread and go
// to their windows without waiting on this one.
#pragma once

#include "session/NotifSeams.h"

class CDlgKetrel;

class CMainWndViewsHost : public INotifViews {
public:
    explicit CMainWndViewsHost(CDlgKetrel* pDlg) : m_pDlg(pDlg) {}

    void UpdatePosition(const DWORD* pPosition) override;
    void UpdateGpsSettings(const DWORD* pSettings) override;
    void OnDigitalStatus(const DWORD* pStatus) override;
    void OnAnalogStatus(const DWORD* pStatus) override;
    void OnDebugText(LPCSTR lpszText, int nLength) override;
    void OnFwUpdateInfo(DWORD dwWord4, DWORD dwWord8) override;

private:
    CDlgKetrel* m_pDlg;
};
