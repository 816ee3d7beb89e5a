// The icons are made in place of the template's placeholders, which go
// once their rectangles are taken. Enter, Escape and typed characters are
// handed to the main window, so that they never end the panel and digits
// reach the keypad.
#include "SignalPanel.h"

#include "SkinPiece.h"
#include "StatusDisplay.h"
#include "DisplayShared.h"
#include "DlgKetrel.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "resource.h"
#include "session/DatERI.h"
#include "session/ObjConnMgr.h"

namespace {

// The order here is also the order of m_placeholders and of the rectangles taken in OnInitDialog,
// which are all reached by one index.
const UINT kPlaceholderIds[5] = {IDC_SIGNAL_VOICE, IDC_SIGNAL_CONN, IDC_SIGNAL_1X, IDC_SIGNAL_ROAMING,
                                 IDC_SIGNAL_RSSI};
// The signal bars answer to the strip's id, as the maker's panel did.
const UINT kRssiControlId = 576;
const int kRoamCarrierAlt = 5;
const int kPrev1x = 6;
const int kActivityFrames = 14;
const int kActivitySeconds = 3;
const int kActivityRate = 7;
const int kRoamingFlashing = 2;
const DWORD kBitsFax = 0x80;
const DWORD kBitsDormant = 0x4000;
// A mask of two bits matches when either one is set: 0x44 is 0x40 or 0x04.
const DWORD kBitsHighSpeed = 0x44;
const DWORD kBitsData = 0x11;
const DWORD kBitsVoice = 0x22;

// Each tick states which icons show; an icon is told only a change.
void ShowIfChanged(CWnd& icon, bool bShow)
{
    // Looks at the icon's own style bit and not at IsWindowVisible, which also answers no while a
    // parent is hidden and would make each tick show the icon again.
    if (((icon.GetStyle() & WS_VISIBLE) != 0) != bShow)
        icon.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSignalPanel, CDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSignalPanel::CSignalPanel(CWnd* pMain, CPaletteBitmap* pBackground, const CRect& rcHome)
    : m_pMain(pMain), m_background(pBackground), m_homeRect(rcHome), m_bActivity(false)
{
}

// The icons' windows are children of this one, so it is destroyed while the icon members still
// exist.
CSignalPanel::~CSignalPanel()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CSignalPanel::CreateAt(CWnd* pParent)
{
    if (!Create(IDD, pParent))
        return FALSE;
    MoveWindow(&m_homeRect, TRUE);
    ShowWindow(SW_SHOW);
    return TRUE;
}

// Moves the panel to another host window. The new place is in pHost's client coordinates, so
// MoveWindow must come after SetParent. m_pMain is not changed, so keys still go to the window
// given at construction.
void CSignalPanel::Rehome(CWnd* pHost, CPaletteBitmap* pBackground)
{
    m_background = pBackground;
    m_homeRect = ControlClientRect(pHost, IDC_PH_SIGNAL);
    SetParent(pHost);
    MoveWindow(&m_homeRect, TRUE);
    Invalidate(TRUE);
}

void CSignalPanel::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Attaches the placeholder objects to the template's controls. It works only while those
    // controls exist, so UpdateData must not be called once OnInitDialog has destroyed them.
    for (int i = 0; i < 5; i++)
        DDX_Control(pDX, kPlaceholderIds[i], m_placeholders[i]);
}

BOOL CSignalPanel::OnInitDialog()
{
    // The base class runs DoDataExchange, without which the placeholders below would have no
    // windows to measure.
    CDialog::OnInitDialog();
    // Read once: the animations are created only here, so a later change of the preference has no
    // effect on this panel.
    m_bActivity = g_pAppData && g_pAppData->m_prefs.m_pri.m_bSignalActivity;
    struct IconMake {
        CVyxBmpCtrl* pIcon;
        UINT nPlaceholder;
        UINT nId;
        UINT nBitmap;
        UINT nStates;
        bool bTransparent;
    };
    // The connection icon and the two animations share one placeholder and lie on top of each
    // other; ShowActivity switches between them.
    const IconMake icons[] = {
        {&m_rssiIcon, IDC_SIGNAL_RSSI, kRssiControlId, IDB_RSSI_BARS, 6, true},
        {&m_1xIcon, IDC_SIGNAL_1X, IDB_1X_STATE, IDB_1X_STATE, 2, true},
        {&m_roamIcon, IDC_SIGNAL_ROAMING, IDB_ROAMING, IDB_ROAMING, 4, true},
        {&m_connIcon, IDC_SIGNAL_CONN, IDB_CONN_STATE, IDB_CONN_STATE, 7, false},
        {&m_txAnim, IDC_SIGNAL_CONN, IDB_TX_ACTIVITY, IDB_TX_ACTIVITY, kActivityFrames, false},
        {&m_rxAnim, IDC_SIGNAL_CONN, IDB_RX_ACTIVITY, IDB_RX_ACTIVITY, kActivityFrames, false},
        {&m_voiceIcon, IDC_SIGNAL_VOICE, IDB_CONN_STATE, IDB_CONN_STATE, 7, false},
    };
    // The rectangles are converted from screen to panel coordinates, since the icons become
    // children of the panel.
    CRect rects[5];
    for (int i = 0; i < 5; i++) {
        m_placeholders[i].GetWindowRect(&rects[i]);
        ScreenToClient(&rects[i]);
    }
    for (const IconMake& make : icons) {
        bool bAnimation = make.pIcon == &m_txAnim || make.pIcon == &m_rxAnim;
        // A skipped animation has no window; StopActivity and ShowActivity return early on the
        // same flag and never touch it.
        if (bAnimation && !m_bActivity)
            continue;
        CRect rcPlace;
        for (int i = 0; i < 5; i++)
            if (kPlaceholderIds[i] == make.nPlaceholder)
                rcPlace = rects[i];
        make.pIcon->Create(NULL, "", WS_CHILD | WS_VISIBLE, rcPlace, this, make.nId);
        make.pIcon->Initialize(make.nBitmap, make.nStates, 0, make.bTransparent, 0, NULL, false, make.nId);
        // Starts hidden, because the connection icon has the same place.
        if (bAnimation)
            make.pIcon->ShowWindow(SW_HIDE);
    }
    for (CStatic& placeholder : m_placeholders)
        placeholder.DestroyWindow();
    return TRUE;
}

// Gives 1 to 5 and never 0, which UpdateRssi keeps for no service. Each upper bound belongs to the
// lower level: -91 gives 1, -90 and -86 give 2, -85 gives 3, -80 gives 4 and -75 gives 5.
int CSignalPanel::RssiToLevel(int nDbm)
{
    if (nDbm < -90)
        return 1;
    if (nDbm <= -86)
        return 2;
    if (nDbm <= -81)
        return 3;
    if (nDbm <= -76)
        return 4;
    return 5;
}

void CSignalPanel::UpdateRssi()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    if (!pMgr || !m_rssiIcon.GetSafeHwnd())
        return;
    // Out of service the stored strength is ignored, so an old reading is not shown as bars.
    if (!pMgr->m_bInService) {
        m_rssiIcon.SetState(0);
        m_rssiIcon.UpdateTipText(IDS_NOT_IN_SERVICE);
        return;
    }
    CString strTip;
    strTip.Format(DisplayText(IDS_TIP_RSSI_FMT), pMgr->m_nRssi);
    m_rssiIcon.SetState(RssiToLevel(pMgr->m_nRssi));
    m_rssiIcon.UpdateTipText(strTip);
}

