// The one application data object: shared values, fonts, stores and lists
// of ZJKetrel. Start-up creates it first and deletes it last; every other
// part reaches it through g_pAppData.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

#include <atomic>

#include "BrandingConfig.h"
#include "Preferences.h"
#include "WndList.h"
#include "YmrDll.h"

class CDatMIP;
class CLogList;
class CProductInfo;
class CSMSBox;
class CVIFMgr;
class IAppDataParts;

class CAppData {
public:
    CAppData();
    virtual ~CAppData();

    // 0 success, 1 failure (only when the product identity fails).
    int LoadAtStartup();
    int Cleanup();
    int CreateProductInfo();
    // The SMS stores that changed are written while the log still runs; a
    // failure nobody has been told of yet is shown in a box.
    void SaveStoresAtExit();

    // TRUE when a timer runs; *pnTimerId holds its identifier (0 if none).
    BOOL StartWindowTimer(UINT* pnTimerId, UINT nElapse, CWnd* pWnd);
    BOOL StopWindowTimer(UINT* pnTimerId, CWnd* pWnd);

    CString GetModemFriendlyName(LPCSTR lpszValueName);
    BOOL IsEmergencyNumber(LPCSTR lpszNumber);
    BOOL MatchEmergencyNumber(LPCSTR lpszNumber, CString* pstrMatch);
    BOOL IsStar2Code(LPCSTR lpszNumber, CString* pstrCode);
    void LoadEmergencyNumbers();

    // For a second copy of the program, which must not save its older
    // view of the data over the first copy's: nothing is saved at exit.
    void KeepFilesUnchanged();

    // A downloaded update program waiting in "Update File": at start-up
    // (bAsk) the user is asked, at exit it starts without a question. It
    // starts only when it is "bin2\update.exe" of the program folder, newer
    // than the installed release and its signature passes; otherwise it is
    // deleted (a value naming another file is only cleared). TRUE when it
    // was started. Does nothing while the carrier offers no web update.
    BOOL LaunchPendingUpdate(BOOL bAsk);

    // The modem library's two calls that the emergency numbers need; tests
    // put a modem of their own in their place.
    struct ModemE911Calls {
        DWORD(WINAPI* pfnGetE911Info)(WORD wSet, WORD* pwFirstIndex, WORD* pwUnused, WORD* pwMask,
                                      DWORD dwTimeout);
        DWORD(WINAPI* pfnGetDialPhonebook)(WORD wIndex, WORD* pwA, WORD* pwB, char* pszNumber, DWORD nNumberSize,
                                           char* pszName, DWORD nNameSize, DWORD dwTimeout);
    };
    static ModemE911Calls s_modemE911;

    UINT m_nApiTimeout;
    // Goes from 0 to 1 once, in the main window's exit path; read on the
    // modem library's thread too, hence atomic.
    std::atomic<BOOL> m_bShuttingDown;
    BYTE m_bExiting;
    // The application's mode flag: while it is set the pump hands no GPS
    // or I/O status to the views.
    BYTE m_bModeFlag = 0;
    // 1 while the modem's switch mode read at session opening is 3 or 4.
    int m_nSwitchModeValues[2] = {0, 0};
    BYTE m_bCompressionOpenFailed;
    // Cleared by KeepFilesUnchanged.
    BOOL m_bSaveAtExit;
    // Set once LoadAtStartup has loaded the data files: a store that was
    // never loaded is never saved over its file.
    BOOL m_bFilesLoaded;
    // Cleanup has run; a second call does nothing.
    BOOL m_bCleanedUp = FALSE;
    CString m_strAppDir;
    // The base key of the preferences below HKEY_CURRENT_USER.
    CString m_strRegBase;
    // Declared before the preferences so that it outlives them: their
    // destructor closes the library through it.
    CYmrDll m_Ymr;
    CPreferences m_prefs;
    // Filled by the branding load; used only while m_bBranding is 1.
    BrandingConfig m_branding;
    CObArray m_savedDunList;
    CObArray m_dunEntryList;
    CString m_strModemName;
    // This one, the call log and the version-information manager belong to
    // the subsystems built on top of the foundation: the data object holds
    // what the program's parts make (IAppDataParts), NULL without them.
    CDatMIP* m_datMIP;
    CFont* m_pFontCourier;
    CFont* m_pFontCourierBold;
    CFont* m_pFontSans;
    CFont* m_pFontSansBold;
    CFont* m_pFontCourierLarge;
    CFont* m_pFontTahoma;
    int m_nOsCode;
    CImageList m_imageList;
    CBrush m_brushBackground;
    COLORREF m_crBackground;
    CLogList* m_callLog;
    CSMSBox* m_pInbox;
    CSMSBox* m_pOutbox;
    UINT m_nSmsFileVersion;
    BOOL m_bCompressionInstalled;
    BOOL m_bYmrReady;
    CProductInfo* m_pProductInfo;
    CWndList m_windows;
    UINT m_nMainTimerId;
    UINT m_nUpdateTimerId;
    CVIFMgr* m_vifMgr;
    // The update started at start-up is not started again at exit.
    BOOL m_bUpdateLaunched = FALSE;
    BYTE m_bEmergencyLoaded;
    CStringArray m_emergencyBuiltIn;
    CStringArray m_emergencyModem0;
    CStringArray m_emergencyModem1;
    // The remote-access settings' software-update server, once applied.
    CString m_strUpdateServer;

private:
    // The maker of the parts above, which frees them too.
    IAppDataParts* m_pParts;

    CAppData(const CAppData&) = delete;
    CAppData& operator=(const CAppData&) = delete;
};

// The application data; null before start-up creates it and after shut-down.
extern CAppData* g_pAppData;
