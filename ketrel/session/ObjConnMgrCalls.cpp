// The modem's call notifications on the connection manager's window: an
// incoming call rings, its caller is shown, a call connecting or connected
// is followed by the call object that fits it (adopting a dial-up session
// the modem set up by itself), a voice call may run over a dormant data
// call, and an ended call chooses the message the user sees.
#include "ObjConnMgr.h"

#include "CallNotifMessages.h"
#include "CallNotifPoster.h"
#include "IConnMgrHost.h"
#include "ObjConnCall.h"
#include "ObjConnIncoming.h"
#include "ObjConnPacket.h"
#include "ObjConnRasPacket.h"
#include "ObjConnVoice.h"
#include "app/AppData.h"
#include "app/LogFormat.h"
#include "app/ProductInfo.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "ObjConnMgr";

#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)
#define LOG1(text, level, value) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(value))
#define LOG2(text, level, v1, v2) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(v1), (int)(v2))

// Call-state bits.
static const DWORD kStatePacket = 0x04;
static const DWORD kStateVoice = 0x02;
// The "Any" masks match when at least one of their bits is set. State 0x4040, for example, matches
// kStateAnyData through 0x40 and kStateDormant through 0x4000, but not kStateAnyVoice.
static const DWORD kStateAnyVoice = 0x22;
static const DWORD kStateAnyData = 0x44;
static const DWORD kStateAnyDialUp = 0x50;
static const DWORD kStateDialUp1x = 0x40;
static const DWORD kStateFax = 0x80;
static const DWORD kStateNotLogged = 0x400;
static const DWORD kStateDormant = 0x4000;

// Call types of the incoming and connecting notifications.
static const DWORD kTypeVoice = 0;
static const DWORD kTypeData = 1;
static const DWORD kTypeVoiceWaiting = 256;
static const DWORD kTypeDataAlt = 257;
static const DWORD kTypeFax = 513;
static const DWORD kTypeOtasp = 5;

// Call types of the call object and the incoming-call record.
static const DWORD kObjVoice = 2;
// These numbers are not those of the notifications: a voice call is 0 there and 2 here, a fax 513
// there and 3 here. OnCallIncoming translates between them.
static const DWORD kObjFax = 3;

static const int kDataPane = 1;
static const int kVoicePane = 2;
static const char kConnectedSource[] = "UM_CNS_CALL_CONNECTED";

namespace {

BOOL DormancyOn()
{
    // Without application data, dormancy counts as switched off.
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bDormancy;
}

bool IsVoiceType(DWORD dwType)
{
    // Accepts 0 and 5 to 8. A waiting call (256) is not among them, so OnCallConnecting logs it as
    // unhandled when nothing was requested.
    return dwType == kTypeVoice || (dwType >= kTypeOtasp && dwType <= 8);
}

bool IsDataType(DWORD dwType)
{
    return dwType == kTypeData || dwType == kTypeDataAlt;
}

// Voice calls of the special kinds stay out of the call log: a
// provisioning call (5) and two other kinds (6, 7).
void MarkUnlogged(CObjConnVoice* pVoice, DWORD dwType)
{
    if (!pVoice)
        return;
    if (dwType == kTypeOtasp)
        pVoice->SetUnlogged(1);
    else if (dwType == 6 || dwType == 7)
        pVoice->SetUnlogged(0);
}

// The end text for an end reason, empty for reasons that have none.
CString EndText(DWORD dwReason)
{
    static const UINT kDeviceTexts[] = {IDS_CALL_END_OFFLINE_FMT, IDS_CALL_END_LOCKED_FMT,
                                        IDS_CALL_END_NO_SERVICE_FMT};
    CString strText;
    // The reason is unsigned, so this one test keeps the table index within 0 to 2. Reason 1, for
    // example, gives the locked text with the device word filled in; without product information
    // the word is empty.
    if (dwReason < 3) {
        CString strFormat;
        strFormat.LoadString(kDeviceTexts[dwReason]);
        CString strDevice;
        if (g_pAppData && g_pAppData->m_pProductInfo)
            strDevice = g_pAppData->m_pProductInfo->GetDeviceWord(TRUE);
        strText.Format(strFormat, (LPCSTR)strDevice);
    } else if (dwReason == 3) {
        strText.LoadString(IDS_CALL_END_FADED);
    } else if (dwReason >= 13 && dwReason <= 18) {
        strText.LoadString(IDS_CALL_FAILED);
    }
    return strText;
}

}  // namespace

