// The preferences object and its per-user option groups. One table gives
// every stored user value with its group, type, default and read capacity,
// so that the defaults, the load and the save cannot drift apart.
#include "Preferences.h"

#include <new>
#include <optional>
#include <vector>

#include "AppData.h"
#include "RegHelper.h"
#include "RegNames.h"
#include "Utility.h"

namespace {

// One stored user value: a DWORD (pnField) or a REG_SZ (pstrField) read
// up to nCapacity characters; a longer stored text is cut.
struct UserValue {
    LPCSTR pszGroup;
    LPCSTR pszName;
    // One of pnField and pstrField is set and the other is null. The loops below test pnField
    // alone to choose between number and text, so a row with both null would dereference a null
    // member pointer.
    int UserPrefs::*pnField;
    CString UserPrefs::*pstrField;
    int nDefault;
    LPCSTR pszDefault;
    // Counts characters without the terminator and applies to texts only; DWORD rows carry 0 here.
    int nCapacity;
    // Written by SaveDisplayWarnings rather than with the other values.
    bool bWarning;
};

// Builds a number row. The trailing flag marks a display warning, which SaveUserPrefs then leaves
// to SaveDisplayWarnings.
constexpr UserValue Dword(LPCSTR group, LPCSTR name, int UserPrefs::*field, int value, bool warning = false)
{
    return {group, name, field, nullptr, value, nullptr, 0, warning};
}

// Builds a text row. It is never marked as a warning, so SaveDisplayWarnings deals with numbers
// only.
constexpr UserValue Text(LPCSTR group, LPCSTR name, CString UserPrefs::*field, LPCSTR value, int capacity)
{
    return {group, name, nullptr, field, 0, value, capacity, false};
}

// The group names are shared arrays because LoadUserPrefs and SaveUserPrefs compare them by
// address, not by content. A new row must use one of these constants: a literal "Display" in a row
// could have another address and would then be taken for a different group.
const char kDisplay[] = "Display";
const char kData[] = "Data";
const char kGeneral[] = "General";
const char kNetwork[] = "Network";
const char kSecurity[] = "Security";
const char kSms[] = "SMS";
const char kSound[] = "Sound";
const char kVoice[] = "Voice";

// In the order the values are read. "Launch" (group NAM) is read apart,
// only after the first run.
const UserValue kUserValues[] = {
    Dword(kDisplay, "Always on top", &UserPrefs::m_nAlwaysOnTop, 0),
    Dword(kDisplay, "Restore Prev", &UserPrefs::m_nRestorePrev, 1),
    Dword(kDisplay, "Compact View", &UserPrefs::m_nCompactView, 1),
    Dword(kDisplay, "Docking", &UserPrefs::m_nDocking, 1),
    Dword(kDisplay, "Exit Warning", &UserPrefs::m_nExitWarning, 1, true),
    Dword(kDisplay, "Warn No Modem", &UserPrefs::m_nWarnNoModem, 1, true),
    Dword(kDisplay, "Skin", &UserPrefs::m_nSkin, 0),
    Dword(kDisplay, "Warn NetLost", &UserPrefs::m_nWarnNetLost, 1, true),
    Dword(kDisplay, "Warn 1xRTT use", &UserPrefs::m_nWarn1xRttUse, 0, true),
    Dword(kDisplay, "Warn QNC use", &UserPrefs::m_nWarnQncUse, 0, true),
    Dword(kDisplay, "Warn Voice use", &UserPrefs::m_nWarnVoiceUse, 1, true),
    Dword(kDisplay, "Call Guard", &UserPrefs::m_nCallGuard, 1, true),
    Dword(kData, "AutoConnect Timer", &UserPrefs::m_nAutoConnectTimer, 0),
    Text(kData, "AutoConnect", &UserPrefs::m_strAutoConnect, "TRUE", 100),
    Dword(kData, "CSC Discon", &UserPrefs::m_nCscDiscon, 0),
    Dword(kData, "Sennet", &UserPrefs::m_nSennet, 1),
    Dword(kData, "Macara", &UserPrefs::m_nMacara, 0),
    Dword(kData, "ShowDefaultConns", &UserPrefs::m_nShowDefaultConns, 1),
    Dword(kData, "DisableMSBindings", &UserPrefs::m_nDisableMsBindings, 1),
    Dword(kGeneral, "Call Log", &UserPrefs::m_nCallLog, 1),
    Dword(kGeneral, "Ans Call", &UserPrefs::m_nAnsCall, 0),
    Dword(kGeneral, "Update Time", &UserPrefs::m_nUpdateTime, 0),
    Dword(kGeneral, "Auto Sync Outlook", &UserPrefs::m_nAutoSyncOutlook, 0),
    Dword(kGeneral, "Auto NAM", &UserPrefs::m_nAutoNam, 1),
    Dword(kGeneral, "System Select", &UserPrefs::m_nSystemSelect, 3),
    Dword(kNetwork, "Idle", &UserPrefs::m_nIdle, 1),
    Dword(kSecurity, "Auto Update Check", &UserPrefs::m_nAutoUpdateCheck, 1),
    Dword(kSms, "Override Callback", &UserPrefs::m_nOverrideCallback, 0),
    Dword(kSms, "Enhanced DelAcks", &UserPrefs::m_nEnhancedDelAcks, 0),
    Text(kSms, "CallBack", &UserPrefs::m_strCallBack, "", 100),
    Dword(kSms, "Save Outgoing", &UserPrefs::m_nSaveOutgoing, 0),
    Dword(kSms, "SMS Inbox Expiry", &UserPrefs::m_nSmsInboxExpiry, 0),
    Text(kSms, "Voice mail #", &UserPrefs::m_strVoiceMail, "", 100),
    Dword(kSound, "Enable", &UserPrefs::m_nSoundEnable, 1),
    Dword(kSound, "Call Alert", &UserPrefs::m_nCallAlert, 1),
    Dword(kSound, "Incoming Call", &UserPrefs::m_nIncomingCall, 1),
    Dword(kSound, "Incoming SMS", &UserPrefs::m_nIncomingSms, 1),
    Dword(kSound, "VoiceMail", &UserPrefs::m_nVoiceMailSound, 1),
    Text(kSound, "FN Call Alert", &UserPrefs::m_strFnCallAlert, "Ring0.wav", 512),
    Text(kSound, "FN Incoming Call", &UserPrefs::m_strFnIncomingCall, "Ring1.wav", 512),
    Text(kSound, "FN SMS", &UserPrefs::m_strFnSms, "Notify.wav", 512),
    Text(kSound, "FN VoiceMail", &UserPrefs::m_strFnVoiceMail, "Notify.wav", 512),
    Dword(kSound, "Volume", &UserPrefs::m_nVolume, 2),
    Dword(kVoice, "AnyKeyAnswer", &UserPrefs::m_nAnyKeyAnswer, 1),
    Dword(kVoice, "AutoAnswer", &UserPrefs::m_nAutoAnswer, 0),
    Dword(kVoice, "AutoRetry", &UserPrefs::m_nAutoRetry, 0),
    Dword(kVoice, "AutoHyphenation", &UserPrefs::m_nAutoHyphenation, 1),
    Dword(kVoice, "Prefix 1", &UserPrefs::m_nPrefix1, 0),
    Dword(kVoice, "ToneLength", &UserPrefs::m_nToneLength, 1),
    Dword(kVoice, "Mute", &UserPrefs::m_nMute, 0),
    Dword(kVoice, "Minute Alert", &UserPrefs::m_nMinuteAlert, 0),
    Dword(kVoice, "Service Alert", &UserPrefs::m_nServiceAlert, 0),
};

// "AutoConnect Timer" 0 to 4, in seconds.
const int kAutoConnectDelays[] = {2, 5, 10, 20, 30};

// Stores the int bit for bit as a DWORD, and ReadInt turns it back the same way. A -1 is stored as
// 0xFFFFFFFF and comes back as -1, so the "not stored" mark of "DisableMSBindings" keeps its
// meaning even if it is saved before SettleUserValues has replaced it.
void WriteValue(CRegHelper& reg, const UserValue& value, const UserPrefs& prefs)
{
    CString key = CPreferences::GetGroupKey(value.pszGroup);
    if (value.pnField)
        reg.SetDword(key, value.pszName, static_cast<DWORD>(prefs.*value.pnField));
    else
        reg.SetString(key, value.pszName, prefs.*value.pstrField);
}

// "Exit Warning" closes both the display values and the warnings, so a
// full save writes it twice, the same value both times.
bool IsExitWarning(const UserValue& value)
{
    // Recognised by the field it fills, so renaming the registry value would not break the test.
    return value.pnField == &UserPrefs::m_nExitWarning;
}

// Finds the row in the table instead of repeating its group and name, so the value is written
// exactly as LoadUserPrefs will look for it.
void WriteExitWarning(CRegHelper& reg, const UserPrefs& prefs)
{
    for (const UserValue& value : kUserValues) {
        if (IsExitWarning(value))
            WriteValue(reg, value, prefs);
    }
}

}  // namespace

