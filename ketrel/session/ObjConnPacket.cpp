// The record of a data call the modem originates itself.
#include "ObjConnPacket.h"

#include "IConnMgrHost.h"
#include "ObjConnMgr.h"
#include "ProcNotif.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"

// Bits of the modem's call state: a data call the program asked the
// vehicle modem for, and one on the 1x profile.
static const DWORD kCallStateRequested = 0x01;
// A call state of 0x05 has both bits set, and SyncWithActiveCall() then takes the requested call's
// name as long as the pump exists.
static const DWORD kCallState1x = 0x04;
// Kind of connection the compression client is told of.
static const int kCompressionModem = 1;
// The PPP phase the driver reports when no link is being negotiated.
static const int kPppPhaseIdle = 9;

BEGIN_MESSAGE_MAP(CObjConnPacket, CObjConn)
END_MESSAGE_MAP()

static BOOL MacaraWanted()
{
    return g_pAppData && g_pAppData->m_prefs.m_user.m_nMacara != 0;
}

// Reset() touches neither m_bEndedByUser nor m_nState, so both get their first values here.
CObjConnPacket::CObjConnPacket() : m_bEndedByUser(0)
{
    CObjConnPacket::Reset();
    m_nState = 1;
}

CObjConnPacket::~CObjConnPacket() {}

// Leaves m_strName, m_strEndText, m_nState and m_bEndedByUser alone. End() relies on this: the
// name and end text can still be read through GetCallInfo() after the call, until the next
// Start().
void CObjConnPacket::Reset()
{
    m_timeDialStart = m_timeConnectLocal = m_timeEnd = m_timeLastActivity = 0;
    m_bOutgoing = 1;
    m_strStatus.Empty();
    m_dwCount1 = m_dwCount2 = 0;
    m_dwConnectTick = 0;
    m_bStarted = 0;
    m_nPppPhase = kPppPhaseIdle;
    m_bPppPhaseFlag = m_bAutoDisconnectIssued = m_bIpObtained = 0;
    m_strIp.Empty();
    CObjConn::Reset();
}

void CObjConnPacket::Start(CString strName)
{
    Reset();
    m_nState = 1;
    m_strName = strName;
    m_strEndText.Empty();
    m_bStarted = 1;
    m_bEndedByUser = 0;
}

// States other than 2, 3 and 4 change nothing in the record, yet the state change is still posted.
void CObjConnPacket::SetState(int nState)
{
    switch (nState) {
    case 2:
        m_nState = 2;
        break;
    case 3:
        m_strStatus.LoadString(IDS_CONN_DIALING);
        m_nState = 3;
        m_timeDialStart = Now();
        break;
    case 4:
        m_strStatus.LoadString(IDS_CONN_DIALING);
        m_timeConnectLocal = Now();
        m_timeLastActivity = m_timeConnectLocal;
        m_timeConnected = NetworkTimeOr(m_timeConnectLocal);
        m_dwConnectTick = GetTickCount();
        m_nState = 4;
        // The saved flag mirrors the connection: set on reaching state 4, cleared by End() from
        // whatever state the call was in.
        if (g_pAppData)
            g_pAppData->m_prefs.SaveNamConnected(TRUE);
        break;
    default:
        break;
    }
    PostStateChanged();
}

// Kept apart from SetState(4), because a call can be connected before it has its IP address. End()
// withdraws it.
void CObjConnPacket::NotifyConnected()
{
    Host().SetCompressionActive(MacaraWanted(), kCompressionModem, "");
}

