// The shell is handed the record of the older 488-byte form (tool tip of
// 128 characters), which every shell since Windows 2000 reads. The record
// is built on the stack for each call.
#include "TrayIcons.h"
#include "messaging/LogList.h"

#include <shellapi.h>

#include "DisplayShared.h"
#include "DlgKetrel.h"
#include "IndicatorBar.h"
#include "SignalPanel.h"
#include "app/AppData.h"
#include "app/LogFormat.h"
#include "app/Utility.h"
#include "app/ProductInfo.h"
#include "app/UserMessages.h"
#include "messaging/SMSBox.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

// The log's source column names the class.
static const char kLogSource[] = "DlgKetrel";

#ifndef _WIN64
// The assertion stands for 32-bit builds alone, because the window and icon handles in the record
// are wider on 64-bit Windows and change its size.
static_assert(NOTIFYICONDATAA_V2_SIZE == 488, "the shell record of the 128-character tool tip");
#endif

namespace {

// Indexed by the header's Entry values, so the order here must follow them. Entry 6 doubles as the
// picture for no signal and as EntryConnectedLevel0 + 0; entries 7 to 11 are connected levels 1 to
// 5, and 12 to 16 the same levels when not connected. A row moved here alone would show the wrong
// state.
const UINT kIconResources[CTrayIcons::kIcons] = {
    IDI_TRAY_NOT_CONNECTED,   IDI_TRAY_CONNECTED,       IDI_TRAY_MISSED_CALL,     IDI_TRAY_SMS,
    IDI_TRAY_VOICE_MAIL,      IDI_TRAY_NO_SERVICE,      IDI_TRAY_SIGNAL_0,        IDI_TRAY_CONNECTED_1,
    IDI_TRAY_CONNECTED_2,     IDI_TRAY_CONNECTED_3,     IDI_TRAY_CONNECTED_4,     IDI_TRAY_CONNECTED_5,
    IDI_TRAY_NOT_CONNECTED_1, IDI_TRAY_NOT_CONNECTED_2, IDI_TRAY_NOT_CONNECTED_3, IDI_TRAY_NOT_CONNECTED_4,
    IDI_TRAY_NOT_CONNECTED_5,
};

const int kLogError = 3;

// The branding file's section and key of each entry it may replace.
struct BrandedIcon {
    int nEntry;
    const char* section;
    const char* key;
};
const char kMisc[] = "TASKBAR_ICONS_MISC";
const char kConnected[] = "TASKBAR_ICONS_CONNECTED";
const char kNotConnected[] = "TASKBAR_ICONS_NOTCONNECTED";
// The branding keys count levels from 0 and the table from 1: TaskbarConnected0 replaces level 1,
// entry 7, and TaskbarNotConnected4 replaces level 5, entry 16. Entries 0, 1 and 6 have no key, so
// they keep the program's own icons.
const BrandedIcon kBrandedIcons[] = {
    {CTrayIcons::EntryMissedCall, kMisc, "TaskMissedCall"},
    {CTrayIcons::EntrySms, kMisc, "TaskSMS"},
    {CTrayIcons::EntryVoiceMail, kMisc, "TaskVoicemail"},
    {CTrayIcons::EntryNoService, kMisc, "TaskbarNOService"},
    {CTrayIcons::EntryConnectedLevel0 + 1, kConnected, "TaskbarConnected0"},
    {CTrayIcons::EntryConnectedLevel0 + 2, kConnected, "TaskbarConnected1"},
    {CTrayIcons::EntryConnectedLevel0 + 3, kConnected, "TaskbarConnected2"},
    {CTrayIcons::EntryConnectedLevel0 + 4, kConnected, "TaskbarConnected3"},
    {CTrayIcons::EntryConnectedLevel0 + 5, kConnected, "TaskbarConnected4"},
    {CTrayIcons::EntryNotConnectedLevel0 + 1, kNotConnected, "TaskbarNotConnected0"},
    {CTrayIcons::EntryNotConnectedLevel0 + 2, kNotConnected, "TaskbarNotConnected1"},
    {CTrayIcons::EntryNotConnectedLevel0 + 3, kNotConnected, "TaskbarNotConnected2"},
    {CTrayIcons::EntryNotConnectedLevel0 + 4, kNotConnected, "TaskbarNotConnected3"},
    {CTrayIcons::EntryNotConnectedLevel0 + 5, kNotConnected, "TaskbarNotConnected4"},
};

}  // namespace

