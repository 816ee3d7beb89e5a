// CVyxStrParser: fields of a text at one separator character. Every index is
// checked against the text's length before it is read; negative counts and
// positions answer as an empty text would.
#include "VyxUtility.h"
#include "VyxUtilityInternal.h"

#include <cstring>

namespace {

// Cuts a text into fields at the one separator set at construction, the only state kept between
// calls. GetSubstring3, GetCount2 and IsSeparator disregard separators inside double quotes, while
// GetSubstring, GetSubstringIndex, GetSubstring2 and GetCount take each one as a boundary.
// IsStringMatchWildcard walks its pattern with GetSubstring2 and looks up each piece with
// FindFrom.
const char kQuote = '"';

// The index of the first occurrence at or after nStart, or -1.
int FindFrom(const CString& strText, const CString& strPiece, int nStart)
{
    // nStart may equal the length: an empty piece is found there, at the terminator, and a longer
    // one gives -1.
    if (nStart < 0 || nStart > strText.GetLength())
        return -1;
    const char* hit = strstr((LPCSTR)strText + nStart, strPiece);
    return hit ? (int)(hit - (LPCSTR)strText) : -1;
}

}  // namespace

CVyxStrParser::CVyxStrParser() : m_chSeparator('\n') {}

CVyxStrParser::CVyxStrParser(char chSeparator) : m_chSeparator(chSeparator) {}

CVyxStrParser::~CVyxStrParser() {}

CString CVyxStrParser::GetSubstring(int n, const CString& strText) const
{
    int length = strText.GetLength();
    int pos = 0;
    for (int i = 0; i < n; i++) {
        int next = strText.Find(m_chSeparator, pos);
        // With no separator left, pos becomes length + 1 and there is no such field; a separator
        // in last place gives pos == length, an empty last field. For "a,b" and n = 2, pos goes to
        // 2, then to 4, past the length of 3.
        pos = (next < 0 ? length : next) + 1;
        if (pos > length)
            return CString();
    }
    int end = strText.Find(m_chSeparator, pos);
    if (end < 0)
        end = length;
    return strText.Mid(pos, end - pos);
}

int CVyxStrParser::GetSubstringIndex(const CString& strField, const CString& strText) const
{
    int length = strText.GetLength();
    int pos = 0;
    for (int index = 0;; index++) {
        int end = strText.Find(m_chSeparator, pos);
        if (end < 0)
            end = length;
        if (strText.Mid(pos, end - pos) == strField)
            return index;
        pos = end + 1;
        // The empty field behind a closing separator is not compared: "" in "a," gives -1. In an
        // empty text "" has index 0, since the comparison comes first.
        if (pos >= length)
            return -1;
    }
}

int CVyxStrParser::GetSubstring2(int nStart, const CString& strText, CString& strField) const
{
    int length = strText.GetLength();
    if (nStart < 0)
        nStart = 0;
    if (nStart > length)
        nStart = length;
    int end = nStart;
    while (end < length && strText[end] != m_chSeparator && strText[end] != '?')
        end++;
    // strField must not be the same object as strText, which is read again below.
    strField = strText.Mid(nStart, end - nStart);
    // A run of separators is skipped as one, so "a,,b" from 0 gives "a" and returns 3. A '?' is
    // left in place for IsStringMatchWildcard to count.
    while (end < length && strText[end] == m_chSeparator)
        end++;
    return end;
}

bool CVyxStrParser::IsStringMatchWildcard(const CString& strText, const CString& strPattern) const
{
    int patternLength = strPattern.GetLength();
    int textLength = strText.GetLength();
    int p = 0, n = 0;
    for (;;) {
        CString piece;
        p = GetSubstring2(p, strPattern, piece);
        // Pieces must occur in order, but nothing ties them to the ends of the text: with
        // separator '*', "ab*cd" matches "xabyycdz". A pattern that begins with '*' or '?' gives
        // an empty first piece, found at 0.
        int found = FindFrom(strText, piece, n);
        if (found < 0)
            return false;
        if (p >= patternLength)
            return true;
        n = found + piece.GetLength();
        while (p < patternLength && strPattern[p] == '?') {
            n++;
            p++;
        }
        if (n >= textLength)
            return false;
    }
}

CString CVyxStrParser::GetSubstring3(int n, const CString& strText) const
{
    int length = strText.GetLength();
    int quotes = 0, separators = 0, fieldStart = 0, lastSeparator = -1;
    CString field;
    bool fieldFound = false;
    for (int i = 0; i < length; i++) {
        char c = strText[i];
        if (c == kQuote) {
            // An odd count means the scan is inside quotes, so in a,"b,c",d field 1 is "b,c" with
            // its quotes kept.
            quotes++;
        } else if (c == m_chSeparator && quotes % 2 == 0) {
            if (separators == n && !fieldFound) {
                field = strText.Mid(fieldStart, i - fieldStart);
                fieldFound = true;
            }
            separators++;
            fieldStart = i + 1;
            lastSeparator = i;
        }
    }
    if (!field.IsEmpty())
        return field;
    // The last field has no separator after it, so the loop never stores it and it is taken here;
    // an n past the end gets it too.
    CString last = strText.Mid(lastSeparator + 1);
    return last.IsEmpty() ? strText : last;
}

// Counts separators, not fields: "a,b,c" gives 2, where GetCount2 gives 3.
int CVyxStrParser::GetCount(const CString& strText) const
{
    int count = 0;
    for (int i = 0; i < strText.GetLength(); i++)
        if (strText[i] == m_chSeparator)
            count++;
    return count;
}

int CVyxStrParser::GetCount2(const CString& strText) const
{
    int length = strText.GetLength();
    // An empty text counts as one field; the early return also keeps length - 1 below from being
    // -1.
    if (length == 0)
        return 1;
    int quotes = 0, separators = 0;
    for (int i = 0; i < length; i++) {
        if (strText[i] == kQuote)
            quotes++;
        else if (strText[i] == m_chSeparator && quotes % 2 == 0)
            separators++;
    }
    // A closing separator opens no further field: "a,b" and "a,b," both give 2.
    return strText[length - 1] == m_chSeparator ? separators : separators + 1;
}

bool CVyxStrParser::IsSeparator(int nIndex, const CString& strText) const
{
    // The character at nIndex is not looked at; the answer is only whether an even number of
    // quotes stands before it.
    return GetCountLeft(nIndex, kQuote, strText) % 2 == 0;
}

int CVyxStrParser::GetCountLeft(int nIndex, char ch, const CString& strText) const
{
    int end = nIndex < strText.GetLength() ? nIndex : strText.GetLength();
    int count = 0;
    for (int i = 0; i < end; i++)
        if (strText[i] == ch)
            count++;
    return count;
}

int CVyxStrParser::GetCountRight(int nIndex, char ch, const CString& strText) const
{
    int count = 0;
    for (int i = nIndex < 0 ? 0 : nIndex + 1; i < strText.GetLength(); i++)
        if (strText[i] == ch)
            count++;
    return count;
}

CString CVyxStrParser::LoadString(UINT nID)
{
    CString string;
    // The result is ignored: on failure the string stays empty, without the "?n?" text of
    // VyxLoadString.
    VyxFindString(nID, string);
    return string;
}

CString CVyxStrParser::PhoneNumberToString(const CString& strNumber) const
{
    int length = strNumber.GetLength();
    int dashes = length == 7 ? 1 : length == 10 ? 2 : length == 11 ? 3 : 0;
    CString number = strNumber;
    for (int i = 0; i < dashes; i++)
        number.Insert(number.GetLength() - 4 * (i + 1), '-');
    return number;
}
