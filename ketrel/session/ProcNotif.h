// The notification pump: turns the modem library's notifications, which
// arrive on the library's own thread, into messages posted to a hidden
// window on the user-interface thread, and switches the kinds on and off.
// What a notification carries travels inside its message (numbers, or a
// heap copy of the payload that the handler frees), never in a member.
#pragma once

#include <afxwin.h>

#include <atomic>

#include "NotifSeams.h"
#include "app/ShuttingDown.h"

class ProcNotif : public CWnd {
public:
    ProcNotif();
    virtual ~ProcNotif();

    // Library thread: one notification record, valid only during the call.
    static void OnModemNotification(ProcNotif* pPump, const DWORD* pRecord);

    // The kinds of notification the modem sends; each answers TRUE always,
    // a kind that fails is only logged.
    BOOL EnableNotifications(BOOL bOn);
    BOOL EnableZjNotifications(BOOL bOn);
    BOOL RestartNotifications();

    // The pump's neighbours, handed in by their owners. Taking one back
    // (NULL) returns once no callback under way can still use it. Without
    // a manager of its own the pump reaches the program's, g_pConnMgr.
    void SetConnMgr(INotifConnMgr* pConnMgr);
    void SetDataCalls(INotifDataCalls* pDataCalls);
    void SetMainWindow(INotifMainWindow* pMainWnd);
    void SetMessaging(INotifMessaging* pMessaging);
    void SetViews(INotifViews* pViews);

    // A vehicle-modem data request kept until the modem reports the
    // connection (message 1531), as the data-call start received it.
    CString m_strPendingEntry;
    CString m_strPendingNumber;
    BYTE m_bPendingUser;
    BYTE m_bPendingForce;
    // The user cancelled while the modem validated its profile.
    BYTE m_bCancelDuringValidation;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnCompressionStatus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Library thread.
    void Dispatch(const DWORD* pRecord);
    void PostCopy(UINT message, const DWORD* pRecord, size_t nWords);
    void ServeZjDisconnect(const DWORD* pRecord);
    // As the window goes: frees the copies its queue still holds.
    void DropWaitingCopies();

    // User-interface thread. HandleStatus: TRUE when the message is one of
    // the pump's numbers-only messages (handled or ignored). HandleCopy:
    // TRUE when the default procedure is to run after the work.
    BOOL HandleStatus(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL HandleCopy(UINT message, const DWORD* pCopy, BOOL bShuttingDown);
    void OnServiceIndication(WPARAM wParam, LPARAM lParam);
    void OnRoaming(WPARAM wParam);
    void OnPrev(WPARAM wParam);
    void OnModemReset();
    void OnFlashBurn(WPARAM wParam);
    void OnExcessSpcFailures(WPARAM wParam);
    void OnZjConnect(DWORD dwStatus);
    void OnZjRadioDisconnect(WPARAM wParam, LPARAM lParam);
    void PlayAlertWhenChanged(int nOld, int nNew);
    // The manager handed in, else the program's while it exists, else NULL.
    INotifConnMgr* ConnMgr();

    std::atomic<INotifConnMgr*> m_pConnMgr;
    std::atomic<INotifDataCalls*> m_pDataCalls;
    std::atomic<INotifMainWindow*> m_pMainWnd;
    std::atomic<INotifMessaging*> m_pMessaging;
    std::atomic<INotifViews*> m_pViews;
};

// The pump; cleared before its window and object go at shut-down, so the
// modem library's callback drops whatever arrives after.
extern std::atomic<ProcNotif*> g_pProcNotif;

// The function the main window registers with VyxRegisterCallback: hands
// each record to the pump while there is one, inside the callback gate.
void WINAPI ModemApiCallback(const DWORD* pRecord);
