// The carrier values: their defaults, the machine-wide values under \PRI,
// and the carrier read against a table of scripted modems (a simulated
// modem process of the test's own, through the real modem library), with
// the user's overrides in the registry of the Wine prefix.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AppData.h"
#include "CarrierReadTest.h"
#include "Preferences.h"
#include "PrefsRegistry.h"
#include "ProgramCopy.h"
#include "YmrFile.h"

using namespace prefsreg;
using uitest::ProgramCopy;

// Checks how CPreferences fills its carrier values: from construction, from the machine-wide
// registry key, and from a simulated modem. The modem tests call Reset, plant modem values,
// failures, overrides or a remote-access settings file, and then call LoadPriFromModem, so
// planting has to lie between those two calls. Results are read from the preferences, from the
// flags in g_pAppData, from the registry and from the log. One case needs a program without the
// remote-access library and therefore runs in a copy of the test program, in a process of its own.
class PriDefaultsTest : public PrefsRegistryTest {};

TEST_F(PriDefaultsTest, DefaultsBeforeAnyModem)
{
    // Nothing is loaded here, so every value below comes from construction alone.
    CPreferences prefs;
    const PriValues& p = prefs.m_pri;
    EXPECT_STREQ("ZJ 1X (High-Speed)", p.m_str1xEntryName);
    EXPECT_STREQ("1X", p.m_str1xConnectoid);
    EXPECT_STREQ("ZJ Quick Net Connect", p.m_strQncEntryName);
    EXPECT_STREQ("Quick Net Connect", p.m_strQncConnectoid);
    EXPECT_STREQ("#19788", p.m_str1xDialString);
    EXPECT_STREQ("#762", p.m_strQncDialString);
    EXPECT_STREQ("#777", p.m_strDialString3);
    EXPECT_STREQ("*228", p.m_strOtaspDialString);
    EXPECT_EQ(0x331, p.m_wActivationMask);
    EXPECT_EQ(-1, p.m_nCarrierId);
    EXPECT_EQ(160, p.m_nMaxMoSmsLen);
    EXPECT_EQ(1, p.m_nEmailMessaging);
    EXPECT_EQ(10, p.m_nMdnMinLen);
    EXPECT_EQ(10, p.m_nMdnMaxLen);
    // The Wine prefix is Windows XP.
    EXPECT_EQ(1, p.m_bMsBindings);
    EXPECT_EQ(0, p.m_nMethodHras);
    // The flags that never leave their defaults.
    EXPECT_EQ(0, p.m_bWebUpdate);
    EXPECT_EQ(0, p.m_bCallLog);
    EXPECT_EQ(0, p.m_bSpeedDial);
    EXPECT_EQ(0, p.m_bDataOptimizer);
    EXPECT_EQ(0, p.m_bBranding);
    EXPECT_EQ(1, p.m_bHtmlHelp);
    EXPECT_EQ(1, p.m_bPhoneBook);
}

TEST_F(PriDefaultsTest, MachineWideValuesUnderPri)
{
    const struct {
        const char* name;
        // A pointer to member ties each registry name to its field, so one table drives the checks
        // for missing and for present values.
        int PriValues::*field;
    } rows[] = {
        {"Method 1x", &PriValues::m_nMethod1x},   {"Method QNC", &PriValues::m_nMethodQnc},
        {"Method HRAS", &PriValues::m_nMethodHras}, {"Interim Email Soln", &PriValues::m_nInterimEmailSoln},
        {"MIP CFG", &PriValues::m_nMipCfg},       {"HW Flow", &PriValues::m_nHwFlow},
        {"DHCP", &PriValues::m_nDhcp},
    };
    CPreferences prefs;
    // 77 differs from the values 1 to 7 planted later, so a field that LoadPri overwrites without
    // a registry value shows at once.
    for (const auto& row : rows)
        prefs.m_pri.*row.field = 77;
    EXPECT_TRUE(prefs.LoadPri());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(77, prefs.m_pri.*row.field) << "a missing value leaves its field";
    }

    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; i++) {
        // Each row gets its own number, 1 for "Method 1x" up to 7 for "DHCP", so a name read into
        // the wrong field gives a mismatch.
        ASSERT_TRUE(SetDword(HKEY_LOCAL_MACHINE, MachinePriKey(), rows[i].name, static_cast<DWORD>(i + 1)));
    }
    std::string url(300, 'u');
    url.replace(0, 7, "http://");
    ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, MachinePriKey(), "Update URL", url));
    // The same names under HKEY_CURRENT_USER are no carrier values.
    ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, MachinePriKey(), "DHCP", 99));
    // The same object is loaded again: the 77s must give way to the row numbers, and DHCP must be
    // 7, not the user key's 99.
    EXPECT_TRUE(prefs.LoadPri());
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; i++) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(static_cast<int>(i + 1), prefs.m_pri.*rows[i].field);
    }
    EXPECT_EQ(url.substr(0, 255), std::string(prefs.m_pri.m_strUpdateUrl));

    // Load reads them at start-up too.
    CPreferences started;
    started.Load();
    // DHCP is the last row, index 6, planted as 7. This object never held 77, so the value can
    // only come from its own Load.
    EXPECT_EQ(7, started.m_pri.m_nDhcp);
}

