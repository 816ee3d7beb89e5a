// The screens of the status display, first match wins: nothing without a
// manager, a ringing call, the voice pane's dial string and level bar, the
// current message, then the manager's state (opening, searching, idle,
// call in progress).
#include "StatusScreen.h"

#include "DisplayShared.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/Utility.h"
#include "config/QeIOTAHelper.h"
#include "resource.h"
#include "session/DatERI.h"
#include "session/ObjConnCall.h"
#include "session/ObjConnIncoming.h"
#include "session/ObjConnMgr.h"
#include "session/ObjConnPacket.h"
#include "session/ObjConnRasPacket.h"
#include "session/ObjConnVoice.h"

namespace {

// DT_NOPREFIX keeps an ampersand in a name or status text from turning into an underline.
const UINT kLineFlags = DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX;
const UINT kSingleFlags = DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
const int kCarrierStar2 = 2;
// Compose walks from this id to kLastSpinner by adding one, so the spinner strings need
// consecutive resource ids.
const int kFirstSpinner = IDS_SPINNER_1;
const int kLastSpinner = IDS_SPINNER_4;
// Object states of the call objects.
const int kObjDialling = 3;
const int kObjConnected = 4;
// Incoming call types.
const int kTypeData = 1;
const int kTypeVoice = 2;
const int kTypeFax = 3;

int CarrierId()
{
    // Without application data the result is 0, which is not kCarrierStar2, so callers take their
    // general branch.
    return g_pAppData ? g_pAppData->m_prefs.m_pri.m_nCarrierId : 0;
}

CString DeviceWord(BOOL bCapitalise)
{
    if (g_pAppData && g_pAppData->m_pProductInfo)
        return g_pAppData->m_pProductInfo->GetDeviceWord(bCapitalise);
    return CString();
}

CString Elapsed(DWORD dwMilliseconds)
{
    // The remainder below a second is cut off: 3725999 ms shows as 01:02:05.
    return CTimeSpan((time_t)(dwMilliseconds / 1000)).Format("%H:%M:%S");
}

}  // namespace

CStatusScreen::CStatusScreen() : m_pCtx(NULL), m_blinkPhase(0), m_nameToggle(0), m_spinnerId(kFirstSpinner) {}

// Without application data the shared fonts stay NULL, and the display then leaves the DC's font
// for those items. The large font is the caller's own and is passed straight through.
StatusFonts CStatusScreen::SharedFonts(CFont* pLargeFixed)
{
    StatusFonts f;
    f.bold = f.normal = f.fixed = f.fixedBold = f.mediumFixed = f.tahoma = NULL;
    if (g_pAppData) {
        f.bold = g_pAppData->m_pFontSansBold;
        f.normal = g_pAppData->m_pFontSans;
        f.fixed = g_pAppData->m_pFontCourier;
        f.fixedBold = g_pAppData->m_pFontCourierBold;
        f.mediumFixed = g_pAppData->m_pFontCourierLarge;
        f.tahoma = g_pAppData->m_pFontTahoma;
    }
    f.largeFixed = pLargeFixed;
    return f;
}

// The results are line positions that the display converts with LineTop, not pixels. PosTop has no
// case of its own and takes the default, 5.
int CStatusScreen::PosToLine(int nPos)
{
    switch (nPos) {
    case PosSecond:
        return 20;
    case PosThird:
        return 33;
    case PosFooter:
        return 37;
    case PosUnder:
        return 22;
    default:
        return 5;
    }
}

// Fills the lower line first and drops what does not fit on the left. If kDialLineChars were 10, a
// string of 14 would give its first 4 above and its last 10 below; a string of 25 would show
// characters 6 to 15 above and 16 to 25 below, without the first 5.
void CStatusScreen::SplitDialString(const CString& strText, CString& strUpper, CString& strLower)
{
    int nLength = strText.GetLength();
    strLower = strText.Right(kDialLineChars);
    strUpper.Empty();
    if (nLength > kDialLineChars) {
        int nStart = nLength - 2 * kDialLineChars;
        strUpper = nStart >= 0 ? strText.Mid(nStart, kDialLineChars)
                               : strText.Left(nLength - kDialLineChars);
    }
}

