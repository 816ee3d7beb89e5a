// The Sounds page without its window: a switch and a .wav file per event,
// the master switch and the headset volume. It has no changed bits: its
// controls enable Apply, and every apply copies it whole.
#pragma once

#include "PrefPage.h"

class CPrefSoundModel : public CPrefPage {
public:
    enum { IDD = 165 };
    enum Row { CallAlert, IncomingCall, NewSms, NewVoiceMail, kRows };
    enum { kMaxVolume = 6 };
    UINT PageId() const override { return IDD; }

    // Reads the speaker volume into the slider.
    void Init(const PrefFlags& flags, DWORD dwTimeout) override;
    void Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD dwTimeout) override;
    // Copies the rows and writes a volume of at most 6 to the modem.
    BOOL Save(UserPrefs& prefs, PrefApplyContext& context) override;
    // TRUE when the modem's volume differs from the slider; a failed read
    // is no change.
    BOOL VolumeChanged(DWORD dwTimeout);
    BOOL NeedsApply() override { return FALSE; }

    BOOL m_bShowVoiceRows = TRUE;
    BOOL m_bEnable = TRUE;
    BOOL m_bOn[kRows] = {};
    CString m_strFile[kRows];
    int m_nVolume = 0;
};
