// The pump's view of the connection manager; see ConnMgrNotif.h. The
// user-interface thread owns the manager, so its members are written there;
// the library thread only reads the pointer and posts.
#include "ConnMgrNotif.h"

#include "ObjConnMgr.h"

namespace {

// Carries the pump's status values into the connection manager's members and reads two of them
// back. The accessors fetch the manager anew through Current, so nothing is remembered between
// calls and a value set while no manager exists is lost. On/off values pass through Flag before
// they reach a BYTE member: a BOOL of 256 would be cut to 0 by a plain cast, but is stored as 1.
BYTE Flag(BOOL bOn)
{
    return bOn ? 1 : 0;
}

}  // namespace

CObjConnMgr* CConnMgrNotif::Current()
{
    return g_pConnMgr;
}

// The pointer is handed on even when it is NULL; this is a static call, so it needs no object.
void CConnMgrNotif::OnModemCallNotification(const DWORD* pRecord)
{
    CObjConnMgr::OnModemCallNotification(Current(), pRecord);
}

// NULL stands both for no manager and for a manager without a window.
HWND CConnMgrNotif::GetWindow()
{
    CObjConnMgr* pMgr = Current();
    return pMgr ? pMgr->GetSafeHwnd() : NULL;
}


// Zero is also the answer without a manager, so a caller cannot tell that case from a stored 0.
int CConnMgrNotif::GetRoaming()
{
    CObjConnMgr* pMgr = Current();
    return pMgr ? pMgr->m_nRoaming : 0;
}

int CConnMgrNotif::GetPrev()
{
    CObjConnMgr* pMgr = Current();
    return pMgr ? pMgr->m_nPrev : 0;
}

void CConnMgrNotif::SetRssi(int nDbm)
{
    if (CObjConnMgr* pMgr = Current())
        pMgr->m_nRssi = nDbm;
}

void CConnMgrNotif::SetInService(BOOL bOn)
{
    if (CObjConnMgr* pMgr = Current())
        pMgr->m_bInService = Flag(bOn);
}

// Stored as the full number, not reduced to 0 or 1 by Flag, so GetRoaming returns exactly what was
// set.
void CConnMgrNotif::SetRoaming(int nRoaming)
{
    if (CObjConnMgr* pMgr = Current())
        pMgr->m_nRoaming = nRoaming;
}

void CConnMgrNotif::SetV42bis(BOOL bOn)
{
    if (CObjConnMgr* pMgr = Current())
        pMgr->m_bV42bis = Flag(bOn);
}

void CConnMgrNotif::SetPrev(int nPrev)
{
    if (CObjConnMgr* pMgr = Current())
        pMgr->m_nPrev = nPrev;
}

void CConnMgrNotif::SetE911Mode(BOOL bOn)
{
    if (CObjConnMgr* pMgr = Current())
        pMgr->m_bE911Mode = Flag(bOn);
}

void CConnMgrNotif::SetPacketZone(int nZone)
{
    if (CObjConnMgr* pMgr = Current())
        pMgr->m_nPacketZone = nZone;
}

void CConnMgrNotif::SetPowerSave(BOOL bOn)
{
    if (CObjConnMgr* pMgr = Current())
        pMgr->m_bPowerSave = Flag(bOn);
}

void CConnMgrNotif::SetCompressionOn(BOOL bOn)
{
    if (CObjConnMgr* pMgr = Current())
        pMgr->m_bCompressionOn = Flag(bOn);
}

void CConnMgrNotif::SetZjConnected(BOOL bOn)
{
    if (CObjConnMgr* pMgr = Current())
        pMgr->m_bZjConnected = Flag(bOn);
}

void CConnMgrNotif::SetZjRadioDisconnected(BOOL bOn)
{
    if (CObjConnMgr* pMgr = Current())
        pMgr->m_bZjRadioDisconnected = Flag(bOn);
}

void CConnMgrNotif::SetDormant(BOOL bOn)
{
    if (CObjConnMgr* pMgr = Current())
        pMgr->m_bDormant = Flag(bOn);
}

void CConnMgrNotif::SetZjFirstPass(BOOL bOn)
{
    if (CObjConnMgr* pMgr = Current())
        pMgr->m_bZjFirstPass = Flag(bOn);
}

// Unlike the setters, this calls the manager's own method instead of writing a member.
void CConnMgrNotif::EnableAutoConnect(BOOL bEnable)
{
    if (CObjConnMgr* pMgr = Current())
        pMgr->EnableAutoConnect(bEnable);
}
