// The over-the-air provisioning session that the main window holds: it
// brings up the provisioning data call through the connection manager,
// starts the provisioning library over it, reacts to the library's
// messages, defers the user's calls while it runs and puts the modem's
// network configuration back afterwards. Everything it touches goes
// through IIotaHost, so a session runs tick by tick without windows.
#pragma once

#include <afxwin.h>

#include "IotaHost.h"

class CRegHelper;

class CQeIOTAHelper {
public:
    CQeIOTAHelper();
    virtual ~CQeIOTAHelper();

    // NULL puts back the host that does nothing. Not owned.
    void SetHost(IIotaHost* pHost);

    void ResetVariables(bool bFromConstructor);
    void IOTAResetState();
    void SetWaitForCallInit() { m_bReadyForCall = true; }
    // One step of the 500 ms check.
    void IotaTick();
    int LaunchIOTA(const CString& strUrl, bool bLaunchNow, bool bSmsTrigger);
    void ZJPreLaunchIOTA();
    bool ConnectIOTA();
    bool CanStartSession();
    void SetIOTASessionConnected();
    bool TerminateIOTA();
    void SetIOTASessionEnded();

    bool IsSessionActive() const { return m_bSessionActive; }
    bool IsTerminating() const { return m_bTerminating; }
    bool IsDataCallBusy();
    int DeferDataCall(const CString& strEntry, const CString& strParam);
    int DeferVoiceCall(const CString& strNumber, const CString& strName);
    bool IsCallPending() const;
    bool IsIOTAPending();
    bool CheckIOTAProfile();
    void RestoreActiveProfile();

    // "Terminating provisioning..." while the session is being ended, else
    // the session's status text.
    CString GetStatusText() const;
    void SetStatusText(const CString& strText) { m_strStatusText = strText; }
    void SetDefaultStatusText();
    // What a status display shows without a running session behind it.
    void SetSessionState(bool bActive, bool bTerminating);

    void SetIOTAIncomplete(bool bIncomplete);
    bool IsIOTAIncomplete();
    CString GetSMSTriggerURL();
    void SetSMSTriggerURL(const CString& strUrl);
    CString GetBootURL();
    CString GetWDPProxy();
    CString GetProxyUsername();
    CString GetProxyPassword();

    // Mode 1 (re)creates the vehicle modem's dial-up entry of the second
    // entry name; any other mode removes it.
    bool SetIOTAConnectionSetup(int nMode);

    // The provisioning library (its messages come to the main window).
    int InitPSA(PsaInitProc pfnInit, const CString& strUrl);
    void PSAClose();
    bool IsLibraryLoaded() const { return m_hPSA != NULL; }
    // The IOTA URL dialog starts the library itself: one a session holds
    // is kept, otherwise it is loaded from the program folder. FALSE when
    // none could be loaded.
    bool LoadLibraryIfNone();
    FARPROC LibraryProc(LPCSTR lpszName);
    void OnVyxPSAReadFileCompleted(WPARAM wParam, LPARAM lParam);
    void OnVyxPSAPostFileCompleted(WPARAM wParam, LPARAM lParam);
    void OnVyxPSADisplay(WPARAM wParam, LPARAM lParam);
    void OnVyxPSADisplayConfirm(WPARAM wParam, LPARAM lParam);
    void OnVyxPSAReset();

    // The program ends: a network configuration still switched for a
    // session is written back now, as no later tick will.
    void RestoreNetConfAtExit();

    // What the tick and the tests look at.
    bool IsNetCfgSwitched() const { return m_bNetCfgSwitched; }
    bool IsNetCfgRestorePending() const { return m_bNetCfgRestorePending; }
    bool IsNetCfgSaved() const { return m_bNetCfgSaved; }
    bool IsResetPending() const { return m_bResetPending; }
    bool IsSmsTriggered() const { return m_bIOTASMSTrigger; }
    bool IsLaunchAfterCallEnd() const { return m_bLaunchAfterCallEnd; }
    bool IsDataCallPending() const { return m_bDataCallPending; }
    bool IsVoiceCallPending() const { return m_bVoiceCallPending; }
    bool IsReadyForCall() const { return m_bReadyForCall; }
    bool IsLaunchNow() const { return m_bLaunchNow; }
    bool HasPendingLaunch() const { return m_bIOTAPending; }
    bool HasSucceeded() const { return m_bSessionSucceeded; }
    const CString& GetServerURL() const { return m_strServerURL; }

    // The waits of the tick, in ticks of 500 ms.
    static const int kWaitTicks = 3;
    static const int kSwitchWaitTicks = 15;
    static const int kRestoreTicks = 15;

private:
    CQeIOTAHelper(const CQeIOTAHelper&) = delete;
    CQeIOTAHelper& operator=(const CQeIOTAHelper&) = delete;

    IIotaHost& Host() const { return *m_pHost; }
    CString ReadIotaString(LPCSTR lpszName);
    CString TextWithCarrier(UINT nId);
    DWORD NetConfTimeout();
    bool WriteNetConf(DWORD dwWord2, DWORD dwWord4, DWORD dwWord5);
    // Hands a finished read or post to the library; nEvent 0 is a failure
    // that never reaches it.
    void RunFsm(int nEvent);
    CString LibraryText(WPARAM wParam, LPARAM lParam);

    HMODULE m_hPSA;
    int m_nSavedProfile;
    bool m_bSessionActive;
    bool m_bSessionSucceeded;
    bool m_bIOTASMSTrigger;
    bool m_bLaunchAfterCallEnd;
    bool m_bNetCfgSwitched;
    bool m_bIOTAPending;
    bool m_bLaunchNow;
    bool m_bResetPending;
    CRegHelper* m_pReg;
    CString m_strStatusText;
    CString m_strServerURL;
    bool m_bDataCallPending;
    bool m_bReadyForCall;
    bool m_bTerminating;
    CString m_strDataEntry, m_strDataParam;
    bool m_bVoiceCallPending;
    CString m_strVoiceParam1, m_strVoiceParam2;
    IotaNetConf m_savedNetCfg;
    bool m_bNetCfgRestorePending;
    bool m_bNetCfgSaved;

    // Ticks waited before restoring the configuration and before starting
    // a pending call; there is one helper, so they are its own.
    int m_nRestoreCount;
    int m_nWaitCount;

    // "IOTA Incomplete" as last read or written: 0, 1, or unread.
    static const int kIncompleteUnread = -1;
    int m_nIncomplete;

    IIotaHost* m_pHost;
};
