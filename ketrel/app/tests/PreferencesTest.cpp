// The preferences object and its per-user groups against the registry of
// the Wine prefix: defaults on an empty registry, every group's round trip
// with the stored types, values of the wrong type, long texts, the launch
// option of the first run and the object without a registry helper.
#include <gtest/gtest.h>

#include <string>

#include "Preferences.h"
#include "PrefsRegistry.h"
#include "RegHelper.h"

using namespace prefsreg;

namespace {

// Every stored user value as the registry holds it.
struct UserField {
    const char* group;
    const char* name;
    // Just one of number and text is set and the other is null. The loops below test number to
    // tell which kind of value a row has.
    int UserPrefs::*number;
    CString UserPrefs::*text;
    int capacity;
};

// The tests walk this one table to write, check and read back the values, so a new stored value
// needs only a row here. Its index also gives the sample value.
const UserField kUserFields[] = {
    {"NAM", "Launch", &UserPrefs::m_nLaunch, nullptr, 0},
    {"Display", "Restore Prev", &UserPrefs::m_nRestorePrev, nullptr, 0},
    {"Display", "Always on top", &UserPrefs::m_nAlwaysOnTop, nullptr, 0},
    {"Display", "Docking", &UserPrefs::m_nDocking, nullptr, 0},
    {"Display", "Compact View", &UserPrefs::m_nCompactView, nullptr, 0},
    {"Display", "Skin", &UserPrefs::m_nSkin, nullptr, 0},
    {"Display", "Exit Warning", &UserPrefs::m_nExitWarning, nullptr, 0},
    {"Display", "Warn No Modem", &UserPrefs::m_nWarnNoModem, nullptr, 0},
    {"Display", "Warn NetLost", &UserPrefs::m_nWarnNetLost, nullptr, 0},
    {"Display", "Warn 1xRTT use", &UserPrefs::m_nWarn1xRttUse, nullptr, 0},
    {"Display", "Warn QNC use", &UserPrefs::m_nWarnQncUse, nullptr, 0},
    {"Display", "Warn Voice use", &UserPrefs::m_nWarnVoiceUse, nullptr, 0},
    {"Display", "Call Guard", &UserPrefs::m_nCallGuard, nullptr, 0},
    {"Data", "AutoConnect Timer", &UserPrefs::m_nAutoConnectTimer, nullptr, 0},
    {"Data", "AutoConnect", nullptr, &UserPrefs::m_strAutoConnect, 100},
    {"Data", "CSC Discon", &UserPrefs::m_nCscDiscon, nullptr, 0},
    {"Data", "Sennet", &UserPrefs::m_nSennet, nullptr, 0},
    {"Data", "Macara", &UserPrefs::m_nMacara, nullptr, 0},
    {"Data", "ShowDefaultConns", &UserPrefs::m_nShowDefaultConns, nullptr, 0},
    {"Data", "DisableMSBindings", &UserPrefs::m_nDisableMsBindings, nullptr, 0},
    {"General", "Call Log", &UserPrefs::m_nCallLog, nullptr, 0},
    {"General", "Ans Call", &UserPrefs::m_nAnsCall, nullptr, 0},
    {"General", "Update Time", &UserPrefs::m_nUpdateTime, nullptr, 0},
    {"General", "Auto Sync Outlook", &UserPrefs::m_nAutoSyncOutlook, nullptr, 0},
    {"General", "Auto NAM", &UserPrefs::m_nAutoNam, nullptr, 0},
    {"General", "System Select", &UserPrefs::m_nSystemSelect, nullptr, 0},
    {"Network", "Idle", &UserPrefs::m_nIdle, nullptr, 0},
    {"Security", "Auto Update Check", &UserPrefs::m_nAutoUpdateCheck, nullptr, 0},
    {"SMS", "Override Callback", &UserPrefs::m_nOverrideCallback, nullptr, 0},
    {"SMS", "Enhanced DelAcks", &UserPrefs::m_nEnhancedDelAcks, nullptr, 0},
    {"SMS", "CallBack", nullptr, &UserPrefs::m_strCallBack, 100},
    {"SMS", "Save Outgoing", &UserPrefs::m_nSaveOutgoing, nullptr, 0},
    {"SMS", "SMS Inbox Expiry", &UserPrefs::m_nSmsInboxExpiry, nullptr, 0},
    {"SMS", "Voice mail #", nullptr, &UserPrefs::m_strVoiceMail, 100},
    {"Sound", "Enable", &UserPrefs::m_nSoundEnable, nullptr, 0},
    {"Sound", "Call Alert", &UserPrefs::m_nCallAlert, nullptr, 0},
    {"Sound", "Incoming Call", &UserPrefs::m_nIncomingCall, nullptr, 0},
    {"Sound", "Incoming SMS", &UserPrefs::m_nIncomingSms, nullptr, 0},
    {"Sound", "VoiceMail", &UserPrefs::m_nVoiceMailSound, nullptr, 0},
    {"Sound", "FN Call Alert", nullptr, &UserPrefs::m_strFnCallAlert, 512},
    {"Sound", "FN Incoming Call", nullptr, &UserPrefs::m_strFnIncomingCall, 512},
    {"Sound", "FN SMS", nullptr, &UserPrefs::m_strFnSms, 512},
    {"Sound", "FN VoiceMail", nullptr, &UserPrefs::m_strFnVoiceMail, 512},
    {"Sound", "Volume", &UserPrefs::m_nVolume, nullptr, 0},
    {"Voice", "AnyKeyAnswer", &UserPrefs::m_nAnyKeyAnswer, nullptr, 0},
    {"Voice", "AutoAnswer", &UserPrefs::m_nAutoAnswer, nullptr, 0},
    {"Voice", "AutoRetry", &UserPrefs::m_nAutoRetry, nullptr, 0},
    {"Voice", "AutoHyphenation", &UserPrefs::m_nAutoHyphenation, nullptr, 0},
    {"Voice", "Prefix 1", &UserPrefs::m_nPrefix1, nullptr, 0},
    {"Voice", "ToneLength", &UserPrefs::m_nToneLength, nullptr, 0},
    {"Voice", "Mute", &UserPrefs::m_nMute, nullptr, 0},
    {"Voice", "Minute Alert", &UserPrefs::m_nMinuteAlert, nullptr, 0},
    {"Voice", "Service Alert", &UserPrefs::m_nServiceAlert, nullptr, 0},
};

std::string Row(const UserField& field)
{
    return std::string(field.group) + "\\" + field.name;
}

// A value for each field that no default has.
int SampleNumber(size_t index)
{
    // Each row gets a number of its own, 1000 for "Launch" and 1001 for "Restore Prev". Two fields
    // stored under each other's names would therefore be noticed.
    return 1000 + static_cast<int>(index);
}

std::string SampleText(size_t index)
{
    return "sample " + std::to_string(index);
}

// Marks the first run as over, so that "Launch" is read.
void EndFirstRun()
{
    // A stored 1 stands for a first run that is over, whereas m_bFirstRun in the object is 1 while
    // it lasts. A failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("NAM"), "FirstRun", 1));
}

}  // namespace

