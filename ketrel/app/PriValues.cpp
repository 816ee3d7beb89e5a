// The carrier (PRI) values: the defaults, the read of the modem's carrier
// configuration once per session with the user's registry overrides, the
// feature flags derived from it, the remote-access binding of carrier 2,
// and the machine-wide values under \PRI. Override texts are outside input:
// dial strings must pass the dial-string check before they are taken, and
// every text reaches the log only through its safe formatter.
#include "Preferences.h"

#include <vector>

#include "AppData.h"
#include "RegHelper.h"
#include "RegNames.h"
#include "Utility.h"
#include "VyxCdma1x.h"
#include "resource.h"

namespace {

const char kLogSource[] = "Preferences";
// The remote-access failure has always been reported under this name.
const char kYmrLogSource[] = "ObjConnMgr";

// Passed on as the level of a log line. kError is not kept for failures: several reports of an
// override that was found use it too.
enum { kLow = 0, kMedium = 1, kHigh = 2, kError = 3 };

// A macro, because __LINE__ must give the line of the caller; inside a function it would be the
// same for each message. The ## drops the comma when a message has no values to format.
#define PRI_LOG(text, level, ...) CUtility::LogMessage(text, kLogSource, level, __LINE__, ##__VA_ARGS__)

// The carrier calls that take a fixed time-out.
const DWORD kPriTimeout = 5000;
// A text override is read up to this many characters.
const int kOverrideCapacity = 80;
// The OTASP and voice-mail numbers are taken up to this length. Their
// buffers hold more, so that a longer number is refused whole instead of
// arriving cut into a different one.
const int kMaxShortDialString = 20;
// A number of 25 digits arrives whole and fails the test for 20. A buffer of just 20 could have
// delivered its first 20 digits, which would pass as a valid but different number.
const DWORD kShortDialStringBuffer = 64;

// Voice/data mask bits.
const WORD kVd1xData = 0x01;
// The bits combine freely: a mask of 0x85 (0x80 + 0x04 + 0x01) means voice, auto-connect and 1x
// data, but no IS-95 data.
const WORD kVdIs95Data = 0x02;
const WORD kVdAutoConnect = 0x04;
const WORD kVdVoice = 0x80;

// "AutoConnect" is kept as text, so it is set with these two words and not with 0 and 1. The empty
// text is a third state, "not stored", until SettleUserValues.
const char kTrue[] = "TRUE";
const char kFalse[] = "FALSE";

// Both types are taken from the library's own declarations, so calling convention and parameters
// match. A carrier call with another signature will not compile as an argument to the two readers
// below.
typedef decltype(&VyxPriGetSIPUserIDFormat) TextRead;
typedef decltype(&VyxPriGetActivationMask) WordRead;

// Builds a label and its text as one CString for the log calls.
CString Joined(LPCSTR lpszPrefix, LPCSTR lpszText)
{
    CString text(lpszPrefix);
    text += lpszText;
    return text;
}

// Reads one text of the carrier configuration into a zeroed buffer of
// nSize bytes whose terminator stays whatever the library writes. Logs the
// text after lpszRead, or lpszFailed with the result code (and, when asked,
// what the buffer held).
BOOL ReadPriText(TextRead read, DWORD nSize, LPCSTR lpszRead, int nLevel, LPCSTR lpszFailed, BOOL bFailedWithText,
              CString& strText)
{
    // The library is told nSize, but the buffer has one byte more. With nSize 30 the buffer has 31
    // bytes and index 30 is beyond what the library may fill, so the text ends there even when all
    // 30 bytes are used.
    std::vector<char> buffer(nSize + 1, '\0');
    VYX_RCODE rc = read(buffer.data(), nSize, kPriTimeout);
    buffer[nSize] = '\0';
    // Set on failure too, for the log line. Callers therefore pass a local CString and copy it to
    // the real field only after TRUE, which keeps the default when the read fails.
    strText = buffer.data();
    if (rc != 0) {
        PRI_LOG(bFailedWithText ? Joined(lpszFailed, strText) : CString(lpszFailed), kError, static_cast<int>(rc));
        return FALSE;
    }
    PRI_LOG(Joined(lpszRead, strText), nLevel);
    return TRUE;
}

// Reads one 16-bit carrier value; logs it with lpszRead, or lpszFailed with
// the result code.
BOOL ReadPriWord(WordRead read, LPCSTR lpszRead, int nLevel, LPCSTR lpszFailed, WORD& wValue)
{
    // Cleared so that the caller's variable has a defined value before the library sees it. As
    // with the texts, the callers use it only after TRUE, so a failed read keeps the field's
    // default.
    wValue = 0;
    VYX_RCODE rc = read(&wValue, kPriTimeout);
    if (rc != 0) {
        PRI_LOG(lpszFailed, kError, static_cast<int>(rc));
        return FALSE;
    }
    PRI_LOG(lpszRead, nLevel, wValue);
    return TRUE;
}

// A connection name shows with a leading dash: "Foo" becomes "- Foo".
CString Dashed(const CString& strName)
{
    // An empty name, one that already starts with a dash and one of 254 characters or more come
    // back unchanged. The length is tested first because an empty string has no first character to
    // look at. The longest name that is changed has 253 characters and grows to 255.
    if (strName.GetLength() > 0 && strName[0] != '-' && strName.GetLength() < 254)
        return "- " + strName;
    return strName;
}

// The common test for the OTASP and voice-mail numbers: 20 characters pass, 21 do not, and an
// empty text counts as no number. The overrides of the connection dial strings do not go through
// it, so this length limit does not apply to them.
BOOL IsShortDialString(const CString& strText)
{
    return !strText.IsEmpty() && strText.GetLength() <= kMaxShortDialString &&
           CUtility::IsValidDialString(strText, FALSE);
}

// Reduces the masked value to 0 or 1. Without this, bit 0x80 would be stored as 128, and a
// comparison with 1 would fail.
BYTE Bit(WORD wMask, WORD wBit)
{
    return (wMask & wBit) ? 1 : 0;
}

// The per-user DWORD overrides of single carrier flags.
struct FlagOverride {
    LPCSTR pszName;
    // A pointer to the member rather than to a variable, so that one constant table serves the
    // loop in ReadGuiSettings.
    BYTE PriValues::*pFlag;
    LPCSTR pszLogText;
    int nLevel;
};

// Applied after the modem's GUI mask has been read, so an entry here wins over the carrier's bit.
const FlagOverride kGuiOverrides[] = {
    {"Enable logos", &PriValues::m_bLogos, "Enable logo branding reg override exists: %i", kError},
    {"Enable textbranding", &PriValues::m_bTextBranding, "Enable text branding reg override exists: %i", kError},
    {"Enable dormancy", &PriValues::m_bDormancy, "Enable dormancy reg override exists: %i", kError},
    {"Enable callguard", &PriValues::m_bCallGuard, "Enable call guard reg override exists: %i", kError},
    {"Enable voice warning", &PriValues::m_bVoiceWarning, "Enable Voice Call warning reg override exists: %i",
     kError},
};

// The machine-wide carrier values under HKEY_LOCAL_MACHINE <base>\PRI.
const struct {
    LPCSTR pszName;
    // LoadPri writes through this pointer only when the value exists, so each missing one keeps
    // what the earlier steps set.
    int PriValues::*pnField;
} kMachineValues[] = {
    {"Method 1x", &PriValues::m_nMethod1x},
    {"Method QNC", &PriValues::m_nMethodQnc},
    {"Method HRAS", &PriValues::m_nMethodHras},
    {"Interim Email Soln", &PriValues::m_nInterimEmailSoln},
    {"MIP CFG", &PriValues::m_nMipCfg},
    {"HW Flow", &PriValues::m_nHwFlow},
    {"DHCP", &PriValues::m_nDhcp},
};
const char kUpdateUrl[] = "Update URL";
// The machine's switch for the update programs offered at session open.
const char kUpdateTool[] = "Update Tool";
// Without the terminator; LoadPri makes its buffer one byte larger.
const int kUpdateUrlCapacity = 255;

// The time-out for the calls that follow the program's setting instead of kPriTimeout. The 1000
// serves when there is no application data object.
DWORD ApiTimeout()
{
    return g_pAppData ? g_pAppData->m_nApiTimeout : 1000;
}

}  // namespace

