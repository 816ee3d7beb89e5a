// What the Connection Manager dialogs reach outside themselves: the data
// pane's Connect button and call state, the connection manager's data
// calls and the Mobile IP profiles. The program passes the main window's
// side; tests pass their own.
#pragma once

#include <afx.h>

class IMipStore;

class IConnMgrDlgHost {
public:
    virtual ~IConnMgrDlgHost() {}

    // The data pane.
    virtual CString GetConnectText() = 0;
    virtual BOOL IsConnectEnabled() = 0;
    // 0 no call, 1 a call being set up, 2 a call up.
    virtual int GetDataCallState() = 0;
    virtual void FillMipProfiles() = 0;

    // The connection manager.
    virtual BOOL DataCall_Start(LPCSTR lpszEntry, LPCSTR lpszNumber) = 0;
    virtual void DataCall_End() = 0;
    virtual BOOL IsDataActive() = 0;
    virtual void EnableAutoConnectSession(BOOL bEnable) = 0;
    // NULL: no profile can be read.
    virtual IMipStore* GetMipStore() = 0;
};
