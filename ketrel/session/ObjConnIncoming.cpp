// The incoming call: it rings on the main timer's tick, shows its caller,
// answers by itself on the chosen ring when a headset is present, and
// writes a missed call (or a waiting call taken) to the call log.
#include "ObjConnIncoming.h"

#include <mmsystem.h>

#include "ConnMgrMessages.h"
#include "IConnMgrHost.h"
#include "ObjConnMgr.h"
#include "ObjConnVoice.h"
#include "app/AppData.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "messaging/CallLogRecord.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "ObjConnIncoming";

#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)

// A ring sounds at most once in this time; the first one at once.
static const DWORD kRingIntervalMs = 6000;
static const DWORD kAnswerGuardMs = 1500;
// A waiting call stops ringing by itself after this many rings.
static const int kWaitingRings = 3;
static const int kVoicePane = 2;
static const int kCallTypeVoice = 2;
static const DWORD kDirectionIncoming = 0;
// Stands beside 0 incoming and 1 outgoing in the log's direction field, for a call that nobody
// took.
static const DWORD kDirectionMissed = 2;

namespace {

// This class derives from CWnd and not from CObjConn, so it cannot use that class's protected Host
// and needs its own.
IConnMgrHost& Host()
{
    return CObjConnMgr::HostOf(g_pConnMgr);
}

void RepaintStatus()
{
    HWND hDisplay = Host().GetStatusDisplayWnd();
    if (hDisplay)
        ::PostMessage(hDisplay, UM_STATECHANGED, 0, 0);
}

void ResetManagerIdleTimer()
{
    // The global is read once into a local, so the test and the call see the same manager.
    if (CObjConnMgr* pMgr = g_pConnMgr)
        pMgr->ResetIdleTimer();
}

}  // namespace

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
    // These texts stand in until a call brings its own number and name; OnIncomingCall overwrites
    // the whole of m_info.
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

void CObjConnIncoming::OnIncomingCall(const IncomingCallInfo& info)
{
    // Has to come before the copy of info, because it would wipe the new caller's data and the
    // flags set below.
    Reset();
    m_info = info;
    DWORD dwNow = GetTickCount();
    // Backdates the last ring so that the first tick sounds: arrival at tick 100000 stores 94000,
    // and a ring tick at 100250 sees 6250, which is above 6000.
    m_dwLastRingTick = dwNow - kRingIntervalMs;
    m_dwAnswerGuardTick = dwNow - kAnswerGuardMs;
    m_bRinging = m_bFirstRing = m_bRingShown = 1;
    RepaintStatus();

    IConnMgrHost& host = Host();
    host.CloseModelessDialogs();
    // A reference to the host's own flag. Its old value is saved for EndRinging to put back, and
    // the flag is then held at 0 while the call rings.
    BYTE& bAuto = host.DataPaneAutoFlag();
    m_bSavedAutoFlag = bAuto;
    if (bAuto == 1)
        host.DataPaneSecondFlag() = 1;
    bAuto = 0;
    if (g_pAppData && g_pAppData->m_prefs.m_pri.m_bVoice)
        host.SetPaneMode(kVoicePane);
    host.ShowScratchPad(0);
    host.SetViewMode(1);
}

// Turns the preference, an index, into the ring to answer on: choice 2 means ring 3. Choice 0, a
// value outside the table or absent preferences give 0, which means no automatic answer.
int CObjConnIncoming::AutoAnswerRing()
{
    static const int kRings[] = {0, 2, 3, 5};
    int nChoice = g_pAppData ? g_pAppData->m_prefs.m_user.m_nAutoAnswer : 0;
    return nChoice >= 0 && nChoice < (int)(sizeof kRings / sizeof kRings[0]) ? kRings[nChoice] : 0;
}

void CObjConnIncoming::OnRingTick()
{
    if (!m_bRinging || !m_bRingShown)
        return;
    DWORD dwNow = GetTickCount();
    // The unsigned difference stays right when the tick count wraps to zero.
    if (dwNow - m_dwLastRingTick <= kRingIntervalMs)
        return;

    if (g_pAppData && g_pAppData->m_prefs.m_user.m_nSoundEnable && !m_bSoundStopped) {
        const UserPrefs& prefs = g_pAppData->m_prefs.m_user;
        if (m_info.bCallWaiting) {
            if (prefs.m_nCallAlert)
                CUtility::PlaySoundFile(prefs.m_strFnCallAlert, 0, SND_FILENAME | SND_ASYNC, 0, 0);
        } else if (prefs.m_nIncomingCall) {
            // The first ring may cut off a sound that is playing; later ones pass SND_NOSTOP and
            // give way to it.
            DWORD dwFlags = SND_FILENAME | SND_ASYNC | (m_bFirstRing ? 0 : SND_NOSTOP);
            CUtility::PlaySoundFile(prefs.m_strFnIncomingCall, 0, dwFlags, 0, 0);
            m_bFirstRing = 0;
        }
    }
    // Counted even when nothing was played, so automatic answer and the waiting-call limit also
    // work with sounds off or silenced.
    m_dwLastRingTick = dwNow;
    m_nRingCount++;

    int nAnswerRing = AutoAnswerRing();
    // The test is for equality, so the headset is asked about once per call. With ring 3 chosen
    // and no headset, the next tick counts 4 and the call simply rings on.
    if (m_info.nCallType == kCallTypeVoice && !m_info.bCallWaiting && nAnswerRing && m_nRingCount == nAnswerRing) {
        LOG("Check Headset State before AutoAnswer", 0);
        WORD wHeadset = 1;
        if (VyxGetHeadsetState(&wHeadset, CUtility::GetModemTimeout()) != VYX_RC_OK) {
            LOG("Get Headset State failed!", 3);
            // Not knowing counts as no headset: the call is not answered
            // into a speaker nobody may be at.
            wHeadset = 0;
        }
        if (wHeadset == 1) {
            m_nRingCount = nAnswerRing + 1;
            if (CObjConnMgr* pMgr = g_pConnMgr)
                pMgr->VoiceCall_Start("", "");
            // Its questions can end the program, which deletes this object.
            if (IsShuttingDown())
                return;
        } else {
            LOG("Headset NOT present - AutoAnswer disabled for this call.", 0);
        }
    }

    // Rings fall at about 0, 6 and 12 seconds, so a waiting call is given up and logged as missed
    // some 12 seconds after it arrived.
    if (m_info.bCallWaiting && m_nRingCount >= kWaitingRings)
        EndRinging(1);
}

