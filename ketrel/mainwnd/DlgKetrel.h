// The main window of ZJKetrel: a caption-less skinned dialog that start-up
// runs modally and that every part reaches through g_pDlgKetrel while it
// exists. It owns the skin, the skinned children and the splash, and
// holds the session flags that the session opening, the timer and the
// exit share.
#pragma once

#include <afxwin.h>

#include <atomic>

#include "BoxQueue.h"
#include "TrayIcons.h"
#include "VyxCdma1x.h"
#include "config/DatMIPStore.h"
#include "config/QeIOTAHelper.h"
#include "MainWndIotaHost.h"
#include "messaging/DlgScratchPad.h"

class CDlgAbout;
class CDlgBinUpgrade;
class CDlgCallLog;
class CDlgCodePrompt;
class CDlgCompact;
class CDlgConnMgr;
class CDataPane;
class CPaneHost;
class CDlgDebugTool;
class CDlgDevDebug;
class CDlgEriUpgr;
class CDlgFwUpdate;
class CDlgGps;
class CDlgGpsSettings;
class CDlgIOTAURL;
class CDlgLoopback;
class CDlgModemConfig;
class CDlgPhonebook;
class CDlgPref;
class CDlgProtoStats;
class CDlgProvision;
class CDlgSMSManager;
class CDlgSpeedDial;
class CIndicatorBar;
class CSignalPanel;
class CStatusDisplay;
class CDlgSplash;
class CDlgUpdate;
class CDlgUpdateDL;
class CQEExtIo;
class CPaletteBitmap;
class CSkinArea;
class CSkinButton;
class CSkinMenuButton;
class CObjConnMgr;
class CMainWndConnHost;
class CMainWndDataHost;
class CMainWndNotifHost;
class CMainWndViewsHost;

class CDlgKetrel : public CDialog {
public:
    explicit CDlgKetrel(CWnd* pParent = NULL);
    virtual ~CDlgKetrel();

    enum { IDD = 102 };
    enum { kMenuButtons = 4, kSkinBitmaps = 3 };
    // The notification-area icon the tray messages name.
    enum { kTrayIconId = 300 };
    static constexpr UINT kTimerPeriodMs = 500;
    // Seconds in a day, and the days after which an automatic update check
    // is due.
    static constexpr int kSecondsPerDay = 86400;
    static constexpr int kUpdateCheckDays = 30;

    // Called once, by the first open attempt: opens the modem session,
    // places the window, closes the splash. TRUE.
    BOOL FinishStartup();

    // The modem session: opening, the state read, losing it.
    BOOL OpenModemApi();
    // The result of VyxApiOpenEx, or 5 when the modem is not installed.
    VYX_RCODE OpenModemConnection();
    BOOL ApplyStartupOverrides(VYX_OPEN_BLOCK* pBlock);
    BOOL ReadModemState(BOOL bUnused);
    // 1 the firmware suits the program, 0 not (manager state 4).
    int CheckFirmware();
    // 1 the dial-up set-up is done, 0 not.
    int InitDUN();
    // 1 switched to on-demand and reset, 0 nothing to do, -1 failed.
    int CheckNetworkConfig();
    // FALSE when the library refused to close; the next call tries again.
    BOOL CloseModemSession();
    // The roaming-indicator table of the current NAM, when the carrier
    // offers the feature; FALSE when it is off or nothing loaded.
    BOOL LoadEriTable();
    // The exit steps; TRUE when the program may end.
    BOOL DoExit(BOOL bAsk);
    BOOL IsSafeToExit();
    BOOL PromptUserExit();
    // The idle text after this many failed dial-up set-ups, or once they
    // were given up (the short text for carrier 2 and branding).
    static CString DunRetryIdleText(int nFailures, bool bGaveUp, bool bShortText);
    // Whether the firmware check is asked for (branding); tests say yes.
    virtual bool IsFirmwareCheckWanted() const;

    // The session's view of the indicator strip, the status display's idle
    // text and the tray icon (DlgKetrelDisplay.cpp).
    void ShowIndicators(BOOL bShow);
    void SetIdleText(LPCSTR lpszText);
    void LoadTrayIcons();
    void UpdateTray();
    void RemoveTrayIcon();

    void StartUpdateCheck();

    // The menus (DlgKetrelMenus.cpp), the view modes, the modeless windows
    // and their closers (DlgKetrelViews.cpp).
    void ResetHeartbeat();
    void UpdateMenus();
    void EnableAllMenuItems(CMenu* pPopup, BOOL bEnable);
    void CloseModelessDialogs();
    void CloseCallLogDlg();
    void CloseDebugToolDlg();
    // Makes the Modem Debug window once; bShow brings it up as well.
    BOOL OpenDebugToolDlg(BOOL bShow);
    void CloseSmsManagerDlg();
    void CloseProtoStatsDlg();
    void CloseUpdateDownloadDlg();
    void CloseSpeedDialDlg();
    void ClosePhoneBookDlg();
    void CloseCompactWnd();
    void SaveWindowPositions();
    void ShowScratchPad(bool bShow);
    // Gives the focus to the control that the dialog manager chooses when
    // the window itself takes it.
    void TakeFocus();
    void ToggleScratchPad() { ShowScratchPad(!m_bScratchPadShown); }

