// Temporary until i24-panes lands; deleted at merge.
#include "Pending_i24-views.h"

bool CVoicePane::PressKey(UINT, UINT)
{
    return false;
}

void CPaneHost::SetMode(int nMode)
{
    m_nMode = nMode;
}
