// The vehicle modem's external inputs and outputs: one object, made on
// first use, that keeps the four digital lines' and four analog inputs'
// configurations as read from the modem, writes changed ones back, takes
// their status notifications, shows them in a status window and two
// configuration sheets, and appends every change to the I/O log file.
// Everything here runs on the user-interface thread: the status payloads
// come inside the pump's posted messages.
#pragma once

#include <afxwin.h>

#include "VyxCdma1x.h"

class CDlgExtIo;
class CQEDigitalPS;
class CQEAnalogPS;

class CQEExtIo {
public:
    enum { kLines = 4 };
    // Payload words of notifications 54 and 55, after the id word.
    enum { kDigitalStatusWords = 3, kAnalogStatusWords = 11 };

    static CQEExtIo* GetInstance();

    // Opens the I/O log named in the registry (the data folder's
    // "ZjIoLog.txt" when none is), appending to what it holds.
    CQEExtIo();
    ~CQEExtIo();
    CQEExtIo(const CQEExtIo&) = delete;
    CQEExtIo& operator=(const CQEExtIo&) = delete;

    // Reads lines 1 to 4, then inputs 1 to 4, once: a failure leaves the
    // configurations unloaded and the next call reads again.
    BOOL LoadConfigs();
    BOOL IsLoaded() const { return m_bLoaded; }
    // The stored slot of the block's number; FALSE for a number that names
    // no line or input, or before the configurations are loaded.
    BOOL GetDigitalConfig(ExtDigitalConfig& config) const;
    BOOL GetAnalogConfig(ExtAnalogConfig& config) const;
    // Writes to the modem; on success the slot takes the block and the
    // status window shows it.
    BOOL SetDigitalConfig(ExtDigitalConfig config);
    BOOL SetAnalogConfig(ExtAnalogConfig config);

    void OnDigitalStatus(const DWORD* pStatus);
    void OnAnalogStatus(const DWORD* pStatus);

    void ShowIoStatus();
    void ShowAnalogConfig();
    void ShowDigitalConfig();
    // At the program's end: the status window goes, an open sheet is told
    // to cancel (its modal run ends on this thread later).
    void CloseViews();

    CDlgExtIo* GetStatusWindow() const { return m_pStatusDlg; }
    CQEDigitalPS* GetDigitalSheet() const { return m_pDigitalSheet; }
    CQEAnalogPS* GetAnalogSheet() const { return m_pAnalogSheet; }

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
    // A text field of a block, up to its end even when the modem left no
    // terminator.
    static CString FieldText(const char* pField, size_t nSize);

private:
    static HANDLE OpenLog(LPCSTR lpszPath);
    void ShowInStatusWindow(BOOL bDigital);

    BOOL m_bLoaded = FALSE;
    ExtDigitalConfig m_digital[kLines + 1];
    ExtAnalogConfig m_analog[kLines + 1];
    CDlgExtIo* m_pStatusDlg = nullptr;
    CQEDigitalPS* m_pDigitalSheet = nullptr;
    CQEAnalogPS* m_pAnalogSheet = nullptr;

    CString m_strLogFile;
    HANDLE m_hLogFile = INVALID_HANDLE_VALUE;
};