    // The status display, the indicator strip, the signal panel and the
    // tray icon, as the notification pump and the connection manager
    // reach them (DlgKetrelDisplay.cpp).
    void UpdateRssi();
    void UpdateRoaming();
    void Update1xIndicator();
    void RepaintStatus();
    void SetIndicator(DWORD dwMask, BOOL bOn);
    void UpdateCompression();
    // nKind: a CStatusMessageBoard kind.
    void ShowTimedMessage(LPCSTR lpszText, int nMode, DWORD dwDuration, int nKind = 1);
    void ClearTimedMessage(BOOL bForced);
    HWND GetStatusDisplayWnd();
    void ShowSignalPanel(bool bShow);
    void ShowIndicatorBar(bool bShow);
    // 1 the full window, 2 the compact window with the strip and the panel
    // moved onto it, 0 the other one of the two.
    void SetViewMode(int nMode);
    // Puts the target's corner on the source's, inside the work area
    // (unless "Compact View" keeps them apart); saves both places.
    void PlaceWindowLike(CWnd* pTarget, CWnd* pSource);
    // How far a window must move to lie in the work area; the left and the
    // top edge win over the right and the bottom one.
    static CPoint ShiftIntoWorkArea(const CRect& rcWindow, const CRect& rcWork);
    void SaveWindowName(CString strTitle);
    // The connection-error box, shown once the caller has returned.
    void PostConnectError(CString strText, UINT nStyle);
    // A delivery acknowledgement's text, shown once the store has finished.
    void QueueDelivery(const CString& strText, const CTime& time);
    // The Windows session ends: 0 when the exit steps refuse.
    LRESULT OnQueryEndSession(WPARAM wParam);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Whether the last check (seconds since 1970) is more than the due
    // number of whole days before now; a clock set back is never due.
    static bool IsUpdateCheckDue(long long nNow, long long nLastCheck);
    // Where start-up puts the window's top-left corner: the saved point
    // when it is to be restored and lies in the work area, else the place
    // that centres the window on the desktop.
    static CPoint StartupPosition(bool bRestore, CPoint ptSaved, const CRect& rcWork, const CRect& rcDesktop,
                                  CSize szWindow);

    HICON m_hIcon;
    // 1 full window, 2 compact window.
    int m_nViewMode;
    CDlgScratchPad m_dlgScratchPad;
    // The over-the-air provisioning driver.
    CQeIOTAHelper m_IOTAHelper;
    // What the driver reaches of the program.
    CMainWndIotaHost m_iotaHost;
    // The scratch pad shows in place of the status display and the panels.
    bool m_bScratchPadShown;
    CSkinArea* m_pSkinArea;
    CSkinButton* m_pBtnExit;
    CSkinButton* m_pBtnMinimize;
    CSkinButton* m_pBtnViewToggle;
    // View, Tools, Help and Advanced.
    CSkinMenuButton* m_pMenuButtons[kMenuButtons];
    CMenu* m_pMainMenu;
    // Background, second and third look, scaled to the client area.
    CPaletteBitmap* m_pSkinBitmaps[kSkinBitmaps];
    CDlgSplash* m_pSplash;
    CStatusDisplay* m_pStatusDisplay;
    CIndicatorBar* m_pIndicatorBar;
    CSignalPanel* m_pSignalPanel;
    // Made with the other children; its window only when first shown.
    CDlgCompact* m_pCompact;
    CTrayIcons m_trayIcons;
    // The Modem Debug window while it is open, else NULL.
    CDlgDebugTool* m_pDebugToolDlg;

    bool m_bStartupDone;
    bool m_bApiOpen;
    bool m_bDunInitPending;
    int m_nHeartbeatTicks;
    bool m_bNoModemWarned;
    // Menus and connect controls stay disabled while it is set.
    bool m_bMenusDisabled;
    // Set by the hidden debug code: log records reach the Modem Debug
    // window even when logging is off.
    BOOL m_bDebugSwitch;
    bool m_bAdvancedItems;
    bool m_bUpdaterStarted;
    bool m_bDebugFileOpen;
    int m_nDunRetries;
    CString m_strUpdateToolPath;
    CString m_strStartupMessage;
    CString m_strFwImagePath;
    // Made with the window's other children, deleted with this object.
    CObjConnMgr* m_pConnMgr;
    // The manager's view of the program's Mobile IP profile cache.
    CDatMIPStore m_mipStore;

