// Under Wine, WinVerifyTrust finds a changed byte and a missing signature
// but accepts a signature whose root is not trusted: the comparison with
// the expected signer is what keeps another publisher's program out there.
// On Windows the untrusted root is refused as well.
#include "UpdateSignature.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <vector>

#include "Preferences.h"
#include "RegHelper.h"
#include "RegNames.h"

// The headers offer SHA-256 only to programs for XP SP3 and later; the
// hash is asked of the system's provider, which the prefix's XP has.
#ifndef CALG_SHA_256
#define CALG_SHA_256 (ALG_CLASS_HASH | ALG_TYPE_ANY | 12)
#endif

namespace {

const char kSignerValue[] = "Update Signer";
const DWORD kSha256Size = 32;

// The 32 bytes of a SHA-256 written as hex, blanks ignored; FALSE for
// anything else.
BOOL ParseSha256(LPCSTR lpszHex, BYTE* pHash)
{
    if (!lpszHex)
        return FALSE;
    DWORD dwDigits = 0;
    for (const char* p = lpszHex; *p; p++) {
        char ch = *p;
        if (ch == ' ' || ch == ':')
            continue;
        int nValue;
        if (ch >= '0' && ch <= '9')
            nValue = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            nValue = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            nValue = ch - 'A' + 10;
        else
            return FALSE;
        if (dwDigits >= kSha256Size * 2)
            return FALSE;
        if (dwDigits % 2 == 0)
            pHash[dwDigits / 2] = (BYTE)(nValue << 4);
        else
            pHash[dwDigits / 2] |= (BYTE)nValue;
        dwDigits++;
    }
    return dwDigits == kSha256Size * 2;
}

}  // namespace

CUpdateSignature::Result CUpdateSignature::Check(LPCSTR lpszPath, LPCSTR lpszExpectedHex)
{
    BYTE expected[kSha256Size];
    if (!ParseSha256(lpszExpectedHex, expected))
        return NoSignerSetting;
    std::vector<WCHAR> path(MAX_PATH * 2);
    if (!lpszPath || !::MultiByteToWideChar(CP_ACP, 0, lpszPath, -1, path.data(), (int)path.size()))
        return NotSigned;

    WINTRUST_FILE_INFO file = {};
    file.cbStruct = sizeof file;
    file.pcwszFilePath = path.data();
    WINTRUST_DATA data = {};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    LONG lTrust = ::WinVerifyTrust((HWND)INVALID_HANDLE_VALUE, &action, &data);

    Result result = NotSigned;
    if (lTrust == ERROR_SUCCESS) {
        result = NoSignerCertificate;
        CRYPT_PROVIDER_DATA* pProvider = ::WTHelperProvDataFromStateData(data.hWVTStateData);
        CRYPT_PROVIDER_SGNR* pSigner = pProvider ? ::WTHelperGetProvSignerFromChain(pProvider, 0, FALSE, 0) : NULL;
        PCCERT_CONTEXT pCert = pSigner && pSigner->csCertChain && pSigner->pasCertChain
                                   ? pSigner->pasCertChain[0].pCert
                                   : NULL;
        BYTE hash[kSha256Size];
        DWORD dwHash = sizeof hash;
        if (pCert && ::CryptHashCertificate(0, CALG_SHA_256, 0, pCert->pbCertEncoded, pCert->cbCertEncoded, hash,
                                            &dwHash) &&
            dwHash == kSha256Size)
            result = memcmp(hash, expected, kSha256Size) == 0 ? Accepted : OtherSigner;
    }
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    ::WinVerifyTrust((HWND)INVALID_HANDLE_VALUE, &action, &data);
    return result;
}

CUpdateSignature::Result CUpdateSignature::CheckWithSetting(LPCSTR lpszPath)
{
    CString strSigner = ReadSignerSetting();
    return Check(lpszPath, strSigner);
}

CString CUpdateSignature::ReadSignerSetting()
{
    char text[256] = "";
    CRegHelper machine(0);
    if (!machine.GetString(CPreferences::GetGroupKey(kRegPri), kSignerValue, text, sizeof text))
        return CString();
    text[sizeof text - 1] = '\0';
    return CString(text);
}

LPCSTR CUpdateSignature::Describe(Result result)
{
    switch (result) {
    case Accepted:
        return "Update signature accepted";
    case NoSignerSetting:
        return "Update refused: no Update Signer set";
    case NotSigned:
        return "Update refused: signature missing or broken";
    case NoSignerCertificate:
        return "Update refused: no signer certificate";
    case OtherSigner:
        return "Update refused: signed by another publisher";
    }
    return "Update refused";
}
