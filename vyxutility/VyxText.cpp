// Text helpers of VyxUtility: trimming, bounded copying, whole-word search,
// strings from the resource chain and line ends for edit controls.
#include "VyxUtility.h"
#include "VyxUtilityInternal.h"

#include <cstring>

namespace {

// Letters and digits of the ANSI code page, and "_", make up words.
bool IsWordChar(char c)
{
    return c == '_' || IsCharAlphaNumericA(c);
}

}  // namespace

CString& TrimAll(CString& string)
{
    string.Trim();
    return string;
}

// nSize is the whole buffer with its terminator: with 4, "hello" becomes "hel". A null source
// gives an empty string, and the two buffers must not overlap.
LPSTR Sstrcpy(LPSTR lpszDest, LPCSTR lpszSource, int nSize)
{
    if (!lpszDest || nSize < 1)
        return lpszDest;
    size_t length = lpszSource ? strlen(lpszSource) : 0;
    if (length >= (size_t)nSize)
        length = (size_t)nSize - 1;
    if (length)
        memcpy(lpszDest, lpszSource, length);
    lpszDest[length] = 0;
    return lpszDest;
}

int FindSubstring(LPCSTR lpszText, LPCSTR lpszPattern, bool bCaseSensitive, bool bWholeWord)
{
    if (!lpszText || !lpszPattern)
        return -1;
    CString text(lpszText), pattern(lpszPattern);
    if (!bCaseSensitive) {
        // Only the copies are lowered, and their length stays the same, so the index also fits the
        // caller's text.
        text.MakeLower();
        pattern.MakeLower();
    }
    const char* hit = strstr(text, pattern);
    if (!hit)
        return -1;
    int index = (int)(hit - (LPCSTR)text);
    if (bWholeWord) {
        int end = index + pattern.GetLength();
        // The start and the end of the text count as word borders, so "cat" in "a cat" passes and
        // gives 2.
        if (index > 0 && IsWordChar(text[index - 1]))
            return -1;
        if (end < text.GetLength() && IsWordChar(text[end]))
            return -1;
    }
    return index;
}

BOOL VyxFindString(UINT nID, CString& string)
{
    // Must come before the lookup: it loads resource libraries still pending, whose strings could
    // not be found otherwise.
    VyxResourceDllReady();
    CString found;
    if (!found.LoadString(nID))
        return FALSE;
    // Assigned only on success, so a failed lookup leaves the caller's string as it was.
    string = found;
    return TRUE;
}

CString VyxLoadString(UINT nID)
{
    CString string;
    VyxLoadString(string, nID);
    return string;
}

void VyxLoadString(CString& string, UINT nID)
{
    // A missing string shows its number, such as "?7?", instead of an empty text.
    if (!VyxFindString(nID, string))
        string.Format("?%d?", (int)nID);
}

void VyxInsertCarriageReturns(CString& string)
{
    // Expects bare "\n" line ends and must run once only: a second pass would turn "\r\n" into
    // "\r\r\n".
    string.Replace("\n", "\r\n");
}

CString VyxRegBranch(LPCSTR lpsz1, LPCSTR lpsz2, LPCSTR lpsz3, LPCSTR lpsz4, LPCSTR lpsz5)
{
    CString branch;
    for (LPCSTR part : {lpsz1, lpsz2, lpsz3, lpsz4, lpsz5})
        if (part)
            branch += CString("\\") + part;
    return branch;
}
