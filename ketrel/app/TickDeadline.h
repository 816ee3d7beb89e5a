// A deadline in milliseconds on the system tick counter, judged by the
// signed difference so that the counter's wrap after 49.7 days does not
// matter. Used by the dial-up hang-up thread and the statistics polling.
#pragma once

#include <windows.h>

class CTickDeadline {
public:
    CTickDeadline();

    void Start(DWORD dwMilliseconds);
    BOOL IsExpired() const;
    DWORD Remaining() const;

    // The tick count in use; tests replace it to cross the wrap.
    static DWORD (*s_pfnGetTickCount)();

private:
    DWORD m_dwDeadline;
    BOOL m_bArmed;
};
