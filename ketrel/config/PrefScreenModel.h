// The Display page without its window: nine check boxes, each one
// preference value and one changed bit.
#pragma once

#include "PrefPage.h"

class CPrefScreenModel : public CPrefPage {
public:
    enum { IDD = 164 };
    // The boxes in Save's order; each entry's bit and control id.
    struct Box {
        DWORD dwBit;
        UINT nId;
        int UserPrefs::*pValue;
    };
    static const Box kBoxes[9];

    UINT PageId() const override { return IDD; }
    DWORD FullMask() const override { return 0x3FF; }
    void Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD dwTimeout) override;
    BOOL Save(UserPrefs& prefs, PrefApplyContext& context) override;

    // Ticked states, in kBoxes order.
    BOOL m_bTicked[9] = {};
};
