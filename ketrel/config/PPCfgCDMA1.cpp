#include "PPCfgCDMA1.h"

namespace {

const CfgControl kControls[] = {
    {CCfgCdma1Model::Mcc, IDC_CFG_MCC, 3},
    {CCfgCdma1Model::Imsi1112, IDC_CFG_IMSI_1112, 2},
    {CCfgCdma1Model::ImsiS, IDC_CFG_IMSI_S, 10},
    {CCfgCdma1Model::PrimaryA, IDC_CFG_PRI_CHAN_A, 4},
    {CCfgCdma1Model::PrimaryB, IDC_CFG_PRI_CHAN_B, 4},
    {CCfgCdma1Model::SecondaryA, IDC_CFG_SEC_CHAN_A, 4},
    {CCfgCdma1Model::SecondaryB, IDC_CFG_SEC_CHAN_B, 4},
};

}  // namespace

IMPLEMENT_DYNCREATE(CPPCfgCDMA1, CPropertyPage)

CPPCfgCDMA1::CPPCfgCDMA1() : CCfgNamPage(IDD, m_data, kControls, (int)(sizeof kControls / sizeof kControls[0]))
{
}

// "Class 1" only shows what NAM 1's IMSI read says; the user cannot set it.
void CPPCfgCDMA1::OnSlotsShown()
{
    CheckDlgButton(IDC_CFG_CLASS1, m_data.IsClass1() ? BST_CHECKED : BST_UNCHECKED);
}
