// The vehicle modem's external inputs and outputs: one object, made on
// first use, that shows the I/O status and the analog and digital
// configuration, and keeps the I/O log file. Its windows are not built
// yet: each says so.
#pragma once

#include <afxwin.h>

class CQEExtIo {
public:
    static CQEExtIo* GetInstance();

    // Opens the I/O log named in the registry (the data folder's
    // "ZjIoLog.txt" when none is), appending to what it holds.
    CQEExtIo();
    ~CQEExtIo();
    CQEExtIo(const CQEExtIo&) = delete;
    CQEExtIo& operator=(const CQEExtIo&) = delete;

    void ShowIoStatus();
    void ShowAnalogConfig();
    void ShowDigitalConfig();

    // Logs to another file. FALSE with a message box when it cannot be
    // opened (no I/O lines are written then); FALSE too when its name
    // cannot be kept in the registry, though the file is then in use.
    BOOL SetLogFile(LPCSTR lpszPath);
    // One line with the local time; FALSE without an open log or when the
    // write fails.
    BOOL WriteIoLog(LPCSTR lpszText);
    const CString& GetLogFile() const { return m_strLogFile; }
    BOOL IsLogOpen() const { return m_hLogFile != INVALID_HANDLE_VALUE; }

    static CString LogRegistryPath();

private:
    static HANDLE OpenLog(LPCSTR lpszPath);

    CString m_strLogFile;
    HANDLE m_hLogFile = INVALID_HANDLE_VALUE;
};
