#include "DunLayerBinding.h"

#include "DunLayer.h"

int CDunLayerBinding::StartRasDisconnect()
{
    return ::StartRasDisconnect();
}

BOOL CDunLayerBinding::DunFindActiveConnection(CString& strEntry, CString& strNumber, DWORD& dwRasState)
{
    char entry[RAS_MaxEntryName + 1] = "";
    char number[RAS_MaxPhoneNumber + 1] = "";
    int state = 0;
    if (!::DunFindActiveConnection(entry, number, &state))
        return FALSE;
    strEntry = entry;
    strNumber = number;
    dwRasState = static_cast<DWORD>(state);
    return TRUE;
}

int CDunLayerBinding::VyxDunIsAlive(int* pnState)
{
    return ::VyxDunIsAlive(pnState);
}
