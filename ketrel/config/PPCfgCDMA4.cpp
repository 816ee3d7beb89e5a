/*
 * Ties the EVRC switch and three service-option boxes to the model and gives the boxes their
 * choices.
 */
#include "PPCfgCDMA4.h"

#include "app/Utility.h"

namespace {

// The last member is set on just the three controls that OnInitPage fills as combo boxes.
const CfgControl kControls[] = {
    {CCfgCdma4Model::EvrcEnabled, IDC_CFG4_EVRC, 0},
    {CCfgCdma4Model::HomePage, IDC_CFG4_HOME_PAGE, 0, true},
    {CCfgCdma4Model::HomeOrig, IDC_CFG4_HOME_ORIG, 0, true},
    {CCfgCdma4Model::RoamOrig, IDC_CFG4_ROAM_ORIG, 0, true},
};

}  // namespace

IMPLEMENT_DYNCREATE(CPPCfgCDMA4, CPropertyPage)

CPPCfgCDMA4::CPPCfgCDMA4() : CCfgNamPage(IDD, m_data, kControls, (int)(sizeof kControls / sizeof kControls[0]))
{
}

void CPPCfgCDMA4::OnInitPage()
{
    for (UINT nId : {IDC_CFG4_HOME_PAGE, IDC_CFG4_HOME_ORIG, IDC_CFG4_ROAM_ORIG})
        CUtility::FillComboFromStrings(static_cast<CComboBox*>(GetDlgItem(nId)), IDS_EVRC_WILDCARD, IDS_EVRC_13K);
}