// Runs in the constructor and again at the start of LoadPriFromModem, so that values of the modem
// read before do not remain when the next one fails to answer. A field added to PriValues that the
// modem may set needs its default here for the same reason.
void CPreferences::SetPriDefaults()
{
    int nOs = CUtility::GetOsCode();
    BOOL bWin98OrMe = nOs == 98 || nOs == 99;
    PriValues& p = m_pri;

    p.m_strSpare1.Empty();
    p.m_str1xEntryName.LoadString(IDS_PRI_1X_ENTRY_NAME);
    p.m_strQncEntryName = "ZJ Quick Net Connect";
    p.m_strSpare2.Empty();
    p.m_strSpare3.Empty();
    p.m_str1xConnectoid.LoadString(IDS_PRI_1X_CONNECTOID);
    p.m_strQncConnectoid.LoadString(IDS_PRI_QNC_CONNECTOID);
    p.m_str1xDialString = "#19788";
    p.m_strQncDialString = "#762";
    p.m_strDialString3 = "#777";
    p.m_strUpdateUrl.Empty();
    p.m_nMaxMoSmsLen = 160;
    p.m_nInterimEmailSoln = 1;
    p.m_nEmailMessaging = 1;
    // The 1x and QNC methods belong to the session open, except on 98/Me.
    if (bWin98OrMe)
        p.m_nMethodQnc = 0;
    // The opposite of the QNC method above: on 98/Me this method is on and QNC off, elsewhere this
    // one is off and the QNC method is left alone.
    p.m_nMethodHras = bWin98OrMe ? 1 : 0;
    p.m_nMipCfg = 0;
    p.m_nHwFlow = 0;
    p.m_nDhcp = 0;

    p.m_bBranding = 0;
    p.m_bCreate1x = 1;
    p.m_bCreateQnc = 0;
    p.m_bDataWarn1x = 1;
    p.m_bSignalActivity = 0;
    p.m_bWebUpdate = 0;
    p.m_bCompressionClient = 0;
    p.m_bCallGuard = 0;
    p.m_bCallLog = 0;
    p.m_bCarrierOpt2 = 0;
    p.m_bCarrierOpt3 = 0;
    p.m_bDmu = 0;
    p.m_bKnownCarrier = 0;
    p.m_bCarrierOpt4 = 0;
    p.m_bCarrierOpt5 = 0;
    p.m_bCarrierOpt6 = 1;
    p.m_bCarrierOpt7 = 0;
    p.m_bHtmlHelp = 1;
    p.m_bCarrierOpt8 = 0;
    // This and the next flag start as 1, but ReadCarrierId clears both and sets them again only
    // for carrier 2. The 1 thus holds only until the modem is first read.
    p.m_bDataProvisioning = 1;
    p.m_bRemoteAccess = 1;
    p.m_bMobileIp = 0;
    p.m_bMoSms = 1;
    p.m_bPhoneBook = 1;
    p.m_bDataWarnQnc = 0;
    p.m_bCarrierOpt9 = 1;
    p.m_bCarrierOpt10 = 1;
    p.m_bSpeedDial = 0;
    p.m_bDataOptimizer = 0;
    p.m_bCarrierOpt12 = 1;
    p.m_bContactsLabel = 0;
    p.m_bCarrierOpt14 = 0;
    // On only for the OS codes 5 and 51. Later steps can only clear it: ApplyServiceOverrides when
    // 1x data is off, SettleUserValues when the 1x method is 0 and the code is not 51.
    p.m_bMsBindings = nOs == 5 || nOs == 51 ? 1 : 0;
    p.m_bTamselConnection = 0;
    p.m_bLogos = 1;
    p.m_bTextBranding = 1;
    p.m_bVoice = 1;
    p.m_b1xData = 1;
    p.m_bIs95Data = 1;
    p.m_bGuiOption7 = 1;
    p.m_bFax = 0;
    p.m_bCallTimers = 1;
    p.m_bEri = 1;
    p.m_bUpdateTool = 0;
    p.m_bSingleNam = 0;
    // In this default bit 0x20, the SID page, is set and bit 0x40, the QNC page, is clear.
    // ReadActivationMask changes just these two bits when the modem cannot give the whole mask.
    p.m_wActivationMask = 0x331;
    p.m_strOtaspDialString = "*228";
    p.m_strSipUserIdFormat.Empty();
    p.m_strVoiceMailDialString.Empty();
    p.m_bAutoConnectAllowed = 0;
    p.m_bDormancy = 1;
    p.m_nMdnMinLen = 10;
    p.m_nMdnMaxLen = 10;
    p.m_bVoiceWarning = 0;
    p.m_bGuiOption6 = 0;
    // Stands for an unknown carrier, and ReadCarrierId puts it back when the modem does not
    // answer.
    p.m_nCarrierId = -1;
}

