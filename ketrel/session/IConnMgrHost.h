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

    // Emergency mode, Mobile IP errors and provisioning results; a host
    // without the windows shows nothing and answers Cancel.
    virtual int ShowMessageBox(LPCSTR /*lpszText*/, LPCSTR /*lpszCaption*/, UINT /*nType*/) { return IDCANCEL; }
    // The main window, which shows the connection-error box on UM_CONNECT_ERROR.
    virtual HWND GetMainWnd() { return NULL; }
    virtual void PostConnectError(LPCSTR /*lpszText*/, UINT /*nIconFlags*/) {}
    // Pane mode 1 selects the data pane.
    virtual void SetPaneMode(int /*nMode*/) {}
    virtual void RepairConnectoids() {}
    virtual void CloseModemSession() {}
};