// Steps share the bottom edge and grow to the right. In an area 160 wide and 40 high with 8 steps
// the pitch is 20; step 3 runs from 60 to 76 and is 20 high, the 4 pixels left over being the gap
// to the next. The range check also keeps a step count of 0 out of the divisions.
BOOL CStatusScreen::LevelStepRect(const CRect& rcArea, int nSteps, int i, CRect* pStep)
{
    if (nSteps <= 0 || i < 0 || i >= nSteps)
        return FALSE;
    int nPitch = rcArea.Width() / nSteps;
    // The cast comes before the division; in integers the quotient would be 0 for every step but
    // the last.
    double dRise = (double)(i + 1) / nSteps * rcArea.Height();
    pStep->SetRect(rcArea.left + i * nPitch, rcArea.bottom - (int)dRise, rcArea.left + (i + 1) * nPitch - 4,
                   rcArea.bottom);
    return TRUE;
}

// With bLocked the number is masked unless it is an exempt one. An unmasked number is hyphenated
// when the user's preference asks for it, otherwise returned as it is.
CString CStatusScreen::ShownNumber(const CString& strNumber, bool bLocked)
{
    if (bLocked) {
        CString strMatch;
        bool bExempt = false;
        if (g_pAppData) {
            // Finding a match is not enough: strMatch must equal the whole number, or a longer or
            // shorter number that merely matches would be shown unmasked. The same holds for the
            // star code below, which counts only for kCarrierStar2.
            bExempt = (g_pAppData->MatchEmergencyNumber(strNumber, &strMatch) && strMatch == strNumber);
            if (!bExempt && CarrierId() == kCarrierStar2)
                bExempt = g_pAppData->IsStar2Code(strNumber, &strMatch) && strMatch == strNumber;
        }
        if (!bExempt)
            return CUtility::MaskText(strNumber);
    }
    if (g_pAppData && g_pAppData->m_prefs.m_user.m_nAutoHyphenation)
        return CUtility::FormatPhoneNumber(strNumber);
    return strNumber;
}

void CStatusScreen::Add(StatusScreen& s, const CString& strText, CFont* pFont, int v, UINT nFormat)
{
    StatusDrawItem item;
    item.text = strText;
    item.font = pFont;
    item.v = v;
    item.format = nFormat;
    s.items.push_back(item);
}

void CStatusScreen::TextLine(StatusScreen& s, const CString& strText, CFont* pFont, int nPos, bool bCentre)
{
    Add(s, strText, pFont, PosToLine(nPos), kLineFlags | (bCentre ? DT_CENTER : 0));
}

void CStatusScreen::StringLine(StatusScreen& s, UINT nId, CFont* pFont, int nPos, bool bCentre)
{
    TextLine(s, DisplayText(nId), pFont, nPos, bCentre);
}

// Puts the label on the left and the value on the right of the same line; a label id of 0 stands
// for the time label. With bBlink the label is left empty on every other call. The phase is kept
// between paints, so the blinking follows the repaint that each tick of a call posts.
void CStatusScreen::LabelAndValue(StatusScreen& s, const CString& strValue, UINT nLabelId, bool bBlink)
{
    CString strLabel = DisplayText(nLabelId ? nLabelId : IDS_TIME_LABEL);
    if (bBlink) {
        m_blinkPhase = !m_blinkPhase;
        if (!m_blinkPhase)
            strLabel.Empty();
    }
    Add(s, strLabel, m_pCtx->fonts.bold, 5, kSingleFlags);
    Add(s, strValue, m_pCtx->fonts.fixed, 5, kSingleFlags | DT_RIGHT);
}