// Reads HKEY_LOCAL_MACHINE through a helper of its own, since m_pReg is opened on the current
// user. It is called twice: by Load at start-up, and at the end of LoadPriFromModem, whose reset
// would otherwise lose these values. Coming last there, a stored "MIP CFG" of 0 wins over the 1
// that ReadMobileIp may have set.
BOOL CPreferences::LoadPri()
{
    CRegHelper machine(0);
    CString key = GetGroupKey(kRegPri);
    for (const auto& value : kMachineValues) {
        DWORD dw;
        if (machine.GetDword(key, value.pszName, &dw))
            m_pri.*value.pnField = static_cast<int>(dw);
    }
    // Any number except 0 switches the flag on; a missing value leaves it as it was.
    DWORD dwUpdateTool;
    if (machine.GetDword(key, kUpdateTool, &dwUpdateTool))
        m_pri.m_bUpdateTool = dwUpdateTool != 0 ? 1 : 0;
    // The URL field is replaced only when the read succeeds, so without a stored URL it stays
    // empty after SetPriDefaults.
    std::vector<char> url(kUpdateUrlCapacity + 1);
    if (machine.GetString(key, kUpdateUrl, url.data(), static_cast<DWORD>(url.size())))
        m_pri.m_strUpdateUrl = url.data();
    return TRUE;
}

