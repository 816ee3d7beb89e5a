// The script tool's main dialog. It finds the modem, checks its model, runs
// the script's lines through CScriptRunner and keeps the log view; the
// decisions sit in the window-less classes of core/, which it serves as
// their host: it owns the channel to the modem (the COM port or the
// Vyx32Lyra session) and the boxes.
#pragma once

#include <afxwin.h>
#include <stdio.h>

#include "ScriptChannel.h"
#include "ScriptLog.h"
#include "ScriptRunner.h"
#include "SerialPort.h"
#include "resource.h"

class CScriptToolDlg : public CDialog, private IScriptHost, private IChannelProbe {
public:
    explicit CScriptToolDlg(CWnd* pParent = NULL);
    ~CScriptToolDlg() override;
    enum { IDD = IDD_ZJSCRIPTTOOL_DIALOG };

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    // Called by the auto-run timer: its first tick starts the run.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // Called when a device comes or goes; only a running script cares.
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);
    afx_msg void OnRunScript();
    afx_msg void OnLogResults();
    afx_msg void OnBrowse();
    afx_msg void OnHelpSyntax();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // IScriptHost
    void AppendLog(LPCSTR lpszText) override;
    void ShowBox(LPCSTR lpszText) override;
    void PumpMessages() override;
    BOOL CanSend() override;
    BOOL SendAtCommand(char* pszBuffer, DWORD dwLibraryMs, int nPortSeconds) override;
    void BeforeRetry() override;
    void Sleep(DWORD dwMs) override;

    // IChannelProbe
    int FindModemComPort(CString& strPort) override;
    BOOL ProbeComPort(LPCSTR lpszPort) override;
    BOOL ProbeLibrary() override;

    void ApplyDeviceChange(UINT nEventType);
    void RunPendingDeviceChange();
    BOOL ConnectModemApi();
    BOOL OpenModemApi();
    int CloseModemApi();
    void SelectChannel();
    BOOL SendOverPort(char* pszBuffer, int nSeconds);
    BOOL SendOverLibrary(char* pszBuffer, DWORD dwMs);
    int CheckModemModel();
    void ReadDeviceInfo();

    void EnableButtons(BOOL bEnable);
    void SetLog(LPCSTR lpszText);
    // Ends a run that did not finish: the text in the log view (alone while
    // the script has not started), buttons back, the session closed, and an
    // unattended run's log written.
    void StopRun(LPCSTR lpszText, BOOL bScriptStarted);
    void EndRun();
    // Closes the tool after an unattended run, unless -noexit kept it open.
    void CloseIfDone();
    BOOL IsClosing() const { return m_bClosing || !::IsWindow(m_hWnd); }
    CString FailureText() const;

    HICON m_hIcon;
    HANDLE m_hSemaphore;
    BOOL m_bAutoRun;
    BOOL m_bExitAfterRun;
    BOOL m_bLogAfterRun;
    BOOL m_bScriptRunning;
    BOOL m_bApiOpen;
    // The library's session is being opened or closed. Closing waits with
    // the window's sent messages dispatched, so a device change can come
    // in the middle: it is kept and applied once the session has settled.
    BOOL m_bApiBusy;
    UINT m_nPendingDeviceEvent;
    // The window was asked to close while a run was under way: it closes
    // once the run has unwound.
    BOOL m_bClosing;
    CScriptChannel::Channel m_nChannel;
    CSerialPort m_port;
    CString m_strPort;
    CScriptDeviceInfo m_info;
    FILE* m_pScript;
};
