// The notification pump object; see ProcNotif.h.
#include "ProcNotif.h"

std::atomic<ProcNotif*> g_pProcNotif(NULL);

ProcNotif::ProcNotif() {}

ProcNotif::~ProcNotif() {}
