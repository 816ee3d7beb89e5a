/*
 * Collects a user name and password in two edits that serve three modes. Show sets the mode and
 * fills the edits, from the modem on the first visit and from the controller's copies later. Next
 * and Back store the fields in the controller for ModeSip and ModePap before the base class acts,
 * and Check allows Next only while both edits hold text.
 */
#include "DlgProvAcct.h"

#include "DlgProvision.h"
#include "VyxCdma1x.h"
#include "app/Utility.h"

BEGIN_MESSAGE_MAP(CDlgProvAcct, CProvPage)
    ON_EN_CHANGE(IDC_PROV_USER, &CDlgProvAcct::Check)
    ON_EN_CHANGE(IDC_PROV_PASSWORD, &CDlgProvAcct::Check)
END_MESSAGE_MAP()

namespace {

const DWORD kFixedTimeout = 5000;
const DWORD kSipBufferSize = 100;
// Also the size of the buffer in ReadInto, so no caller may pass a larger dwSize.
const DWORD kPapBufferSize = 256;
const char kEvdoService[] = "1xEVDO";

// A modem read into an edit; a failure logs and leaves (or, bEmpty, empties) it.
template <typename Read>
BOOL ReadInto(CWnd* pEdit, IProvisionHost& host, LPCSTR lpszFailure, BOOL bEmptyOnFailure, DWORD dwSize, Read read)
{
    char buffer[kPapBufferSize] = "";
    VYX_RCODE rc = read(buffer, dwSize);
    // Ends the string even if the read filled the whole buffer without a terminator.
    buffer[sizeof buffer - 1] = '\0';
    if (rc != VYX_RC_OK) {
        host.Log(lpszFailure, CProvisionModel::kError, (int)rc);
        if (bEmptyOnFailure)
            pEdit->SetWindowText("");
        return FALSE;
    }
    pEdit->SetWindowText(buffer);
    // The buffer may have held a password, so the stack copy is wiped once the edit has the text.
    SecureZeroMemory(buffer, sizeof buffer);
    return TRUE;
}

}  // namespace

BOOL CDlgProvAcct::OnInitDialog()
{
    CProvPage::OnInitDialog();
    Check();
    return TRUE;
}

// A null pRect leaves the page where it is. The mode is recorded first because StoreFields later
// uses it to choose where the fields go.
void CDlgProvAcct::Show(const CRect* pRect, int nMode)
{
    m_nMode = nMode;
    if (pRect)
        MoveWindow(pRect);
    const ProvisionCarrier& carrier = m_pController->Carrier();
    CString format, text;
    format.LoadString(IDS_PROV_ACCOUNT);
    text.Format(format, nMode == ModeSip        ? (LPCSTR)carrier.strPacketService
                        : nMode == ModeSipFixed ? kEvdoService
                                                : (LPCSTR)carrier.strQncService);
    SetDlgItemText(IDC_PROV_ACCT_TEXT, text);
    text.Empty();
    if (nMode != ModePap)
        text.LoadString(IDS_PROV_ACCOUNT_EXAMPLE);
    SetDlgItemText(IDC_PROV_ACCT_EXAMPLE, text);

    CWnd* pUser = GetDlgItem(IDC_PROV_USER);
    // 0 selects the whole user name; LoadSipCredentials raises it when only the end of the text
    // should be selected.
    m_nSelectFrom = 0;
    if (nMode != ModePap) {
        // ModeSip and ModeSipFixed share this flag, so whichever is shown first does the modem
        // read for both.
        if (m_bFirstSip) {
            LoadSipCredentials();
            m_bFirstSip = FALSE;
        } else {
            SetDlgItemText(IDC_PROV_USER, m_pController->m_strSipUser);
            SetDlgItemText(IDC_PROV_PASSWORD, m_pController->m_strSipPassword);
            pUser->SendMessage(EM_SETSEL, 0, -1);
        }
    } else if (m_bFirstPap) {
        LoadPapCredentials();
        m_bFirstPap = FALSE;
    } else {
        SetDlgItemText(IDC_PROV_USER, m_pController->m_strPapUser);
        SetDlgItemText(IDC_PROV_PASSWORD, m_pController->m_strPapPassword);
        pUser->SendMessage(EM_SETSEL, 0, -1);
    }
    ShowWindow(SW_SHOW);
    Check();
    GotoDlgCtrl(pUser);
    // The dialog manager selects all of what it focuses; put back the
    // page's own selection.
    pUser->SendMessage(EM_SETSEL, m_nSelectFrom, -1);
}

