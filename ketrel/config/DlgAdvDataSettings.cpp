// The Advanced Data Settings dialog; see DlgAdvDataSettings.h.
#include "DlgAdvDataSettings.h"

#include <memory>

#include "PrefDataModel.h"
#include "VyxCdma1x.h"
#include "app/AppData.h"
#include "app/CtrlGroupList.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "session/ObjConnMgr.h"

namespace {

const char kLogSource[] = "DlgAdvDataSettings";
const int kLogError = 3;

enum : UINT {
    kIdleLabel = 1404, kIdleList = 1238, kMnLabel = 1434, kMnStatic = 1442, kWarning = 1441,
    kMnEdit = 1432, kReset = 1433,
};

}  // namespace

CString CMnAuth::Read(DWORD dwTimeout)
{
    // The read is given twice the time-out that Reset gives its call: 2000 for the default of
    // 1000.
    DWORD dwValue = 0;
    VYX_RCODE rc = VyxGetDMUMnAuth(&dwValue, 2 * dwTimeout);
    if (rc != 0) {
        CUtility::LogMessage("GetMNAuth failed %i", kLogSource, kLogError, __LINE__, (int)rc);
        return CString();
    }
    CString text;
    // The cast makes the upper half of the range negative: 4294967295 is shown as -1. A value of
    // zero gives "0", which keeps it distinct from the empty text of a failed read.
    text.Format("%i", (int)dwValue);
    return text;
}

BOOL CMnAuth::Reset(IPrefUi& ui, BOOL bInService, DWORD dwTimeout)
{
    // Cancel is the default button, so a stray Enter resets nothing. Shutdown is tested after the
    // answer because it can begin while the box is open.
    if (ui.Ask(IDS_MIP_RESET_MN_AUTH, MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2) != IDOK || IsShuttingDown())
        return FALSE;
    if (!bInService) {
        ui.Ask(IDS_NO_SERVICE_TRY_AGAIN, MB_OK);
        return FALSE;
    }
    VYX_RCODE rc = VyxResetDMUMnAuth(dwTimeout);
    if (rc != 0)
        CUtility::LogMessage("ResetMNAuth failed %i", kLogSource, kLogError, __LINE__, (int)rc);
    // A failed reset is logged but still returns TRUE, so the caller reads the value from the
    // modem again instead of assuming what it now is.
    return TRUE;
}

CDlgAdvDataSettings::CDlgAdvDataSettings(CPrefDataModel* pOwner, CWnd* pParent)
    : CDialog(IDD, pParent), m_pOwner(pOwner)
{
    // Without an owner the flag stays FALSE and the authenticator controls are hidden; without the
    // application data the time-out stays at 1000.
    if (pOwner)
        m_bDmu = pOwner->DataFlags().bDmu;
    if (g_pAppData)
        m_dwTimeout = g_pAppData->m_nApiTimeout;
}

void CDlgAdvDataSettings::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Moves the list's selected index, not its text; -1 means no selection. CDialog::OnOK runs
    // this exchange in the saving direction, so Cancel leaves m_nIdleTime as it was.
    DDX_CBIndex(pDX, kIdleList, m_nIdleTime);
}

BOOL CDlgAdvDataSettings::OnInitDialog()
{
    CDialog::OnInitDialog();
    CUtility::FillComboFromStrings(static_cast<CComboBox*>(GetDlgItem(kIdleList)), IDS_ADS_NO_IDLE,
                                   IDS_ADS_NO_IDLE + 4);
    // The idle time is not offered; its index still travels.
    for (UINT id : {kIdleLabel, kIdleList})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    if (!m_bDmu) {
        for (UINT id : {kMnLabel, kMnStatic, kWarning, kMnEdit, kReset})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
    } else {
        ShowMnAuth();
    }
    CCtrlGroupList rows(this, 10, 4);
    rows.AddMember(GetDlgItem(kIdleList), GetDlgItem(kIdleLabel));
    rows.AddMember(GetDlgItem(kMnLabel), GetDlgItem(kMnStatic));
    rows.AddKey(GetDlgItem(kWarning));
    rows.AddMember(GetDlgItem(kReset), GetDlgItem(kMnEdit));
    rows.Layout();
    // The base OnInitDialog already ran this exchange, but before the list had its strings, so the
    // index has to be sent again to select an entry.
    UpdateData(FALSE);
    return TRUE;
}

void CDlgAdvDataSettings::ShowMnAuth()
{
    SetDlgItemText(kMnEdit, CMnAuth::Read(m_dwTimeout));
}

void CDlgAdvDataSettings::OnResetMnAuth()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    BOOL bInService = pMgr && pMgr->m_bInService;
    // Reset may have shown boxes and waited for the modem, so shutdown is tested once more before
    // another modem call.
    if (CMnAuth::Reset(*this, bInService, m_dwTimeout) && !IsShuttingDown())
        ShowMnAuth();
}

BOOL CDlgAdvDataSettings::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nId = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    // Without an owner there is nothing to mark, and the message goes on to the base class.
    if (nId == kIdleList && nCode == CBN_SELCHANGE && m_pOwner) {
        m_pOwner->Mark(CPrefDataModel::kAdvanced);
        return TRUE;
    }
    if (nId == kReset && nCode == BN_CLICKED) {
        OnResetMnAuth();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

int CDlgAdvDataSettings::Ask(UINT nStringId, UINT nType)
{
    CString text;
    text.LoadString(nStringId);
    return ::MessageBoxA(GetSafeHwnd(), text, AfxGetAppName(), nType);
}

void CDlgAdvDataSettings::Inform(const CString& strText)
{
    ::MessageBoxA(GetSafeHwnd(), strText, AfxGetAppName(), MB_OK | MB_ICONINFORMATION);
}
