// The call keys work by precedence: an open scratch pad takes Talk, End
// and Clear first, then KeyGuard, a ringing call, link dialling, speed dial
// and the status display's alerts, and only then the dial string. A failing
// modem call is logged and changes nothing; the keypad never shows a box.
#include "VoiceKeys.h"

#include "IVoiceKeysHost.h"
#include "app/Utility.h"
#include "resource.h"

// A macro, so that __LINE__ is the line of the call and not of a shared helper. The values for the
// text's format follow the line number.
#define VLOG(text, level, ...) CUtility::LogMessage(text, kLogSource, level, __LINE__, ##__VA_ARGS__)

namespace {

const char kLogSource[] = "TabVoice";
enum { kLogOk = 1, kLogFailed = 3 };
// The incoming call's type for a voice call.
const int kCallTypeVoice = 2;
const int kEditionStar2 = 2;
// The call-state bits of a voice call.
const DWORD kVoiceCallBits = 2 | 32;
// The key that wakes the modem from power save.
const char kWakeKey = '#';

struct KeyMapping {
    const char* chars;
    UINT nId;
};
// The letters are capitals because MapKey raises its character before looking it up. The kKey2 + n
// entries need the identifiers of keys 2 to 9 to be consecutive, as KeyChar does too.
const KeyMapping kKeyboard[] = {
    {"1", CVoiceKeys::kKey1},
    {"2ABC", CVoiceKeys::kKey2},
    {"3DEF", CVoiceKeys::kKey2 + 1},
    {"4GHI", CVoiceKeys::kKey2 + 2},
    {"5JKL", CVoiceKeys::kKey2 + 3},
    {"6MNO", CVoiceKeys::kKey2 + 4},
    {"7PQRS", CVoiceKeys::kKey2 + 5},
    {"8TUV", CVoiceKeys::kKey2 + 6},
    {"9WXYZ", CVoiceKeys::kKey2 + 7},
    {"0`", CVoiceKeys::kKey0},
    {"*", CVoiceKeys::kKeyStar},
    {"#", CVoiceKeys::kKeyPound},
    {"\b", CVoiceKeys::kClear},
    {"\r", CVoiceKeys::kTalk},
    {"\x1b", CVoiceKeys::kEnd},
};

}  // namespace

// What differs between the speaker volume and the key tone level, so that StepLevel can serve
// both. The two Set texts must take the level as their one value; the text for a failed read takes
// none.
struct CVoiceKeys::LevelCalls {
    VYX_RCODE (IVoiceKeysHost::*pfnGet)(WORD*, DWORD);
    VYX_RCODE (IVoiceKeysHost::*pfnSet)(WORD, DWORD);
    const char* pszGetFailed;
    const char* pszSetFailed;
    const char* pszSet;
    UINT nTextId;
};

UINT CVoiceKeys::MapKey(char ch)
{
    // strchr also finds a string's closing zero, so without this test a zero character would match
    // the first row and come back as key 1.
    if (ch == '\0')
        return 0;
    // Only a to z are raised, whatever the locale: 'b' becomes 'B' and maps to kKey2, and 'w' maps
    // to kKey2 + 7.
    char upper = (ch >= 'a' && ch <= 'z') ? (char)(ch - 'a' + 'A') : ch;
    for (const KeyMapping& mapping : kKeyboard)
        if (strchr(mapping.chars, upper))
            return mapping.nId;
    return 0;
}

bool CVoiceKeys::IsSessionReady()
{
    return m_host.IsSessionReady();
}

// The reverse of MapKey for the twelve dialling keys: kKey2 + 5 gives '7'. Clear, Talk and End
// have no character and give 0.
char CVoiceKeys::KeyChar(UINT nId)
{
    if (nId == kKey1)
        return '1';
    if (nId >= (UINT)kKey2 && nId <= (UINT)kKey2 + 7)
        return (char)('2' + (nId - kKey2));
    if (nId == kKey0)
        return '0';
    if (nId == kKeyStar)
        return '*';
    if (nId == kKeyPound)
        return '#';
    return 0;
}

bool CVoiceKeys::ReadyAndUnguarded()
{
    return m_host.IsSessionReady() && !m_host.IsKeyGuardOn();
}

// A ringing call only falls silent, and a locked modem takes no audio key.
bool CVoiceKeys::TakesAudioKey()
{
    if (!ReadyAndUnguarded())
        return false;
    // The test has an effect of its own: the key that silences a ringing call is used up by that
    // and changes no volume or mute.
    if (m_host.IsRinging()) {
        m_host.StopRinging();
        return false;
    }
    return !m_host.IsModemLocked();
}

