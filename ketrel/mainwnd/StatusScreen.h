// What the status display shows, worked out without a window: the layout,
// the lines of text with their fonts and places, and the level bar. The
// display paints the result; tests read it. It reads the connection
// manager and its call objects on every paint, so it always agrees with
// them.
#pragma once

#include <afxwin.h>

#include <vector>

#include "StatusMessageBoard.h"

class CObjConnMgr;
class CQeIOTAHelper;

// One text: its top is the line position v (of 50) of the display's
// height; format holds the DrawText flags.
struct StatusDrawItem {
    CString text;
    CFont* font;
    int v;
    UINT format;
};

struct StatusScreen {
    // 0 leaves the layout as it is.
    int layout;
    std::vector<StatusDrawItem> items;
    bool levelBar;
    int steps;
    int filled;
    // The paint leaves the repaint mark (a ringing call redraws each tick).
    bool keepRepaint;
};

struct StatusFonts {
    CFont* bold;
    CFont* normal;
    CFont* fixed;
    CFont* fixedBold;
    CFont* largeFixed;
    CFont* mediumFixed;
    CFont* tahoma;
};

// What the display knows beside the manager.
struct StatusContext {
    CObjConnMgr* pMgr;
    bool bVoicePane;
    bool bKeyGuard;
    CString strIdleText;
    StatusFonts fonts;
    // The provisioning driver, when there is one, and the preference that
    // keeps the call's counters on the screen during provisioning.
    const CQeIOTAHelper* pIota = NULL;
    int nIotaCounter = 0;
};

class CStatusScreen {
public:
    // Line positions used by the drawing primitives.
    enum { PosTop = 0, PosSecond = 1, PosThird = 2, PosFooter = 3, PosUnder = 10 };
    enum { kDialLineChars = 14 };

    CStatusScreen();

    void Compose(const CStatusMessageBoard& board, const StatusContext& ctx, StatusScreen& screen);

    // The application's shared fonts, with the caller's dial-string font.
    static StatusFonts SharedFonts(CFont* pLargeFixed);

    // The top of line position v in a display nHeight pixels high.
    static int LineTop(int nHeight, int v) { return nHeight * v / 50; }
    // The position v of a DrawTextLine position.
    static int PosToLine(int nPos);
    // The last 14 characters, and the 14 before them.
    static void SplitDialString(const CString& strText, CString& strUpper, CString& strLower);
    // Step i of a level bar of nSteps over the area; FALSE (nothing to
    // draw) when there are no steps.
    static BOOL LevelStepRect(const CRect& rcArea, int nSteps, int i, CRect* pStep);
    // The number as shown: masked while the modem is locked, except for an
    // emergency number (or, for carrier 2, a *2 code); hyphenated when the
    // preference asks.
    static CString ShownNumber(const CString& strNumber, bool bLocked);

private:
    void Add(StatusScreen& s, const CString& strText, CFont* pFont, int v, UINT nFormat);
    void TextLine(StatusScreen& s, const CString& strText, CFont* pFont, int nPos, bool bCentre);
    void StringLine(StatusScreen& s, UINT nId, CFont* pFont, int nPos, bool bCentre);
    void LabelAndValue(StatusScreen& s, const CString& strValue, UINT nLabelId, bool bBlink);
    void NameAndNumber(StatusScreen& s, const CString& strNumber, CString strName);
    void TwoLines(StatusScreen& s, const CString& strUpper, const CString& strLower);
    void ByteCounters(StatusScreen& s, DWORD dwReceived, DWORD dwSent);
    void DialString(StatusScreen& s, const CString& strNumber);

    bool Ringing(StatusScreen& s);
    bool VoicePane(const CStatusMessageBoard& board, StatusScreen& s);
    void Idle(const CStatusMessageBoard& board, StatusScreen& s);
    void CallScreen(StatusScreen& s);
    void DataCall(StatusScreen& s);
    void RasCall(StatusScreen& s);
    void VoiceCall(StatusScreen& s);
    void CallObject(StatusScreen& s);
    UINT DormantLabel() const;
    bool IotaActive() const;

    const StatusContext* m_pCtx;
    // Flipped on each drawing of a blinking label.
    BYTE m_blinkPhase;
    // Flipped on each paint of a ringing call with a roaming text.
    int m_nameToggle;
    // The string of the next spinner character of the searching screen.
    int m_spinnerId;
};