// Tries three sources for the user name in turn: the modem's stored id, the carrier's format
// applied to the directory number, then the number followed by "@". Only the modem supplies a
// password.
void CDlgProvAcct::LoadSipCredentials()
{
    IProvisionHost& host = m_pController->Host();
    const ProvisionCarrier& carrier = m_pController->Carrier();
    CWnd* pUser = GetDlgItem(IDC_PROV_USER);
    CWnd* pPassword = GetDlgItem(IDC_PROV_PASSWORD);
    BOOL bFilled = FALSE;
    WORD wStatus = 0;
    VYX_RCODE rc = VyxGetActivationStatus(&wStatus, kFixedTimeout);
    if (rc != VYX_RC_OK)
        host.Log("Get ActStat failed! %i", CProvisionModel::kError, (int)rc);
    // The stored credentials are read only when the activation status is 1. Any other status, or a
    // failed read, goes on to the fallbacks.
    if (rc == VYX_RC_OK && wStatus == 1) {
        WORD wNam = 0;
        rc = VyxPstGetCurrentNam(&wNam, kFixedTimeout);
        if (rc != VYX_RC_OK) {
            host.Log("Get CurrentNam failed! (%i)", CProvisionModel::kError, (int)rc);
        } else if (wNam == 0) {
            // bFilled follows the user name alone; a failed password read is logged and leaves
            // that edit as it was.
            bFilled = ReadInto(pUser, host, "Get SipUserID failed! (%i)", FALSE, kSipBufferSize,
                               [](char* b, DWORD n) { return VyxPstGetSipUserId(b, n, kFixedTimeout); });
            ReadInto(pPassword, host, "Get SipPassword failed! (%i)", FALSE, kSipBufferSize,
                     [](char* b, DWORD n) { return VyxPstGetSipPassword(b, n, kFixedTimeout); });
        } else {
            bFilled = ReadInto(pUser, host, "Get Sip2UserID failed! (%i)", FALSE, kSipBufferSize,
                               [](char* b, DWORD n) { return VyxPstGetSip2UserId(b, n, kFixedTimeout); });
            ReadInto(pPassword, host, "Get Sip2Password failed! (%i)", FALSE, kSipBufferSize,
                     [](char* b, DWORD n) { return VyxPstGetSip2Password(b, n, kFixedTimeout); });
        }
        // A successful read of an empty name counts as not filled, so the fallbacks still run.
        bFilled = bFilled && pUser->GetWindowTextLength() > 0;
    }
    CString user;
    if (!bFilled && !carrier.strSipUserIdFormat.IsEmpty() &&
        CUtility::GetPhoneNumber(carrier.strSipUserIdFormat, user, m_pController->m_strMobileDirNum)) {
        pUser->SetWindowText(user);
        bFilled = TRUE;
    }
    if (!bFilled) {
        // The user types the domain after the "@".
        user = m_pController->m_strMobileDirNum + "@";
        pUser->SetWindowText(user);
        // Places the selection after the "@". For the number 5551234567 the text has 11
        // characters, so selecting from 11 puts the caret at the end and typing appends the
        // domain. Show applies it again after setting the focus.
        m_nSelectFrom = user.GetLength();
        return;
    }
    pUser->SendMessage(EM_SETSEL, 0, -1);
}

void CDlgProvAcct::LoadPapCredentials()
{
    IProvisionHost& host = m_pController->Host();
    // These reads wait twice the carrier's timeout, so 3000 becomes 6000, unlike the fixed 5000 of
    // the SIP reads.
    DWORD t = 2 * m_pController->Carrier().dwTimeout;
    // TRUE empties the edit on failure, so text from a mode shown earlier does not remain as PAP
    // credentials.
    ReadInto(GetDlgItem(IDC_PROV_USER), host, "VyxPstGetPapUserId Failed: %i", TRUE, kPapBufferSize,
             [t](char* b, DWORD n) { return VyxPstGetPapUserId(b, n, t); });
    ReadInto(GetDlgItem(IDC_PROV_PASSWORD), host, "VyxPstGetPapPassword Failed: %i", TRUE, kPapBufferSize,
             [t](char* b, DWORD n) { return VyxPstGetPapPassword(b, n, t); });
    GetDlgItem(IDC_PROV_USER)->SendMessage(EM_SETSEL, 0, -1);
}

// Runs on each change of either edit and again at the end of Show, so Next matches the fields that
// were just filled.
void CDlgProvAcct::Check()
{
    EnableNext(GetDlgItem(IDC_PROV_USER)->GetWindowTextLength() > 0 &&
               GetDlgItem(IDC_PROV_PASSWORD)->GetWindowTextLength() > 0);
}

void CDlgProvAcct::StoreFields()
{
    if (m_nMode == ModeSip) {
        GetDlgItemText(IDC_PROV_USER, m_pController->m_strSipUser);
        GetDlgItemText(IDC_PROV_PASSWORD, m_pController->m_strSipPassword);
    } else if (m_nMode == ModePap) {
        GetDlgItemText(IDC_PROV_USER, m_pController->m_strPapUser);
        GetDlgItemText(IDC_PROV_PASSWORD, m_pController->m_strPapPassword);
    }
}

void CDlgProvAcct::OnNext()
{
    // Stored first, because the base class may move the wizard on and the fields may then be
    // refilled for another mode.
    StoreFields();
    CProvPage::OnNext();
}

void CDlgProvAcct::OnBack()
{
    StoreFields();
    CProvPage::OnBack();
}
