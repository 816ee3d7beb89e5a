// Temporary until i17-datacalls and i18-voice land; deleted at merge.
#include "Pending_i21-session.h"

#include "ObjConnIncoming.h"
#include "ObjConnMgr.h"

INotifConnMgr* AsNotifConnMgr(CObjConnMgr*)
{
    return NULL;
}

INotifDataCalls* AsNotifDataCalls(CObjConnMgr*)
{
    return NULL;
}

BOOL CObjConnMgr::InitExistingConnection()
{
    return FALSE;
}

void CObjConnMgr::EndAllAndExit()
{
}

void CObjConnIncoming::StopRinging()
{
}
