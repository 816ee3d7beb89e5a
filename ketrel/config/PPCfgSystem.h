// The "System" page: each NAM's preferred serving system and preferred
// mode, and the modem's CAI revision and preferred radio configuration
// (the last kept hidden), beside the NAM identification every NAM page
// hands to the dialog.
#pragma once

#include "CfgNamPage.h"
#include "CfgSystemModels.h"
#include "resource.h"

class CPPCfgSystem : public CCfgNamPage {
    DECLARE_DYNCREATE(CPPCfgSystem)
public:
    enum { IDD = IDD_CFG_SYSTEM };
    CPPCfgSystem();

    CCfgSystemModel& Model() { return m_data; }

protected:
    void OnInitPage() override;

private:
    CCfgSystemModel m_data;
};
