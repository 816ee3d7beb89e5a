// What CUtility's services need of the modem session built on top of the
// foundation: for the compression client's binding, whether provisioning
// holds the link, the data call under way and the road of the client's
// status to the user-interface thread; for the masking of texts, whether a
// call rings. The connection manager sets its own while it exists; the one
// that knows no session stands in before and after.
#pragma once

#include <afx.h>

class ISessionLink {
public:
    virtual ~ISessionLink() {}

    // An over-the-air provisioning session holds the data link.
    virtual BOOL IsIotaSessionActive() { return FALSE; }
    // The session shows compression as on.
    virtual BOOL IsCompressionOn() { return FALSE; }
    // The client stopped compressing: the session shows it off.
    virtual void CompressionStopped() {}
    // The data call under way: TRUE, with *pbModem set for the modem's own
    // call and *pstrEntry the dial-up entry's name otherwise; FALSE when
    // there is none.
    virtual BOOL GetDataCall(BOOL* /*pbModem*/, CString* /*pstrEntry*/) { return FALSE; }
    // On the client's own thread: hands its status to the user-interface
    // thread, or drops it when nothing there listens.
    virtual void PostCompressionStatus(WPARAM /*wParam*/, LPARAM /*lParam*/) {}
    // An incoming call rings.
    virtual BOOL IsCallRinging() { return FALSE; }

    // NULL puts back the one that knows no session.
    static void Set(ISessionLink* pLink);
    static ISessionLink& Get();
};
