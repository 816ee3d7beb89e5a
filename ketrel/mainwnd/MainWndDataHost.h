// The main window as the SMS stores and the call log reach it: its two
// debug switches and whether the connection manager is idle. The windows
// that show messages and calls are not built yet;
// until then their calls change nothing.
#pragma once

#include "messaging/CallLogHost.h"
#include "messaging/SmsHost.h"

class CDlgKetrel;

class CMainWndDataHost : public ISmsHost, public ICallLogHost {
public:
    explicit CMainWndDataHost(CDlgKetrel* pDlg) : m_pDlg(pDlg) {}

    BOOL IsAdvancedItems() override;
    BOOL IsDebugSwitch() override;
    BOOL IsConnMgrIdle() override;

private:
    CDlgKetrel* m_pDlg;
};
