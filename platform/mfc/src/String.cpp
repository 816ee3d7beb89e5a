// CString: 8-bit ANSI text. The object is one pointer to the characters; a
// small header before them holds the length and the room, as in MFC, so a
// string is as wide as a char pointer. Strings are never shared, so two
// threads may copy one freely.
#include <afx.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

// Keeps text in one heap block: a Data header, the characters and a zero terminator, with
// m_pchData pointing at the characters and GetData stepping back to the header. An nAllocLength of
// 0 marks the static empty string, so code that writes or frees tests it first. Reserve makes the
// blocks, SetLength records a length and its terminator, and Assign and Append build on both.
// Operations whose source may lie in the string itself build a second CString and swap it in by
// move assignment, and the old block then dies with the temporary. Direct writers call GetBuffer,
// fill it, then call ReleaseBuffer.
struct CString::Data {
    int nDataLength;
    int nAllocLength;  // 0: the shared empty string, never written
    // The text begins right after the header, which is what lets GetData find the header by
    // stepping back one Data.
    char* Chars() { return reinterpret_cast<char*>(this + 1); }
};

// The empty string that every new CString points at: a zeroed header and
// a zero terminator.
alignas(8) static char g_emptyStore[sizeof(int) * 2 + 8] = {};

// Skips the two header ints, so the result stands to its header just as Data::Chars() does and
// GetData works on it too.
static LPSTR EmptyChars()
{
    return g_emptyStore + sizeof(int) * 2;
}

// Null counts as length 0. The limit of INT_MAX / 2 lets two lengths be added without overflow:
// 1073741823 twice is 2147483646, which still fits an int.
static int SafeLength(LPCSTR lpsz)
{
    if (!lpsz)
        return 0;
    size_t length = strlen(lpsz);
    if (length > INT_MAX / 2)
        AfxThrowMemoryException();
    return (int)length;
}

static bool IsBlank(char ch)
{
    // Comparing directly avoids isspace, which must not be given the negative value that a char
    // above 127 can have.
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Valid at any time after construction, because m_pchData points just past a header even when the
// string is empty.
CString::Data* CString::GetData() const
{
    return reinterpret_cast<Data*>(m_pchData) - 1;
}

CString::CString() : m_pchData(EmptyChars()) {}

// Delegating first gives m_pchData a valid target before Assign reads its header, and makes the
// destructor run if Assign throws.
CString::CString(const CString& stringSrc) : CString()
{
    Assign(stringSrc.m_pchData, stringSrc.GetLength());
}

CString::CString(CString&& stringSrc) noexcept : m_pchData(stringSrc.m_pchData)
{
    // The source gives up its block and falls back to the static empty string, so its destructor
    // frees nothing.
    stringSrc.m_pchData = EmptyChars();
}

CString::CString(LPCSTR lpsz) : CString()
{
    // A pointer value that fits in 16 bits is a string resource ID made by MAKEINTRESOURCE, not an
    // address. Null would pass that test too, so it is ruled out first.
    if (lpsz && IS_INTRESOURCE(lpsz))
        LoadString(LOWORD((ULONG_PTR)lpsz));
    else
        Assign(lpsz, SafeLength(lpsz));
}

// Copies by count, so the text may hold zero characters and needs no terminator.
CString::CString(LPCSTR lpch, int nLength) : CString()
{
    if (lpch && nLength > 0)
        Assign(lpch, nLength);
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}

CString::CString(LPCWSTR lpsz) : CString()
{
    if (!lpsz || !*lpsz)
        return;
    // With -1 as the input length the result counts the terminator: L"ab" gives 3 in a single-byte
    // code page. That is why the buffer is asked for with length - 1.
    int length = WideCharToMultiByte(CP_ACP, 0, lpsz, -1, NULL, 0, NULL, NULL);
    // 0 means the conversion failed and 1 means there is just a terminator; both leave the string
    // empty.
    if (length <= 1)
        return;
    LPSTR buffer = GetBuffer(length - 1);
    // The full length may be written, since Reserve allocates one byte beyond the room for the
    // terminator.
    WideCharToMultiByte(CP_ACP, 0, lpsz, -1, buffer, length, NULL, NULL);
    ReleaseBuffer(length - 1);
}

CString::CString(char ch, int nRepeat) : CString()
{
    if (nRepeat > 0) {
        LPSTR buffer = GetBuffer(nRepeat);
        memset(buffer, ch, nRepeat);
        ReleaseBuffer(nRepeat);
    }
}

CString::~CString()
{
    // The static empty string did not come from operator new and must not reach operator delete.
    if (GetData()->nAllocLength)
        ::operator delete(GetData());
}

CString& CString::operator=(const CString& stringSrc)
{
    if (this != &stringSrc)
        Assign(stringSrc.m_pchData, stringSrc.GetLength());
    return *this;
}

CString& CString::operator=(CString&& stringSrc) noexcept
{
    if (this != &stringSrc) {
        // Swapping needs no allocation and so cannot throw. The old block is freed when the source
        // is destroyed, at the end of the caller's scope for the temporaries used here.
        LPSTR old = m_pchData;
        m_pchData = stringSrc.m_pchData;
        stringSrc.m_pchData = old;
    }
    return *this;
}

CString& CString::operator=(LPCSTR lpsz)
{
    if (lpsz && IS_INTRESOURCE(lpsz)) {
        // The old text goes before the load, so it does not survive whatever LoadString returns.
        Empty();
        LoadString(LOWORD((ULONG_PTR)lpsz));
    } else {
        Assign(lpsz, SafeLength(lpsz));
    }
    return *this;
}

CString& CString::operator=(const unsigned char* psz)
{
    return *this = reinterpret_cast<LPCSTR>(psz);
}

CString& CString::operator=(char ch)
{
    Assign(&ch, 1);
    return *this;
}

int CString::GetLength() const
{
    return GetData()->nDataLength;
}

// Keeps the block and its room for later text; FreeExtra is what gives the memory back.
void CString::Empty()
{
    if (GetData()->nAllocLength)
        SetLength(0);
}

// An index outside the text reads as 0 and writes nothing: MFC only
// asserts here, and a bad index must not reach memory beyond the text.
char CString::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetLength() ? m_pchData[nIndex] : 0;
}