// The dial-up object must find the live connection first; if it does not, this method has changed
// none of the manager's fields and the callers return 0. bShowPane is FALSE when the session
// belongs to an IOTA session, which then leaves the data pane alone.
BOOL CObjConnMgr::AdoptDialUpSession(BOOL bShowPane)
{
    if (!m_pRasPacket || !m_pRasPacket->SyncWithActiveConnection()) {
        LOG("Syncing DUN failed...", 2);
        return FALSE;
    }
    LOG("Syncing DUN session...", 2);
    m_bSyncSession = 1;
    SetConnState(StateInUse, KindRasPacket, m_pRasPacket);
    // Reports the dial-up side as up. The matching end comes in two parts, and OnCallDisconnected
    // reports the modem's half with HangupModemDown.
    ConfirmHangup(HangupRasUp);
    if (bShowPane) {
        IConnMgrHost& host = GetHost();
        host.UpdateDataPane(2, TRUE, FALSE);
        host.SetPaneMode(kDataPane);
    }
    return TRUE;
}

// Clears the dormant-voice flag, so a caller that still needs to know whether a voice call ran
// over dormant data must test it beforehand. The data call's own state is not touched.
void CObjConnMgr::EndVoicePart()
{
    m_bVoiceOverDormant = 0;
    m_strKeypad.Empty();
    m_nRequestedKind = KindNone;
    if (!m_pVoice)
        return;
    // The flag goes with the call's record; read it before the end.
    BYTE bUnlogged = m_pVoice->m_bNotLogged;
    m_pVoice->End("");
    if (bUnlogged)
        OnOtaspCallEnded();
}

LRESULT CObjConnMgr::OnCallIncoming(WPARAM wParam, LPARAM)
{
    DWORD dwType = (DWORD)wParam;
    LOG1("CNS_CALL_INCOMING (%i)", 2, dwType);
    if (IsShuttingDown())
        return 1;
    if (dwType == kTypeVoice && !(g_pAppData && g_pAppData->m_prefs.m_pri.m_bVoice)) {
        LOG("Voice disabled, rejecting CNS_CALL_INCOMING ...", 2);
        return 1;
    }
    // Clears a message on screen even if one of the tests below then refuses the call.
    GetHost().ClearTimedMessage(TRUE);
    // Without dormancy support a call cannot share the modem with a data call, dormant or active,
    // so it is refused. A voice call in progress does not refuse it, which leaves room for call
    // waiting. With dormancy support none of these tests apply.
    if (!DormancyOn()) {
        if (m_bDormant) {
            LOG("Dormant, rejecting CNS_CALL_INCOMING ...", 2);
            return 1;
        }
        if (m_nState == StateInUse && m_nCallKind != KindVoice)
            return 1;
    }

    IncomingCallInfo info;
    info.bCallWaiting = 0;
    // Translates the notification's type to the record's. A waiting call becomes a voice call with
    // its flag set, and a type not listed ends here without ringing.
    switch (dwType) {
    case kTypeVoice: info.nCallType = kObjVoice; break;
    case kTypeData: info.nCallType = 1; break;
    case kTypeVoiceWaiting:
        info.nCallType = kObjVoice;
        info.bCallWaiting = 1;
        break;
    case kTypeFax: info.nCallType = kObjFax; break;
    default: return 1;
    }
    info.dwSpare1 = 0;
    info.timeArrived = CObjConn::s_pfnGetCurrentTime();
    info.dwSpare2 = 0;
    if (m_pIncoming)
        m_pIncoming->OnIncomingCall(info);
    return 1;
}

