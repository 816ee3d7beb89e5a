// The Connection Manager dialogs' side of the program: the connection
// manager's calls go to the running manager; until the main window has its
// data pane, the pane answers as an idle one with Connect enabled.
#pragma once

#include "IConnMgrDlgHost.h"

class CConnMgrDlgHost : public IConnMgrDlgHost {
public:
    CString GetConnectText() override;
    BOOL IsConnectEnabled() override;
    int GetDataCallState() override;
    void FillMipProfiles() override;
    BOOL DataCall_Start(LPCSTR lpszEntry, LPCSTR lpszNumber) override;
    void DataCall_End() override;
    BOOL IsDataActive() override;
    void EnableAutoConnectSession(BOOL bEnable) override;
    IMipStore* GetMipStore() override;
};