CTrayIcons::CTrayIcons() : m_bLoaded(false)
{
    for (HICON& hIcon : m_icons)
        hIcon = NULL;
    // No choice has entry -1, so the first UpdateTray after loading finds a difference and calls
    // the shell.
    m_last.nEntry = -1;
}

CTrayIcons::~CTrayIcons()
{
    // Icons read from files belong to this object. Those from LoadIconA are shared resources that
    // Windows owns and must not be destroyed, which is why the file icons have a list of their own
    // beside m_icons.
    for (HICON hIcon : m_fileIcons)
        ::DestroyIcon(hIcon);
}

void CTrayIcons::LoadTrayIcons()
{
    // The whole table is filled from the resources first, so a branding entry that is absent or
    // fails to load below still has an icon to fall back on.
    for (int i = 0; i < kIcons; i++)
        m_icons[i] = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kIconResources[i]));
    if (const BrandingConfig* pBranding = Branding()) {
        for (const BrandedIcon& branded : kBrandedIcons) {
            CString strPath = pBranding->TrayIconPath(branded.section, branded.key);
            if (strPath.IsEmpty())
                continue;
            // With a size of 0 by 0, LR_DEFAULTSIZE takes the system's standard icon dimensions
            // rather than those in the file.
            HICON hIcon = (HICON)::LoadImageA(NULL, strPath, IMAGE_ICON, 0, 0,
                                              LR_LOADFROMFILE | LR_DEFAULTSIZE | LR_CREATEDIBSECTION);
            if (!hIcon) {
                CUtility::LogMessage(CString("Unable to load icon:") + LogLiteral(strPath), kLogSource, kLogError,
                                     __LINE__);
                continue;
            }
            m_icons[branded.nEntry] = hIcon;
            // The handle sits in both places: m_icons is what gets shown, m_fileIcons is what the
            // destructor frees.
            m_fileIcons.push_back(hIcon);
        }
    }
    // UpdateTray does nothing until this is set, so a timer tick that comes before loading cannot
    // hand over an empty icon.
    m_bLoaded = true;
}

void CTrayIcons::FillTip(char* pszTip, size_t nSize, const CString& strTitle, const CString& strText)
{
    CString strTip = strTitle;
    if (!strText.IsEmpty())
        strTip += " - " + strText;
    // lstrcpynA writes at most nSize - 1 characters and then the closing zero, so a buffer of 128
    // holds 127 characters of a longer tip. The title comes first, so it is the state text that
    // loses its end.
    lstrcpynA(pszTip, strTip, (int)nSize);
}

BOOL CTrayIcons::TrayNotify(DWORD dwAction, HICON hIcon, CString strText)
{
    NOTIFYICONDATAA data;
    memset(&data, 0, sizeof data);
    // The size tells the shell which form of the record it is reading; the memset leaves the
    // fields not set here at zero.
    data.cbSize = NOTIFYICONDATAA_V2_SIZE;
    CDlgKetrel* pMain = g_pDlgKetrel;
    data.hWnd = pMain ? pMain->GetSafeHwnd() : NULL;
    // The shell knows an icon by its window and this number together, so adding, modifying and
    // deleting must all use the same pair.
    data.uID = kTrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = UM_TRAYICON;
    data.hIcon = hIcon;
    CString strTitle = g_pAppData && g_pAppData->m_pProductInfo ? g_pAppData->m_pProductInfo->GetWindowTitle()
                                                                : CString();
    FillTip(data.szTip, sizeof data.szTip, strTitle, strText);
    BOOL bDone = ::Shell_NotifyIconA(dwAction, &data);
    // Only a modify is retried as an add. A failed NIM_ADD or NIM_DELETE is returned to the caller
    // as it is.
    if (!bDone && dwAction == NIM_MODIFY)
        bDone = ::Shell_NotifyIconA(NIM_ADD, &data);
    return bDone;
}

