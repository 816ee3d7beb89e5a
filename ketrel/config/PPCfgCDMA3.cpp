#include "PPCfgCDMA3.h"

namespace {

const CfgControl kControls[] = {
    {CCfgCdma3Model::TrueMcc, IDC_CFG3_TRUE_MCC, 3},
    {CCfgCdma3Model::TrueImsi1112, IDC_CFG3_TRUE_1112, 2},
    {CCfgCdma3Model::TrueImsiS, IDC_CFG3_TRUE_IMSI_S, 10},
};

const int kImsiLimit = 20;

}  // namespace

IMPLEMENT_DYNCREATE(CPPCfgCDMA3, CPropertyPage)

CPPCfgCDMA3::CPPCfgCDMA3() : CCfgNamPage(IDD, m_data, kControls, (int)(sizeof kControls / sizeof kControls[0]))
{
}

// "Class 1" and "IMSI" only stand in the template; nothing fills them.
void CPPCfgCDMA3::OnInitPage()
{
    SendDlgItemMessage(IDC_CFG3_IMSI, EM_LIMITTEXT, kImsiLimit, 0);
}