void CVoiceKeys::WakeFromPowerSave()
{
    if (m_host.IsPowerSave())
        PressWakeKey();
}

// Sends a full press and release. The release follows even if the press failed, so the modem is
// not left with a key held down.
void CVoiceKeys::PressWakeKey()
{
    VYX_RCODE rc = m_host.KeyPressed(kWakeKey);
    if (rc != VYX_RC_OK)
        VLOG("Set KeypadPressedfailed! (%i)", kLogFailed, (int)rc);
    rc = m_host.KeyReleased();
    if (rc != VYX_RC_OK)
        VLOG("Set KeyReleased failed! (%i)", kLogFailed, (int)rc);
}

// chDisplay goes into the text on the screen and chKey to the modem. KeyGuard is not tested here,
// so digits still reach the dial string while it is on; TalkWithKeyGuard needs them to recognise
// an emergency number.
void CVoiceKeys::OnKey(char chDisplay, char chKey, bool bPressed, bool bFromKeypad)
{
    if (!m_host.IsSessionReady())
        return;
    m_host.ResetIdleTimer();
    // Only the press is caught. A release goes on, so a tone begun before the pad opened still
    // stops.
    if (m_host.IsScratchPadShown() && bPressed) {
        m_host.AppendScratchPad(chDisplay);
        return;
    }
    // While a call rings, neither press nor release reaches the dial string or the modem's keypad;
    // a press can at most answer.
    if (m_host.IsRinging()) {
        if (bPressed && m_host.IsAnyKeyAnswer())
            m_host.VoiceCallStart("");
        return;
    }
    if (bPressed)
        PressDialKey(chDisplay, chKey, bFromKeypad);
    else
        ReleaseDialKey();
}

void CVoiceKeys::PressDialKey(char chDisplay, char chKey, bool bFromKeypad)
{
    CString& strDial = m_host.DialString();
    // At the limit the oldest character drops out at the front, so the string keeps the latest
    // kMaxDialString characters. strDial refers to the host's own string, and the change takes
    // effect there at once.
    if (strDial.GetLength() >= kMaxDialString)
        strDial.Delete(0, 1);
    // In power save the character is not added to the number, though a key from the keypad is
    // still sent to the modem below.
    if (!m_host.IsPowerSave())
        strDial += chDisplay;
    m_host.ClearMessage();
    // Input from elsewhere changes the text but sends the modem no key.
    if (!bFromKeypad)
        return;
    const DWORD dwTimeout = m_host.ApiTimeout();
    VYX_RCODE rc;
    // Outside a voice call the modem gets a plain key press. Inside one it gets a tone: either one
    // that lasts until ReleaseDialKey stops it, or a single DtmfKey that needs no stop.
    if (!m_host.IsInVoiceCall()) {
        rc = m_host.KeyPressed(chKey);
        if (rc == VYX_RC_OK)
            VLOG("Set KeypadPressed(%i)", kLogOk, chKey);
        else
            VLOG("Set KeyPrssd(%i) failed! (%i)", kLogFailed, chKey, (int)rc);
    } else if (m_host.IsContinuousDtmf()) {
        rc = m_host.DtmfStart(chKey, dwTimeout);
        if (rc == VYX_RC_OK)
            VLOG("Set ContDTMFKey(%i)", kLogOk, chKey);
        else
            VLOG("Set ContDTMFKey(%i) failed! (%i)", kLogFailed, chKey, (int)rc);
    } else {
        rc = m_host.DtmfKey(chKey, dwTimeout);
        if (rc == VYX_RC_OK)
            VLOG("Set DTMFKey(%i)", kLogOk, chKey);
        else
            VLOG("Set DTMFKey(%i) failed! (%i)", kLogFailed, chKey, (int)rc);
    }
}

void CVoiceKeys::ReleaseDialKey()
{
    if (m_host.IsContinuousDtmf()) {
        VYX_RCODE rc = m_host.DtmfStop();
        if (rc != VYX_RC_OK)
            VLOG("Set KeyDtmfStop failed! (%i)", kLogFailed, (int)rc);
        return;
    }
    VYX_RCODE rc = m_host.KeyReleased();
    if (rc != VYX_RC_OK)
        VLOG("Set KeyReleased failed! (%i)", kLogFailed, (int)rc);
}

