// The "CDMA" page: a NAM's IMSI (MCC, IMSI_11_12, IMSI_S) and its primary
// and secondary channels for the A and B carriers.
#pragma once

#include "CfgCdmaModels.h"
#include "CfgNamPage.h"
#include "resource.h"

class CPPCfgCDMA1 : public CCfgNamPage {
    DECLARE_DYNCREATE(CPPCfgCDMA1)
public:
    enum { IDD = IDD_CFG_CDMA1 };
    CPPCfgCDMA1();

    CCfgCdma1Model& Model() { return m_data; }

protected:
    void OnSlotsShown() override;

private:
    CCfgCdma1Model m_data;
};