namespace {

using State = std::vector<std::pair<std::string, std::string>>;

// One scripted modem: its state, the calls that fail with a code, the
// user's overrides, and what the read must make of them.
struct ScriptedModem {
    // Shown in failure traces, but also read by the loop: a name containing "carrier 2" gets a
    // remote-access settings file.
    const char* name;
    // Modem setting and value, handed to SetModem one by one. Settings not listed stay as Reset
    // leaves them.
    State state;
    // Name of a modem library call and the code it is to fail with; the same code is expected in
    // the error log.
    std::vector<std::pair<std::string, DWORD>> failures;
    // String values for the user's "Global" key, written before the read so that they can replace
    // what the modem gives.
    std::vector<std::pair<std::string, std::string>> textOverrides;
    // DWORD values for the same key. They are kept apart from the texts because they are stored
    // with another registry type.
    std::vector<std::pair<std::string, DWORD>> flagOverrides;
    // Runs after the read and gets the preferences. Results outside them, such as m_bYmrReady, are
    // looked up through g_pAppData.
    std::function<void(const CPreferences&)> check;
    // Each text is looked up in the log by itself, so neither their order nor further log lines
    // matter.
    std::vector<std::string> logged;
};

// The fields are filled by position: name, state, failures, text overrides, flag overrides, check,
// log texts. An empty pair of braces plants nothing, or expects nothing of the log. The first row
// plants nothing at all and serves as the baseline for the others.
const ScriptedModem kModems[] = {
    {"carrier 1 as it leaves the factory",
     {},
     {},
     {},
     {},
     [](const CPreferences& prefs) {
         const PriValues& p = prefs.m_pri;
         EXPECT_EQ(1, p.m_nCarrierId);
         EXPECT_EQ(0, p.m_bRemoteAccess);
         EXPECT_EQ(0, p.m_bKnownCarrier);
         EXPECT_EQ(0, p.m_bDataProvisioning);
         // The connection name stands without decoration; the entry name on the next line is the
         // same text with "ZJ - " in front.
         EXPECT_STREQ("1X (High-Speed)", p.m_str1xConnectoid);
         EXPECT_STREQ("ZJ - 1X (High-Speed)", p.m_str1xEntryName);
         EXPECT_STREQ("ZJ - Quick Net Connect", p.m_strQncEntryName);
         EXPECT_STREQ("#19788", p.m_str1xDialString);
         EXPECT_EQ(1, p.m_b1xData);
         EXPECT_EQ(1, p.m_bIs95Data);
         EXPECT_EQ(1, p.m_bIs95Option);
         EXPECT_EQ(1, p.m_bVoice);
         EXPECT_EQ(1, p.m_bAutoConnectAllowed);
         EXPECT_STREQ("2065550123", p.m_strVoiceMailDialString) << "\"&m\" is the modem's own number";
         // The row plants no number of the user's, so the user's value is settled from the
         // modem's. A number already set stays, as UserValuesAreSettledAndSaved shows.
         EXPECT_STREQ("2065550123", prefs.m_user.m_strVoiceMail);
         EXPECT_STREQ("TRUE", prefs.m_user.m_strAutoConnect);
         EXPECT_EQ(1, prefs.m_user.m_nDisableMsBindings);
         // The default connection follows the entry name built from the modem, not the "ZJ 1X
         // (High-Speed)" of construction.
         EXPECT_STREQ("ZJ - 1X (High-Speed)", prefs.m_global.m_strDefaultConn);
         // Carrier 1 does not ask for remote access, so the library is not made ready.
         EXPECT_EQ(0, g_pAppData->m_bYmrReady);
     },
     {"MEDIUM Loading PRI values from mdm", "MEDIUM 1Xname 1X (High-Speed)", "LOW Get VyxPriGetVoiceDataMask: 135",
      "LOW VyxPriGetVoicemailDialstring: &m"}},

    {"carrier 2 with its remote-access settings",
     {{"carrier.id", "2"}},
     {},
     {},
     {},
     [](const CPreferences& prefs) {
         const PriValues& p = prefs.m_pri;
         // The loop has written a settings file with mode, autoConnect and installBm set to 1, so
         // the checks below mix the modem's values with those of that file.
         EXPECT_EQ(2, p.m_nCarrierId);
         EXPECT_EQ(1, p.m_bRemoteAccess);
         EXPECT_EQ(1, p.m_bKnownCarrier);
         EXPECT_EQ(1, g_pAppData->m_bYmrReady);
         EXPECT_STREQ("- Talvo Data Link", p.m_str1xEntryName) << "remote-access mode 1";
         // In mode 1 both names are replaced. The entry name is this one with "- " in front and,
         // unlike the modem's names, has no "ZJ ".
         EXPECT_STREQ("Talvo Data Link", p.m_str1xConnectoid);
         EXPECT_EQ(0, p.m_bDataProvisioning);
         EXPECT_EQ(0, p.m_bCarrierOpt7);
         EXPECT_EQ(1, p.m_bCompressionClient);
         // Being allowed and being on by default are separate settings: the file sets autoConnect
         // but not autoConnectDefaultOn, so this is 1 while the default below is "FALSE".
         EXPECT_EQ(1, p.m_bAutoConnectAllowed);
         EXPECT_STREQ("FALSE", prefs.m_defaults.m_strAutoConnect) << "auto-connect is not on by default";
         EXPECT_STREQ("FALSE", prefs.m_user.m_strAutoConnect);
         // The flag has the opposite sense to the file's msBindings: TwoReadsBindTheLibraryOnce
         // sets that to 1 and expects 0 here.
         EXPECT_EQ(1, prefs.m_defaults.m_nDisableMsBindings) << "bindings not enabled";
     },
     {}},

    {"carrier 5 without auto-connect",
     {{"carrier.id", "5"}, {"pri.voiceDataMask", "131"}},
     {},
     {},
     {},
     [](const CPreferences& prefs) {
         EXPECT_EQ(1, prefs.m_pri.m_bKnownCarrier);
         EXPECT_EQ(0, prefs.m_pri.m_bRemoteAccess);
         // The mask 131 is the factory row's 135 less the bit worth 4. Auto-connect is then
         // expected off in all three places: the permission, the user's value and the default.
         EXPECT_EQ(0, prefs.m_pri.m_bAutoConnectAllowed);
         EXPECT_STREQ("FALSE", prefs.m_user.m_strAutoConnect);
         EXPECT_STREQ("FALSE", prefs.m_defaults.m_strAutoConnect);
         EXPECT_EQ(0, g_pAppData->m_bYmrReady);
     },
     {}},

    {"a carrier id that cannot be read",
     {{"carrier.id", "2"}},
     {{"VyxGetCarrierID", 3}},
     {},
     {},
     [](const CPreferences& prefs) {
         // The modem holds carrier 2, but the failed call leaves the -1 of construction. Nothing
         // that depends on carrier 2 may follow, so remote access stays off too.
         EXPECT_EQ(-1, prefs.m_pri.m_nCarrierId);
         EXPECT_EQ(0, prefs.m_pri.m_bRemoteAccess);
         EXPECT_EQ(0, prefs.m_pri.m_bKnownCarrier);
         EXPECT_EQ(0, g_pAppData->m_bYmrReady) << "the library is not bound";
     },
     {}},

    {"activation mask from the two prompts",
     {{"pri.sidActivPrompt", "0"}, {"pri.qncActivPrompt", "1"}},
     {{"VyxPriGetActivationMask", 1}},
     {},
     {},
     [](const CPreferences& prefs) { EXPECT_EQ(0x351, prefs.m_pri.m_wActivationMask); },
     {"ERROR VyxPriGetActivationMask failed(1)", "LOW Get VyxPriGetSidActivPrompt: 0",
      "LOW Get VyxPriGetQncActivPrompt: 1"}},

    {"every carrier call failing",
     {{"carrier.id", "5"}, {"pri.guiSettings", "0"}, {"pri.maxMoSmsLen", "100"}},
     {{"VyxGetCarrierID", 3},
      {"VyxPriGetActivationMask", 3},
      {"VyxPriGetSidActivPrompt", 3},
      {"VyxPriGetQncActivPrompt", 3},
      {"VyxPriGetSIPUserIDFormat", 3},
      {"VyxPstGetPktCallDialString", 3},
      {"VyxPriGetConnectoidName1x", 3},
      {"VyxPstGetQncDialString", 3},
      {"VyxPriGetConnectoidNameQnc", 3},
      {"VyxPriGetCreateQnc", 3},
      {"VyxPriGetDataWarningMask", 3},
      {"VyxPriGetGUISettings", 3},
      {"VyxPriGetEnableDmu", 3},
      {"VyxPriGetVoiceDataMask", 3},
      {"VyxPriGetSMSMask", 3},
      {"VyxPriGetMaxMosmsLen", 3},
      {"VyxPriGetMDNLength", 3},
      {"VyxPriGetOTASPDialstring", 3},
      {"VyxPriGetVoicemailDialstring", 3},
      {"VyxPstGetDsQcMip", 3}},
     {},
     {},
     [](const CPreferences& prefs) {
         // A newly constructed object supplies the expected values, so a changed default needs no
         // change here.
         CPreferences fresh;
         const PriValues& p = prefs.m_pri;
         const PriValues& d = fresh.m_pri;
         EXPECT_EQ(-1, p.m_nCarrierId);
         // Here both prompts fail as well as the mask, so there is nothing to rebuild it from and
         // the default stays.
         EXPECT_EQ(d.m_wActivationMask, p.m_wActivationMask);
         EXPECT_STREQ(d.m_str1xDialString, p.m_str1xDialString);
         EXPECT_STREQ(d.m_str1xEntryName, p.m_str1xEntryName);
         EXPECT_STREQ(d.m_str1xConnectoid, p.m_str1xConnectoid);
         EXPECT_STREQ(d.m_strQncEntryName, p.m_strQncEntryName);
         EXPECT_STREQ(d.m_strOtaspDialString, p.m_strOtaspDialString);
         EXPECT_EQ(d.m_bLogos, p.m_bLogos) << "GUI settings 0 were never read";
         EXPECT_EQ(d.m_bVoice, p.m_bVoice);
         // The modem was given 100, a value unlike the default, so 160 proves that the failed
         // call's value was not used.
         EXPECT_EQ(160, p.m_nMaxMoSmsLen);
         EXPECT_EQ(10, p.m_nMdnMaxLen);
         EXPECT_EQ(0, p.m_bMobileIp);
         EXPECT_EQ(0, p.m_bAutoConnectAllowed);
         // In the carrier 5 row a permission of 0 came with a default of "FALSE". Here the
         // permission is 0 as well, yet the default keeps its "TRUE".
         EXPECT_STREQ("TRUE", prefs.m_defaults.m_strAutoConnect) << "carrier 5 was not read";
     },
     {"ERROR VyxPriGetActivationMask failed(3)", "ERROR GetSidPrompt failed(3)", "ERROR GetQNCPrompt failed(3)",
      "ERROR VyxPriGetSIPUserIDFormat Failed: 3", "ERROR VyxPstGetPktCallDialString failed (3)",
      "ERROR Get 1Xname failed: 3", "ERROR VyxPstGetQncDialString failed (3)", "ERROR Get QNCname failed: 3",
      "ERROR PriGetCreateQnc failed (3)", "ERROR VyxPriGetDataWarningMask Failed: 3",
      "ERROR Get VyxPriGetGUISettings failed: 3", "ERROR Get VyxPriGetEnableDmu failed: 3",
      "ERROR Get VyxPriGetVoiceDataMask failed: 3", "ERROR Get VyxPriGetSMSMask failed: 3",
      "ERROR Get VyxPriGetMaxMosmsLen failed: 3", "ERROR Get VyxPriGetMDNLength failed: 3",
      "ERROR VyxPriGetOTASPDialstring Failed: 3", "ERROR VyxPriGetVoicemailDialstring Failed: 3",
      "ERROR Get DsQcMip failed! (3)"}},

    {"no 1x data and no voice",
     {{"pri.voiceDataMask", "2"}, {"pri.dataWarningMask", "3"}, {"pri.guiSettings", "31"}},
     {},
     {},
     {},
     [](const CPreferences& prefs) {
         const PriValues& p = prefs.m_pri;
         // Without 1x data, everything that rests on it must be off too: creating the connection,
         // its warning, the bindings and auto-connect.
         EXPECT_EQ(0, p.m_b1xData);
         EXPECT_EQ(0, p.m_bCreate1x);
         EXPECT_EQ(0, p.m_bDataWarn1x);
         EXPECT_EQ(0, p.m_bMsBindings);
         EXPECT_EQ(0, p.m_bAutoConnectAllowed);
         EXPECT_EQ(0, p.m_bVoice);
         EXPECT_EQ(0, p.m_bVoiceWarning);
         // The same warning mask still turns this warning on, so the loss of the 1x warning comes
         // from the missing 1x data and not from the mask.
         EXPECT_EQ(1, p.m_bDataWarnQnc);
         // The user's value is forced down together with the default, since a warning for an
         // unavailable service has no use.
         EXPECT_EQ(0, prefs.m_user.m_nWarn1xRttUse);
         EXPECT_EQ(0, prefs.m_defaults.m_nWarn1xRttUse);
         EXPECT_STREQ("FALSE", prefs.m_user.m_strAutoConnect);
         EXPECT_STREQ("FALSE", prefs.m_defaults.m_strAutoConnect);
     },
     {}},

    {"a modem serving as a network device",
     {{"zj.switchMode", "3"}},
     {},
     {},
     {},
     [](const CPreferences& prefs) {
         // The row leaves the voice and data mask alone, so the switch mode by itself takes away
         // the permission that the factory row has.
         EXPECT_EQ(0, prefs.m_pri.m_bAutoConnectAllowed);
         EXPECT_STREQ("FALSE", prefs.m_defaults.m_strAutoConnect);
         EXPECT_STREQ("FALSE", prefs.m_user.m_strAutoConnect) << "settled from the default";
     },
     {}},

    {"limits and Mobile IP",
     {{"pri.mdnMin", "11"}, {"pri.mdnMax", "10"}, {"pri.maxMoSmsLen", "0"}, {"pst.dsQcMip", "2"},
      {"pri.smsMask", "1"}},
     {},
     {},
     {},
     [](const CPreferences& prefs) {
         // A minimum of 11 above a maximum of 10 is no usable range, so the pair is refused and
         // the default 10 stays. The log says "failed: 0" because the call itself succeeded.
         EXPECT_EQ(10, prefs.m_pri.m_nMdnMinLen);
         EXPECT_EQ(10, prefs.m_pri.m_nMdnMaxLen);
         // A length of 0 is refused in the same way, after a call that returned 0.
         EXPECT_EQ(160, prefs.m_pri.m_nMaxMoSmsLen);
         EXPECT_EQ(1, prefs.m_pri.m_bMobileIp);
         EXPECT_EQ(1, prefs.m_pri.m_nMipCfg);
         EXPECT_EQ(0, prefs.m_pri.m_bMoSms);
     },
     {"Get VyxPriGetMDNLength failed: 0", "Get VyxPriGetMaxMosmsLen failed: 0", "VyxPstGetDsQcMip(): 2"}},

    {"connection names with and without a dash, and the user's names",
     {{"pri.connectoidName1x", "Foo"}, {"pri.connectoidNameQnc", "-Bar"}},
     {},
     {{"qnc name", "Baz"}},
     {},
     [](const CPreferences& prefs) {
         EXPECT_STREQ("Foo", prefs.m_pri.m_str1xConnectoid);
         // "Foo" has no dash, so it gets "- " and then "ZJ " in front.
         EXPECT_STREQ("ZJ - Foo", prefs.m_pri.m_str1xEntryName);
         // The user's "Baz" takes the place of the modem's "-Bar" before the entry name is built,
         // so nothing of "-Bar" is left in either name.
         EXPECT_STREQ("Baz", prefs.m_pri.m_strQncConnectoid);
         EXPECT_STREQ("- Baz", prefs.m_pri.m_strQncEntryName) << "no \"ZJ \" for the user's name";
     },
     {"QNC connectoid name reg override exists: Baz"}},

    {"a name that begins with a dash gets no second one",
     {{"pri.connectoidName1x", "-Foo"}},
     {},
     {{"1x name", "Foo"}, {"qnc name", ""}},
     {},
     [](const CPreferences& prefs) {
         EXPECT_STREQ("Foo", prefs.m_pri.m_str1xConnectoid);
         // The user's "1x name" is "Foo" as well, so the entry has the form of a user's name: one
         // dash and no "ZJ ".
         EXPECT_STREQ("- Foo", prefs.m_pri.m_str1xEntryName);
         EXPECT_STREQ("ZJ - Quick Net Connect", prefs.m_pri.m_strQncEntryName) << "an empty name is no name";
     },
     {}},

    {"format characters in a name reach the log as text",
     {},
     {},
     {{"qnc name", "%n%s%x"}},
     {},
     [](const CPreferences& prefs) { EXPECT_STREQ("%n%s%x", prefs.m_pri.m_strQncConnectoid); },
     {"ERROR QNC connectoid name reg override exists: %n s0"}},

    {"dial strings overridden, a bad one refused",
     {},
     {},
     {{"1x dialstring", "#777*1"}, {"qnc dialstring", "#762; del C:\\x"}},
     {},
     [](const CPreferences& prefs) {
         // Digits, "#" and "*" can all be dialled, so this override is taken as it stands.
         EXPECT_STREQ("#777*1", prefs.m_pri.m_str1xDialString);
         // The semicolon, blanks and letters make the override invalid. It is refused whole, not
         // cut at the first bad character, and "#762" remains.
         EXPECT_STREQ("#762", prefs.m_pri.m_strQncDialString);
     },
     {"ERROR 1x dialstring reg override exists: #777*1", "MEDIUM Invalid DTMF string"}},

    {"flag overrides compare their low 16 bits",
     {{"pri.guiSettings", "0"}, {"pri.voiceDataMask", "135"}},
     {},
     {},
     {{"Enable logos", 65537}, {"Enable 1x", 2}, {"Enable Voice", 0}, {"Enable dormancy", 1},
      {"Enable tamsel connection", 1}, {"Enable MOSMS", 0}},
     [](const CPreferences& prefs) {
         // 65537 is 0x10001 and its low 16 bits are 1, so logos go on although the modem's GUI
         // settings are 0. The log still shows the full number.
         EXPECT_EQ(1, prefs.m_pri.m_bLogos);
         EXPECT_EQ(1, prefs.m_pri.m_b1xData) << "2 leaves what the modem gave";
         // 0 and 1 are the two values that decide a flag: this 0 turns voice off, while the 2
         // above decides nothing.
         EXPECT_EQ(0, prefs.m_pri.m_bVoice);
         EXPECT_EQ(1, prefs.m_pri.m_bDormancy);
         EXPECT_EQ(0, prefs.m_pri.m_bTextBranding);
         EXPECT_EQ(1, prefs.m_pri.m_bTamselConnection);
         EXPECT_EQ(0, prefs.m_pri.m_bMoSms);
     },
     {"ERROR Enable logo branding reg override exists: 65537", "LOW Enable 1x data reg override exists: 2"}},

    {"a voice-mail number with a lone ampersand",
     {{"pri.voicemailDialstring", "&m&x"}},
     {},
     {},
     {},
     [](const CPreferences& prefs) {
         // One "&" that does not begin "&m" spoils the whole string: the valid "&m" before it is
         // not replaced either, and the default number is used instead.
         EXPECT_STREQ("", prefs.m_pri.m_strVoiceMailDialString) << "the last default, none yet";
     },
     {"MEDIUM Invalid VoicemailDialstring: &m&x"}},

    {"a voice-mail override",
     {},
     {},
     {{"voicemail override", "*86"}},
     {},
     [](const CPreferences& prefs) {
         EXPECT_STREQ("*86", prefs.m_pri.m_strVoiceMailDialString);
         // The override also becomes the default, so a user without a number gets "*86" rather
         // than the modem's own number.
         EXPECT_STREQ("*86", prefs.m_defaults.m_strVoiceMail);
     },
     {"VoicemailDialstring reg override exists: *86"}},
};

}  // namespace

