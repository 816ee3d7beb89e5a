/*
 * Collects the phone number and a second field, which is either a 10-character MIN/IMSI or the
 * number typed again, depending on the carrier's mask. OnInitDialog fixes the layout, Refresh
 * proposes values from an activated modem, and the change handlers run Validate to switch Next.
 * Number joins the split boxes, so validation and OnNext need not know the layout. OnNext leaves
 * both values in the controller for the later commit.
 */
#include "DlgProvM3.h"

#include "DlgProvision.h"
#include "VyxCdma1x.h"

BEGIN_MESSAGE_MAP(CDlgProvM3, CProvPage)
    ON_EN_CHANGE(IDC_PROV_MDN, &CDlgProvM3::Validate)
    ON_EN_CHANGE(IDC_PROV_SECOND, &CDlgProvM3::Validate)
    ON_EN_CHANGE(IDC_PROV_MDN_3, &CDlgProvM3::Validate)
    ON_EN_CHANGE(IDC_PROV_MDN_1, &CDlgProvM3::OnFirstChanged)
    ON_EN_CHANGE(IDC_PROV_MDN_2, &CDlgProvM3::OnSecondChanged)
END_MESSAGE_MAP()

BOOL CDlgProvM3::m_bSplitMdn = FALSE;

namespace {

const int kCarrierSplitMdn = 2;
const int kCarrierOskanet = 5;
const DWORD kImsiTimeout = 5000;
const DWORD kNumberSize = 100;
const DWORD kImsiSize = 50;
const int kPartChars = 3;

void Limit(CWnd* pEdit, int nChars)
{
    pEdit->SendMessage(EM_LIMITTEXT, nChars, 0);
}

}  // namespace

BOOL CDlgProvM3::OnInitDialog()
{
    CProvPage::OnInitDialog();
    const ProvisionCarrier& carrier = m_pController->Carrier();
    // Set before Validate runs below, because Number uses it to decide which boxes to read.
    m_bSplitMdn = carrier.nCarrierId == kCarrierSplitMdn;
    Limit(GetDlgItem(IDC_PROV_MDN), carrier.nMdnMax);
    Limit(GetDlgItem(IDC_PROV_MDN_1), kPartChars);
    Limit(GetDlgItem(IDC_PROV_MDN_2), kPartChars);
    // The last box takes one more character, so the three hold 3 + 3 + 4 = 10.
    Limit(GetDlgItem(IDC_PROV_MDN_3), kPartChars + 1);
    CString label;
    // This mask bit decides what the second field means; Refresh and Validate test the same bit,
    // so the three have to agree.
    if (carrier.wActivationMask & kActivateMin) {
        label.LoadString(carrier.nCarrierId == kCarrierSplitMdn ? IDS_PROV_MSID
                         : carrier.nCarrierId == kCarrierOskanet ? IDS_PROV_IMSI
                                                                 : IDS_PROV_MIN);
        Limit(GetDlgItem(IDC_PROV_SECOND), kImsiChars);
    } else {
        label.LoadString(IDS_PROV_REENTER);
        Limit(GetDlgItem(IDC_PROV_SECOND), carrier.nMdnMax);
    }
    SetDlgItemText(IDC_PROV_SECOND_LABEL, label);
    for (UINT id : {IDC_PROV_MDN_1, IDC_PROV_MDN_2, IDC_PROV_MDN_3})
        GetDlgItem(id)->ShowWindow(m_bSplitMdn ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_PROV_MDN)->ShowWindow(m_bSplitMdn ? SW_HIDE : SW_SHOW);
    Validate();
    return TRUE;
}

