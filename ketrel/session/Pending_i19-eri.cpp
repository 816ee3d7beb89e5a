// Temporary until i17-datacalls lands; deleted at merge.
#include "ObjConnMgr.h"

BOOL CObjConnMgr::DataCall_Start(LPCSTR, LPCSTR, BYTE, BYTE)
{
    return FALSE;
}

void CObjConnMgr::DataCall_End(LPCSTR, BYTE) {}

BOOL CObjConnMgr::IsDataActive()
{
    return FALSE;
}
