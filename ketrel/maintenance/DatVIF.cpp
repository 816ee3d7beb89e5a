// The INI text goes through a file because the keys are read with the
// system's profile functions, as the installer that wrote them expects; the
// file is written beside a temporary name and moved into place, so a
// failed write never leaves half a "vif.ini".
#include "DatVIF.h"

#include <stdlib.h>

#include <vector>

#include "Utility.h"
#include "VifImage.h"

static const char kLogSource[] = "DatVIF";

namespace {

const int kLevelError = 3;
const DWORD kKeySize = 255;

void LogFileError(DWORD dwError)
{
    CUtility::LogMessage("File Error %u", kLogSource, kLevelError, __LINE__, (int)dwError);
    char* pText = NULL;
    ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     NULL, dwError, 0, (LPSTR)&pText, 0, NULL);
    CUtility::LogMessage(pText ? pText : "", kLogSource, kLevelError, __LINE__);
    if (pText)
        ::LocalFree(pText);
}

// The whole file, or FALSE with the system's error (ERROR_FILE_TOO_LARGE
// for a file no version file can be).
BOOL ReadWholeFile(LPCSTR lpszPath, std::vector<BYTE>* pData, DWORD* pdwError)
{
    HANDLE hFile = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (hFile == INVALID_HANDLE_VALUE) {
        *pdwError = ::GetLastError();
        return FALSE;
    }
    DWORD dwHigh = 0;
    DWORD dwSize = ::GetFileSize(hFile, &dwHigh);
    BOOL bOk = FALSE;
    if (dwSize == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR) {
        *pdwError = ::GetLastError();
    } else if (dwHigh != 0 || dwSize > CDatVIF::kMaxFileSize) {
        *pdwError = ERROR_FILE_TOO_LARGE;
    } else {
        pData->resize(dwSize);
        DWORD dwRead = 0;
        if (dwSize && !::ReadFile(hFile, pData->data(), dwSize, &dwRead, NULL))
            *pdwError = ::GetLastError();
        else if (dwRead != dwSize)
            *pdwError = ERROR_HANDLE_EOF;
        else
            bOk = TRUE;
    }
    ::CloseHandle(hFile);
    return bOk;
}

BOOL WriteWholeFile(const CString& strPath, const BYTE* pData, DWORD dwSize, DWORD* pdwError)
{
    CString strTemp = strPath + ".tmp";
    HANDLE hFile = ::CreateFileA(strTemp, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE) {
        *pdwError = ::GetLastError();
        return FALSE;
    }
    DWORD dwWritten = 0;
    BOOL bOk = dwSize == 0 || ::WriteFile(hFile, pData, dwSize, &dwWritten, NULL);
    if (!bOk)
        *pdwError = ::GetLastError();
    else if (dwWritten != dwSize)
        *pdwError = ERROR_DISK_FULL, bOk = FALSE;
    ::CloseHandle(hFile);
    if (bOk && !::MoveFileExA(strTemp, strPath, MOVEFILE_REPLACE_EXISTING)) {
        *pdwError = ::GetLastError();
        bOk = FALSE;
    }
    if (!bOk)
        ::DeleteFileA(strTemp);
    return bOk;
}

}  // namespace

BOOL CDatVIF::Read(LPCSTR lpszPath)
{
    std::vector<BYTE> data;
    DWORD dwError = 0;
    if (!lpszPath || !ReadWholeFile(lpszPath, &data, &dwError)) {
        LogFileError(lpszPath ? dwError : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD dwBody = 0;
    if (!VifImage::Check(data.data(), (DWORD)data.size(), &dwBody)) {
        CUtility::LogMessage("CRC32 mismatch", kLogSource, kLevelError, __LINE__);
        return FALSE;
    }
    CString strIni(lpszPath);
    int nSlash = strIni.ReverseFind('\\');
    strIni = (nSlash >= 0 ? strIni.Left(nSlash + 1) : CString()) + "vif.ini";
    if (!WriteWholeFile(strIni, data.data() + VifImage::kHeaderSize, dwBody, &dwError)) {
        LogFileError(dwError);
        return FALSE;
    }
    // The profile functions look a bare name up in the Windows folder.
    char full[MAX_PATH];
    DWORD dwFull = ::GetFullPathNameA(strIni, sizeof full, full, NULL);
    if (dwFull && dwFull < sizeof full)
        strIni = full;

    char text[kKeySize] = "";
    CUtility::ReadIniString("Package", "Package", "", text, sizeof text, strIni);
    text[sizeof text - 1] = '\0';
    DWORD dwPackage = strtoul(text, NULL, 10);
    CUtility::ReadIniString("Laptop", "URL", "", text, sizeof text, strIni);
    text[sizeof text - 1] = '\0';
    m_dwPackage = dwPackage;
    m_strUrl = text;
    return TRUE;
}