// Fills m_defaults but not m_user, which gets its copy in Load. m_pReg starts as NULL so that a
// method called before the helper exists returns FALSE instead of using a wild pointer.
CPreferences::CPreferences() : m_pReg(NULL)
{
    SetPriDefaults();
    for (WORD& count : m_flashBurnCount)
        count = 0;
    SetUserDefaults(m_defaults);
    SetGlobalDefaults(m_global);
    // With nothrow a failed allocation leaves m_pReg NULL rather than throwing. The object then
    // lives on with its defaults, and the loads and saves of the user groups return FALSE.
    m_pReg = new (std::nothrow) CRegHelper(1);
}

// Close is called only after BindRemoteAccess has set m_bYmrReady. The helper is deleted after the
// saves, so that they still find it. The user options are not written here: a change in m_user
// that must last needs its own SaveUserPrefs before this point.
CPreferences::~CPreferences()
{
    if (g_pAppData && g_pAppData->m_bYmrReady && m_pri.m_bRemoteAccess)
        g_pAppData->m_Ymr.Close();
    SaveGlobalPrefs();
    Validate();
    SaveStats();
    delete m_pReg;
    m_pReg = NULL;
}

// Joins the base key and the group with one backslash, so the group "Sound" gives the base key
// followed by "\Sound". The group is passed without a backslash of its own.
CString CPreferences::GetGroupKey(LPCSTR lpszGroup)
{
    CString key(kRegPrefBase);
    key += "\\";
    key += lpszGroup;
    return key;
}

