// The dial-up data call's record.
#include "ObjConnRasPacket.h"

#include "ConnMgrMessages.h"
#include "IConnMgrHost.h"
#include "IDunLayer.h"
#include "ObjConnMgr.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "ObjConnRasPacket";

#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)

// RAS connection state of a finished connection.
static const DWORD kRasConnected = 0x2000;
// Kind of connection the compression client is told of.
static const int kCompressionDialUp = 0;

BEGIN_MESSAGE_MAP(CObjConnRasPacket, CObjConn)
END_MESSAGE_MAP()

CObjConnRasPacket::CObjConnRasPacket()
{
    // The class-qualified call makes plain that a constructor runs this class's own Reset(),
    // whatever a derived class overrides.
    CObjConnRasPacket::Reset();
    m_nState = 1;
}

CObjConnRasPacket::~CObjConnRasPacket() {}

// Leaves m_strEndText and m_nState alone, so End() can store its text first and set the state
// afterwards.
void CObjConnRasPacket::Reset()
{
    m_timeDialStart = m_timeConnectLocal = m_timeEnd = m_timeLastActivity = 0;
    // A zero dial tick means that no attempt has been made yet; SetState(3) tests for it.
    m_dwConnectTick = m_dwDialTick = 0;
    m_strNumber.Empty();
    m_strEntry.Empty();
    m_strStatus.Empty();
    m_dwCount1 = m_dwCount2 = 0;
    m_bOutgoing = 1;
    m_bStarted = 0;
    m_bDisconnecting = m_bEndedByUser = m_bDisconnectIssued = m_bIdleDisconnect = 0;
    CObjConn::Reset();
}

void CObjConnRasPacket::Start(CString strEntry, CString strNumber, int bOutgoing)
{
    // Comes first, as it would otherwise wipe the entry, number and direction stored below.
    Reset();
    m_nState = 1;
    m_strEntry = strEntry;
    m_strNumber = strNumber;
    m_bOutgoing = bOutgoing;
    m_strEndText.Empty();
    m_bStarted = 1;
}

void CObjConnRasPacket::SetState(int nState)
{
    if (nState == 3) {
        // A dialling report that arrives after the connection does not take the call back to state
        // 3 or disturb its times. The timed message is still cleared and the change posted.
        if (m_nState != 4) {
            m_strStatus.LoadString(IDS_CONN_DIALING);
            m_nState = 3;
            m_timeDialStart = Now();
            // A redial keeps the first dial tick: dialling counts from the
            // first attempt.
            if (m_dwDialTick == 0)
                m_dwDialTick = GetTickCount();
        }
    } else if (nState == 4) {
        m_timeConnectLocal = Now();
        m_timeLastActivity = m_timeConnectLocal;
        m_timeConnected = NetworkTimeOr(m_timeConnectLocal);
        m_dwConnectTick = GetTickCount();
        m_nState = 4;
        // A fresh connection cancels a disconnect that was noted as under way for the earlier
        // state.
        m_bDisconnecting = 0;
        BOOL bMacara = g_pAppData && g_pAppData->m_prefs.m_user.m_nMacara != 0;
        Host().SetCompressionActive(bMacara, kCompressionDialUp, m_strEntry);
    } else {
        // Other values are stored as they come, with status text and times unchanged.
        m_nState = nState;
    }
    Host().ClearTimedMessage(TRUE);
    PostStateChanged();
}

// The end text is kept for every call, but only one that reached state 4 and has a connect time
// gets a log entry. Its number, entry and times are passed on before Reset() empties them.
void CObjConnRasPacket::End(CString strEndText, int bClearCredentials)
{
    m_strEndText = strEndText;
    if (m_nState == 4) {
        m_timeEnd = Now();
        if (m_timeConnected != 0)
            AddCallLogEntry(CObjConnMgr::KindRasPacket, m_bOutgoing, m_timeConnected, m_timeEnd, m_strNumber,
                            m_strEntry);
    }
    Reset();
    m_nState = 2;
    Host().SetCompressionActive(FALSE, kCompressionDialUp, "");
    if (bClearCredentials && g_pAppData && g_pAppData->m_prefs.m_pri.m_bRemoteAccess)
        Host().ClearYmrCredentials();
}