void CDlgProvM3::Refresh()
{
    IProvisionHost& host = m_pController->Host();
    const ProvisionCarrier& carrier = m_pController->Carrier();
    WORD wStatus = 0;
    VYX_RCODE rc = VyxGetActivationStatus(&wStatus, carrier.dwTimeout);
    if (rc != VYX_RC_OK)
        host.Log("Get ActivStatus failed! (%u)", CProvisionModel::kError, (int)rc);
    char number[kNumberSize] = "";
    // Only status 1 leads to a proposal. With another status, or a failed read, the fields keep
    // what they hold, including what the user typed before going Back.
    if (rc == VYX_RC_OK && wStatus == 1) {
        rc = VyxGetPhoneNumber(number, sizeof number, carrier.dwTimeout);
        // Ends the string even if the call filled the whole buffer.
        number[sizeof number - 1] = '\0';
        BOOL bNumberRead = rc == VYX_RC_OK;
        if (!bNumberRead) {
            host.Log("Get PhoneNumber failed! (%u)", CProvisionModel::kError, (int)rc);
        } else if (m_bSplitMdn) {
            // "5551234567" is shown as "555", "123" and "4567". A shorter number leaves the later
            // boxes empty, and anything past the sixth character goes to the last box.
            CString text(number);
            SetDlgItemText(IDC_PROV_MDN_1, text.Left(kPartChars));
            SetDlgItemText(IDC_PROV_MDN_2, text.GetLength() > kPartChars ? text.Mid(kPartChars, kPartChars) : "");
            SetDlgItemText(IDC_PROV_MDN_3, text.GetLength() > 2 * kPartChars ? text.Mid(2 * kPartChars) : "");
            GetDlgItem(IDC_PROV_MDN_1)->SendMessage(EM_SETSEL, 0, -1);
        } else {
            SetDlgItemText(IDC_PROV_MDN, number);
            GetDlgItem(IDC_PROV_MDN)->SendMessage(EM_SETSEL, 0, -1);
        }
        // Tried even when the phone number could not be read, as the two proposals are
        // independent.
        if (carrier.wActivationMask & kActivateMin) {
            WORD wNam = 0;
            char imsi[kImsiSize] = "";
            // The IMSI is read for the current NAM, so a failure here skips that read.
            if ((rc = VyxPstGetCurrentNam(&wNam, kImsiTimeout)) != VYX_RC_OK) {
                host.Log("Get PstCurrNam failed! (%i)", CProvisionModel::kError, (int)rc);
            } else if ((rc = VyxGetIMSI(wNam, imsi, sizeof imsi, kImsiTimeout)) != VYX_RC_OK) {
                host.Log("Get ImsiS failed! (%i)", CProvisionModel::kError, (int)rc);
            } else {
                imsi[sizeof imsi - 1] = '\0';
                SetDlgItemText(IDC_PROV_SECOND, imsi);
            }
        } else if (bNumberRead) {
            // Without a MIN the second field repeats the number, so an accepted proposal matches
            // without being typed again.
            SetDlgItemText(IDC_PROV_SECOND, number);
        }
    }
    Validate();
    GotoDlgCtrl(GetDlgItem(m_bSplitMdn ? IDC_PROV_MDN_1 : IDC_PROV_MDN));
}

// Returns the number as one string in either layout, without checking its length or characters.
CString CDlgProvM3::Number() const
{
    CString number, part;
    if (!m_bSplitMdn) {
        GetDlgItemText(IDC_PROV_MDN, number);
        return number;
    }
    for (UINT id : {IDC_PROV_MDN_1, IDC_PROV_MDN_2, IDC_PROV_MDN_3}) {
        GetDlgItemText(id, part);
        number += part;
    }
    return number;
}

// With the MIN bit the second field needs exactly 10 characters; without it, the field has to
// equal the number as text, so "555-1234" does not match "5551234". The number's minimum length
// applies in both cases.
void CDlgProvM3::Validate()
{
    const ProvisionCarrier& carrier = m_pController->Carrier();
    CString number = Number(), second;
    GetDlgItemText(IDC_PROV_SECOND, second);
    BOOL bLongEnough = number.GetLength() >= carrier.nMdnMin;
    if (carrier.wActivationMask & kActivateMin)
        EnableNext(bLongEnough && second.GetLength() == kImsiChars);
    else
        EnableNext(bLongEnough && number == second);
}

void CDlgProvM3::Advance(UINT nFrom, UINT nTo)
{
    CWnd* pFrom = GetDlgItem(nFrom);
    DWORD dwSel = (DWORD)pFrom->SendMessage(EM_GETSEL, 0, 0);
    // Both ends of the selection at 3 mean that the caret stands behind the third character.
    // Correcting the first digit of a full box leaves the caret at 1, so the focus stays.
    if (LOWORD(dwSel) == kPartChars && HIWORD(dwSel) == kPartChars) {
        CWnd* pTo = GetDlgItem(nTo);
        GotoDlgCtrl(pTo);
        pTo->SendMessage(EM_SETSEL, 0, -1);
    }
    // Runs whether or not the focus moved, since the text has changed in both cases.
    Validate();
}

void CDlgProvM3::OnFirstChanged()
{
    Advance(IDC_PROV_MDN_1, IDC_PROV_MDN_2);
}

void CDlgProvM3::OnSecondChanged()
{
    Advance(IDC_PROV_MDN_2, IDC_PROV_MDN_3);
}

void CDlgProvM3::OnNext()
{
    m_pController->m_strMobileDirNum = Number();
    // Without the MIN bit this stores the repeated number, so m_strImsi is not always an IMSI.
    GetDlgItemText(IDC_PROV_SECOND, m_pController->m_strImsi);
    CProvPage::OnNext();
}