// The press records the time and the release does the deleting, because only then is it known how
// long the key was held.
void CVoiceKeys::OnClear(bool bPressed, DWORD dwNow)
{
    if (!ReadyAndUnguarded())
        return;
    m_host.ResetIdleTimer();
    if (bPressed) {
        if (m_host.IsScratchPadShown()) {
            m_host.ClearScratchPad();
            return;
        }
        if (m_host.IsRinging()) {
            // A call alert ends; a real call only falls silent.
            if (m_host.IsRingingCallAlert())
                m_host.EndRinging();
            else
                m_host.StopRinging();
        }
        WakeFromPowerSave();
        m_dwClearPressed = dwNow;
    } else {
        CString& strDial = m_host.DialString();
        // The unsigned difference stays right when the tick count wraps: pressed at 0xFFFFFF00 and
        // released at 0x00000100 is 0x200, or 512 ms. Longer than kClearAllMs empties the string;
        // exactly that long still removes one character.
        if (dwNow - m_dwClearPressed > kClearAllMs)
            strDial.Empty();
        else if (!strDial.IsEmpty())
            strDial.Delete(strDial.GetLength() - 1, 1);
        m_host.RepaintStatus();
    }
    m_host.ClearMessage();
    m_host.RequestRedraw();
}

void CVoiceKeys::OnTalk()
{
    if (!m_host.IsSessionReady())
        return;
    m_host.ResetIdleTimer();
    if (m_host.IsScratchPadShown()) {
        m_host.ToggleScratchPad();
        return;
    }
    if (m_host.IsKeyGuardOn()) {
        TalkWithKeyGuard();
    } else if (m_host.IsLinkDialing()) {
        // During link dialling, Talk answers only a ringing voice call that is a call alert. In
        // other cases it carries the link dialling on.
        if (m_host.IsRinging() && m_host.RingingCallType() == kCallTypeVoice && m_host.IsRingingCallAlert()) {
            m_host.VoiceCallStart("");
            return;
        }
        // A single character in the dial string is passed on as it stands. Two or more are not
        // taken as a speed dial and go to the branch below.
        m_host.ContinueLinkDialing();
    } else if (m_host.IsSpeedDialOn() && m_host.DialString().GetLength() == 1) {
        m_host.VoiceCallStart(m_host.DialString());
        m_host.ReleaseTalkKey();
        return;
    } else {
        if (m_host.IsAlertShown()) {
            CString strCallback;
            // A page's callback number comes before voice mail. With neither number nothing is
            // dialled, and the message stays on the screen.
            if (m_host.GetPageCallback(strCallback)) {
                m_host.DialVoice(strCallback, "");
            } else {
                CString strNumber = m_host.VoiceMailNumber();
                if (strNumber.IsEmpty())
                    return;
                CString strLabel;
                strLabel.LoadString(IDS_VOICE_MAIL);
                m_host.DialVoice(strNumber, strLabel);
            }
        } else {
            m_host.VoiceCallStart("");
        }
        m_host.ReleaseTalkKey();
    }
    m_host.ClearMessage();
}

// Only emergency numbers, and the star-2 code on the edition that has it,
// get through KeyGuard.
void CVoiceKeys::TalkWithKeyGuard()
{
    // A call starts with strMatch, the number the host recognised, and not with the text as typed.
    CString strDial = m_host.DialString();
    CString strMatch;
    if (m_host.MatchEmergencyNumber(strDial, strMatch)) {
        m_host.VoiceCallStart(strMatch);
        return;
    }
    if (m_host.IsStar2Code(strDial, strMatch) && m_host.EditionCode() == kEditionStar2)
        m_host.VoiceCallStart(strMatch);
}

// Neither the session nor KeyGuard is tested, so End can hang up while the keypad is guarded.
void CVoiceKeys::OnEnd()
{
    m_host.ResetIdleTimer();
    if (m_host.IsScratchPadShown()) {
        m_host.ToggleScratchPad();
        return;
    }
    // Provisioning takes the key for itself; the voice call is not ended by the same press.
    if (m_host.IsProvisioningActive()) {
        m_host.EndProvisioning();
        return;
    }
    WakeFromPowerSave();
    m_host.VoiceCallEnd();
    // If the call is still active after the request, its message stays.
    if (!m_host.IsCallActive())
        m_host.ClearMessage();
}

