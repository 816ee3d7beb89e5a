// The connection manager's roaming-indicator table: loaded after the
// session opens and when the NAM changes, from the modem's file system
// (one file per NAM) or, for one carrier, from a file beside the program.
#include "ObjConnMgr.h"

#include <vector>

#include "DatERI.h"
#include "VyxCdma1x.h"
#include "app/AppData.h"
#include "app/Utility.h"

// The log's source column names the class.
static const char kLogSource[] = "ObjConnMgr";

namespace {

const int kLogMedium = 1;
const int kLogError = 3;
const DWORD kFileTimeoutMs = 5000;
// The file sizes the table's 16-bit lengths can hold; a larger file is
// refused whole rather than read in part.
const DWORD kMaxEriSize = 0xFFFF;
const int kLocalFileCarrier = 2;
const char kLocalEriFile[] = "HalcyraTSB58A.bin";
const char kModemEriNam1[] = "eri_nam1";
const char kModemEriNam2[] = "eri_nam2";

void Log(LPCSTR lpszText, int nLevel, int nLine, int nValue1 = 0, int nValue2 = 0, int nValue3 = 0)
{
    CUtility::LogMessage(lpszText, kLogSource, nLevel, nLine, nValue1, nValue2, nValue3);
}

// A file name in a log line: its "%" must not be taken for a conversion.
CString LogSafe(LPCSTR lpszText)
{
    CString text(lpszText);
    text.Replace("%", "%%");
    return text;
}

// Reads a file on disk whole; FALSE (logged) when it cannot be.
BOOL ReadLocalEri(LPCSTR lpszName, std::vector<BYTE>& image, DWORD* pdwSize)
{
    HANDLE hFile = CreateFileA(lpszName, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE) {
        Log("Unable to load " + LogSafe(lpszName), kLogError, __LINE__);
        return FALSE;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(hFile, &size)) {
        Log("File GetStatus failed", kLogError, __LINE__);
        CloseHandle(hFile);
        return FALSE;
    }
    if (size.QuadPart > kMaxEriSize) {
        Log("ERI file too large (%i bytes)", kLogError, __LINE__, (int)(size.QuadPart > 0x7FFFFFFF ? 0x7FFFFFFF : size.QuadPart));
        CloseHandle(hFile);
        return FALSE;
    }
    DWORD dwSize = (DWORD)size.QuadPart;
    if (pdwSize)
        *pdwSize = dwSize;
    image.assign(dwSize, 0);
    DWORD dwRead = 0;
    BOOL bRead = dwSize == 0 || ReadFile(hFile, image.data(), dwSize, &dwRead, NULL);
    CloseHandle(hFile);
    if (!bRead || dwRead != dwSize) {
        Log("Failure while reading ERI file", kLogError, __LINE__);
        return FALSE;
    }
    return TRUE;
}

// Reads a file of the modem's file system whole; FALSE (logged) when it
// cannot be.
BOOL ReadModemEri(LPCSTR lpszName, std::vector<BYTE>& image, DWORD* pdwSize)
{
    VYX_STRUCT_EFileInfo info;
    memset(&info, 0, sizeof info);
    info.dwSize = sizeof info;
    VYX_RCODE rc = VyxGetEFileInfo(lpszName, &info, kFileTimeoutMs);
    if (rc != VYX_RC_OK) {
        Log("Get EFileInfo failed (%i)", kLogError, __LINE__, (int)rc);
        return FALSE;
    }
    if (info.wStatus != 1) {
        Log(LogSafe(lpszName) + " DNE (nr=%i)", kLogError, __LINE__, info.wStatus);
        return FALSE;
    }
    Log(LogSafe(lpszName) + ": %i/%i/%i", kLogMedium, __LINE__, info.wStatus, (int)info.dwFileSize, info.wValue);
    if (info.dwFileSize > kMaxEriSize) {
        Log("ERI file too large (%i bytes)", kLogError, __LINE__, (int)(info.dwFileSize > 0x7FFFFFFF ? 0x7FFFFFFF : info.dwFileSize));
        return FALSE;
    }
    if (pdwSize)
        *pdwSize = info.dwFileSize;
    image.assign(info.dwFileSize, 0);
    rc = VyxGetEFile(lpszName, image.data(), (WORD)info.dwFileSize, kFileTimeoutMs);
    if (rc != VYX_RC_OK) {
        Log("Get EFileInfo failed (%i)", kLogError, __LINE__, (int)rc);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL CObjConnMgr::LoadEri(CDatERI* pEri, LPCSTR lpszName, BYTE bLocalFile, DWORD* pdwSize)
{
    if (pdwSize)
        *pdwSize = 0;
    if (!pEri || !lpszName)
        return FALSE;
    // The buffer goes with the vector on every path.
    std::vector<BYTE> image;
    BOOL bRead = bLocalFile ? ReadLocalEri(lpszName, image, pdwSize) : ReadModemEri(lpszName, image, pdwSize);
    if (!bRead)
        return FALSE;
    int nResult = pEri->Parse(image.data(), (WORD)image.size());
    if (nResult != CDatERI::ParseOk)
        Log("Failure to parse ERI (%i)", kLogError, __LINE__, nResult);
    return nResult == CDatERI::ParseOk;
}

BOOL CObjConnMgr::InitERI()
{
    if (!m_pEri)
        m_pEri = new CDatERI;
    m_pEri->Clear();

    BOOL bLoaded = FALSE;
    if (g_pAppData && g_pAppData->m_prefs.m_pri.m_nCarrierId == kLocalFileCarrier) {
        bLoaded = LoadEri(m_pEri, g_pAppData->m_strAppDir + kLocalEriFile, 1, NULL);
    } else {
        WORD wNam = 0;
        VYX_RCODE rc = VyxPstGetCurrentNam(&wNam, kFileTimeoutMs);
        if (rc != VYX_RC_OK)
            Log("Get PstCurrNam failed! (%i)", kLogError, __LINE__, (int)rc);
        else
            bLoaded = LoadEri(m_pEri, wNam == 0 ? kModemEriNam1 : kModemEriNam2, 0, NULL);
    }
    if (!bLoaded) {
        delete m_pEri;
        m_pEri = NULL;
    }
    return bLoaded;
}
