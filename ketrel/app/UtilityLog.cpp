// The log "ketrellog.txt" beside the program and the forwarding of every
// record to the Modem Debug window. One lock serialises the whole record,
// so lines of different threads never mix; the capture ring's lock is
// taken inside it (IAppMainWindow::CaptureLogRecord), never the other way
// round.
#include "Utility.h"

#include <atomic>

#include <string.h>

#include "AppData.h"
#include "AppMainWindow.h"
#include "LogFormat.h"
#include "VyxUtility.h"
#include "resource.h"

namespace {

const char kLogFileName[] = "ketrellog.txt";
const char kStartBanner[] = "\r\n=======\r\nSTART OF KETREL LOG\r\n\r\n";
const char kColumnHeader[] = "\r\nTIME STAMP\tFILE NAME\tLINE #\tMSG LVL\tMSG TEXT\r\n";
const char kUnderline[] = "----------\t----------\t-----\t-------\t--------\r\n\r\n";
const char kEndBanner[] = "\r\n\r\nEND OF KETREL LOG\r\n=======";

// Copies at most size-1 characters and always terminates.
void CopyCut(char* pDest, size_t nSize, const char* pSource, size_t nSourceMax)
{
    size_t length = pSource ? strnlen(pSource, nSourceMax) : 0;
    if (length > nSize - 1)
        length = nSize - 1;
    memcpy(pDest, pSource ? pSource : "", length);
    pDest[length] = '\0';
}

// Read on every thread that logs; the windows set outlive every call.
IAppMainWindow s_noWindow;
std::atomic<IAppMainWindow*> s_pMainWindow{&s_noWindow};

BYTE LogSwitch()
{
    return g_pAppData ? g_pAppData->m_prefs.m_global.m_bLog : 0;
}

BOOL WriteAll(HANDLE hFile, LPCSTR pData, DWORD nLength)
{
    DWORD written = 0;
    return WriteFile(hFile, pData, nLength, &written, NULL) && written == nLength;
}

// The file is shared: another copy of the program or a tool may have
// appended to it since our last write, and that line must stay.
BOOL AppendAll(HANDLE hFile, LPCSTR pData, DWORD nLength)
{
    SetFilePointer(hFile, 0, NULL, FILE_END);
    return WriteAll(hFile, pData, nLength);
}

}  // namespace

void IAppMainWindow::Set(IAppMainWindow* pWindow)
{
    s_pMainWindow = pWindow ? pWindow : &s_noWindow;
}

IAppMainWindow& IAppMainWindow::Get()
{
    return *s_pMainWindow;
}

void CUtility::LogMessage(LPCSTR lpszText, LPCSTR lpszFile, int nLevel, int nLine, int nValue1, int nValue2,
                          int nValue3)
{
    CUtility* pMain = g_pUtility;
    if (!pMain)
        return;
    EnterCriticalSection(&pMain->m_csLog);
    IAppMainWindow& mainWnd = IAppMainWindow::Get();
    if (mainWnd.Exists()) {
        LogRecord record;
        memset(&record, 0, sizeof record);
        record.nLevel = nLevel;
        record.nLine = nLine;
        record.nValue1 = nValue1;
        record.nValue2 = nValue2;
        record.nValue3 = nValue3;
        CopyCut(record.szText, sizeof record.szText, lpszText, sizeof record.szText - 1);
        CopyCut(record.szFile, sizeof record.szFile, lpszFile, sizeof record.szFile - 1);

        BYTE bLog = LogSwitch();
        if (bLog == 1 && pMain->m_hLogFile != INVALID_HANDLE_VALUE)
            pMain->WriteLogLine(record);
        mainWnd.CaptureLogRecord(record, bLog);
    }
    LeaveCriticalSection(&pMain->m_csLog);
}

BOOL CUtility::OpenLogFile()
{
    if (m_hLogFile != INVALID_HANDLE_VALUE)
        return TRUE;
    // Beside the program; in the current folder when its path can't be had.
    CString path = GetExeDirectory() + kLogFileName;
    m_hLogFile = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL);
    if (m_hLogFile == INVALID_HANDLE_VALUE)
        return FALSE;
    SetFilePointer(m_hLogFile, 0, NULL, FILE_BEGIN);
    CString head = CString(kStartBanner) + kColumnHeader + kUnderline;
    WriteAll(m_hLogFile, head, head.GetLength());
    return TRUE;
}

BOOL CUtility::WriteLogLine(const LogRecord& record)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    CString line = FormatTimeStamp(now);
    line += '\t';
    line += CString(record.szFile, static_cast<int>(strnlen(record.szFile, sizeof record.szFile - 1)));
    CString number;
    number.Format("\t%.6d\t", static_cast<int>(record.nLine));
    line += number;
    line += GetLevelName(record.nLevel);
    line += '\t';
    CString text(record.szText, static_cast<int>(strnlen(record.szText, sizeof record.szText - 1)));
    line += FormatLogText(text, record.nValue1, record.nValue2, record.nValue3);
    line += "\r\n";
    AppendAll(m_hLogFile, line, line.GetLength());
    return TRUE;
}

void CUtility::CloseLogFile()
{
    if (m_hLogFile == INVALID_HANDLE_VALUE)
        return;
    if (LogSwitch() == 1)
        AppendAll(m_hLogFile, kEndBanner, sizeof kEndBanner - 1);
    CloseHandle(m_hLogFile);
    m_hLogFile = INVALID_HANDLE_VALUE;
}

CString CUtility::FormatTimeStamp(const SYSTEMTIME& time)
{
    CString stamp;
    stamp.Format(IDS_TIME_STAMP, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
    return stamp;
}

CString CUtility::GetLevelName(int nLevel)
{
    static const UINT kNames[] = {IDS_LOG_LEVEL_LOW, IDS_LOG_LEVEL_MEDIUM, IDS_LOG_LEVEL_HIGH,
                                  IDS_LOG_LEVEL_ERROR, IDS_LOG_LEVEL_FATAL};
    UINT id = nLevel >= 0 && nLevel < 5 ? kNames[nLevel] : IDS_LOG_LEVEL_NONE;
    CString name;
    name.LoadString(id);
    return name;
}

BOOL CUtility::CopyLogRecord(const void* pNotice, LogRecord* pRecord)
{
    if (!pNotice || !pRecord)
        return FALSE;
    // The modem promises 100 bytes of notice and no more, so neither text
    // is read past them, whatever terminator is missing.
    const char* notice = static_cast<const char*>(pNotice);
    memcpy(pRecord, notice, kCaptureHeaderSize);
    CopyCut(pRecord->szText, sizeof pRecord->szText, notice + kNoticeTextOffset,
            kCaptureHeaderSize - kNoticeTextOffset);
    CopyCut(pRecord->szFile, sizeof pRecord->szFile, notice + kNoticeFileOffset,
            kCaptureHeaderSize - kNoticeFileOffset);
    return TRUE;
}
