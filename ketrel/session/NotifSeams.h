// What the notification pump reaches of the connection manager and of the
// windows of the main window, messaging and maintenance areas. Each owner
// hands the pump its side while it exists and takes it back (NULL) before
// it goes; tests hand in recorders. Members marked "library thread" run on
// the modem library's thread, everything else on the user-interface thread.
#pragma once

#include <windows.h>

// The connection manager as the pump sees it: its status values, written
// only on the user-interface thread, and its call-notification handler.
class INotifConnMgr {
public:
    virtual ~INotifConnMgr() {}

    // Library thread: a call notification (ids 9 to 16, 34, 38, 48, and 65
    // rewritten to 15). The record is valid only during the call.
    virtual void OnModemCallNotification(const DWORD* pRecord) = 0;
    // Library thread too: the manager's hidden window, for posted messages.
    virtual HWND GetWindow() = 0;

    virtual void SetRssi(int nDbm) = 0;
    virtual void SetInService(BOOL bOn) = 0;
    virtual int GetRoaming() = 0;
    virtual void SetRoaming(int nRoaming) = 0;
    virtual void SetV42bis(BOOL bOn) = 0;
    // The cached base-station revision, -1 when unknown.
    virtual int GetPrevRevision() = 0;
    virtual void SetPrev(int nPrev) = 0;
    virtual void SetE911Mode(BOOL bOn) = 0;
    virtual void SetPacketZone(int nZone) = 0;
    virtual void SetPowerSave(BOOL bOn) = 0;
    virtual void SetCompressionOn(BOOL bOn) = 0;
    virtual void SetZjConnected(BOOL bOn) = 0;
    virtual void SetZjRadioDisconnected(BOOL bOn) = 0;
    virtual void SetDormant(BOOL bOn) = 0;
    virtual void SetZjFirstPass(BOOL bOn) = 0;
    virtual void EnableAutoConnect(BOOL bEnable) = 0;
};

// The connection manager's data-call starts that the vehicle modem's
// connect report leads to.
class INotifDataCalls {
public:
    virtual ~INotifDataCalls() {}
    virtual BOOL DataCall_Start(LPCSTR lpszEntry, LPCSTR lpszNumber, BYTE bUser, BYTE bForce) = 0;
    virtual void SyncZJNDISDataConnection() = 0;
};

// The main window with its status display, signal panel, indicator strip
// and data pane.
class INotifMainWindow {
public:
    virtual ~INotifMainWindow() {}

    virtual void UpdateRssi() = 0;
    virtual void UpdateRoaming() = 0;
    virtual void Update1xIndicator() = 0;
    // Marks the status display for repaint.
    virtual void RepaintStatus() = 0;
    virtual void SetTimeFromNetwork() = 0;
    virtual void SetIndicator(DWORD dwMask, BOOL bOn) = 0;
    virtual void UpdateCompression() = 0;
    virtual void UpdateGps(const DWORD* pPosition) = 0;
    virtual void UpdatePowerOffWarning(const DWORD* pWarning) = 0;

    // The dial-up initialisation of the session opening is still pending.
    virtual BOOL IsDunInitPending() = 0;
    virtual void ReadModemState(int nReason) = 0;
    virtual void CloseModemSession() = 0;
    virtual void ResetHeartbeat() = 0;
    virtual int ShowMessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) = 0;
    // Clears the vehicle-modem connecting flag and refreshes the menus.
    virtual void EndZjConnecting() = 0;

    virtual void UpdateDataPane(int nButton, BOOL bEnable, BOOL bFlag) = 0;
    // Mode 0 or 1: timed from now; 2: until replaced.
    virtual void ShowTimedMessage(LPCSTR lpszText, int nMode, DWORD dwDuration) = 0;
    virtual void ClearTimedMessage(BOOL bForced) = 0;
};

// The SMS inbox.
class INotifMessaging {
public:
    virtual ~INotifMessaging() {}
    virtual void GetNewSMS() = 0;
};

// The open GPS, external I/O, Modem Debug and firmware-update windows; each
// call does nothing when its window is not open.
class INotifViews {
public:
    virtual ~INotifViews() {}

    virtual void UpdatePosition(const DWORD* pPosition) = 0;
    virtual void UpdateGpsSettings(const DWORD* pSettings) = 0;
    virtual void OnDigitalStatus(const DWORD* pStatus) = 0;
    virtual void OnAnalogStatus(const DWORD* pStatus) = 0;
    // Library thread: the device's debug text and the firmware download's
    // progress go straight to their windows.
    virtual void OnDebugText(LPCSTR lpszText, int nLength) = 0;
    virtual void OnFwUpdateInfo(DWORD dwWord4, DWORD dwWord8) = 0;
};
