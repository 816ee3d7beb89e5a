// What the connection manager and its call objects ask of the windows
// around them: the main window, its status display and panes, and the
// provisioning and remote-access helpers. The main window fills it in;
// tests pass their own, so the manager runs without any of them.
#pragma once

#include <afx.h>

struct CallLogRecord;

class IConnMgrHost {
public:
    virtual ~IConnMgrHost() {}

    // Main window.
    virtual void UpdateMenus() = 0;
    virtual void ResetHeartbeat() = 0;
    virtual void ShowScratchPad(int nFlag) = 0;
    virtual void SetViewMode(int nMode) = 0;
    // Set while the vehicle modem's switch mode is 0; the menus depend on it.
    virtual void SetSwitchFlag(BOOL bSet) = 0;

    // Status display: its window receives UM_STATECHANGED (NULL: none yet).
    virtual HWND GetStatusDisplayWnd() = 0;
    virtual void ShowTimedMessage(LPCSTR lpszText, int nMode, DWORD dwDuration) = 0;
    // The same in the large layout, text from the top.
    virtual void ShowLargeMessage(LPCSTR lpszText, int nMode, DWORD dwDuration) = 0;
    virtual void ClearTimedMessage(BOOL bForced) = 0;

    // Data pane and the pane host's two data-pane flags.
    virtual void UpdateDataPane(int nButton, BOOL bEnable, BOOL bFlag) = 0;
    virtual void FillConnectionList(LPCSTR lpszSelect) = 0;
    virtual BYTE& DataPaneAutoFlag() = 0;
    virtual BYTE& DataPaneSecondFlag() = 0;

    // Over-the-air provisioning helper.
    virtual BOOL IsIotaSessionActive() = 0;
    virtual BOOL IsIotaCallPending() = 0;
    virtual BOOL IsIotaPending() = 0;
    virtual void SetIotaSessionEnded() = 0;

    // Remote-access credentials of the active Mobile IP profile.
    virtual void ClearYmrCredentials() = 0;
    // The compression client: a connection came up (bActive) or went down.
    virtual void SetCompressionActive(BOOL bActive, int nKind, LPCSTR lpszEntry) = 0;
    // The application's call log (it adds nothing while the carrier keeps
    // the call log off).
    virtual void AddCallLogEntry(const CallLogRecord& record) = 0;

    // The boxes a finished data call may show: the lost-connection message
    // (with its redial) and the modem's Mobile IP error.
    virtual void ShowCallMessage(LPCSTR lpszText, BYTE bBringForward, int nPaneMode) = 0;
    virtual void DisplayMIPError() = 0;

    // What voice calls, the periodic check and a data call's start and end
    // ask besides. The windows behind them may not exist yet, so by default
    // they do nothing and the provisioning helper runs no session; the boxes
    // are the real ones.
    virtual void CloseModelessDialogs() {}
    virtual void QueryEndSession() {}
    // Pane host (1 data pane, 2 voice pane), the data pane's Connect
    // buttons, and the voice pane's key display.
    virtual void SetPaneMode(int /*nMode*/) {}
    virtual void EnableConnect(BOOL /*bEnable*/) {}
    virtual void ShowVoiceKey(char) {}
    // Indicator strip: the compression icon follows the manager's flag.
    virtual void UpdateCompression() {}
    virtual void UpdateMipList() {}
    // Sets the main window's vehicle-modem connecting flag.
    virtual void SetZjConnecting() {}
    // Over-the-air provisioning helper.
    virtual void IotaTick() {}
    virtual BOOL IsIotaDataCallBusy() { return FALSE; }
    virtual void DeferVoiceCall(LPCSTR, LPCSTR) {}
    virtual void TerminateIota() {}
    virtual void SetIotaWaitForCallInit() {}
    virtual BOOL CheckIotaProfile() { return TRUE; }
    virtual void DeferIotaDataCall(LPCSTR /*lpszEntry*/, LPCSTR /*lpszNumber*/) {}
    virtual void LaunchIota() {}
    virtual void SetIotaSessionConnected() {}
    virtual void RestoreIotaActiveProfile() {}
    // The Mobile IP session password of the active profile, asked when the
    // modem has none; FALSE when the user cancelled.
    virtual BOOL AskMobileIpPassword(BOOL /*bAutoConnected*/) { return TRUE; }
    // The main window's start-up is done; its debug switch is on.
    virtual BOOL IsStartupDone();
    virtual BOOL IsDebugSwitchOn();
    // A box with the application's title and OK.
    virtual void ShowMessageBox(LPCSTR lpszText);
    // The "Warning" box (caption, heading, message); pnShowPref is the
    // preference its "Do not show this warning again." box clears, or NULL.
    // FALSE when the user cancelled.
    virtual BOOL ConfirmWarning(UINT nCaptionId, UINT nHeadingId, LPCSTR lpszText, int* pnShowPref);
    // The "Enter Password" box for a dial-up entry; FALSE when cancelled.
    virtual BOOL AskDunPassword(LPCSTR lpszPrompt, LPCSTR lpszUserName, CString& strPassword, BOOL& bSave);
    // Emergency mode, Mobile IP errors and provisioning results; a host
    // without the windows shows nothing and answers Cancel.
    virtual int ShowMessageBox(LPCSTR /*lpszText*/, LPCSTR /*lpszCaption*/, UINT /*nType*/) { return IDCANCEL; }
    // The main window, which shows the connection-error box on UM_CONNECT_ERROR.
    virtual HWND GetMainWnd() { return NULL; }
    virtual void PostConnectError(LPCSTR /*lpszText*/, UINT /*nIconFlags*/) {}
    virtual void RepairConnectoids() {}
    virtual void CloseModemSession() {}
    // The software update: whether its download window is open, and the
    // automatic check that a data connection starts.
    virtual BOOL IsUpdateDownloadOpen() { return FALSE; }
    virtual void StartUpdateCheck() {}
};