// Gives the table's fields their defaults first, then sets by hand the fields that have no row.
void CPreferences::SetUserDefaults(UserPrefs& prefs)
{
    for (const UserValue& value : kUserValues) {
        if (value.pnField)
            prefs.*value.pnField = value.nDefault;
        else
            prefs.*value.pstrField = value.pszDefault;
    }
    // "Launch" has no row because LoadUserPrefs reads it apart. The fields set after it have none
    // either, so LoadUserPrefs and SaveUserPrefs pass them by.
    prefs.m_nLaunch = 1;
    prefs.m_nLockMode = 0;
    prefs.m_nTtyMode = 0;
    prefs.m_nDtmfLevel = 2;
    prefs.m_nIotaTimeout = 300000;
    prefs.m_nIotaIdleTime = 60000;
    prefs.m_nIotaIncomplete = 0;
    prefs.m_nIotaCounter = 0;

    prefs.m_strDeviceName = "ZJVesta";
    prefs.m_nSecuredConfig = 1;
    // Depends on the data folder found at run time, so it could not stand in the constant table.
    prefs.m_strIoLogFile = CUtility::GetDataFolder() + "\\" + kIoLogFileName;
    prefs.m_nPowerOffTimer = 0;
    prefs.m_nZjServiceAlert = 0;
    prefs.m_strRemoteIp = "10.0.0.1";
    prefs.m_nRemotePort = 2103;
    prefs.m_nLocalPort = 2104;
    prefs.m_nFallbackInterval = 60;
    prefs.m_nFallbackRecovery = 1;
    prefs.m_nInactivityInterval = 2;
    prefs.m_nOperatingMode = 0;
    prefs.m_nBarredServices = 0;
}

// Opens the key for this one value and gives it up on return. LoadUserPrefs uses the overload on
// an open key instead, which spares it an opening per value.
BOOL CPreferences::ReadInt(LPCSTR lpszKey, LPCSTR lpszName, int& nField)
{
    if (!m_pReg)
        return FALSE;
    CRegHelper::Key key(*m_pReg, lpszKey, false);
    return ReadInt(key, lpszName, nField);
}

BOOL CPreferences::ReadText(LPCSTR lpszKey, LPCSTR lpszName, CString& strField, int nCapacity)
{
    if (!m_pReg)
        return FALSE;
    CRegHelper::Key key(*m_pReg, lpszKey, false);
    return ReadText(key, lpszName, strField, nCapacity);
}

// Touches nField only on success. Callers rely on this: they put the default, or a mark such as
// -1, into the field first and may ignore the result.
BOOL CPreferences::ReadInt(CRegHelper::Key& key, LPCSTR lpszName, int& nField)
{
    DWORD dw;
    if (!key.GetDword(lpszName, &dw))
        return FALSE;
    nField = static_cast<int>(dw);
    return TRUE;
}

BOOL CPreferences::ReadText(CRegHelper::Key& key, LPCSTR lpszName, CString& strField, int nCapacity)
{
    // One byte more than the capacity leaves room for the terminator: a capacity of 100 gives a
    // buffer of 101. The text goes into the buffer first, so that a failed read leaves strField as
    // it was.
    std::vector<char> buffer(nCapacity + 1);
    if (!key.GetString(lpszName, buffer.data(), static_cast<DWORD>(buffer.size())))
        return FALSE;
    strField = buffer.data();
    return TRUE;
}

