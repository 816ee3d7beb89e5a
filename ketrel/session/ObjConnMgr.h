// The connection manager: a hidden child window of the main window that
// keeps the modem session's call state (manager states 0 to 4), which call
// is in progress and through which call object, the modem status values
// the notification pump writes, the cached credentials and the hang-up
// confirmation of a dial-up data call. Everything here runs on the
// user-interface thread; the modem library's thread only posts to it.
#pragma once

#include <afxwin.h>

#include <atomic>

#include "CachedPassword.h"
#include "NotifSeams.h"
#include "app/ShuttingDown.h"

class CDatERI;
class CObjConn;
class CObjConnCall;
class CObjConnIncoming;
class CObjConnPacket;
class CObjConnRasPacket;
class CObjConnVoice;
class CZjBackup;
class IConnMgrHost;
class IDunLayer;
class IMipStore;

class CObjConnMgr : public CWnd, public INotifConnMgr, public INotifDataCalls {
public:
    // The manager's window among the main window's children, and its timer
    // for a modem-originated call that is slow to connect.
    enum { kWindowId = 641, kModemConnectTimer = 1 };
    // Manager states.
    enum {
        StateSessionOpened = 0,
        StateNoSession = 1,
        StateIdle = 2,
        StateInUse = 3,
        StateFirmwareUnsuited = 4,
    };
    // Call kinds.
    enum {
        KindNone = -1,
        KindPacket = 0,
        KindRasPacket = 1,
        KindVoice = 2,
        KindCall = 4,
    };
    // Hang-up confirmation bits.
    enum {
        HangupRasDown = 1,
        HangupModemDown = 2,
        HangupRasUp = 4,
        HangupModemUp = 8,
    };
    // What a completed hang-up shows once the hang-up lock is left.
    enum HangupNotice {
        NoticeLinkLost = 1,
        NoticeMipError = 2,
    };

    CObjConnMgr();
    virtual ~CObjConnMgr();

    // The windows around the manager and the dial-up layer; NULL falls
    // back to doing nothing. Neither is owned.
    void SetHost(IConnMgrHost* pHost);
    IConnMgrHost& GetHost() const;
    // The host of the given manager, or the one that does nothing.
    static IConnMgrHost& HostOf(const CObjConnMgr* pMgr);
    void SetDunLayer(IDunLayer* pDun);
    IDunLayer* GetDunLayer() const { return m_pDun; }

    // The registered "RasDialEvent" message.
    static UINT RegisterRasDialEvent();

    // Creates the call objects, once per program run.
    void Init();
    // Ends the call in progress and gives every field its idle value; the
    // result is that of the last preferences write.
    BOOL ResetSession(BOOL bLogCall);
    void SetConnState(int nState, int nCallKind, CObjConn* pObj);
    int GetConnState() const { return m_nState; }

    void ResetIdleTimer();
    DWORD GetIdleTime() const;
    void BackdateIdleTimer();

    afx_msg LRESULT OnRasDialEvent(WPARAM wParam, LPARAM lParam);
    void ConfirmHangup(DWORD dwBit);

    void EnableAutoConnect(BOOL bEnable) override;
    void EnableAutoConnectSession(BOOL bEnable);
    void SetLinkDialing(BOOL bDialing);

    // Voice calls and link dialing (ObjConnMgrVoice.cpp). nFromUser: the
    // request comes from a window the user works.
    int DialVoice(CString strNumber, CString strName, int nFromUser);
    int VoiceCall_Start(CString strNumber, CString strName);
    void VoiceCall_End();
    BOOL SendDtmfString(LPCSTR lpszDigits);
    void ContinueLinkDialing();
    BOOL IsLinkDialing() const { return m_bLinkDialing; }
    BOOL IsLinkDialPaused() const { return m_bLinkDialing ? m_bLinkPaused : FALSE; }
    void StopLinkDialing();

    // The main timer's tick (ObjConnMgrTick.cpp).
    void ConnPeriodicCheck();
    // The automatic software-update check during a data connection.
    void CheckAutoUpdate();
    // How long the data call in progress has been up; 0 when none is.
    DWORD DataConnectedTime() const;

    BOOL SetSwitchMode(int nMode);
    void RestoreSwitchMode();

    // The hidden child window of the main window that receives the tick,
    // the call notifications and the dial-up reports.
    BOOL CreateWnd(CWnd* pParent);

    // Data calls.
    BOOL DataCall_Start(LPCSTR lpszEntry, LPCSTR lpszNumber, BYTE bUser, BYTE bForce) override;
    int ZJDataCall_Start(CString strEntry, CString strNumber, BOOL bUser, BOOL bForce);
    int ZJDataCall_End(CString strText, int nIgnored);
    void DataCall_End(CString strText, BOOL bUser);
    void ShowDataCallFailure(LPCSTR lpszText);
    BOOL StartRasDataCall(CString strEntry, CString strNumber);

