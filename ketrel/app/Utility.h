// The program-wide utility object: the log writer with its lock and file,
// the message boxes and help, and the shared helpers that many windows
// call. One main instance lives from start-up to shut-down behind
// g_pUtility; GetInstance serves callers that have none at hand.
#pragma once

#include <afxwin.h>

#include <atomic>

#include "LogRecord.h"
#include "VehicleStartup.h"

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

    // Records one line; lpszFile is the source, one name per class (never
    // the file's), so that a filter by source finds all of a class's lines.
    // The text is never used as a format beyond its integer conversions.
    static void LogMessage(LPCSTR lpszText, LPCSTR lpszFile, int nLevel, int nLine, int nValue1 = 0,
                           int nValue2 = 0, int nValue3 = 0);
    BOOL OpenLogFile();
    BOOL WriteLogLine(const LogRecord& record);
    HANDLE GetLogHandle() const { return m_hLogFile; }
    static CString FormatTimeStamp(const SYSTEMTIME& time);
    // Turns a modem debug notice into a capture record; FALSE on nulls.
    static BOOL CopyLogRecord(const void* pNotice, LogRecord* pRecord);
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
    // The help engines in use; tests put recorders in their place.
    static HWND(WINAPI* s_pfnHtmlHelp)(HWND, LPCSTR, UINT, DWORD_PTR);
    static BOOL(WINAPI* s_pfnWinHelp)(HWND, LPCSTR, UINT, ULONG_PTR);

    static BOOL CheckEditRange(CEdit* pEdit, UINT nMin, UINT nMax);
    void NoOp(LPCSTR lpszText, int nNumber);

    // -----------------------------------------------------------------
    // System, registry and modem lookups

    // The running Windows: 31 Win32s, 95, 98, 99 (Me), 351 (NT 3.51), 4,
    // 5 (2000), 51 (XP); -1 for any later system or an unreadable version.
    static int GetOsCode();
    static int OsCodeFromVersion(DWORD dwPlatformId, DWORD dwMajor, DWORD dwMinor);
    // TRUE on the 9x family, or when the process token holds Administrators.
    static BOOL IsAdministrator();
    // The folder for data that all users share, created when missing; empty
    // when the version cannot be read or the folder cannot be made.
    static CString GetDataFolder();
    // The first installed modem whose "DriverDesc" equals lpszDriverDesc.
    static BOOL FindModemKey(CString& strKeyPath, LPCSTR lpszDriverDesc);
    static BOOL GetModemAttachedTo(CString& strPort, LPCSTR lpszDriverDesc);
    static BOOL ReadModemFriendlyName(CString& strName, LPCSTR lpszDriverDesc);
    // The modem's network time; FALSE (and a log line) without service.
    static BOOL GetNetworkTime(SYSTEMTIME* pTime);
    // The modem-call time-out of the application data (1000 ms without it).
    static DWORD GetModemTimeout();
    // "%u.%u.%u" and "%u" of the program's file version, else "UNKNOWN".
    static BOOL GetFileVersionString(CString& strVersion, CString& strBuild);
    static BOOL GetFileVersionOf(LPCSTR lpszPath, CString& strVersion, CString& strBuild);
    static BOOL GetProgramFileTime(CString& strText);
    static BOOL IsSmallFonts();
    static DWORD ReadIniString(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszDefault, LPSTR lpszBuffer,
                               DWORD nSize, LPCSTR lpszFile);
    // Modem system-selection value to list position (bToPosition) or back,
    // by carrier id; -1 for a value the carrier does not know.
    static int MapSystemSelect(BOOL bToPosition, int nValue);

    // -----------------------------------------------------------------
    // Text, number and time formatting

    static CString FormatDateTime(const CTime& time, BOOL bShort);
    static CString FormatByteCount(DWORD dwCount);
    // Removes (chReplacement 0) or replaces the control characters BEL, BS,
    // FF, LF, CR, TAB and VT of an SMS text.
    static void CleanText(CString& strText, char chReplacement);
    static CString RepeatString(LPCSTR lpszText, int nCount);
    static CString Spaces(int nCount);
    static CString AppendStringId(LPCSTR lpszText);
    // The stored form of a typed code; compare codes only in this form.
    static CString TransformChars(LPCSTR lpszText);
    // lpszDest holds nLimit bytes. Copies nCount bytes (the whole source
    // for -1) and a zero: 0; 2 and nothing copied when they would not fit.
    static int CopyBounded(LPSTR lpszDest, LPCSTR lpszSource, int nCount, int nLimit);
    // Writes at most nCount bytes, the terminating zero included.
    static int CopyString(LPSTR lpszDest, LPCSTR lpszSource, int nCount);
    // An SMS text in the modem's encoding: 2 one byte per character, 4 UTF-16
    // (at most kSmsMaxUnits units and a zero unit). Never writes past
    // nBufferSize; *pnLength is the count of bytes meant for the modem.
    static void AnsiToWide(LPCSTR lpszText, int* pnEncoding, BYTE* pBuffer, UINT nBufferSize, int* pnLength,
                           BOOL bForce16);
    static CString WideToAnsi(int nEncoding, const BYTE* pData, int nLength);
    static int BcdToInt(DWORD dwValue);
    // The decimal digits that begin a text (no sign; stops growing before
    // it could overflow); 0 when there are none.
    static int LeadingNumber(LPCSTR lpszText);
    // Two upper-case digits per byte and a zero; whole pairs only, never
    // more than nTextSize bytes.
    static void BytesToHex(const BYTE* pBytes, LPSTR lpszText, UINT nTextSize, UINT nCount);
    // Reads nCount digit pairs; what is missing at the text's end counts as
    // a non-digit, never read past its zero.
    static void HexToBytes(LPCSTR lpszText, BYTE* pBytes, UINT nCount);
    static CString FormatEsn(DWORD dwEsn);
    static CString FormatIpAddress(DWORD dwAddress);
    static DWORD SplitIpAddress(LPCSTR lpszText);
    // The four bytes in text order (network order), as a dial-up entry keeps them.
    static void ParseIpAddress(BYTE* pAddress, LPCSTR lpszText);

    static constexpr int kSmsEncoding8Bit = 2;
    static constexpr int kSmsEncodingUcs2 = 4;
    static constexpr int kSmsMaxUnits = 512;
    static constexpr UINT kSmsBufferBytes = (kSmsMaxUnits + 1) * 2;

    // -----------------------------------------------------------------
    // Phone numbers, dial strings and contact names

    // 2124960142 shows as 212-496-0142, 12124960142 as 1-212-496-0142.
    static CString FormatPhoneNumber(LPCSTR lpszNumber);
    static CString MaskText(LPCSTR lpszText);
    // Drops blanks, parentheses, plus signs and dashes; answers the dashes.
    static int StripDialPunctuation(CString& strText);
    static CString DigitsOnly(LPCSTR lpszText);
    static CString KeepDialChars(LPCSTR lpszText);
    static BOOL IsAllDigits(LPCSTR lpszText);
    static BOOL HasNonDialLetters(LPCSTR lpszText);
    static BOOL IsValidDialString(LPCSTR lpszText, BOOL bWithLP);
    // The first L or P of a dial string: its position and letter.
    static BOOL FindDialLetter(LPCSTR lpszDialString, int* pnPosition, char* pchLetter);
    static BOOL IsOtaspNumber(LPCSTR lpszNumber);
    // "**##n": the modem's own connection profile n, TRUE for n below 4.
    static BOOL ParseDialCode(LPCSTR lpszDialString, int* pnCode);
    static BOOL IsValidNai(LPCSTR lpszText);
    static BOOL IsValidMobileNumber(LPCSTR lpszText);
    // "&m" becomes the own number (read from the modem when none is given),
    // "&&" becomes "&"; a lone "&" fails.
    static BOOL ExpandOwnNumber(LPCSTR lpszTemplate, CString& strResult, LPCSTR lpszOwnNumber);
    // The name shown for a number; TRUE when a table or the phone book gave it.
    static BOOL LookupContactName(LPCSTR lpszNumber, CString& strName, LPCSTR lpszFallback, BOOL bTryEmail);

    // -----------------------------------------------------------------
    // Network adapter lookups

    // 1: stop waiting (address in strAddress, or none to be had here);
    // 0: the modem's adapter is there without a usable address yet.
    static int GetNdisIp(CString& strAddress);
    // TRUE when an adapter's description begins with the whole given text
    // (case matters), so that a second instance ("... #2") counts too.
    static BOOL IsAdapterPresentByName(LPCSTR lpszDescription);
    static BOOL IsAdapterPresentVxd(DWORD dwMacSuffix);
    static BOOL MatchAdapterMac(const BYTE* pMac, DWORD dwMacSuffix);
    // The virtual DHCP device's 1024-byte reply holds the modem's adapter.
    static BOOL FindMacInVdhcpReply(const BYTE* pReply, DWORD dwMacSuffix);
    // IP Helper's GetAdaptersInfo; tests put their own list in its place.
    static DWORD(WINAPI* s_pfnGetAdaptersInfo)(struct _IP_ADAPTER_INFO*, PULONG);

    // -----------------------------------------------------------------
    // Older names of the phone-number and adapter helpers, still used by
    // the message, contact and connection windows.

    static BOOL EditDunEntry(LPCSTR lpszNumber, CString& strName, LPCSTR lpszFallback, BOOL bTryEmail)
    {
        return LookupContactName(lpszNumber, strName, lpszFallback, bTryEmail);
    }
    static int RemoveChar(CString& strText) { return StripDialPunctuation(strText); }
    static CString ToLower(LPCSTR lpszText) { return DigitsOnly(lpszText); }
    static BOOL IsValidEmail(LPCSTR lpszText) { return IsValidMobileNumber(lpszText); }
    static BOOL GetPhoneNumber(LPCSTR lpszTemplate, CString& strResult, LPCSTR lpszOwnNumber)
    {
        return ExpandOwnNumber(lpszTemplate, strResult, lpszOwnNumber);
    }
    static BOOL IsOtaspOrOwnNumber(LPCSTR lpszNumber) { return IsOtaspNumber(lpszNumber); }
    static BOOL GetNdisIpVxd(LPCSTR lpszDescription) { return IsAdapterPresentByName(lpszDescription); }

    // -----------------------------------------------------------------
    // Vehicle-modem start-up connection and remote logging switches

    // The "Startup" values with their defaults; FALSE, settings untouched,
    // when the key is missing. The record size is not touched.
    static BOOL LoadStartupConfig(ZjStartupSettings* pSettings);
    // Stores the values under "Startup" and sends them to the modem; TRUE
    // when the modem took them.
    static BOOL SetStartupConfig(ZjStartupSettings settings);
    static void BuildStartupBlock(VYX_ZJ_STARTUP* pBlock, const ZjStartupSettings& settings);
    static void FormatIp(ZjStartupSettings* pSettings, const VYX_ZJ_STARTUP& block);
    // Switches the modem's remote logging on when "Log at Startup" is set.
    static void ApplyLogAtStartup();
    static void SetRemoteLogging(BOOL bOn);

    // -----------------------------------------------------------------
    // Window, drawing, sound and clipboard helpers

    static void DrawBitmap(CDC* pDC, int x, int y, int nIgnored1, int nIgnored2, CBitmap* pBitmap);
    // Pixels of crTransparent leave the target as it was; nInvert 1 draws
    // the picture inverted.
    static void DrawTransparentBitmap(CDC* pRefDC, CDC* pDC, int x, int y, int nIgnored1, int nIgnored2,
                                      CBitmap* pBitmap, COLORREF crTransparent, int nInvert);
    // Keeps painting, timers and posted messages flowing; user input and
    // closing requests wait until the end, so that nothing the caller still
    // uses is freed underneath it.
    static void WaitPumpingMessages(DWORD dwMilliseconds);
    static void FillComboFromStrings(CComboBox* pCombo, UINT nFirstId, UINT nLastId);
    // Removes doubled separators and those at either end of one menu level.
    static void DeleteMenuItemById(CMenu* pMenu);
    static void DeleteSubMenuItem(CMenu* pMenu);
    // A bare file name is taken from the program folder.
    static BOOL PlaySoundFile(LPCSTR lpszFile, int nIgnored1, DWORD dwFlags, int nIgnored2, int nIgnored3);
    static void PlayDing();
    // At most 99 characters go to the clipboard.
    static void CopyToClipboard(LPCSTR lpszText);
    // The sound player; tests put a recorder in its place.
    static BOOL(WINAPI* s_pfnPlaySound)(LPCSTR, HMODULE, DWORD);

    // -----------------------------------------------------------------
    // Dial-up entry lists, their file "NQDun.sdn" and the phone-book file

    static void ClearSavedDunList();
    static void ClearDunEntryList();
    // FALSE when the file could not be read: it is kept as "NQDun.sdn.bad"
    // and the list starts empty. A missing file is an empty list.
    static BOOL LoadDunList();
    // Through a temporary file; FALSE when nothing was written.
    static BOOL SaveDunList();
    static void CopyDunEntriesToSaved();
    static void RebuildDunList();
    // 0 created, 1 the name is listed already, else the dial-up layer's failure.
    static int AddDunItem(LPCSTR lpszName, LPCSTR lpszPhoneNumber, LPCSTR lpszUserName, LPCSTR lpszPassword,
                          LPCSTR lpszAreaCode, LPCSTR lpszCountryCode);
    // Mask bits of the fields to replace.
    enum { kDunPhone = 2, kDunUser = 4, kDunPassword = 8, kDunArea = 16, kDunCountry = 32 };
    static BOOL UpdateDunEntry(LPCSTR lpszName, LPCSTR lpszPhoneNumber, LPCSTR lpszUserName, LPCSTR lpszPassword,
                               LPCSTR lpszAreaCode, LPCSTR lpszCountryCode, int nMask);
    // The first entry whose own "**##" code is nCode; entries without one
    // are passed over.
    static BOOL FindDunEntryByDialCode(int nCode, CString& strName);
    static void ForgetMissingDefaultConnection();
    static BOOL DisableMultilink(LPCSTR lpszName);
    static BOOL SetPbkEntryFeatures(LPCSTR lpszName, BOOL bCompression, BOOL bProtocol, BOOL bHwFlowControl);
    static BOOL SetPbkHwFeatures();
    // The all-users rasphone.pbk; empty when its folder is unknown.
    static CString GetPhoneBookPath();

    // -----------------------------------------------------------------
    // The modem's credentials copied into the dial-up entries and back

    static BOOL GetSipCredentials();
    static BOOL GetSip2Credentials();
    static BOOL SetSipCredentials(LPCSTR lpszUserName, LPCSTR lpszPassword, BOOL bWithPassword);
    static BOOL GetPapCredentials();
    static BOOL SetPapCredentials(LPCSTR lpszUserName, LPCSTR lpszPassword, BOOL bWithPassword);


    // -----------------------------------------------------------------
    // The data-compression client MacaraCL, from its installation folder

    // TRUE when HKLM "Software\Macara" exists; kept in the application data.
    BOOL IsCompressionClientInstalled();
    // Once per modem session; the client stays loaded until the close.
    void OpenCompressionClient();
    void CloseCompressionClient();
    // nEnable 1 enables, anything else disables; nKind 0 is a dial-up
    // connection named lpszEntry, any other the modem's own. 1 when the
    // client was told, 0 when it is not usable now.
    int SetCompressionActive(int nEnable, int nKind, LPCSTR lpszEntry);
    // On the manager's ticks while a connection runs: every 12th call
    // enables compression again unless the client reports it on.
    void RetryCompressionClient();
    // The client's thread reports its status here; it only posts.
    static void WINAPI CompressionClientCallback(const DWORD* pStatus, DWORD dwUnused);

    HMODULE m_hCompressionClient = NULL;
    BOOL m_bCompressionOpen = FALSE;

    // -----------------------------------------------------------------
    // Fields

    // Read directly by the Advanced options page and others.
    BOOL m_bSecureConfiguration;

private:
    CUtility(const CUtility&) = delete;
    CUtility& operator=(const CUtility&) = delete;

    // Ends the log with its banner (while the switch is on) and closes it;
    // the caller holds the log lock.
    void CloseLogFile();

    // Serialises every record of the whole program; taken before the
    // Modem Debug window's ring lock, never after it.
    CRITICAL_SECTION m_csLog;
    HANDLE m_hLogFile;
    BOOL m_bMainInstance;
};

// The main instance; null before start-up creates it and after shut-down.
extern std::atomic<CUtility*> g_pUtility;
