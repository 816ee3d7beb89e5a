// Phone numbers and dial strings as CUtility checks and shows them: the
// dashed display form, the dial-character checks and the "**##" code that
// selects one of the modem's own connection profiles.
#include "Utility.h"

#include <string.h>

#include "SessionLink.h"

// The display form had a 60-character work area: three dashes and the
// number had to fit. Longer numbers are shown as they came.
static const int kMaxFormattedLength = 56;
// Only the start of a text is examined by the character filters.
static const int kFilterLength = 100;
static const int kRingingMaskLength = 10;

static bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

static bool IsUpperLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

CString CUtility::FormatPhoneNumber(LPCSTR lpszNumber)
{
    CString number(lpszNumber ? lpszNumber : "");
    number.Remove('-');
    int n = number.GetLength();
    if (n > kMaxFormattedLength)
        return CString(lpszNumber);

    // Letters and symbols near the end (a pause, an extension mark) stay in
    // the last group.
    int group = n >= 12 ? n - 7 : 4;
    for (int k = 0; k < n; ++k) {
        if (!IsDigit(number[n - 1 - k]) && group < 5 + k)
            group = 5 + k;
    }

    CString reversed;
    int inGroup = 0;
    int dashes = 0;
    for (int k = 0; k < n; ++k) {
        reversed += number[n - 1 - k];
        if (dashes < 3 && ++inGroup == group && k < n - 1) {
            reversed += '-';
            ++dashes;
            group = 3;
            inGroup = 0;
        }
    }
    reversed.MakeReverse();
    return reversed;
}

CString CUtility::MaskText(LPCSTR lpszText)
{
    // While a call rings the mask gives away nothing of the text's length.
    if (ISessionLink::Get().IsCallRinging())
        return CString('*', kRingingMaskLength);
    return CString('*', lpszText ? (int)strlen(lpszText) : 0);
}

int CUtility::StripDialPunctuation(CString& strText)
{
    strText.Remove(' ');
    strText.Remove('(');
    strText.Remove(')');
    strText.Remove('+');
    return strText.Remove('-');
}

CString CUtility::DigitsOnly(LPCSTR lpszText)
{
    CString text = CString(lpszText ? lpszText : "").Left(kFilterLength);
    CString digits;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (IsDigit(text[i]))
            digits += text[i];
    }
    return digits;
}

CString CUtility::KeepDialChars(LPCSTR lpszText)
{
    CString text = CString(lpszText ? lpszText : "").Left(kFilterLength);
    text.MakeUpper();
    CString kept;
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        if (IsDigit(c) || c == '*' || c == '#' || c == 'L' || c == 'P')
            kept += c;
    }
    return kept;
}

BOOL CUtility::IsAllDigits(LPCSTR lpszText)
{
    for (LPCSTR p = lpszText ? lpszText : ""; *p; ++p) {
        if (!IsDigit(*p))
            return FALSE;
    }
    return TRUE;
}

BOOL CUtility::HasNonDialLetters(LPCSTR lpszText)
{
    CString text(lpszText ? lpszText : "");
    text.MakeUpper();
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        if (IsUpperLetter(c) && c != 'L' && c != 'P')
            return TRUE;
    }
    return FALSE;
}

BOOL CUtility::IsValidDialString(LPCSTR lpszText, BOOL bWithLP)
{
    CString text(lpszText ? lpszText : "");
    text.MakeUpper();
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        if (c != '\0' && strchr("0123456789#*", c))
            continue;
        if (bWithLP && (c == 'L' || c == 'P'))
            continue;
        return FALSE;
    }
    return TRUE;
}

BOOL CUtility::FindDialLetter(LPCSTR lpszDialString, int* pnPosition, char* pchLetter)
{
    *pnPosition = -1;
    *pchLetter = ' ';
    CString text(lpszDialString ? lpszDialString : "");
    text.MakeUpper();
    int position = text.FindOneOf("LP");
    if (position < 0)
        return FALSE;
    *pnPosition = position;
    *pchLetter = text[position];
    return TRUE;
}

BOOL CUtility::ParseDialCode(LPCSTR lpszDialString, int* pnCode)
{
    static const char kPrefix[] = "**##";
    const size_t nPrefix = sizeof(kPrefix) - 1;
    if (!lpszDialString || strlen(lpszDialString) <= nPrefix || _strnicmp(lpszDialString, kPrefix, nPrefix) != 0)
        return FALSE;
    int code = LeadingNumber(lpszDialString + nPrefix);
    *pnCode = code;
    return code < 4;
}

BOOL CUtility::IsValidMobileNumber(LPCSTR lpszText)
{
    size_t length = lpszText ? strlen(lpszText) : 0;
    return length >= 2 && length <= 50 && IsAllDigits(lpszText);
}
