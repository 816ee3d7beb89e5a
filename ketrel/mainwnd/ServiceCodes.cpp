/*
 * Compares typed text with codes and a password read from the registry, and hands out two further
 * settings as text. Codes go through Setting, which falls back to a built-in default whenever the
 * read fails. The configuration password goes through ReadPassword instead, which tells a missing
 * value from an unreadable one, so that only a missing one brings the default back. Nothing is
 * cached: each call reads the registry again, so a changed value counts from the next call on.
 */
#include "ServiceCodes.h"

#include "app/RegHelper.h"
#include "app/RegNames.h"
#include "app/Utility.h"

const char CServiceCodes::kFactoryDefaultsValue[] = "Service Code Defaults";
const char CServiceCodes::kSmsDebugValue[] = "Service Code SMS Debug";
const char CServiceCodes::kYmrShortcutValue[] = "Service Code Ymr";
const char CServiceCodes::kDebugSwitchValue[] = "Debug Code Switch";
const char CServiceCodes::kAdvancedItemsValue[] = "Debug Code Advanced";
const char CServiceCodes::kConfigPasswordValue[] = "Modem Configuration Password";
const char CServiceCodes::kLockRequestValue[] = "Lock Request Code";
const char CServiceCodes::kQncCredentialValue[] = "QNC Credential";

namespace {

const char kFactoryDefaultsDefault[] = "##pemkaly";
const char kSmsDebugDefault[] = "##vutqirol";
const char kYmrShortcutDefault[] = "##oz";
const char kDebugSwitchDefault[] = "##wanfy";
const char kAdvancedItemsDefault[] = "##hokrumpa";
const char kConfigPasswordDefault[] = "corvane";
const char kLockRequestDefault[] = "9999";
const char kQncCredentialDefault[] = "qnc";
// The codes and the password are at most 20 characters.
const DWORD kSettingSize = 21;

// Without the test for an empty code, an empty entry would match a setting that was read as empty.
bool Matches(const CString& strEntry, const CString& strCode)
{
    return !strCode.IsEmpty() && strEntry == strCode;
}

}  // namespace

// Leaves *pstrText untouched when the value cannot be read, which lets Setting choose the default
// by the result alone.
BOOL CServiceCodes::Read(LPCSTR lpszValue, CString* pstrText)
{
    char text[kSettingSize];
    CRegHelper reg(0);
    BOOL found = reg.GetString(CString(kRegPrefBase) + "\\" + kRegPri, lpszValue, text, sizeof text);
    if (found)
        *pstrText = text;
    // SecureZeroMemory is used because a plain memset of a buffer about to go out of scope may be
    // optimised away.
    SecureZeroMemory(text, sizeof text);
    return found;
}

// A value that reads as empty is returned empty and not replaced by the default, so an empty
// setting switches its code off.
CString CServiceCodes::Setting(LPCSTR lpszValue, LPCSTR lpszDefault)
{
    CString result;
    return Read(lpszValue, &result) ? result : CString(lpszDefault);
}

// Entry and code are both lowered, so capitals in the registry value do not matter either. If two
// settings hold the same code, the earlier row of the table wins.
CServiceCodes::Code CServiceCodes::ServiceCode(LPCSTR lpszEntry)
{
    CString entry(lpszEntry ? lpszEntry : "");
    entry.MakeLower();
    const struct {
        Code code;
        LPCSTR lpszValue;
        LPCSTR lpszDefault;
    } codes[] = {
        {CodeFactoryDefaults, kFactoryDefaultsValue, kFactoryDefaultsDefault},
        {CodeSmsDebug, kSmsDebugValue, kSmsDebugDefault},
        {CodeYmrShortcut, kYmrShortcutValue, kYmrShortcutDefault},
    };
    for (const auto& c : codes) {
        CString code = Setting(c.lpszValue, c.lpszDefault);
        code.MakeLower();
        if (Matches(entry, code))
            return c.code;
    }
    return CodeNone;
}

// The debug switch is tested first and wins if both settings hold the same text.
CServiceCodes::Code CServiceCodes::DebugCode(LPCSTR lpszText)
{
    CString text(lpszText ? lpszText : "");
    if (Matches(text, Setting(kDebugSwitchValue, kDebugSwitchDefault)))
        return CodeDebugSwitch;
    if (Matches(text, Setting(kAdvancedItemsValue, kAdvancedItemsDefault)))
        return CodeAdvancedItems;
    return CodeNone;
}

BOOL CServiceCodes::IsConfigPassword(LPCSTR lpszEntry)
{
    // The default is the plain text; a registry value is kept scrambled.
    CString password;
    switch (ReadPassword(kConfigPasswordValue, &password)) {
    case SettingAbsent:
        password = kConfigPasswordDefault;
        break;
    case SettingRead:
        // The entry is typed in plain form, so the stored text is transformed before the
        // comparison.
        password = CUtility::TransformChars(password);
        break;
    default:
        // A setting that is there but cannot be read was meant to replace
        // the default: nothing matches it.
        CUtility::LogMessage("Modem Configuration Password setting unreadable: refused", __FILE_NAME__, 3,
                             __LINE__);
        return FALSE;
    }
    BOOL bMatch = Matches(CString(lpszEntry ? lpszEntry : ""), password);
    // Wiped only after the comparison; ReleaseBuffer(0) then sets the string's length to zero.
    SecureZeroMemory(password.GetBuffer(0), password.GetLength());
    password.ReleaseBuffer(0);
    return bMatch;
}

// Writes *pstrText only when it returns SettingRead.
CServiceCodes::SettingState CServiceCodes::ReadPassword(LPCSTR lpszValue, CString* pstrText)
{
    // One byte more than a password holds, so that a longer one is seen
    // rather than cut.
    char text[kSettingSize + 1];
    CString strKey = CString(kRegPrefBase) + "\\" + kRegPri;
    CRegHelper reg(0);
    SettingState state = SettingRead;
    if (!reg.GetString(strKey, lpszValue, text, sizeof text)) {
        HKEY key;
        state = SettingAbsent;
        if (RegOpenKeyExA(reg.GetRoot(), strKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            // Asking for neither type nor data succeeds for a value of whatever type or length, so
            // success here means the value exists although GetString could not read it.
            if (RegQueryValueExA(key, lpszValue, NULL, NULL, NULL, NULL) == ERROR_SUCCESS)
                state = SettingUnreadable;
            RegCloseKey(key);
        }
    } else if (strlen(text) >= kSettingSize) {
        // The buffer has 22 bytes and so holds up to 21 characters: a length of 20 is accepted,
        // while 21 reaches kSettingSize and is refused.
        state = SettingUnreadable;
    } else {
        *pstrText = text;
    }
    SecureZeroMemory(text, sizeof text);
    return state;
}

CString CServiceCodes::LockRequestCode()
{
    return Setting(kLockRequestValue, kLockRequestDefault);
}

CString CServiceCodes::QncCredential()
{
    return Setting(kQncCredentialValue, kQncCredentialDefault);
}