// The order matters. The defaults go into m_user before the reads, because a missing value leaves
// its field alone, and the global values come before the user values, because LoadUserPrefs looks
// at m_bFirstRun.
BOOL CPreferences::Load()
{
    BuildBaseKey();
    m_user = m_defaults;
    LoadGlobalPrefs();
    LoadUserPrefs();
    LoadPri();
    LoadStats();
    return TRUE;
}

BOOL CPreferences::BuildBaseKey()
{
    // Without branding the base never moves under a private-label key.
    if (g_pAppData)
        g_pAppData->m_strRegBase = kRegPrefBase;
    return TRUE;
}

BOOL CPreferences::LoadUserPrefs()
{
    if (!m_pReg)
        return FALSE;
    if (!m_global.m_bFirstRun)
        ReadInt(GetGroupKey(kRegNam), kRegLaunch, m_user.m_nLaunch);
    // These two tell "not stored" apart, for the carrier read to settle.
    m_user.m_strAutoConnect.Empty();
    // Until SettleUserValues runs, a user without stored values has an empty m_strAutoConnect and
    // -1 here. Code that runs between Load and LoadPriFromModem must expect both.
    m_user.m_nDisableMsBindings = -1;
    // The values of a group stand together: its key is opened once.
    std::optional<CRegHelper::Key> key;
    // NULL equals no group name, so the first row opens its key and *key is never used empty. If
    // the rows of a group were split up, its key would merely be opened again.
    LPCSTR pszOpenGroup = NULL;
    for (const UserValue& value : kUserValues) {
        if (value.pszGroup != pszOpenGroup) {
            // The group before is closed first.
            key.emplace(*m_pReg, GetGroupKey(value.pszGroup), false);
            pszOpenGroup = value.pszGroup;
        }
        // The results are ignored on purpose: a value that is missing or of the wrong type keeps
        // what m_user held before.
        if (value.pnField)
            ReadInt(*key, value.pszName, m_user.*value.pnField);
        else
            ReadText(*key, value.pszName, m_user.*value.pstrField, value.nCapacity);
    }
    return TRUE;
}

// Writes "Launch", the display values, the warnings and then the other groups. LoadPriFromModem
// also calls it, so settings that the carrier has forced off reach the registry as well.
BOOL CPreferences::SaveUserPrefs()
{
    if (!m_pReg)
        return FALSE;
    m_pReg->SetDword(GetGroupKey(kRegNam), kRegLaunch, static_cast<DWORD>(m_user.m_nLaunch));
    // Five rows pass this test: the display values that are not warnings, among them "Skin", which
    // stands between two warnings in the table.
    for (const UserValue& value : kUserValues) {
        if (value.pszGroup == kDisplay && !value.bWarning)
            WriteValue(*m_pReg, value, m_user);
    }
    WriteExitWarning(*m_pReg, m_user);
    SaveDisplayWarnings();
    // Takes the remaining groups. Warnings occur only in the display group; a warning row in
    // another group would be written here as well as by SaveDisplayWarnings.
    for (const UserValue& value : kUserValues) {
        if (value.pszGroup != kDisplay)
            WriteValue(*m_pReg, value, m_user);
    }
    return TRUE;
}

// Can be called by itself to store the warning switches of m_user without touching the other
// options.
BOOL CPreferences::SaveDisplayWarnings()
{
    if (!m_pReg)
        return FALSE;
    for (const UserValue& value : kUserValues) {
        if (value.bWarning && !IsExitWarning(value))
            WriteValue(*m_pReg, value, m_user);
    }
    WriteExitWarning(*m_pReg, m_user);
    return TRUE;
}

// The 4 goes into m_defaults itself, not just into the copy, so later copies carry it too.
// m_bVoice is settled by LoadPriFromModem; before that it has its default of 1.
void CPreferences::GetDefaults(UserPrefs& prefs)
{
    if (!m_pri.m_bVoice)
        m_defaults.m_nAnsCall = 4;
    prefs = m_defaults;
}

// Maps the stored index to seconds: 0 gives 2 and 4 gives 30, while 5 or a negative number gives
// -1. LoadUserPrefs takes the index from the registry unchecked, so this range test is what keeps
// the array access in bounds.
int CPreferences::GetAutoConnectDelay()
{
    int index = m_user.m_nAutoConnectTimer;
    if (index < 0 || index >= static_cast<int>(sizeof kAutoConnectDelays / sizeof kAutoConnectDelays[0]))
        return -1;
    return kAutoConnectDelays[index];
}

BOOL CPreferences::Validate()
{
    return TRUE;
}
