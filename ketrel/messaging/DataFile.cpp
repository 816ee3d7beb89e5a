// Whole-file reads and safe saves for the data stores; see DataFile.h.
#include "DataFile.h"

#include "app/AppData.h"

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
    BOOL ok = TRUE;
    char buffer[4096];
    DWORD got;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &got, NULL)) && got > 0)
        data.append(buffer, got);
    CloseHandle(file);
    if (!ok) {
        data.clear();
        m_bUnreadable = TRUE;
    }
    return ok;
}

static BOOL MoveAside(const CString& path)
{
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    return MoveFileExA(path, path + ".bad", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

BOOL CDataFile::Save(const std::string& data)
{
    CString path = GetPath();
    if (m_bUnreadable) {
        if (!MoveAside(path))
            return FALSE;
        m_bUnreadable = FALSE;
    }
    CString temp = path + ".tmp";
    HANDLE file = CreateFileA(temp, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD written = 0;
    BOOL ok = WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, NULL) &&
              written == data.size() && FlushFileBuffers(file);
    CloseHandle(file);
    if (ok)
        ok = MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileA(temp);
    return ok;
}
