// Stateless text, number and time conversions of CUtility: dates and byte
// counts for display, SMS text clean-up and encodings, hexadecimal and BCD,
// IP address texts and the ESN form. Every output area is bounded by the
// caller's size, whatever the input.
#include "Utility.h"

#include <stdlib.h>
#include <string.h>

#include "resource.h"

// Subtracted after complementing; the main window stores its code in the
// transformed form, so this value must never change.
static const int kTransformOffset = 7;

// Reads digits from the very start, skipping neither blanks nor a sign: "12ab" gives 12, while
// "-5", an empty text and null give 0.
int CUtility::LeadingNumber(LPCSTR lpszText)
{
    int value = 0;
    for (LPCSTR p = lpszText ? lpszText : ""; *p >= '0' && *p <= '9'; ++p) {
        // Keeps the value within nine digits so that the int cannot overflow. "1234567890" stops
        // growing at 123456789, and the last digit is skipped.
        if (value < 100000000)
            value = value * 10 + (*p - '0');
    }
    return value;
}

CString CUtility::FormatDateTime(const CTime& time, BOOL bShort)
{
    // Both forms use the 12-hour clock with a leading zero, so 14:05 shows as 02:05 PM.
    return time.Format(bShort ? "%m/%d/%y, %I:%M %p" : "%a %m/%d/%Y, %I:%M %p");
}

CString CUtility::FormatByteCount(DWORD dwCount)
{
    CString number;
    UINT nUnitId;
    // Units step by 1000, not 1024, and each limit belongs to the smaller unit: 1000 gives "1000",
    // 1001 gives "1.00" in kilobytes, and 1500000 gives "1.50" in megabytes.
    if (dwCount <= 1000) {
        number.Format("%.0f", (double)(float)dwCount);
        nUnitId = IDS_BYTES;
    } else if (dwCount <= 1000000) {
        number.Format("%.2f", (double)((float)dwCount * 0.001f));
        nUnitId = IDS_KILOBYTES;
    } else {
        number.Format("%.2f", (double)((float)dwCount * 0.000001f));
        nUnitId = IDS_MEGABYTES;
    }
    CString unit;
    unit.LoadString(nUnitId);
    // No blank is put in between; any gap must come from the unit's string resource.
    return number + unit;
}

void CUtility::CleanText(CString& strText, char chReplacement)
{
    static const char kControls[] = {'\a', '\b', '\f', '\n', '\r', '\t', '\v'};
    for (char control : kControls) {
        // Zero means remove. Otherwise characters are replaced one for one, so a "\r\n" becomes
        // two replacements.
        if (chReplacement == 0)
            strText.Remove(control);
        else
            strText.Replace(control, chReplacement);
    }
}

// Gives the first nCount characters; nothing is repeated. "abcdef" with 4 gives "abcd", -1 gives
// the whole text, and other negative counts give an empty one.
CString CUtility::RepeatString(LPCSTR lpszText, int nCount)
{
    CString text(lpszText ? lpszText : "");
    if (nCount == -1 || nCount >= text.GetLength())
        return text;
    if (nCount < 0)
        return CString();
    return text.Left(nCount);
}

CString CUtility::Spaces(int nCount)
{
    if (nCount <= 0)
        return CString();
    return CString(' ', nCount);
}

CString CUtility::AppendStringId(LPCSTR lpszText)
{
    CString ellipsis;
    ellipsis.LoadString(IDS_ELLIPSIS);
    // The text added is fixed, the ellipsis from the string table.
    return CString(lpszText ? lpszText : "") + ellipsis;
}

CString CUtility::TransformChars(LPCSTR lpszText)
{
    CString result(lpszText ? lpszText : "");
    for (int i = 0; i < result.GetLength(); ++i) {
        BYTE c = (BYTE)result[i];
        // Works out as 248 - c modulo 256, so a second pass restores the text: 'A' is 65, becomes
        // 183, and then 65 again. Only 248 would give zero; it is kept and so also survives both
        // passes.
        BYTE transformed = (BYTE)((BYTE)~c - kTransformOffset);
        // A zero would end the text early; keep the original length.
        result.SetAt(i, transformed ? (char)transformed : (char)c);
    }
    return result;
}