// The first fact that holds wins: with a missed call and no service both true, the missed call is
// shown. The flags decide, and the counts only fill in the text. Works from its argument and the
// string resources alone, without looking at the window or the modem.
CTrayIcons::Choice CTrayIcons::Choose(const Facts& facts)
{
    Choice choice;
    if (facts.bMissedCalls) {
        choice.nEntry = EntryMissedCall;
        choice.strText = DisplayTextInt(IDS_TIP_MISSED_CALLS_FMT, facts.nMissedCalls);
    } else if (facts.bUnreadSms) {
        choice.nEntry = EntrySms;
        choice.strText = DisplayTextInt(IDS_TIP_UNREAD_SMS_FMT, facts.nUnreadSms);
    } else if (facts.bVoiceMail) {
        choice.nEntry = EntryVoiceMail;
        choice.strText = DisplayTextInt(IDS_TIP_VOICE_MAIL_FMT, facts.nVoiceMail);
    } else if (facts.bNoService) {
        choice.nEntry = EntryNoService;
        choice.strText = DisplayText(IDS_NO_SERVICE);
    } else if (facts.bInUse) {
        choice.strText = DisplayText(IDS_CONNECTED);
        // Level 3 gives 6 + 3 = 9, the third connected picture. Level 0 gives entry 6, the
        // no-signal picture.
        choice.nEntry = facts.bSignalIcons ? EntryConnectedLevel0 + facts.nLevel : EntryConnected;
    } else {
        choice.strText = DisplayText(IDS_NOT_CONNECTED);
        // Level 0 needs its own case here, because EntryNotConnectedLevel0 + 0 is 11, which is the
        // picture for connected at level 5. Level 2 gives 11 + 2 = 13.
        if (!facts.bSignalIcons)
            choice.nEntry = EntryNotConnected;
        else
            choice.nEntry = facts.nLevel > 0 ? EntryNotConnectedLevel0 + facts.nLevel : EntrySignal0;
    }
    return choice;
}

CTrayIcons::Facts CTrayIcons::ReadFacts()
{
    // Everything starts at zero, and each source is read only if it exists. With none of them the
    // result is the plain not-connected icon.
    Facts facts = {};
    CDlgKetrel* pMain = g_pDlgKetrel;
    CIndicatorBar* pStrip = pMain ? pMain->m_pIndicatorBar : NULL;
    if (pStrip) {
        facts.bMissedCalls = pStrip->IsSet(CIndicatorFlags::MissedCalls) != 0;
        facts.bUnreadSms = pStrip->IsSet(CIndicatorFlags::Sms) != 0;
        facts.bVoiceMail = pStrip->IsSet(CIndicatorFlags::VoiceMail) != 0;
    }
    if (g_pAppData) {
        facts.nMissedCalls = g_pAppData->m_callLog->m_nNewMissedCalls;
        int nUrgent = 0;
        if (g_pAppData->m_pInbox)
            g_pAppData->m_pInbox->CountUnread(&facts.nUnreadSms, &nUrgent);
        const GlobalPrefs& global = g_pAppData->m_prefs.m_global;
        // The two waiting counts are shown as one sum: 2 and 1 give a tip for 3 messages.
        facts.nVoiceMail = global.m_nVoiceMailWaiting + global.m_nVoiceMailWaiting2;
        facts.bSignalIcons = g_pAppData->m_prefs.m_pri.m_bSignalActivity != 0;
    }
    if (CObjConnMgr* pMgr = g_pConnMgr) {
        facts.bNoService = !pMgr->m_bInService;
        facts.bInUse = pMgr->GetConnState() == CObjConnMgr::StateInUse;
        facts.nLevel = facts.bNoService ? 0 : CSignalPanel::RssiToLevel(pMgr->m_nRssi);
    }
    return facts;
}

void CTrayIcons::ShellRestarted()
{
    // Makes the comparison in UpdateTray fail, so the next tick hands the icon over even if
    // nothing else has changed.
    m_last.nEntry = -1;
}

void CTrayIcons::UpdateTray()
{
    if (!m_bLoaded)
        return;
    // The shell keeps what it was last handed, and each call is a message
    // to another process: a tick hands on a change only. A shell that
    // restarted says so (ShellRestarted), and a call the shell refused is
    // made again on the next tick.
    Choice choice = Choose(ReadFacts());
    // The text is compared as well as the entry: a second missed call keeps the same icon, but its
    // tip has a new count.
    if (choice.nEntry == m_last.nEntry && choice.strText == m_last.strText)
        return;
    m_last = choice;
    if (!TrayNotify(NIM_MODIFY, m_icons[m_last.nEntry], m_last.strText))
        m_last.nEntry = -1;
}
