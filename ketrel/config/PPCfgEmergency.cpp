#include "PPCfgEmergency.h"

IMPLEMENT_DYNCREATE(CPPCfgEmergency, CPropertyPage)

CPPCfgEmergency::CPPCfgEmergency() : CCfgTablePage(IDD, m_data, IDC_E911_USER1)
{
}

// Save cannot write the user's numbers while their place in the modem is
// unknown, so they cannot be typed then: a typed number would look stored.
void CPPCfgEmergency::OnLoaded()
{
    for (UINT nId : {IDC_E911_USER1, IDC_E911_USER2, IDC_E911_USER3})
        if (CWnd* pEdit = GetDlgItem(nId))
            pEdit->EnableWindow(m_data.IsUserIndexKnown());
}
