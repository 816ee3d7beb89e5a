// The keypad's logic against a recorded host: which call key wins in which
// state, the dial string's limits, the levels and KeyGuard; and the pane
// host's mode rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwnd/IVoiceKeysHost.h"
#include "mainwnd/PaneHost.h"
#include "mainwnd/VoiceKeys.h"
#include "resource.h"

namespace {

// Answers from its fields and writes down every action as a short text.
class CFakeVoiceHost : public IVoiceKeysHost {
public:
    // The defaults describe an idle phone with a ready session, no call, sound on and the ringer
    // on, so a case sets just the fields in which it differs.
    bool ready = true, powerSave = false, continuous = false, inVoice = false, locked = false, active = false;
    bool linkDialing = false, ringing = false, callAlert = false, muted = false;
    bool keyGuard = false, scratch = false, provisioning = false, alert = false, page = false;
    bool emergency = false, star2 = false, speedDial = false, anyKey = false, soundOn = true;
    // Ring type 1 is what the data call case of the talk key sets; the default 2 lets callAlert
    // take effect. An edition of 2 is what the star-2 case needs.
    int ringType = 2, edition = 0, ringer = 1;
    DWORD callBits = 0;
    WORD level = 3;
    CString dial, voiceMail = "8005550000";
    // Actions in the order they were made. The tests compare the whole list, so an extra, absent
    // or swapped call fails as well.
    std::vector<std::string> done;

    void Note(const std::string& text) { done.push_back(text); }

    bool IsSessionReady() override { return ready; }
    // Leaves no entry, as do RequestRedraw and RepaintStatus, so the key code may call these three
    // at any point without upsetting an expected list.
    void ResetIdleTimer() override {}
    // Handed out by reference: the key code edits the string in place and the tests read the
    // result from the field. RingerSwitch works the same way.
    CString& DialString() override { return dial; }
    bool IsPowerSave() override { return powerSave; }
    bool IsContinuousDtmf() override { return continuous; }
    bool IsInVoiceCall() override { return inVoice; }
    DWORD CallStateBits() override { return callBits; }
    bool IsModemLocked() override { return locked; }
    bool IsCallActive() override { return active; }
    bool IsLinkDialing() override { return linkDialing; }
    void ContinueLinkDialing() override { Note("continue link"); }
    // The quotes make an empty number visible: "call ''" means the key code passed no number of
    // its own.
    void VoiceCallStart(LPCSTR n) override { Note(std::string("call '") + n + "'"); }
    void VoiceCallEnd() override { Note("end call"); }
    void DialVoice(LPCSTR n, LPCSTR label) override { Note(std::string("dial ") + n + " '" + label + "'"); }
    bool IsRinging() override { return ringing; }
    int RingingCallType() override { return ringType; }
    bool IsRingingCallAlert() override { return callAlert; }
    void StopRinging() override { Note("stop ring"); }
    void EndRinging() override { Note("end ring"); }
    bool IsMicMuted() override { return muted; }
    void SetMicMute(bool m) override { Note(m ? "mic muted" : "mic open"); }
    void RequestRedraw() override {}
    bool IsKeyGuardOn() override { return keyGuard; }
    bool IsScratchPadShown() override { return scratch; }
    void ToggleScratchPad() override { Note("toggle pad"); }
    void AppendScratchPad(char ch) override { Note(std::string("pad ") + ch); }
    void ClearScratchPad() override { Note("clear pad"); }
    bool IsProvisioningActive() override { return provisioning; }
    void EndProvisioning() override { Note("end provisioning"); }
    CString VoiceMailNumber() override { return voiceMail; }
    void OpenPhoneBook() override { Note("phone book"); }
    void ReleaseTalkKey() override { Note("talk up"); }
    void ClearMessage() override { Note("clear message"); }
    bool IsAlertShown() override { return alert; }
    bool GetPageCallback(CString& n) override
    {
        // The number is filled in even when the answer is no, so a caller that ignored the return
        // value would dial it and fail the voice-mail case. The emergency and star-2 matches below
        // do the same.
        n = "4165550111";
        return page;
    }
    void ShowLevel(UINT id, int n) override { Note("level " + std::to_string(id) + " " + std::to_string(n)); }
    void RepaintStatus() override {}
    bool MatchEmergencyNumber(LPCSTR, CString& m) override
    {
        m = "911";
        return emergency;
    }
    bool IsStar2Code(LPCSTR, CString& c) override
    {
        c = "*2";
        return star2;
    }
    int EditionCode() override { return edition; }
    bool IsSpeedDialOn() override { return speedDial; }
    bool IsAnyKeyAnswer() override { return anyKey; }
    int& RingerSwitch() override { return ringer; }
    bool IsSoundOn() override { return soundOn; }
    void ShowSilentRinger(bool on) override { Note(on ? "silent icon on" : "silent icon off"); }
    UINT ApiTimeout() override { return 1000; }
    // Calls that go to the modem pass through Modem, which marks their entry with "modem " and can
    // make them fail. The other actions are noted bare.
    VYX_RCODE KeyPressed(char k) override { return Modem(std::string("press ") + k); }
    VYX_RCODE KeyReleased() override { return Modem("release"); }
    VYX_RCODE DtmfStart(char k, DWORD) override { return Modem(std::string("dtmf start ") + k); }
    VYX_RCODE DtmfStop() override { return Modem("dtmf stop"); }
    VYX_RCODE DtmfKey(char k, DWORD) override { return Modem(std::string("dtmf ") + k); }
    VYX_RCODE GetSpeakerVolume(WORD* v, DWORD) override { return Get("get volume", v); }
    VYX_RCODE SetSpeakerVolume(WORD v, DWORD) override { return Modem("set volume " + std::to_string(v)); }
    VYX_RCODE GetToneLevel(WORD* v, DWORD) override { return Get("get tone", v); }
    VYX_RCODE SetToneLevel(WORD v, DWORD) override { return Modem("set tone " + std::to_string(v)); }
    VYX_RCODE SetMicMuteStatus(WORD m, DWORD) override { return Modem("mute " + std::to_string(m)); }