class CarrierReadTest : public CarrierReadFixture {};

TEST_F(CarrierReadTest, ScriptedModems)
{
    for (const ScriptedModem& modem : kModems) {
        SCOPED_TRACE(modem.name);
        // Reset has to come first. The rows after the one with every call failing script few
        // failures or none, and they expect a modem that answers again.
        Reset();
        // The match is on the row's name, not its carrier id: "a carrier id that cannot be read"
        // also sets id 2 but gets no file. Renaming a row can therefore change what it tests.
        if (std::string(modem.name).find("carrier 2") != std::string::npos) {
            YmrSettings settings;
            settings.mode = 1;
            settings.autoConnect = 1;
            settings.installBm = 1;
            ASSERT_TRUE(WriteYmrFile(settings));
        }
        for (const auto& value : modem.state) {
            // A failed ASSERT ends the whole test and not just this row, because results from a
            // half-prepared modem would mean nothing.
            ASSERT_TRUE(SetModem(value.first, value.second));
        }
        for (const auto& failure : modem.failures) {
            ASSERT_TRUE(FailModem(failure.first, failure.second));
        }
        for (const auto& text : modem.textOverrides) {
            // The user's overrides are looked up during the read, so they must be in the registry
            // before LoadPriFromModem is called.
            ASSERT_TRUE(SetString(HKEY_CURRENT_USER, UserKey("Global"), text.first.c_str(), text.second));
        }
        for (const auto& flag : modem.flagOverrides) {
            ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, UserKey("Global"), flag.first.c_str(), flag.second));
        }

        CPreferences& prefs = Prefs();
        // True is expected for each row, even the one where every carrier call fails: a failed
        // call costs its value, not the read.
        EXPECT_TRUE(prefs.LoadPriFromModem());
        modem.check(prefs);
        std::vector<std::string> log = LoggedTexts();
        for (const std::string& text : modem.logged) {
            // The second trace adds the missing text to the modem's name in a failure message.
            SCOPED_TRACE(text);
            EXPECT_TRUE(Contains(log, text));
        }
    }
}