void CStatusScreen::NameAndNumber(StatusScreen& s, const CString& strNumber, CString strName)
{
    bool bLocked = m_pCtx->pMgr->m_bModemLocked != 0;
    // The fallback is set before the masking, so on a locked modem it is masked just as a real
    // name is.
    if (strName.IsEmpty())
        strName = DisplayText(IDS_UNKNOWN_NAME);
    if (bLocked)
        strName = CUtility::MaskText(strName);
    bool bDialNumber = !CUtility::HasNonDialLetters(strNumber);
    if (bDialNumber)
        Add(s, strName, m_pCtx->fonts.fixed, 23, DT_SINGLELINE | DT_NOPREFIX);
    CString strShown = ShownNumber(strNumber, bLocked);
    if (bDialNumber)
        Add(s, strShown, m_pCtx->fonts.fixedBold, 36, kSingleFlags | DT_RIGHT);
    else
        Add(s, strShown, m_pCtx->fonts.fixed, 23, kLineFlags);
}

void CStatusScreen::TwoLines(StatusScreen& s, const CString& strUpper, const CString& strLower)
{
    Add(s, strUpper, m_pCtx->fonts.fixed, 23, kSingleFlags);
    Add(s, strLower, m_pCtx->fonts.fixed, 36, kSingleFlags);
}

void CStatusScreen::ByteCounters(StatusScreen& s, DWORD dwReceived, DWORD dwSent)
{
    Add(s, DisplayText(IDS_RX_LABEL), m_pCtx->fonts.bold, 23, kSingleFlags);
    Add(s, DisplayText(IDS_TX_LABEL), m_pCtx->fonts.bold, 36, kSingleFlags);
    Add(s, CUtility::FormatByteCount(dwReceived), m_pCtx->fonts.fixed, 23, kSingleFlags | DT_RIGHT);
    Add(s, CUtility::FormatByteCount(dwSent), m_pCtx->fonts.fixed, 36, kSingleFlags | DT_RIGHT);
}

void CStatusScreen::DialString(StatusScreen& s, const CString& strNumber)
{
    CString strUpper, strLower;
    // ShownNumber needs the whole string: its exemption compares complete numbers, and hyphens or
    // masking must be in place before the characters are counted off into lines.
    SplitDialString(ShownNumber(strNumber, m_pCtx->pMgr->m_bModemLocked != 0), strUpper, strLower);
    Add(s, strUpper, m_pCtx->fonts.largeFixed, 10, kSingleFlags | DT_RIGHT);
    Add(s, strLower, m_pCtx->fonts.largeFixed, 30, kSingleFlags | DT_RIGHT);
}

