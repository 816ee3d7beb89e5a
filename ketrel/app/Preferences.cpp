// The preferences: for now the base key and the "log" switch that the log
// needs at start-up; the value groups join them here.
#include "Preferences.h"

#include <new>

#include "AppData.h"
#include "RegHelper.h"

CPreferences::CPreferences() : m_pReg(new (std::nothrow) CRegHelper(1))
{
    m_global.m_bLog = 0;
    m_pri.m_bRemoteAccess = 1;
    m_pri.m_bLogos = 1;
    m_pri.m_bTextBranding = 1;
}

CPreferences::~CPreferences()
{
    delete m_pReg;
    m_pReg = NULL;
}

BOOL CPreferences::Load()
{
    CString base = "Software\\Corvane Inc\\ZJ Vesta\\Generic\\Ketrel";
    if (g_pAppData)
        g_pAppData->m_strRegBase = base;
    DWORD value;
    if (m_pReg)
        m_global.m_bLog = m_pReg->GetDword(base + "\\Global", "log", &value) && value == 1 ? 1 : 0;
    return TRUE;
}
