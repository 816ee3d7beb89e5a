#include "QEExtIo.h"

#include <time.h>

#include "app/LogFormat.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "mainwnd/DlgNotYet.h"
#include "resource.h"

namespace {

const char kLogSource[] = "QEExtIo";
const int kLogError = 3;
const char kLoggingKey[] = "Logging";
const char kLogFileValue[] = "ZJ Io Log File";
const char kDefaultLogName[] = "\\ZjIoLog.txt";

CString Str(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

}  // namespace

CQEExtIo* CQEExtIo::GetInstance()
{
    static CQEExtIo s_instance;
    return &s_instance;
}

CString CQEExtIo::LogRegistryPath()
{
    return CUtility::BuildRegistryPath(TRUE, kLoggingKey);
}

CQEExtIo::CQEExtIo()
{
    m_strLogFile = CUtility::GetDataFolder() + kDefaultLogName;
    HKEY hKey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, LogRegistryPath(), 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
        char path[MAX_PATH] = {0};
        DWORD type = 0, size = sizeof path - 1;
        if (RegQueryValueExA(hKey, kLogFileValue, NULL, &type, (BYTE*)path, &size) == ERROR_SUCCESS &&
            type == REG_SZ && path[0])
            m_strLogFile = path;
        RegCloseKey(hKey);
    }
    CUtility::LogMessage("Creating ZJ QEExtIo LOG File", kLogSource, kLogError, __LINE__);
    m_hLogFile = OpenLog(m_strLogFile);
    if (m_hLogFile == INVALID_HANDLE_VALUE)
        CUtility::LogMessage(LogLiteral(Str(IDS_IO_LOG_FAILED)), kLogSource, kLogError, __LINE__);
}

CQEExtIo::~CQEExtIo()
{
    if (m_hLogFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hLogFile);
}

HANDLE CQEExtIo::OpenLog(LPCSTR lpszPath)
{
    HANDLE hFile = CreateFileA(lpszPath, GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                               NULL);
    if (hFile != INVALID_HANDLE_VALUE)
        SetFilePointer(hFile, 0, NULL, FILE_END);
    return hFile;
}

BOOL CQEExtIo::SetLogFile(LPCSTR lpszPath)
{
    if (m_hLogFile != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hLogFile);
        m_hLogFile = INVALID_HANDLE_VALUE;
    }
    m_hLogFile = OpenLog(lpszPath);
    if (m_hLogFile == INVALID_HANDLE_VALUE) {
        CUtility::AppMessageBoxId(IDS_IO_LOG_FAILED, NULL, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // A missing key is made: the user's choice would otherwise never last.
    HKEY hKey;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, LogRegistryPath(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL) !=
        ERROR_SUCCESS)
        return FALSE;
    LONG rc = RegSetValueExA(hKey, kLogFileValue, 0, REG_SZ, (const BYTE*)lpszPath, (DWORD)strlen(lpszPath) + 1);
    RegCloseKey(hKey);
    if (rc != ERROR_SUCCESS)
        return FALSE;
    m_strLogFile = lpszPath;
    return TRUE;
}

BOOL CQEExtIo::WriteIoLog(LPCSTR lpszText)
{
    if (m_hLogFile == INVALID_HANDLE_VALUE || !lpszText)
        return FALSE;
    time_t now = time(NULL);
    char stamp[64] = {0};
    struct tm* local = localtime(&now);
    if (!local || !strftime(stamp, sizeof stamp, "%B %d, %Y %H:%M:%S ", local))
        stamp[0] = 0;
    CString line = CString(stamp) + lpszText + "\r\n";
    DWORD written = 0;
    return WriteFile(m_hLogFile, (LPCSTR)line, line.GetLength(), &written, NULL) &&
           written == (DWORD)line.GetLength();
}

void CQEExtIo::ShowIoStatus()
{
    CDlgNotYet(IDD_IO_STATUS_NOT_YET).DoModal();
}

void CQEExtIo::ShowAnalogConfig()
{
    CDlgNotYet(IDD_IO_ANALOG_NOT_YET).DoModal();
}

void CQEExtIo::ShowDigitalConfig()
{
    CDlgNotYet(IDD_IO_DIGITAL_NOT_YET).DoModal();
}
