// The pane host: the tab bar above the pane area of the main window, and
// the owner of the data pane, the voice pane and the call-key strip, which
// it shows by its mode (0 none, 1 data, 2 voice). It also keeps KeyGuard,
// and the data pane's two auto-connect flags that a voice call saves and
// puts back.
#pragma once

#include <afxwin.h>

#include <memory>

#include "DataPane.h"
#include "PaneTabs.h"
#include "VoicePane.h"

class CDlgKetrel;
class CMainWndVoiceHost;
class CPaletteBitmap;

class CPaneHost : public CWnd {
public:
    enum { ModeNone = 0, ModeData = 1, ModeVoice = 2 };

    // The main window's three skin bitmaps (not owned), the host's place
    // and the two tabs' places in the main window's client area.
    CPaneHost(CPaletteBitmap* pFirst, CPaletteBitmap* pSecond, CPaletteBitmap* pThird, const CRect& rcHost,
              const CRect& rcDataTab, const CRect& rcVoiceTab);
    ~CPaneHost() override;

    BOOL CreateAt(CWnd* pParent, UINT nId);
    // Makes the two panes and the strip as children of the main window,
    // over its pane and strip placeholders.
    void CreatePanes(CDlgKetrel* pMain);
    void SetMode(int nMode);
    void ShowPanes();
    int GetMode() const { return m_nMode; }
    void SetTabsActive(bool bActive) { m_bTabsActive = bActive; }
    bool AreTabsActive() const { return m_bTabsActive; }

    bool IsKeyGuardOn() const { return m_nKeyGuard > 0; }
    // Shows the Talk key released (its press made a call).
    void ReleaseTalkKey();

    // The main window's pane host, NULL while there is none.
    static CPaneHost* OfMainWindow();

    CDataPane& DataPane() { return m_dataPane; }
    CVoicePane& VoicePane() { return m_voicePane; }
    CPaneTabs& CallKeys() { return m_callKeys; }

    // The mode a request turns into: the voice pane only where the carrier
    // has voice or the feature bit that allows it.
    static int ResolveMode(int nRequested, bool bVoice, bool bVoiceFeature);
    // The mode after a click at ptMain (main-window client coordinates).
    static int ModeAfterClick(CPoint ptMain, int nMode, bool bTabsActive, const CRect& rcDataTab,
                              const CRect& rcVoiceTab);
    // Which skin bitmap (0 to 2) the tab bar shows.
    static int SkinForMode(int nMode, bool bTabsActive);

    // KeyGuard on (1) or off (0); the main window's KeyGuard command flips it.
    int m_nKeyGuard;
    // The data pane's auto-connect flag and the copy a voice call keeps.
    BYTE m_bAutoFlag;
    BYTE m_bSecondFlag;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CPaneHost(const CPaneHost&) = delete;
    CPaneHost& operator=(const CPaneHost&) = delete;

    CPaletteBitmap* m_pSkins[3];
    CRect m_rcHost;
    CRect m_rcDataTab;
    CRect m_rcVoiceTab;
    bool m_bTabsActive;
    int m_nMode;
    CDlgKetrel* m_pMain;
    std::unique_ptr<CMainWndVoiceHost> m_pVoiceHost;
    CVoicePane m_voicePane;
    CPaneTabs m_callKeys;
    CDataPane m_dataPane;
};
