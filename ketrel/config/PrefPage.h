// One page of the Options dialog without its window: the values its
// controls show, the bits of what the user changed and the Save that acts
// on them. The dialog fills and applies its pages by dialog id, so a new
// page is one more of these registered with CPrefDialogModel.
#pragma once

#include <afx.h>

#include "PrefSeams.h"
#include "app/UserPrefs.h"

// The carrier and machine facts that decide which rows a page shows.
struct PrefFlags {
    int nCarrierId = 0;
    BOOL bVoice = FALSE;
    BOOL bSingleNam = FALSE;
    BOOL bCircuitData = FALSE;
    BOOL bFax = FALSE;
    BOOL bCallLog = FALSE;
    BOOL bPhoneBook = FALSE;
    BOOL bUpdateCheck = FALSE;
    BOOL bEnhancedAck = FALSE;
    BOOL bOutgoingOptions = FALSE;
    // Taken from the program's application data.
    static PrefFlags FromAppData();
    // The vehicle modem's pages: the secure-configuration switch, whether
    // the user is an administrator (through the seam below) and the
    // remote-access mode (0 when remote access is off).
    BOOL bSecureConfig = FALSE;
    BOOL bAdministrator = TRUE;
    int nRemoteAccessMode = 0;
    BOOL ShowsVehiclePages() const { return !bSecureConfig || bAdministrator; }
    static BOOL (*s_pfnIsAdministrator)();
};

// What one apply hands to every page's Save.
struct PrefApplyContext {
    IPrefMainWindow* pMain = nullptr;
    DWORD dwTimeout = 1000;
    PrefFlags flags;
    BOOL bResetNeeded = FALSE;
    // Where a page's refusal of its input is shown.
    IPrefUi* pUi = nullptr;
};

class CPrefPage {
public:
    virtual ~CPrefPage() {}
    virtual UINT PageId() const = 0;
    // The modem reads the page makes when its window is made.
    virtual void Init(const PrefFlags&, DWORD /*dwTimeout*/) {}
    // Values marked defaults-only are taken only from the default set;
    // at open the page keeps what the modem said.
    virtual void Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD dwTimeout) = 0;
    // FALSE when a modem write failed; the later bits are still saved.
    virtual BOOL Save(UserPrefs& prefs, PrefApplyContext& context) = 0;
    // The bits set when this page alone is restored, and by "restore all".
    virtual DWORD FullMask() const { return 0; }
    virtual DWORD RestoreAllMask() const { return FullMask(); }
    // Whether OK must apply for this page.
    virtual BOOL NeedsApply() { return m_dwChanged != 0; }

    void Mark(DWORD dwBits) { m_dwChanged |= dwBits; }
    BOOL IsMarked(DWORD dwBit) const { return (m_dwChanged & dwBit) != 0; }
    DWORD m_dwChanged = 0;
};
