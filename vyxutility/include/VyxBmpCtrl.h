// CVyxBmpCtrl: the base of every skinned control. It shows one frame of a
// horizontal bitmap strip (equal frames side by side, one per state), can
// blink between two states and repeat a sound for a while, shows a tool tip
// and tells its parent of clicks by posted messages. The owner creates or
// subclasses the window, then calls one of the Initialize operations.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include "VyxUtility.h"

// Posted to the parent by the skinned controls; wParam is, as a rule, the
// control's command id.
#define UM_BMPCTRL_RELEASED (WM_USER + 200)  // lParam 0, or the keypad's key
#define UM_BMPCTRL_PUSHED (WM_USER + 201)    // lParam 0, or the keypad's key
#define UM_BMPTAB_TOGGLED (WM_USER + 203)    // wParam the list/keypad state, 1 or 2
#define UM_BMPCTRL_CLICKED (WM_USER + 204)   // lParam the client point, x low, y high

class VYXUTILITY_API CVyxBmpCtrl : public CWnd {
public:
    CVyxBmpCtrl();
    ~CVyxBmpCtrl() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // From a bitmap file, or the resource nFallbackID when the file does not
    // load; nFallbackID is also the command id. A tool tip is made from
    // lpszTip, else from the string nTipID, else not at all. Answers 1, also
    // when no bitmap loaded (the control then shows nothing).
    virtual int Initialize(LPCSTR lpszFile, UINT nFallbackID, UINT nStates, int nState, bool bTransparent,
                           UINT nTipID, LPCSTR lpszTip, bool bSized);
    // The caller's bitmap, which must outlive the control; the command id
    // stays as it was.
    virtual int Initialize(CBitmap* pBitmap, UINT nStates, int nState, bool bTransparent, UINT nTipID,
                           LPCSTR lpszTip, bool bSized);
    // A bitmap resource from the resource chain; the command id is
    // nCommandID, or the bitmap id when that is 0.
    virtual int Initialize(UINT nBitmapID, UINT nStates, int nState, bool bTransparent, UINT nTipID,
                           LPCSTR lpszTip, bool bSized, UINT nCommandID = 0);

    // Makes the tool tip over the client area as it is now (tool 1).
    void CreateTooltipCtrl(LPCSTR lpszText);
    void CreateTooltipCtrl(UINT nTextID);
    // Sets tool 1's text, making the tool tip when there is none.
    void UpdateTipText(LPCSTR lpszText);
    void UpdateTipText(UINT nTextID);

    void GetFrameSize(CRect* pRect);
    // Repaints only when the state changes; -1 shows nothing.
    void SetState(int nState);
    int GetState() const { return m_nState; }
    void SetStatesCount(UINT nStates) { m_nStates = nStates; }
    UINT GetStatesCount() const { return m_nStates; }
    void SetAnimationStates(int nFirst, int nSecond);
    // Blinks between the animation states every 500 ms: -1 without end, a
    // positive number of seconds, or 0 to stop at state 0. A call while
    // blinking restarts the time, not the timer.
    void Animate(int nSeconds, bool bHideAtEnd);
    // Plays the wave file now and again every 3 s: -1 without end, a
    // positive number of seconds; 0 (or less than -1) stops it.
    void PlayWaveFile(LPCSTR lpszFile, int nSeconds);

    // Draws the current frame at the client area's top-left corner, after
    // scaling the strip to the control once. Nothing in state -1, without
    // a bitmap or with no states.
    void DrawContents(CDC* pDC);

protected:
    enum { kAnimationTimer = 1, kSoundTimer = 2 };

    // The frame of the current state at (x, y), opaque or with magenta
    // transparent.
    void DrawBitmap(CDC* pDC, int x, int y);
    void DrawTransparentBitmap(CDC* pDC, int x, int y);
    // Either of the two, as the control was initialised.
    void DrawFrame(CDC* pDC, int x, int y);
    // Copies a part of a bitmap (at xSource, ySource, the size of rect) to
    // rect of the DC.
    static void CopyBitmap(CDC* pDC, CBitmap* pBitmap, const CRect& rect, int xSource, int ySource);
    // Scales the strip to (client width x states) by client height unless
    // that was done.
    void SizeStrip();
    // Posts to the parent window, when there is one.
    void PostToParent(UINT message, WPARAM wParam, LPARAM lParam);

    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);

    CToolTipCtrl m_ToolTip;
    CBitmap* m_pBitmap;      // m_Bitmap or the caller's
    CBitmap m_Bitmap;
    UINT m_nCommandID;
    int m_nState;
    int m_nAnimFirst;
    int m_nAnimSecond;
    UINT m_nStates;
    BYTE m_bTransparent;
    BYTE m_bSized;           // 0: scale the strip at the next paint
    CString m_strSoundFile;
    BYTE m_bHideAtEnd;
    UINT_PTR m_nAnimTimer;   // 0 while not running
    UINT_PTR m_nSoundTimer;
    int m_nAnimSeconds;      // -1: without end
    int m_nSoundSeconds;
    DWORD m_dwAnimStart;     // tick counts of the last start
    DWORD m_dwSoundStart;

    DECLARE_MESSAGE_MAP()

private:
    CVyxBmpCtrl(const CVyxBmpCtrl&) = delete;
    CVyxBmpCtrl& operator=(const CVyxBmpCtrl&) = delete;
    // The common end of the Initialize operations.
    void Setup(UINT nStates, int nState, bool bTransparent, UINT nTipID, LPCSTR lpszTip, bool bSized);
};
