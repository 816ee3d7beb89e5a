// The "Features/Alerts" page: auto redial, privacy, DTMF, ringer, the
// alerts and the SMS options from its field table; the carrier's 1x-use
// alert is offered only where the carrier has it.
#pragma once

#include "CfgTableModels.h"
#include "CfgTablePage.h"
#include "resource.h"

class CPPCfgFeatures : public CCfgTablePage {
    DECLARE_DYNCREATE(CPPCfgFeatures)
public:
    enum { IDD = IDD_CFG_FEATURES };
    CPPCfgFeatures();

    CCfgFeaturesModel& Model() { return m_data; }
    // Carriers 2 and 5 have no 1x-use alert option.
    static BOOL HasDataWarning(int nCarrierId) { return nCarrierId != 2 && nCarrierId != 5; }

protected:
    void OnInitPage() override;

private:
    CCfgFeaturesModel m_data;
};
