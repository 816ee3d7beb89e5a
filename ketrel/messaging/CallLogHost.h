// What the call log asks of the windows around it: the missed-call
// indicator, the status display, the connection manager's state, the
// redial number and the open Call Log dialog. The main window puts its own
// in place; without one the log keeps its records and shows nothing.
#pragma once

#include <afx.h>

class ICallLogHost {
public:
    virtual ~ICallLogHost() {}

    virtual void SetMissedCallIndicator(BOOL /*bOn*/) {}
    // The connection manager has no call up.
    virtual BOOL IsConnMgrIdle() { return FALSE; }
    virtual void SetRedial(const CString& /*strNumber*/, const CString& /*strName*/) {}
    virtual void ShowMissedCalls(const CString& /*strText*/) {}
    // UM_REFRESH_VIEW to the Call Log dialog when it is open.
    virtual void RefreshCallLog() {}
};
