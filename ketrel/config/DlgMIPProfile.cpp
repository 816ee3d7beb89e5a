/*
 * Moves one profile between a record and its edit controls, using MipProfileForm for conversion
 * and checks. OnInitDialog fills m_form from m_profile and shows it; OnOK gathers the controls
 * into a copy, validates that and writes to m_profile only on success. The octet and error helpers
 * take the dialog as a parameter so that other dialogs can use them.
 */
#include "DlgMIPProfile.h"

#include "app/Utility.h"

const UINT g_nHomeOctetIds[4] = {IDC_MIP_HOME_1, IDC_MIP_HOME_2, IDC_MIP_HOME_3, IDC_MIP_HOME_4};
const UINT g_nPrimaryOctetIds[4] = {IDC_MIP_PRIMARY_1, IDC_MIP_PRIMARY_2, IDC_MIP_PRIMARY_3, IDC_MIP_PRIMARY_4};
const UINT g_nSecondaryOctetIds[4] = {IDC_MIP_SECONDARY_1, IDC_MIP_SECONDARY_2, IDC_MIP_SECONDARY_3,
                                      IDC_MIP_SECONDARY_4};

namespace {

const int kOctetDigits = 3, kNaiLimit = 64, kSecretLimit = 16, kSpiDigits = 10;

CString TextOf(CWnd* pDlg, UINT nId)
{
    CString text;
    pDlg->GetDlgItemText(nId, text);
    return text;
}

void Limit(CWnd* pDlg, UINT nId, int nLimit)
{
    pDlg->SendDlgItemMessage(nId, EM_LIMITTEXT, nLimit, 0);
}

}  // namespace

// Each id is paired with the text at the same index, so pIds must hold four ids in address order.
// Three digits still let 256 to 999 be typed, so the limit does not replace the range check.
void PutOctets(CWnd* pDlg, const UINT* pIds, const OctetTexts& texts)
{
    for (int i = 0; i < 4; ++i) {
        Limit(pDlg, pIds[i], kOctetDigits);
        pDlg->SetDlgItemText(pIds[i], texts.part[i]);
    }
}

void GetOctets(CWnd* pDlg, const UINT* pIds, OctetTexts& texts)
{
    for (int i = 0; i < 4; ++i)
        texts.part[i] = TextOf(pDlg, pIds[i]);
}

void ShowFormError(CWnd* pDlg, const FormError& error)
{
    CEdit* pEdit = static_cast<CEdit*>(pDlg->GetDlgItem(error.nControl));
    // A range of 0 to 255 is left wholly to CheckEditRange; other ranges and plain messages are
    // handled below.
    if (error.nMessage == IDS_VALUE_RANGE && error.dwMax == 255) {
        CUtility::CheckEditRange(pEdit, 0, 255);
        return;
    }
    if (pEdit) {
        pEdit->SetFocus();
        // Selects the whole text, so typing replaces the refused value.
        pEdit->SetSel(0, -1, FALSE);
    }
    CString message;
    if (error.nMessage == IDS_VALUE_RANGE)
        message.Format(IDS_VALUE_RANGE, 0u, (unsigned)error.dwMax);
    else
        message.LoadString(error.nMessage);
    AfxMessageBox(message, error.nMessage == IDS_MIP_ENTER_USER_ADDRESS ? MB_OK : MB_ICONEXCLAMATION);
}

CDlgMIPProfile::CDlgMIPProfile(CWnd* pParent) : CDialog(IDD, pParent)
{
    m_profile.uModified = 1;
    m_profile.uEnabled = 1;
}

BOOL CDlgMIPProfile::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Must come before the limits and the label: the AAA secret's length limit and its hexadecimal
    // flag are taken from the filled form.
    m_form.Show(m_profile);
    Limit(this, IDC_MIPP_NAI, kNaiLimit);
    Limit(this, IDC_MIPP_HA_SECRET, kSecretLimit);
    Limit(this, IDC_MIPP_HA_SPI, kSpiDigits);
    Limit(this, IDC_MIPP_AAA_SPI, kSpiDigits);
    Limit(this, IDC_MIPP_AAA_SECRET, m_form.nAaaLimit);
    if (m_form.bAaaHex) {
        CString label;
        label.LoadString(IDS_MIP_AAA_HEX_LABEL);
        SetDlgItemText(IDC_MIPP_AAA_LABEL, label);
    }
    SetDlgItemText(IDC_MIPP_NAI, m_form.strNai);
    SetDlgItemText(IDC_MIPP_HA_SPI, m_form.strHaSpi);
    SetDlgItemText(IDC_MIPP_AAA_SPI, m_form.strAaaSpi);
    CheckDlgButton(IDC_MIPP_REV_TUN, m_form.bRevTun ? BST_CHECKED : BST_UNCHECKED);
    PutOctets(this, g_nHomeOctetIds, m_form.home);
    PutOctets(this, g_nPrimaryOctetIds, m_form.primary);
    PutOctets(this, g_nSecondaryOctetIds, m_form.secondary);
    SetDlgItemText(IDC_MIPP_HA_SECRET, m_form.strHaSecret);
    SetDlgItemText(IDC_MIPP_AAA_SECRET, m_form.strAaaSecret);
    return TRUE;
}

void CDlgMIPProfile::OnOK()
{
    // Starting from a copy carries over what has no control to read, such as the AAA limit and the
    // hexadecimal flag, and leaves m_form as it was if the input is refused.
    MipProfileForm form = m_form;
    form.strNai = TextOf(this, IDC_MIPP_NAI);
    form.strHaSpi = TextOf(this, IDC_MIPP_HA_SPI);
    form.strAaaSpi = TextOf(this, IDC_MIPP_AAA_SPI);
    form.bRevTun = IsDlgButtonChecked(IDC_MIPP_REV_TUN) == BST_CHECKED;
    GetOctets(this, g_nHomeOctetIds, form.home);
    GetOctets(this, g_nPrimaryOctetIds, form.primary);
    GetOctets(this, g_nSecondaryOctetIds, form.secondary);
    form.strHaSecret = TextOf(this, IDC_MIPP_HA_SECRET);
    form.strAaaSecret = TextOf(this, IDC_MIPP_AAA_SECRET);
    FormError error = form.Validate();
    if (!error.IsOk()) {
        ShowFormError(this, error);
        return;
    }
    form.Read(m_profile);
    CDialog::OnOK();
}
