// Calls found up when the modem session opens, the vehicle modem's own
// data connection, and the small questions other windows ask the manager.
#include "ObjConnMgr.h"

#include "IConnMgrHost.h"
#include "ObjConnCall.h"
#include "ObjConnIncoming.h"
#include "ObjConnPacket.h"
#include "ObjConnRasPacket.h"
#include "ObjConnVoice.h"
#include "ProcNotif.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "ObjConnMgr";

// A macro rather than a function, so that __LINE__ gives the line of the call and not of a helper.
#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)
#define LOG1(text, level, value) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(value))

// The modem's call-state bits.
static const DWORD kStatePacket = 0x01 | 0x04;
static const DWORD kStateVoice = 0x02;
static const DWORD kStateDialUp = 0x10 | 0x40;
static const DWORD kStateCallVoice = 0x20;
static const DWORD kStateFax = 0x80;
// Comes on top of the other bits rather than in place of them: 0x4004 is a packet call that is
// dormant.
static const DWORD kStateDormant = 0x4000;
// Call types the call object is started with.
static const DWORD kCallTypeVoice = 2;
static const DWORD kCallTypeFax = 3;
// Panes of the pane host.
static const int kPaneData = 1;
static const int kPaneVoice = 2;
// Base-station protocol revisions from this one up are 1x.
static const int kFirst1xPrev = 6;

static BOOL DormancyOn()
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bDormancy;
}

// Asks the modem once for its call state and hands the call to the object that handles its kind.
// The order of the tests is the priority when several bits are set: fax, packet, dial-up, 0x20
// voice, 0x02 voice. Fax and both voice kinds return from their own branch; only packet and
// dial-up reach the data pane code at the end. TRUE does not prove that a call was adopted: a
// packet or 0x02 voice call whose object is absent or refuses it also gives TRUE, with the
// connection state left as it was.
BOOL CObjConnMgr::InitExistingConnection()
{
    DWORD dwState = 0;
    VYX_RCODE rc = VyxGetCallConnectionState(&dwState, CUtility::GetModemTimeout());
    if (rc != VYX_RC_OK) {
        LOG1("Get CallConnState failed! (%i)", 3, rc);
        return FALSE;
    }
    LOG1("VyxGetCallConnectionState %i", 2, dwState);
    m_dwCallState = dwState;
    if (dwState & kStateDormant)
        m_bDormant = 1;

    IConnMgrHost& host = GetHost();
    if (dwState & kStateFax) {
        if (!m_pCall)
            return FALSE;
        m_pCall->Start(kCallTypeFax);
        SetConnState(StateInUse, KindCall, m_pCall);
        return TRUE;
    }
    if (dwState & kStatePacket) {
        if (!m_pPacket || !m_pPacket->SyncWithActiveCall())
            return TRUE;
        SetConnState(StateInUse, KindPacket, m_pPacket);
    } else if (dwState & kStateDialUp) {
        if (!m_pRasPacket || !m_pRasPacket->SyncWithActiveConnection()) {
            LOG("Syncing DUN failed...", 2);
            return FALSE;
        }
        LOG("Syncing DUN session...", 2);
        m_bSyncSession = 1;
        SetConnState(StateInUse, KindRasPacket, m_pRasPacket);
        // CheckDialUpCall requires HangupRasUp in the hangup mask before it concludes that the
        // modem dropped its call under a running dial-up link.
        ConfirmHangup(HangupRasUp);
    } else if (dwState & kStateCallVoice) {
        if (!m_pCall)
            return FALSE;
        m_pCall->Start(kCallTypeVoice);
        SetConnState(StateInUse, KindCall, m_pCall);
        return TRUE;
    } else if (dwState & kStateVoice) {
        if (m_pVoice && m_pVoice->AdoptCall()) {
            SetConnState(StateInUse, KindVoice, m_pVoice);
            host.EnableConnect(FALSE);
            host.SetPaneMode(kPaneVoice);
        }
        return TRUE;
    } else {
        LOG1("Get CallConnState: %i", 1, dwState);
        return FALSE;
    }

    // A data call was adopted.
    host.UpdateDataPane(2, TRUE, FALSE);
    host.SetPaneMode(kPaneData);
    // A voice call can run beside the data call. State 0x4006 takes the packet branch by its 0x04
    // bit, then gets here with 0x02 still to be served. The connection state keeps the data kind,
    // so m_bVoiceOverDormant is what tells IsVoiceActive about the voice call.
    if (DormancyOn() && (dwState & (kStateVoice | kStateCallVoice)) && m_pVoice && m_pVoice->AdoptCall()) {
        m_bVoiceOverDormant = 1;
        host.EnableConnect(FALSE);
        host.SetPaneMode(kPaneVoice);
    }
    return TRUE;
}

