// Secrets never reach the log.
#include "MipAccountForms.h"

#include <string.h>

#include "app/Utility.h"
#include "resource.h"

namespace {

const int kMedium = 1, kError = 3;
const int kHexSecretBytes = 16;
// The row order is shared with rows[] in MipProfileForm::Validate and with the row numbers
// MipAccountForm::Validate passes; change them together, or the focus goes to the wrong edit.
const int kOctetIds[3][4] = {
    {IDC_MIP_HOME_1, IDC_MIP_HOME_2, IDC_MIP_HOME_3, IDC_MIP_HOME_4},
    {IDC_MIP_PRIMARY_1, IDC_MIP_PRIMARY_2, IDC_MIP_PRIMARY_3, IDC_MIP_PRIMARY_4},
    {IDC_MIP_SECONDARY_1, IDC_MIP_SECONDARY_2, IDC_MIP_SECONDARY_3, IDC_MIP_SECONDARY_4},
};

// The leading decimal digits, held at 2^32 once past the 32-bit range.
unsigned long long DecimalValue(LPCSTR lpszText)
{
    unsigned long long value = 0;
    // Reading stops at the first other character: "12a" counts as 12, and an empty text as 0.
    for (LPCSTR p = lpszText; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (unsigned)(*p - '0');
        // Leaving here keeps a long run of digits from wrapping round to a small value that would
        // pass the range checks.
        if (value > 0xFFFFFFFFull)
            return 0x100000000ull;
    }
    return value;
}

CString SpiText(WORD wEnabled, DWORD dwSpi)
{
    CString text;
    if (wEnabled == 1)
        text.Format("%u", (unsigned)dwSpi);
    return text;
}

void ReadSpi(const CString& text, WORD& wEnabled, DWORD& dwSpi)
{
    // An empty edit switches the SPI off, while a typed "0" enables it with value 0. SpiText shows
    // the same distinction.
    wEnabled = text.IsEmpty() ? 0 : 1;
    // The cast relies on Validate: the held value 2^32 would be cut to 0.
    dwSpi = text.IsEmpty() ? 0 : (DWORD)DecimalValue(text);
}

FormError Refuse(UINT nControl, UINT nMessage, DWORD dwMax = 0)
{
    FormError error;
    error.nControl = nControl;
    error.nMessage = nMessage;
    error.dwMax = dwMax;
    return error;
}

FormError CheckOctets(const OctetTexts& texts, int nRow)
{
    int bad = FindBadOctet(texts);
    return bad < 0 ? FormError() : Refuse(kOctetIds[nRow][bad], IDS_VALUE_RANGE, 255);
}

void ProgramLog(LPCSTR lpszText, int nLevel, int nValue1, int nValue2, int nValue3)
{
    CUtility::LogMessage(lpszText, "CDlgMIPPassword", nLevel, 0, nValue1, nValue2, nValue3);
}

}  // namespace

void ShowAddress(DWORD dwAddress, OctetTexts& texts)
{
    // The top byte comes first: 0xC0A80001 fills the parts with 192, 168, 0 and 1.
    for (int i = 0; i < 4; ++i)
        texts.part[i].Format("%i", (int)((dwAddress >> (24 - 8 * i)) & 0xFF));
}

DWORD ReadAddress(const OctetTexts& texts)
{
    return CUtility::SplitIpAddress(texts.part[0] + "." + texts.part[1] + "." + texts.part[2] + "." + texts.part[3]);
}

int FindBadOctet(const OctetTexts& texts)
{
    // An empty octet counts as 0 and passes.
    for (int i = 0; i < 4; ++i)
        if (DecimalValue(texts.part[i]) > 255)
            return i;
    return -1;
}

void MipProfileForm::Show(const MipProfile& p)
{
    strNai = p.szNai;
    strHaSpi = SpiText(p.uMnHaSpiEna, p.uMnHaSpi);
    strAaaSpi = SpiText(p.uMnAaaSpiEna, p.uMnAaaSpi);
    bRevTun = p.uRevTun == 1;
    ShowAddress(p.uHomeAddr, home);
    ShowAddress(p.uPriHaAddr, primary);
    ShowAddress(p.uSecHaAddr, secondary);
    strHaSecret = p.szMnHaSsd;
    // The choice made here also steers Validate and Read, so a form must be shown before it is
    // read back. Without a secret, even profile 0 takes plain text.
    bAaaHex = p.uProfile == 0 && !p.szMnAaaSsd.IsEmpty();
    if (bAaaHex) {
        // Two digits for each byte and one place for the terminator: 16 bytes need 33 characters.
        UINT count = (UINT)p.szMnAaaSsd.GetLength();
        CString hex;
        CUtility::BytesToHex((const BYTE*)(LPCSTR)p.szMnAaaSsd, hex.GetBuffer(2 * count + 1), 2 * count + 1, count);
        hex.ReleaseBuffer();
        strAaaSecret = hex;
        nAaaLimit = 2 * kHexSecretBytes;
    } else {
        strAaaSecret = p.szMnAaaSsd;
        nAaaLimit = kHexSecretBytes;
    }
}

