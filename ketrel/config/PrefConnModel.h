// The General page without its window: answer mode, call logging, the
// modem's NAM and system selection, TTY mode and the launch, clock and
// Outlook switches.
#pragma once

#include <vector>

#include "PrefPage.h"

class CPrefConnModel : public CPrefPage {
public:
    enum { IDD = 162 };
    enum : DWORD {
        kAnswer = 0x02,
        kCallLog = 0x04,
        kNam = 0x08,
        kUpdateTime = 0x10,
        kTty = 0x20,
        kLaunch = 0x80,
        kSystem = 0x100,
        kOutlook = 0x200,
    };
    UINT PageId() const override { return IDD; }
    DWORD FullMask() const override { return 0x7FF; }

    // Decides the rows and reads the NAM list, answer state and system
    // preference.
    void Init(const PrefFlags& flags, DWORD dwTimeout) override;
    void Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD dwTimeout) override;
    BOOL Save(UserPrefs& prefs, PrefApplyContext& context) override;

    // The answer states the hidden answer list offers, in list order.
    std::vector<int> m_answerStates;
    BOOL m_bShowAnswer = FALSE;
    BOOL m_bShowNam = TRUE;
    BOOL m_bShowCallLog = TRUE;
    BOOL m_bShowTty = TRUE;
    BOOL m_bShowOutlook = TRUE;
    // "Auto-Select" then one text per NAM; empty when the count failed.
    std::vector<CString> m_namItems;
    // Texts of the system-select list, by carrier.
    std::vector<CString> m_systemItems;

    // Selections: -1 none. The answer selection is the modem's state.
    int m_nAnswer = -1;
    int m_nCallLog = -1;
    int m_nNam = -1;
    int m_nSystem = -1;
    int m_nTty = -1;
    BOOL m_bLaunch = FALSE;
    BOOL m_bUpdateTime = FALSE;
    BOOL m_bOutlook = FALSE;
    // "Auto Sync Outlook" as it was when the dialog opened.
    BOOL m_bOutlookAtOpen = FALSE;

private:
    // Selects the list's text of that state, or nothing when the list
    // does not hold it.
    void SelectAnswer(int nState);
    BOOL m_bSingleNam = FALSE;
};
