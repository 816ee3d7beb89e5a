// The incoming call's record.
#include "ObjConnIncoming.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CObjConnIncoming, CWnd)
END_MESSAGE_MAP()

CObjConnIncoming::CObjConnIncoming()
{
    Reset();
}

CObjConnIncoming::~CObjConnIncoming() {}

void CObjConnIncoming::Reset()
{
    m_info.nCallType = -1;
    m_info.strNumber.LoadString(IDS_UNKNOWN_NUMBER);
    m_info.strName.LoadString(IDS_UNKNOWN_NAME);
    m_info.dwSpare1 = 0;
    m_info.timeArrived = 0;
    m_info.dwSpare2 = 0;
    m_info.bCallWaiting = 0;
    m_dwLastRingTick = m_dwAnswerGuardTick = 0;
    m_nRingCount = 0;
    m_bRinging = m_bRingShown = m_bSoundStopped = m_bFirstRing = m_bSavedAutoFlag = 0;
}

void CObjConnIncoming::EndRinging(BYTE)
{
    m_bRinging = 0;
    m_bFirstRing = 0;
}

IncomingCallInfo& CObjConnIncoming::GetCallInfo(IncomingCallInfo& info) const
{
    info = m_info;
    return info;
}
