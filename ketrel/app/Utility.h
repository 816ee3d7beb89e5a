// The program-wide utility object: the log writer with its lock and file,
// the message boxes and help, and the shared helpers that many windows
// call. One main instance lives from start-up to shut-down behind
// g_pUtility; GetInstance serves callers that have none at hand.
#pragma once

#include <afxwin.h>

#include "CaptureRecord.h"

class CEdit;

class CUtility {
public:
    // Only the main instance opens the log file and serves LogMessage.
    explicit CUtility(BOOL bMainInstance = TRUE);
    ~CUtility();

    // The second instance, made on first use and kept until the end.
    static CUtility* GetInstance();

    // -----------------------------------------------------------------
    // The log "ketrellog.txt"

    // Records one line; lpszFile is the source file (pass __FILE_NAME__).
    // The text is never used as a format beyond its integer conversions.
    static void LogMessage(LPCSTR lpszText, LPCSTR lpszFile, int nLevel, int nLine, int nValue1 = 0,
                           int nValue2 = 0, int nValue3 = 0);
    BOOL OpenLogFile();
    BOOL WriteLogLine(const CaptureRecord& record);
    HANDLE GetLogHandle() const { return m_hLogFile; }
    static CString FormatTimeStamp(const SYSTEMTIME& time);
    // Turns a modem debug notice into a capture record; FALSE on nulls.
    static BOOL CopyLogRecord(const void* pNotice, CaptureRecord* pRecord);
    static CString GetLevelName(int nLevel);

    // -----------------------------------------------------------------
    // Program switches and their registry paths

    BOOL SetSecureConfiguration(BOOL bOn);
    // "Software\" + the application's registry key [+ "\Ketrel"] + each
    // subkey that is not null; empty when the application has no key.
    static CString BuildRegistryPath(BOOL bWithProgramName, LPCSTR lpszSubKey1 = NULL,
                                     LPCSTR lpszSubKey2 = NULL, LPCSTR lpszSubKey3 = NULL,
                                     LPCSTR lpszSubKey4 = NULL, LPCSTR lpszSubKey5 = NULL);
    static void AppendSubkeys(CString& strPath, LPCSTR lpszSubKey1, LPCSTR lpszSubKey2, LPCSTR lpszSubKey3,
                              LPCSTR lpszSubKey4, LPCSTR lpszSubKey5);

    // -----------------------------------------------------------------
    // Message boxes, help and the edit-range check

    // Every box carries the application title as caption.
    static int AppMessageBox(LPCSTR lpszText, HWND hOwner, UINT nType);
    static int AppMessageBoxId(UINT nStringId, HWND hOwner, UINT nType);
    static int AppMessageBoxArg(UINT nStringId, LPCSTR lpszArg, HWND hOwner, UINT nType);
    static int AppMessageBoxNum(UINT nStringId, int nNumber, HWND hOwner, UINT nType);
    static CString GetAppTitle();

    void ShowHelpTopic(DWORD dwContextId, BOOL bMap);
    void ShowHelpPopup(DWORD dwContextId);
    void CloseHelp();
    static BOOL MapHelpId(DWORD dwDialogId, DWORD* pdwTopicId);

    static BOOL CheckEditRange(CEdit* pEdit, UINT nMin, UINT nMax);
    void NoOp(LPCSTR lpszText, int nNumber);

    // -----------------------------------------------------------------
    // System, registry and modem lookups

    // -----------------------------------------------------------------
    // Text, number and time formatting

    // -----------------------------------------------------------------
    // Phone numbers, dial strings and contact names

    // -----------------------------------------------------------------
    // Network adapter lookups

    // -----------------------------------------------------------------
    // Window, drawing, sound and clipboard helpers

    // -----------------------------------------------------------------
    // Dial-up entry lists

    void ClearSavedDunList();
    void ClearDunEntryList();

    // -----------------------------------------------------------------
    // Fields

    // Read directly by the Advanced options page and others.
    BOOL m_bSecureConfiguration;

private:
    CUtility(const CUtility&) = delete;
    CUtility& operator=(const CUtility&) = delete;

    // Serialises every record of the whole program; taken before the
    // Modem Debug window's ring lock, never after it.
    CRITICAL_SECTION m_csLog;
    HANDLE m_hLogFile;
    BOOL m_bMainInstance;
};

// The main instance; null before start-up creates it and after shut-down.
extern CUtility* g_pUtility;