    // The modem call that fails, if any.
    std::string failing;

private:
    // The call is noted before its result is chosen, so a refused call still shows in the list.
    // The text compared with failing lacks the prefix: "set tone 4", not "modem set tone 4".
    VYX_RCODE Modem(const std::string& call)
    {
        Note("modem " + call);
        return call == failing ? (VYX_RCODE)3 : VYX_RC_OK;
    }
    // Delivers the level field for both the speaker volume and the key tone, and does so even when
    // the call is set to fail.
    VYX_RCODE Get(const std::string& call, WORD* value)
    {
        *value = level;
        return Modem(call);
    }
};

using Actions = std::vector<std::string>;

// One row of a key table. arrange is a plain function pointer, so the lambdas in the tables can't
// capture anything and must work on the host they are given.
struct KeyCase {
    const char* name;
    void (*arrange)(CFakeVoiceHost&);
    Actions expected;
};

// Runs each case on a host and a CVoiceKeys of its own, so no state leaks from one row to the
// next.
void RunCases(const std::vector<KeyCase>& cases, void (*press)(CVoiceKeys&))
{
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeVoiceHost host;
        // Set before arrange, so that a case can replace it, as the speed dial cases do with "4".
        host.dial = "5550100";
        c.arrange(host);
        CVoiceKeys keys(host);
        press(keys);
        EXPECT_EQ(c.expected, host.done);
    }
}

}  // namespace

