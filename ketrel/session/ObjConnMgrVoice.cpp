// Voice calls of the connection manager: placing, answering, flashing and
// ending them, digits sent into a call that is up, and link dialing, where
// the digits after a pause letter go out as DTMF bursts once the call is up.
#include "ObjConnMgr.h"

#include "ConnMgrMessages.h"
#include "IConnMgrHost.h"
#include "ObjConnIncoming.h"
#include "ObjConnVoice.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "ObjConnMgr";

#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)
#define LOG1(text, level, value) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(value))

// The modem takes at most this many digits in one DTMF burst.
static const int kBurstDigits = 31;
// Shown on the status display when link dialing ends or a call fails.
static const DWORD kLinkMessageMs = 2000;
static const DWORD kCallFailedMs = 5000;
// The pane host's panes.
static const int kDataPane = 1;
static const int kVoicePane = 2;
// The activation mask's bit: show the voice pane after a dial while voice is off.
static const WORD kMaskVoicePaneAfterDial = 0x0800;

namespace {

// Decides what SendDtmfString puts into a burst; other characters, pause letters among them, are
// skipped there.
bool IsBurstDigit(char c)
{
    return (c >= '0' && c <= '9') || c == '*' || c == '#';
}

// The carrier switches; all off while there is no application data.
BOOL VoiceOn()
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bVoice;
}

BOOL DormancyOn()
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bDormancy;
}

// The product's own word wins; without application data or product info the string resource stands
// in, so the refusal texts still have a word to insert.
CString DeviceWord()
{
    if (g_pAppData && g_pAppData->m_pProductInfo)
        return g_pAppData->m_pProductInfo->GetDeviceWord(FALSE);
    CString strWord;
    strWord.LoadString(IDS_DEVICE_WORD);
    return strWord;
}

// Only the yes or no matters here. VoiceCall_Start and ContinueLinkDialing call FindDialLetter
// themselves because they also need the position and the letter.
BOOL HasPause(LPCSTR lpszNumber)
{
    int nPosition;
    char chLetter;
    return CUtility::FindDialLetter(lpszNumber, &nPosition, &chLetter);
}

// Ends or rejects the call; a refusal is only logged, the notifications
// that follow change the state.
void SendDisconnect()
{
    VYX_RCODE rc = VyxSetCallDisconnectCmd();
    if (rc != VYX_RC_OK)
        CUtility::LogMessage("Call Disconnect failed! (%i)", kLogSource, 3, __LINE__, (int)rc);
}

CString LoadText(UINT nStringId)
{
    CString strText;
    strText.LoadString(nStringId);
    return strText;
}

}  // namespace

// With an argument the resource text is used as a format holding one string placeholder; with NULL
// it is shown as it stands.
void CObjConnMgr::ShowRefusal(UINT nStringId, LPCSTR lpszArg)
{
    CString strText = LoadText(nStringId);
    if (lpszArg) {
        // The format is kept in a string of its own because Format writes its result into strText.
        CString strFormat = strText;
        strText.Format(strFormat, lpszArg);
    }
    GetHost().ShowMessageBox(strText);
}

