// The hidden codes of the main window, the Modem Configuration password,
// the lock request code and the Quick Net Connect credential of carrier 5.
// All are carrier settings of the machine (HKEY_LOCAL_MACHINE, the
// preference base followed by "\PRI"), with the values the program has
// always used as defaults; none of them is ever logged. An empty setting
// matches nothing.
#pragma once

#include <afx.h>

class CServiceCodes {
public:
    enum Code {
        CodeNone,
        // Service codes of the code prompt.
        CodeFactoryDefaults,
        CodeSmsDebug,
        CodeYmrShortcut,
        // Debug codes, also taken from the "Debug" preference at start-up.
        CodeDebugSwitch,
        CodeAdvancedItems,
    };

    // Registry value names under <base>\PRI.
    static const char kFactoryDefaultsValue[];
    static const char kSmsDebugValue[];
    static const char kYmrShortcutValue[];
    static const char kDebugSwitchValue[];
    static const char kAdvancedItemsValue[];
    static const char kConfigPasswordValue[];
    static const char kLockRequestValue[];
    static const char kQncCredentialValue[];

    // What the code prompt's entry (any case) stands for: one of the three
    // service codes, else CodeNone.
    static Code ServiceCode(LPCSTR lpszEntry);
    // A debug code, compared exactly.
    static Code DebugCode(LPCSTR lpszText);
    // The entry against the configuration password, which the registry
    // keeps scrambled; case counts.
    static BOOL IsConfigPassword(LPCSTR lpszEntry);
    static CString LockRequestCode();
    static CString QncCredential();

private:
    enum SettingState { SettingAbsent, SettingRead, SettingUnreadable };

    // A password setting: absent, read, or there but of another type or
    // longer than a password.
    static SettingState ReadPassword(LPCSTR lpszValue, CString* pstrText);
    static BOOL Read(LPCSTR lpszValue, CString* pstrText);
    static CString Setting(LPCSTR lpszValue, LPCSTR lpszDefault);
};