void CObjConnPacket::End(CString strEndText, int bClearCredentials)
{
    // A PPP negotiation that failed on its own is a refused login.
    if (m_bPppPhaseFlag && !m_bEndedByUser) {
        // For a call in state 4, a non-empty strEndText replaces this text further down.
        m_strEndText.LoadString(IDS_CONN_BAD_PASSWORD);
        CObjConnMgr* pMgr = g_pConnMgr;
        if (pMgr)
            pMgr->EnableAutoConnectSession(FALSE);
    }
    if (g_pAppData)
        g_pAppData->m_prefs.SaveNamConnected(FALSE);
    // Must run before Reset(), which clears the times the log entry needs. A call that never
    // reached state 4 leaves no entry.
    if (m_nState == 4) {
        m_timeEnd = Now();
        if (!strEndText.IsEmpty())
            m_strEndText = strEndText;
        // A modem-originated call is outgoing and names no number.
        if (m_timeConnected != 0)
            AddCallLogEntry(CObjConnMgr::KindPacket, 1, m_timeConnected, m_timeEnd, "", m_strName);
    }
    Reset();
    // Reset() does not set the state, so the ended state is stored separately.
    m_nState = 2;
    Host().SetCompressionActive(FALSE, kCompressionModem, "");
    if (bClearCredentials && g_pAppData && g_pAppData->m_prefs.m_pri.m_bRemoteAccess)
        Host().ClearYmrCredentials();
}

PacketCallInfo& CObjConnPacket::GetCallInfo(PacketCallInfo& info) const
{
    info.strName = m_strName;
    info.timeDialStart = m_timeDialStart;
    info.timeConnectLocal = m_timeConnectLocal;
    info.timeEnd = m_timeEnd;
    info.timeLastActivity = m_timeLastActivity;
    info.dwConnectTick = m_dwConnectTick;
    info.dwCount1 = m_dwCount1;
    info.dwCount2 = m_dwCount2;
    info.strEndText = m_strEndText;
    info.bOutgoing = m_bOutgoing;
    return info;
}

void CObjConnPacket::SetStatusText(LPCSTR lpszText)
{
    m_strStatus = lpszText;
    PostStateChanged();
}

// Each call moves the activity time, whatever the figures are, so GetIdleSeconds() counts from the
// latest call.
void CObjConnPacket::SetByteCounts(DWORD dwCount1, DWORD dwCount2)
{
    m_dwCount1 = dwCount1;
    m_dwCount2 = dwCount2;
    m_timeLastActivity = Now();
}

int CObjConnPacket::GetIdleSeconds() const
{
    return IdleSecondsSince(m_nState, m_timeLastActivity);
}

// Unsigned subtraction stays right when the tick count wraps: connected at 0xFFFFFF00 and asked at
// 0x100 gives 0x200, or 512 ms. Before a connection the start tick is 0, so the result means
// nothing.
DWORD CObjConnPacket::GetConnectedTime() const
{
    return GetTickCount() - m_dwConnectTick;
}

// Moves the start back on both clocks: 90500 ms takes 90500 off the tick but 90 whole seconds off
// the local time.
void CObjConnPacket::SetConnectedFor(DWORD dwMilliseconds)
{
    m_dwConnectTick = GetTickCount() - dwMilliseconds;
    m_timeConnectLocal = Now() - CTimeSpan(dwMilliseconds / 1000);
    m_timeConnected = NetworkTimeOr(m_timeConnectLocal);
}

BOOL CObjConnPacket::SyncWithActiveCall()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    DWORD dwCallState = pMgr ? pMgr->m_dwCallState.load() : 0;
    ProcNotif* pPump = g_pProcNotif;
    CString strName;
    if ((dwCallState & kCallStateRequested) && pPump)
        strName = pPump->m_strPendingEntry;
    else if ((dwCallState & kCallState1x) && g_pAppData)
        strName = g_pAppData->m_prefs.m_pri.m_str1xEntryName;
    else
        return FALSE;
    // The order matters: Start() wipes the record, and SetState(4) stamps the present moment as
    // the connect time. The figures are therefore read last, or these two would overwrite them.
    Start(strName);
    Host().FillConnectionList(strName);
    SetState(4);
    // Removes the dialling text that SetState(4) has just loaded.
    SetStatusText("");

    ReadDataCallFigures(*this);
    return TRUE;
}