class PreferencesTest : public PrefsRegistryTest {};

TEST_F(PreferencesTest, EmptyRegistryGivesTheDefaults)
{
    CPreferences prefs;
    EXPECT_TRUE(prefs.Load());
    for (const UserField& field : kUserFields) {
        SCOPED_TRACE(Row(field));
        // Two values don't fall back to their defaults of 1 and "TRUE". They keep -1 and the empty
        // text as a sign that the registry had nothing.
        if (field.number == &UserPrefs::m_nDisableMsBindings)
            EXPECT_EQ(-1, prefs.m_user.*field.number) << "not stored, for the carrier read to settle";
        else if (field.number)
            EXPECT_EQ(prefs.m_defaults.*field.number, prefs.m_user.*field.number);
        else if (field.text == &UserPrefs::m_strAutoConnect)
            EXPECT_STREQ("", prefs.m_user.*field.text) << "not stored, for the carrier read to settle";
        else
            EXPECT_STREQ(prefs.m_defaults.*field.text, prefs.m_user.*field.text);
    }

    // A few defaults by their values.
    const UserPrefs& d = prefs.m_defaults;
    EXPECT_STREQ("TRUE", d.m_strAutoConnect);
    EXPECT_EQ(1, d.m_nDisableMsBindings);
    EXPECT_EQ(1, d.m_nLaunch);
    EXPECT_EQ(3, d.m_nSystemSelect);
    EXPECT_EQ(2, d.m_nVolume);
    EXPECT_EQ(0, d.m_nWarn1xRttUse);
    EXPECT_EQ(1, d.m_nWarnVoiceUse);
    EXPECT_STREQ("Ring0.wav", d.m_strFnCallAlert);
    EXPECT_STREQ("Ring1.wav", d.m_strFnIncomingCall);
    EXPECT_STREQ("Notify.wav", d.m_strFnSms);
    EXPECT_STREQ("Notify.wav", d.m_strFnVoiceMail);
    EXPECT_EQ(2, d.m_nDtmfLevel);
    EXPECT_EQ(300000, prefs.m_user.m_nIotaTimeout);
    EXPECT_EQ(60000, prefs.m_user.m_nIotaIdleTime);
    EXPECT_STREQ("ZJVesta", d.m_strDeviceName);
    EXPECT_STREQ("10.0.0.1", d.m_strRemoteIp);
    EXPECT_EQ(2103, d.m_nRemotePort);
    EXPECT_EQ(2104, d.m_nLocalPort);
    EXPECT_EQ(60, d.m_nFallbackInterval);
    CString log = d.m_strIoLogFile;
    // The folder in front depends on the machine, so only the last 12 characters, the backslash
    // and the file name, are compared.
    EXPECT_EQ("\\ZjIoLog.txt", std::string(log.Right(12)));
}