// Returns 1 only when VoiceCall_Start took the request. Digits sent into a call that is already up
// also give 0, so 0 does not always mean a refusal. A nonzero nFromUser lets the dial through
// while voice is off and lifts the ban on OTASP numbers.
int CObjConnMgr::DialVoice(CString strNumber, CString strName, int nFromUser)
{
    IConnMgrHost& host = GetHost();
    if (!VoiceOn() && !nFromUser)
        return 0;
    if (!nFromUser && CUtility::IsOtaspNumber(strNumber)) {
        LOG("OTASP #'s disallowed", 1);
        return 0;
    }
    // The view is switched before the checks below, so a dial that is then refused has already
    // changed what is on screen.
    host.ShowScratchPad(0);
    host.SetViewMode(1);
    if (VoiceOn())
        host.SetPaneMode(kVoicePane);

    BOOL bVoiceConnected = m_pVoice && m_pVoice->m_nState == CObjConnVoice::StateConnected;
    if (DormancyOn()) {
        if (IsCallActive()) {
            if (m_bVoiceOverDormant || bVoiceConnected) {
                SendDtmfString(strNumber);
                return 0;
            }
            BOOL bRinging = m_pIncoming && m_pIncoming->IsRinging();
            // With dormancy on, an active call lets the dial go on in two cases: the data call is
            // dormant and nothing rings, or the host's IOTA data call is busy, where
            // VoiceCall_Start hands the number to the host for later. A data call that is not
            // dormant, with no IOTA call, ends in a refusal.
            if (!(m_bDormant && !bRinging) && !host.IsIotaDataCallBusy()) {
                if (HasPause(strNumber))
                    ShowRefusal(IDS_LINK_DIAL_BUSY_FMT, DeviceWord());
                else
                    ShowRefusal(IDS_VOICE_DATA_BUSY);
                return 0;
            }
        }
    } else if (IsCallActive() && CUtility::IsValidDialString(strNumber, TRUE)) {
        strNumber.MakeLower();
        if (HasPause(strNumber))
            ShowRefusal(IDS_LINK_DIAL_BUSY_FMT, DeviceWord());
        else if (bVoiceConnected)
            SendDtmfString(strNumber);
        else
            ShowRefusal(IDS_VOICE_DATA_BUSY);
        return 0;
    }

    if (!CUtility::IsValidDialString(strNumber, TRUE)) {
        // Without dormancy an invalid string skips the branch above even while a call is up, and
        // is refused here with the string in the message.
        ShowRefusal(IDS_INVALID_DTMF_FMT, strNumber);
        return 0;
    }
    if (IsCallActive() && bVoiceConnected) {
        strNumber.MakeLower();
        SendDtmfString(strNumber);
        return 0;
    }
    if (!VoiceCall_Start(strNumber, strName))
        return 0;
    if (!VoiceOn() && g_pAppData && (g_pAppData->m_prefs.m_pri.m_wActivationMask & kMaskVoicePaneAfterDial) &&
        nFromUser)
        host.SetPaneMode(kVoicePane);
    return 1;
}

// Sends the keypad's digits with a flash into the call that is up; an empty keypad gives a blank
// flash.
void CObjConnMgr::FlashKeypad()
{
    VYX_RCODE rc = VyxSetCallFlashCmd(0, m_strKeypad, CUtility::GetModemTimeout());
    if (rc != VYX_RC_OK) {
        LOG1("Set FlashCmd(0) failed! (%i)", 3, rc);
        return;
    }
    // The digits are the user's; they reach the log as text only.
    LOG(CString("Set FlashCmd(0), ") + m_strKeypad, 1);
    // Emptied only after the modem took the flash; after a failure the digits stay on the keypad.
    m_strKeypad.Empty();
    if (m_pVoice)
        m_pVoice->RequestRedraw();
}

// Silent reset used around a new dial. StopLinkDialing is the counterpart that also tells the
// user.
void CObjConnMgr::ClearLinkDial()
{
    m_bLinkDialing = 0;
    m_bLinkPaused = 0;
    m_dwPauseTick = 0;
    m_strLinkRemaining.Empty();
}

