// The main window as the SMS stores, the call log and the messaging windows
// reach it: its debug switches, the connection manager's state and calls,
// the missed-call indicator, and the windows it holds.
#pragma once

#include "messaging/CallLogHost.h"
#include "messaging/MessagingHost.h"
#include "messaging/SmsHost.h"

class CDlgKetrel;

class CMainWndDataHost : public ISmsHost, public ICallLogHost, public IMessagingHost {
public:
    explicit CMainWndDataHost(CDlgKetrel* pDlg) : m_pDlg(pDlg) {}

    BOOL IsSmsDebug() override;
    BOOL IsAdvancedItems() override;
    BOOL IsDebugSwitch() override;
    BOOL IsConnMgrIdle() override;
    void SetMissedCallIndicator(BOOL bOn) override;
    void RefreshCallLog() override;
    // A missed call's number is what a voice call without a number dials.
    void SetRedial(const CString& strNumber, const CString& strName) override;
    void ShowMissedCalls(const CString& strText) override;
    void PlaySmsSound(LPCSTR lpszFile) override;

    // New messages reach the indicator strip, the status display and the
    // open SMS manager.
    void RefreshViews() override;
    BOOL UpdateVoiceMail(const CString& strText, const CString& strCallback, BOOL bStartup) override;
    void ShowPageAlert(const CString& strCallback) override;
    void ShowNewMessages(const CString& strText) override;

    BOOL CheckServiceAvailable(CWnd* pWnd) override;
    void CloseSmsManager(CWnd* pManager) override;
    void ShowDelivered(const CString& strText, const CTime& time) override;
    BOOL ShowSaveFailed(const CString& strPath) override;
    void DialVoice(const CString& strNumber) override;
    void ShowInboxPage() override;
    void ClearTimedMessage() override;
    void UpdateSmsIndicator() override;
    // Provisioning: "Boot URL" names the one server a message may start a
    // session with; a session from a message is SMS-triggered.
    CString GetProvisioningServer() override;
    int LaunchIOTA(const CString& strServer) override;

    void DialVoice(const CString& strNumber, const CString& strName) override;
    CString GetVoiceMailNumber() override;
    void ActivatePhoneBook() override;
    BOOL CanModifyPhoneBook(CWnd* pOwner) override;
    BOOL CloseCallLogDlg() override;
    void ClearMissedCallNotice() override;
    CWnd* GetBusyCallLog() override;
    CWnd* GetBusySmsManager() override;
    CDlgSpeedDial* GetSpeedDial() override;
    CDlgSMSManager* LaunchSmsManager() override;

private:
    CDlgKetrel* m_pDlg;
};