// Starts from the defaults and lets each step overwrite what it can read, so a step that fails is
// logged and leaves its default. Load must have run before, because the steps change m_user and
// tell by its empty or -1 marks what the user has not stored. The steps depend on one another and
// cannot be reordered freely.
BOOL CPreferences::LoadPriFromModem()
{
    SetPriDefaults();
    PRI_LOG("Loading PRI values from mdm", kMedium);
    // Comes first because it decides whether BindRemoteAccess runs, and because the default it
    // sets for auto-connect may be replaced by the steps after it.
    ReadCarrierId();
    ReadActivationMask();
    ReadSipUserIdFormat();
    ReadConnection(s_1xTexts, m_pri.m_str1xDialString, m_pri.m_str1xConnectoid, m_pri.m_str1xEntryName);
    // A default connection that is already set is kept. An empty one takes the 1x entry name, and
    // only now, once the modem's name and a "1x name" override have been applied.
    if (m_global.m_strDefaultConn.IsEmpty())
        m_global.m_strDefaultConn = m_pri.m_str1xEntryName;
    ReadConnection(s_qncTexts, m_pri.m_strQncDialString, m_pri.m_strQncConnectoid, m_pri.m_strQncEntryName);
    ReadCreateQnc();
    ReadDataWarnings();
    ReadGuiSettings();
    ReadVoiceDataMask();
    // Must follow the steps that read the flags it clears. If it ran earlier, ReadCreateQnc could
    // switch a QNC connection on again although IS-95 data is off.
    ApplyServiceOverrides();
    ReadSmsAndMdnLimits();
    ReadOtaspDialString();
    ReadVoiceMailDialString();
    ApplyFlagOverride("Enable tamsel connection", m_pri.m_bTamselConnection,
                      "Enable Tamsel OS Connection reg override exists: %i", kLow);
    // True only for carrier 2, since ReadCarrierId has cleared the flag for the others.
    if (m_pri.m_bRemoteAccess)
        BindRemoteAccess();
    ReadMobileIp();
    // Waits until the steps that may change m_defaults are done, then fills the open user values
    // from it. The save that follows therefore writes real settings and not the marks. From then
    // on they count as stored, and a changed carrier default no longer reaches this user.
    SettleUserValues();
    SaveUserPrefs();
    LoadPri();
    return TRUE;
}

void CPreferences::ReadCarrierId()
{
    // Cleared before the call, so that without an answer from the modem no carrier's special
    // features stay on.
    m_pri.m_bDataProvisioning = 0;
    m_pri.m_bRemoteAccess = 0;
    m_pri.m_bKnownCarrier = 0;
    LONG nId = -1;
    if (VyxGetCarrierID(&nId, ApiTimeout()) != 0) {
        m_pri.m_nCarrierId = -1;
        return;
    }
    m_pri.m_nCarrierId = nId;
    // Carrier 5 changes only the default for auto-connect; a choice the user has stored is kept.
    // Other carriers apart from 2 have their number recorded and m_bKnownCarrier left at 0.
    if (nId == 5) {
        m_defaults.m_strAutoConnect = kFalse;
        m_pri.m_bKnownCarrier = 1;
    } else if (nId == 2) {
        m_pri.m_bDataProvisioning = 1;
        m_pri.m_bRemoteAccess = 1;
        m_pri.m_bKnownCarrier = 1;
    }
}

// Prefers the whole mask and asks for the two prompts only when that call fails. A prompt whose
// read fails as well leaves its bit at the default.
void CPreferences::ReadActivationMask()
{
    WORD wValue;
    if (ReadPriWord(VyxPriGetActivationMask, "Get VyxPriGetActivationMask: %i", kLow,
                    "VyxPriGetActivationMask failed(%u)", wValue)) {
        m_pri.m_wActivationMask = wValue;
        return;
    }
    // Without the mask, the two prompts give its SID and QNC page bits.
    if (ReadPriWord(VyxPriGetSidActivPrompt, "Get VyxPriGetSidActivPrompt: %i", kLow, "GetSidPrompt failed(%u)",
                    wValue))
        m_pri.m_wActivationMask = wValue == 1 ? (m_pri.m_wActivationMask | 0x20) : (m_pri.m_wActivationMask & ~0x20);
    // Works on the mask as the SID prompt left it. Starting from 0x331, a QNC prompt of 1 gives
    // 0x371; had the SID prompt been 0 before, the mask would be 0x311 and become 0x351. Any
    // answer other than 1 clears the bit.
    if (ReadPriWord(VyxPriGetQncActivPrompt, "Get VyxPriGetQncActivPrompt: %i", kLow, "GetQNCPrompt failed(%u)",
                    wValue))
        m_pri.m_wActivationMask = wValue == 1 ? (m_pri.m_wActivationMask | 0x40) : (m_pri.m_wActivationMask & ~0x40);
}

// A text that was read is taken even when empty; a failed read leaves the field empty from the
// defaults.
void CPreferences::ReadSipUserIdFormat()
{
    CString text;
    if (ReadPriText(VyxPriGetSIPUserIDFormat, 72, "VyxPriGetSIPUserIDFormat: ", kMedium,
                    "VyxPriGetSIPUserIDFormat Failed: %i", TRUE, text))
        m_pri.m_strSipUserIdFormat = text;
}

// What the modem and the user's overrides give for one of the two
// connections, and how each is logged.
struct CPreferences::ConnectionTexts {
    // Holds the two library calls and their log texts, so that one ReadConnection serves both
    // connections and they are treated alike.
    TextRead readDialString;
    LPCSTR pszDialStringRead;
    LPCSTR pszDialStringFailed;
    LPCSTR pszDialStringOverride;
    LPCSTR pszDialStringOverrideLog;
    TextRead readName;
    LPCSTR pszNameRead;
    LPCSTR pszNameFailed;
    LPCSTR pszNameOverride;
    LPCSTR pszNameOverrideLog;
};