int CUtility::CopyBounded(LPSTR lpszDest, LPCSTR lpszSource, int nCount, int nLimit)
{
    if (!lpszDest || !lpszSource)
        return 2;
    int available = (int)strlen(lpszSource);
    int count = (nCount == -1 || nCount > available) ? available : nCount;
    // nLimit is the full buffer size including the zero. "hello" with -1 needs a limit of 6; with
    // 5 the call returns 2 and leaves the target untouched instead of cutting the text.
    if (count < 0 || nLimit <= 0 || count >= nLimit)
        return 2;
    memcpy(lpszDest, lpszSource, count);
    lpszDest[count] = '\0';
    return 0;
}

int CUtility::CopyString(LPSTR lpszDest, LPCSTR lpszSource, int nCount)
{
    // Unlike CopyBounded this cuts a long text: nCount is the buffer size, and at most nCount - 1
    // characters are copied. The result is 0 even when nothing was copied.
    if (lpszDest && lpszSource && nCount > 0)
        lstrcpynA(lpszDest, lpszSource, nCount);
    return 0;
}

void CUtility::AnsiToWide(LPCSTR lpszText, int* pnEncoding, BYTE* pBuffer, UINT nBufferSize, int* pnLength,
                          BOOL bForce16)
{
    *pnEncoding = kSmsEncoding8Bit;
    *pnLength = 0;
    if (!pBuffer || nBufferSize == 0)
        return;
    memset(pBuffer, 0, nBufferSize);

    WCHAR units[kSmsMaxUnits];
    int nUnits = 0;
    int nChars = lpszText ? lstrlenA(lpszText) : 0;
    if (nChars > 0) {
        nUnits = MultiByteToWideChar(CP_ACP, 0, lpszText, nChars, units, kSmsMaxUnits);
        // The call returns 0 when the units do not fit, so the whole text is converted into a
        // larger block and only its start is kept.
        if (nUnits == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
            // Too long for one message: the first kSmsMaxUnits units count.
            int nNeeded = MultiByteToWideChar(CP_ACP, 0, lpszText, nChars, NULL, 0);
            WCHAR* all = new WCHAR[nNeeded];
            MultiByteToWideChar(CP_ACP, 0, lpszText, nChars, all, nNeeded);
            memcpy(units, all, sizeof(units));
            delete[] all;
            nUnits = kSmsMaxUnits;
        }
    }
    for (int i = 0; i < nUnits; ++i) {
        // One unit outside ASCII switches the whole message to UCS-2; an e with an acute accent,
        // 233, is enough.
        if (units[i] >= 128) {
            *pnEncoding = kSmsEncodingUcs2;
            break;
        }
    }

    // Every unit is below 128 here, so one byte holds it without loss. No zero is added and a long
    // text can fill the buffer, so callers must go by *pnLength. bForce16 changes only the layout;
    // *pnEncoding still reports 8-bit.
    if (*pnEncoding == kSmsEncoding8Bit && !bForce16) {
        UINT nCopy = (UINT)nUnits < nBufferSize ? (UINT)nUnits : nBufferSize;
        for (UINT i = 0; i < nCopy; ++i)
            pBuffer[i] = (BYTE)(units[i] & 0xFF);
        *pnLength = (int)nCopy;
        return;
    }
    // Whole units and the zero unit must fit the caller's buffer.
    UINT nRoom = nBufferSize / sizeof(WCHAR);
    if (nRoom == 0)
        return;
    // A 10-byte buffer has room for 5 units, so at most 4 are copied. *pnLength is then 8, in
    // bytes and without the zero unit at bytes 8 and 9.
    UINT nCopy = (UINT)nUnits < nRoom - 1 ? (UINT)nUnits : nRoom - 1;
    memcpy(pBuffer, units, nCopy * sizeof(WCHAR));
    pBuffer[nCopy * 2] = 0;
    pBuffer[nCopy * 2 + 1] = 0;
    *pnLength = (int)(nCopy * sizeof(WCHAR));
}