void CString::SetAt(int nIndex, char ch)
{
    if (nIndex >= 0 && nIndex < GetLength())
        m_pchData[nIndex] = ch;
}

// Grows the room to at least nLength characters, keeping the text.
void CString::Reserve(int nLength)
{
    if (nLength < 0 || nLength > INT_MAX / 2)
        AfxThrowMemoryException();
    Data* old = GetData();
    if (nLength <= old->nAllocLength)
        return;
    int room = nLength;
    // Growing by at least half keeps repeated small requests from copying each time: with room for
    // 100, a request for 101 gets 150 and one for 200 gets 200. A first block is exactly the size
    // asked for.
    if (old->nAllocLength && room < old->nAllocLength + old->nAllocLength / 2)
        room = old->nAllocLength + old->nAllocLength / 2;
    // If the extra half goes past the limit, the plain request, already checked above, is used
    // instead.
    if (room > INT_MAX / 2)
        room = nLength;
    // The nothrow form returns null, so running out of memory raises the MFC exception and not
    // std::bad_alloc. The extra byte holds the terminator.
    Data* grown = static_cast<Data*>(::operator new(sizeof(Data) + room + 1, std::nothrow));
    if (!grown)
        AfxThrowMemoryException();
    grown->nAllocLength = room;
    grown->nDataLength = old->nDataLength;
    // The extra byte copies the terminator, so the text is complete even when it comes from the
    // static empty string.
    memcpy(grown->Chars(), m_pchData, old->nDataLength + 1);
    m_pchData = grown->Chars();
    if (old->nAllocLength)
        ::operator delete(old);
}

// Does not grow the block: the caller must have made room, with nLength from 0 to nAllocLength. On
// the static empty string it does nothing, which lets callers such as Remove skip the test.
void CString::SetLength(int nLength)
{
    Data* data = GetData();
    if (!data->nAllocLength)
        return;
    data->nDataLength = nLength;
    m_pchData[nLength] = 0;
}

void CString::Assign(LPCSTR lpch, int nLength)
{
    if (nLength <= 0) {
        Empty();
        return;
    }
    // Equal lengths fit, because nAllocLength leaves out the terminator's byte. If Reserve throws
    // below, this string still has its old text.
    if (nLength > GetData()->nAllocLength) {
        // The source may be part of this string: build apart, then swap.
        CString fresh;
        fresh.Reserve(nLength);
        memcpy(fresh.m_pchData, lpch, nLength);
        fresh.SetLength(nLength);
        *this = static_cast<CString&&>(fresh);
        return;
    }
    // The source may overlap the target, as when a string is assigned a pointer into its own
    // middle, so memcpy would not do.
    memmove(m_pchData, lpch, nLength);
    SetLength(nLength);
}