// The rows go down the order of precedence, and many switch on a state from further down to prove
// that it loses. With the scratch pad, KeyGuard and an alert all on, for example, the one action
// allowed is closing the pad. Two details are easy to break: a one-digit speed dial passes the
// digit itself and leaves the message alone, and a voice-mail alert without a number does nothing
// instead of falling back to the dial string.
TEST(VoiceKeys, TalkTakesTheFirstThatApplies)
{
    RunCases(
        {
            {"no session", [](CFakeVoiceHost& h) { h.ready = false; }, {}},
            {"scratch pad over everything", [](CFakeVoiceHost& h) { h.scratch = h.keyGuard = h.alert = true; },
             {"toggle pad"}},
            {"KeyGuard, an emergency number",
             [](CFakeVoiceHost& h) { h.keyGuard = h.emergency = h.linkDialing = true; },
             {"call '911'", "clear message"}},
            {"KeyGuard, star-2 on its edition", [](CFakeVoiceHost& h) { h.keyGuard = h.star2 = true, h.edition = 2; },
             {"call '*2'", "clear message"}},
            {"KeyGuard, star-2 elsewhere", [](CFakeVoiceHost& h) { h.keyGuard = h.star2 = true, h.edition = 1; },
             {"clear message"}},
            {"KeyGuard, any other number", [](CFakeVoiceHost& h) { h.keyGuard = true; }, {"clear message"}},
            {"link dialling, a call alert rings",
             [](CFakeVoiceHost& h) { h.linkDialing = h.ringing = h.callAlert = true; },
             {"call ''"}},
            {"link dialling, a data call rings",
             [](CFakeVoiceHost& h) { h.linkDialing = h.ringing = h.callAlert = true, h.ringType = 1; },
             {"continue link", "clear message"}},
            {"speed dial of one digit",
             [](CFakeVoiceHost& h) { h.speedDial = true, h.dial = "4"; },
             {"call '4'", "talk up"}},
            {"speed dial off: one digit is a number",
             [](CFakeVoiceHost& h) { h.dial = "4"; },
             {"call ''", "talk up", "clear message"}},
            {"a numeric page calls back", [](CFakeVoiceHost& h) { h.alert = h.page = true; },
             {"dial 4165550111 ''", "talk up", "clear message"}},
            {"a voice-mail alert dials voice mail", [](CFakeVoiceHost& h) { h.alert = true; },
             {"dial 8005550000 'Voice mail'", "talk up", "clear message"}},
            {"a voice-mail alert without number", [](CFakeVoiceHost& h) { h.alert = true, h.voiceMail = ""; }, {}},
            {"otherwise the dial string", [](CFakeVoiceHost&) {}, {"call ''", "talk up", "clear message"}},
        },
        [](CVoiceKeys& keys) { keys.OnTalk(); });
}

// The scratch pad goes before provisioning, and both keep the key from ending a call. Unlike the
// talk key, this one must work without a session. In power save a press and release of # has to
// come before the call is ended, and the message is cleared just when no call is left active.
TEST(VoiceKeys, EndTakesTheFirstThatApplies)
{
    RunCases(
        {
            {"scratch pad", [](CFakeVoiceHost& h) { h.scratch = h.provisioning = true; }, {"toggle pad"}},
            {"provisioning session", [](CFakeVoiceHost& h) { h.provisioning = true; }, {"end provisioning"}},
            {"without a session too", [](CFakeVoiceHost& h) { h.ready = false; }, {"end call", "clear message"}},
            {"power save wakes first", [](CFakeVoiceHost& h) { h.powerSave = true; },
             {"modem press #", "modem release", "end call", "clear message"}},
            {"a call still up keeps its message", [](CFakeVoiceHost& h) { h.active = true; }, {"end call"}},
        },
        [](CVoiceKeys& keys) { keys.OnEnd(); });
}

// Sends the press alone; what the length of the hold does is tested separately. With KeyGuard on
// nothing may happen, even though the scratch pad is shown. A ringing call alert is ended, while
// another ringing call is merely silenced and goes on.
TEST(VoiceKeys, ClearPressTakesTheFirstThatApplies)
{
    RunCases(
        {
            {"KeyGuard", [](CFakeVoiceHost& h) { h.keyGuard = h.scratch = true; }, {}},
            {"scratch pad", [](CFakeVoiceHost& h) { h.scratch = h.ringing = true; }, {"clear pad"}},
            {"a call alert ends", [](CFakeVoiceHost& h) { h.ringing = h.callAlert = true; },
             {"end ring", "clear message"}},
            {"a ringing call falls silent", [](CFakeVoiceHost& h) { h.ringing = true; },
             {"stop ring", "clear message"}},
            {"power save", [](CFakeVoiceHost& h) { h.powerSave = true; },
             {"modem press #", "modem release", "clear message"}},
        },
        [](CVoiceKeys& keys) { keys.OnClear(true, 5000); });
}

// The limit itself still counts as a short press: 1000 ms costs one character, 1001 ms costs them
// all.
TEST(VoiceKeys, ClearHeldLongerThanASecondEmptiesTheDialString)
{
    struct {
        DWORD heldMs;
        const char* left;
    } rows[] = {{0, "555010"}, {1000, "555010"}, {1001, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.heldMs);
        CFakeVoiceHost host;
        host.dial = "5550100";
        CVoiceKeys keys(host);
        // The press falls 256 ms before the tick counter wraps. With a hold of 1001 ms the release
        // arrives at tick 745, so the key code must subtract the two as unsigned values; comparing
        // them directly would get the hold wrong.
        keys.OnClear(true, 0xFFFFFF00);
        keys.OnClear(false, 0xFFFFFF00 + row.heldMs);
        EXPECT_STREQ(row.left, host.dial);
    }
}

