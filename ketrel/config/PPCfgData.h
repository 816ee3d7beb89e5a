// The "Data" page: DNS servers, dial strings, MDR mode, data service
// option and the data switches of the modem, all from its field table.
#pragma once

#include "CfgTableModels.h"
#include "CfgTablePage.h"
#include "resource.h"

class CPPCfgData : public CCfgTablePage {
    DECLARE_DYNCREATE(CPPCfgData)
public:
    enum { IDD = IDD_CFG_DATA };
    CPPCfgData();

    CCfgDataModel& Model() { return m_data; }

private:
    CCfgDataModel m_data;
};
