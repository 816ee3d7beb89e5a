// The indicator strip's facts and how its icons follow them: plain facts
// show their "on" or "off" look when they change; urgent facts blink the
// icon on every refresh. No window and no lock: the strip holds its lock
// around every call.
#pragma once

#include <windows.h>

#include <vector>

class CIndicatorFlags {
public:
    // The facts, one bit each.
    enum : WORD {
        AutoAnswer = 0x0001,
        Sms = 0x0002,
        VoiceMail = 0x0004,
        MissedCalls = 0x0008,
        Headset = 0x0010,
        SilentRinger = 0x0020,
        Privacy = 0x0040,
        Compression = 0x0080,
        SmsUrgent = 0x0100,     // blinks the SMS icon
        VoiceMailUrgent = 0x0200,
        GpsInvalid = 0x0400,    // blinks the GPS icon
        PowerOffSoon = 0x0800,  // blinks the power-off icon
        BlinkBits = 0x0F00,
    };
    // The icons, in the order of their plain bits, then GPS and power-off.
    enum Icon {
        IconAutoAnswer,
        IconSms,
        IconVoiceMail,
        IconMissedCalls,
        IconHeadset,
        IconSilentRinger,
        IconPrivacy,
        IconCompression,
        IconGps,
        IconPowerOff,
        kIcons
    };
    // The looks of an icon.
    enum { LookOff = 1, LookOn = 2 };

    struct Change {
        int icon;
        int look;
        // The icon's plain fact changed: its tool tip is due too.
        bool tip;
    };

    CIndicatorFlags();

    void Set(WORD wMask, bool bOn);
    bool IsSet(WORD wMask) const { return (m_flags & wMask) != 0; }
    WORD Flags() const { return m_flags; }
    // Makes the next refresh treat every fact as changed.
    void ForgetDrawn() { m_drawnFlags = (WORD)~m_flags; }

    // One refresh: the blink phase flips; answers the icons to change,
    // none when nothing changed and nothing blinks.
    std::vector<Change> Refresh();

private:
    WORD m_flags;
    WORD m_drawnFlags;
    BYTE m_blinkPhase;
};