void CVoiceKeys::OnVolumeKey(UINT nId)
{
    m_host.ResetIdleTimer();
    if (!TakesAudioKey())
        return;
    // Either sign of a voice call is enough. The mask is 2 + 32 = 34, so a state of 32 alone
    // selects the speaker volume; with no call the key sets the keypad tone.
    if ((m_host.CallStateBits() & kVoiceCallBits) || m_host.IsInVoiceCall()) {
        StepSpeakerVolume(nId);
        return;
    }
    if (!StepToneLevel(nId))
        return;
    // The modem sounds the new key tone.
    PressWakeKey();
}

// Reads the level from the modem on each step and keeps no copy, so a change made elsewhere is
// taken into account. The display is updated only after the modem has accepted the new level.
bool CVoiceKeys::StepLevel(const LevelCalls& calls, UINT nId)
{
    const DWORD dwTimeout = m_host.ApiTimeout();
    WORD wLevel = 0;
    if ((m_host.*calls.pfnGet)(&wLevel, dwTimeout) != VYX_RC_OK) {
        VLOG(calls.pszGetFailed, kLogFailed);
        return false;
    }
    // The level is unsigned: without the test for zero, a step down from 0 would wrap to 65535. At
    // either end the same level is set and shown again, so the user still sees a response.
    if (nId == kVolumeUp)
        wLevel = wLevel < kMaxLevel ? (WORD)(wLevel + 1) : kMaxLevel;
    else if (nId == kVolumeDown && wLevel > 0)
        wLevel--;
    if ((m_host.*calls.pfnSet)(wLevel, dwTimeout) != VYX_RC_OK) {
        VLOG(calls.pszSetFailed, kLogFailed, wLevel);
        return false;
    }
    VLOG(calls.pszSet, kLogOk, wLevel);
    m_host.ShowLevel(calls.nTextId, wLevel);
    m_host.RepaintStatus();
    return true;
}

bool CVoiceKeys::StepSpeakerVolume(UINT nId)
{
    static const LevelCalls calls = {&IVoiceKeysHost::GetSpeakerVolume, &IVoiceKeysHost::SetSpeakerVolume,
                                     "Get SpeakerVolume Failed!", "Set SpeakerVolume(%i) Failed!",
                                     "Set SpeakerVolume(%i)", IDS_HEADSET_VOLUME};
    return StepLevel(calls, nId);
}

bool CVoiceKeys::StepToneLevel(UINT nId)
{
    static const LevelCalls calls = {&IVoiceKeysHost::GetToneLevel, &IVoiceKeysHost::SetToneLevel,
                                     "Get ToneLevel Failed!", "Set ToneLevel(%i) Failed!", "Set ToneLevel(%i)",
                                     IDS_KEYPAD_VOLUME};
    m_host.ResetIdleTimer();
    return StepLevel(calls, nId);
}

void CVoiceKeys::OnMuteKey()
{
    m_host.ResetIdleTimer();
    ToggleMute();
}

// In a voice call this switches the microphone, otherwise the ringer.
void CVoiceKeys::ToggleMute()
{
    if (!TakesAudioKey())
        return;
    if (m_host.IsInVoiceCall()) {
        bool bMute = !m_host.IsMicMuted();
        VYX_RCODE rc = m_host.SetMicMuteStatus(bMute ? 1 : 0, m_host.ApiTimeout());
        if (rc != VYX_RC_OK) {
            VLOG("Set MIC Mute Failed: %i", kLogFailed, (int)rc);
            return;
        }
        VLOG("Set MIC Mute (%i)", kLogOk, bMute ? 1 : 0);
        // The host's mute mark follows the modem: a refused request has returned above and leaves
        // it unchanged.
        m_host.SetMicMute(bMute);
        return;
    }
    int& nRinger = m_host.RingerSwitch();
    // Any value other than 1 counts as off and becomes 1. The reference changes the host's setting
    // directly.
    nRinger = nRinger == 1 ? 0 : 1;
    // The ringer shows as silent unless both the sound and the switch are on. With the sound off,
    // the switch still flips but the sign stays.
    m_host.ShowSilentRinger(!(m_host.IsSoundOn() && nRinger == 1));
}

void CVoiceKeys::OnScratchPadKey()
{
    if (ReadyAndUnguarded())
        m_host.ToggleScratchPad();
}

void CVoiceKeys::OnPhoneBookKey()
{
    if (ReadyAndUnguarded())
        m_host.OpenPhoneBook();
}
