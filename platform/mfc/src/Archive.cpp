// CArchive: buffered reading and writing of numbers, strings, counts and
// times over a CFile. On reading, nothing is trusted: every length is
// checked against the bytes left in the file before anything is allocated,
// and running out of bytes throws CArchiveException::endOfFile.
#include <afx.h>

#include <climits>
#include <cstring>

#include "ArchiveMaps.h"

// A caller's buffer is used at its own size (at least 16 bytes, for the
// widest value); otherwise the archive makes one of at least 128.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_nObjectSchema((UINT)-1),
      m_nMode(nMode),
      m_pFile(pFile),
      m_bUserBuf(lpBuf != NULL && nBufSize >= 16),
      m_pMaps(new Maps)
{
    m_nBufSize = m_bUserBuf ? (UINT)nBufSize : nBufSize < 128 ? 128 : (UINT)nBufSize;
    if (pFile)
        m_strFileName = pFile->GetFilePath();
    m_lpBufStart = m_bUserBuf ? static_cast<BYTE*>(lpBuf) : new BYTE[m_nBufSize];
    m_lpBufCur = m_lpBufStart;
    // A loading archive starts empty; a storing one has the whole buffer.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

// Flushes a storing archive that was neither closed nor aborted; an error
// then is lost, which is why the savers close explicitly.
CArchive::~CArchive()
{
    if (m_pFile && IsStoring() && !(m_nMode & bNoFlushOnDelete)) {
        try {
            FlushStore();
        } catch (CException* e) {
            e->Delete();
        }
    }
    if (!m_bUserBuf)
        delete[] m_lpBufStart;
    delete m_pMaps;
}

void CArchive::Fail(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName);
}

UINT CArchive::GetObjectSchema()
{
    UINT nSchema = m_nObjectSchema;
    m_nObjectSchema = (UINT)-1;
    return nSchema;
}

// The bytes that reading can still give: the buffer's and the file's.
ULONGLONG CArchive::BytesLeft() const
{
    ULONGLONG length = m_pFile->GetLength();
    ULONGLONG position = m_pFile->GetPosition();
    return (ULONGLONG)(m_lpBufMax - m_lpBufCur) + (length > position ? length - position : 0);
}

// Makes at least nBytesNeeded bytes (no more than the buffer) available.
void CArchive::FillBuffer(UINT nBytesNeeded)
{
    if (!m_pFile)
        Fail(CArchiveException::generic);
    UINT kept = (UINT)(m_lpBufMax - m_lpBufCur);
    memmove(m_lpBufStart, m_lpBufCur, kept);
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + kept;
    while (kept < nBytesNeeded) {
        UINT read = m_pFile->Read(m_lpBufMax, m_nBufSize - kept);
        if (read == 0)
            Fail(CArchiveException::endOfFile);
        kept += read;
        m_lpBufMax += read;
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (!IsLoading())
        Fail(CArchiveException::writeOnly);
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT total = 0;
    while (total < nMax) {
        if (m_lpBufCur == m_lpBufMax) {
            m_lpBufCur = m_lpBufMax = m_lpBufStart;
            UINT read = m_pFile ? m_pFile->Read(m_lpBufStart, m_nBufSize) : 0;
            if (read == 0)
                break;
            m_lpBufMax += read;
        }
        UINT chunk = (UINT)(m_lpBufMax - m_lpBufCur);
        if (chunk > nMax - total)
            chunk = nMax - total;
        memcpy(out + total, m_lpBufCur, chunk);
        m_lpBufCur += chunk;
        total += chunk;
    }
    return total;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
    if (!m_pFile)
        Fail(CArchiveException::generic);
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0) {
        if (m_lpBufCur == m_lpBufMax)
            FlushStore();
        UINT chunk = (UINT)(m_lpBufMax - m_lpBufCur);
        if (chunk > nMax)
            chunk = nMax;
        memcpy(m_lpBufCur, in, chunk);
        m_lpBufCur += chunk;
        in += chunk;
        nMax -= chunk;
    }
}

