/*
 * Converts between decimal digits and the packed codes, in both directions. Encoding and decoding
 * share the offsets 111 and 11, so a change to one side must be made to the other.
 */
#include "ImsiCodec.h"

#include <string.h>

namespace {

UINT DigitCode(char c)
{
    // Anything outside '1' to '9' becomes 10, which is how a non-digit ends up as 0.
    return c >= '1' && c <= '9' ? (UINT)(c - '0') : 10;
}

UINT GroupCode(LPCSTR p, int nDigits)
{
    UINT code = 0;
    for (int i = 0; i < nDigits; i++)
        code = code * 10 + DigitCode(p[i]);
    // The offset makes all ones code 0: "111" gives 0, "123" gives 12 and "000" gives 1110 - 111 =
    // 999.
    return code - (nDigits == 3 ? 111 : 11);
}

bool IsTenDigits(LPCSTR p)
{
    if (!p || strlen(p) != 10)
        return false;
    for (int i = 0; i < 10; i++)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

}  // namespace

WORD EncodeImsiDigits(LPCSTR lpszDigits)
{
    char digits[3] = {'0', '0', '0'};
    size_t length = lpszDigits ? strlen(lpszDigits) : 0;
    // Only a length of two selects the short code: "31" gives 20. A single "5" is padded to "500"
    // and gives 499.
    int nDigits = length == 2 ? 2 : 3;
    for (int i = 0; i < nDigits && (size_t)i < length; i++)
        digits[i] = lpszDigits[i];
    return (WORD)GroupCode(digits, nDigits);
}

int DecodeImsiDigits(UINT nCode, int nDigits)
{
    // Code 9 with two digits: 9 + 11 = 20, so the last digit is 0 and the 2 drops to 1, giving 10.
    UINT value = nCode + (nDigits == 3 ? 111 : 11);
    int result = 0;
    int place = 1;
    for (int i = 0; i < nDigits; i++) {
        UINT digit = value % 10;
        value /= 10;
        // A 0 here is a coded 10: the digit 0, with 10 borrowed from the left.
        if (digit == 0 && value > 0)
            value--;
        result += (int)digit * place;
        place *= 10;
    }
    return result;
}

void DigitsToMin(LPCSTR lpszDigits, DWORD* pMin1, WORD* pMin2)
{
    *pMin1 = 0;
    *pMin2 = 0;
    if (!IsTenDigits(lpszDigits))
        return;
    *pMin2 = (WORD)GroupCode(lpszDigits, 3);
    *pMin1 = GroupCode(lpszDigits + 3, 3) << 14 | DigitCode(lpszDigits[6]) << 10 | GroupCode(lpszDigits + 7, 3);
}

CString MinToDigits(DWORD dwMin1, WORD wMin2)
{
    CString text;
    // The % 10 turns a coded 10 back into 0. Two zero words do not give an empty text but
    // "1111110111".
    text.Format("%03d%03d%d%03d", DecodeImsiDigits(wMin2 & 0x3FF, 3), DecodeImsiDigits((dwMin1 >> 14) & 0x3FF, 3),
                (int)((dwMin1 >> 10) & 0xF) % 10, DecodeImsiDigits(dwMin1 & 0x3FF, 3));
    return text;
}