TEST_F(PreferencesTest, EveryGroupRoundTripsWithItsTypes)
{
    // Without this the last check would fail for "Launch", which would come back as its default 1
    // and not as 1000.
    EndFirstRun();
    {
        // The object lives only in this block, so its destructor has run before the registry is
        // looked at.
        CPreferences prefs;
        prefs.Load();
        for (size_t i = 0; i < sizeof kUserFields / sizeof kUserFields[0]; i++) {
            const UserField& field = kUserFields[i];
            if (field.number)
                prefs.m_user.*field.number = SampleNumber(i);
            else
                prefs.m_user.*field.text = SampleText(i).c_str();
        }
        EXPECT_TRUE(prefs.SaveUserPrefs());
    }

    for (size_t i = 0; i < sizeof kUserFields / sizeof kUserFields[0]; i++) {
        const UserField& field = kUserFields[i];
        SCOPED_TRACE(Row(field));
        if (field.number) {
            DWORD stored = 0;
            // The values are read past the preferences object and by type. A number stored as text
            // would fail here even if the object could read it back.
            ASSERT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey(field.group), field.name, &stored)) << "REG_DWORD";
            EXPECT_EQ(static_cast<DWORD>(SampleNumber(i)), stored);
        } else {
            std::string stored;
            ASSERT_TRUE(GetString(HKEY_CURRENT_USER, UserKey(field.group), field.name, &stored)) << "REG_SZ";
            EXPECT_EQ(SampleText(i), stored);
        }
    }

    // A new object has none of the sample values in memory, so what it shows can only have come
    // from the registry.
    CPreferences again;
    again.Load();
    for (size_t i = 0; i < sizeof kUserFields / sizeof kUserFields[0]; i++) {
        const UserField& field = kUserFields[i];
        SCOPED_TRACE(Row(field));
        if (field.number)
            EXPECT_EQ(SampleNumber(i), again.m_user.*field.number);
        else
            EXPECT_EQ(SampleText(i), std::string(again.m_user.*field.text));
    }
}