void CObjConnIncoming::OnAnswered(CObjConnVoice* pVoice)
{
    // The ringing flags drop first, so a later EndRinging for this call does no more than reset
    // the idle timer and cannot log it as missed.
    ResetManagerIdleTimer();
    m_bRinging = 0;
    m_bFirstRing = 0;
    StopRinging();

    // Another voice call is already up and its record stays untouched, so the waiting call is
    // logged here at once as taken.
    if (m_info.bCallWaiting) {
        LogCall(kDirectionIncoming, 1);
        return;
    }
    if (pVoice) {
        pVoice->StartCall(m_info.strNumber, 0, "");
        pVoice->SetState(CObjConnVoice::StateConnected);
    }
    CObjConnMgr* pMgr = g_pConnMgr;
    if (pMgr) {
        BOOL bDormancy = g_pAppData && g_pAppData->m_prefs.m_pri.m_bDormancy;
        // A dormant data call stays the active connection and the voice call is only flagged as
        // lying over it; ResetSession ends the two separately. Otherwise the voice call becomes
        // the active connection.
        if (bDormancy && pMgr->m_bDormant && pMgr->GetConnState() == CObjConnMgr::StateInUse) {
            pMgr->m_bVoiceOverDormant = 1;
            Host().EnableConnect(FALSE);
        } else {
            pMgr->SetConnState(CObjConnMgr::StateInUse, CObjConnMgr::KindVoice, pVoice);
        }
    }
    m_bSavedAutoFlag = 0;
}

void CObjConnIncoming::EndRinging(BYTE bMissed)
{
    ResetManagerIdleTimer();
    // Makes a second call harmless: the missed entry is written once and the pane flag is not
    // restored again over a newer value.
    if (!m_bRinging)
        return;
    m_bRinging = 0;
    m_bFirstRing = 0;
    StopRinging();
    HideRing();
    if (bMissed)
        LogCall(kDirectionMissed, 0);
    Host().DataPaneAutoFlag() = m_bSavedAutoFlag;
}

void CObjConnIncoming::LogCall(DWORD dwDirection, BYTE bCompleted)
{
    CallLogRecord record;
    record.dwCallType = (DWORD)m_info.nCallType;
    record.dwDirection = dwDirection;
    record.bCompleted = bCompleted;
    SYSTEMTIME time;
    // The arrival time is used only when there is no network time. The end time stays 0, and
    // bCompleted tells a taken call from a missed one.
    record.timeStart = CUtility::GetNetworkTime(&time) ? CTime(time) : m_info.timeArrived;
    record.timeEnd = 0;
    record.strIncomingNumber = m_info.strNumber;
    record.strName = m_info.strName;
    Host().AddCallLogEntry(record);
}

void CObjConnIncoming::StopRinging()
{
    // Keeps later ticks silent while they go on counting rings, since m_bRinging is untouched. The
    // NULL sound below stops the one now playing.
    m_bSoundStopped = 1;
    CUtility::s_pfnPlaySound(NULL, NULL, 0);
}

void CObjConnIncoming::HideRing()
{
    // OnRingTick returns early without this flag, so hiding the ring also stops the counting.
    m_bRingShown = 0;
    RepaintStatus();
}

void CObjConnIncoming::SetCallerId(LPCSTR lpszNumber)
{
    // A NULL number becomes an empty text and replaces the "unknown" text that Reset loaded.
    m_info.strNumber = lpszNumber ? lpszNumber : "";
    CUtility::LookupContactName(m_info.strNumber, m_info.strName, NULL, FALSE);
    RepaintStatus();
}

void CObjConnIncoming::SetCallerName(LPCSTR lpszName)
{
    // Overwrites whatever name the contact lookup in SetCallerId left.
    m_info.strName = lpszName ? lpszName : "";
    RepaintStatus();
}

IncomingCallInfo& CObjConnIncoming::GetCallInfo(IncomingCallInfo& info) const
{
    info = m_info;
    return info;
}
