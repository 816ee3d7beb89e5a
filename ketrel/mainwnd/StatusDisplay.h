// The text screen in the upper left of the main window: the program's
// message board and the view of what the modem and the connection manager
// are doing. It keeps only the current message; everything else is read
// from the manager on each paint, drawn double-buffered over its piece of
// the main window's skin.
#pragma once

#include <afxwin.h>

#include "StatusMessageBoard.h"
#include "StatusScreen.h"

class CPaletteBitmap;

class CStatusDisplay : public CWnd {
public:
    // The bitmap belongs to the main window; rcHome is the display's place
    // in the main window's client area.
    CStatusDisplay(CPaletteBitmap* pBackground, const CRect& rcHome);
    ~CStatusDisplay() override;

    BOOL CreateAt(CWnd* pParent, UINT nId);

    void ShowTimedMessage(CString strText, int nMode, int nKind, CFont* pFont, int nDurationMs, DWORD dwLevel,
                          BYTE bOption);
    void ClearTimedMessage(BYTE bForce);
    void ExpireTimedMessage();
    void ShowAlert(int nCount, CString strText, BYTE bVoiceMail);
    BYTE IsAlertShown() const { return m_board.Message().isAlert; }
    BYTE GetPageCallback(CString& strCallback) const;
    void SetIdleText(CString strText);
    const CString& IdleText() const { return m_idleText; }
    void RequestRepaint() { m_board.MarkRepaint(); }

    // 1 normal, 2 large, 3 large top over the normal bottom, 4 normal
    // without the strip; 0 leaves it.
    void SetLayout(int nLayout);
    int GetLayout() const { return m_nLayout; }
    const CStatusMessageBoard& Board() const { return m_board; }
    // What the last paint showed.
    const StatusScreen& LastScreen() const { return m_lastScreen; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    // The pane host's voice pane and its KeyGuard.
    virtual bool IsVoicePaneShown() const;
    virtual bool IsKeyGuardOn() const;
    // A key of the voice pane's keyboard entry, pressed and let go.
    virtual void PressVoicePaneKey(char chKey);

private:
    CStatusDisplay(const CStatusDisplay&) = delete;
    CStatusDisplay& operator=(const CStatusDisplay&) = delete;

    void OnTick();
    void OnClick();
    void DrawScreen(CDC* pDC, const StatusScreen& screen);
    void DrawLevelBar(CDC* pDC, const StatusScreen& screen);
    bool IsVoiceActive() const;

    CString m_idleText;
    CStatusMessageBoard m_board;
    CStatusScreen m_screen;
    StatusScreen m_lastScreen;
    CPaletteBitmap* m_background;
    CRect m_homeRect;
    int m_nLayout;
    // The dial string's font: Courier New, 19 pixels, bold, 10 wide.
    CFont m_fontDial;
};
