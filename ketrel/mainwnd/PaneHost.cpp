// See PaneHost.h. The panes are children of the main window rather than of
// the host, so they keep the main window's coordinates and each paints the
// piece of the skin under its own place.
#include "PaneHost.h"

#include "DlgKetrel.h"
#include "MainWndVoiceHost.h"
#include "SkinButton.h"
#include "SkinPiece.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

BEGIN_MESSAGE_MAP(CPaneHost, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CPaneHost::CPaneHost(CPaletteBitmap* pFirst, CPaletteBitmap* pSecond, CPaletteBitmap* pThird, const CRect& rcHost,
                     const CRect& rcDataTab, const CRect& rcVoiceTab)
    : m_nKeyGuard(0), m_bAutoFlag(0), m_bSecondFlag(0), m_rcHost(rcHost), m_rcDataTab(rcDataTab),
      m_rcVoiceTab(rcVoiceTab), m_bTabsActive(false), m_nMode(ModeNone), m_pMain(NULL), m_callKeys(&m_voicePane)
{
    m_pSkins[0] = pFirst;
    m_pSkins[1] = pSecond;
    m_pSkins[2] = pThird;
}

// The panes' windows are children of the main window, so destroying the host's own window would
// not take them along; each is destroyed here while its object still exists.
CPaneHost::~CPaneHost()
{
    for (CDialog* pPane : {(CDialog*)&m_dataPane, (CDialog*)&m_callKeys, (CDialog*)&m_voicePane})
        if (pPane->GetSafeHwnd())
            pPane->DestroyWindow();
    if (GetSafeHwnd())
        DestroyWindow();
}

CPaneHost* CPaneHost::OfMainWindow()
{
    CDlgKetrel* pMain = g_pDlgKetrel;
    return pMain ? pMain->m_pPaneHost : NULL;
}

BOOL CPaneHost::CreateAt(CWnd* pParent, UINT nId)
{
    return Create(NULL, "", WS_CHILD | WS_VISIBLE, m_rcHost, pParent, nId);
}

// Images and key host are handed over before any Create, because creating a dialog runs its
// OnInitDialog at once. m_pMain is stored first and stays NULL until this call, which ShowPanes
// allows for.
void CPaneHost::CreatePanes(CDlgKetrel* pMain)
{
    m_pMain = pMain;
    m_pVoiceHost.reset(new CMainWndVoiceHost(pMain, this));
    m_dataPane.SetBackground(m_pSkins[0]);
    m_voicePane.SetImages(m_pSkins[0], m_pSkins[1], m_pSkins[2]);
    m_voicePane.SetKeysHost(m_pVoiceHost.get(), &m_callKeys);
    // The strip builds its keys from these images in OnInitDialog and makes none without them.
    m_callKeys.SetImages(m_pSkins[0], m_pSkins[1], m_pSkins[2]);
    m_dataPane.Create(CDataPane::IDD, pMain);
    m_voicePane.Create(CVoicePane::IDD, pMain);
    m_callKeys.Create(CPaneTabs::IDD, pMain);
    CRect rcPane = ControlClientRect(pMain, IDC_PH_PANE);
    CRect rcStrip = ControlClientRect(pMain, IDC_PH_CALL_KEYS);
    // Both panes take the same rectangle, so ShowPanes must keep at most one of them visible.
    for (CDialog* pPane : {(CDialog*)&m_dataPane, (CDialog*)&m_voicePane})
        if (pPane->GetSafeHwnd())
            pPane->MoveWindow(&rcPane, FALSE);
    if (m_callKeys.GetSafeHwnd())
        m_callKeys.MoveWindow(&rcStrip, FALSE);
}

// Only a voice request can be changed: with both flags false, 2 becomes 1. Other values pass
// through as they are.
int CPaneHost::ResolveMode(int nRequested, bool bVoice, bool bVoiceFeature)
{
    if (nRequested == ModeVoice && !bVoice && !bVoiceFeature)
        return ModeData;
    return nRequested;
}

// A click never leads out of ModeNone; only SetMode does that. With the tabs active, a click
// outside both rectangles keeps the mode, and the data tab is tested first, so it would win where
// the two overlap.
int CPaneHost::ModeAfterClick(CPoint ptMain, int nMode, bool bTabsActive, const CRect& rcDataTab,
                              const CRect& rcVoiceTab)
{
    if (nMode == ModeNone || !bTabsActive)
        return nMode;
    if (rcDataTab.PtInRect(ptMain))
        return ModeData;
    if (rcVoiceTab.PtInRect(ptMain))
        return ModeVoice;
    return nMode;
}

// Index 2 serves both for inactive tabs in whatever mode and for a mode that is neither data nor
// voice.
int CPaneHost::SkinForMode(int nMode, bool bTabsActive)
{
    if (!bTabsActive)
        return 2;
    switch (nMode) {
    case ModeData:
        return 0;
    case ModeVoice:
        return 1;
    }
    return 2;
}

// Can be called before the host's window exists: the mode is stored and the panes follow it, and
// only the repaint of the tab bar is left out.
void CPaneHost::SetMode(int nMode)
{
    // No carrier value carries the feature word's voice bit yet.
    const bool bVoiceFeature = false;
    bool bVoice = g_pAppData && g_pAppData->m_prefs.m_pri.m_bVoice;
    m_nMode = ResolveMode(nMode, bVoice, bVoiceFeature);
    ShowPanes();
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// Applies m_nMode and never changes it, so callers store the new mode first.
void CPaneHost::ShowPanes()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    // Switching panes counts as use of the program, so a ready session gets its idle timer
    // restarted.
    if (pMgr && pMgr->IsSessionReady())
        pMgr->ResetIdleTimer();
    if (m_nMode != ModeVoice && m_pMain)
        m_pMain->ShowScratchPad(false);
    struct {
        CWnd* pWnd;
        bool bShown;
    } panes[] = {
        {&m_dataPane, m_nMode == ModeData},
        {&m_voicePane, m_nMode == ModeVoice},
        {&m_callKeys, m_nMode == ModeVoice},
    };
    // The strip goes with the voice pane, since its keys act on that pane. A window that was never
    // created is skipped.
    for (const auto& pane : panes)
        if (pane.pWnd->GetSafeHwnd())
            pane.pWnd->ShowWindow(pane.bShown ? SW_SHOW : SW_HIDE);
    if (!m_pMain)
        return;
    // Posted, so that the display handles it from the message loop, after the panes have been
    // switched.
    if (HWND hStatus = m_pMain->GetStatusDisplayWnd())
        ::PostMessageA(hStatus, UM_STATECHANGED, 0, 0);
    m_pMain->TakeFocus();
}

void CPaneHost::ReleaseTalkKey()
{
    CSkinButton* pTalk = m_callKeys.GetKey(CVoiceKeys::kTalk);
    if (pTalk && pTalk->GetSafeHwnd())
        pTalk->PostMessage(UM_CANCEL_PRESS, 0, 0);
}

void CPaneHost::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The click arrives in the host's coordinates but the tab rectangles are in the main window's:
    // with the host at (10, 50), a click at (5, 8) is tested as (15, 58).
    CPoint ptMain = point + m_rcHost.TopLeft();
    m_nMode = ModeAfterClick(ptMain, m_nMode, m_bTabsActive, m_rcDataTab, m_rcVoiceTab);
    ShowPanes();
    Invalidate(TRUE);
    CWnd::OnLButtonDown(nFlags, point);
}

BOOL CPaneHost::OnEraseBkgnd(CDC*)
{
    // Claiming the erase keeps Windows from clearing the bar before OnPaint draws the skin, which
    // would flicker.
    return TRUE;
}

void CPaneHost::OnPaint()
{
    PaintSkinPiece(this, m_pSkins[SkinForMode(m_nMode, m_bTabsActive)], m_rcHost);
}
