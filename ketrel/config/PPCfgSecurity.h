// The "Security" page: the user ids and passwords the modem uses for data
// sessions, PAP ("Async/QNC") and Simple IP for each NAM, each with a
// Clear button. The passwords are shown masked.
#pragma once

#include "CfgSecurityModels.h"
#include "CfgTablePage.h"
#include "resource.h"

class CPPCfgSecurity : public CCfgTablePage {
    DECLARE_DYNCREATE(CPPCfgSecurity)
public:
    enum { IDD = IDD_CFG_SECURITY };
    CPPCfgSecurity();

    CCfgSecurityModel& Model() { return m_data; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CCfgSecurityModel m_data;
};