RasPacketCallInfo& CObjConnRasPacket::GetCallInfo(RasPacketCallInfo& info) const
{
    info.strEntry = m_strEntry;
    info.timeDialStart = m_timeDialStart;
    info.timeConnectLocal = m_timeConnectLocal;
    info.timeEnd = m_timeEnd;
    info.timeLastActivity = m_timeLastActivity;
    info.dwConnectTick = m_dwConnectTick;
    info.dwDialTick = m_dwDialTick;
    info.strNumber = m_strNumber;
    info.dwCount1 = m_dwCount1;
    info.dwCount2 = m_dwCount2;
    info.strEndText = m_strEndText;
    info.bOutgoing = m_bOutgoing;
    return info;
}

void CObjConnRasPacket::SetStatusText(LPCSTR lpszText)
{
    m_strStatus = lpszText;
    PostStateChanged();
}

// Counts as traffic only when both figures are non-zero. With 0 and 512 the counters are stored,
// but the idle time keeps running from the earlier activity.
void CObjConnRasPacket::SetByteCounts(DWORD dwCount1, DWORD dwCount2)
{
    m_dwCount1 = dwCount1;
    m_dwCount2 = dwCount2;
    if (dwCount1 != 0 && dwCount2 != 0)
        m_timeLastActivity = Now();
}

int CObjConnRasPacket::GetIdleSeconds() const
{
    return IdleSecondsSince(m_nState, m_timeLastActivity);
}

// Milliseconds, correct across one wrap of the tick count; meaningful only once SetState(4) or
// SetConnectedFor() has set the start.
DWORD CObjConnRasPacket::GetConnectedTime() const
{
    return GetTickCount() - m_dwConnectTick;
}

// Spans redials: a first attempt at tick 10000, a redial at 40000 and a query at 45000 give 35000
// ms.
DWORD CObjConnRasPacket::GetDialingTime() const
{
    return GetTickCount() - m_dwDialTick;
}

// Call it after SetState(4), which would overwrite these values with the present moment. 3700250
// ms puts the local connect time back by 3700 seconds, dropping the remainder.
void CObjConnRasPacket::SetConnectedFor(DWORD dwMilliseconds)
{
    m_dwConnectTick = GetTickCount() - dwMilliseconds;
    m_timeConnectLocal = Now() - CTimeSpan(dwMilliseconds / 1000);
    m_timeConnected = NetworkTimeOr(m_timeConnectLocal);
}

BOOL CObjConnRasPacket::SyncWithActiveConnection()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    IDunLayer* pDun = pMgr ? pMgr->GetDunLayer() : NULL;
    CString strEntry, strNumber;
    DWORD dwRasState = 0;
    if (!pDun || !pDun->DunFindActiveConnection(strEntry, strNumber, dwRasState))
        return FALSE;
    // The direction is not among the values found, so an adopted connection is recorded as
    // outgoing.
    Start(strEntry, strNumber, 1);
    Host().FillConnectionList(strEntry);
    if (dwRasState == kRasConnected) {
        SetState(4);
    } else {
        // A connection still being set up is followed as a dialling one. Its RAS state is posted
        // to the manager's window, so it is handled from the message queue after this method has
        // gone on.
        SetState(3);
        if (pMgr->GetSafeHwnd())
            ::PostMessage(pMgr->GetSafeHwnd(), UM_RAS_DIALING_STATE, dwRasState, 0);
    }
    // Comes after Start() and SetState(), which reset the counters and stamp the times.
    ReadDataCallFigures(*this);
    return TRUE;
}
