// What the Call Log, Speed Dial and PhoneBook windows ask of the rest of
// the program: placing a voice call, the voice-mail number, the phone
// book's window, the main window's closer and its missed-call notice, and
// the windows the phone book hands work to. The main window puts its own
// in place; without one the windows show their data and place nothing.
#pragma once

#include <afxwin.h>

class CDlgSMSManager;
class CDlgSpeedDial;

class IMessagingHost {
public:
    virtual ~IMessagingHost() {}

    virtual void DialVoice(const CString& /*strNumber*/, const CString& /*strName*/) {}
    // Empty when there is none to dial.
    virtual CString GetVoiceMailNumber() { return CString(); }
    // Brings the phone book's window back to the front, when it is open.
    virtual void ActivatePhoneBook() {}
    // When the phone book's window is open, whether its contacts may change
    // now (it tells the user why not).
    virtual BOOL CanModifyPhoneBook(CWnd* /*pOwner*/) { return TRUE; }
    // The Call Log closed itself: the main window destroys and deletes it.
    // FALSE when no main window holds it.
    virtual BOOL CloseCallLogDlg() { return FALSE; }
    // The user has seen the missed calls: indicator and status text go.
    virtual void ClearMissedCallNotice() {}

    // The phone book's. The Call Log, or the SMS window with its Inbox page
    // in front, while an Add Phone Number dialog of theirs runs; else NULL.
    virtual CWnd* GetBusyCallLog() { return NULL; }
    virtual CWnd* GetBusySmsManager() { return NULL; }
    // The main window's Speed Dial window, made hidden when it holds none.
    virtual CDlgSpeedDial* GetSpeedDial() { return NULL; }
    // The main window in its full view with the SMS window open; that
    // window, or NULL when it did not open.
    virtual CDlgSMSManager* LaunchSmsManager() { return NULL; }

    // NULL puts back the one that does nothing.
    static void Set(IMessagingHost* pHost);
    static IMessagingHost& Get();
};
