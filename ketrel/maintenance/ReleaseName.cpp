#include "ReleaseName.h"

#include <ctype.h>
#include <string.h>

namespace {

// A hotfix of that one release that its plain name does not show as newer.
const char kHotfixRelease[] = "R1_5_1_1LK-1_QRNX";
const char kHotfixBase[] = "R1_5_1_1LK_QRNX";
// Far above any release number; keeps a long digit run from overflowing.
const long kNumberCeiling = 100000000;

// The decimal digits at p, as a number; p is left after them.
long ReadDigits(LPCSTR& p)
{
    long value = 0;
    while (isdigit((unsigned char)*p)) {
        if (value < kNumberCeiling)
            value = value * 10 + (*p - '0');
        p++;
    }
    return value;
}

}  // namespace

void CReleaseName::ReadNumbers(LPCSTR lpszName, long numbers[4], LPCSTR* ppszRest)
{
    LPCSTR p = lpszName;
    // The first character is the release's letter.
    if (*p)
        p++;
    for (int i = 0; i < 3; i++) {
        numbers[i] = ReadDigits(p);
        p += strcspn(p, "_");
        if (*p == '_')
            p++;
    }
    numbers[3] = ReadDigits(p);
    *ppszRest = p;
}

bool CReleaseName::IsNewer(LPCSTR a, LPCSTR b)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    if (_stricmp(a, kHotfixRelease) == 0 && _stricmp(b, kHotfixBase) == 0)
        return true;
    if (_stricmp(a, b) == 0)
        return false;
    long numbersA[4], numbersB[4];
    LPCSTR restA, restB;
    ReadNumbers(a, numbersA, &restA);
    ReadNumbers(b, numbersB, &restB);
    for (int i = 0; i < 4; i++) {
        if (numbersA[i] != numbersB[i])
            return numbersA[i] > numbersB[i];
    }
    return strchr(restA, '_') != NULL;
}