// The values are matched to the struct by position. Most are plain strings, so two of them swapped
// would still compile and would then log under the wrong text or look for the wrong registry
// value.
const CPreferences::ConnectionTexts CPreferences::s_1xTexts = {
    VyxPstGetPktCallDialString, "VyxPstGetPktCallDialString ", "VyxPstGetPktCallDialString failed (%i)",
    "1x dialstring", "1x dialstring reg override exists: ",
    VyxPriGetConnectoidName1x, "1Xname ", "Get 1Xname failed: %i",
    "1x name", "1x connectoid name reg override exists: ",
};

const CPreferences::ConnectionTexts CPreferences::s_qncTexts = {
    VyxPstGetQncDialString, "VyxPstGetQncDialString ", "VyxPstGetQncDialString failed (%i)",
    "qnc dialstring", "QNC dialstring reg override exists: ",
    VyxPriGetConnectoidNameQnc, "QNCname ", "Get QNCname failed: %i",
    "qnc name", "QNC connectoid name reg override exists: ",
};

// Overrides are applied whether or not the modem answered, so they also replace the built-in
// defaults. If the modem gives "Foo", the connectoid is "Foo" and the entry name "ZJ - Foo". If
// the user's override is "Bar", they become "Bar" and "- Bar", without the product's prefix.
void CPreferences::ReadConnection(const ConnectionTexts& texts, CString& strDialString, CString& strConnectoid,
                                  CString& strEntryName)
{
    // The modem's dial string and name, each followed by the user's
    // override; the modem's own name is shown with the product's "ZJ ".
    CString text;
    if (ReadPriText(texts.readDialString, 32, texts.pszDialStringRead, kMedium, texts.pszDialStringFailed, FALSE,
                    text))
        strDialString = text;
    ApplyDialStringOverride(texts.pszDialStringOverride, texts.pszDialStringOverrideLog, strDialString);

    // An empty name counts as none: the connectoid and the entry name then both keep their
    // defaults, so the two never come from different sources here.
    if (ReadPriText(texts.readName, 30, texts.pszNameRead, kMedium, texts.pszNameFailed, FALSE, text) &&
        !text.IsEmpty()) {
        strConnectoid = text;
        strEntryName = "ZJ " + Dashed(text);
    }
    ApplyNameOverride(texts.pszNameOverride, texts.pszNameOverrideLog, strConnectoid, strEntryName);
}

// Only the answer 1 switches the connection on. It may still be switched off by
// ApplyServiceOverrides when IS-95 data is not available.
void CPreferences::ReadCreateQnc()
{
    WORD wValue;
    if (ReadPriWord(VyxPriGetCreateQnc, "PriGetCreateQnc(%i)", kMedium, "PriGetCreateQnc failed (%i)", wValue))
        m_pri.m_bCreateQnc = wValue == 1 ? 1 : 0;
}

// A mask of 0x02 turns the 1x warning off and the QNC warning on. If the read fails, the defaults
// hold, which are 1 for 1x and 0 for QNC.
void CPreferences::ReadDataWarnings()
{
    WORD wValue;
    if (ReadPriWord(VyxPriGetDataWarningMask, "Get VyxPriGetDataWarningMask: %i", kLow,
                    "VyxPriGetDataWarningMask Failed: %i", wValue)) {
        m_pri.m_bDataWarn1x = Bit(wValue, 0x01);
        m_pri.m_bDataWarnQnc = Bit(wValue, 0x02);
    }
    // A warning the carrier has switched off is cleared for the user and in the defaults, so the
    // options dialog cannot bring it back through GetDefaults. SaveUserPrefs later stores the 0
    // over the user's earlier choice. When the carrier allows the warning, the user's setting is
    // not touched.
    if (!m_pri.m_bDataWarn1x)
        m_user.m_nWarn1xRttUse = m_defaults.m_nWarn1xRttUse = 0;
    if (!m_pri.m_bDataWarnQnc)
        m_user.m_nWarnQncUse = m_defaults.m_nWarnQncUse = 0;
}

// Splits one mask into seven flags; 0x05, for instance, turns on logos and dormancy and turns off
// the other five.
void CPreferences::ReadGuiSettings()
{
    WORD wValue;
    if (ReadPriWord(VyxPriGetGUISettings, "Get VyxPriGetGUISettings: %i", kLow,
                    "Get VyxPriGetGUISettings failed: %i", wValue)) {
        m_pri.m_bLogos = Bit(wValue, 0x01);
        m_pri.m_bTextBranding = Bit(wValue, 0x02);
        m_pri.m_bDormancy = Bit(wValue, 0x04);
        m_pri.m_bCallGuard = Bit(wValue, 0x08);
        m_pri.m_bVoiceWarning = Bit(wValue, 0x10);
        m_pri.m_bGuiOption6 = Bit(wValue, 0x20);
        m_pri.m_bGuiOption7 = Bit(wValue, 0x40);
    }
    // Outside the test above, so the user's overrides also work on the defaults when the modem's
    // mask could not be read.
    for (const FlagOverride& flag : kGuiOverrides)
        ApplyFlagOverride(flag.pszName, m_pri.*flag.pFlag, flag.pszLogText, flag.nLevel);

    // A separate carrier value without an override. ApplyServiceOverrides clears it again when 1x
    // data is off.
    if (ReadPriWord(VyxPriGetEnableDmu, "Get VyxPriGetEnableDmu: %i", kLow, "Get VyxPriGetEnableDmu failed: %i",
                    wValue))
        m_pri.m_bDmu = wValue == 1 ? 1 : 0;
}

