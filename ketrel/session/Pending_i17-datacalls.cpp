// Temporary until i19-eri lands; deleted at merge.
#include "IConnMgrHost.h"
#include "ObjConnMgr.h"

// Gives fixed answers without doing any work: status text is empty, and the password prompt
// returns FALSE with its outputs untouched.
BOOL CObjConnMgr::ExitE911ModeIfNeeded(CString)
{
    return TRUE;
}

void CObjConnMgr::OnOtaspCallEnded() {}

CString CObjConnMgr::FormatOtaspStatus(WPARAM, LPARAM)
{
    return CString();
}

void CObjConnMgr::UpdateEntryPassword(CString, CString) {}

BOOL IConnMgrHost::AskDunPassword(LPCSTR, LPCSTR, CString&, BOOL&)
{
    return FALSE;
}
