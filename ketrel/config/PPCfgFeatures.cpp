/*
 * A table page that also hides the data warning on some carriers.
 */
#include "PPCfgFeatures.h"

#include "app/AppData.h"

IMPLEMENT_DYNCREATE(CPPCfgFeatures, CPropertyPage)

CPPCfgFeatures::CPPCfgFeatures() : CCfgTablePage(IDD, m_data, IDC_FEAT_AUTO_REDIAL)
{
}

void CPPCfgFeatures::OnInitPage()
{
    CCfgTablePage::OnInitPage();
    // Without application data the carrier counts as 0, which shows the warning.
    int carrier = g_pAppData ? g_pAppData->m_prefs.m_pri.m_nCarrierId : 0;
    if (CWnd* pWarning = GetDlgItem(IDC_FEAT_DATA_WARNING))
        pWarning->ShowWindow(HasDataWarning(carrier) ? SW_SHOW : SW_HIDE);
}