// Builds the screen afresh and leaves layout at 0 where the window should stay as it is. A call
// also advances the blink phase, the name toggle or the spinner, so it belongs in a paint and
// should not be repeated just to look at the result.
void CStatusScreen::Compose(const CStatusMessageBoard& board, const StatusContext& ctx, StatusScreen& s)
{
    // The helpers below read the context through this pointer. OnPaint's context is a local
    // variable, so none of them may run outside Compose.
    m_pCtx = &ctx;
    s.layout = 0;
    s.items.clear();
    s.levelBar = false;
    s.steps = s.filled = 0;
    s.keepRepaint = false;
    if (!ctx.pMgr) {
        // The screen stays empty, but the kept mark lets the ticks go on painting, so the display
        // fills in once a manager exists.
        s.keepRepaint = true;
        return;
    }
    if (Ringing(s))
        return;
    // While provisioning is ending the voice pane's screen is passed over, and the message or the
    // manager's state shows through.
    bool bIotaEnding = ctx.pIota && ctx.pIota->IsTerminating();
    if (ctx.bVoicePane && !bIotaEnding && VoicePane(board, s))
        return;
    const StatusMessage& msg = board.Message();
    // An alert is skipped here and drawn by Idle, so it does not cover a call in progress or the
    // opening and searching screens.
    if (msg.active && !msg.isAlert) {
        if (msg.kind == CStatusMessageBoard::KindLarge) {
            s.layout = 2;
            TextLine(s, msg.text, msg.font, PosTop, false);
        } else if (msg.kind == CStatusMessageBoard::KindNormal) {
            s.layout = 1;
            TextLine(s, msg.text, msg.font, PosTop, false);
        }
        // The return covers every kind: a level message that the voice pane did not draw adds no
        // items, yet still keeps the manager's state off the screen.
        return;
    }
    switch (ctx.pMgr->GetConnState()) {
    case CObjConnMgr::StateSessionOpened: {
        s.layout = 1;
        CString strText;
        // Format's variable arguments get no conversion, so the CString is cast to the pointer
        // that the string conversion reads.
        strText.Format(DisplayText(IDS_INITIALIZING_FMT), (LPCSTR)DeviceWord(FALSE));
        TextLine(s, strText, ctx.fonts.bold, PosTop, false);
        break;
    }
    case CObjConnMgr::StateNoSession: {
        s.layout = 2;
        // The increment below can leave the id one past the last string, so it is wrapped before
        // it is used. The spinner moves one step per paint.
        if (m_spinnerId > kLastSpinner)
            m_spinnerId = kFirstSpinner;
        CString strProduct = g_pAppData && g_pAppData->m_pProductInfo ? g_pAppData->m_pProductInfo->GetProductName()
                                                                       : CString();
        CString strText;
        strText.Format(DisplayText(IDS_SEARCHING_FMT), (LPCSTR)strProduct, (LPCSTR)DeviceWord(FALSE),
                       (LPCSTR)DisplayText(m_spinnerId));
        TextLine(s, strText, ctx.fonts.bold, PosTop, false);
        m_spinnerId++;
        break;
    }
    case CObjConnMgr::StateIdle:
        s.layout = 1;
        Idle(board, s);
        break;
    case CObjConnMgr::StateInUse:
        // CallScreen chooses the layout itself, since its provisioning text leaves the window
        // where it is.
        CallScreen(s);
        break;
    default:
        break;
    }
}

bool CStatusScreen::Ringing(StatusScreen& s)
{
    CObjConnIncoming* pIncoming = m_pCtx->pMgr->GetIncomingObj();
    if (!pIncoming || !pIncoming->IsRinging())
        return false;
    IncomingCallInfo info;
    pIncoming->GetCallInfo(info);
    s.layout = 1;
    // Keeps every tick painting while the call rings; the alternation of name and roaming text
    // below depends on it.
    s.keepRepaint = true;
    // Call waiting wins over the call type. The roaming headline is only for a voice call while
    // roaming without an ERI table, and any other type keeps the voice headline.
    UINT nHeadline = IDS_VOICE_CALL_FROM;
    if (info.bCallWaiting)
        nHeadline = IDS_CALL_ALERT_FROM;
    else if (info.nCallType == kTypeData)
        nHeadline = IDS_DATA_CALL_FROM;
    else if (info.nCallType == kTypeFax)
        nHeadline = IDS_FAX_CALL_FROM;
    else if (info.nCallType == kTypeVoice && m_pCtx->pMgr->m_nRoaming != 0 && !EriTable(m_pCtx->pMgr))
        nHeadline = IDS_ROAM_CALL_FROM;
    StringLine(s, nHeadline, m_pCtx->fonts.mediumFixed, PosTop, false);
    // The carrier's roaming text takes the name's place on every other
    // paint.
    CString strName = info.strName;
    EriIndicatorInfo eri;
    if (LookupEriText(m_pCtx->pMgr, m_pCtx->pMgr->m_nRoaming, eri)) {
        // The toggle outlives the paint because each one composes from scratch. Starting from 0,
        // the first paint turns it to 1 and shows the name, the second turns it back and shows the
        // roaming text.
        m_nameToggle = 1 - m_nameToggle;
        if (m_nameToggle == 0)
            strName = eri.strText;
    }
    NameAndNumber(s, info.strNumber, strName);
    return true;
}

