// Phone-number helpers of CUtility that depend on the modem, the carrier
// or the user's data: the OTASP and NAI checks, the expansion of the
// modem's own number into a template (NAIs, voice-mail dial strings) and
// the name shown for a number.
#include "Utility.h"

#include <atomic>

#include "AppData.h"
#include "ContactLookup.h"
#include "VyxCdma1x.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "Utility";

// The carrier whose NAIs are wireless addresses rather than user@realm.
static const int kCarrierWirelessNai = 5;

// The modem's own number is read into this much room.
static const DWORD kOwnNumberSize = 128;

BOOL CUtility::IsOtaspNumber(LPCSTR lpszNumber)
{
    CString number(lpszNumber ? lpszNumber : "");
    if (number.GetLength() >= 4 && number.Left(4) == "*228")
        return TRUE;
    return g_pAppData && number == g_pAppData->m_prefs.m_pri.m_strOtaspDialString;
}

BOOL CUtility::IsValidNai(LPCSTR lpszText)
{
    CString text(lpszText ? lpszText : "");
    int nCarrierId = g_pAppData ? g_pAppData->m_prefs.m_pri.m_nCarrierId : -1;
    if (nCarrierId == kCarrierWirelessNai)
        return text.GetLength() >= 2 && HasNonDialLetters(text);
    int at = text.Find('@');
    return at >= 0 && text.Find('.', at + 1) >= at + 2;
}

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
            LogMessage("Get PhoneNumber failed: %i", kLogSource, 3, __LINE__, (int)rc);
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

BOOL CUtility::LookupContactName(LPCSTR lpszNumber, CString& strName, LPCSTR lpszFallback, BOOL bTryEmail)
{
    CString number(lpszNumber ? lpszNumber : "");
    CString fallback(lpszFallback ? lpszFallback : "");
    if (number.IsEmpty()) {
        if (fallback.IsEmpty())
            strName.LoadString(IDS_UNKNOWN_NAME);
        else
            strName = fallback;
        return FALSE;
    }
    if (g_pAppData && g_pAppData->IsEmergencyNumber(number)) {
        strName.LoadString(IDS_EMERGENCY_NUMBER);
        return TRUE;
    }
    // The voice-mail number, or the one the new-SMS fetch was given.
    if (g_pAppData && (number == g_pAppData->m_prefs.m_user.m_strVoiceMail ||
                       number == g_pAppData->m_prefs.m_global.m_strRunTime2)) {
        strName.LoadString(IDS_VOICE_MAIL);
        return TRUE;
    }
    if (!fallback.IsEmpty()) {
        strName = fallback;
        return FALSE;
    }
    // The phone book answers from what it holds; a lookup never starts a
    // synchronisation with Outlook.
    CString found;
    if (g_pAppData && g_pAppData->m_prefs.m_pri.m_bPhoneBook && IContactLookup::Get().FindName(number, bTryEmail, found)) {
        strName = found;
        return TRUE;
    }
    strName.LoadString(IDS_UNKNOWN_NAME);
    return FALSE;
}

namespace {
IContactLookup s_noLookup;
std::atomic<IContactLookup*> s_pLookup{&s_noLookup};
}  // namespace

void IContactLookup::Set(IContactLookup* pLookup)
{
    s_pLookup = pLookup ? pLookup : &s_noLookup;
}

IContactLookup& IContactLookup::Get()
{
    return *s_pLookup;
}