// If the mask cannot be read, nothing here changes: voice and both data services stay on from the
// defaults, and the switch mode is not asked for.
void CPreferences::ReadVoiceDataMask()
{
    WORD wValue;
    if (!ReadPriWord(VyxPriGetVoiceDataMask, "Get VyxPriGetVoiceDataMask: %i", kLow,
                     "Get VyxPriGetVoiceDataMask failed: %i", wValue))
        return;
    m_pri.m_b1xData = Bit(wValue, kVd1xData);
    m_pri.m_bIs95Data = Bit(wValue, kVdIs95Data);
    // Without the bit the user's setting is forced to "FALSE", even if "TRUE" was stored. With it,
    // the setting is left for the user or, when none is stored, for SettleUserValues.
    if (wValue & kVdAutoConnect)
        m_pri.m_bAutoConnectAllowed = 1;
    else
        m_user.m_strAutoConnect = kFalse;
    // As a network or LAN device the modem makes its own connections.
    DWORD dwMode = 0;
    // The mode is looked at only when the call succeeded. Unlike the branch above, this one
    // changes the default and not a stored setting.
    if (VyxGetSwitchMode(&dwMode) == 0 && (dwMode == 3 || dwMode == 4)) {
        m_pri.m_bAutoConnectAllowed = 0;
        m_defaults.m_strAutoConnect = kFalse;
    }
    m_pri.m_bVoice = Bit(wValue, kVdVoice);
}

// Handles 1x data, IS-95 data and voice in the same way: first the user's override, then the flags
// that make no sense without the service. The override comes first because it can turn a service
// either way, and the dependent flags must follow the final state.
void CPreferences::ApplyServiceOverrides()
{
    ApplyFlagOverride("Enable 1x", m_pri.m_b1xData, "Enable 1x data reg override exists: %i", kLow);
    if (!m_pri.m_b1xData) {
        m_pri.m_bDataProvisioning = 0;
        m_pri.m_bCreate1x = 0;
        m_pri.m_bMobileIp = 0;
        m_pri.m_bDmu = 0;
        m_pri.m_bDataWarn1x = 0;
        m_pri.m_bAutoConnectAllowed = 0;
        m_pri.m_bMsBindings = 0;
        m_user.m_nWarn1xRttUse = m_defaults.m_nWarn1xRttUse = 0;
        // Both copies are set, so that neither SettleUserValues nor the options dialog can return
        // to "TRUE" from the defaults.
        m_user.m_strAutoConnect = m_defaults.m_strAutoConnect = kFalse;
    }

    ApplyFlagOverride("Enable IS95", m_pri.m_bIs95Data, "Enable IS95 data reg override exists: %i", kLow);
    if (!m_pri.m_bIs95Data) {
        m_pri.m_bCreateQnc = 0;
        m_pri.m_bDataWarnQnc = 0;
        m_pri.m_bIs95Option = 0;
        m_user.m_nWarnQncUse = m_defaults.m_nWarnQncUse = 0;
    } else {
        // Set in both branches because SetPriDefaults gives this field no value; here it always
        // follows m_bIs95Data.
        m_pri.m_bIs95Option = 1;
    }

    ApplyFlagOverride("Enable Voice", m_pri.m_bVoice, "Enable Voice reg override exists: %i", kLow);
    // m_bVoice is also what GetDefaults looks at when it chooses the default for "Ans Call".
    if (!m_pri.m_bVoice) {
        m_pri.m_bSpeedDial = 0;
        m_pri.m_bVoiceWarning = 0;
    }
}

