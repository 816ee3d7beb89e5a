// Help: HTML Help topics from "Ketrel.chm", WinHelp pop-ups from
// "Ketrel.hlp", both in the program folder, and the table that maps a
// dialog to its topic.
#include "Utility.h"

#include <htmlhelp.h>

#include "AppData.h"
#include "AppMainWindow.h"

namespace {

// One row ties a dialog's resource ID to a help topic number. Each text must fit in 31 characters
// plus its terminator, or the table does not compile.
struct HelpMapRow {
    UINT nDialogId;  // 0 never matches
    char szTag[32];
    UINT nTopicId;
    char szTopic[32];
};

// MapHelpId scans this from the top and the first match wins, so a dialog ID belongs in one row
// only. Several dialogs may share a topic. The topic numbers have to agree with the context map
// compiled into the help file.
const HelpMapRow kHelpMap[] = {
    {102, "main", 100, "H_MainScreen_Index"},
    {255, "data", 101, "H_MainScreen_Data"},
    {254, "voice", 102, "H_MainScreen_Voice"},
    {100, "about", 110, "H_Ketrel_About"},
    {235, "call_log", 120, "H_CallLog"},
    {139, "connection_manager", 130, "H_ConnMgr"},
    {138, "conn_add", 132, "H_ConnMgr_Properties"},
    {160, "phone_book", 140, "H_PhoneBk"},
    {343, "", 141, "H_PhoneBk_Contact"},
    {0, "speed_dial", 145, "H_SpeedDial"},
    {0, "add_speed", 146, "H_SpeedDial_Add"},
    {0, "options", 150, "H_Pref_Index"},
    {383, "", 151, "H_Pref_Data"},
    {164, "display", 152, "H_Pref_Display"},
    {162, "general", 153, "H_Pref_General"},
    {291, "SMS", 154, "H_Pref_Messaging"},
    {289, "security", 155, "H_Pref_Security"},
    {165, "sounds", 156, "H_Pref_Sound"},
    {270, "voice_options", 157, "H_Pref_Voice"},
    {0, "", 170, "H_ProvWiz_Index"},
    {217, "activ_wiz_select", 171, "H_ProvWiz_Options"},
    {210, "activ_wiz_1", 172, "H_ProvWiz_CallCarrier"},
    {211, "input_ESN", 173, "H_ProvWiz_Esn"},
    {213, "enter_phone", 174, "H_ProvWiz_PhoneNum"},
    {326, "enter_sid", 177, "H_ProvWiz_Sid"},
    {212, "congrat", 180, "H_ProvWiz_Complete"},
    {216, "activ_wiz_main", 181, "H_ProvWiz_Required"},
    {272, "", 170, "H_ProvWiz_Index"},
    {269, "SMS_Messaging", 190, "H_SMS_Index"},
    {133, "inbox", 191, "H_SMS_Inbox"},
    {290, "outbox", 192, "H_SMS_Outbox"},
    {0, "message", 193, "H_SMS_Compose"},
    {0, "add_SMS", 194, "H_SMS_Compose_AddRecip"},
    {1601, "GPS", 250, "H_Gps"},
    {1588, "ExtIo", 251, "H_ExtIo"},
    {1590, "Analog", 252, "H_Analog"},
    {1589, "Digital", 253, "H_Digital"},
    {1600, "GPSCfg", 254, "H_GpsCfg"},
    {1592, "ZJ_About", 255, "H_ZjAbout"},
    {1598, "ZJ_Advanced", 256, "H_ZjAdvanced"},
    {1599, "ZJ_Fallback", 257, "H_ZjFallback"},
    {1008, "ZJ_SetFallback", 258, "H_SetFallback"},
};

HWND HelpOwner()
{
    return IAppMainWindow::Get().GetHwnd();
}

// The name is appended with no separator, so m_strAppDir must already end in one. Before the
// application data exists the result is the bare file name.
CString HelpFile(LPCSTR lpszName)
{
    return (g_pAppData ? g_pAppData->m_strAppDir : CString()) + lpszName;
}

// HTML Help lives in hhctrl.ocx; it is loaded from the system folder only,
// never from the program's or the current folder.
HWND WINAPI SystemHtmlHelp(HWND hCaller, LPCSTR lpszFile, UINT uCommand, DWORD_PTR dwData)
{
    typedef HWND(WINAPI * HtmlHelpProc)(HWND, LPCSTR, UINT, DWORD_PTR);
    // Kept for the life of the process, and the library is never freed, so the pointer stays
    // valid. A failed load leaves it NULL and the next request tries again.
    static HtmlHelpProc s_pfnHtmlHelp = NULL;
    if (!s_pfnHtmlHelp) {
        // Help never shown has no window to close: the library stays unloaded.
        if (uCommand == HH_CLOSE_ALL)
            return NULL;
        HMODULE module = AfxLoadSystemLibrary("hhctrl.ocx");
        if (!module)
            return NULL;
        s_pfnHtmlHelp = reinterpret_cast<HtmlHelpProc>(reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpA")));
        if (!s_pfnHtmlHelp)
            return NULL;
    }
    return s_pfnHtmlHelp(hCaller, lpszFile, uCommand, dwData);
}

}  // namespace

// ShowHelpTopic, CloseHelp and ShowHelpPopup call through these two pointers, so a replacement
// must keep the exact signature and the WINAPI convention.
HWND(WINAPI* CUtility::s_pfnHtmlHelp)(HWND, LPCSTR, UINT, DWORD_PTR) = SystemHtmlHelp;
BOOL(WINAPI* CUtility::s_pfnWinHelp)(HWND, LPCSTR, UINT, ULONG_PTR) = ::WinHelpA;

// On FALSE *pdwTopicId is left untouched; ShowHelpTopic relies on that. Dialog 164, for example,
// gives topic 152.
BOOL CUtility::MapHelpId(DWORD dwDialogId, DWORD* pdwTopicId)
{
    // Zero has to be refused before the scan, or it would match the first row that has no dialog
    // ID and return topic 145.
    if (dwDialogId == 0 || !pdwTopicId)
        return FALSE;
    for (const HelpMapRow& row : kHelpMap) {
        if (row.nDialogId == dwDialogId) {
            *pdwTopicId = row.nTopicId;
            return TRUE;
        }
    }
    return FALSE;
}

// With bMap set, 255 opens topic 101, while an ID absent from the table, say 500, is passed on as
// topic 500 itself.
void CUtility::ShowHelpTopic(DWORD dwContextId, BOOL bMap)
{
    DWORD topic = dwContextId;
    if (bMap)
        MapHelpId(dwContextId, &topic);
    s_pfnHtmlHelp(HelpOwner(), HelpFile("Ketrel.chm"), HH_HELP_CONTEXT, topic);
}

// No mapping is done here: dwContextId must already be a context number of the WinHelp file.
void CUtility::ShowHelpPopup(DWORD dwContextId)
{
    s_pfnWinHelp(HelpOwner(), HelpFile("Ketrel.hlp"), HELP_CONTEXTPOPUP, dwContextId);
}

// HH_CLOSE_ALL takes neither a window nor a file. It closes HTML Help windows only, not WinHelp
// pop-ups.
void CUtility::CloseHelp()
{
    s_pfnHtmlHelp(NULL, NULL, HH_CLOSE_ALL, 0);
}
