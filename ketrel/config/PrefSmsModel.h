// The Messaging page without its window: automatic deletion, the
// voice-mail number and indicator, and the outgoing-message options.
#pragma once

#include "PrefPage.h"

class CPrefSmsModel : public CPrefPage {
public:
    enum { IDD = 291 };
    enum : DWORD {
        kExpiry = 0x01,
        kOverride = 0x02,
        kCallBack = 0x04,
        kEnhanced = 0x08,
        kVoiceMail = 0x10,
        kSaveOutgoing = 0x20,
    };
    enum { kMaxCallBack = 32 };
    UINT PageId() const override { return IDD; }
    DWORD FullMask() const override { return 0xFFF; }
    void Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD dwTimeout) override;
    BOOL Save(UserPrefs& prefs, PrefApplyContext& context) override;

    // The prompt loops: asks until Cancel or an entry the check takes;
    // TRUE when one was taken (and marked).
    BOOL ChangeCallBack(IPrefUi& ui);
    BOOL ChangeVoiceMail(IPrefUi& ui);
    // At once, apart from Apply or Cancel.
    BOOL ClearIndicator(IPrefMainWindow& main, DWORD dwTimeout);

    static BOOL IsDigitsOnly(LPCSTR lpszText);

    int m_nExpiry = 0;
    CString m_strVoiceMail;
    BOOL m_bOverride = FALSE;
    CString m_strCallBack;
    int m_nSaveOutgoing = 0;
    BOOL m_bEnhanced = FALSE;
};
