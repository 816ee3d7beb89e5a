// Temporary until i18-voice and i19-eri land; deleted at merge.
#include "IConnMgrHost.h"
#include "ObjConnMgr.h"

void CObjConnMgr::ConnPeriodicCheck() {}

void CObjConnMgr::VoiceCall_End() {}

BOOL CObjConnMgr::ExitE911ModeIfNeeded(CString)
{
    return TRUE;
}

CString CObjConnMgr::FormatOtaspStatus(WPARAM, LPARAM)
{
    return CString();
}

void CObjConnMgr::UpdateEntryPassword(CString, CString) {}

BOOL IConnMgrHost::AskDunPassword(LPCSTR, LPCSTR, CString&, BOOL&)
{
    return FALSE;
}
