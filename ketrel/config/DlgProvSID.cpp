/*
 * Collects the home SID as decimal text and stores it in the controller as a number. Refresh
 * proposes the modem's value when its activation status is 1, and Check runs after each change so
 * that OnNext finds text already in range.
 */
#include "DlgProvSID.h"

#include <stdlib.h>

#include "DlgProvision.h"
#include "VyxCdma1x.h"

BEGIN_MESSAGE_MAP(CDlgProvSID, CProvPage)
    ON_EN_CHANGE(IDC_PROV_SID, &CDlgProvSID::Check)
END_MESSAGE_MAP()

BOOL CDlgProvSID::OnInitDialog()
{
    CProvPage::OnInitDialog();
    GetDlgItem(IDC_PROV_SID)->SendMessage(EM_LIMITTEXT, kMaxChars, 0);
    Check();
    return TRUE;
}

void CDlgProvSID::Refresh()
{
    IProvisionHost& host = m_pController->Host();
    DWORD t = m_pController->Carrier().dwTimeout;
    WORD wStatus = 0, wNam = 0;
    VYX_SIDNID_TABLE table = {};
    if (VyxGetActivationStatus(&wStatus, t) != VYX_RC_OK) {
        host.Log("Get ActivationStatus failed!", CProvisionModel::kError);
    } else if (wStatus == 1) {
        // The SID table belongs to a NAM, so the current one is read first. A failure at any stage
        // is only logged and leaves the field for typing.
        if (VyxPstGetCurrentNam(&wNam, t) != VYX_RC_OK) {
            host.Log("Get PstCurrentNam failed!", CProvisionModel::kError);
        } else if (VyxPstGetHomeSidNid(wNam, &table, t) != VYX_RC_OK) {
            host.Log("Get PstHomeSidNid failed!", CProvisionModel::kError);
        } else {
            CString text;
            // Only the table's first pair is proposed.
            text.Format("%u", (unsigned)table.pairs[0].wSid);
            SetDlgItemText(IDC_PROV_SID, text);
            GetDlgItem(IDC_PROV_SID)->SendMessage(EM_SETSEL, 0, -1);
        }
    }
    Check();
    GotoDlgCtrl(GetDlgItem(IDC_PROV_SID));
}

void CDlgProvSID::Check()
{
    CString text;
    GetDlgItemText(IDC_PROV_SID, text);
    // The empty test is needed because strtoul would read empty text as 0, which is in range.
    // 32767 passes, while 32768 still fits the five characters but disables Next.
    EnableNext(!text.IsEmpty() && strtoul(text, NULL, 10) <= kMaxSid);
}

void CDlgProvSID::OnNext()
{
    CString text;
    GetDlgItemText(IDC_PROV_SID, text);
    m_pController->m_nSid = (int)strtoul(text, NULL, 10);
    CProvPage::OnNext();
}
