// CString: an 8-bit ANSI string that owns its buffer.
#include <afx.h>

#include <cstdlib>
#include <cstring>

static char g_empty[1] = {0};

CString::CString() : m_pData(g_empty), m_nLength(0), m_nCapacity(0) {}

CString::CString(const CString& other) : CString() { Assign(other.m_pData, other.m_nLength); }

CString::CString(LPCSTR text) : CString() { *this = text; }

CString::~CString()
{
    if (m_nCapacity)
        free(m_pData);
}

CString& CString::operator=(const CString& other)
{
    if (this != &other)
        Assign(other.m_pData, other.m_nLength);
    return *this;
}

CString& CString::operator=(LPCSTR text)
{
    Assign(text ? text : "", text ? (int)strlen(text) : 0);
    return *this;
}

void CString::Assign(LPCSTR text, int length)
{
    char* buffer = GetBuffer(length);
    memmove(buffer, text, length);
    ReleaseBuffer(length);
}

int CString::ReverseFind(char ch) const
{
    const char* hit = strrchr(m_pData, ch);
    return hit ? (int)(hit - m_pData) : -1;
}

CString CString::Left(int count) const
{
    if (count < 0)
        count = 0;
    if (count > m_nLength)
        count = m_nLength;
    CString result;
    result.Assign(m_pData, count);
    return result;
}

LPSTR CString::GetBuffer(int minLength)
{
    if (minLength > m_nCapacity) {
        char* grown = (char*)malloc(minLength + 1);
        memcpy(grown, m_pData, m_nLength + 1);
        if (m_nCapacity)
            free(m_pData);
        m_pData = grown;
        m_nCapacity = minLength;
    }
    return m_pData;
}

void CString::ReleaseBuffer(int newLength)
{
    if (!m_nCapacity)
        return;
    if (newLength < 0)
        newLength = (int)strnlen(m_pData, m_nCapacity);
    m_nLength = newLength;
    m_pData[newLength] = 0;
}
