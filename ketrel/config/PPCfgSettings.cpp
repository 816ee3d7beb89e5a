/*
 * Fills the slot cycle and NAM lists, then leaves showing and loading to the table page.
 * EnableEditable is the one switch for what the user may change, turned off around each modem
 * read.
 */
#include "PPCfgSettings.h"

#include "app/AppData.h"

IMPLEMENT_DYNCREATE(CPPCfgSettings, CPropertyPage)

namespace {

BOOL IsSingleNam()
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bSingleNam != 0;
}

}  // namespace

CPPCfgSettings::CPPCfgSettings() : CCfgTablePage(IDD, m_data, IDC_SET_SPC)
{
}

void CPPCfgSettings::OnInitPage()
{
    CCfgTablePage::OnInitPage();
    // The entries are "0" up to SciCount - 1.
    for (int sci = 0; sci < CCfgSettingsModel::SciCount; sci++) {
        CString entry;
        entry.Format("%d", sci);
        SendDlgItemMessage(IDC_SET_SCI, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)entry);
    }
    CString format;
    format.LoadString(IDS_CFG_NAM_ENTRY_FMT);
    for (int nam = 1; nam <= 2; nam++) {
        CString entry;
        entry.Format(format, nam);
        SendDlgItemMessage(IDC_SET_CURRENT_NAM, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)entry);
    }
    EnableEditable(TRUE);
}

void CPPCfgSettings::EnableEditable(BOOL bEnable)
{
    for (UINT nId : {IDC_SET_SCI, IDC_SET_OTKSL_USES, IDC_SET_OTKSL_FAILURES})
        if (CWnd* pControl = GetDlgItem(nId))
            pControl->EnableWindow(bEnable);
    // On a single-NAM set-up this list stays disabled even when the others are enabled again.
    if (CWnd* pNam = GetDlgItem(IDC_SET_CURRENT_NAM))
        pNam->EnableWindow(bEnable && !IsSingleNam());
    // EM_SETREADONLY takes the opposite sense, hence the negation; the text stays readable.
    for (UINT nId : {IDC_SET_FIELD_SERVICE, IDC_SET_WARRANTY})
        SendDlgItemMessage(nId, EM_SETREADONLY, !bEnable, 0);
}

void CPPCfgSettings::LoadFromModem()
{
    EnableEditable(FALSE);
    CCfgTablePage::LoadFromModem();
    EnableEditable(TRUE);
}
