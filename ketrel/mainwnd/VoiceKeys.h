// What the keypad's keys do: dial keys to the dial string and to the modem
// (as keypad keys or DTMF tones in a call), the call keys Talk, End and
// Clear with their order of precedence, volume, key tone, mute and the
// silent ringer, and which PC keyboard character presses which key. No
// window here: the voice pane passes its keys' messages in and the host
// reaches the rest of the program.
#pragma once

#include <afx.h>

class IVoiceKeysHost;

class CVoiceKeys {
public:
    // The keys' control ids, which are also the messages they post.
    enum {
        kTalk = 586,
        kEnd = 587,
        kClear = 588,
        kKey1 = 589,
        kKey2 = 591,  // to kKey9 = 598 in order
        kKey0 = 599,
        kKeyStar = 600,
        kKeyPound = 601,
        kVolumeUp = 602,
        kVolumeDown = 603,
        kMute = 604,
        kScratchPad = 605,
        kPhoneBook = 607,
    };
    // The dial string the keypad builds holds at most this many characters.
    static constexpr int kMaxDialString = 50;
    // Clear held longer than this empties the whole dial string.
    static constexpr DWORD kClearAllMs = 1000;
    static constexpr WORD kMaxLevel = 6;

    explicit CVoiceKeys(IVoiceKeysHost& host) : m_host(host), m_dwClearPressed(0) {}

    // The key (control id) a keyboard character presses, 0 for none.
    static UINT MapKey(char ch);
    bool IsSessionReady();
    // The character of a dial key's id, 0 for other ids.
    static char KeyChar(UINT nId);

    // A dial key; from the keypad it reaches the modem, otherwise (digits
    // that link dialling sends) it is only shown.
    void OnKey(char chDisplay, char chKey, bool bPressed, bool bFromKeypad);
    void OnClear(bool bPressed, DWORD dwNow);
    void OnTalk();
    void OnEnd();
    void OnVolumeKey(UINT nId);
    void OnMuteKey();
    void ToggleMute();
    void OnScratchPadKey();
    void OnPhoneBookKey();
    bool StepSpeakerVolume(UINT nId);
    bool StepToneLevel(UINT nId);

private:
    CVoiceKeys(const CVoiceKeys&) = delete;
    CVoiceKeys& operator=(const CVoiceKeys&) = delete;

    bool ReadyAndUnguarded();
    // The volume and mute keys' common gate.
    bool TakesAudioKey();
    void WakeFromPowerSave();
    // Presses and releases "#" on the modem.
    void PressWakeKey();
    void TalkWithKeyGuard();
    void PressDialKey(char chDisplay, char chKey, bool bFromKeypad);
    void ReleaseDialKey();
    // Gets, steps and sets one of the two levels; the text of the message
    // that shows the new level.
    struct LevelCalls;
    bool StepLevel(const LevelCalls& calls, UINT nId);

    IVoiceKeysHost& m_host;
    DWORD m_dwClearPressed;
};