    // Commands, maintenance, updates and hidden codes.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void ToggleKeyGuard();
    void ApplyTopMost();
    void ApplyTopMostTo(CWnd* pWnd);
    void UpdateMenuChecks();
    bool OnSMSLaunch();
    void OnPhoneBook();
    void OpenPhoneBook();
    int ShowMessageBox(CString strText, CString strCaption, UINT nStyle);
    CWnd* BoxOwner();
    int ShowMessageBoxId(UINT nStringId, CString strCaption, UINT nStyle);
    BOOL RepairConnectoids();
    int DeleteConnectoid(CString strName);
    void SetTimeFromNetwork();
    bool UnlockPhone();
    bool LockPhone();
    void ReadCarrierId();
    CString DialVoiceMail();
    void ToggleDebugFile();
    int CheckUpdateTools(CString& strText);
    bool CheckFirmwareImage(CString& strPath);
    static bool ReadFirmwareImageHeader(CString strPath, BYTE* pHeader, DWORD* pdwLength);
    bool LaunchUpdateTool(CString strPath);
    void PromptServiceCode();
    void ApplyDebugCode(LPCSTR lpszText);
    static CString LoadText(UINT nId);
    // Runs the code prompt with the caption "Authentication", the prompt
    // text and the entry's limits, held in m_pCodePromptDlg meanwhile.
    INT_PTR RunCodePrompt(CDlgCodePrompt& prompt, UINT nPromptId, int nMaxLength, BOOL bDigitsOnly);
    // The windows the commands opened, at the end of the main window.
    void DestroyCommandWindows();
    // The folder of the program with its trailing back-slash.
    static CString ProgramFolder();

    CDlgCallLog* m_pCallLogDlg = nullptr;
    CDlgSMSManager* m_pSmsManagerDlg = nullptr;
    CDlgProtoStats* m_pProtoStatsDlg = nullptr;
    CDlgUpdateDL* m_pUpdateDlDlg = nullptr;
    CDlgSpeedDial* m_pSpeedDialDlg = nullptr;
    CDlgPhonebook* m_pPhoneBookDlg = nullptr;
    CDlgGps* m_pGpsDlg = nullptr;
    CDlgDevDebug* m_pDevDebugDlg = nullptr;
    CDlgFwUpdate* m_pFwUpdateDlg = nullptr;
    // Modal dialogs: set only while they run.
    CDlgAbout* m_pAboutDlg = nullptr;
    CDlgPref* m_pPrefDlg = nullptr;
    CDlgModemConfig* m_pModemConfigDlg = nullptr;
    CDlgBinUpgrade* m_pBinUpgradeDlg = nullptr;
    CDlgProvision* m_pProvisionDlg = nullptr;
    CDlgCodePrompt* m_pCodePromptDlg = nullptr;
    CDlgIOTAURL* m_pIotaUrlDlg = nullptr;
    CDlgEriUpgr* m_pEriUpgradeDlg = nullptr;
    CDlgGpsSettings* m_pGpsSettingsDlg = nullptr;
    CDlgLoopback* m_pLoopbackDlg = nullptr;
    CDlgUpdate* m_pUpdateMenuDlg = nullptr;
    CDlgUpdate* m_pUpdateResultDlg = nullptr;
    CQEExtIo* m_pExtIo = nullptr;
    CString m_strModemFwVersion;
    CString m_strNewFwVersion;
    // Set by a service code; read by the SMS retrieval.
    bool m_bSmsDebug = false;
    // The Connection Manager dialog while it runs.
    CDlgConnMgr* m_pConnMgrDlg = nullptr;
    // Boxes waiting for their posted message.
    CBoxQueue m_connectErrors;
    CBoxQueue m_deliveries;
    // The data and voice panes (DlgKetrelPanes.cpp); the pane host keeps
    // KeyGuard.
    CPaneHost* m_pPaneHost = nullptr;
    CDataPane* GetDataPane();
    void ShowSessionPanes(bool bOpen);
    void RefillConnectionList();
    void UpdateMipList();
    void EnableConnectControls(BOOL bActivated, BOOL bNamValid);

    // Asks for the service programming code until the modem takes it;
    // false when the user cancelled.
    bool PromptMslUnlock();

