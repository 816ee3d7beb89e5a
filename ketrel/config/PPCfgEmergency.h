// The "E911" page: the emergency numbers the modem holds, three the user
// defines and may change, five of the carrier's and the fixed ones.
#pragma once

#include "CfgTableModels.h"
#include "CfgTablePage.h"
#include "resource.h"

class CPPCfgEmergency : public CCfgTablePage {
    DECLARE_DYNCREATE(CPPCfgEmergency)
public:
    enum { IDD = IDD_CFG_EMERGENCY };
    CPPCfgEmergency();

    CCfgEmergencyModel& Model() { return m_data; }

protected:
    void OnLoaded() override;

private:
    CCfgEmergencyModel m_data;
};
