// The user's preferences, the program's global values and the carrier
// values, kept in the registry below the base key. One instance lives in
// the application data object; other parts read its fields directly.
#pragma once

#include <afxwin.h>

class CRegHelper;

struct GlobalPrefs {
    // "log": 1 when the value reads as 1; the log file is kept only then.
    BYTE m_bLog;
};

struct PriValues {
    BYTE m_bRemoteAccess;
    BYTE m_bLogos;
    BYTE m_bTextBranding;
};

class CPreferences : public CWnd {
public:
    CPreferences();
    virtual ~CPreferences();

    // Reads every stored value once at start-up; always TRUE.
    BOOL Load();

    GlobalPrefs m_global;
    PriValues m_pri;
    CRegHelper* m_pReg;
};