// Goes on only in switch mode 3 or 4; in other modes nothing is changed.
void CObjConnMgr::SyncZJNDISDataConnection()
{
    LOG("+SyncZJNDISDataConnection()", 1);
    int nMode = ReadSwitchMode();
    if (nMode != 3 && nMode != 4) {
        LOG("-SyncZJNDISDataConnection(): FAIL", 1);
        return;
    }
    VYX_ZJ_ACTIVE_SETUP setup = {sizeof setup, 0};
    int nProfile = 1;
    // When the query fails, nProfile stays 1 and the connection is treated as profile 1.
    if (VyxGetZjActiveSetup(&setup, CUtility::GetModemTimeout()) == VYX_RC_OK)
        nProfile = (int)setup.dwActiveProfile;
    // Both values lie within kStatePacket: profile 1 gives 0x04, any other profile 0x01.
    m_dwCallState = nProfile == 1 ? 4 : 1;

    CString strName;
    CUtility::FindDunEntryByDialCode(nProfile, strName);
    if (ProcNotif* pPump = g_pProcNotif)
        pPump->m_strPendingEntry = strName;

    IConnMgrHost& host = GetHost();
    if (m_pPacket && m_pPacket->SyncWithActiveCall()) {
        SetConnState(StateInUse, KindPacket, m_pPacket);
        host.UpdateDataPane(2, TRUE, FALSE);
        host.SetPaneMode(kPaneData);
    }
    if (m_pPacket) {
        m_pPacket->m_bStarted = 0;
        m_pPacket->SetStatusText("");
    }
    host.ClearTimedMessage(TRUE);
    // During an IOTA session this replaces the connected look that a successful adoption gave the
    // data pane above.
    if (host.IsIotaSessionActive()) {
        host.SetIotaSessionConnected();
        host.UpdateMenus();
        host.UpdateDataPane(0, FALSE, FALSE);
    } else {
        host.UpdateMenus();
        host.UpdateDataPane(2, TRUE, FALSE);
    }
    EnableAutoConnect(TRUE);
    LOG("-SyncZJNDISDataConnection(): TRUE", 1);
}

BOOL CObjConnMgr::IsSessionReady() const
{
    return m_nState == StateIdle || m_nState == StateInUse;
}

BOOL CObjConnMgr::IsCallActive() const
{
    return (m_pIncoming && m_pIncoming->IsRinging()) || m_nState == StateInUse;
}

BOOL CObjConnMgr::IsVoiceActive() const
{
    if (m_pIncoming && m_pIncoming->IsRinging())
        return TRUE;
    if (m_nState == StateInUse && m_nCallKind == KindVoice)
        return TRUE;
    return DormancyOn() && m_bVoiceOverDormant;
}

// A ringing incoming call counts as data as well as voice, since its kind is not looked at.
// KindCall counts whether the call object was started for fax or for voice.
BOOL CObjConnMgr::IsDataActive() const
{
    if (m_pIncoming && m_pIncoming->IsRinging())
        return TRUE;
    return m_nState == StateInUse &&
           (m_nCallKind == KindPacket || m_nCallKind == KindRasPacket || m_nCallKind == KindCall);
}

BOOL CObjConnMgr::CheckServiceAvailable()
{
    if (m_bInService)
        return TRUE;
    CString strText;
    strText.LoadString(IDS_NO_SERVICE_TRY_AGAIN);
    TellUser(strText);
    return FALSE;
}

// Returns 1 for a 1x base station and 0 otherwise, not the revision itself: 6 gives 1, 5 gives 0.
// The revision is cached in m_nPrev, where -1 means not known yet. A failed query leaves -1, so
// the answer is 0 and the next call asks the modem again.
int CObjConnMgr::GetPrev()
{
    if (m_nPrev == -1) {
        WORD record[32] = {};
        VYX_RCODE rc = VyxGetCurrentBaseStation(record, CUtility::GetModemTimeout());
        if (rc == VYX_RC_OK) {
            m_nPrev = record[0];
            LOG1("Get PREV (%i)", 1, m_nPrev);
        } else {
            LOG1("Get PREV failed! (%i)", 3, rc);
        }
    }
    return m_nPrev >= kFirst1xPrev;
}

// The user's setting is an index into the table: choice 3 means 300 seconds, so 299 is not yet
// time and 300 is. Choice 0, an index outside the table or absent application data turns the limit
// off.
BOOL CObjConnMgr::IsInactivityTimeUp(int nSeconds) const
{
    static const int kThresholds[] = {0, 60, 120, 300, 600, 1200, 1800};
    int nChoice = g_pAppData ? g_pAppData->m_prefs.m_user.m_nCscDiscon : 0;
    if (nChoice < 1 || nChoice >= (int)(sizeof kThresholds / sizeof kThresholds[0]))
        return FALSE;
    return nSeconds >= kThresholds[nChoice];
}

// The string ids must follow the RAS codes in the same order, 300 higher: error 691 looks for id
// 991. A code whose id falls outside the first and last RAS strings gets the generic text.
UINT CObjConnMgr::RasErrorToStringId(DWORD dwError)
{
    const DWORD kFirst = IDS_RAS_ERROR_FIRST, kLast = IDS_RAS_ERROR_LAST, kOffset = 300;
    DWORD dwId = dwError + kOffset;
    // Unsigned: codes that would wrap land outside the range too.
    if (dwError <= kLast && dwId >= kFirst && dwId <= kLast)
        return (UINT)dwId;
    return IDS_RAS_ERROR_GENERIC;
}

void CObjConnMgr::ShowCallMessage(LPCSTR lpszText, BYTE bBringForward, int nPaneMode)
{
    LOG(lpszText, 2);
    IConnMgrHost& host = GetHost();
    host.ShowTimedMessage(lpszText, 0, 5000);
    if (!bBringForward)
        return;
    host.SetViewMode(1);
    host.SetPaneMode(nPaneMode);
    CUtility::PlaySoundFile("ding.wav", 0, SND_FILENAME | SND_ASYNC, 0, 0);
}