// Answers false when there is nothing to show, and Compose then goes on to the message and the
// manager's state. A level message comes before the dial string.
bool CStatusScreen::VoicePane(const CStatusMessageBoard& board, StatusScreen& s)
{
    const StatusMessage& msg = board.Message();
    if (msg.active && msg.kind == CStatusMessageBoard::KindLevel) {
        s.layout = 1;
        s.levelBar = true;
        // A level of 0x00080003 gives 8 steps with 3 filled.
        s.steps = HIWORD(msg.level);
        s.filled = LOWORD(msg.level);
        Add(s, msg.text, m_pCtx->fonts.bold, 5, kSingleFlags | DT_CENTER);
        return true;
    }
    CObjConnMgr* pMgr = m_pCtx->pMgr;
    CString strDial = pMgr->m_strKeypad;
    // Under KeyGuard the typed keys stay hidden until they match an emergency number or, for
    // kCarrierStar2, a star code. What is shown is the match, not the keypad text.
    if (m_pCtx->bKeyGuard) {
        CString strMatch;
        bool bMatch = g_pAppData && (g_pAppData->MatchEmergencyNumber(strDial, &strMatch) ||
                                     (CarrierId() == kCarrierStar2 && g_pAppData->IsStar2Code(strDial, &strMatch)));
        if (!bMatch)
            return false;
        s.layout = 1;
        DialString(s, strMatch);
        return true;
    }
    // With nothing typed the pane leaves the screen to the message or the idle text.
    if (strDial.IsEmpty())
        return false;
    s.layout = 1;
    DialString(s, strDial);
    return true;
}

// The order of the tests is the priority of the states: emergency mode hides the lock, the lock
// hides power save, and so on. An alert shows only when no such condition holds, and the idle text
// only when there is no alert either.
void CStatusScreen::Idle(const CStatusMessageBoard& board, StatusScreen& s)
{
    CObjConnMgr* pMgr = m_pCtx->pMgr;
    CFont* pBold = m_pCtx->fonts.bold;
    const StatusMessage& msg = board.Message();
    bool bFooter = true;
    if (pMgr->m_bE911Mode) {
        StringLine(s, IDS_EMERGENCY_MODE, pBold, PosTop, false);
    } else if (pMgr->m_bModemLocked) {
        CString strText;
        strText.Format(DisplayText(IDS_LOCKED_FMT), (LPCSTR)DeviceWord(TRUE));
        TextLine(s, strText, pBold, PosTop, false);
    } else if (pMgr->m_bPowerSave) {
        StringLine(s, IDS_POWER_SAVE, pBold, PosTop, false);
        bFooter = false;
    } else if (pMgr->m_nNamValidStatus == 2) {
        // The same text as for a false m_bNamValid further down, but this status is tested earlier
        // and so wins over the two conditions between them.
        StringLine(s, IDS_SERVICE_REQUIRED, pBold, PosTop, false);
    } else if (!pMgr->m_bInService) {
        StringLine(s, IDS_NOT_IN_SERVICE, pBold, PosTop, false);
    } else if (!pMgr->m_bActivated) {
        StringLine(s, IDS_NOT_ACTIVATED, pBold, PosTop, false);
    } else if (!pMgr->m_bNamValid) {
        StringLine(s, IDS_SERVICE_REQUIRED, pBold, PosTop, false);
    } else if (msg.isAlert) {
        bFooter = false;
        CString strUnder;
        if (!msg.isPage) {
            StringLine(s, IDS_NEW_VOICE_MAIL, pBold, PosTop, false);
            // kCarrierStar2 gets a fixed prompt; for other carriers the count and the board's text
            // are joined into one line.
            if (CarrierId() == kCarrierStar2) {
                strUnder = DisplayText(IDS_PRESS_TALK_MAILBOX);
            } else {
                strUnder.Format(DisplayText(IDS_UNCHECKED_FMT), msg.alertCount);
                strUnder += "   -    " + msg.alertText;
            }
        } else {
            StringLine(s, IDS_NEW_NUMERIC_PAGE, pBold, PosTop, false);
            strUnder.Format(DisplayText(IDS_NUMERIC_PAGE_FMT), (LPCSTR)msg.alertText);
        }
        TextLine(s, strUnder, m_pCtx->fonts.normal, PosUnder, false);
    } else {
        TextLine(s, m_pCtx->strIdleText, pBold, PosTop, false);
    }
    if (!bFooter)
        return;
    if (m_pCtx->bKeyGuard)
        StringLine(s, IDS_KEYGUARD_ENABLED, m_pCtx->fonts.tahoma, PosSecond, false);
    EriIndicatorInfo eri;
    if (LookupEriText(pMgr, pMgr->m_nRoaming, eri))
        TextLine(s, eri.strText, m_pCtx->fonts.tahoma, PosFooter, true);
}

