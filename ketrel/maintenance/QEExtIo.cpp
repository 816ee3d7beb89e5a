// See QEExtIo.h. The status lines of the I/O log are built from fixed
// formats; the labels the modem holds are only ever arguments.
#include "QEExtIo.h"

#include <time.h>

#include "DlgExtIo.h"
#include "QEAnalogPS.h"
#include "QEDigitalPS.h"
#include "app/LogFormat.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// Keeps a slot for each digital line and analog input, indexed by its number, so slot 0 stands for
// none. LoadConfigs fills the slots from the modem, the setters store a block only after the modem
// has taken it, and the status handlers put new readings into the slots, log them and then refresh
// the windows that are open. The log handle is opened in the constructor and replaced by
// SetLogFile; without it WriteIoLog writes nothing.
const char kLogSource[] = "QEExtIo";
const int kLogError = 3;
const char kLoggingKey[] = "Logging";
const char kLogFileValue[] = "ZJ Io Log File";
const char kDefaultLogName[] = "\\ZjIoLog.txt";
const char kDigitalLine[] = "Digital%i - %s - Current Value %i";
const char kAnalogLine[] = "Analog%i - %s - Current Value %i";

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

CString CQEExtIo::FieldText(const char* pField, size_t nSize)
{
    size_t nLength = 0;
    // Stops at the first zero or at nSize, whichever comes first: a 4-byte field filled with ABCD
    // gives four characters and no read past it.
    while (nLength < nSize && pField[nLength])
        nLength++;
    return CString(pField, (int)nLength);
}

CQEExtIo::CQEExtIo()
{
    memset(m_digital, 0, sizeof m_digital);
    memset(m_analog, 0, sizeof m_analog);
    // LoadConfigs hands these slots to the modem calls as they are, so each must already carry its
    // size and number.
    for (DWORD i = 0; i <= kLines; i++) {
        m_digital[i].dwSize = sizeof(ExtDigitalConfig);
        m_digital[i].dwLine = i;
        m_analog[i].dwSize = sizeof(ExtAnalogConfig);
        m_analog[i].dwInput = i;
    }
    m_strLogFile = CUtility::GetDataFolder() + kDefaultLogName;
    HKEY hKey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, LogRegistryPath(), 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
        char path[MAX_PATH] = {0};
        // One byte is held back so that the path ends in a zero even if the registry value was
        // stored without one.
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
    CloseViews();
    if (m_hLogFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hLogFile);
}

HANDLE CQEExtIo::OpenLog(LPCSTR lpszPath)
{
    HANDLE hFile = CreateFileA(lpszPath, GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                               NULL);
    // An existing file opens with its position at the start; without this move new lines would
    // overwrite the oldest ones.
    if (hFile != INVALID_HANDLE_VALUE)
        SetFilePointer(hFile, 0, NULL, FILE_END);
    return hFile;
}

BOOL CQEExtIo::SetLogFile(LPCSTR lpszPath)
{
    // The old handle goes first: the log is opened without write sharing, so choosing the same
    // file again would fail while it is held.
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
    // The size of a REG_SZ value includes its terminator: a name of 12 characters is stored as 13
    // bytes.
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
    // When the time cannot be formatted, the line is still written, only without a stamp.
    struct tm* local = localtime(&now);
    if (!local || !strftime(stamp, sizeof stamp, "%B %d, %Y %H:%M:%S ", local))
        stamp[0] = 0;
    CString line = CString(stamp) + lpszText + "\r\n";
    DWORD written = 0;
    // A write that takes only part of the line counts as failed.
    return WriteFile(m_hLogFile, (LPCSTR)line, line.GetLength(), &written, NULL) &&
           written == (DWORD)line.GetLength();
}

BOOL CQEExtIo::LoadConfigs()
{
    if (m_bLoaded)
        return TRUE;
    DWORD dwTimeout = CUtility::GetModemTimeout();
    for (DWORD i = 1; i <= kLines; i++)
        if (VyxGetExternalDigitalIOConfig(&m_digital[i], dwTimeout) != VYX_RC_OK)
            return FALSE;
    for (DWORD i = 1; i <= kLines; i++)
        if (VyxGetExternalAnalogIOConfig(&m_analog[i], dwTimeout) != VYX_RC_OK)
            return FALSE;
    m_bLoaded = TRUE;
    return TRUE;
}

// A number past the last line would read beyond the slots: refused like 0.
BOOL CQEExtIo::GetDigitalConfig(ExtDigitalConfig& config) const
{
    if (config.dwLine == 0 || config.dwLine > kLines || !m_bLoaded)
        return FALSE;
    config = m_digital[config.dwLine];
    return TRUE;
}

BOOL CQEExtIo::GetAnalogConfig(ExtAnalogConfig& config) const
{
    if (config.dwInput == 0 || config.dwInput > kLines || !m_bLoaded)
        return FALSE;
    config = m_analog[config.dwInput];
    return TRUE;
}