// Answers a ringing call, flashes a call that is up, or dials a new one, tried in that order. A
// result of 1 therefore does not prove that strNumber was dialed: on the first two paths it is
// ignored. The number comes into play only once the state allows a new call.
int CObjConnMgr::VoiceCall_Start(CString strNumber, CString strName)
{
    IConnMgrHost& host = GetHost();
    host.ClearTimedMessage(TRUE);

    if (m_pIncoming && m_pIncoming->IsRinging()) {
        IncomingCallInfo info;
        m_pIncoming->GetCallInfo(info);
        if (info.nCallType == 2) {
            if (info.bCallWaiting) {
                // The waiting call is taken with a blank flash, so digits on the keypad are not
                // sent along.
                VYX_RCODE rc = VyxSetCallFlashCmd(0, "", CUtility::GetModemTimeout());
                if (rc == VYX_RC_OK) {
                    LOG("Set FlashCmd(0), blank!", 1);
                    if (m_pVoice)
                        m_pVoice->RequestRedraw();
                } else {
                    LOG1("Set FlashCmd(0) failed! (%i)", 3, rc);
                }
                // Digits still waiting belong to the call being left; they must not go into the
                // one just taken.
                if (IsLinkDialing())
                    StopLinkDialing();
                m_pIncoming->OnAnswered(NULL);
            } else {
                if (!ConfirmRoamingCall() || !ConfirmVoiceCall())
                    return 0;
                VYX_RCODE rc = VyxSetCallAnswerCmd();
                if (rc == VYX_RC_OK)
                    LOG1("AnswerCall OK!(%i)", 0, rc);
                else
                    LOG1("AnswerCall failed!(%i)", 3, rc);
            }
        }
        return 1;
    }

    if (host.IsIotaDataCallBusy()) {
        // The host keeps the request, and 0 tells the caller that no call has started yet.
        host.DeferVoiceCall(strNumber, strName);
        return 0;
    }

    switch (m_nState) {
    case StateIdle:
        break;
    case StateInUse:
        if (m_nCallKind == KindVoice) {
            FlashKeypad();
            return 1;
        }
        if (m_nCallKind != KindPacket && m_nCallKind != KindRasPacket && m_nCallKind != KindCall)
            return 0;
        // A voice call while a data call is up.
        if (DormancyOn()) {
            // Voice already runs over the dormant data call, so this request is a flash, just as
            // for a plain voice call.
            if (m_bVoiceOverDormant) {
                FlashKeypad();
                return 1;
            }
            if (!m_bDormant || (m_pIncoming && m_pIncoming->IsRinging())) {
                ShowRefusal(IDS_VOICE_DATA_BUSY);
                return 0;
            }
        } else if (IsCallActive()) {
            ShowRefusal(IDS_DEVICE_IN_USE_FMT, DeviceWord());
            return 0;
        }
        break;
    default:
        return 0;
    }

    CString strDial;
    if (!strNumber.IsEmpty()) {
        strDial = strNumber;
    } else if (!m_strKeypad.IsEmpty()) {
        // The keypad is second choice after the caller's number, and the last connection is third;
        // only the last connection brings its own name and replaces strName.
        strDial = m_strKeypad;
    } else if (g_pAppData && !g_pAppData->m_prefs.m_global.m_strLastConn.IsEmpty()) {
        strDial = g_pAppData->m_prefs.m_global.m_strLastConn;
        strName = g_pAppData->m_prefs.m_global.m_strLastConnName;
    } else {
        return 0;
    }

    // The digits after a pause letter go out once the call is up; they are
    // armed only when the call went out, so that none of them (often a PIN)
    // is left for another call.
    strDial.MakeLower();
    CString strLinkRemaining;
    char chPause = ' ';
    int nPause = -1;
    if (CUtility::FindDialLetter(strDial, &nPause, &chPause)) {
        // Only the first letter splits the string: "5551234p12p34" dials "5551234" and keeps
        // "12p34", which ContinueLinkDialing splits further.
        strLinkRemaining = strDial.Mid(nPause + 1);
        strDial = strDial.Left(nPause);
    }

    // The questions below run loops of their own: an exit meanwhile has
    // deleted this object.
    if (!ExitE911ModeIfNeeded(strDial)) {
        if (IsShuttingDown())
            return 0;
        m_strKeypad.Empty();
        ClearLinkDial();
        return 0;
    }
    // Set before the questions are asked. A refusal and a failed origination both put it back to
    // KindNone; a successful dial leaves it set.
    m_nRequestedKind = KindVoice;
    if (!ConfirmRoamingCall() || !ConfirmVoiceCall()) {
        if (IsShuttingDown())
            return 0;
        m_nRequestedKind = KindNone;
        ClearLinkDial();
        return 0;
    }

    // Runs after the pause digits are cut off, on the bare number: "5551234567" becomes
    // "15551234567", while "*86" and a number already starting with 1 stay as they are. Emergency
    // numbers are tested first, since a prefix would make them a different number.
    if (g_pAppData && g_pAppData->m_prefs.m_user.m_nPrefix1) {
        if (g_pAppData->IsEmergencyNumber(strDial)) {
            LOG("-- E-911 # - Do NOT prefix phone # with '1'", 0);
        } else if (!strDial.IsEmpty() && strDial[0] != '*' && strDial[0] != '#' && strDial[0] != '1') {
            strDial = "1" + strDial;
            LOG("-- prefix phone # with '1'", 0);
        }
    }

    VYX_RCODE rc = VyxSetCallOriginateCmd(0, strDial, CUtility::GetModemTimeout());
    if (rc != VYX_RC_OK) {
        m_strKeypad.Empty();
        m_nRequestedKind = KindNone;
        ClearLinkDial();
        host.ShowTimedMessage(LoadText(IDS_CALL_FAILED), 0, kCallFailedMs);
        LOG1("Call Origination failed! (%i)", 3, rc);
        if (!VoiceOn())
            host.SetPaneMode(kDataPane);
        return 0;
    }

    if (g_pAppData && !CUtility::IsOtaspNumber(strDial)) {
        // This is the number as dialed, prefix included and pause digits removed. A later redial
        // thus gets no second '1', and the link digits are not stored with it.
        g_pAppData->m_prefs.m_global.m_strLastConn = strDial;
        g_pAppData->m_prefs.m_global.m_strLastConnName = strName;
    }
    if (m_pVoice)
        m_pVoice->StartCall(strDial, 1, strName);
    m_strKeypad.Empty();
    if (m_pVoice)
        m_pVoice->SetState(CObjConnVoice::StateDialling);

    ClearLinkDial();
    // Tests the position, not the digits: a number ending in a pause letter is armed too, and
    // ContinueLinkDialing drops it when it finds nothing left.
    if (nPause >= 0) {
        m_strLinkRemaining = strLinkRemaining;
        m_bLinkDialing = 1;
        // Only 'P' stamps the tick and marks the dial paused; after another letter the digits are
        // armed with both left at zero.
        if (chPause == 'P') {
            m_dwPauseTick = GetTickCount();
            m_bLinkPaused = 1;
        }
    }
    return 1;
}

