// The archive's file operations on a string.
#include "MemoryFile.h"

#include <string.h>

UINT CMemoryFile::Read(void* lpBuf, UINT nCount)
{
    // A position beyond the end leaves nothing to read; the test keeps the unsigned subtraction
    // from wrapping round.
    size_t left = m_nPosition < m_data.size() ? m_data.size() - m_nPosition : 0;
    UINT n = nCount < left ? nCount : (UINT)left;
    memcpy(lpBuf, m_data.data() + m_nPosition, n);
    m_nPosition += n;
    return n;
}

void CMemoryFile::Write(const void* lpBuf, UINT nCount)
{
    // Writing beyond the end first fills the gap with zero bytes.
    if (m_nPosition > m_data.size())
        m_data.resize(m_nPosition);
    // Overwrites what overlaps and appends the rest: with 10 bytes, position 8 and 5 to write, 2
    // are replaced and the size becomes 13.
    m_data.replace(m_nPosition, nCount < m_data.size() - m_nPosition ? nCount : m_data.size() - m_nPosition,
                   static_cast<const char*>(lpBuf), nCount);
    m_nPosition += nCount;
}

ULONGLONG CMemoryFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base = nFrom == begin ? 0 : nFrom == current ? (LONGLONG)m_nPosition : (LONGLONG)m_data.size();
    // Only positions before the start are refused.
    if (base + lOff < 0)
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = (size_t)(base + lOff);
    return m_nPosition;
}

void CMemoryFile::SetLength(ULONGLONG dwNewLen)
{
    m_data.resize((size_t)dwNewLen);
    if (m_nPosition > m_data.size())
        m_nPosition = m_data.size();
}