LRESULT CObjConnMgr::OnCallerId(WPARAM wParam, LPARAM)
{
    // The number came from the network: it is shown and logged as text.
    CString strNumber = CCallNotifPoster::TakeText(wParam);
    LOG(CString("CNS_CALL_CALLER_ID: ") + LogLiteral(strNumber), 2);
    if (!IsShuttingDown() && m_pIncoming && m_pIncoming->IsRinging())
        m_pIncoming->SetCallerId(strNumber);
    return 1;
}

LRESULT CObjConnMgr::OnExtendedCallerId(WPARAM wParam, LPARAM)
{
    CString strName = CCallNotifPoster::TakeText(wParam);
    LOG(CString("CNS_CALL_EXTENDED_CALLER_ID: ") + LogLiteral(strName), 2);
    if (!IsShuttingDown() && m_pIncoming && m_pIncoming->IsRinging())
        m_pIncoming->SetCallerName(strName);
    return 1;
}

// A dormant data call is dealt with first and ends the handling. Otherwise the call in progress is
// brought up to date, and then a ringing call is settled according to the kind of call that
// connected.
LRESULT CObjConnMgr::OnCallConnected(WPARAM wParam, LPARAM lParam)
{
    DWORD dwState = (DWORD)wParam;
    LOG2("CNS_CALL_CONNECTED (%i, %i)", 2, dwState, lParam);
    if (IsShuttingDown())
        return 1;
    IConnMgrHost& host = GetHost();
    BOOL bRinging = m_pIncoming && m_pIncoming->IsRinging();

    if (m_bDormant) {
        // Data without the dormant bit, such as 0x40, means the data call woke up. State 0x4042
        // has data, dormant and voice bits together, so it is taken as a voice call over the
        // sleeping data call.
        if ((dwState & kStateAnyData) && !(dwState & kStateDormant)) {
            m_bDormant = 0;
            LOG("Ketrel Leaving Dormant mode ...", 2);
        } else if (DormancyOn() && (dwState & kStateAnyData) && (dwState & kStateDormant) &&
                   (dwState & kStateAnyVoice)) {
            // A voice call while the data call is dormant.
            if (bRinging) {
                m_pIncoming->OnAnswered(m_pVoice);
            } else {
                m_bVoiceOverDormant = 1;
                // Connect stays off while the voice call runs; OnCallDisconnected turns it on
                // again when only the voice part has ended.
                host.EnableConnect(FALSE);
                if (m_pVoice) {
                    m_pVoice->SetState(CObjConnVoice::StateConnected);
                    if (dwState & kStateNotLogged)
                        m_pVoice->SetUnlogged(0);
                }
            }
        } else {
            LOG("Dormant, rejecting CNS_CALL_CONNECTED ...", 2);
        }
        return 1;
    }

    if (m_nState == StateInUse) {
        // The notification changes nothing for a packet call, but a ringing call is still settled
        // further down.
        if (m_nCallKind == KindPacket) {
            CUtility::LogMessage("ZJ: ignore CNS_CALL_CONNECTED because currently in CALL_PACKET call",
                                 kConnectedSource, 1, __LINE__);
        } else if (m_nCallKind == KindVoice && (dwState & kStateVoice)) {
            if (m_pVoice)
                m_pVoice->SetState(CObjConnVoice::StateConnected);
            // The request has been met. Clearing it lets OnCallConnecting recognise the next call
            // as one the program did not ask for.
            m_nRequestedKind = KindNone;
            if (m_pVoice && (dwState & kStateNotLogged))
                m_pVoice->SetUnlogged(0);
        } else if (m_nCallKind == KindCall) {
            if (m_pCall)
                m_pCall->SetState(4);
            m_nRequestedKind = KindNone;
        }
    } else if (m_nState == StateIdle && (dwState & kStateAnyData) && m_bZjConnected) {
        CUtility::LogMessage("ZJ state still connected: calling SyncZJNDISDataConnection()", kConnectedSource, 1,
                             __LINE__);
        // The manager is idle while the modem reports data and the connected flag is still set, so
        // its state is brought into line with the connection that exists.
        SyncZJNDISDataConnection();
    }

    if (!bRinging)
        return 1;
    // The order decides when several bits are set: a state with both 0x02 and 0x40 is answered as
    // voice, not adopted as a dial-up session.
    if (dwState & kStateAnyVoice) {
        m_pIncoming->OnAnswered(m_pVoice);
    } else if (dwState & kStateAnyDialUp) {
        // Ringing ends before the adoption is tried, so it is over even if the adoption fails and
        // 0 is returned.
        m_pIncoming->EndRinging(FALSE);
        if (!AdoptDialUpSession(TRUE))
            return 0;
    } else if (dwState & kStateFax) {
        m_pIncoming->EndRinging(FALSE);
        if (m_pCall) {
            m_pCall->Start(kObjFax);
            SetConnState(StateInUse, KindCall, m_pCall);
        }
    }
    return 1;
}

