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

class CObjConnMgr : public CWnd {
public:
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

    void EnableAutoConnect(BOOL bEnable);
    void EnableAutoConnectSession(BOOL bEnable);
    void SetLinkDialing(BOOL bDialing);
    BOOL SetSwitchMode(int nMode);
    void RestoreSwitchMode();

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

    // Pending i27-phonebook
    void DialVoice(CString strNumber, CString strName, int nFlag);

protected:
    afx_msg LRESULT OnHangupNotice(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CObjConnMgr(const CObjConnMgr&) = delete;
    CObjConnMgr& operator=(const CObjConnMgr&) = delete;

    void Teardown();
    // The end of a dial-up data call once both sides are down; the boxes
    // it calls for come back as HangupNotice bits.
    DWORD CompleteHangup();
    void PostToSelf(UINT nMessage, WPARAM wParam, LPARAM lParam);

    IConnMgrHost* m_pHost;
    IDunLayer* m_pDun;
};

// The manager from its construction until its destruction.
extern std::atomic<CObjConnMgr*> g_pConnMgr;