CArchive& CArchive::Put(const void* p, UINT n)
{
    Write(p, n);
    return *this;
}

CArchive& CArchive::Get(void* p, UINT n)
{
    if (!IsLoading())
        Fail(CArchiveException::writeOnly);
    if ((UINT)(m_lpBufMax - m_lpBufCur) < n)
        FillBuffer(n);
    memcpy(p, m_lpBufCur, n);
    m_lpBufCur += n;
    return *this;
}

void CArchive::FlushStore()
{
    UINT pending = (UINT)(m_lpBufCur - m_lpBufStart);
    m_lpBufCur = m_lpBufStart;
    if (pending)
        m_pFile->Write(m_lpBufStart, pending);
}

// Storing: writes what is buffered. Loading: puts the file back where the
// reading stopped, so the caller can go on with the file itself.
void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        FlushStore();
    } else if (m_lpBufMax != m_lpBufCur) {
        m_pFile->Seek(-(LONGLONG)(m_lpBufMax - m_lpBufCur), CFile::current);
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
    }
}

void CArchive::Close()
{
    Flush();
    m_pFile = NULL;
}

void CArchive::Abort()
{
    m_lpBufCur = IsStoring() ? m_lpBufStart : m_lpBufMax;
    m_pFile = NULL;
}

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    if (dwCount < 0xFFFF) {
        *this << (WORD)dwCount;
    } else {
        *this << (WORD)0xFFFF;
        *this << (DWORD)dwCount;
    }
}

DWORD_PTR CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    DWORD count = wCount;
    if (wCount == 0xFFFF)
        *this >> count;
    // Every element takes at least one byte: a larger count is damage,
    // not a reason to allocate.
    if (count > BytesLeft())
        Fail(CArchiveException::endOfFile);
    return count;
}

CArchive& AFXAPI operator<<(CArchive& ar, const CString& string)
{
    DWORD length = (DWORD)string.GetLength();
    if (length < 255) {
        ar << (BYTE)length;
    } else if (length < 0xFFFE) {
        ar << (BYTE)0xFF;
        ar << (WORD)length;
    } else {
        ar << (BYTE)0xFF;
        ar << (WORD)0xFFFF;
        ar << length;
    }
    ar.Write((LPCSTR)string, length);
    return ar;
}

// The three length forms; a WORD of 0xFFFE (another library's mark for
// wide text) never occurs in our files and is taken as damage.
CArchive& AFXAPI operator>>(CArchive& ar, CString& string)
{
    BYTE bLength;
    ar >> bLength;
    DWORD length = bLength;
    if (bLength == 0xFF) {
        WORD wLength;
        ar >> wLength;
        length = wLength;
        if (wLength == 0xFFFE)
            ar.Fail(CArchiveException::generic);
        if (wLength == 0xFFFF)
            ar >> length;
    }
    if (length > ar.BytesLeft() || length > INT_MAX / 2)
        ar.Fail(CArchiveException::endOfFile);
    // Most fields of a record are empty; they need no buffer of their own.
    if (length == 0) {
        string.Empty();
        return ar;
    }
    CString text;
    LPSTR buffer = text.GetBufferSetLength((int)length);
    if (ar.Read(buffer, length) != length)
        ar.Fail(CArchiveException::endOfFile);
    text.ReleaseBuffer((int)length);
    string = static_cast<CString&&>(text);
    return ar;
}

// Four bytes whatever time_t is; read back as an unsigned count of seconds,
// which reaches to 2106.
CArchive& AFXAPI operator<<(CArchive& ar, CTime time)
{
    return ar << (DWORD)time.GetTime();
}

CArchive& AFXAPI operator>>(CArchive& ar, CTime& time)
{
    DWORD seconds;
    ar >> seconds;
    time = CTime((__time64_t)seconds);
    return ar;
}
