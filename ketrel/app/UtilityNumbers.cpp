// Phone-number helpers of CUtility that depend on the modem or on the
// carrier: the expansion of the modem's own number into a template (NAIs,
// voice-mail dial strings).
#include "Utility.h"

#include "VyxCdma1x.h"

// The modem's own number is read into this much room.
static const DWORD kOwnNumberSize = 128;

// Appends a literal part of a template: "&&" stands for "&", and a lone
// "&" makes the template invalid.
static BOOL AppendLiteral(const CString& strPart, CString& strResult)
{
    for (int i = 0; i < strPart.GetLength(); ++i) {
        char c = strPart[i];
        if (c == '&') {
            if (i + 1 >= strPart.GetLength() || strPart[i + 1] != '&')
                return FALSE;
            ++i;
        }
        strResult += c;
    }
    return TRUE;
}

BOOL CUtility::ExpandOwnNumber(LPCSTR lpszTemplate, CString& strResult, LPCSTR lpszOwnNumber)
{
    CString own(lpszOwnNumber ? lpszOwnNumber : "");
    if (own.IsEmpty()) {
        char number[kOwnNumberSize] = "";
        VYX_RCODE rc = VyxGetPhoneNumber(number, kOwnNumberSize, GetModemTimeout());
        if (rc != VYX_RC_OK) {
            LogMessage("Get PhoneNumber failed: %i", __FILE_NAME__, 3, __LINE__, (int)rc);
            return FALSE;
        }
        number[kOwnNumberSize - 1] = '\0';
        own = number;
    }

    // "&m" is found in the template only, never in the number put in, and
    // the parts between are unescaped on their own.
    CString tmpl(lpszTemplate ? lpszTemplate : "");
    CString result;
    int start = 0;
    for (;;) {
        int at = tmpl.Find("&m", start);
        if (!AppendLiteral(at < 0 ? tmpl.Mid(start) : tmpl.Mid(start, at - start), result))
            return FALSE;
        if (at < 0)
            break;
        result += own;
        start = at + 2;
    }
    strResult = result;
    return TRUE;
}
