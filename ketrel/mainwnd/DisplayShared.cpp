// Texts are loaded at each use: the language library may change them.
#include "DisplayShared.h"

#include "app/AppData.h"

CString DisplayText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

CString DisplayTextInt(UINT nFormatId, int nValue)
{
    CString text;
    text.Format(DisplayText(nFormatId), nValue);
    return text;
}

bool IsShuttingDown()
{
    return g_pAppData && g_pAppData->m_bShuttingDown;
}