// A ringing call comes first: it alone is rejected, and a call already up, the keypad and link
// dialing stay untouched.
void CObjConnMgr::VoiceCall_End()
{
    if (m_pIncoming && m_pIncoming->IsRinging()) {
        SendDisconnect();
        return;
    }
    if (m_nState == StateInUse) {
        if (m_nCallKind == KindVoice)
            SendDisconnect();
        // Voice over a dormant data call leaves the manager's kind at the data call's, so the test
        // for KindVoice above does not catch it.
        if (DormancyOn() && m_bVoiceOverDormant)
            SendDisconnect();
    }
    m_strKeypad.Empty();
    if (IsLinkDialing())
        StopLinkDialing();
    HWND hDisplay = GetHost().GetStatusDisplayWnd();
    if (hDisplay)
        ::PostMessage(hDisplay, UM_STATECHANGED, 0, 0);
}

// The whole string is checked before anything goes out, so an invalid one sends no digit at all.
// TRUE means the string was accepted; it does not report the modem's answer to each burst.
BOOL CObjConnMgr::SendDtmfString(LPCSTR lpszDigits)
{
    if (!lpszDigits || !*lpszDigits || !CUtility::IsValidDialString(lpszDigits, TRUE))
        return FALSE;
    IConnMgrHost& host = GetHost();
    // A string longer than one burst goes out as several; nothing is
    // written past the burst buffer.
    char burst[kBurstDigits + 1];
    int nDigits = 0;
    for (LPCSTR p = lpszDigits; *p; ++p) {
        if (!IsBurstDigit(*p))
            continue;
        burst[nDigits++] = *p;
        host.ShowVoiceKey(*p);
        // A full buffer goes out at once: 40 digits make bursts of 31 and 9, and exactly 31 make
        // one, with nothing left for the send after the loop.
        if (nDigits == kBurstDigits) {
            burst[nDigits] = '\0';
            VyxSetDTMFBurst(burst, CUtility::GetModemTimeout());
            nDigits = 0;
        }
    }
    if (nDigits > 0) {
        burst[nDigits] = '\0';
        VyxSetDTMFBurst(burst, CUtility::GetModemTimeout());
    }
    return TRUE;
}

// Each call sends one segment. With "12p34" left, the first call sends "12", keeps "34" and starts
// a new pause; the second sends "34" and marks the link dial done.
void CObjConnMgr::ContinueLinkDialing()
{
    m_dwPauseTick = 0;
    if (m_strLinkRemaining.IsEmpty()) {
        m_bLinkDialing = 0;
        return;
    }
    m_strLinkRemaining.MakeLower();
    CString strSegment;
    int nPause;
    char chPause;
    if (CUtility::FindDialLetter(m_strLinkRemaining, &nPause, &chPause)) {
        strSegment = m_strLinkRemaining.Left(nPause);
        m_strLinkRemaining = m_strLinkRemaining.Mid(nPause + 1);
        if (chPause == 'P') {
            m_dwPauseTick = GetTickCount();
            m_bLinkPaused = 1;
        } else {
            m_bLinkPaused = 0;
        }
    } else {
        strSegment = m_strLinkRemaining;
        m_strLinkRemaining.Empty();
    }
    // Two letters in a row give an empty segment, which SendDtmfString turns away; the effect is
    // just another pause.
    SendDtmfString(strSegment);
    m_strLinkSent = strSegment;
    if (m_strLinkRemaining.IsEmpty()) {
        m_bLinkDone = 1;
        m_bLinkDialing = 0;
    }
}

// Ends link dialing visibly, with a timed message, and also drops the record of what was sent.
// Callers check IsLinkDialing first so that the message does not appear for an ordinary call.
void CObjConnMgr::StopLinkDialing()
{
    m_strKeypad.Empty();
    m_bLinkDialing = 0;
    GetHost().ShowTimedMessage(LoadText(IDS_LINK_DIAL_TERMINATED), 0, kLinkMessageMs);
    m_strLinkSent.Empty();
    m_bLinkDone = 0;
    m_bLinkPaused = 0;
    m_dwPauseTick = 0;
}
