// The main window as the connection manager and its call objects reach it:
// menus, heartbeat, scratch pad, status display, the compression client and
// the call log, the data and voice panes, and the provisioning helper.
#pragma once

#include "session/IConnMgrHost.h"

class CDlgKetrel;

class CMainWndConnHost : public IConnMgrHost {
public:
    explicit CMainWndConnHost(CDlgKetrel* pDlg) : m_pDlg(pDlg), m_bNoAutoFlag(0), m_bNoSecondFlag(0), m_bSwitchFlag(false) {}

    void UpdateMenus() override;
    void ResetHeartbeat() override;
    void ShowScratchPad(int nFlag) override;
    void SetViewMode(int nMode) override;
    void SetSwitchFlag(BOOL bSet) override;

    HWND GetStatusDisplayWnd() override;
    void ShowTimedMessage(LPCSTR lpszText, int nMode, DWORD dwDuration) override;
    void ShowLargeMessage(LPCSTR lpszText, int nMode, DWORD dwDuration) override;
    void ClearTimedMessage(BOOL bForced) override;

    void UpdateDataPane(int nButton, BOOL bEnable, BOOL bFlag) override;
    void FillConnectionList(LPCSTR lpszSelect) override;
    BYTE& DataPaneAutoFlag() override;
    BYTE& DataPaneSecondFlag() override;
    void SetPaneMode(int nMode) override;
    void EnableConnect(BOOL bEnable) override;
    void ShowVoiceKey(char ch) override;

    // The provisioning helper of the main window.
    BOOL IsIotaSessionActive() override;
    BOOL IsIotaCallPending() override;
    BOOL IsIotaPending() override;
    void SetIotaSessionEnded() override;
    void IotaTick() override;
    BOOL IsIotaDataCallBusy() override;
    void DeferVoiceCall(LPCSTR lpszNumber, LPCSTR lpszName) override;
    void TerminateIota() override;
    void SetIotaWaitForCallInit() override;
    BOOL CheckIotaProfile() override;
    void DeferIotaDataCall(LPCSTR lpszEntry, LPCSTR lpszNumber) override;
    void LaunchIota() override;
    void SetIotaSessionConnected() override;
    void RestoreIotaActiveProfile() override;

    void ClearYmrCredentials() override;
    BOOL AskMobileIpPassword(BOOL bAutoConnected) override;
    void SetCompressionActive(BOOL bActive, int nKind, LPCSTR lpszEntry) override;
    void AddCallLogEntry(const CallLogRecord& record) override;

    void ShowCallMessage(LPCSTR lpszText, BYTE bBringForward, int nPaneMode) override;
    void DisplayMIPError() override;

    // Voice calls, the periodic check, data calls and the provisioning
    // results: the main window's side of each.
    void CloseModelessDialogs() override;
    void UpdateCompression() override;
    void UpdateMipList() override;
    void SetZjConnecting() override;
    int ShowMessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) override;
    void ShowMessageBox(LPCSTR lpszText) override;
    void PostConnectError(LPCSTR lpszText, UINT nIconFlags) override;
    void QueryEndSession() override;
    HWND GetMainWnd() override;
    void RepairConnectoids() override;
    void CloseModemSession() override;
    BOOL IsUpdateDownloadOpen() override;
    void StartUpdateCheck() override;

private:
    CDlgKetrel* m_pDlg;
    // The two flags while the main window has no pane host.
    BYTE m_bNoAutoFlag;
    BYTE m_bNoSecondFlag;
    // The vehicle modem's switch mode is 0; the menus will read it.
    bool m_bSwitchFlag;
};
