// What the Call Log and Speed Dial windows ask of the rest of the program:
// placing a voice call, the voice-mail number, the phone book's window, the
// main window's closer and its missed-call notice. The main window puts its
// own in place; without one the windows show their data and place nothing.
#pragma once

#include <afxwin.h>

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

    // NULL puts back the one that does nothing.
    static void Set(IMessagingHost* pHost);
    static IMessagingHost& Get();
};