void CSignalPanel::Update1xIndicator()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    if (!m_1xIcon.GetSafeHwnd())
        return;
    // Having no manager counts as not available.
    bool bAvailable = pMgr && pMgr->m_nPrev >= kPrev1x;
    m_1xIcon.SetState(bAvailable ? 1 : 0);
    m_1xIcon.UpdateTipText(bAvailable ? IDS_TIP_1X_AVAILABLE : IDS_TIP_1X_NOT_AVAILABLE);
}

// The bitmap's four states form two pairs, and the carrier picks the pair: look 1 is state 1
// normally and state 3 for carrier 5, where flashing alternates between 2 and 3. When bFlash is
// set, nLook is not used. The text is kept in m_roamText because a click on the icon shows it in
// the status display.
void CSignalPanel::SetRoamIcon(int nLook, bool bFlash, const CString& strText)
{
    int nBase = g_pAppData && g_pAppData->m_prefs.m_pri.m_nCarrierId == kRoamCarrierAlt ? 2 : 0;
    m_roamText = strText;
    m_roamIcon.UpdateTipText(strText);
    if (bFlash) {
        m_roamIcon.SetState(nBase + 1);
        m_roamIcon.SetAnimationStates(nBase, nBase + 1);
        m_roamIcon.Animate(-1, false);
        return;
    }
    // Stopping leaves state 0; the look is set after it.
    m_roamIcon.Animate(0, false);
    m_roamIcon.SetState(nBase + nLook);
}