TEST_F(CarrierReadTest, OtaspNumbersAreCheckedBeforeTheyAreTaken)
{
    // "*", "#" and digits pass, and 20 characters are not cut. A letter, a blank or an empty
    // string makes the read keep "*228".
    const struct {
        const char* number;
        const char* taken;
    } rows[] = {
        {"*#1234", "*#1234"},
        {"12345678901234567890", "12345678901234567890"},
        {"12A456", "*228"},
        {"", "*228"},
        {"*22 8", "*228"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        // A fresh start per row matters for the refused numbers: they expect the default, not the
        // number the row before had taken.
        Reset();
        ASSERT_TRUE(SetModem("pri.otaspDialstring", row.number));
        Prefs().LoadPriFromModem();
        EXPECT_STREQ(row.taken, Prefs().m_pri.m_strOtaspDialString);
    }
}

TEST_F(CarrierReadTest, UserValuesAreSettledAndSaved)
{
    Reset();
    // With no warnings asked for by the modem, the user's 1 set below has to be turned off by the
    // read.
    ASSERT_TRUE(SetModem("pri.dataWarningMask", "0"));
    CPreferences& prefs = Prefs();
    prefs.m_user.m_nWarn1xRttUse = 1;
    prefs.m_user.m_strVoiceMail = "5551234";
    EXPECT_TRUE(prefs.LoadPriFromModem());
    EXPECT_EQ(0, prefs.m_user.m_nWarn1xRttUse);
    EXPECT_STREQ("5551234", prefs.m_user.m_strVoiceMail) << "the user's own number stays";
    // The default still follows the modem although the user's number differs, so the two are
    // settled separately.
    EXPECT_STREQ("2065550123", prefs.m_defaults.m_strVoiceMail);

    // GetDword leaves its output alone when it fails, so 9 would remain visible if nothing had
    // been saved. No Save is called here; the read itself must write the values.
    DWORD stored = 9;
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("Display"), "Warn 1xRTT use", &stored));
    EXPECT_EQ(0u, stored);
    std::string text;
    EXPECT_TRUE(GetString(HKEY_CURRENT_USER, UserKey("Data"), "AutoConnect", &text));
    EXPECT_EQ("TRUE", text);
    EXPECT_TRUE(GetDword(HKEY_CURRENT_USER, UserKey("Data"), "DisableMSBindings", &stored));
    EXPECT_EQ(1u, stored);

    // The machine-wide values come last and win.
    Reset();
    ASSERT_TRUE(SetDword(HKEY_LOCAL_MACHINE, MachinePriKey(), "Method 1x", 1));
    // Set to 0 in memory so that the 1 checked below has to come from the registry during the
    // read.
    Prefs().m_pri.m_nMethod1x = 0;
    EXPECT_TRUE(Prefs().LoadPriFromModem());
    EXPECT_EQ(1, Prefs().m_pri.m_nMethod1x);
}

