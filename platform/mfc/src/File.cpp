// CFile: a Win32 file handle with MFC's open modes and share flags; every
// failure but Abort's throws a CFileException carrying the Win32 error.
#include <afx.h>

// Wraps one Win32 handle and turns failed calls on it into CFileException objects. Open translates
// the MFC flags for CreateFileA and is the exception to the throwing: it fills pError, if given,
// and returns FALSE. The name it stores is later put into the errors of reads, writes and seeks.
// m_bCloseOnDelete separates a handle Open made, which the destructor closes, from one passed in
// by the caller, which it leaves open.
IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : CFile()
{
    // Open fills this local object, and its cause, error code and name are then handed to the
    // throwing function. The default constructor has finished by then, so a throw still runs the
    // destructor, which finds no handle to close.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    // Abort, not Close, because Close can throw and a destructor must not.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_bCloseOnDelete = FALSE;
    m_hFile = hFileNull;
    m_strFileName.Empty();

    char fullPath[MAX_PATH];
    LPSTR filePart = NULL;
    DWORD length = lpszFileName ? GetFullPathNameA(lpszFileName, MAX_PATH, fullPath, &filePart) : 0;
    // GetFullPathNameA answers 0 on failure and the size it needs when the buffer is too small, so
    // 259 characters is the longest path accepted.
    if (length == 0 || length >= MAX_PATH) {
        if (pError) {
            pError->m_cause = CFileException::badPath;
            pError->m_lOsError = length ? ERROR_FILENAME_EXCED_RANGE : (LONG)GetLastError();
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_strFileName = fullPath;

    DWORD access = 0;
    // The low two bits select the access; the value that matches none of the three modes is
    // refused before any file is touched.
    switch (nOpenFlags & 3) {
    case modeRead:
        access = GENERIC_READ;
        break;
    case modeWrite:
        access = GENERIC_WRITE;
        break;
    case modeReadWrite:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        if (pError) {
            pError->m_cause = CFileException::generic;
            pError->m_lOsError = ERROR_INVALID_PARAMETER;
            pError->m_strFileName = fullPath;
        }
        return FALSE;
    }

    // shareCompat, like shareExclusive, shares nothing.
    DWORD share = 0;
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite:
        share = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        share = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    }

    // Without modeCreate the file must exist. With it an existing file is emptied, unless
    // modeNoTruncate asks to keep its contents; that flag alone changes nothing.
    DWORD creation = OPEN_EXISTING;
    if (nOpenFlags & modeCreate)
        creation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};
    HANDLE hFile = CreateFileA(fullPath, access, share, &sa, creation, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE) {
        if (pError) {
            // Read the error first, since the calls that follow could overwrite it.
            pError->m_lOsError = (LONG)GetLastError();
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
            pError->m_strFileName = fullPath;
        }
        return FALSE;
    }
    m_hFile = hFile;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD read = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &read, NULL))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    // Fewer bytes than asked for is no error: at the end of a file the answer is 0.
    return read;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD written = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &written, NULL))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    // A short write that Windows reports as success has no error code of its own, so it is thrown
    // as a full disk.
    if (written != nCount)
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LARGE_INTEGER distance, position;
    distance.QuadPart = lOff;
    // Any nFrom other than end or current counts from the beginning.
    DWORD method = nFrom == end ? FILE_END : nFrom == current ? FILE_CURRENT : FILE_BEGIN;
    if (!SetFilePointerEx(m_hFile, distance, &position, method))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    return (ULONGLONG)position.QuadPart;
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER distance, position;
    // Moving by zero from the current place reports the position without changing it.
    distance.QuadPart = 0;
    if (!SetFilePointerEx(m_hFile, distance, &position, FILE_CURRENT))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    return (ULONGLONG)position.QuadPart;
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
    return (ULONGLONG)size.QuadPart;
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // SetEndOfFile cuts or extends at the file pointer, so the seek must come first. The pointer
    // stays at the new end: SetLength(40) leaves it at 40.
    Seek((LONGLONG)dwNewLen, begin);
    if (!SetEndOfFile(m_hFile))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile != hFileNull && !FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError((LONG)GetLastError(), m_strFileName);
}

void CFile::Close()
{
    BOOL closed = TRUE;
    if (m_hFile != hFileNull)
        closed = CloseHandle(m_hFile);
    // The members are reset before the throw, so a failed close is not tried again by the
    // destructor.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
    if (!closed)
        CFileException::ThrowOsError((LONG)GetLastError(), NULL);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
        CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const
{
    // For "C:\data\a.txt" the last backslash is at 7 and the name starts at 8. With no backslash
    // ReverseFind gives -1, and Mid(0) answers the whole string.
    return m_strFileName.Mid(m_strFileName.ReverseFind('\\') + 1);
}

void PASCAL CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    if (!MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError((LONG)GetLastError(), lpszOldName);
}

void PASCAL CFile::Remove(LPCSTR lpszFileName)
{
    if (!DeleteFileA(lpszFileName))
        CFileException::ThrowOsError((LONG)GetLastError(), lpszFileName);
}
