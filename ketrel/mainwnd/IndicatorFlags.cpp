// When an urgent fact clears while its plain fact stays (the urgent
// message was read, others remain unread), the icon goes back to the
// plain fact's look instead of staying on whichever blink phase it had.
#include "IndicatorFlags.h"

namespace {

struct Plain {
    WORD bit;
    int icon;
    // The urgent bit that blinks the same icon, or 0.
    WORD blink;
    bool tip;
};

// In the order the strip updates them.
const Plain kPlain[] = {
    {CIndicatorFlags::AutoAnswer, CIndicatorFlags::IconAutoAnswer, 0, true},
    {CIndicatorFlags::Sms, CIndicatorFlags::IconSms, CIndicatorFlags::SmsUrgent, false},
    {CIndicatorFlags::VoiceMail, CIndicatorFlags::IconVoiceMail, CIndicatorFlags::VoiceMailUrgent, false},
    {CIndicatorFlags::MissedCalls, CIndicatorFlags::IconMissedCalls, 0, true},
    {CIndicatorFlags::Headset, CIndicatorFlags::IconHeadset, 0, true},
    {CIndicatorFlags::SilentRinger, CIndicatorFlags::IconSilentRinger, 0, true},
    {CIndicatorFlags::Privacy, CIndicatorFlags::IconPrivacy, 0, true},
    {CIndicatorFlags::Compression, CIndicatorFlags::IconCompression, 0, false},
};

}  // namespace

CIndicatorFlags::CIndicatorFlags() : m_flags(0), m_drawnFlags(0), m_blinkPhase(0) {}

void CIndicatorFlags::Set(WORD wMask, bool bOn)
{
    if (bOn)
        m_flags |= wMask;
    else
        m_flags &= (WORD)~wMask;
}

std::vector<CIndicatorFlags::Change> CIndicatorFlags::Refresh()
{
    std::vector<Change> changes;
    m_blinkPhase = !m_blinkPhase;
    int nBlinkLook = m_blinkPhase ? LookOff : LookOn;
    if (m_flags == m_drawnFlags && !(m_flags & BlinkBits))
        return changes;
    auto changed = [this](WORD bit) { return ((m_flags ^ m_drawnFlags) & bit) != 0; };
    auto look = [this](WORD bit) { return (m_flags & bit) ? (int)LookOn : (int)LookOff; };

    if (m_flags & GpsInvalid)
        changes.push_back({IconGps, nBlinkLook, false});
    if (m_flags & PowerOffSoon)
        changes.push_back({IconPowerOff, nBlinkLook, false});
    else if (changed(PowerOffSoon))
        changes.push_back({IconPowerOff, LookOff, false});
    for (const Plain& p : kPlain) {
        if (p.blink && (m_flags & p.blink))
            changes.push_back({p.icon, nBlinkLook, false});
        else if (changed(p.bit) || (p.blink && changed(p.blink)))
            changes.push_back({p.icon, look(p.bit), p.tip && changed(p.bit)});
    }
    m_drawnFlags = m_flags;
    return changes;
}
