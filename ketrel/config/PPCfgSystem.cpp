/*
 * Lists the four controls for the NAM page base and fills their drop-down lists when the page
 * opens. Three lists come from runs of the string table, the fourth from plain numbers.
 */
#include "PPCfgSystem.h"

#include "app/AppData.h"
#include "app/Utility.h"

namespace {

// The array's length is worked out in the constructor call, so a new row needs no count changed.
const CfgControl kControls[] = {
    {CCfgSystemModel::ServingSystem, IDC_SYS_SERVING, 0, true},
    {CCfgSystemModel::Mode, IDC_SYS_MODE, 0, true},
    {CCfgSystemModel::CaiRev, IDC_SYS_CAI_REV, 0, true},
    {CCfgSystemModel::PrefRc, IDC_SYS_PREF_RC, 0, true},
};

const int kCarrierFourSystems = 5;

}  // namespace

IMPLEMENT_DYNCREATE(CPPCfgSystem, CPropertyPage)

CPPCfgSystem::CPPCfgSystem() : CCfgNamPage(IDD, m_data, kControls, (int)(sizeof kControls / sizeof kControls[0]))
{
}

// The serving systems on offer are the carrier's, as the modem values
// they stand for are.
void CPPCfgSystem::OnInitPage()
{
    // Without application data the ordinary run of strings is used. Both ends of the run hang on
    // the same flag and must change together.
    bool bFour = g_pAppData && g_pAppData->m_prefs.m_pri.m_nCarrierId == kCarrierFourSystems;
    CUtility::FillComboFromStrings(static_cast<CComboBox*>(GetDlgItem(IDC_SYS_SERVING)),
                                   bFour ? IDS_SYS_SERVING_FIRST_5 : IDS_SYS_SERVING_FIRST,
                                   bFour ? IDS_SYS_SERVING_LAST_5 : IDS_SYS_SERVING_LAST);
    CUtility::FillComboFromStrings(static_cast<CComboBox*>(GetDlgItem(IDC_SYS_MODE)), IDS_SYS_MODE_CDMA,
                                   IDS_SYS_MODE_CELLULAR);
    CUtility::FillComboFromStrings(static_cast<CComboBox*>(GetDlgItem(IDC_SYS_CAI_REV)), IDS_SYS_CAI_REV1,
                                   IDS_SYS_CAI_REV6);
    // The numbers start at 1, so the first entry added, position 0, reads "1".
    for (int rc = 1; rc <= CCfgSystemModel::PrefRcCount; rc++) {
        CString text;
        text.Format("%u", (unsigned)rc);
        SendDlgItemMessage(IDC_SYS_PREF_RC, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)text);
    }
}