    // Calls already up, and the state queries.
    BOOL InitExistingConnection();
    void SyncZJNDISDataConnection() override;
    BOOL IsSessionReady() const;
    BOOL IsCallActive() const;
    BOOL IsVoiceActive() const;
    BOOL IsDataActive() const;
    BOOL CheckServiceAvailable();
    BOOL IsModemLocked() const { return m_bModemLocked; }
    int GetPrev();
    int GetPrevRevision() override { return m_nPrev; }
    BOOL IsInactivityTimeUp(int nSeconds) const;
    static UINT RasErrorToStringId(DWORD dwError);
    void ShowCallMessage(LPCSTR lpszText, BYTE bBringForward, int nPaneMode);

    // Auto-connect, the warnings before a call, and exit.
    BOOL TryAutoConnect();
    BOOL ConfirmDataCharges();
    BOOL ConfirmRoamingCall();
    BOOL ConfirmVoiceCall();
    void EndAllAndExit();

    // INotifConnMgr: what the notification pump writes and reads.
    void OnModemCallNotification(const DWORD* pRecord) override;
    HWND GetWindow() override { return GetSafeHwnd(); }
    void SetRssi(int nDbm) override;
    void SetInService(BOOL bOn) override;
    int GetRoaming() override { return m_nRoaming; }
    void SetRoaming(int nRoaming) override;
    void SetV42bis(BOOL bOn) override;
    void SetPrev(int nPrev) override;
    void SetE911Mode(BOOL bOn) override;
    void SetPacketZone(int nZone) override;
    void SetPowerSave(BOOL bOn) override;
    void SetCompressionOn(BOOL bOn) override;
    void SetZjConnected(BOOL bOn) override;
    void SetZjRadioDisconnected(BOOL bOn) override;
    void SetDormant(BOOL bOn) override;
    void SetZjFirstPass(BOOL bOn) override;

    // How long a modem-originated call may take to connect.
    DWORD m_dwModemConnectWaitMs;
    // Roaming-indicator data, emergency mode, Mobile IP errors, provisioning
    // results and entry passwords.
    BOOL InitERI();
    static BOOL LoadEri(CDatERI* pEri, LPCSTR lpszName, BYTE bLocalFile, DWORD* pdwSize);
    BOOL ExitE911ModeIfNeeded(LPCSTR lpszNumber);
    void DisplayMIPError();
    CString FormatOtaspStatus(int nStep, int nSuccess);
    void OnOtaspCallEnded();
    BOOL UpdateEntryPassword(LPCSTR lpszEntry, LPCSTR lpszPassword);
    // The Mobile IP profiles; NULL: none can be read. Not owned.
    void SetMipStore(IMipStore* pMip) { m_pMip = pMip; }
    IMipStore* GetMipStore() const { return m_pMip; }

    CObjConnVoice* GetVoiceObj() const { return m_pVoice; }
    CObjConnRasPacket* GetRasPacketObj() const { return m_pRasPacket; }
    CObjConnPacket* GetPacketObj() const { return m_pPacket; }
    CObjConnIncoming* GetIncomingObj() const { return m_pIncoming; }
    CObjConnCall* GetCallObj() const { return m_pCall; }