bool CStatusScreen::IotaActive() const
{
    return m_pCtx->pIota && m_pCtx->pIota->IsSessionActive();
}

// 0 makes LabelAndValue fall back to the time label. The dormant label needs both the preference
// at exactly 1 and a dormant connection.
UINT CStatusScreen::DormantLabel() const
{
    bool bLabel = g_pAppData && g_pAppData->m_prefs.m_pri.m_bDormancy == 1;
    return bLabel && m_pCtx->pMgr->m_bDormant ? IDS_DORMANT : 0;
}

void CStatusScreen::CallScreen(StatusScreen& s)
{
    CObjConnMgr* pMgr = m_pCtx->pMgr;
    // Tested before the call kind, so the voice call's screen is shown whichever kind the manager
    // holds.
    if (pMgr->m_bVoiceOverDormant) {
        s.layout = 1;
        VoiceCall(s);
        return;
    }
    switch (pMgr->m_nCallKind) {
    case CObjConnMgr::KindPacket:
    case CObjConnMgr::KindRasPacket:
        // Provisioning runs over the data call: its text replaces the
        // call's unless the counters were asked for.
        if (IotaActive() && m_pCtx->nIotaCounter == 0) {
            // The layout stays 0 here, so the window keeps its present place and size.
            TextLine(s, m_pCtx->pIota->GetStatusText(), m_pCtx->fonts.bold, PosTop, false);
            break;
        }
        s.layout = 1;
        if (pMgr->m_nCallKind == CObjConnMgr::KindPacket)
            DataCall(s);
        else
            RasCall(s);
        // Both data kinds share the provisioning test above and part only here, each reading its
        // own call object.
        break;
    case CObjConnMgr::KindVoice:
        s.layout = 1;
        VoiceCall(s);
        break;
    case CObjConnMgr::KindCall:
        s.layout = 1;
        CallObject(s);
        break;
    default:
        break;
    }
}

void CStatusScreen::DataCall(StatusScreen& s)
{
    CObjConnPacket* pObj = m_pCtx->pMgr->GetPacketObj();
    if (!pObj)
        return;
    PacketCallInfo info;
    pObj->GetCallInfo(info);
    // A status text outranks the counters even when connected; elapsed time and byte counts appear
    // only once m_strStatus is empty.
    bool bShowStatus = pObj->m_nState == kObjDialling || (pObj->m_nState == kObjConnected && !pObj->m_strStatus.IsEmpty());
    // CallScreen has already dealt with an active session whose counter setting is 0, so this is
    // reached only with another setting: the provisioning text then shows while dialling and gives
    // way to the counters on connection.
    if (pObj->m_nState == kObjDialling && IotaActive()) {
        TextLine(s, m_pCtx->pIota->GetStatusText(), m_pCtx->fonts.bold, PosTop, false);
    } else if (bShowStatus) {
        TextLine(s, pObj->m_strStatus, m_pCtx->fonts.bold, PosTop, false);
        NameAndNumber(s, CString(), info.strName);
    } else if (pObj->m_nState == kObjConnected) {
        LabelAndValue(s, Elapsed(pObj->GetConnectedTime()), DormantLabel(), false);
        ByteCounters(s, info.dwCount1, info.dwCount2);
    }
}

