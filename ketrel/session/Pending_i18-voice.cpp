// Temporary until i17-datacalls and i19-eri land; deleted at merge.
#include "ObjConnMgr.h"

#include "ObjConnIncoming.h"
#include "app/AppData.h"
#include "app/Utility.h"

// Answers most of the manager's questions with fixed values, and DataCall_End() only writes a log
// line. Call activity and the inactivity limit are worked out from live state and preferences.
BOOL CObjConnMgr::TryAutoConnect()
{
    CUtility::LogMessage("AutoConn exit - not ready", __FILE_NAME__, 0, __LINE__);
    return FALSE;
}

void CObjConnMgr::DataCall_End(CString, BOOL bUser)
{
    CUtility::LogMessage("DataCall_End (user?%i)", __FILE_NAME__, 1, __LINE__, bUser ? 1 : 0);
}

BOOL CObjConnMgr::ConfirmRoamingCall()
{
    return TRUE;
}

BOOL CObjConnMgr::ConfirmVoiceCall()
{
    return TRUE;
}

BOOL CObjConnMgr::IsCallActive()
{
    return (m_pIncoming && m_pIncoming->IsRinging()) || m_nState == StateInUse;
}

BOOL CObjConnMgr::IsInactivityTimeUp(int nSeconds)
{
    static const int kThresholds[] = {0, 60, 120, 300, 600, 1200, 1800};
    int nChoice = g_pAppData ? g_pAppData->m_prefs.m_user.m_nCscDiscon : 0;
    // Choice 0 and values outside the table mean no limit. Choice 3 picks 300, so 299 idle seconds
    // give FALSE and 300 give TRUE.
    if (nChoice <= 0 || nChoice >= (int)(sizeof kThresholds / sizeof kThresholds[0]))
        return FALSE;
    return nSeconds >= kThresholds[nChoice];
}

BOOL CObjConnMgr::SyncZJNDISDataConnection()
{
    return FALSE;
}

BOOL CObjConnMgr::ExitE911ModeIfNeeded(CString)
{
    return TRUE;
}

void CObjConnMgr::OnOtaspCallEnded() {}