void CString::Append(LPCSTR lpch, int nLength)
{
    // Returning here means lpch may be null when the length is 0, which is how a null operand of
    // += adds nothing.
    if (nLength <= 0)
        return;
    int length = GetLength();
    // Written as a subtraction so that the test itself cannot overflow.
    if (nLength > INT_MAX / 2 - length)
        AfxThrowMemoryException();
    if (length + nLength > GetData()->nAllocLength) {
        // lpch may point into this string, so the old block has to live until both parts are
        // copied. The new string has no block yet, so Reserve gives it exactly the joined length
        // without the extra half.
        CString joined;
        joined.Reserve(length + nLength);
        memcpy(joined.m_pchData, m_pchData, length);
        memcpy(joined.m_pchData + length, lpch, nLength);
        joined.SetLength(length + nLength);
        *this = static_cast<CString&&>(joined);
        return;
    }
    memmove(m_pchData + length, lpch, nLength);
    SetLength(length + nLength);
}

CString& CString::operator+=(const CString& string)
{
    Append(string.m_pchData, string.GetLength());
    return *this;
}

CString& CString::operator+=(LPCSTR lpsz)
{
    Append(lpsz, SafeLength(lpsz));
    return *this;
}

CString& CString::operator+=(char ch)
{
    Append(&ch, 1);
    return *this;
}

CString AFXAPI operator+(const CString& string1, const CString& string2)
{
    CString result(string1);
    result += string2;
    return result;
}

CString AFXAPI operator+(const CString& string, LPCSTR lpsz)
{
    CString result(string);
    result += lpsz;
    return result;
}

CString AFXAPI operator+(LPCSTR lpsz, const CString& string)
{
    CString result(lpsz);
    result += string;
    return result;
}

CString AFXAPI operator+(const CString& string, char ch)
{
    CString result(string);
    result += ch;
    return result;
}

CString AFXAPI operator+(char ch, const CString& string)
{
    CString result(ch);
    result += string;
    return result;
}

int CString::Compare(LPCSTR lpsz) const
{
    // Null compares as an empty string. The comparison ends at the first zero character, even if
    // GetLength is larger.
    return strcmp(m_pchData, lpsz ? lpsz : "");
}

int CString::CompareNoCase(LPCSTR lpsz) const
{
    return _stricmp(m_pchData, lpsz ? lpsz : "");
}

int CString::Collate(LPCSTR lpsz) const
{
    return strcoll(m_pchData, lpsz ? lpsz : "");
}

int CString::CollateNoCase(LPCSTR lpsz) const
{
    return _stricoll(m_pchData, lpsz ? lpsz : "");
}

CString CString::Mid(int nFirst) const
{
    // INT_MAX is cut down to whatever follows nFirst.
    return Mid(nFirst, INT_MAX);
}

CString CString::Mid(int nFirst, int nCount) const
{
    int length = GetLength();
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst > length)
        nFirst = length;
    // Comparing with the rest avoids adding nFirst and nCount, which could overflow. Mid(3,
    // INT_MAX) of a 5-character text gets a count of 2.
    if (nCount > length - nFirst)
        nCount = length - nFirst;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    int length = GetLength();
    if (nCount < 0)
        nCount = 0;
    if (nCount > length)
        nCount = length;
    // The count is clamped to the text, so the start cannot fall before it: Right(2) of 5
    // characters starts at 3.
    return CString(m_pchData + length - nCount, nCount);
}

CString CString::SpanIncluding(LPCSTR lpszCharSet) const
{
    // A null set acts as an empty one and gives an empty result.
    return Left((int)strspn(m_pchData, lpszCharSet ? lpszCharSet : ""));
}

CString CString::SpanExcluding(LPCSTR lpszCharSet) const
{
    // Here a null set stops nothing, so the text up to its first zero character comes back.
    return Left((int)strcspn(m_pchData, lpszCharSet ? lpszCharSet : ""));
}

// Case changes follow the C locale the program runs in: ASCII letters only,
// as MFC42's did.
static void ShiftCase(LPSTR text, int length, char first, char last, int delta)
{
    for (int i = 0; i < length; ++i)
        if (text[i] >= first && text[i] <= last)
            text[i] = (char)(text[i] + delta);
}

CString& CString::MakeUpper()
{
    // The delta is -32 in ASCII, taking 'b' (98) to 'B' (66).
    ShiftCase(m_pchData, GetLength(), 'a', 'z', 'A' - 'a');
    return *this;
}

