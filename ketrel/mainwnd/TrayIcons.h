// The program's icon in the taskbar's notification area: missed calls,
// unread SMS, voice mail, no service, or connected / not connected (with
// the signal level when the carrier asks for it), and a tool tip naming
// the program and the state. Refreshed on every tick of the main timer.
#pragma once

#include <afxwin.h>

#include <vector>

class CTrayIcons {
public:
    enum { kIcons = 17, kTrayIconId = 300 };
    // Table entries.
    enum {
        EntryNotConnected = 0,
        EntryConnected = 1,
        EntryMissedCall = 2,
        EntrySms = 3,
        EntryVoiceMail = 4,
        EntryNoService = 5,
        EntrySignal0 = 6,
        EntryConnectedLevel0 = 6,      // + level 1 to 5
        EntryNotConnectedLevel0 = 11,  // + level 1 to 5
    };

    // What the icon shows, in the order it is decided.
    struct Facts {
        bool bMissedCalls;
        int nMissedCalls;
        bool bUnreadSms;
        int nUnreadSms;
        bool bVoiceMail;
        int nVoiceMail;
        bool bNoService;
        bool bInUse;
        bool bSignalIcons;
        // 1 to 5, or 0 for none.
        int nLevel;
    };
    struct Choice {
        int nEntry;
        CString strText;
    };

    CTrayIcons();
    ~CTrayIcons();

    // The program's icons, with the branding's files in place of those it
    // names while branding is on; a file that does not load is logged and
    // leaves the program's icon.
    void LoadTrayIcons();
    bool IsLoaded() const { return m_bLoaded; }
    // NIM_ADD, NIM_MODIFY or NIM_DELETE for the main window's icon; a
    // modify that fails (no icon yet, or the shell restarted) adds it.
    BOOL TrayNotify(DWORD dwAction, HICON hIcon, CString strText);
    // Hands the shell the icon when it differs from what it was last handed.
    void UpdateTray();
    // The shell started anew ("TaskbarCreated") and has no icon of ours:
    // the next UpdateTray hands it the icon again.
    void ShellRestarted();

    static Choice Choose(const Facts& facts);
    // The window title and " - " and the text, cut to fit the shell's
    // 128-character tool tip.
    static void FillTip(char* pszTip, size_t nSize, const CString& strTitle, const CString& strText);
    HICON GetIcon(int nEntry) const { return nEntry >= 0 && nEntry < kIcons ? m_icons[nEntry] : NULL; }
    // What the last UpdateTray chose.
    const Choice& LastChoice() const { return m_last; }

private:
    CTrayIcons(const CTrayIcons&) = delete;
    CTrayIcons& operator=(const CTrayIcons&) = delete;

    static Facts ReadFacts();

    HICON m_icons[kIcons];
    // The branding's icons, loaded from files: destroyed with the table.
    std::vector<HICON> m_fileIcons;
    bool m_bLoaded;
    Choice m_last;
};
