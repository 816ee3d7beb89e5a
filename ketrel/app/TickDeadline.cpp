// Deadlines on the tick counter; see TickDeadline.h.
#include "TickDeadline.h"

// Start adds the delay to the tick count in wrapping DWORD arithmetic; the queries compare that
// sum with a fresh reading, and an unarmed deadline never expires.
static DWORD SystemTickCount()
{
    return GetTickCount();
}

DWORD (*CTickDeadline::s_pfnGetTickCount)() = SystemTickCount;

CTickDeadline::CTickDeadline() : m_dwDeadline(0), m_bArmed(FALSE) {}

void CTickDeadline::Start(DWORD dwMilliseconds)
{
    m_bArmed = TRUE;
    m_dwDeadline = s_pfnGetTickCount() + dwMilliseconds;
}

BOOL CTickDeadline::IsExpired() const
{
    // Started at 0xFFFFFFF0 for 32 ms, the deadline is 0x10: not expired at 0x10, expired at 0x11.
    return m_bArmed && static_cast<LONG>(s_pfnGetTickCount() - m_dwDeadline) > 0;
}

DWORD CTickDeadline::Remaining() const
{
    if (!m_bArmed || IsExpired())
        return 0;
    return m_dwDeadline - s_pfnGetTickCount();
}
