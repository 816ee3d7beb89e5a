// Whole-file reads and safe saves for the data stores; see DataFile.h.
#include "DataFile.h"

#include "app/AppData.h"
#include "MemoryFile.h"

#include <utility>

// Far above any real store, yet well inside what a 32-bit program can hold.
static const LONGLONG kMaxFileSize = 64LL * 1024 * 1024;
// Copies kept aside per file before the store gives up saving over it.
static const int kMaxMovedAside = 1000;
// The archive's buffer of a save: each filling is one write of the file.
static const int kSaveBufferSize = 64 * 1024;

CDataFile::CDataFile(LPCSTR lpszFileName) : m_strFileName(lpszFileName), m_bUnreadable(FALSE) {}

CString CDataFile::GetPath() const
{
    return (g_pAppData ? g_pAppData->m_strAppDir : CString()) + m_strFileName;
}

BOOL CDataFile::Load(std::string& data)
{
    data.clear();
    HANDLE file = CreateFileA(GetPath(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              NULL);
    if (file == INVALID_HANDLE_VALUE) {
        m_bUnreadable = TRUE;
        return FALSE;
    }
    // Judged by its size first: a huge file would take minutes and more
    // memory than a 32-bit program has before it could be found damaged.
    LARGE_INTEGER size;
    BOOL ok = GetFileSizeEx(file, &size) && size.QuadPart <= kMaxFileSize;
    // At its size in one call: the bytes land where they stay.
    size_t have = 0;
    DWORD got = 0;
    if (ok)
        data.resize(static_cast<size_t>(size.QuadPart));
    while (ok && have < data.size() &&
           (ok = ReadFile(file, &data[have], static_cast<DWORD>(data.size() - have), &got, NULL)) && got > 0)
        have += got;
    data.resize(have);
    // It may have grown since its size was taken.
    char buffer[4096];
    while (ok && (ok = ReadFile(file, buffer, sizeof buffer, &got, NULL)) && got > 0) {
        data.append(buffer, got);
        ok = static_cast<LONGLONG>(data.size()) <= kMaxFileSize;
    }
    CloseHandle(file);
    if (!ok) {
        data.clear();
        m_bUnreadable = TRUE;
    }
    return ok;
}

// Under the first free name of "<path>.bad", "<path>.1.bad", ...: a copy
// kept from an earlier failure is never replaced.
static BOOL MoveAside(const CString& path)
{
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    for (int i = 0; i < kMaxMovedAside; ++i) {
        CString aside;
        if (i == 0)
            aside = path + ".bad";
        else
            aside.Format("%s.%d.bad", (LPCSTR)path, i);
        if (MoveFileExA(path, aside, MOVEFILE_WRITE_THROUGH))
            return TRUE;
        DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
            return FALSE;
    }
    return FALSE;
}

// The temporary file of a save of <path>, opened once an unreadable file
// is out of the way; INVALID_HANDLE_VALUE when either fails.
static HANDLE BeginSave(const CString& path, BOOL& bUnreadable, CString& temp)
{
    if (bUnreadable) {
        if (!MoveAside(path))
            return INVALID_HANDLE_VALUE;
        bUnreadable = FALSE;
    }
    temp = path + ".tmp";
    return CreateFileA(temp, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
}

// Flushes and closes the temporary file, then moves it into place when all
// was written, or deletes it.
static BOOL EndSave(HANDLE file, const CString& temp, const CString& path, BOOL written)
{
    BOOL ok = written && FlushFileBuffers(file);
    CloseHandle(file);
    if (ok)
        ok = MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileA(temp);
    return ok;
}

BOOL CDataFile::Save(const std::string& data)
{
    CString path = GetPath(), temp;
    HANDLE file = BeginSave(path, m_bUnreadable, temp);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD written = 0;
    BOOL ok = WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, NULL) &&
              written == data.size();
    return EndSave(file, temp, path, ok);
}

BOOL CDataFile::LoadArchive(const std::function<void(CArchive&)>& read)
{
    std::string data;
    if (!Load(data))
        return FALSE;
    if (data.empty())
        return TRUE;
    CMemoryFile file(std::move(data));
    CArchive ar(&file, CArchive::load);
    try {
        read(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        ar.Abort();
        MarkUnreadable();
        return FALSE;
    }
    // Bytes past what the store understood are part of the file too; a
    // save would drop them, so the file counts as damaged.
    if (file.GetPosition() != file.GetLength()) {
        MarkUnreadable();
        return FALSE;
    }
    return TRUE;
}

// Straight into the temporary file through the archive's buffer: a whole
// store built in memory first cost several times the writing itself, most
// of it in the fresh pages of a buffer that kept doubling.
BOOL CDataFile::SaveArchive(const std::function<void(CArchive&)>& write)
{
    CString path = GetPath(), temp;
    HANDLE handle = BeginSave(path, m_bUnreadable, temp);
    if (handle == INVALID_HANDLE_VALUE)
        return FALSE;
    BOOL ok = TRUE;
    {
        CFile file(handle);
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kSaveBufferSize);
        try {
            write(ar);
            ar.Close();
        } catch (CException* e) {
            e->Delete();
            ar.Abort();
            ok = FALSE;
        }
    }
    return EndSave(handle, temp, path, ok);
}

void CDataFile::ReadRecords(CArchive& ar, CObArray& records, CRuntimeClass* pClass)
{
    DWORD_PTR count = ar.ReadCount();
    try {
        for (DWORD_PTR i = 0; i < count; ++i) {
            CObject* record = ar.ReadObject(pClass);
            if (!record)
                AfxThrowArchiveException(CArchiveException::badIndex);
            records.Add(record);
        }
    } catch (...) {
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            delete records[i];
        records.RemoveAll();
        throw;
    }
}

void CDataFile::WriteRecords(CArchive& ar, const CObArray& records)
{
    ar.WriteCount(records.GetSize());
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        ar << records[i];
}
