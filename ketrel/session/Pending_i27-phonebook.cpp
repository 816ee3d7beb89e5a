// Temporary until the voice-call issue lands; deleted at merge
#include "ObjConnMgr.h"

void CObjConnMgr::DialVoice(CString, CString, int) {}