void CPreferences::ReadSmsAndMdnLimits()
{
    WORD wValue;
    if (ReadPriWord(VyxPriGetSMSMask, "Get VyxPriGetSMSMask: %i", kLow, "Get VyxPriGetSMSMask failed: %i", wValue))
        m_pri.m_bMoSms = Bit(wValue, 0x02);

    wValue = 0;
    // Not read through ReadPriWord, because a length of 0 must be refused even when the call
    // succeeds. The default of 160 then stays, and the message below shows the result code 0.
    VYX_RCODE rc = VyxPriGetMaxMosmsLen(&wValue, kPriTimeout);
    if (rc == 0 && wValue > 0) {
        m_pri.m_nMaxMoSmsLen = wValue;
        PRI_LOG("Get VyxPriGetMaxMosmsLen: %i", kLow, wValue);
    } else {
        PRI_LOG("Get VyxPriGetMaxMosmsLen failed: %i", kError, static_cast<int>(rc));
    }
    // Comes after the SMS mask, so the user's value wins over the carrier's.
    ApplyFlagOverride("Enable MOSMS", m_pri.m_bMoSms, "Enable MO-SMS reg override exists: %i", kError);

    WORD wMin = 0, wMax = 0;
    rc = VyxPriGetMDNLength(&wMin, &wMax, kPriTimeout);
    // The pair is taken or refused as a whole. 7 and 10 are accepted, as are 0 and 10, while 10
    // and 7 or 0 and 0 leave both limits at the default of 10.
    if (rc == 0 && wMax >= wMin && wMax > 0) {
        m_pri.m_nMdnMinLen = wMin;
        m_pri.m_nMdnMaxLen = wMax;
        PRI_LOG("Get VyxPriGetMDNLength min: %i max: %i", kLow, wMin, wMax);
    } else {
        PRI_LOG("Get VyxPriGetMDNLength failed: %i", kError, static_cast<int>(rc));
    }
}

// A failed read and a refused number have the same effect: "*228" from the defaults stays. There
// is no override for this number.
void CPreferences::ReadOtaspDialString()
{
    CString text;
    if (!ReadPriText(VyxPriGetOTASPDialstring, kShortDialStringBuffer, "VyxPriGetOTASPDialstring: ", kLow,
                     "VyxPriGetOTASPDialstring Failed: %i", TRUE, text))
        return;
    if (IsShortDialString(text))
        m_pri.m_strOtaspDialString = text;
    else
        PRI_LOG("Invalid DTMF string", kMedium);
}

void CPreferences::ReadVoiceMailDialString()
{
    // The modem's number may hold the own number as "&m"; the user's
    // override is taken as it stands. Whatever is refused falls back on
    // the last number the carrier gave.
    CString text;
    if (ReadPriText(VyxPriGetVoicemailDialstring, kShortDialStringBuffer, "VyxPriGetVoicemailDialstring: ", kLow,
                    "VyxPriGetVoicemailDialstring Failed: %i", TRUE, text)) {
        CString expanded;
        // The test comes after the expansion, because that can lengthen the number: with an own
        // number of 10 digits, "*86&m" grows from 5 characters to 13, and it is the result that
        // must not exceed 20.
        if (CUtility::ExpandOwnNumber(text, expanded, "") && IsShortDialString(expanded)) {
            m_pri.m_strVoiceMailDialString = expanded;
        } else {
            PRI_LOG(Joined("Invalid VoicemailDialstring: ", text), kMedium);
            m_pri.m_strVoiceMailDialString = m_defaults.m_strVoiceMail;
        }
    } else {
        // m_defaults keeps its number from one call of LoadPriFromModem to the next, since
        // SetPriDefaults resets only m_pri. In the first session of a run it is still empty.
        m_pri.m_strVoiceMailDialString = m_defaults.m_strVoiceMail;
    }

    CString value;
    if (ReadTextOverride("voicemail override", value)) {
        PRI_LOG(Joined("VoicemailDialstring reg override exists: ", value), kLow);
        if (IsShortDialString(value)) {
            m_pri.m_strVoiceMailDialString = value;
        } else {
            PRI_LOG(Joined("Invalid VoicemailDialstring: ", value), kMedium);
            m_pri.m_strVoiceMailDialString = m_defaults.m_strVoiceMail;
        }
    }
    // Kept for the options dialog and as the fallback for the next session. The user's own number
    // is filled in only when it is empty, so one that was typed in is not replaced by the
    // carrier's.
    m_defaults.m_strVoiceMail = m_pri.m_strVoiceMailDialString;
    if (m_user.m_strVoiceMail.IsEmpty())
        m_user.m_strVoiceMail = m_pri.m_strVoiceMailDialString;
}