TEST_F(CarrierReadTest, CarrierTwoWithoutItsSettingsFile)
{
    Reset();
    ASSERT_TRUE(SetModem("carrier.id", "2"));
    EXPECT_TRUE(Prefs().LoadPriFromModem());
    // Remote access follows from the carrier id, while m_bYmrReady needs the library to start.
    // Without a settings file the first is 1 and the second 0.
    EXPECT_EQ(1, Prefs().m_pri.m_bRemoteAccess);
    EXPECT_EQ(0, g_pAppData->m_bYmrReady);
    EXPECT_STREQ("ZJ - 1X (High-Speed)", Prefs().m_pri.m_str1xEntryName) << "the modem's values stay";
    EXPECT_TRUE(Contains(LoggedTexts(), "HIGH Ymr_Init() failed."));
}

TEST_F(CarrierReadTest, TwoReadsBindTheLibraryOnce)
{
    YmrSettings settings;
    settings.mode = 0;
    settings.autoConnect = 1;
    settings.autoConnectDefaultOn = 1;
    settings.msBindings = 1;
    // References left by earlier tests are dropped first, so the count checked at the end belongs
    // to these two reads.
    UnloadYmr();
    for (int read = 0; read < 2; read++) {
        SCOPED_TRACE(read);
        Reset();
        ASSERT_TRUE(WriteYmrFile(settings));
        ASSERT_TRUE(SetModem("carrier.id", "2"));
        EXPECT_TRUE(Prefs().LoadPriFromModem());
        EXPECT_EQ(1, g_pAppData->m_bYmrReady);
        EXPECT_STREQ("TRUE", Prefs().m_defaults.m_strAutoConnect);
        // Both defaults show that the file was used: autoConnectDefaultOn gives "TRUE", and
        // msBindings 1 gives a disable flag of 0.
        EXPECT_EQ(0, Prefs().m_defaults.m_nDisableMsBindings);
        EXPECT_STREQ("ZJ - 1X (High-Speed)", Prefs().m_pri.m_str1xEntryName) << "mode 0";
    }
    // Nothing may call the library once it is gone.
    g_pAppData->m_bYmrReady = 0;
    EXPECT_EQ(1, UnloadYmr()) << "one reference for both reads";
}

