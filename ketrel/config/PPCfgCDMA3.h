// The "CDMA-3" page: a NAM's true IMSI (MCC, IMSI_11_12 and IMSI_S of the
// IMSI_T set), checked and coded as the CDMA page's IMSI.
#pragma once

#include "CfgCdma34Models.h"
#include "CfgNamPage.h"
#include "resource.h"

class CPPCfgCDMA3 : public CCfgNamPage {
    DECLARE_DYNCREATE(CPPCfgCDMA3)
public:
    enum { IDD = IDD_CFG_CDMA3 };
    CPPCfgCDMA3();

    CCfgCdma3Model& Model() { return m_data; }

protected:
    void OnInitPage() override;

private:
    CCfgCdma3Model m_data;
};
