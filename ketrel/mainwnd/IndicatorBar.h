// The row of ten small icons under the status display: auto-answer, SMS,
// voice mail, missed calls, headset, silent ringer, privacy, compression,
// GPS fix and pending power-off. Every part that learns one of these facts
// calls SetIndicator; the 500 ms tick blinks the urgent ones. Clicks go to
// the main window, which opens the matching window.
#pragma once

#include <afxwin.h>

#include "IndicatorFlags.h"

class CPaletteBitmap;
class CSkinTipButton;

class CIndicatorBar : public CWnd {
public:
    enum { kBitmaps = 3 };
    // Background, "off" and "on" skins of the window the strip lies on,
    // and its place there; none is owned.
    CIndicatorBar(CPaletteBitmap* pBackground, CPaletteBitmap* pOff, CPaletteBitmap* pOn, const CRect& rcHome);
    ~CIndicatorBar() override;

    BOOL CreateAt(CWnd* pParent, UINT nId);
    // The ten icons over the placeholders of the window the strip lies on.
    void CreateIndicators();
    // Moves the strip onto another window's strip place and skins (the
    // compact window's, or the main window's again); icons keep their
    // facts.
    void Rehome(CWnd* pHost, CPaletteBitmap* pBackground, CPaletteBitmap* pOff, CPaletteBitmap* pOn);
    void ShowIndicators(bool bShow);

    void SetIndicator(WORD wMask, BYTE bOn);
    BOOL IsSet(WORD wMask);
    void UpdateSms();
    BYTE UpdateVoiceMail(BYTE bQuiet);
    // The GPS position record (35 DWORDs) and the power-off record (3).
    void UpdateGps(const DWORD* pPosition);
    void UpdatePowerOffWarning(const DWORD* pWarning);
    void UpdateCompression();

    CSkinTipButton* GetIcon(int nIcon) const { return m_icons[nIcon]; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    // The pane host's KeyGuard swallows clicks.
    virtual bool IsKeyGuardOn() const;

private:
    CIndicatorBar(const CIndicatorBar&) = delete;
    CIndicatorBar& operator=(const CIndicatorBar&) = delete;

    void Refresh();
    void SetTip(int nIcon);
    void DestroyIndicators();

    CRITICAL_SECTION m_cs;
    CPaletteBitmap* m_bmpBackground;
    CPaletteBitmap* m_bmpOff;
    CPaletteBitmap* m_bmpOn;
    CSkinTipButton* m_icons[CIndicatorFlags::kIcons];
    CRect m_homeRect;
    CIndicatorFlags m_flags;
    // The voice-mail total the last UpdateVoiceMail saw.
    int m_nLastVoiceMailTotal;
};
