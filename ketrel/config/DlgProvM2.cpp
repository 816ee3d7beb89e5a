/*
 * Shows the modem's ESN and tries the typed code on the modem before the wizard may go on. Refresh
 * reads the ESN, UpdateNext asks for a code that is not empty, and OnNext sends it. A refused code
 * leads to the message page; an accepted one marks the controller as unlocked and asks for the
 * next step.
 */
#include "DlgProvM2.h"

#include <stdlib.h>

#include "DlgProvMsg.h"
#include "DlgProvision.h"
#include "VyxCdma1x.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"

BEGIN_MESSAGE_MAP(CDlgProvM2, CProvPage)
    ON_EN_CHANGE(IDC_PROV_CODE, &CDlgProvM2::UpdateNext)
END_MESSAGE_MAP()

namespace {

const int kCarrierOskanet = 5;

}  // namespace

BOOL CDlgProvM2::OnInitDialog()
{
    CProvPage::OnInitDialog();
    CString format, text;
    if (m_pController->Carrier().nCarrierId == kCarrierOskanet) {
        format.LoadString(IDS_PROV_ESN_TEXT_5);
        text.Format(format, (LPCSTR)ProductName());
        SetDlgItemText(IDC_PROV_ESN_TEXT, text);
        text.LoadString(IDS_PROV_CODE_TEXT_5);
    } else {
        text.LoadString(IDS_PROV_ESN_TEXT);
        SetDlgItemText(IDC_PROV_ESN_TEXT, text);
        text.LoadString(IDS_PROV_CODE_TEXT);
    }
    SetDlgItemText(IDC_PROV_CODE_TEXT, text);
    UpdateNext();
    return TRUE;
}

void CDlgProvM2::Refresh()
{
    DWORD dwEsn = 0;
    // A failed read leaves the field as it was and does not block the page, since Next depends on
    // the code alone.
    if (VyxGetESN(&dwEsn, m_pController->Carrier().dwTimeout) == VYX_RC_OK) {
        CString text = CUtility::FormatEsn(dwEsn);
        CDlgKetrel* pMain = g_pDlgKetrel;
        // Carrier 5, or the debug switch, adds the same ESN in hexadecimal; the main window may be
        // absent.
        if (m_pController->Carrier().nCarrierId == kCarrierOskanet || (pMain && pMain->m_bDebugSwitch)) {
            CString withHex;
            withHex.Format("%s (%X)", (LPCSTR)text, (unsigned)dwEsn);
            text = withHex;
        }
        SetDlgItemText(IDC_PROV_ESN, text);
    }
    UpdateNext();
    GotoDlgCtrl(GetDlgItem(IDC_PROV_CODE));
}

void CDlgProvM2::UpdateNext()
{
    EnableNext(GetDlgItem(IDC_PROV_CODE)->GetWindowTextLength() > 0);
}

void CDlgProvM2::OnNext()
{
    // Comes before the exits below, which all post the address of m_rcPage.
    StoreRect();
    CString text;
    GetDlgItemText(IDC_PROV_CODE, text);
    CString sixZeros;
    sixZeros.LoadString(IDS_PROV_SIX_ZEROS);
    // strtoul gives 0 both for text without leading digits and for a real zero, so the text itself
    // has to be compared as well.
    DWORD dwCode = strtoul(text, NULL, 10);
    // A text that reads as 0 reaches the modem only as the all-zero code;
    // the code itself is never logged.
    if (dwCode == 0 && text != sixZeros) {
        m_pController->Host().Log("Pst Unlock failed! (code refused)", CProvisionModel::kError);
        PostToController(UM_PROV_MESSAGE, (WPARAM)&m_rcPage, CDlgProvMsg::KindWrongCode);
        return;
    }
    VYX_RCODE rc = VyxPstUnlock(dwCode, m_pController->Carrier().dwTimeout);
    if (rc != VYX_RC_OK) {
        m_pController->Host().Log("Pst Unlock failed! (%i)", CProvisionModel::kError, (int)rc);
        // The controller reads the rectangle through this pointer when it handles the message, so
        // it has to point to a member and not to a local.
        PostToController(UM_PROV_MESSAGE, (WPARAM)&m_rcPage, CDlgProvMsg::KindWrongCode);
        return;
    }
    m_pController->Host().Log("Pst Unlock succeeded", CProvisionModel::kMedium);
    // Set only after the modem took the code, and before the controller is asked to move on.
    m_pController->m_bUnlocked = true;
    PostToController(UM_PROV_NEXT, (WPARAM)&m_rcPage, 0);
}
