// What the SMS stores ask of the windows around them: the indicator strip,
// the status display, the SMS manager, the main window's switches and its
// provisioning helper. The main window puts its own in place; without one
// the stores keep their data and show nothing.
#pragma once

#include <afxwin.h>

class ISmsHost {
public:
    virtual ~ISmsHost() {}

    // The main window's switches.
    virtual BOOL IsSmsDebug() { return FALSE; }
    virtual BOOL IsAdvancedItems() { return FALSE; }
    virtual BOOL IsDebugSwitch() { return FALSE; }

    // A store changed: the indicator strip and the open SMS manager refresh.
    virtual void RefreshViews() {}
    virtual void PlaySmsSound(LPCSTR /*lpszFile*/) {}
    // A store's file could not be written (its path); the user is told
    // after the caller has returned. FALSE when nobody could be told.
    virtual BOOL ShowSaveFailed(const CString& /*strPath*/) { return FALSE; }
    // An outbox copy was delivered; the text is shown to the user.
    virtual void ShowDelivered(const CString& /*strText*/, const CTime& /*time*/) {}

    // Retrieval: a voice-mail notice, its count already in the global
    // values (TRUE when it raised an alert); a page alert; the count of new
    // messages; the SMS manager brought to its Inbox.
    virtual BOOL UpdateVoiceMail(const CString& /*strText*/, const CString& /*strCallback*/, BOOL /*bStartup*/)
    {
        return FALSE;
    }
    virtual void ShowPageAlert(const CString& /*strCallback*/) {}
    virtual void ShowNewMessages(const CString& /*strText*/) {}
    virtual void ShowInboxPage() {}

    // The SMS windows: before a send, TRUE when the modem has service
    // (otherwise the user has been told); the SMS manager asks to be closed
    // (its owner destroys and deletes it, and ends the status display's
    // timed message); a call back to a sender.
    virtual BOOL CheckServiceAvailable(CWnd* /*pWnd*/) { return TRUE; }
    virtual void CloseSmsManager(CWnd* pManager) { pManager->DestroyWindow(); }
    virtual void DialVoice(const CString& /*strNumber*/) {}
    // The Inbox page: the status display's timed message ends; the
    // indicator strip counts the unread messages again.
    virtual void ClearTimedMessage() {}
    virtual void UpdateSmsIndicator() {}

    // Provisioning: the server the program's own settings name (empty:
    // none), and the start of a session; 1 when one was started.
    virtual CString GetProvisioningServer() { return CString(); }
    virtual int LaunchIOTA(const CString& /*strServer*/) { return 0; }
};