TEST(VoiceKeys, DialKeysKeepFiftyCharactersAndReachTheModemByCallState)
{
    CFakeVoiceHost host;
    // Fills the string to its limit with ones, so the 9 pressed next can be told apart from what
    // was there.
    host.dial = CString('1', CVoiceKeys::kMaxDialString);
    CVoiceKeys keys(host);
    keys.OnKey('9', '9', true, true);
    // A key on a full string is neither dropped nor allowed to lengthen it: the new character must
    // end up in the last place.
    EXPECT_EQ(CVoiceKeys::kMaxDialString, host.dial.GetLength());
    EXPECT_EQ('9', host.dial[CVoiceKeys::kMaxDialString - 1]);

    // The press depends on two states: idle sends a plain key press, a call sends DTMF, as a burst
    // or as a start. The release depends on continuous DTMF alone, which is why the idle
    // continuous row pairs "press" with "dtmf stop". A key that is not from the keypad skips the
    // modem on the press, yet its release is still sent.
    struct {
        const char* name;
        bool inVoice, continuous, powerSave, fromKeypad;
        const char* dialAfter;
        Actions expected;
    } rows[] = {
        {"idle", false, false, false, true, "5#", {"clear message", "modem press #", "modem release"}},
        {"idle, continuous DTMF", false, true, false, true, "5#",
         {"clear message", "modem press #", "modem dtmf stop"}},
        {"in a call, burst DTMF", true, false, false, true, "5#", {"clear message", "modem dtmf #", "modem release"}},
        {"in a call, continuous DTMF", true, true, false, true, "5#",
         {"clear message", "modem dtmf start #", "modem dtmf stop"}},
        {"power save: sent, not shown", false, false, true, true, "5", {"clear message", "modem press #",
                                                                          "modem release"}},
        {"link dialling only shows", true, false, false, false, "5#", {"clear message", "modem release"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CFakeVoiceHost h;
        h.dial = "5";
        h.inVoice = row.inVoice;
        h.continuous = row.continuous;
        h.powerSave = row.powerSave;
        CVoiceKeys k(h);
        // Press and release go to the same object, and the list is checked after both, so each row
        // covers the pair.
        k.OnKey('#', '#', true, row.fromKeypad);
        k.OnKey('#', '#', false, row.fromKeypad);
        EXPECT_STREQ(row.dialAfter, h.dial);
        EXPECT_EQ(row.expected, h.done);
    }
}

// Inside a call the keys move the speaker volume, outside it the key tone. At an end the level
// stays, 6 up giving 6 and 0 down giving 0, but it is still set on the modem and shown. The entry
// "level 125 6" is the control's id followed by the level.
TEST(VoiceKeys, LevelsStopAtTheirEndsAndStillReachTheModem)
{
    struct {
        const char* name;
        bool inCall;
        WORD level;
        UINT key;
        Actions expected;
    } rows[] = {
        {"volume up at 6", true, 6, CVoiceKeys::kVolumeUp,
         {"modem get volume", "modem set volume 6", "level 125 6"}},
        {"volume down at 0", true, 0, CVoiceKeys::kVolumeDown,
         {"modem get volume", "modem set volume 0", "level 125 0"}},
        {"key tone up outside a call", false, 3, CVoiceKeys::kVolumeUp,
         {"modem get tone", "modem set tone 4", "level 127 4", "modem press #", "modem release"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CFakeVoiceHost host;
        host.inVoice = row.inCall;
        // The level the modem will report; the key code reads it first and steps from there, so 3
        // becomes 4.
        host.level = row.level;
        CVoiceKeys keys(host);
        keys.OnVolumeKey(row.key);
        EXPECT_EQ(row.expected, host.done);
    }
    CFakeVoiceHost failing;
    // The default level of 3 makes 4 the value to be set, so this refuses the second modem call.
    // After that neither the level may be shown nor the # sounded, since both would report a
    // change that did not happen.
    failing.failing = "set tone 4";
    CVoiceKeys keys(failing);
    keys.OnVolumeKey(CVoiceKeys::kVolumeUp);
    EXPECT_EQ((Actions{"modem get tone", "modem set tone 4"}), failing.done) << "no level, no key tone";
}

// Presses the keys one after another on a single host, so one action from any of them is enough to
// fail the test.
TEST(VoiceKeys, KeyGuardLeavesClearVolumeMuteScratchPadAndPhoneBookAlone)
{
    CFakeVoiceHost host;
    host.keyGuard = true;
    host.dial = "5550100";
    CVoiceKeys keys(host);
    keys.OnClear(true, 0);
    // A hold of 10 ms would cost one character without KeyGuard, which is why the full number is
    // checked at the end.
    keys.OnClear(false, 10);
    keys.OnVolumeKey(CVoiceKeys::kVolumeUp);
    keys.OnMuteKey();
    keys.OnScratchPadKey();
    keys.OnPhoneBookKey();
    EXPECT_TRUE(host.done.empty());
    EXPECT_STREQ("5550100", host.dial);
    // The ringer is changed through a reference and leaves no entry of its own, so it needs this
    // check: outside a call the mute key would have turned 1 into 0.
    EXPECT_EQ(1, host.ringer);
}

// Ringing comes before the call: the row with both just stops the ring and leaves the microphone
// as it is. In a call the modem is told first and the host's own mute state follows. Otherwise the
// ringer switches, where 1 alone counts as on, so 7 becomes 1 and not 0. The silent icon goes off
// only when the ringer and the sound are both on.
TEST(VoiceKeys, MuteMutesTheCallOrSwitchesTheRinger)
{
    struct {
        const char* name;
        bool inCall, muted, soundOn, ringing;
        int ringer, ringerAfter;
        Actions expected;
    } rows[] = {
        {"in a call", true, false, true, false, 1, 1, {"modem mute 1", "mic muted"}},
        {"in a muted call", true, true, true, false, 1, 1, {"modem mute 0", "mic open"}},
        {"ringing", true, false, true, true, 1, 1, {"stop ring"}},
        {"ringer on goes off", false, false, true, false, 1, 0, {"silent icon on"}},
        {"ringer off comes on", false, false, true, false, 0, 1, {"silent icon off"}},
        {"an odd value comes on", false, false, true, false, 7, 1, {"silent icon off"}},
        {"without sound the icon stays", false, false, false, false, 0, 1, {"silent icon on"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CFakeVoiceHost host;
        host.inVoice = row.inCall;
        host.muted = row.muted;
        host.soundOn = row.soundOn;
        host.ringing = row.ringing;
        host.ringer = row.ringer;
        CVoiceKeys keys(host);
        keys.OnMuteKey();
        EXPECT_EQ(row.expected, host.done);
        EXPECT_EQ(row.ringerAfter, host.ringer);
    }
}

// These rules are static functions of CPaneHost, so they are tested without creating a window.
TEST(PaneHostRules, ModesTabsAndSkins)
{
    using H = CPaneHost;
    // The voice pane only with voice or the feature bit.
    EXPECT_EQ(H::ModeData, H::ResolveMode(H::ModeVoice, false, false));
    EXPECT_EQ(H::ModeVoice, H::ResolveMode(H::ModeVoice, false, true));
    EXPECT_EQ(H::ModeVoice, H::ResolveMode(H::ModeVoice, true, false));
    // Having no pane is a mode of its own and must not be turned into the data pane when voice is
    // missing.
    EXPECT_EQ(H::ModeNone, H::ResolveMode(H::ModeNone, false, false));

    // The tabs touch at x = 70. A CRect excludes its right edge, so that column belongs to the
    // voice tab.
    const CRect data(7, 119, 70, 130), voice(70, 119, 133, 130);
    struct {
        CPoint at;
        int mode;
        bool tabsActive;
        int after;
    } clicks[] = {
        {{80, 120}, H::ModeData, true, H::ModeVoice},  {{10, 120}, H::ModeVoice, true, H::ModeData},
        {{80, 120}, H::ModeNone, true, H::ModeNone},   {{80, 120}, H::ModeData, false, H::ModeData},
        {{200, 120}, H::ModeData, true, H::ModeData},
    };
    // x = 80 hits the voice tab, x = 10 the data tab and x = 200 neither. A click changes the mode
    // only when it hits a tab, the tabs are active and a pane is already open.
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.at.x);
        EXPECT_EQ(click.after, H::ModeAfterClick(click.at, click.mode, click.tabsActive, data, voice));
    }
    EXPECT_EQ(0, H::SkinForMode(H::ModeData, true));
    EXPECT_EQ(1, H::SkinForMode(H::ModeVoice, true));
    EXPECT_EQ(2, H::SkinForMode(H::ModeNone, true));
    // With the second argument false the mode no longer matters: voice gets the same skin 2 as no
    // pane.
    EXPECT_EQ(2, H::SkinForMode(H::ModeVoice, false));
}