TEST_F(PreferencesTest, ValueOfAnotherTypeKeepsItsDefault)
{
    EndFirstRun();
    // Each value is stored with the type its field doesn't use. The text "7" isn't converted to a
    // number, so the volume stays at its default 2.
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, UserKey("Sound"), "Volume", "7"));
    ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("Sound"), "FN SMS", 5));
    ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("Data"), "AutoConnect", 1));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, UserKey("Data"), "DisableMSBindings", "0"));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, UserKey("NAM"), "Launch", "0"));

    CPreferences prefs;
    prefs.Load();
    EXPECT_EQ(2, prefs.m_user.m_nVolume);
    EXPECT_STREQ("Notify.wav", prefs.m_user.m_strFnSms);
    EXPECT_STREQ("", prefs.m_user.m_strAutoConnect);
    // A value of the wrong type counts as not stored, so this field has its sign -1 and neither
    // the 0 from the text nor the default 1. The empty AutoConnect text above follows the same
    // rule.
    EXPECT_EQ(-1, prefs.m_user.m_nDisableMsBindings);
    EXPECT_EQ(1, prefs.m_user.m_nLaunch);
}

TEST_F(PreferencesTest, LongTextsAreCutToTheirCapacity)
{
    struct {
        const char* group;
        const char* name;
        CString UserPrefs::*field;
        size_t capacity;
    } rows[] = {
        {"Sound", "FN SMS", &UserPrefs::m_strFnSms, 512},
        {"SMS", "CallBack", &UserPrefs::m_strCallBack, 100},
        {"Data", "AutoConnect", &UserPrefs::m_strAutoConnect, 100},
    };
    for (const auto& row : rows) {
        // Every text is 88 characters too long: 600 for a capacity of 512 and 188 for one of 100.
        // The 'A' in front shows that the start is kept and the end is cut.
        std::string text(row.capacity + 88, 'x');
        text[0] = 'A';
        ASSERT_TRUE(SetString(HKEY_CURRENT_USER, UserKey(row.group), row.name, text));
    }
    CPreferences prefs;
    prefs.Load();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string read(prefs.m_user.*row.field);
        // The capacity counts characters without the terminator, so a full 512 of them must
        // arrive.
        EXPECT_EQ(row.capacity, read.size());
        EXPECT_EQ('A', read[0]);
    }
}

TEST_F(PreferencesTest, LaunchIsReadOnlyAfterTheFirstRun)
{
    // The stored 0 differs from the default 1, so the result shows whether the registry was read.
    ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("NAM"), "Launch", 0));
    {
        // The block matters, because it is the destructor that records the first run as done. If
        // this object were still alive, the second one would also see a first run.
        CPreferences first;
        first.Load();
        EXPECT_EQ(1, first.m_global.m_bFirstRun);
        EXPECT_EQ(1, first.m_user.m_nLaunch) << "first run: the default";
    }
    // The first object saved its global values on the way out.
    CPreferences second;
    second.Load();
    EXPECT_EQ(0, second.m_global.m_bFirstRun);
    EXPECT_EQ(0, second.m_user.m_nLaunch);
}

TEST_F(PreferencesTest, AutoConnectDelayInSeconds)
{
    const struct {
        int index;
        // The timer preference is an index and not a time, so 3 means 20 seconds. Indexes below 0
        // or above 4 give -1.
        int seconds;
    } rows[] = {{0, 2}, {1, 5}, {2, 10}, {3, 20}, {4, 30}, {5, -1}, {7, -1}, {-1, -1}};
    CPreferences prefs;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        prefs.m_user.m_nAutoConnectTimer = row.index;
        EXPECT_EQ(row.seconds, prefs.GetAutoConnectDelay());
    }
}

