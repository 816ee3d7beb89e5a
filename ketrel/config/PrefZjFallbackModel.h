// The vehicle modem's Network page without its window: the network fallback
// block (interval, inactivity interval, recovery, operating mode, barred
// services). A block that was never read is written only once the defaults
// were restored, so a page the user never saw cannot fail every apply.
#pragma once

#include "PrefPage.h"

class CPrefZjFallbackModel : public CPrefPage {
public:
    enum { IDD = 1599 };
    enum { kMinInterval = 1, kMaxInterval = 300, kMinInactivity = 2, kMaxInactivity = 3600 };

    UINT PageId() const override { return IDD; }
    // Reads the block as the page's window is made.
    void Init(const PrefFlags& flags, DWORD dwTimeout) override;
    // Only the defaults fill this page.
    void Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD dwTimeout) override;
    BOOL Save(UserPrefs& prefs, PrefApplyContext& context) override;
    BOOL NeedsApply() override { return m_bDefaultsPending; }

    // The message that refuses the values, empty when they are valid.
    CString Validate() const;
    BOOL CanEdit() const { return m_bRead; }
    // Remote access in mode 1 or 2 decides these two itself.
    BOOL CanEditModeAndInactivity() const { return m_bRead && !m_bRemoteAccessDecides; }

    CString m_strInterval = "0";
    CString m_strInactivity = "2";
    int m_nRecovery = 0;
    int m_nOperatingMode = 0;
    int m_nBarred = 0;

private:
    PrefFlags m_flags;
    BOOL m_bRead = FALSE;
    BOOL m_bDefaults = FALSE;
    BOOL m_bDefaultsPending = FALSE;
    BOOL m_bRemoteAccessDecides = FALSE;
};
