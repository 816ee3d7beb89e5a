// The "CDMA-4" page: a NAM's EVRC switch and its preferred voice service
// options for pages at home, originations at home and while roaming.
#pragma once

#include "CfgCdma34Models.h"
#include "CfgNamPage.h"
#include "resource.h"

class CPPCfgCDMA4 : public CCfgNamPage {
    DECLARE_DYNCREATE(CPPCfgCDMA4)
public:
    enum { IDD = IDD_CFG_CDMA4 };
    CPPCfgCDMA4();

    CCfgCdma4Model& Model() { return m_data; }

protected:
    void OnInitPage() override;

private:
    CCfgCdma4Model m_data;
};
