// The check that a downloaded update program may be started: an intact
// embedded code signature, as WinVerifyTrust sees it, whose signer
// certificate has the SHA-256 that the machine setting "Update Signer"
// names. Without that setting nothing passes.
#pragma once

#include <afxwin.h>

class CUpdateSignature {
public:
    enum Result {
        Accepted,
        NoSignerSetting,  // "Update Signer" is absent or not 64 hex digits
        NotSigned,        // WinVerifyTrust refused the file (no or broken signature)
        NoSignerCertificate,
        OtherSigner,      // signed, but not by the expected publisher
    };

    // lpszExpectedHex: the signer certificate's SHA-256 as hex text (case
    // ignored, blanks allowed between the bytes).
    static Result Check(LPCSTR lpszPath, LPCSTR lpszExpectedHex);
    // The same with the machine's "Update Signer" setting.
    static Result CheckWithSetting(LPCSTR lpszPath);
    // The log text of a result.
    static LPCSTR Describe(Result result);
    // The setting's value under HKEY_LOCAL_MACHINE, empty when absent.
    static CString ReadSignerSetting();
};