TEST_F(PreferencesTest, DefaultsForTheOptionsDialogAnswerByVoice)
{
    CPreferences prefs;
    UserPrefs defaults;
    // The default for answering depends on this flag, 0 with voice and 4 without, so GetDefaults
    // must be called again after the flag changes. The other fields are filled in too, as the
    // sound file shows.
    prefs.m_pri.m_bVoice = 1;
    prefs.GetDefaults(defaults);
    EXPECT_EQ(0, defaults.m_nAnsCall);
    EXPECT_STREQ("Notify.wav", defaults.m_strFnSms);

    prefs.m_pri.m_bVoice = 0;
    prefs.GetDefaults(defaults);
    EXPECT_EQ(4, defaults.m_nAnsCall);
}

TEST_F(PreferencesTest, DisplayWarningsAreSavedAlone)
{
    CPreferences prefs;
    prefs.Load();
    prefs.m_user.m_nWarnNetLost = 0;
    prefs.m_user.m_nExitWarning = 0;
    EXPECT_TRUE(prefs.SaveDisplayWarnings());

    // All seven warnings are written, also the five that weren't changed above.
    const char* warnings[] = {"Warn NetLost", "Warn 1xRTT use", "Warn QNC use", "Warn Voice use", "Call Guard",
                              "Exit Warning", "Warn No Modem"};
    for (const char* name : warnings) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Exists(HKEY_CURRENT_USER, UserKey("Display"), name));
    }
    // Starts at 1 so that a read that fails can't pass for the saved 0.
    DWORD value = 1;
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("Display"), "Exit Warning", &value));
    EXPECT_EQ(0u, value);
    // "Skin" is in the same group as the warnings but isn't one, so its absence shows that the
    // group wasn't saved as a whole.
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, UserKey("Display"), "Skin"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, UserKey("Data"), "Sennet"));
}

TEST_F(PreferencesTest, WithoutARegistryHelperNothingIsReadOrWritten)
{
    // Both values differ from what an object without a helper should report: the default volume is
    // 2, and a pending request would be answered with TRUE.
    ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("Sound"), "Volume", 5));
    ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("NAM"), "Disconnect", 1));
    {
        CPreferences prefs;
        // The object owns its helper, so the pointer must be cleared after the delete, or the
        // destructor would meet a dead one.
        delete prefs.m_pReg;
        prefs.m_pReg = nullptr;

        // Load still succeeds and leaves the defaults in place, while each separate load or save
        // below reports FALSE.
        EXPECT_TRUE(prefs.Load());
        EXPECT_EQ(2, prefs.m_user.m_nVolume);
        EXPECT_FALSE(prefs.LoadUserPrefs());
        EXPECT_FALSE(prefs.SaveUserPrefs());
        EXPECT_FALSE(prefs.SaveDisplayWarnings());
        EXPECT_FALSE(prefs.LoadGlobalPrefs());
        EXPECT_FALSE(prefs.SaveGlobalPrefs());
        EXPECT_FALSE(prefs.LoadStats());
        EXPECT_FALSE(prefs.SaveStats());
        EXPECT_FALSE(prefs.TakeDisconnectRequest());
        EXPECT_FALSE(prefs.SaveAppPath());
        // The one save here that returns TRUE without a helper. The check for "Connected" below
        // shows that it wrote nothing all the same.
        EXPECT_TRUE(prefs.SaveNamConnected(TRUE));
    }
    // Nor by the destructor.
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, UserKey("NAM"), "FirstRun"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, UserKey("NAM"), "Connected"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, UserKey("Stats"), "FBC[0]"));
    DWORD request = 0;
    // Taking the request failed above, so it must still be there for an object that can read it.
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("NAM"), "Disconnect", &request));
    EXPECT_EQ(1u, request);
}