// Lets the library decide what the voice/data mask and the switch mode had settled for
// auto-connect, which is why it runs after them. Without the application data object, or when Init
// fails, those earlier settings stand.
void CPreferences::BindRemoteAccess()
{
    if (!g_pAppData)
        return;
    CYmrDll& ymr = g_pAppData->m_Ymr;
    if (!ymr.InitDll())
        PRI_LOG("m_Ymr.InitDll() Failed.", kHigh);
    if (!ymr.Init(NULL, 0)) {
        g_pAppData->m_bYmrReady = 0;
        CUtility::LogMessage("Ymr_Init() failed.", kYmrLogSource, kHigh, __LINE__);
        return;
    }
    // Follows the result of Init alone. The destructor calls Close only when this is set.
    g_pAppData->m_bYmrReady = 1;

    // When enabled, only the default changes, so a stored choice of the user is kept. When
    // disabled, the user's setting is forced to "FALSE", stored or not.
    if (ymr.IsAutoConnectEnabled() == 1) {
        m_pri.m_bAutoConnectAllowed = 1;
        m_defaults.m_strAutoConnect = ymr.IsAutoConnectDefaultON() == 1 ? kTrue : kFalse;
    } else {
        m_pri.m_bAutoConnectAllowed = 0;
        m_user.m_strAutoConnect = kFalse;
    }
    // Runs after ReadConnection and so replaces the modem's 1x names and the user's "1x name"
    // override as well. The method 0 set here also makes SettleUserValues clear m_bMsBindings,
    // except for OS code 51.
    if (ymr.GetYmrMode() != 0) {
        m_pri.m_str1xEntryName.LoadString(IDS_PRI_YMR_ENTRY_NAME);
        m_pri.m_str1xConnectoid.LoadString(IDS_PRI_YMR_CONNECTOID);
        m_pri.m_bCarrierOpt7 = 0;
        m_pri.m_bDataProvisioning = 0;
        m_pri.m_nMethod1x = 0;
    }
    m_pri.m_bCompressionClient = ymr.IsInstallBMEnabled() != 0 ? 1 : 0;
    // The sense is reversed: the library says whether the bindings are enabled, the field whether
    // they are disabled. An answer of 0 thus gives the default 1.
    m_defaults.m_nDisableMsBindings = ymr.IsMSBindingsEnabled() == 0 ? 1 : 0;
}

// Waits up to twice the usual time-out. The values 1 and 2 switch mobile IP on; another value is
// only logged and leaves both fields as they were.
void CPreferences::ReadMobileIp()
{
    WORD wValue = 0;
    VYX_RCODE rc = VyxPstGetDsQcMip(&wValue, 2 * ApiTimeout());
    if (rc != 0) {
        PRI_LOG("Get DsQcMip failed! (%i)", kError, static_cast<int>(rc));
        return;
    }
    if (wValue == 1 || wValue == 2) {
        m_pri.m_bMobileIp = 1;
        m_pri.m_nMipCfg = 1;
    }
    PRI_LOG("VyxPstGetDsQcMip(): %i", kLow, wValue);
}

// Replaces only the marks set by LoadUserPrefs. A stored "TRUE" stays although the default is
// "FALSE", unless an earlier step has already forced it off. An "AutoConnect" stored as empty text
// counts as not stored and takes the default.
void CPreferences::SettleUserValues()
{
    if (m_user.m_strAutoConnect.IsEmpty())
        m_user.m_strAutoConnect = m_defaults.m_strAutoConnect;
    if (m_user.m_nDisableMsBindings == -1)
        m_user.m_nDisableMsBindings = m_defaults.m_nDisableMsBindings;
    // Needs the 1x method as BindRemoteAccess left it, so it cannot move before that step.
    if (m_pri.m_nMethod1x == 0 && CUtility::GetOsCode() != 51)
        m_pri.m_bMsBindings = 0;
}

// Reads below \Global of the current user. FALSE means that there is no override and strValue is
// unchanged; the callers test for an empty text themselves.
BOOL CPreferences::ReadTextOverride(LPCSTR lpszName, CString& strValue)
{
    return ReadText(GetGroupKey(kRegGlobal), lpszName, strValue, kOverrideCapacity);
}

// Only the low 16 bits count, and only 0 and 1 are accepted. A stored 2 is logged but leaves the
// flag as it was, while 0x10001 has the low half 1 and turns it on. The log shows the full stored
// number.
void CPreferences::ApplyFlagOverride(LPCSTR lpszName, BYTE& bFlag, LPCSTR lpszLogText, int nLevel)
{
    int nValue;
    if (!ReadInt(GetGroupKey(kRegGlobal), lpszName, nValue))
        return;
    PRI_LOG(lpszLogText, nLevel, nValue);
    WORD wValue = static_cast<WORD>(nValue & 0xFFFF);
    if (wValue == 1)
        bFlag = 1;
    else if (wValue == 0)
        bFlag = 0;
}

// An empty override is logged and then ignored, because a connection must not lose its name.
// Otherwise both names are set from the same text, the entry name with its leading dash.
void CPreferences::ApplyNameOverride(LPCSTR lpszName, LPCSTR lpszLogText, CString& strConnectoid,
                                     CString& strEntryName)
{
    CString value;
    if (!ReadTextOverride(lpszName, value))
        return;
    PRI_LOG(Joined(lpszLogText, value), kError);
    if (value.IsEmpty())
        return;
    strConnectoid = value;
    strEntryName = Dashed(value);
}

// A refused override leaves the modem's dial string, or the default, in place. The length is
// limited only by kOverrideCapacity, so up to 80 characters can be taken.
void CPreferences::ApplyDialStringOverride(LPCSTR lpszName, LPCSTR lpszLogText, CString& strDialString)
{
    CString value;
    if (!ReadTextOverride(lpszName, value))
        return;
    PRI_LOG(Joined(lpszLogText, value), kError);
    // Dialled as it stands: only digits, "#" and "*" are taken.
    if (value.IsEmpty() || !CUtility::IsValidDialString(value, FALSE)) {
        PRI_LOG("Invalid DTMF string", kMedium);
        return;
    }
    strDialString = value;
}