void CSignalPanel::UpdateRoaming()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    if (!pMgr || !m_roamIcon.GetSafeHwnd())
        return;
    switch (pMgr->m_nRoaming) {
    case 0:
        SetRoamIcon(0, false, DisplayText(IDS_TIP_NOT_ROAMING));
        break;
    case 1:
        SetRoamIcon(1, false, DisplayText(IDS_TIP_ROAMING));
        break;
    case kRoamingFlashing:
        SetRoamIcon(1, true, DisplayText(IDS_TIP_ROAMING));
        break;
    default: {
        // Above 2 the carrier's roaming-indicator table names the look;
        // without a text for it the icon flashes as for 2.
        EriIndicatorInfo eri;
        // The table's icon 0 gives look 0 and every other value look 1; value 2 also flashes.
        if (LookupEriText(pMgr, pMgr->m_nRoaming, eri))
            SetRoamIcon(eri.nIcon == 0 ? 0 : 1, eri.nIcon == kRoamingFlashing, eri.strText);
        else
            SetRoamIcon(1, true, DisplayText(IDS_TIP_ROAMING));
        break;
    }
    }
}

// An nTip of 0 empties the tool tip. The look is set even while the icon is hidden, so it is right
// when the icon appears again.
void CSignalPanel::SetConnIcon(bool bShow, int nLook, UINT nTip)
{
    if (!m_connIcon.GetSafeHwnd())
        return;
    ShowIfChanged(m_connIcon, bShow);
    m_connIcon.SetState(nLook);
    SetTipOnce(m_connIcon, m_connTip, nTip ? DisplayText(nTip) : CString());
}

// Each tick states every tool tip anew; the tool tip itself is only told
// of a change, since it redraws on every text it is given.
void CSignalPanel::SetTipOnce(CVyxBmpCtrl& icon, ShownTip& shown, const CString& strTip)
{
    // bSet tells a tip that was never given from an empty one, so the first text is passed on even
    // if it is empty.
    if (shown.bSet && strTip == shown.strText)
        return;
    shown.strText = strTip;
    shown.bSet = true;
    icon.UpdateTipText(strTip);
}

void CSignalPanel::StopActivity()
{
    // An animation that is neither shown nor running has nothing to stop;
    // showing the connection icon for it would only flicker the icon, which
    // the tick then hides again, once every tick.
    if (!m_bActivity)
        return;
    if (m_rxAnim.IsWindowVisible() || m_rxAnim.IsAnimating())
        ShowRxActivity(0);
    if (m_txAnim.IsWindowVisible() || m_txAnim.IsAnimating())
        ShowTxActivity(0);
}

// Runs on each tick and on each state change, and works out the icons afresh from the manager's
// state, so a missed change is made good by the next tick.
void CSignalPanel::OnTick()
{
    if (IsShuttingDown())
        return;
    bool b1x = g_pAppData && g_pAppData->m_prefs.m_pri.m_b1xData;
    // This only hides the icon; nothing here shows it again once the preference is on.
    if (!b1x && m_1xIcon.GetSafeHwnd())
        ShowIfChanged(m_1xIcon, false);
    CObjConnMgr* pMgr = g_pConnMgr;
    int nState = pMgr ? pMgr->GetConnState() : -1;
    if (nState == CObjConnMgr::StateNoSession) {
        StopActivity();
        SetConnIcon(true, ConnInitFailed, IDS_TIP_INIT_FAILED);
    } else if (nState == CObjConnMgr::StateIdle) {
        StopActivity();
        SetConnIcon(false, ConnBlank, IDS_TIP_NOT_IN_USE);
    } else if (nState == CObjConnMgr::StateInUse) {
        bool bDormantLabel = g_pAppData && g_pAppData->m_prefs.m_pri.m_bDormancy;
        DWORD dwBits = pMgr->m_dwCallState;
        // Several bits can be set at once, so the order of the tests is the order of precedence:
        // fax, dormant, high speed, data, voice. For example, 0x4022 shows as dormant where the
        // dormancy preference is on, and as voice where it is off.
        if (dwBits & kBitsFax) {
            StopActivity();
            SetConnIcon(true, ConnData, IDS_TIP_IN_USE_FAX);
        } else if ((dwBits & kBitsDormant) && bDormantLabel) {
            StopActivity();
            SetConnIcon(true, ConnDormant, IDS_TIP_IN_USE_DORMANT);
        } else if (dwBits & kBitsHighSpeed) {
            // The only in-use case that does not stop a running send or receive animation.
            SetConnIcon(true, ConnHighSpeed, IDS_TIP_IN_USE_HIGH_SPEED);
        } else if (dwBits & kBitsData) {
            StopActivity();
            SetConnIcon(true, ConnData, IDS_TIP_IN_USE_DATA);
        } else if (dwBits & kBitsVoice) {
            StopActivity();
            SetConnIcon(true, ConnVoice, IDS_TIP_IN_USE_VOICE);
        } else {
            StopActivity();
            SetConnIcon(false, ConnBlank, 0);
        }
    } else {
        StopActivity();
        SetConnIcon(false, ConnBlank, 0);
    }
    // The second icon is driven only where the dormancy preference is on; elsewhere it keeps the
    // state it was created with.
    if (!m_voiceIcon.GetSafeHwnd() || !g_pAppData || g_pAppData->m_prefs.m_pri.m_bDormancy != 1)
        return;
    DWORD dwBits = pMgr && nState == CObjConnMgr::StateInUse ? (DWORD)pMgr->m_dwCallState : 0;
    CDlgKetrel* pMain = g_pDlgKetrel;
    bool bIota = pMain && pMain->m_IOTAHelper.IsSessionActive();
    // The connection icon already shows dormant in this case, so the voice call gets an icon of
    // its own: 0x4022 shows both, 0x0022 only the first. An active IOTA session keeps the second
    // one hidden.
    bool bVoiceOverDormant = (dwBits & kBitsDormant) && (dwBits & kBitsVoice) && !bIota;
    ShowIfChanged(m_voiceIcon, bVoiceOverDormant);
    m_voiceIcon.SetState(bVoiceOverDormant ? ConnVoice : ConnBlank);
    SetTipOnce(m_voiceIcon, m_voiceTip, bVoiceOverDormant ? DisplayText(IDS_TIP_IN_USE_VOICE) : CString());
}