    CString m_strKeypad;
    BYTE m_bVoiceOverDormant;
    CObjConnIncoming* m_pIncoming;
    int m_nDunSetupState;
    BYTE m_bRasBusy;
    // The automatic update check has been started for this data connection.
    bool m_bUpdateCheckStarted = false;
    BYTE m_bZjConnected;
    int m_nRssi;
    BYTE m_bInService;
    int m_nRoaming;
    BYTE m_bV42bis;
    BYTE m_bCallPrivacy;
    BYTE m_bCompressionOn;
    BYTE m_bDtmfMode;
    BYTE m_bActivated;
    BYTE m_bNamValid;
    int m_nNamValidStatus;
    BYTE m_bModemLocked;
    BYTE m_bE911Mode;
    BYTE m_bPowerSave;
    int m_nPrev;
    int m_nPacketZone;
    BYTE m_bAutoConnected;
    BYTE m_bDormant;
    BYTE m_bAuthenticating;
    BYTE m_bLinkLost;
    BYTE m_bDataEnded;
    BYTE m_bAutoConnectEnabled;
    BYTE m_bAutoConnectSession;
    CDatERI* m_pEri;
    int m_nSwitchMode;
    int m_bZjFirstPass;
    CObjConnPacket* m_pPacket;
    CObjConnRasPacket* m_pRasPacket;
    int m_nSavedSwitchMode;
    BYTE m_bZjRadioDisconnected;
    // Written by the modem library's thread with single aligned stores.
    std::atomic<DWORD> m_dwCallState;
    std::atomic<DWORD> m_nCallType;
    std::atomic<DWORD> m_nEndReason;
    std::atomic<DWORD> m_nCallError;
    CString m_strLinkSent;
    BYTE m_bLinkPaused;
    DWORD m_dwPauseTick;
    BYTE m_bLinkDialing;
    BYTE m_bLinkDone;
    CString m_strLinkRemaining;
    CObjConnVoice* m_pVoice;
    CObjConnCall* m_pCall;
    CObjConn* m_pActiveConn;
    int m_nState;
    int m_nCallKind;
    int m_nRequestedKind;
    CCachedPassword m_cachedPwd;
    CZjBackup* m_pZjBackup;
    DWORD m_dwHangupMask;
    CRITICAL_SECTION m_csHangup;
    BYTE m_bIgnoreRasEvents;
    DWORD m_dwIdleStart;
    BYTE m_bInitialised;
    BYTE m_bSyncSession;
    // The data-optimisation listener is told of connections.
    BYTE m_bDataOptimize = 0;
    // The start-up Firmware Update dialog is open: no heartbeat watch.
    BYTE m_bStartupDlgOpen = 0;

protected:
    afx_msg LRESULT OnHangupNotice(WPARAM wParam, LPARAM lParam);
    // Call notifications (ObjConnMgrCalls.cpp).
    afx_msg LRESULT OnCallIncoming(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCallerId(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnExtendedCallerId(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCallConnected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCallDisconnected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCallConnecting(WPARAM wParam, LPARAM lParam);
    // The manager's own messages.
    afx_msg LRESULT OnTick(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDunDisconnectDone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnForceRasDisconnect(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnByteCounter(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCallError(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCallDormant(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPppState(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOtasp(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIotaStatus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRasDialingState(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRasError(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRasDialling(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRasConnected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRasDisconnected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRasStatus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CObjConnMgr(const CObjConnMgr&) = delete;
    CObjConnMgr& operator=(const CObjConnMgr&) = delete;

    void Teardown();
    // The Simple IP identity a programming call leaves (one carrier only).
    void SetSipIdentityAfterOtasp();
    // The end of a dial-up data call once both sides are down; the boxes
    // it calls for come back as HangupNotice bits.
    DWORD CompleteHangup();
    void PostToSelf(UINT nMessage, WPARAM wParam, LPARAM lParam);

    // Voice calls: a flash with the keypad digits into the call that is up.
    void FlashKeypad();
    // Shows a refusal's box; lpszArg fills the text's %s when given.
    void ShowRefusal(UINT nStringId, LPCSTR lpszArg = NULL);
    // Forgets a link dial that never went out.
    void ClearLinkDial();
    // Call notifications: adopts the dial-up session a call became.
    BOOL AdoptDialUpSession(BOOL bShowPane);
    // Ends the voice part of a call (also one over a dormant data call).
    void EndVoicePart();
    // The periodic check, by call kind.
    void CheckVoiceCall();
    void CheckDialUpCall();
    void CheckModemCall();
    void CheckGenericCall();
    // A modem-originated call that does not connect within the wait is
    // ended with a failure.
    void WatchModemCall();
    void EndUnconnectedModemCall();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // The "Warning" box and a plain box, with auto-connect held off while
    // they are open; AskWarning is FALSE when the user cancelled.
    BOOL AskWarning(LPCSTR lpszText, int* pnShowPref);
    void TellUser(LPCSTR lpszText);
    // The string-table text of nId.
    static CString LoadTextOf(UINT nId);
    // Tells the local data-optimisation listener that a data call is up.
    static void NotifyDataOptimizer();

    // The common end of a refused or cancelled data-call start.
    BOOL FailDataCallStart();
    // The modem-originated start of DataCall_Start's last steps.
    BOOL StartModemCall(const CString& strEntry, const CString& strNumber, LPCSTR lpszShownName, BOOL bSetState,
                        LPCSTR lpszFailureLog);
    // The vehicle modem's switch mode (2 when the query fails).
    static int ReadSwitchMode();
    // Waits for the modem after a switch of mode, pumping messages; FALSE
    // when it never became ready.
    BOOL WaitModemReady();

    IConnMgrHost* m_pHost;
    IDunLayer* m_pDun;
    IMipStore* m_pMip;
};

// The manager from its construction until its destruction.
extern std::atomic<CObjConnMgr*> g_pConnMgr;