// The kind of call in progress decides which side has ended: packet and voice calls also choose a
// message, a dial-up call only confirms the modem's half of its hang-up. Link dialing, ringing and
// the request are cleaned up afterwards for every kind.
LRESULT CObjConnMgr::OnCallDisconnected(WPARAM wParam, LPARAM lParam)
{
    DWORD dwState = (DWORD)wParam;
    DWORD dwReason = (DWORD)lParam;
    LOG2("CNS_CALL_DISCONNECTED (%i, Err:%i)", 2, dwState, dwReason);
    if (IsShuttingDown())
        return 1;
    IConnMgrHost& host = GetHost();
    if (host.DataPaneSecondFlag() == 1) {
        host.DataPaneAutoFlag() = 1;
        host.DataPaneSecondFlag() = 0;
    }

    // State and kind are copied because ending a call below can change them, and the later
    // branches must still judge the call that was in progress when the notification came.
    BOOL bInUse = m_nState == StateInUse;
    int nKind = m_nCallKind;
    // The modem library's thread writes this value, so it is read once and every test below uses
    // the same reading.
    DWORD dwCallState = m_dwCallState;
    if (bInUse && (nKind == KindPacket || nKind == KindVoice)) {
        CString strText = EndText(dwReason);
        BOOL bMessage = TRUE;
        BOOL bVoiceEndedOverDormant = FALSE;
        BOOL bEndedByUser = FALSE;
        if (nKind == KindPacket) {
            LOG("Sync session false", 1);
            m_bSyncSession = 0;
            // Read ahead of the End calls below, so the choice of message rests on what was true
            // when the call ended.
            bEndedByUser = m_pPacket && m_pPacket->m_bEndedByUser;
            // Voice ran over dormant data and the modem reports no call at all, so both parts are
            // ended, voice first.
            if (m_bVoiceOverDormant && dwCallState == 0) {
                LOG1("Ending Voice and DD (0x%x)", 1, 0);
                EndVoicePart();
                m_bDormant = 0;
                if (m_pPacket)
                    m_pPacket->End("", 1);
                host.SetPaneMode(kDataPane);
            } else if (!(dwState & kStatePacket)) {
                m_bDormant = 0;
                if (m_pPacket)
                    m_pPacket->End("", 1);
            } else if ((dwState & kStateDormant) && !(dwState & kStateAnyVoice)) {
                if (DormancyOn() && m_bVoiceOverDormant) {
                    LOG1("Ending Voice during DD (0x%x)", 1, dwCallState);
                    EndVoicePart();
                    bVoiceEndedOverDormant = TRUE;
                } else {
                    bMessage = FALSE;
                }
            } else {
                LOG1("? Discon CallState(0x%x)", 3, dwCallState);
                // The packet call is still up in some other state, so neither the call nor the
                // screen is changed.
                bMessage = FALSE;
            }
        } else {
            EndVoicePart();
        }

        // During an IOTA session no end message is shown and the panes are left alone.
        if (bMessage && !host.IsIotaSessionActive()) {
            BYTE bWarn = g_pAppData && g_pAppData->m_prefs.m_user.m_nWarnNetLost != 0;
            // The first text found wins: the one for the end reason, then the packet call's own.
            // With neither, an end that was expected, by the user or by provisioning, just clears
            // the screen; what remains is reported as a lost connection, followed by any Mobile IP
            // error.
            if (!strText.IsEmpty()) {
                host.ShowCallMessage(strText, bWarn, nKind == KindVoice ? kVoicePane : kDataPane);
            } else if (nKind == KindPacket) {
                PacketCallInfo info;
                if (m_pPacket)
                    m_pPacket->GetCallInfo(info);
                if (m_pPacket && !info.strEndText.IsEmpty()) {
                    host.ShowCallMessage(info.strEndText, bWarn, kDataPane);
                } else if (bEndedByUser || bVoiceEndedOverDormant || host.IsIotaCallPending() ||
                           host.IsIotaPending()) {
                    host.ClearTimedMessage(TRUE);
                } else {
                    CString strLost;
                    strLost.LoadString(IDS_CONN_LOST);
                    host.ShowCallMessage(strLost, bWarn, kDataPane);
                    LOG("calling DisplayMIPError()", 2);
                    host.DisplayMIPError();
                }
            } else if (!(m_pVoice && m_pVoice->m_bNotLogged)) {
                host.ClearTimedMessage(TRUE);
            }
            // The boxes above run loops of their own: an exit in one has
            // deleted this object and the host.
            if (IsShuttingDown())
                return 1;
            // The data call goes on after its voice part, so Connect returns and the data pane
            // stays up. In the other case m_bDataEnded is set, which keeps TryAutoConnect from
            // dialling.
            if (bVoiceEndedOverDormant) {
                host.EnableConnect(TRUE);
                host.SetPaneMode(kDataPane);
            } else {
                host.UpdateDataPane(0, FALSE, FALSE);
                m_bDataEnded = 1;
            }
        }

        if (host.IsIotaSessionActive()) {
            host.TerminateIota();
            if (nKind != KindVoice)
                host.SetIotaSessionEnded();
        }
        // Runs for every packet or voice disconnect that gets this far, including those that
        // showed no message.
        host.SetIotaWaitForCallInit();
    } else if (bInUse && nKind == KindRasPacket) {
        // A dial-up call is not finished here. Only the modem's side is reported as down, and the
        // hang-up completes once the dial-up side is down as well.
        if (m_bVoiceOverDormant && dwCallState == 0) {
            LOG1("Ending Voice and DD (0x%x)", 1, 0);
            EndVoicePart();
            ConfirmHangup(HangupModemDown);
            m_bDormant = 0;
            host.SetPaneMode(kDataPane);
        } else if (!(dwCallState & kStateAnyDialUp)) {
            ConfirmHangup(HangupModemDown);
        } else if (DormancyOn() && (dwState & kStateDialUp1x) && (dwState & kStateDormant) &&
                   !(dwState & kStateAnyVoice)) {
            if (m_bVoiceOverDormant) {
                LOG1("Ending Voice during DD (0x%x)", 1, dwCallState);
                EndVoicePart();
                host.EnableConnect(TRUE);
                host.SetPaneMode(kDataPane);
            }
        } else {
            LOG1("Discarding DISCONNECT (0x%x)", 1, dwCallState);
        }
    } else if (bInUse && nKind == KindCall) {
        // The generic call object can stand for a data call too. One that woke up or is merely
        // dormant is kept; only the last branch ends it.
        if (m_bDormant && (dwState & kStateDialUp1x) && !(dwState & kStateDormant)) {
            m_bDormant = 0;
            LOG("Ketrel Leaving Dormant mode ...", 2);
        } else if ((dwState & kStateDialUp1x) && (dwState & kStateDormant) && !(dwState & kStateAnyVoice)) {
            if (DormancyOn()) {
                if (m_bVoiceOverDormant) {
                    LOG1("Ending Voice during DD (0x%x)", 1, dwCallState);
                    EndVoicePart();
                } else {
                    LOG1("Discarding DISCONNECT (0x%x)", 1, dwCallState);
                }
            }
        } else {
            if (m_pCall)
                m_pCall->End();
            m_bDataEnded = 1;
        }
    } else if (!bInUse && m_bDormant && !(dwState & kStateDormant)) {
        m_bDormant = 0;
        LOG("ZJ: Ketrel Leaving Dormant mode ...", 2);
    }

    // Digits still waiting for a link dial belong to the call that ended, so they must not run
    // into the next one.
    SetLinkDialing(FALSE);
    m_strLinkSent.Empty();
    m_bLinkPaused = 0;
    if (m_pIncoming && m_pIncoming->IsRinging())
        m_pIncoming->EndRinging(TRUE);
    // Tested on the fields as they are now, not on the copies. A dial-up call still in progress is
    // waiting for its other side to go down and keeps its request.
    if (!(m_nState == StateInUse && m_nCallKind == KindRasPacket))
        m_nRequestedKind = KindNone;
    return 1;
}