// Swaps the three windows that share the connection icon's place. Only nOn equal to 1 starts the
// animation; every other value ends it and brings the connection icon back, even one that was
// hidden before.
void CSignalPanel::ShowActivity(CActivityIndicator& anim, CActivityIndicator& other, int nOn, UINT nTip)
{
    if (!m_bActivity || !anim.GetSafeHwnd())
        return;
    if (nOn == 1) {
        m_connIcon.ShowWindow(SW_HIDE);
        other.ShowWindow(SW_HIDE);
        anim.ShowWindow(SW_SHOW);
        // Frames count from 0, so 14 frames run from 0 to 13.
        anim.SetAnimationStates(0, kActivityFrames - 1);
        anim.StartAnimation(kActivitySeconds, false, kActivityRate);
        anim.UpdateTipText(nTip);
        return;
    }
    anim.ShowWindow(SW_HIDE);
    anim.Animate(0, false);
    m_connIcon.ShowWindow(SW_SHOW);
}

void CSignalPanel::ShowRxActivity(int nOn)
{
    ShowActivity(m_rxAnim, m_txAnim, nOn, IDS_TIP_RECEIVING);
}

void CSignalPanel::ShowTxActivity(int nOn)
{
    ShowActivity(m_txAnim, m_rxAnim, nOn, IDS_TIP_SENDING);
}

// Takes every WM_CHAR, but key presses and releases only for Cancel, Enter and Escape. Returning
// TRUE ends the handling here, so the dialog code does not see Enter or Escape and cannot close
// the panel. Without a main window the message takes the normal way.
BOOL CSignalPanel::PreTranslateMessage(MSG* pMsg)
{
    bool bKey = pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP;
    bool bHanded = pMsg->message == WM_CHAR ||
                   (bKey && (pMsg->wParam == VK_CANCEL || pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE));
    if (bHanded && m_pMain && m_pMain->GetSafeHwnd()) {
        m_pMain->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CSignalPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_TICK:
        OnTick();
        return 1;
    case UM_STATECHANGED:
        // Does the work of a tick first, so that the repaint asked for next shows the new state.
        OnTick();
        Invalidate(TRUE);
        return 1;
    case WM_COMMAND:
        // The roaming icon was created with its bitmap's id as control id, so its clicks arrive
        // under IDB_ROAMING. They count as handled even when there is no status display to show
        // the text.
        if (LOWORD(wParam) == IDB_ROAMING) {
            CDlgKetrel* pMain = g_pDlgKetrel;
            if (pMain && pMain->m_pStatusDisplay && g_pAppData)
                pMain->m_pStatusDisplay->ShowTimedMessage(m_roamText, CStatusMessageBoard::ModeTimed,
                                                          CStatusMessageBoard::KindNormal,
                                                          g_pAppData->m_pFontSansBold, 2000, 0, 0);
            return 0;
        }
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CSignalPanel::OnPaint()
{
    // m_homeRect names the piece of the skin to draw, so it must stay equal to the panel's real
    // place, as CreateAt and Rehome ensure.
    PaintSkinPiece(this, m_background, m_homeRect);
}