FormError MipProfileForm::Validate() const
{
    // The first refusal is returned, so the order of the checks decides which control gets the
    // focus.
    if (strNai.IsEmpty())
        return Refuse(IDC_MIPP_NAI, IDS_MIP_ENTER_USER_ADDRESS);
    if (DecimalValue(strHaSpi) > 0xFFFFFFFFull)
        return Refuse(IDC_MIPP_HA_SPI, IDS_VALUE_RANGE, 0xFFFFFFFF);
    if (DecimalValue(strAaaSpi) > 0xFFFFFFFFull)
        return Refuse(IDC_MIPP_AAA_SPI, IDS_VALUE_RANGE, 0xFFFFFFFF);
    const OctetTexts* rows[] = {&home, &primary, &secondary};
    for (int row = 0; row < 3; ++row) {
        FormError error = CheckOctets(*rows[row], row);
        if (!error.IsOk())
            return error;
    }
    // An empty secret is accepted and Read stores it as empty; otherwise 32 digits are required.
    if (bAaaHex && !strAaaSecret.IsEmpty() && strAaaSecret.GetLength() != 2 * kHexSecretBytes)
        return Refuse(IDC_MIPP_AAA_SECRET, IDS_MIP_WRONG_INFO);
    return FormError();
}

void MipProfileForm::Read(MipProfile& p) const
{
    p.szNai = strNai;
    ReadSpi(strHaSpi, p.uMnHaSpiEna, p.uMnHaSpi);
    ReadSpi(strAaaSpi, p.uMnAaaSpiEna, p.uMnAaaSpi);
    p.uRevTun = bRevTun ? 1 : 0;
    p.uHomeAddr = ReadAddress(home);
    p.uPriHaAddr = ReadAddress(primary);
    p.uSecHaAddr = ReadAddress(secondary);
    p.szMnHaSsd = strHaSecret;
    if (bAaaHex && !strAaaSecret.IsEmpty()) {
        CString upper = strAaaSecret;
        upper.MakeUpper();
        BYTE bytes[kHexSecretBytes] = {};
        CUtility::HexToBytes(upper, bytes, kHexSecretBytes);
        // The secret is kept as text, so it ends at the first zero byte: digits 4142 followed by
        // zeros give the two characters "AB". Without a zero byte all 16 are taken, and the
        // explicit length is needed because no terminator follows them.
        const void* end = memchr(bytes, 0, sizeof bytes);
        int length = end ? (int)((const BYTE*)end - bytes) : kHexSecretBytes;
        p.szMnAaaSsd = CString((LPCSTR)bytes, length);
    } else {
        p.szMnAaaSsd = strAaaSecret;
    }
}

void MipAccountForm::Show(const MipProfile& p)
{
    strUser = p.szNai;
    strPassword = p.szMnAaaSsd;
    strHaPassword = p.szMnHaSsd;
    // The box starts ticked when the profile already holds a secret.
    bRemember = !p.szMnAaaSsd.IsEmpty();
    ShowAddress(p.uPriHaAddr, primary);
    ShowAddress(p.uSecHaAddr, secondary);
}

FormError MipAccountForm::Validate() const
{
    if (strUser.IsEmpty())
        return Refuse(IDC_ACCT_USER, IDS_MIP_ENTER_USER_ADDRESS);
    // Rows 1 and 2 are the primary and secondary address; this form has no home address.
    FormError error = CheckOctets(primary, 1);
    return error.IsOk() ? CheckOctets(secondary, 2) : error;
}

// The home address, SPIs and reverse tunnelling flag are not written, so the caller should pass
// the existing profile, not an empty one.
void MipAccountForm::Read(MipProfile& p) const
{
    p.szNai = strUser;
    // Clearing the box removes a secret stored earlier.
    p.szMnAaaSsd = bRemember ? strPassword : CString();
    p.szMnHaSsd = strHaPassword;
    p.uPriHaAddr = ReadAddress(primary);
    p.uSecHaAddr = ReadAddress(secondary);
}

bool GiveMipPassword(CDatMIP& store, LPCSTR lpszPassword, bool bRemember, DWORD dwTimeout, CDatMIP::LogSink pfnLog)
{
    CDatMIP::LogSink log = pfnLog ? pfnLog : ProgramLog;
    int index = -1;
    MipProfile profile;
    if (!store.GetActiveProfile(&index, &profile, true)) {
        log("Active profile unreadable - password not given", kError, 0, 0, 0);
        return false;
    }
    VYX_RCODE rc;
    if (bRemember) {
        profile.szMnAaaSsd = lpszPassword;
        rc = VyxSetMIPSessionPassword((WORD)index, "", dwTimeout);
    } else {
        // For this session only, the password goes to the modem and the session field, and any
        // remembered secret is emptied.
        rc = VyxSetMIPSessionPassword((WORD)index, lpszPassword, dwTimeout);
        profile.szSessionPwd = lpszPassword;
        profile.szMnAaaSsd.Empty();
    }
    // A modem error is logged but does not stop the profile from being written; true therefore
    // does not mean that the modem took the password.
    if (rc != VYX_RC_OK)
        log("VyxSetMIPSessionPassword() failed: %i", kMedium, (int)rc, 0, 0);
    store.Set(profile);
    store.Save(true);
    return true;
}
