// The status display's one message and the rules that end it: timed
// messages run out on the tick, sticky ones wait for a clear, and the
// voice-mail and numeric-page alerts outlive plain clears. No window: the
// display asks it what to draw, and tests drive it with their own tick
// counts.
#pragma once

#include <afxwin.h>

struct StatusMessage {
    CString text;
    // NULL leaves the DC's font.
    CFont* font;
    int mode;
    int kind;
    int durationMs;
    // Level bars: steps in the high word, filled steps in the low word.
    DWORD level;
    BYTE active;
    BYTE isAlert;
    BYTE isPage;
    int alertCount;
    // Voice mail: the text after the count; page: the callback number.
    CString alertText;
    BYTE option;
};

class CStatusMessageBoard {
public:
    // How a message ends.
    enum {
        ModeTimed = 0,       // when its time is up
        ModeExpirable = 1,   // when its time is up or Expire says so; no clear
        ModeSticky = 2,      // when cleared
    };
    // How a message is drawn.
    enum {
        KindLarge = 0,   // large layout, text from the top
        KindNormal = 1,  // normal layout, one block of text
        KindLevel = 2,   // a headline over a row of steps
    };

    CStatusMessageBoard();

    // Replaces the message; the alert fields stay as they are.
    void Show(const CString& strText, int nMode, int nKind, CFont* pFont, int nDurationMs, DWORD dwLevel,
              BYTE bOption, DWORD dwNow);
    // Ends a timed or sticky message; an alert only when forced and no
    // voice call rings or is up. Answers whether the message ended.
    bool Clear(BYTE bForce, bool bVoiceActive);
    // An expirable message ends at the next tick.
    void Expire() { m_bExpireNow = 1; }
    void ShowAlert(int nCount, const CString& strText, BYTE bVoiceMail);
    // Ends a timed message whose time is up; an alert under it comes back
    // as the sticky message. Answers whether anything changed.
    bool Tick(DWORD dwNow);

    const StatusMessage& Message() const { return m_msg; }
    void MarkRepaint() { m_bRepaintPending = 1; }
    void ClearRepaint() { m_bRepaintPending = 0; }
    bool IsRepaintPending() const { return m_bRepaintPending != 0; }

private:
    StatusMessage m_msg;
    BYTE m_bRepaintPending;
    BYTE m_bExpireNow;
    DWORD m_dwStartTick;
};