CString CUtility::WideToAnsi(int nEncoding, const BYTE* pData, int nLength)
{
    if (!pData || nLength <= 0)
        return CString();
    if (nEncoding != kSmsEncodingUcs2)
        return CString((LPCSTR)pData, nLength);

    // nLength counts bytes; an odd last byte is ignored, so 7 bytes give 3 units.
    int nUnits = nLength / 2;
    if (nUnits == 0)
        return CString();
    // The data need not be aligned for WCHAR; copy it first.
    WCHAR* units = new WCHAR[nUnits];
    memcpy(units, pData, nUnits * sizeof(WCHAR));
    CString result;
    int nBytes = WideCharToMultiByte(CP_ACP, 0, units, nUnits, NULL, 0, NULL, NULL);
    if (nBytes > 0) {
        LPSTR buffer = result.GetBuffer(nBytes);
        WideCharToMultiByte(CP_ACP, 0, units, nUnits, buffer, nBytes, NULL, NULL);
        // The length is passed because a conversion with an explicit unit count writes no closing
        // zero.
        result.ReleaseBuffer(nBytes);
    }
    delete[] units;
    return result;
}

int CUtility::BcdToInt(DWORD dwValue)
{
    char text[16];
    // Printing in hexadecimal turns each BCD digit into its character: 0x1234 becomes "1234" and
    // then 1234. A nibble above 9 ends the number, so 0x12A4 gives 12.
    wsprintfA(text, "%X", dwValue);
    return LeadingNumber(text);
}

void CUtility::BytesToHex(const BYTE* pBytes, LPSTR lpszText, UINT nTextSize, UINT nCount)
{
    static const char kDigits[] = "0123456789ABCDEF";
    if (!lpszText || nTextSize == 0)
        return;
    // One place is kept for the zero and only whole pairs are written: a size of 6 holds two bytes
    // as four digits.
    UINT nPairs = (nTextSize - 1) / 2;
    if (nCount < nPairs)
        nPairs = nCount;
    if (!pBytes)
        nPairs = 0;
    for (UINT i = 0; i < nPairs; ++i) {
        lpszText[2 * i] = kDigits[pBytes[i] >> 4];
        lpszText[2 * i + 1] = kDigits[pBytes[i] & 0x0F];
    }
    lpszText[2 * nPairs] = '\0';
}

static UINT HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 255;
}

void CUtility::HexToBytes(LPCSTR lpszText, BYTE* pBytes, UINT nCount)
{
    if (!pBytes)
        return;
    LPCSTR p = lpszText ? lpszText : "";
    for (UINT i = 0; i < nCount; ++i) {
        UINT high = HexDigitValue(*p);
        // The pointer stays on the closing zero, so a short text is not read past its end. Digits
        // that are missing or invalid count as 255: "1F" with nCount 2 gives 0x1F and then 0xEF,
        // the low byte of 4335.
        if (*p)
            ++p;
        UINT low = HexDigitValue(*p);
        if (*p)
            ++p;
        pBytes[i] = (BYTE)(16 * high + low);
    }
}

CString CUtility::FormatEsn(DWORD dwEsn)
{
    CString text;
    // The top byte and the lower 24 bits are printed as separate decimal numbers: 0x82000001 gives
    // "130-00000001". The largest lower part, 16777215, just fills the eight digits.
    text.Format("%03u-%08u", (unsigned)(dwEsn >> 24), (unsigned)(dwEsn & 0x00FFFFFF));
    return text;
}

CString CUtility::FormatIpAddress(DWORD dwAddress)
{
    CString text;
    text.Format("%i.%i.%i.%i", (int)((dwAddress >> 24) & 0xFF), (int)((dwAddress >> 16) & 0xFF),
                (int)((dwAddress >> 8) & 0xFF), (int)(dwAddress & 0xFF));
    return text;
}

DWORD CUtility::SplitIpAddress(LPCSTR lpszText)
{
    DWORD address = 0;
    LPCSTR p = lpszText ? lpszText : "";
    for (int part = 0; part < 4; ++part) {
        // Each part is cut to its low 8 bits, so 300 becomes 44. Parts that are missing count as
        // 0: "10.1" gives 0x0A010000.
        address = (address << 8) | ((DWORD)LeadingNumber(p) & 0xFF);
        p = strchr(p, '.');
        p = p ? p + 1 : "";
    }
    return address;
}

void CUtility::ParseIpAddress(BYTE* pAddress, LPCSTR lpszText)
{
    if (!pAddress)
        return;
    DWORD address = SplitIpAddress(lpszText);
    // Shifts put the first part into pAddress[0] whatever the machine's byte order. The caller
    // must provide four bytes; a null text sets them all to zero.
    pAddress[0] = (BYTE)(address >> 24);
    pAddress[1] = (BYTE)(address >> 16);
    pAddress[2] = (BYTE)(address >> 8);
    pAddress[3] = (BYTE)address;
}
