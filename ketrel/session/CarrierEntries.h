// The carrier's two modem entries by name (case ignored), and the one
// software-modem device whose entries the program never edits.
#pragma once

#include <afx.h>

#include "app/AppData.h"

inline constexpr char kSoftwareModemDevice[] = "Talvo Software Modem";

inline BOOL IsCarrierEntry(const CString& strCarrierName, LPCSTR lpszName)
{
    return lpszName && !strCarrierName.IsEmpty() && strCarrierName.CompareNoCase(lpszName) == 0;
}

inline BOOL Is1xEntry(LPCSTR lpszName)
{
    return g_pAppData && IsCarrierEntry(g_pAppData->m_prefs.m_pri.m_str1xEntryName, lpszName);
}

inline BOOL IsQncEntry(LPCSTR lpszName)
{
    return g_pAppData && IsCarrierEntry(g_pAppData->m_prefs.m_pri.m_strQncEntryName, lpszName);
}
