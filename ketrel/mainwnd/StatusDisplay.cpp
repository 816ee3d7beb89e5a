// The display asks the manager on every paint, so a repaint is all a
// change needs: the 500 ms tick posts one when something marked the
// display, when a timed message ran out, and on every tick of a call (its
// timer runs). The text goes to a memory bitmap first, so neither the
// skin nor the text flickers.
#include "StatusDisplay.h"

#include "DisplayShared.h"
#include "DlgKetrel.h"
#include "MemDC.h"
#include "PaneHost.h"
#include "SkinPiece.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "resource.h"
#include "session/ObjConnIncoming.h"
#include "session/ObjConnMgr.h"

namespace {

const COLORREF kInk = RGB(0, 0, 0);
const COLORREF kStepFilled = RGB(70, 89, 84);
const COLORREF kStepEmpty = RGB(146, 182, 173);
const int kBarInset = 20;

}  // namespace

BEGIN_MESSAGE_MAP(CStatusDisplay, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CStatusDisplay::CStatusDisplay(CPaletteBitmap* pBackground, const CRect& rcHome)
    : m_background(pBackground), m_homeRect(rcHome), m_nLayout(1)
{
    m_idleText.LoadString(IDS_READY_TO_CONNECT);
    // LastScreen can be asked before the first paint, so it starts as an empty screen with layout
    // 0, the value that SetLayout ignores.
    m_lastScreen.layout = 0;
    m_lastScreen.levelBar = false;
    m_lastScreen.steps = m_lastScreen.filled = 0;
    m_lastScreen.keepRepaint = false;
    m_fontDial.CreateFont(-19, 10, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
}

CStatusDisplay::~CStatusDisplay()
{
    // The window has to go while this class's members and its WindowProc still exist; by the time
    // the CWnd destructor runs, messages sent during destruction would no longer reach them.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CStatusDisplay::CreateAt(CWnd* pParent, UINT nId)
{
    return Create(NULL, "", WS_CHILD | WS_VISIBLE, m_homeRect, pParent, nId);
}

void CStatusDisplay::ShowTimedMessage(CString strText, int nMode, int nKind, CFont* pFont, int nDurationMs,
                                      DWORD dwLevel, BYTE bOption)
{
    // Nothing is posted here: the board marks a repaint, and the next UM_TICK turns that mark into
    // a UM_STATECHANGED. The tick count passed in is the start of the message's time.
    m_board.Show(strText, nMode, nKind, pFont, nDurationMs, dwLevel, bOption, GetTickCount());
}

void CStatusDisplay::ClearTimedMessage(BYTE bForce)
{
    m_board.Clear(bForce, IsVoiceActive());
    // Clear does not mark a repaint on the board, so the tick would not notice that the message is
    // gone; the repaint is posted here, even when the board refused the clear.
    PostMessage(UM_STATECHANGED, 0, 0);
}

void CStatusDisplay::ExpireTimedMessage()
{
    // Expire only sets a flag; the message ends in the board's next Tick, and only if its mode is
    // ModeExpirable. The repaint posted below may therefore still show it, and the one that
    // follows that tick removes it.
    m_board.Expire();
    PostMessage(UM_STATECHANGED, 0, 0);
}

// The alert is dropped unless the m_bVoice preference is set. Otherwise the voice pane and view
// mode 1 are brought up before the board takes the alert, whose repaint mark is then picked up by
// the next tick.
void CStatusDisplay::ShowAlert(int nCount, CString strText, BYTE bVoiceMail)
{
    if (!g_pAppData || !g_pAppData->m_prefs.m_pri.m_bVoice)
        return;
    if (CPaneHost* pHost = CPaneHost::OfMainWindow())
        pHost->SetMode(CPaneHost::ModeVoice);
    if (CDlgKetrel* pMain = g_pDlgKetrel) {
        pMain->ShowScratchPad(false);
        pMain->SetViewMode(1);
    }
    m_board.ShowAlert(nCount, strText, bVoiceMail);
}

BYTE CStatusDisplay::GetPageCallback(CString& strCallback) const
{
    const StatusMessage& msg = m_board.Message();
    // alertText holds the callback number only for a page; for voice mail it is other text, so the
    // caller gets an empty string and 0.
    strCallback = msg.isPage ? msg.alertText : CString();
    return msg.isPage;
}

void CStatusDisplay::SetIdleText(CString strText)
{
    // An empty text brings back the default loaded by the constructor, so the idle screen is not
    // left blank.
    if (strText.IsEmpty())
        m_idleText.LoadString(IDS_READY_TO_CONNECT);
    else
        m_idleText = strText;
}

// A voice call rings or is up: an alert then survives a forced clear.
bool CStatusDisplay::IsVoiceActive() const
{
    CObjConnMgr* pMgr = g_pConnMgr;
    return pMgr && pMgr->IsVoiceActive();
}

// Places the window and switches the indicator bar and signal panel to match. OnPaint calls it
// with whatever layout was composed, so 0, meaning no change, has to return before anything is
// touched.
void CStatusDisplay::SetLayout(int nLayout)
{
    CWnd* pParent = GetParent();
    if (nLayout < 1 || nLayout > 4 || !pParent)
        return;
    CRect rcNormal = ControlClientRect(pParent, IDC_PH_STATUS);
    CRect rcLarge = ControlClientRect(pParent, IDC_PH_STATUS_LARGE);
    CRect rcPlace = rcNormal;
    if (nLayout == 2)
        rcPlace = rcLarge;
    else if (nLayout == 3)
        rcPlace = CRect(rcLarge.left, rcLarge.top, rcLarge.right, rcNormal.bottom);
    // Layout 1 shows both, 2 neither, 3 only the indicator bar and 4 only the signal panel.
    bool bStrip = nLayout == 1 || nLayout == 3;
    bool bPanel = nLayout == 1 || nLayout == 4;
    CDlgKetrel* pMain = g_pDlgKetrel;
    // With a parent other than the main dialog only the window's own placement applies.
    if (pMain && pMain == pParent) {
        pMain->ShowIndicatorBar(bStrip);
        pMain->ShowSignalPanel(bPanel);
    }
    m_nLayout = nLayout;
    CRect rcNow;
    GetWindowRect(&rcNow);
    pParent->ScreenToClient(&rcNow);
    // The comparison keeps the MoveWindow out of ordinary paints: this runs inside OnPaint, and a
    // move asks for another paint. An empty rectangle is ignored, so the display keeps its place.
    if (rcNow != rcPlace && !rcPlace.IsRectEmpty())
        MoveWindow(&rcPlace, TRUE);
}

LRESULT CStatusDisplay::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_TICK:
        OnTick();
        return 1;
    case UM_STATECHANGED:
        // Several posted changes are gathered by Windows into one WM_PAINT, so posting this
        // message more often than needed costs little.
        Invalidate(TRUE);
        return 1;
    case WM_ERASEBKGND:
        // Reports the background as erased; OnPaint draws the skin behind the text itself, and an
        // erase before it would flicker.
        return 1;
    case WM_LBUTTONDOWN:
        OnClick();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CStatusDisplay::OnTick()
{
    if (IsShuttingDown())
        return;
    // Tick has to run on every call because it is what ends messages. Inside the condition below,
    // short-circuit evaluation could skip it while a call is up or a repaint is pending.
    bool bChanged = m_board.Tick(GetTickCount());
    CObjConnMgr* pMgr = g_pConnMgr;
    bool bInUse = pMgr && pMgr->GetConnState() == CObjConnMgr::StateInUse;
    if (m_board.IsRepaintPending() || bInUse || bChanged)
        PostMessage(UM_STATECHANGED, 0, 0);
}

void CStatusDisplay::OnClick()
{
    // A click ends provisioning as the End key does, and power save as the
    // Clear key does; otherwise it clears the message.
    CObjConnMgr* pMgr = g_pConnMgr;
    CDlgKetrel* pMain = g_pDlgKetrel;
    // Provisioning is tested before power save, so with both active the click acts as the End key.
    if (pMain && pMain->m_IOTAHelper.IsSessionActive()) {
        PressVoicePaneKey(VK_ESCAPE);
        return;
    }
    if (pMgr && pMgr->m_bPowerSave) {
        PressVoicePaneKey(VK_BACK);
        return;
    }
    // The clear is forced, so it also takes away an alert, unless a voice call rings or is up.
    ClearTimedMessage(1);
}

void CStatusDisplay::OnPaint()
{
    CPaintDC paintDC(this);
    CMemDC dc(&paintDC);
    CRect rcSource;
    // The window's rectangle in the parent's client coordinates is the piece of skin behind it. It
    // is read on each paint because SetLayout may have moved the window since the last one.
    GetWindowRect(&rcSource);
    if (CWnd* pParent = GetParent())
        pParent->ScreenToClient(&rcSource);
    DrawSkinPiece(&dc, m_background, rcSource);

    StatusContext ctx;
    ctx.pMgr = g_pConnMgr;
    ctx.bVoicePane = IsVoicePaneShown();
    ctx.bKeyGuard = IsKeyGuardOn();
    ctx.strIdleText = m_idleText;
    ctx.fonts = CStatusScreen::SharedFonts(&m_fontDial);
    if (CDlgKetrel* pMain = g_pDlgKetrel)
        ctx.pIota = &pMain->m_IOTAHelper;
    if (g_pAppData)
        ctx.nIotaCounter = g_pAppData->m_prefs.m_user.m_nIotaCounter;
    // The layout is known only after Compose, so SetLayout has to follow it in the middle of the
    // paint. Once the window is in place, later paints with the same layout do not move it.
    m_screen.Compose(m_board, ctx, m_lastScreen);
    SetLayout(m_lastScreen.layout);
    DrawScreen(&dc, m_lastScreen);
    // Compose sets keepRepaint while a call rings or there is no manager. Leaving the board's mark
    // set then makes every tick paint again.
    if (!m_lastScreen.keepRepaint)
        m_board.ClearRepaint();
}

void CStatusDisplay::DrawScreen(CDC* pDC, const StatusScreen& screen)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // Line positions are worked out from the home height, not the current client height, so a line
    // keeps the same distance from the top when the window takes the large layout.
    int nHeight = m_homeRect.Height();
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF crOld = pDC->SetTextColor(kInk);
    CFont* pOldFont = NULL;
    bool bFontChanged = false;
    for (const StatusDrawItem& item : screen.items) {
        if (item.font) {
            CFont* pPrevious = pDC->SelectObject(item.font);
            // Only the first SelectObject returns the DC's own font; later ones return the font of
            // an earlier item. An item without a font is drawn in whichever font is selected at
            // that point.
            if (!bFontChanged) {
                pOldFont = pPrevious;
                bFontChanged = true;
            }
        }
        CRect rcLine = rcClient;
        rcLine.top = CStatusScreen::LineTop(nHeight, item.v);
        pDC->DrawText(item.text, &rcLine, item.format);
    }
    if (bFontChanged && pOldFont)
        pDC->SelectObject(pOldFont);
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
    if (screen.levelBar)
        DrawLevelBar(pDC, screen);
}

void CStatusDisplay::DrawLevelBar(CDC* pDC, const StatusScreen& screen)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    int nHeight = m_homeRect.Height();
    CRect rcArea(rcClient.left + kBarInset, CStatusScreen::LineTop(nHeight, 23), rcClient.right - kBarInset,
                 CStatusScreen::LineTop(nHeight, 50));
    for (int i = 0; i < screen.steps; i++) {
        CRect rcStep;
        // With 8 steps and 3 filled, steps 0 to 2 are dark and 3 to 7 light. A filled count above
        // the number of steps simply darkens them all.
        if (CStatusScreen::LevelStepRect(rcArea, screen.steps, i, &rcStep))
            pDC->FillSolidRect(&rcStep, i < screen.filled ? kStepFilled : kStepEmpty);
    }
}

bool CStatusDisplay::IsVoicePaneShown() const
{
    CPaneHost* pHost = CPaneHost::OfMainWindow();
    // Without a pane host the answer is no, and the composer then skips the dial string and level
    // bar.
    return pHost && pHost->GetMode() == CPaneHost::ModeVoice;
}

bool CStatusDisplay::IsKeyGuardOn() const
{
    CPaneHost* pHost = CPaneHost::OfMainWindow();
    return pHost && pHost->IsKeyGuardOn();
}

// A click is a tap: a key left down would count as held (Clear held
// empties the whole dial string).
void CStatusDisplay::PressVoicePaneKey(char chKey)
{
    CPaneHost* pHost = CPaneHost::OfMainWindow();
    if (!pHost)
        return;
    pHost->VoicePane().PressKey(chKey, WM_KEYDOWN);
    pHost->VoicePane().PressKey(chKey, WM_KEYUP);
}