CString& CString::MakeLower()
{
    ShiftCase(m_pchData, GetLength(), 'A', 'Z', 'a' - 'A');
    return *this;
}

CString& CString::MakeReverse()
{
    // For an empty string j starts at -1, so the loop does not run and the static empty string is
    // not written.
    for (int i = 0, j = GetLength() - 1; i < j; ++i, --j) {
        char ch = m_pchData[i];
        m_pchData[i] = m_pchData[j];
        m_pchData[j] = ch;
    }
    return *this;
}

// Trims characters of the set (blanks when setLength is -1) from the ends.
CString& CString::TrimSet(LPCSTR set, int setLength, bool left, bool right)
{
    // memchr with an explicit length keeps a zero character in the text from matching the set's
    // terminator, as strchr would.
    auto inSet = [&](char ch) {
        return setLength < 0 ? IsBlank(ch) : memchr(set, ch, setLength) != NULL;
    };
    int first = 0;
    int end = GetLength();
    if (left)
        while (first < end && inSet(m_pchData[first]))
            ++first;
    // Stopping at first handles a text made up wholly of set characters: two blanks trimmed on
    // both sides give first = 2 and end = 2, an empty result.
    if (right)
        while (end > first && inSet(m_pchData[end - 1]))
            --end;
    // Nothing is written when there is nothing to trim. The two ranges can overlap, hence memmove.
    if (first > 0 || end < GetLength()) {
        memmove(m_pchData, m_pchData + first, end - first);
        SetLength(end - first);
    }
    return *this;
}

CString& CString::TrimRight() { return TrimSet(NULL, -1, false, true); }
CString& CString::TrimRight(char chTarget) { return TrimSet(&chTarget, 1, false, true); }
CString& CString::TrimRight(LPCSTR lpszTargets)
{
    return TrimSet(lpszTargets, SafeLength(lpszTargets), false, true);
}
CString& CString::TrimLeft() { return TrimSet(NULL, -1, true, false); }
CString& CString::TrimLeft(char chTarget) { return TrimSet(&chTarget, 1, true, false); }
CString& CString::TrimLeft(LPCSTR lpszTargets)
{
    return TrimSet(lpszTargets, SafeLength(lpszTargets), true, false);
}
CString& CString::Trim() { return TrimSet(NULL, -1, true, true); }
CString& CString::Trim(char chTarget) { return TrimSet(&chTarget, 1, true, true); }
CString& CString::Trim(LPCSTR lpszTargets)
{
    return TrimSet(lpszTargets, SafeLength(lpszTargets), true, true);
}

int CString::Replace(char chOld, char chNew)
{
    int count = 0;
    if (chOld == chNew)
        return 0;
    for (int i = 0; i < GetLength(); ++i) {
        if (m_pchData[i] == chOld) {
            m_pchData[i] = chNew;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew)
{
    int oldLength = SafeLength(lpszOld);
    // An empty search text would match at every position without moving start forward.
    if (oldLength == 0)
        return 0;
    int newLength = SafeLength(lpszNew);
    int count = 0;
    CString result;
    LPCSTR start = m_pchData;
    LPCSTR end = m_pchData + GetLength();
    // The search resumes after the hit in the old text, so replacements are not searched again:
    // "a" to "aa" turns "aba" into "aabaa" and counts 2. The arguments may point into this string,
    // as it stays unchanged until the end.
    for (LPCSTR hit; start < end && (hit = strstr(start, lpszOld)) != NULL; start = hit + oldLength) {
        result.Append(start, (int)(hit - start));
        result.Append(lpszNew, newLength);
        ++count;
    }
    if (count) {
        result.Append(start, (int)(end - start));
        *this = static_cast<CString&&>(result);
    }
    return count;
}

// Compacts in place: kept never passes i, so no unread character is overwritten. Removing 'a' from
// "abca" leaves "bc" and returns 2.
int CString::Remove(char chRemove)
{
    int kept = 0;
    int length = GetLength();
    for (int i = 0; i < length; ++i)
        if (m_pchData[i] != chRemove)
            m_pchData[kept++] = m_pchData[i];
    SetLength(kept);
    return length - kept;
}

int CString::Insert(int nIndex, char ch)
{
    return Insert(nIndex, CString(ch));
}

int CString::Insert(int nIndex, LPCSTR pstr)
{
    int length = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > length)
        nIndex = length;
    // Built apart so that pstr may point into this string. A negative index inserts at the front
    // and one past the end appends.
    CString result(m_pchData, nIndex);
    result += pstr;
    result.Append(m_pchData + nIndex, length - nIndex);
    *this = static_cast<CString&&>(result);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    int length = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nCount > 0 && nIndex < length) {
        // The count is cut to what follows nIndex: Delete(3, 10) on 6 characters removes 3 and
        // returns 3.
        if (nCount > length - nIndex)
            nCount = length - nIndex;
        memmove(m_pchData + nIndex, m_pchData + nIndex + nCount, length - nIndex - nCount);
        SetLength(length - nCount);
    }
    return GetLength();
}

