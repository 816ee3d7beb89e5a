// The modem-call time-out; see ModemCall.h.
#include "ModemCall.h"

#include "app/AppData.h"

DWORD ModemTimeout(UINT nTimes)
{
    const UINT kDefaultTimeout = 1000;
    CAppData* pAppData = g_pAppData;
    return (pAppData ? pAppData->m_nApiTimeout : kDefaultTimeout) * nTimes;
}
