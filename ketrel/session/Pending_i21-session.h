// Temporary until i17-datacalls lands; deleted at merge (the session
// opening then hands the manager itself to the pump).
#pragma once

#include "NotifSeams.h"

class CObjConnMgr;

// The manager as the pump's seams; NULL leaves the pump reaching the
// program's manager on its own.
INotifConnMgr* AsNotifConnMgr(CObjConnMgr* pMgr);
INotifDataCalls* AsNotifDataCalls(CObjConnMgr* pMgr);
