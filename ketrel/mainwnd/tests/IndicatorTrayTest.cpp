// The decisions behind the indicator strip, the signal bars and the tray
// icon, without windows: which icons a refresh changes, the bars of a
// signal strength, and which tray icon and tool tip a set of facts gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwnd/IndicatorFlags.h"
#include "mainwnd/SignalPanel.h"
#include "mainwnd/TrayIcons.h"

namespace {

// Feeds tables of plain inputs to the classes that decide what the strip, the bars and the tray
// show, and compares each answer with a literal. For the indicator flags, Set records facts and
// Refresh returns the icons to redraw since the previous Refresh, so the number and order of
// Refresh calls belong to what is tested. The tray tests need no object: they call functions of
// the class directly with a set of facts or a buffer.
typedef CIndicatorFlags F;

// Writes each change as icon, colon, look, then a "t" if the tip changed too, and a space. No
// changes give an empty string, so a quiet refresh can be compared as "".
std::string Describe(const std::vector<F::Change>& changes)
{
    std::string text;
    for (const F::Change& c : changes)
        text += std::to_string(c.icon) + ":" + std::to_string(c.look) + (c.tip ? "t " : " ");
    return text;
}

TEST(IndicatorFlags, RefreshChangesOnlyWhatChangedAndBlinksTheUrgent)
{
    const std::string headsetOn = std::to_string(F::IconHeadset) + ":2t ";
    const std::string smsOn = std::to_string(F::IconSms) + ":2 ";
    const std::string sms = std::to_string(F::IconSms);
    const std::string power = std::to_string(F::IconPowerOff);
    // One refresh follows each set; the further ones are the ticks after.
    const struct {
        const char* name;
        std::vector<std::pair<WORD, bool>> sets;
        std::vector<std::string> refreshes;
    } cases[] = {
        {"headset on twice changes it once", {{F::Headset, true}, {F::Headset, true}}, {headsetOn, "", ""}},
        {"an urgent SMS blinks on every refresh",
         {{F::Sms, true}, {F::SmsUrgent, true}},
         {smsOn, sms + ":2 ", sms + ":1 ", sms + ":2 "}},
        {"the urgent SMS read, others unread: steady on",
         {{F::Sms, true}, {F::SmsUrgent, true}, {F::SmsUrgent, false}},
         {smsOn, sms + ":2 ", smsOn, ""}},
        {"all read: off",
         {{F::Sms, true}, {F::SmsUrgent, true}, {F::SmsUrgent, false}, {F::Sms, false}},
         {smsOn, sms + ":2 ", smsOn, sms + ":1 ", ""}},
        {"power-off warning blinks, then goes off",
         {{F::PowerOffSoon, true}, {F::PowerOffSoon, false}},
         {power + ":1 ", power + ":1 ", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        F flags;
        std::vector<std::string> seen;
        for (const auto& set : c.sets) {
            flags.Set(set.first, set.second);
            seen.push_back(Describe(flags.Refresh()));
        }
        // Ticks without a new fact: a steady icon yields "", while a blinking one is reported each
        // time with the other look. The urgent SMS thus goes 2, 2 for the two sets, then 1, 2
        // here.
        while (seen.size() < c.refreshes.size())
            seen.push_back(Describe(flags.Refresh()));
        EXPECT_EQ(c.refreshes, seen);
    }
}

TEST(IndicatorFlags, ForgetDrawnRedrawsEveryFactWithoutLosingIt)
{
    F flags;
    flags.Set(F::Sms | F::Headset, true);
    flags.Refresh();
    // Without this call the second Refresh would return nothing, since no fact changed in between.
    flags.ForgetDrawn();
    std::vector<F::Change> changes = flags.Refresh();
    // Icons whose fact is off are redrawn as well: only two facts are set, yet nine changes come
    // back.
    EXPECT_EQ(8u + 1u, changes.size());  // the eight plain icons and the power-off icon
    EXPECT_TRUE(flags.IsSet(F::Sms));
    EXPECT_TRUE(flags.IsSet(F::Headset));
    for (const F::Change& c : changes) {
        if (c.icon == F::IconSms || c.icon == F::IconHeadset) {
            EXPECT_EQ(F::LookOn, c.look);
        }
    }
}

TEST(SignalBars, RssiToLevel)
{
    // Both sides of each threshold are listed: -91 is still one bar, -90 to -86 are two, and each
    // further bar takes five dBm more up to -75. Even -120 keeps one bar.
    const int cases[][2] = {{-120, 1}, {-91, 1}, {-90, 2}, {-86, 2}, {-85, 3}, {-81, 3},
                            {-80, 4},  {-76, 4}, {-75, 5}, {-40, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(c[1], CSignalPanel::RssiToLevel(c[0]));
    }
}

TEST(TrayChoice, FirstFactDecidesIconAndText)
{
    typedef CTrayIcons T;
    const struct {
        const char* name;
        // Filled by position: flag and count for missed calls, SMS and voice mail, then no
        // service, connected, bars wanted and the level. With bars off the level is ignored; with
        // bars on, level 3 while connected gives entry 9.
        T::Facts facts;
        int entry;
        const char* text;
    } cases[] = {
        {"missed calls before SMS", {true, 2, true, 3, true, 1, true, true, false, 3}, T::EntryMissedCall,
         "2 new missed call(s)"},
        {"unread SMS", {false, 0, true, 2, true, 1, true, false, false, 3}, T::EntrySms, "2 unread SMS"},
        {"voice mail", {false, 0, false, 0, true, 4, true, false, false, 3}, T::EntryVoiceMail,
         "4 unchecked voice mail"},
        {"no service", {false, 0, false, 0, false, 0, true, true, true, 0}, T::EntryNoService, "No service available"},
        {"connected", {false, 0, false, 0, false, 0, false, true, false, 3}, T::EntryConnected, "Connected"},
        {"connected with bars", {false, 0, false, 0, false, 0, false, true, true, 3}, 9, "Connected"},
        {"not connected", {false, 0, false, 0, false, 0, false, false, false, 5}, T::EntryNotConnected,
         "Not Connected"},
        {"not connected with bars", {false, 0, false, 0, false, 0, false, false, true, 5}, 16, "Not Connected"},
        {"not connected, no bars", {false, 0, false, 0, false, 0, false, false, true, 0}, T::EntrySignal0,
         "Not Connected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        T::Choice choice = T::Choose(c.facts);
        EXPECT_EQ(c.entry, choice.nEntry);
        EXPECT_STREQ(c.text, choice.strText);
    }
}

TEST(TrayChoice, TipIsCutToTheShellsField)
{
    char tip[128];
    // Filling the buffer first makes a missing terminator show up in the comparison.
    memset(tip, 'x', sizeof tip);
    CTrayIcons::FillTip(tip, sizeof tip, "ZJ Vesta Ketrel", "2 unread SMS");
    EXPECT_STREQ("ZJ Vesta Ketrel - 2 unread SMS", tip);
    // An empty text must drop the " - " separator too.
    CTrayIcons::FillTip(tip, sizeof tip, "ZJ Vesta Ketrel", "");
    EXPECT_STREQ("ZJ Vesta Ketrel", tip);
    CString strLong('w', 300);
    // Four spare bytes lie behind the 128 that FillTip is told about. The 300 letters must be cut
    // to 127 plus the terminator, leaving the first spare byte at '#'.
    char guarded[sizeof tip + 4];
    memset(guarded, '#', sizeof guarded);
    CTrayIcons::FillTip(guarded, sizeof tip, strLong, "Connected");
    EXPECT_EQ(127u, strlen(guarded));
    EXPECT_EQ('#', guarded[sizeof tip]);
}

}  // namespace