TEST_F(CarrierReadTest, PreferencesCloseTheRemoteAccessLibraryOnTheirWayOut)
{
    // Ymr_Init opens the settings file for writing; Ymr_Close protects it
    // again. Only a carrier that asked for remote access closes it.
    const struct {
        const char* name;
        BYTE remoteAccess;
        bool closed;
    } rows[] = {{"carrier 2", 1, true}, {"remote access taken back", 0, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Reset();
        YmrSettings settings;
        settings.autoConnect = 1;
        ASSERT_TRUE(WriteYmrFile(settings));
        ASSERT_TRUE(SetModem("carrier.id", "2"));
        {
            // The inner block ends the life of these preferences, so their destructor runs before
            // the file's attributes are read again.
            CPreferences prefs;
            prefs.Load();
            EXPECT_TRUE(prefs.LoadPriFromModem());
            ASSERT_EQ(1, g_pAppData->m_bYmrReady);
            DWORD attributes = GetFileAttributesA(YmrDefaultFile().c_str());
            // INVALID_FILE_ATTRIBUTES has every bit set, so without this check a missing file
            // would be reported as a read-only one.
            ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
            EXPECT_EQ(0u, attributes & FILE_ATTRIBUTE_READONLY) << "open for writing";
            // The destructor goes by this flag as it stands at the end, not by the carrier id:
            // with 0 the file stays writable even though the library was started.
            prefs.m_pri.m_bRemoteAccess = row.remoteAccess;
        }
        DWORD attributes = GetFileAttributesA(YmrDefaultFile().c_str());
        EXPECT_EQ(row.closed, (attributes & FILE_ATTRIBUTE_READONLY) != 0);
        // In the second row the destructor leaves the library open, so it is closed here before
        // the next test uses the file.
        g_pAppData->m_Ymr.Close();
    }
}

TEST(CarrierReadInstalled, WithoutTheRemoteAccessLibrary)
{
    ProgramCopy copy("no-ymr-carrier");
    // The library has to be absent from the program's folder before the process starts; in this
    // process another test may already have loaded it.
    ASSERT_TRUE(copy.Make({"VyxYmr.dll"}));
    EXPECT_TRUE(copy.Run("CarrierReadCopy.*", 60000)) << copy.Report();
}

// The filter given to copy.Run names this class, so the two must be renamed together. The
// DISABLED_ prefix keeps its test out of an ordinary run.
class CarrierReadCopy : public CarrierReadFixture {};

// Run only inside the copy above, which has no VyxYmr.dll.
TEST_F(CarrierReadCopy, DISABLED_CarrierTwoKeepsTheModemsValues)
{
    // Stops the test if disabled tests are run in the ordinary program, where the library is
    // present and the checks below would fail.
    ASSERT_EQ("no-ymr-carrier", ProgramCopy::CaseName());
    Reset();
    ASSERT_TRUE(SetModem("carrier.id", "2"));
    EXPECT_TRUE(Prefs().LoadPriFromModem());
    EXPECT_EQ(1, Prefs().m_pri.m_bRemoteAccess);
    EXPECT_EQ(0, g_pAppData->m_bYmrReady);
    // GetModuleHandleA looks only among loaded modules and loads nothing itself, so the check
    // cannot bring the library in.
    EXPECT_EQ(nullptr, GetModuleHandleA("VyxYmr.dll"));
    EXPECT_EQ(1, Prefs().m_pri.m_bAutoConnectAllowed) << "as the modem gave it";
    EXPECT_EQ(0, Prefs().m_pri.m_bCompressionClient);
    std::vector<std::string> log = LoggedTexts();
    EXPECT_TRUE(Contains(log, "HIGH m_Ymr.InitDll() Failed."));
    EXPECT_TRUE(Contains(log, "HIGH Ymr_Init() failed."));
    // The wrapper must still answer without its library, with 0 and an empty string, since callers
    // may ask before looking at m_bYmrReady.
    EXPECT_EQ(0, g_pAppData->m_Ymr.GetYmrMode());
    EXPECT_STREQ("", g_pAppData->m_Ymr.GetCorpRealm());
}
