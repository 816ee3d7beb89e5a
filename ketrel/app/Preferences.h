// The user's preferences, the program's global values and the carrier
// values, kept in the registry below the base key. One instance lives in
// the application data object; other parts read its fields directly.
// Preferences.cpp: the object and the user groups; PriValues.cpp: the
// carrier values; GlobalPrefs.cpp: the global, IOTA and statistics values.
#pragma once

#include <afxwin.h>

#include "GlobalPrefs.h"
#include "PriValues.h"
#include "RegHelper.h"
#include "UserPrefs.h"


class CPreferences : public CWnd {
public:
    // Defaults only; no registry value is touched.
    CPreferences();
    // Closes the remote-access library when it was opened, then saves the
    // global values and the counters.
    virtual ~CPreferences();

    // Reads every stored value once at start-up; always TRUE.
    BOOL Load();
    BOOL BuildBaseKey();

    // The user groups. FALSE only without a registry helper.
    BOOL LoadUserPrefs();
    BOOL SaveUserPrefs();
    BOOL SaveDisplayWarnings();
    // The defaults for the options dialog; "Ans Call" is 4 with voice off.
    void GetDefaults(UserPrefs& prefs);
    // Seconds for the working "AutoConnect Timer", -1 for an unknown index.
    int GetAutoConnectDelay();
    BOOL Validate();

    // The carrier values: the defaults, the read of the modem's carrier
    // configuration with its registry overrides (once per session open;
    // always TRUE), and the machine-wide values under \PRI.
    void SetPriDefaults();
    BOOL LoadPriFromModem();
    BOOL LoadPri();

    // The global, IOTA and statistics values.
    BOOL LoadGlobalPrefs();
    BOOL SaveGlobalPrefs();
    BOOL LoadStats();
    BOOL SaveStats();
    // \NAM, shared with other programs: "Connected" while a connection is
    // up, a "Disconnect" request taken once, the program folder.
    BOOL SaveNamConnected(BOOL bConnected);
    BOOL TakeDisconnectRequest();
    BOOL SaveAppPath();

    // The key below HKEY_CURRENT_USER of one group of values.
    static CString GetGroupKey(LPCSTR lpszGroup);

    UserPrefs m_user;
    GlobalPrefs m_global;
    PriValues m_pri;
    WORD m_flashBurnCount[6];
    UserPrefs m_defaults;
    // Opened on HKEY_CURRENT_USER; NULL when it could not be made.
    CRegHelper* m_pReg;

private:
    CPreferences(const CPreferences&) = delete;
    CPreferences& operator=(const CPreferences&) = delete;

    static void SetUserDefaults(UserPrefs& prefs);
    static void SetGlobalDefaults(GlobalPrefs& prefs);

    // Through m_pReg. A value missing or of another type leaves the field;
    // a text is cut to nCapacity characters.
    BOOL ReadInt(LPCSTR lpszKey, LPCSTR lpszName, int& nField);
    BOOL ReadText(LPCSTR lpszKey, LPCSTR lpszName, CString& strField, int nCapacity);
    // The same through a group's key kept open for all its values.
    static BOOL ReadInt(CRegHelper::Key& key, LPCSTR lpszName, int& nField);
    static BOOL ReadText(CRegHelper::Key& key, LPCSTR lpszName, CString& strField, int nCapacity);

    // Steps of LoadPriFromModem.
    void ReadCarrierId();
    void ReadActivationMask();
    void ReadSipUserIdFormat();
    struct ConnectionTexts;
    static const ConnectionTexts s_1xTexts;
    static const ConnectionTexts s_qncTexts;
    void ReadConnection(const ConnectionTexts& texts, CString& strDialString, CString& strConnectoid,
                        CString& strEntryName);
    void ReadCreateQnc();
    void ReadDataWarnings();
    void ReadGuiSettings();
    void ReadVoiceDataMask();
    void ApplyServiceOverrides();
    void ReadSmsAndMdnLimits();
    void ReadOtaspDialString();
    void ReadVoiceMailDialString();
    void BindRemoteAccess();
    void ReadMobileIp();
    void SettleUserValues();

    // The per-user overrides under \Global of what the modem gave.
    BOOL ReadTextOverride(LPCSTR lpszName, CString& strValue);
    void ApplyFlagOverride(LPCSTR lpszName, BYTE& bFlag, LPCSTR lpszLogText, int nLevel);
    void ApplyNameOverride(LPCSTR lpszName, LPCSTR lpszLogText, CString& strConnectoid,
                           CString& strEntryName);
    void ApplyDialStringOverride(LPCSTR lpszName, LPCSTR lpszLogText, CString& strDialString);
};
