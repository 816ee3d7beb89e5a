// What the notification pump writes into the connection manager and reads
// from it. The user-interface thread owns the manager, so these members are
// written there; the library thread only posts the call notifications.
#include "ObjConnMgr.h"

#include "CallNotifPoster.h"

namespace {

BYTE Flag(BOOL bOn)
{
    return bOn ? 1 : 0;
}

}  // namespace

void CObjConnMgr::OnModemCallNotification(const DWORD* pRecord)
{
    CCallNotifPoster::Values values = {&m_dwCallState, &m_nCallType, &m_nEndReason, &m_nCallError};
    CCallNotifPoster::Post(GetSafeHwnd(), pRecord, values);
}

void CObjConnMgr::SetRssi(int nDbm)
{
    m_nRssi = nDbm;
}

void CObjConnMgr::SetInService(BOOL bOn)
{
    m_bInService = Flag(bOn);
}

void CObjConnMgr::SetRoaming(int nRoaming)
{
    m_nRoaming = nRoaming;
}

void CObjConnMgr::SetV42bis(BOOL bOn)
{
    m_bV42bis = Flag(bOn);
}

void CObjConnMgr::SetPrev(int nPrev)
{
    m_nPrev = nPrev;
}

void CObjConnMgr::SetE911Mode(BOOL bOn)
{
    m_bE911Mode = Flag(bOn);
}

void CObjConnMgr::SetPacketZone(int nZone)
{
    m_nPacketZone = nZone;
}

void CObjConnMgr::SetPowerSave(BOOL bOn)
{
    m_bPowerSave = Flag(bOn);
}

void CObjConnMgr::SetCompressionOn(BOOL bOn)
{
    m_bCompressionOn = Flag(bOn);
}

void CObjConnMgr::SetZjConnected(BOOL bOn)
{
    m_bZjConnected = Flag(bOn);
}

void CObjConnMgr::SetZjRadioDisconnected(BOOL bOn)
{
    m_bZjRadioDisconnected = Flag(bOn);
}

void CObjConnMgr::SetDormant(BOOL bOn)
{
    m_bDormant = Flag(bOn);
}

void CObjConnMgr::SetZjFirstPass(BOOL bOn)
{
    m_bZjFirstPass = Flag(bOn);
}
