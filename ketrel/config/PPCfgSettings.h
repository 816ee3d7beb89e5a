// The "Modem Settings" page: the modem's programming codes (masked),
// warranty date and one-time subsidy lock, shown only, and the slot cycle
// index and current NAM, which the user may change.
#pragma once

#include "CfgSecurityModels.h"
#include "CfgTablePage.h"
#include "resource.h"

class CPPCfgSettings : public CCfgTablePage {
    DECLARE_DYNCREATE(CPPCfgSettings)
public:
    enum { IDD = IDD_CFG_SETTINGS };
    CPPCfgSettings();

    CCfgSettingsModel& Model() { return m_data; }

protected:
    void OnInitPage() override;
    void LoadFromModem() override;

private:
    // The lists and counters are not to be touched while the modem is read.
    void EnableEditable(BOOL bEnable);

    CCfgSettingsModel m_data;
};