    // The voice pane's key handler: a character and its key message (0 for
    // a whole press); the call test plays its keys through it.
    bool PressVoicePaneKey(UINT nChar, UINT nKeyMessage);
protected:
    BOOL OnInitDialog() override;
    // Exit, Esc and the close box all end the program through here.
    void OnCancel() override;
    // Enter in the main window ends nothing.
    void OnOK() override {}
    // The modem lock of the connection manager.
    virtual bool IsModemLocked() const;

    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg void OnRestoreFactoryDefaults();
    afx_msg void OnSoftwareUpdates();
    afx_msg void OnEriUpgrade();
    afx_msg void OnDisplayGps();
    afx_msg void OnDigitalConfig();
    afx_msg void OnAnalogConfig();
    afx_msg void OnDisplayIo();
    afx_msg void OnGpsConfig();
    afx_msg void OnDeviceDebug();
    afx_msg void OnLoopbackTest();
    afx_msg LRESULT OnUpdateCheckResult(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUpdateDownloadDone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT NoOpHandler2(WPARAM wParam, LPARAM lParam);

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnOpenModem(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnModemStateRead(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnEndSession(BOOL bEnding);
    afx_msg LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseCallLog(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseUpdateDownload(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseDebugTool(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseProtoStats(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConnectError(WPARAM wParam, LPARAM lParam);
    // The provisioning library's messages and the Data Provisioning command
    // (DlgKetrelIota.cpp).
    afx_msg LRESULT OnPsaReadFileCompleted(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPsaPostFileCompleted(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPsaNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPsaReset(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPsaDisplay(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPsaDisplayConfirm(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDataProvisioning();
    DECLARE_MESSAGE_MAP()

private:
    CDlgKetrel(const CDlgKetrel&) = delete;
    CDlgKetrel& operator=(const CDlgKetrel&) = delete;

    void NotifyAdapterManager();
    // Routing helpers (DlgKetrelRouting.cpp, DlgKetrelViews.cpp,
    // DlgKetrelBoxes.cpp).
    void OpenConnectionManager();
    void MovePanelsTo(CWnd* pHost, CPaletteBitmap* const* ppSkin);
    // The compact window's window, made hidden on the first call; false
    // when there is none (never during the exit).
    bool MakeCompactWindow();
    void OnSmsDelivered(UINT nTicket);
    // "Error n", then the string with the provider (or the corporate
    // support) in place of its "%s".
    CString ProviderErrorText(UINT nStringId, WORD wError);
    void PromptVoiceMail();
    bool IsToolsItemEnabled(UINT nId);
    bool IsProvisioningFree();
    HWND FindPaneControl(int nId);
    void HidePaneConnMgrButton();
    int PaneMode() const;
    void SetPaneMode(int nMode);
    bool IsVoicePaneTyping() const;
    // The configuration password where the carrier asks for it, the
    // service programming code, then the dialog; FALSE when not opened.
    BOOL OpenModemConfig();
    CQEExtIo* ExtIo();
    // The download window, made and given its source on first use.
    void OpenUpdateDownload();
    static CString DeviceWord(BOOL bCapitalise);
    void MarkUpdateCheckDue();
    void CreateChildWindows();
    void CreateDisplayWindows();
    void DeleteDisplayWindows();
    void CreateScratchPad();
    void CreatePaneHost();
    void SetTitle();
    void CreateMainMenu();
    void CreateMenuButton(int nSlot, UINT nPlaceholder, int nPopup, bool bVisible);
    void PlaceAtStartup();
    void PaintCarrierLogo(CDC* pDC);
    // Session helpers.
    void InstallSessionHosts();
    void RemoveSessionHosts();
    void CloseApi();
    void ClearDeviceUnavailable();
    void ReturnToWaiting();
    void HoldAutoConnect(BOOL bHold);
    bool DunSetupDone() const;
    // The firmware does not suit the program: it ends at the next tick.
    bool ExitPending() const;
    // Timer steps.
    void TickWindows();
    void TickNoSession();
    void TickDunRetry();
    // TRUE when the tick ends here (the heartbeat came back).
    BOOL TickHeartbeat();
    void TickSaves();
    // The manager's share of the tick, handed to it last.
    void TickManager();
    // Exit helpers.
    void DestroySessionObjects();

    bool m_bOpenAttemptRunning;
    // The last open attempt reached the library (the modem is installed).
    bool m_bOpenCalled;
    bool m_bStateReadRunning;
    bool m_bExitDone;
    int m_nOpenTicks;
    DWORD m_dwLastSave;
    bool m_bSaveStarted;
    CMainWndNotifHost* m_pNotifHost;
    CMainWndViewsHost* m_pViewsHost = nullptr;
    CMainWndConnHost* m_pConnHost;
    CMainWndDataHost* m_pDataHost;
    // The messaging windows' way back, for as long as this window lives:
    // they open with or without a modem session.
    CMainWndDataHost* m_pMessagingHost;
    // The check marks the main menu shows, one bit per item, and the menu
    // they were set on: each tick states them, the menu is told a change.
    HMENU m_hCheckedMenu = NULL;
    UINT m_nMenuChecks = 0;
};

// The main window object from its construction until it is destroyed.
extern std::atomic<CDlgKetrel*> g_pDlgKetrel;
