// Temporary until i24-panes lands; deleted at merge.
#pragma once

#include <afxwin.h>

class CVoicePane {
public:
    bool PressKey(UINT nChar, UINT nKeyMessage);
};

class CPaneHost {
public:
    void SetMode(int nMode);
    int m_nMode = 0;
    bool m_bTabsActive = false;
    CVoicePane m_voicePane;
};