// With origination 0 and no request pending, the call is a new one to adopt. Otherwise its type
// must fit the requested kind, and a call that does not fit changes nothing.
LRESULT CObjConnMgr::OnCallConnecting(WPARAM wParam, LPARAM lParam)
{
    DWORD dwType = (DWORD)wParam;
    DWORD dwOrigination = (DWORD)lParam;
    LOG2("CNS_CALL_CONNECTING (%i,%i)", 2, dwType, dwOrigination);
    if (IsShuttingDown())
        return 1;
    IConnMgrHost& host = GetHost();
    if (!DormancyOn() && m_bDormant) {
        LOG("Dormant, rejecting CNS_CALL_CONNECTING ...", 2);
        return 1;
    }

    if (dwOrigination == 0 && m_nRequestedKind == KindNone) {
        // A call the program did not ask for.
        if (IsVoiceType(dwType)) {
            if (DormancyOn() && m_bDormant) {
                // The data call stays the call in progress and this flag alone marks the voice
                // call over it; SetConnState here would replace the data call.
                m_bVoiceOverDormant = 1;
                host.EnableConnect(FALSE);
                if (m_pVoice)
                    m_pVoice->SetState(CObjConnVoice::StateDialling);
            } else if (m_pCall) {
                m_pCall->Start(kObjVoice);
                SetConnState(StateInUse, KindCall, m_pCall);
            }
            MarkUnlogged(m_pVoice, dwType);
        } else if (IsDataType(dwType)) {
            if (m_bDormant)
                LOG("Dormant, rejecting CNS_CALL_CONNECTING ...", 2);
            else if (!AdoptDialUpSession(!host.IsIotaSessionActive()))
                return 0;
        } else if (dwType == kTypeFax) {
            if (m_bDormant) {
                LOG("Dormant, rejecting CNS_CALL_CONNECTING ...", 2);
            } else if (m_pCall) {
                m_pCall->Start(kObjFax);
                SetConnState(StateInUse, KindCall, m_pCall);
            }
        } else {
            LOG("Unhandled, rejecting CNS_CALL_CONNECTING ...", 2);
        }
        return 1;
    }

    if (m_nRequestedKind == KindPacket && IsDataType(dwType)) {
        if (!host.IsIotaSessionActive())
            host.UpdateDataPane(1, TRUE, FALSE);
        if (m_pPacket)
            m_pPacket->SetState(3);
        SetConnState(StateInUse, KindPacket, m_pPacket);
    } else if (m_nRequestedKind == KindRasPacket && IsDataType(dwType)) {
        // Reports only the modem's half of the dial-up call as up; the manager's state is not set
        // at this point.
        ConfirmHangup(HangupModemUp);
    } else if (m_nRequestedKind == KindVoice && IsVoiceType(dwType)) {
        host.EnableConnect(FALSE);
        if (m_pVoice)
            m_pVoice->SetState(CObjConnVoice::StateDialling);
        // Over dormant data the manager keeps the data call as its current call; otherwise the
        // voice call takes that place. The request stays set until the call connects or ends.
        if (DormancyOn() && m_bDormant)
            m_bVoiceOverDormant = 1;
        else
            SetConnState(StateInUse, KindVoice, m_pVoice);
        MarkUnlogged(m_pVoice, dwType);
    }
    return 1;
}
