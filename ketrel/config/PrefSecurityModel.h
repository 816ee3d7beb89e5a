// The Security page without its window: the modem's auto-lock mode, the
// lock code's change, and the monthly update check.
#pragma once

#include "PrefPage.h"

class CPrefSecurityModel : public CPrefPage {
public:
    enum { IDD = 289 };
    enum : DWORD { kLockMode = 0x01, kUpdateCheck = 0x02 };
    UINT PageId() const override { return IDD; }
    DWORD FullMask() const override { return 0x3FF; }
    // Restoring all pages marks only the lock selection.
    DWORD RestoreAllMask() const override { return kLockMode; }

    void Init(const PrefFlags& flags, DWORD dwTimeout) override;
    // Reads the mode once it has been read successfully, and selects it.
    void LoadAutoLock(DWORD dwTimeout);
    void Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD dwTimeout) override;
    BOOL Save(UserPrefs& prefs, PrefApplyContext& context) override;

    // The three prompts and the modem's change; every outcome but a
    // Cancel is told to the user. The codes are never kept or logged.
    void ChangeLockCode(IPrefUi& ui, DWORD dwTimeout);

    BOOL m_bShowUpdateCheck = FALSE;
    int m_nCurrentMode = -1;
    BOOL m_bReload = TRUE;
    int m_nLockSel = -1;
    BOOL m_bUpdateCheck = FALSE;
};