void CStatusScreen::RasCall(StatusScreen& s)
{
    CObjConnRasPacket* pObj = m_pCtx->pMgr->GetRasPacketObj();
    if (!pObj)
        return;
    RasPacketCallInfo info;
    pObj->GetCallInfo(info);
    // Unlike in DataCall, the status text belongs to dialling alone; once connected the counters
    // are drawn at once. Within dialling, provisioning comes first, then a disconnect in progress.
    // Other object states draw nothing.
    if (pObj->m_nState == kObjDialling) {
        if (IotaActive()) {
            TextLine(s, m_pCtx->pIota->GetStatusText(), m_pCtx->fonts.bold, PosTop, false);
            return;
        }
        if (pObj->m_bDisconnecting) {
            StringLine(s, IDS_DISCONNECTING, m_pCtx->fonts.bold, PosTop, false);
            return;
        }
        TextLine(s, pObj->m_strStatus, m_pCtx->fonts.bold, PosTop, false);
        NameAndNumber(s, info.strNumber, info.strEntry);
    } else if (pObj->m_nState == kObjConnected) {
        LabelAndValue(s, Elapsed(pObj->GetConnectedTime()), DormantLabel(), false);
        ByteCounters(s, info.dwCount1, info.dwCount2);
    }
}

void CStatusScreen::VoiceCall(StatusScreen& s)
{
    CObjConnMgr* pMgr = m_pCtx->pMgr;
    CObjConnVoice* pObj = pMgr->GetVoiceObj();
    if (!pObj)
        return;
    VoiceCallInfo info;
    pObj->GetCallInfo(info);
    CFont* pBold = m_pCtx->fonts.bold;
    if (pObj->m_nState == kObjDialling) {
        TextLine(s, pObj->GetStatusLine1(), pBold, PosTop, false);
        NameAndNumber(s, info.strNumber, info.strName);
        return;
    }
    if (pObj->m_nState != kObjConnected)
        return;
    // Connected calls have three screens: a provisioning call comes before link dialling, and both
    // come before the ordinary call timer.
    if (pObj->m_bProvisioningCall) {
        StringLine(s, IDS_ACTIVATION_ACTIVE, pBold, PosTop, false);
        TwoLines(s, pObj->GetStatusLine2(), pObj->GetStatusLine1());
    } else if (pMgr->m_bLinkDialing) {
        StringLine(s, IDS_LINK_DIAL_MODE, pBold, PosTop, false);
        // Link dialling borrows the name and number lines: the digits still to be sent stand as
        // the number, the wait or send prompt as the name. On a locked modem the prompt is
        // therefore masked like a name.
        NameAndNumber(s, pMgr->m_strLinkRemaining, DisplayText(pMgr->m_bLinkPaused ? IDS_LINK_DIAL_WAIT : IDS_LINK_DIAL_SEND));
    } else {
        // A muted call passes its own label and blinks it; otherwise 0 selects a steady time
        // label.
        LabelAndValue(s, Elapsed(pObj->GetConnectedTime()), info.bMuted ? IDS_MUTED : 0, info.bMuted != 0);
        // For kCarrierStar2 an in-use text stands in place of the caller's name and number.
        if (CarrierId() == kCarrierStar2)
            Add(s, DisplayText(IDS_IN_USE), pBold, 30, kSingleFlags | DT_CENTER);
        else
            NameAndNumber(s, info.strNumber, info.strName);
    }
}

void CStatusScreen::CallObject(StatusScreen& s)
{
    CObjConnCall* pObj = m_pCtx->pMgr->GetCallObj();
    if (!pObj)
        return;
    CallObjInfo info;
    pObj->GetCallInfo(info);
    // Types 0 and 1 both show as a data call. A type above 3 leaves the id at 0, and then no line
    // is added, only the normal layout applies.
    UINT nId = 0;
    if (info.dwCallType <= 1)
        nId = IDS_DATA_CALL_ACTIVE;
    else if (info.dwCallType == 2)
        nId = IDS_VOICE_CALL_ACTIVE;
    else if (info.dwCallType == 3)
        nId = IDS_FAX_CALL_ACTIVE;
    if (nId)
        StringLine(s, nId, m_pCtx->fonts.bold, PosTop, false);
}