int CString::Find(char ch) const
{
    return Find(ch, 0);
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    if (nStart >= GetLength())
        return -1;
    LPCSTR hit = strchr(m_pchData + nStart, ch);
    // strchr finds the terminator when ch is 0, so that case is turned into "not found".
    return hit && ch ? (int)(hit - m_pchData) : -1;
}

int CString::Find(LPCSTR lpszSub) const
{
    return Find(lpszSub, 0);
}

int CString::Find(LPCSTR lpszSub, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    // Unlike the character search, a start equal to the length is allowed, so an empty lpszSub is
    // found there.
    if (nStart > GetLength())
        return -1;
    LPCSTR hit = strstr(m_pchData + nStart, lpszSub ? lpszSub : "");
    return hit ? (int)(hit - m_pchData) : -1;
}

int CString::ReverseFind(char ch) const
{
    LPCSTR hit = strrchr(m_pchData, ch);
    return hit && ch ? (int)(hit - m_pchData) : -1;
}

int CString::FindOneOf(LPCSTR lpszCharSet) const
{
    LPCSTR hit = strpbrk(m_pchData, lpszCharSet ? lpszCharSet : "");
    return hit ? (int)(hit - m_pchData) : -1;
}

void CString::FormatV(LPCSTR lpszFormat, va_list argList)
{
    va_list measure;
    // vsnprintf uses up the list it is given, so the measuring pass works on a copy and argList
    // stays fresh for the writing pass.
    va_copy(measure, argList);
    int length = vsnprintf(NULL, 0, lpszFormat, measure);
    va_end(measure);
    if (length < 0)
        AfxThrowInvalidArgException();
    // The arguments may include this string's own text, as in s.Format("%s!", (LPCSTR)s), so it
    // must stay intact until the output is written.
    CString result;
    LPSTR buffer = result.GetBuffer(length);
    vsnprintf(buffer, (size_t)length + 1, lpszFormat, argList);
    result.ReleaseBuffer(length);
    *this = static_cast<CString&&>(result);
}

void CString::Format(LPCSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void CString::Format(UINT nFormatID, ...)
{
    CString format;
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(LPCSTR lpszFormat, ...)
{
    CString more;
    va_list args;
    va_start(args, lpszFormat);
    more.FormatV(lpszFormat, args);
    va_end(args);
    *this += more;
}

// Returns a writable pointer that holds until the string next changes its block. The recorded
// length does not follow direct writes, so ReleaseBuffer has to be called before the string is
// used again.
LPSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < GetLength())
        nMinBufLength = GetLength();
    // Even an empty request gets a buffer of its own, so the caller may
    // write its terminator.
    Reserve(nMinBufLength > 0 ? nMinBufLength : 1);
    return m_pchData;
}

// Characters beyond the old text are not initialised; the caller is to fill them.
LPSTR CString::GetBufferSetLength(int nNewLength)
{
    GetBuffer(nNewLength);
    SetLength(nNewLength < 0 ? 0 : nNewLength);
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength)
{
    Data* data = GetData();
    if (!data->nAllocLength)
        return;
    // A negative length means "measure up to the terminator". strnlen stops at the room in case
    // the caller wrote none.
    if (nNewLength < 0)
        nNewLength = (int)strnlen(m_pchData, data->nAllocLength);
    // A larger length would put the terminator outside the block.
    if (nNewLength > data->nAllocLength)
        nNewLength = data->nAllocLength;
    SetLength(nNewLength);
}

void CString::FreeExtra()
{
    // Copying gives a block of the exact length, or none at all for an empty string, which goes
    // back to the static one.
    if (GetData()->nAllocLength > GetLength()) {
        CString exact(m_pchData, GetLength());
        *this = static_cast<CString&&>(exact);
    }
}
