// The Voice page without its window: answering and dialling preferences
// and the modem's auto-redial, DTMF, minute-beep and service-alert
// settings.
#pragma once

#include "PrefPage.h"

class CPrefVoiceModel : public CPrefPage {
public:
    enum { IDD = 270 };
    enum : DWORD {
        kAutoAnswer = 0x01,
        kAutoRetry = 0x02,
        kHyphenation = 0x04,
        kAnyKey = 0x08,
        kDtmfLength = 0x10,
        kMute = 0x20,
        kMinuteAlert = 0x40,
        kServiceAlert = 0x80,
        kToneLevel = 0x200,
        kPrefix1 = 0x400,
    };
    // A DTMF length: the mode (0 continuous, 1 burst) and three durations.
    struct DtmfLength {
        WORD wMode;
        WORD wDurations[3];
    };
    static const DtmfLength kDtmfLengths[4];
    // Auto-retry list index 1..4 as seconds; 0 is off.
    static const WORD kRetrySeconds[5];
    enum { kContinuous = 3 };

    UINT PageId() const override { return IDD; }
    DWORD FullMask() const override { return 0xFFF; }
    void Init(const PrefFlags& flags, DWORD dwTimeout) override;
    // At open, the dialog's own reads: minute beep, service alert and
    // auto-redial.
    void Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD dwTimeout) override;
    BOOL Save(UserPrefs& prefs, PrefApplyContext& context) override;

    // The length row of these durations, -1 for none.
    static int DtmfRowOf(WORD d1, WORD d2, WORD d3);
    // The list index of an auto-redial reading; -1 leaves it as it was.
    static int RetryIndexOf(WORD wEnabled, WORD wSeconds);

    int m_nAutoAnswer = -1;
    int m_nAutoRetry = -1;
    BOOL m_bAnyKey = FALSE;
    BOOL m_bHyphenation = FALSE;
    int m_nDtmfLength = -1;
    int m_nToneLevel = -1;
    BOOL m_bMute = FALSE;
    BOOL m_bMinuteAlert = FALSE;
    BOOL m_bServiceAlert = FALSE;
    BOOL m_bPrefix1 = FALSE;

private:
    BOOL m_bVoice = FALSE;
};
