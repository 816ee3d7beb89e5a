// Temporary until i17 and i19 land; deleted at merge.
#include "ObjConnMgr.h"

BOOL CObjConnMgr::IsVoiceActive()
{
    return m_nState == StateInUse && m_nCallKind == KindVoice;
}

BOOL CObjConnMgr::IsCallActive()
{
    return m_nState == StateInUse;
}

BOOL CObjConnMgr::IsSessionReady()
{
    return m_nState == StateIdle || m_nState == StateInUse;
}

BOOL CObjConnMgr::DataCall_Start(LPCSTR, LPCSTR, BYTE, BYTE)
{
    return FALSE;
}

BOOL CObjConnMgr::InitERI()
{
    return TRUE;
}