BOOL CQEExtIo::SetDigitalConfig(ExtDigitalConfig config)
{
    // The number is checked before the modem is called, because it also indexes the slot written
    // afterwards.
    if (config.dwLine == 0 || config.dwLine > kLines ||
        VyxSetExternalDigitalIOConfig(config, CUtility::GetModemTimeout()) != VYX_RC_OK)
        return FALSE;
    m_digital[config.dwLine] = config;
    // The dialog object can outlast its window, so the pointer and the handle are both tested.
    if (m_pStatusDlg && m_pStatusDlg->GetSafeHwnd())
        m_pStatusDlg->UpdateDigital(config);
    return TRUE;
}

BOOL CQEExtIo::SetAnalogConfig(ExtAnalogConfig config)
{
    if (config.dwInput == 0 || config.dwInput > kLines ||
        VyxSetExternalAnalogIOConfig(config, CUtility::GetModemTimeout()) != VYX_RC_OK)
        return FALSE;
    m_analog[config.dwInput] = config;
    if (m_pStatusDlg && m_pStatusDlg->GetSafeHwnd())
        m_pStatusDlg->UpdateAnalog(config);
    return TRUE;
}

void CQEExtIo::OnDigitalStatus(const DWORD* pStatus)
{
    // The state of line n is byte 4 + n of the payload.
    const BYTE* pBytes = reinterpret_cast<const BYTE*>(pStatus);
    for (DWORD i = 1; i <= kLines; i++) {
        ExtDigitalConfig& line = m_digital[i];
        line.bState = pBytes[4 + i];
        CString strLine;
        strLine.Format(kDigitalLine, (int)i, (LPCSTR)FieldText(line.szLabel, sizeof line.szLabel),
                       (int)line.bState);
        WriteIoLog(strLine);
    }
    // The windows come after the whole loop: the sheet's page reads its line back through
    // GetDigitalConfig and must find the new state there.
    ShowInStatusWindow(TRUE);
    if (m_pDigitalSheet && m_pDigitalSheet->GetSafeHwnd())
        m_pDigitalSheet->RefreshActivePage();
}

void CQEExtIo::OnAnalogStatus(const DWORD* pStatus)
{
    // Words 1 to 5 are the raw values of indexes 0 to 4, words 6 to 10 the
    // current ones; index 0 is no input.
    for (DWORD i = 1; i <= kLines; i++) {
        // Input 1 takes words 2 and 7, input 4 words 5 and 10, so the payload must hold eleven
        // words.
        ExtAnalogConfig& input = m_analog[i];
        input.dwRaw = pStatus[1 + i];
        input.dwCurrent = pStatus[6 + i];
        CString strLine;
        strLine.Format(kAnalogLine, (int)i, (LPCSTR)FieldText(input.szLabel, sizeof input.szLabel),
                       (int)input.dwCurrent);
        WriteIoLog(strLine);
    }
    ShowInStatusWindow(FALSE);
    if (m_pAnalogSheet && m_pAnalogSheet->GetSafeHwnd())
        m_pAnalogSheet->RefreshActivePage();
}

void CQEExtIo::ShowInStatusWindow(BOOL bDigital)
{
    if (!m_pStatusDlg || !m_pStatusDlg->GetSafeHwnd())
        return;
    for (DWORD i = 1; i <= kLines; i++) {
        if (bDigital)
            m_pStatusDlg->UpdateDigital(m_digital[i]);
        else
            m_pStatusDlg->UpdateAnalog(m_analog[i]);
    }
}

void CQEExtIo::ShowIoStatus()
{
    // Made once; a window its owner took with it is made again.
    if (!m_pStatusDlg)
        m_pStatusDlg = new CDlgExtIo(this);
    if (!m_pStatusDlg->GetSafeHwnd() && !m_pStatusDlg->Create(CDlgExtIo::IDD, AfxGetMainWnd()))
        return;
    m_pStatusDlg->ShowWindow(SW_SHOW);
}

void CQEExtIo::ShowAnalogConfig()
{
    CQEAnalogPS sheet(this, AfxGetMainWnd());
    // The sheet lives on this stack frame. The pointer lets notifications arriving during DoModal
    // reach it, and it must be cleared before the frame ends.
    m_pAnalogSheet = &sheet;
    sheet.DoModal();
    m_pAnalogSheet = nullptr;
}

void CQEExtIo::ShowDigitalConfig()
{
    CQEDigitalPS sheet(this, AfxGetMainWnd());
    m_pDigitalSheet = &sheet;
    sheet.DoModal();
    m_pDigitalSheet = nullptr;
}

void CQEExtIo::CloseViews()
{
    // Clearing the pointer makes a second call harmless, such as the destructor's after an earlier
    // close.
    if (m_pStatusDlg) {
        if (m_pStatusDlg->GetSafeHwnd())
            m_pStatusDlg->DestroyWindow();
        delete m_pStatusDlg;
        m_pStatusDlg = nullptr;
    }
    // The sheets are locals of the functions running them, so they are not deleted here; the
    // posted cancel waits until their modal loop takes it.
    CPropertySheet* sheets[] = {m_pDigitalSheet, m_pAnalogSheet};
    for (CPropertySheet* pSheet : sheets)
        if (pSheet && pSheet->GetSafeHwnd())
            pSheet->PostMessage(WM_COMMAND, IDCANCEL, 0);
}
