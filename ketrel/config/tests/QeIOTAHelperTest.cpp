// The provisioning session without windows: a fake host stands for the
// connection manager, the status display, the modem and the library, and
// the real registry of the test prefix holds the "\IOTA" values. Each test
// drives the helper tick by tick.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "config/QeIOTAHelper.h"
#include "resource.h"

namespace {

// IotaKey of the fake host returns this key, so the helper's values land here under
// HKEY_CURRENT_USER. SetUp and TearDown delete the parent "IotaHelper" with everything beneath it,
// so it must never point at a place that holds real settings.
const char kTestKey[] = "Software\\ZJ Tests\\IotaHelper\\IOTA";

// The library the fake host hands out: its answers are scripted.
struct FakePsa {
    int initResult = 0;
    std::vector<int> runResults;  // given in turn; 2 when used up
    std::vector<int> events;
    int closes = 0;
    bool exportsRun = true;
    struct InitCall {
        HWND hWnd;
        std::string server, proxy, user, password;
        // TextOf turns a null argument into "", so these flags keep "nothing given" apart from
        // "empty text given".
        bool serverNull, proxyNull, userNull, passwordNull;
    };
    std::vector<InitCall> inits;
};
// The exported functions below get no object passed, so they find their script and their records
// here. The fixture points it at its own FakePsa for the length of a test; outside that it is null
// and they must not be called.
FakePsa* g_psa = nullptr;

std::string TextOf(const char* p)
{
    return p ? p : "";
}

int WINAPI FakeInit(HWND hWnd, char* server, char* proxy, char* user, char* password, int)
{
    // The texts are copied, so a test can look at them whatever becomes of the caller's buffers.
    g_psa->inits.push_back({hWnd, TextOf(server), TextOf(proxy), TextOf(user), TextOf(password), !server, !proxy,
                            !user, !password});
    return g_psa->initResult;
}

// Records the event, then hands out the next scripted result. To the helper 2 means go on, 4 ends
// the session as a success and 3 fails it, as LibraryEventsAndResults shows. With nothing scripted
// the session therefore stays up.
int WINAPI FakeRun(int nEvent)
{
    g_psa->events.push_back(nEvent);
    if (g_psa->runResults.empty())
        return 2;
    int result = g_psa->runResults.front();
    g_psa->runResults.erase(g_psa->runResults.begin());
    return result;
}

int WINAPI FakeClose()
{
    ++g_psa->closes;
    return 0;
}

// Only its being non-null matters: PsaProc ignores the handle and FreePsa just records the call.
HMODULE const kFakeModule = reinterpret_cast<HMODULE>(0x5A5A0000);

// Plain fields script the answers, and vectors collect what the helper does. Actions share the one
// list "calls", which keeps their order across data calls, modem, profiles and library, so a test
// can compare whole sequences. A newly made host describes a state in which a session can start.
class FakeIotaHost : public IIotaHost {
public:
    void Log(LPCSTR lpszText, int, int) override { log.push_back(lpszText); }
    // Prefix and text are joined into one line, so a search of the log covers the variable part
    // too. The password check of carrier 5 relies on that.
    void LogWith(LPCSTR lpszPrefix, LPCSTR lpszText) override { log.push_back(std::string(lpszPrefix) + lpszText); }
    CString IotaKey() override { return kTestKey; }
    int CarrierId() override { return carrier; }
    bool IsMobileIpSupported() override { return mobileIp; }
    CString EntryName1x() override { return "ZJ 1X (High-Speed)"; }
    CString EntryName2() override { return "ZJ Vesta Link"; }
    CString CarrierName() override { return "Oska"; }
    // A missing setting returns FALSE and leaves strValue alone, which keeps it apart from a
    // setting that is empty.
    BOOL ReadCarrierSetting(LPCSTR lpszName, CString& strValue) override
    {
        auto it = settings.find(lpszName);
        if (it == settings.end())
            return FALSE;
        strValue = it->second.c_str();
        return TRUE;
    }
    DWORD IdleLimitMs() override { return idleLimit; }
    void SetPrefIncomplete(int nValue) override { prefIncomplete = nValue; }
    DWORD ModemTimeout() override { return 1000; }
    // Loads the real string resource, so the English texts expected in the tests have to follow
    // the string table.
    CString LoadText(UINT nId) override
    {
        CString text;
        text.LoadString(nId);
        return text;
    }
    bool HasConnMgr() override { return true; }
    int ConnState() override { return connState; }
    int CallKind() override { return callKind; }
    bool IsPacketCallDormant() override { return dormant; }
    int PacketCallState() override { return packetState; }
    bool IsDialupReady() override { return dialupReady; }
    DWORD IdleTime() override { return idle; }
    IotaStartFacts StartFacts() override { return facts; }
    void DataCallEnd() override { calls.push_back("end data"); }
    BOOL DataCallStart(LPCSTR lpszEntry, LPCSTR lpszParam) override
    {
        calls.push_back(std::string("data ") + lpszEntry + "|" + lpszParam);
        return dataStartResult;
    }
    void VoiceCallStart(LPCSTR lpszNumber, LPCSTR lpszName) override
    {
        calls.push_back(std::string("voice ") + lpszNumber + "|" + lpszName);
    }
    void ConnMgrReset() override { calls.push_back("reset state"); }
    void ShowTimedMessage(LPCSTR lpszText, int nMode) override
    {
        shown.push_back(lpszText);
        EXPECT_EQ(2, nMode);
    }
    void ClearTimedMessage() override { shown.push_back("(clear)"); }
    void AskYesNo(LPCSTR lpszText) override { asked.push_back(lpszText); }
    DWORD GetNetConf(IotaNetConf& conf, DWORD) override
    {
        if (getNetRc)
            return getNetRc;
        conf = net;
        return 0;
    }
    DWORD SetNetConf(const IotaNetConf& conf, DWORD) override
    {
        // The attempt is recorded before the scripted error is looked at, so a refused write
        // counts too. A successful one becomes the current block, and the next GetNetConf returns
        // it.
        written.push_back(conf);
        if (setNetRc)
            return setNetRc;
        net = conf;
        return 0;
    }
    DWORD GetPhoneNumber(CString& strNumber, DWORD) override
    {
        // The number is filled in even when an error code is returned. A caller that went by the
        // text instead of the code would be caught by the second half of VehicleConnectionSetup.
        strNumber = phone.c_str();
        return phoneRc;
    }
    DWORD ResetModem() override
    {
        calls.push_back("reset modem");
        return 0;
    }
    DWORD SetVestaCnxSetup(const BYTE* pBlock, DWORD) override
    {
        // Copies 184 octets whatever size the caller states, so the block must be at least that
        // long.
        cnxBlock.assign(pBlock, pBlock + 184);
        return 0;
    }
    int GetActiveProfile() override { return activeProfile; }
    BOOL SetActiveProfile(int nProfile) override
    {
        calls.push_back("profile " + std::to_string(nProfile));
        activeProfile = nProfile;
        return TRUE;
    }
    int NumProfiles() override { return 6; }
    // The index is not checked here; it has to stay below the 6 that NumProfiles returns, which is
    // the size of the array.
    bool IsProfileEnabled(int nProfile) override { return enabled[nProfile]; }
    void ReloadProfiles() override { calls.push_back("reload profiles"); }
    void GetSipCredentials() override {}
    void GetSip2Credentials() override {}
    void RepairConnectoids() override { calls.push_back("repair"); }
    int AddDunItem(LPCSTR lpszName, LPCSTR lpszNumber, LPCSTR lpszUser, LPCSTR lpszPassword) override
    {
        calls.push_back(std::string("add ") + lpszName + "|" + lpszNumber + "|" + lpszUser + "|" + lpszPassword);
        return 0;
    }
    BOOL RemoveDunEntry(LPCSTR lpszName) override
    {
        calls.push_back(std::string("remove ") + lpszName);
        return TRUE;
    }
    HMODULE LoadPsa() override { return libraryPresent ? kFakeModule : NULL; }
    FARPROC PsaProc(HMODULE, LPCSTR lpszName) override
    {
        std::string name = lpszName;
        if (name == "VYXPSA_Init")
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&FakeInit));
        if (name == "VYXPSA_RunFSM" && g_psa->exportsRun)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&FakeRun));
        if (name == "VYXPSA_Close")
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&FakeClose));
        return NULL;
    }
    void FreePsa(HMODULE) override { calls.push_back("free library"); }
    HWND NotifyWindow() override { return reinterpret_cast<HWND>(0x1234); }

    bool Logged(const std::string& text) const
    {
        for (const std::string& line : log)
            if (line == text)
                return true;
        return false;
    }

    int carrier = 1;
    bool mobileIp = false;
    std::map<std::string, std::string> settings;
    DWORD idleLimit = 60000;
    // -1 shows that SetPrefIncomplete has not been called yet; the tests expect 0 or 1 from the
    // helper.
    int prefIncomplete = -1;
    // 2 is the manager's idle state, which a session needs in order to start without a dormant
    // call.
    int connState = 2;
    // -1 means no call. With 0 or 1 there is one, and "dormant" decides whether a launch ends it
    // or waits for it.
    int callKind = -1;
    bool dormant = false;
    // 0 lets a session start and -1 means there is no packet call object. The tests set 4 before
    // they report the session as connected.
    int packetState = 0;
    bool dialupReady = true;
    DWORD idle = 0;
    IotaStartFacts facts;
    BOOL dataStartResult = TRUE;
    // Word 4 is the operating mode. It starts at 0, so a test that leaves it alone goes through
    // the configuration switch and its 15 ticks of waiting; tests about other things set it to 1
    // first.
    IotaNetConf net = {{24, 30, 0, 0, 0, 0}};
    DWORD getNetRc = 0, setNetRc = 0;
    std::vector<IotaNetConf> written;
    std::string phone = "2065550123";
    DWORD phoneRc = 0;
    std::vector<BYTE> cnxBlock;
    int activeProfile = 1;
    bool enabled[6] = {true, false, false, false, false, false};
    bool libraryPresent = true;
    std::vector<std::string> log, calls, shown, asked;
};

// As vectors the six words compare by content in EXPECT_EQ and are printed when they differ.
std::vector<DWORD> Words(const IotaNetConf& conf)
{
    return std::vector<DWORD>(conf.words, conf.words + 6);
}

class IotaHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Also clears what an aborted run left behind, since such a run never reached TearDown.
        SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\ZJ Tests\\IotaHelper");
        g_psa = &psa;
        helper.SetHost(&host);
    }
    void TearDown() override
    {
        // The helper lets go of the host while g_psa is still set, so a library call made during
        // the detaching would still find its fake.
        helper.SetHost(NULL);
        g_psa = nullptr;
        SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\ZJ Tests\\IotaHelper");
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            helper.IotaTick();
    }
    // A failed ASSERT in here leaves this function only; the test goes on with the failure
    // recorded. The length counts the terminating zero, which belongs to a REG_SZ value.
    void SetValue(LPCSTR lpszName, LPCSTR lpszText)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, kTestKey, &key));
        RegSetValueExA(key, lpszName, 0, REG_SZ, (const BYTE*)lpszText, (DWORD)strlen(lpszText) + 1);
        RegCloseKey(key);
    }
    // Writes straight into the registry, past the helper, so a test can tell whether the helper
    // read the value again or used the one it kept.
    void SetIncomplete(DWORD value)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, kTestKey, &key));
        RegSetValueExA(key, "IOTA Incomplete", 0, REG_DWORD, (const BYTE*)&value, sizeof value);
        RegCloseKey(key);
    }
    // Reads the mark without asking the helper. 99 comes back when the key or the value is
    // missing, so neither case can pass for a written 0 or 1.
    DWORD Incomplete()
    {
        DWORD value = 99, size = sizeof value;
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return value;
        RegQueryValueExA(key, "IOTA Incomplete", NULL, NULL, (BYTE*)&value, &size);
        RegCloseKey(key);
        return value;
    }
    // A session brought up and connected from the menu command.
    void ConnectedSession()
    {
        // The arguments are the trigger's address, the flag of a menu launch and the flag of an
        // SMS launch. One tick is enough only when no configuration switch is needed, so word 4 of
        // the network block must be 1 before this method is called; with 0 the check after the
        // tick fails.
        helper.LaunchIOTA("", true, false);
        helper.IotaTick();
        ASSERT_TRUE(helper.IsSessionActive());
        host.packetState = 4;
        // The library is loaded when the session is reported connected, not at the launch, so
        // psa.inits gets its entry here.
        helper.SetIOTASessionConnected();
        ASSERT_TRUE(helper.IsLibraryLoaded());
    }
    // The connection manager's side of a provisioning call going down.
    void CallGone()
    {
        if (helper.IsSessionActive()) {
            helper.TerminateIOTA();
            helper.SetIOTASessionEnded();
        }
        // Comes after the end of the session and also runs when there was none: it makes the
        // helper ready for a call again, without which the next launch could not start.
        helper.SetWaitForCallInit();
        host.packetState = 0;
    }
    FakePsa psa;
    FakeIotaHost host;
    // Members are destroyed in reverse order, so the helper goes before the host and the library
    // script it works with. Keep it last.
    CQeIOTAHelper helper;
};

}  // namespace

// Operating mode 0 is switched to drop the call and the provisioning call
// waits 15 ticks; with mode 1 nothing is switched. A dormant packet call is
// ended first and dialled again after the session; an active one makes the
// launch wait for the idle time; without a call the launch is pending in
// the registry alone.
TEST_F(IotaHelperTest, LaunchDependsOnOperatingModeAndPacketCall)
{
    // With mode 0 the call goes out on tick 16, after 15 ticks of waiting, and with mode 1 on tick
    // 1. Ending a dormant call costs 3 ticks, hence 4 in mode 1; in mode 0 the longer wait of the
    // switch covers them and the count stays 16.
    const struct {
        const char* what;
        DWORD opMode;
        int callKind;
        bool dormant;
        bool switched, afterCallEnd, pending;
        int ticksToCall;
        bool redial;
        std::vector<std::string> calls;
    } rows[] = {
        {"mode 0, no call", 0, -1, false, true, false, false, 16, false, {"data ZJ 1X (High-Speed)|"}},
        {"mode 1, no call", 1, -1, false, false, false, false, 1, false, {"data ZJ 1X (High-Speed)|"}},
        {"mode 1, dormant call", 1, 0, true, false, true, false, 4, true,
         {"end data", "data ZJ 1X (High-Speed)|"}},
        {"mode 0, dormant call", 0, 1, true, true, true, false, 16, false,
         {"end data", "data ZJ 1X (High-Speed)|"}},
        {"mode 1, active call", 1, 0, false, false, false, true, 1, false, {"data ZJ 1X (High-Speed)|"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        host.calls.clear();
        host.written.clear();
        host.net.words[4] = row.opMode;
        host.callKind = row.callKind;
        host.dormant = row.dormant;
        EXPECT_EQ(1, helper.LaunchIOTA("", true, false));
        EXPECT_EQ(row.switched, helper.IsNetCfgSwitched());
        EXPECT_EQ(row.afterCallEnd, helper.IsLaunchAfterCallEnd());
        EXPECT_EQ(row.pending, helper.HasPendingLaunch());
        EXPECT_EQ(1u, Incomplete());
        // The launch itself writes the switched block, before the first tick.
        EXPECT_EQ(row.switched ? 1u : 0u, host.written.size());
        // The dormant call has gone once the helper places its own.
        host.callKind = -1;
        host.dormant = false;
        int ticks = 0;
        // The limit of 40 lies well above the longest expected wait of 16. A session that never
        // starts becomes a failed comparison instead of an endless loop.
        while (!helper.IsSessionActive() && ticks < 40) {
            helper.IotaTick();
            ++ticks;
        }
        EXPECT_EQ(row.ticksToCall, ticks);
        EXPECT_EQ(row.calls, host.calls);
        // A dormant call comes back after the session, unless the switch's
        // wait has already taken the launch over.
        EXPECT_EQ(row.redial, helper.IsDataCallPending());
        CallGone();
        // Prepares the next row. 20 ticks outlast the 15 ticks before a switched configuration is
        // written back, and the calls recorded meanwhile are dropped. IOTAResetState leaves the
        // helper not ready for a call, so SetWaitForCallInit has to come after it.
        helper.IOTAResetState();
        Ticks(20);
        host.calls.clear();
        helper.SetWaitForCallInit();
    }
}

// The words written on the switch, on unbarring before the call and, 15
// ticks after the session has ended, the saved block as it was.
TEST_F(IotaHelperTest, NetworkConfigurationIsSwitchedUnbarredAndRestored)
{
    // The switch overwrites the 7 and the 9, so finding them again at the end shows that the saved
    // block was written back and not the switched one.
    host.net = {{24, 30, 7, 0, 0, 9}};
    helper.LaunchIOTA("", true, false);
    Ticks(16);
    ASSERT_TRUE(helper.IsSessionActive());
    ASSERT_EQ(2u, host.written.size());
    // Word 2 goes from 7 to 2, the mode in word 4 from 0 to 1 and word 5 from 9 to 1. The second
    // write changes word 5 alone, from 1 to 0. Words 0, 1 and 3 stay as they were read.
    EXPECT_EQ((std::vector<DWORD>{24, 30, 2, 0, 1, 1}), Words(host.written[0]));
    EXPECT_EQ((std::vector<DWORD>{24, 30, 2, 0, 1, 0}), Words(host.written[1]));
    // Every tick of the switch wait shows the short text.
    EXPECT_EQ(16, std::count(host.shown.begin(), host.shown.end(), std::string("Preparing data services ...")));

    host.packetState = 4;
    helper.SetIOTASessionConnected();
    CallGone();
    EXPECT_TRUE(helper.IsNetCfgRestorePending());
    // The restore is counted like the start: 15 ticks pass without a write and the sixteenth
    // writes.
    Ticks(15);
    EXPECT_EQ(2u, host.written.size());
    helper.IotaTick();
    ASSERT_EQ(3u, host.written.size());
    EXPECT_EQ((std::vector<DWORD>{24, 30, 7, 0, 0, 9}), Words(host.written[2]));
    EXPECT_FALSE(helper.IsNetCfgRestorePending());
}

// A switch that was made and whose session cannot start, or whose program
// ends, is written back all the same.
TEST_F(IotaHelperTest, SwitchedConfigurationComesBackWhenNoSessionFollows)
{
    host.net = {{24, 30, 7, 0, 0, 9}};
    helper.LaunchIOTA("", true, false);
    // Service goes away after the switch was written but before the call is due, so the launch
    // fails on tick 16 with the modem already changed. That failure starts the restore wait, and
    // 16 ticks later the old block is back.
    host.facts.bInService = false;
    Ticks(16);
    EXPECT_FALSE(helper.IsSessionActive());
    EXPECT_TRUE(helper.IsNetCfgRestorePending());
    Ticks(16);
    EXPECT_EQ((std::vector<DWORD>{24, 30, 7, 0, 0, 9}), Words(host.written.back()));

    host.facts.bInService = true;
    host.written.clear();
    helper.LaunchIOTA("", true, false);
    Ticks(3);
    // Called in the middle of the switch wait. No tick follows an exit, so the block is written at
    // once: the two writes are the switch and its restore. The saved copy is given up afterwards.
    helper.RestoreNetConfAtExit();
    ASSERT_EQ(2u, host.written.size());
    EXPECT_EQ((std::vector<DWORD>{24, 30, 7, 0, 0, 9}), Words(host.written.back()));
    EXPECT_FALSE(helper.IsNetCfgSaved());
}

// A user's data or voice call ends the session and is placed 3 ticks after
// the provisioning call has gone.
TEST_F(IotaHelperTest, DeferredCallsStartAfterTheSession)
{
    const struct {
        const char* what;
        bool voice;
        std::string call;
    } rows[] = {{"data", false, "data Office|555"}, {"voice", true, "voice 2065550100|Ann"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        host.net.words[4] = 1;
        ConnectedSession();
        host.calls.clear();
        // A provisioning session counts as a busy data call, which tells a caller that the user's
        // own call has to be deferred.
        EXPECT_TRUE(helper.IsDataCallBusy());
        if (row.voice)
            helper.DeferVoiceCall("2065550100", "Ann");
        else
            helper.DeferDataCall("Office", "555");
        EXPECT_TRUE(helper.IsTerminating());
        // Deferring ends the session at once: the library is closed and freed before the data call
        // under it is taken down.
        EXPECT_EQ((std::vector<std::string>{"free library", "end data"}), host.calls);
        EXPECT_EQ(1, psa.closes);
        CallGone();
        host.calls.clear();
        Ticks(3);
        EXPECT_TRUE(host.calls.empty());
        // Three ticks stay silent and the fourth places the call.
        helper.IotaTick();
        EXPECT_EQ(std::vector<std::string>{row.call}, host.calls);
        // The fake library lives through both rows, so its count goes back to 0 for the second
        // row's check of a single close.
        psa.closes = 0;
        helper.SetWaitForCallInit();
    }
}

TEST_F(IotaHelperTest, ProvisioningProfileCheckOfCarrierTwo)
{
    // Carrier 1 passes with no profile enabled, which is what -1 stands for. Carrier 2 needs an
    // enabled profile other than 0: profile 0 alone is refused, while 1 or 5, the last of the six,
    // is enough.
    const struct {
        int carrier;
        int enabledProfile;
        bool expected;
    } rows[] = {{1, -1, true}, {2, -1, false}, {2, 0, false}, {2, 1, true}, {2, 5, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.carrier << " " << row.enabledProfile);
        host.carrier = row.carrier;
        for (bool& e : host.enabled)
            e = false;
        if (row.enabledProfile >= 0)
            host.enabled[row.enabledProfile] = true;
        EXPECT_EQ(row.expected, helper.CheckIOTAProfile());
    }
}

TEST_F(IotaHelperTest, EachConditionStopsASession)
{
    // Shows first that the defaults allow a session; without that the refusals below would prove
    // nothing.
    ASSERT_TRUE(helper.CanStartSession());
    const struct {
        const char* what;
        // The lambdas capture nothing and so convert to this plain pointer. They get the helper
        // beside the host because "terminating" and "not ready for a call" are states of the
        // helper itself.
        void (*flip)(FakeIotaHost&, CQeIOTAHelper&);
    } rows[] = {
        {"no packet call object", [](FakeIotaHost& h, CQeIOTAHelper&) { h.packetState = -1; }},
        {"terminating", [](FakeIotaHost&, CQeIOTAHelper& c) { c.SetSessionState(false, true); }},
        {"not ready for a call", [](FakeIotaHost&, CQeIOTAHelper& c) { c.IOTAResetState(); }},
        {"call active", [](FakeIotaHost& h, CQeIOTAHelper&) { h.facts.bCallActive = true; }},
        {"modem locked", [](FakeIotaHost& h, CQeIOTAHelper&) { h.facts.bModemLocked = true; }},
        {"no service", [](FakeIotaHost& h, CQeIOTAHelper&) { h.facts.bInService = false; }},
        {"emergency mode", [](FakeIotaHost& h, CQeIOTAHelper&) { h.facts.bE911Mode = true; }},
        {"roaming 1", [](FakeIotaHost& h, CQeIOTAHelper&) { h.facts.nRoaming = 1; }},
        {"NAM not valid", [](FakeIotaHost& h, CQeIOTAHelper&) { h.facts.bNamValid = false; }},
        {"manager not idle", [](FakeIotaHost& h, CQeIOTAHelper&) { h.connState = 3; }},
        {"protocol revision 5", [](FakeIotaHost& h, CQeIOTAHelper&) { h.facts.nPrev = 5; }},
        {"shutting down", [](FakeIotaHost& h, CQeIOTAHelper&) { h.facts.bShuttingDown = true; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new host supplies the default values, which undoes the previous row's change so that
        // one condition is tested at a time. The helper's own flags need the two resets that
        // follow.
        FakeIotaHost fresh;
        host.packetState = fresh.packetState;
        host.facts = fresh.facts;
        host.connState = fresh.connState;
        helper.SetSessionState(false, false);
        helper.SetWaitForCallInit();
        row.flip(host, helper);
        EXPECT_FALSE(helper.CanStartSession());
        // A dormant packet call lets it start all the same.
        host.callKind = 1;
        host.dormant = true;
        EXPECT_TRUE(helper.CanStartSession());
        host.callKind = -1;
        host.dormant = false;
    }
}

// Without a session the end still clears the launch and the flags.
TEST_F(IotaHelperTest, SessionEndWithoutASessionClearsTheLaunch)
{
    // Carrier 2 is the case whose end reloads the profiles; the session of carrier 1 in
    // DisplayTextsAndResetRequest ends without that call.
    host.carrier = 2;
    helper.SetIOTAIncomplete(true);
    helper.SetIOTASessionEnded();
    EXPECT_EQ(0u, Incomplete());
    EXPECT_EQ(0, host.prefIncomplete);
    EXPECT_FALSE(helper.IsSmsTriggered());
    EXPECT_TRUE(helper.IsReadyForCall());
    EXPECT_EQ(std::vector<std::string>{"reload profiles"}, host.calls);
    EXPECT_TRUE(host.shown.empty());
}

// The tick asks for the mark twice a second: it is read from the registry
// once and kept, and written through only when it changes; the next start
// reads what was written.
TEST_F(IotaHelperTest, IncompleteMarkIsReadOnceAndWrittenThroughWhenItChanges)
{
    SetIncomplete(1);
    EXPECT_TRUE(helper.IsIOTAIncomplete());
    // Changed behind the helper's back. The answer has to stay true, because the first call has
    // already read the registry.
    SetIncomplete(0);
    EXPECT_TRUE(helper.IsIOTAIncomplete());
    EXPECT_TRUE(helper.IsIOTAPending());

    // The 5 is a marker. Going from true to false is a change, so the helper must replace it with
    // 0.
    SetIncomplete(5);
    helper.SetIOTAIncomplete(false);
    EXPECT_EQ(0u, Incomplete());
    EXPECT_FALSE(helper.IsIOTAIncomplete());
    EXPECT_EQ(0, host.prefIncomplete);

    // The helper already holds false, so setting false again writes nothing and the 9 survives.
    // The change to true then overwrites it with 1.
    SetIncomplete(9);
    helper.SetIOTAIncomplete(false);
    EXPECT_EQ(9u, Incomplete());
    EXPECT_EQ(0, host.prefIncomplete);
    helper.SetIOTAIncomplete(true);
    EXPECT_EQ(1u, Incomplete());
    EXPECT_TRUE(helper.IsIOTAIncomplete());

    // A second helper has kept nothing yet, like a program just started, so its answer comes from
    // the 1 in the registry.
    CQeIOTAHelper next;
    next.SetHost(&host);
    EXPECT_TRUE(next.IsIOTAIncomplete());
    next.SetHost(NULL);
}

// The values under "\IOTA": read through a buffer of 255 characters, a
// missing one empty, the trigger's address kept by a launch.
TEST_F(IotaHelperTest, IotaValues)
{
    // A missing mark counts as false. The call also fixes that as the kept value, so the launch
    // further down makes a change and writes it through.
    EXPECT_FALSE(helper.IsIOTAIncomplete());
    EXPECT_EQ("", std::string(helper.GetBootURL()));
    SetValue("Boot URL", "http://boot.example/");
    SetValue("WDP Proxy", "10.0.0.9:9201");
    SetValue("Proxy Username", "vesta");
    SetValue("Proxy Password", "pw");
    // 300 characters are stored but 255 come back: the value is cut and not dropped.
    SetValue("SMS Trigger URL", std::string(300, 'u').c_str());
    EXPECT_EQ("http://boot.example/", std::string(helper.GetBootURL()));
    EXPECT_EQ("10.0.0.9:9201", std::string(helper.GetWDPProxy()));
    EXPECT_EQ("vesta", std::string(helper.GetProxyUsername()));
    EXPECT_EQ("pw", std::string(helper.GetProxyPassword()));
    EXPECT_EQ(255, helper.GetSMSTriggerURL().GetLength());
    helper.LaunchIOTA("http://sms.example/", false, true);
    EXPECT_EQ("http://sms.example/", std::string(helper.GetSMSTriggerURL()));
    EXPECT_TRUE(helper.IsIOTAIncomplete());
    EXPECT_EQ(1, host.prefIncomplete);
    EXPECT_TRUE(helper.IsSmsTriggered());
}

// An SMS launch gives the library the trigger's address; the menu's gives
// "Boot URL", or nothing when it is not set.
TEST_F(IotaHelperTest, ServerAddressOfSmsAndMenuLaunches)
{
    host.net.words[4] = 1;
    const struct {
        const char* what;
        bool sms;
        const char* boot;
        std::string server;
        bool serverNull;
    } rows[] = {
        {"SMS", true, "http://boot.example/", "http://sms.example/p", false},
        {"menu", false, "http://boot.example/", "http://boot.example/", false},
        {"menu without Boot URL", false, "", "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The last row stores an empty value instead of deleting it. The helper treats it as not
        // set and passes a null server, not "".
        SetValue("Boot URL", row.boot);
        psa.inits.clear();
        if (row.sms)
            helper.LaunchIOTA("http://sms.example/p", false, true);
        else
            helper.LaunchIOTA("", true, false);
        // 70000 ms is past the host's limit of 60000, so waiting for an idle user cannot hold back
        // any launch here.
        host.idle = 70000;
        helper.IotaTick();
        ASSERT_TRUE(helper.IsSessionActive());
        host.packetState = 4;
        helper.SetIOTASessionConnected();
        ASSERT_EQ(1u, psa.inits.size());
        EXPECT_EQ(row.server, psa.inits[0].server);
        EXPECT_EQ(row.serverNull, psa.inits[0].serverNull);
        EXPECT_EQ(reinterpret_cast<HWND>(0x1234), psa.inits[0].hWnd);
        // Carrier 1 gives the library null for both, not empty texts.
        EXPECT_TRUE(psa.inits[0].userNull && psa.inits[0].passwordNull);
        CallGone();
        Ticks(20);
    }
}

// Carrier 5 gives the proxy user (else the phone number) and password
// (else its carrier setting, else the built-in default); neither password
// reaches the log.
TEST_F(IotaHelperTest, CarrierFiveGivesProxyUserAndPassword)
{
    host.carrier = 5;
    host.net.words[4] = 1;
    // An empty registry value counts as not set, and a null "setting" leaves the carrier setting
    // missing altogether. So the second row falls back to the phone number as user and ends with
    // no password, while the third takes "carrier-pw".
    const struct {
        const char* what;
        const char* user;
        const char* password;
        const char* setting;
        std::string expectedUser, expectedPassword;
    } rows[] = {
        {"both set", "vesta", "secret-pw", nullptr, "vesta", "secret-pw"},
        {"empty, no setting: phone number, no password", "", "", nullptr, "2065550123", ""},
        {"empty: the carrier setting", "", "", "carrier-pw", "2065550123", "carrier-pw"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SetValue("Proxy Username", row.user);
        SetValue("Proxy Password", row.password);
        host.settings.clear();
        if (row.setting)
            host.settings["IOTA Proxy Password"] = row.setting;
        psa.inits.clear();
        host.log.clear();
        // Cleared so that the first entry checked below is this row's own data call. It also shows
        // that carrier 5 dials the entry of EntryName2.
        host.calls.clear();
        ConnectedSession();
        EXPECT_EQ("data ZJ Vesta Link|", host.calls.at(0));
        ASSERT_EQ(1u, psa.inits.size());
        EXPECT_EQ(row.expectedUser, psa.inits[0].user);
        EXPECT_EQ(row.expectedPassword, psa.inits[0].password);
        // An empty password is exempt, because find("") succeeds at the start of any line and
        // would fail the check for nothing.
        for (const std::string& line : host.log)
            EXPECT_TRUE(row.expectedPassword.empty() || line.find(row.expectedPassword) == std::string::npos)
                << line;
        // The line is due only in the second row, where neither the registry nor the carrier
        // setting gives a password; in the others it must be absent.
        EXPECT_EQ(!row.setting && !*row.password,
                  host.Logged("IOTA Proxy Password setting missing: no proxy password"));
        CallGone();
        Ticks(20);
    }
}

// Reads and posts map to the library's events; its results go on, end the
// session as a success, or fail it. A post with lParam 0 fails without a
// call, and a result that comes once the library is closed is dropped.
TEST_F(IotaHelperTest, LibraryEventsAndResults)
{
    host.net.words[4] = 1;
    // A read reports event 1 for a non-zero lParam and 2 for zero; a post reports 6 for lParam 1
    // and 5 for 2. The library's answer then decides: 2 keeps the session, 4 ends it as a success,
    // 3 as a failure. Posts with 0 or 3 leave the event list empty and fail at once.
    const struct {
        const char* what;
        bool post;
        LPARAM lParam;
        int result;
        std::vector<int> events;
        bool active, succeeded;
    } rows[] = {
        {"read ok goes on", false, 1, 2, {1}, true, false},
        {"read of any non-zero", false, 7, 2, {1}, true, false},
        {"read failed", false, 0, 2, {2}, true, false},
        {"post with more", true, 1, 2, {6}, true, false},
        {"post done", true, 2, 2, {5}, true, false},
        {"terminated", true, 2, 4, {5}, false, true},
        {"other result", false, 1, 3, {1}, false, false},
        {"post 0 fails unasked", true, 0, 2, {}, false, false},
        {"post 3 fails unasked", true, 3, 2, {}, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ConnectedSession();
        psa.events.clear();
        // Assigned afresh, since a row that fails without asking the library leaves its result
        // unused.
        psa.runResults = {row.result};
        if (row.post)
            helper.OnVyxPSAPostFileCompleted(0, row.lParam);
        else
            helper.OnVyxPSAReadFileCompleted(0, row.lParam);
        EXPECT_EQ(row.events, psa.events);
        EXPECT_EQ(row.active, !helper.IsTerminating());
        EXPECT_EQ(row.succeeded, helper.HasSucceeded());
        // What was shown during the session is dropped, so the one message left is that of its
        // end. Rows still active are terminated by CallGone without having succeeded, and so show
        // the failure text as well.
        host.shown.clear();
        CallGone();
        ASSERT_EQ(1u, host.shown.size());
        std::string expected = row.succeeded ? "Provisioning complete."
                                             : "Could not prepare data services. Please contact Oska.";
        EXPECT_EQ(expected, host.shown[0]);
        Ticks(20);
    }
    psa.events.clear();
    helper.OnVyxPSAReadFileCompleted(0, 1);
    EXPECT_TRUE(psa.events.empty());
    EXPECT_FALSE(helper.IsLibraryLoaded());
}

// The library's texts: exactly the length it gives, only while it is
// loaded; a reset request resets the modem after a successful session.
TEST_F(IotaHelperTest, DisplayTextsAndResetRequest)
{
    host.net.words[4] = 1;
    ConnectedSession();
    // The text runs on past the lengths given: 11 cuts it to "Step 2 of 3" and 6 to "Step 2".
    // Reading up to the terminating zero would show "and more" too.
    const char text[] = "Step 2 of 3 and more";
    helper.OnVyxPSADisplay(reinterpret_cast<WPARAM>(text), 11);
    EXPECT_EQ("Step 2 of 3", std::string(helper.GetStatusText()));
    helper.OnVyxPSADisplayConfirm(reinterpret_cast<WPARAM>(text), 6);
    EXPECT_EQ(std::vector<std::string>{"Step 2"}, host.asked);
    // The request alone resets nothing; the modem is reset once the session has ended.
    helper.OnVyxPSAReset();
    psa.runResults = {4};
    helper.OnVyxPSAPostFileCompleted(0, 2);
    host.calls.clear();
    CallGone();
    // The order matters: the data call is down before the modem is reset, and the connection
    // manager's state is cleared last.
    EXPECT_EQ((std::vector<std::string>{"end data", "repair", "reset modem", "reset state"}), host.calls);
    // Length 4 would give "Step". The session's end has closed the library, so the status text
    // must not take it.
    helper.OnVyxPSADisplay(reinterpret_cast<WPARAM>(text), 4);
    EXPECT_NE("Step", std::string(helper.GetStatusText()));
}

TEST_F(IotaHelperTest, LibraryMissingEndsTheSession)
{
    host.net.words[4] = 1;
    host.libraryPresent = false;
    helper.LaunchIOTA("", true, false);
    helper.IotaTick();
    helper.SetIOTASessionConnected();
    EXPECT_TRUE(helper.IsTerminating());
    EXPECT_TRUE(host.Logged("LoadLibrary(vyxpsa.dll) Failed"));
    host.libraryPresent = true;
    // The second failure: the library loads, but a non-zero result of its init ends the session
    // just as a missing library does.
    psa.initResult = 1;
    CallGone();
    Ticks(20);
    helper.LaunchIOTA("", true, false);
    helper.IotaTick();
    helper.SetIOTASessionConnected();
    EXPECT_TRUE(helper.IsTerminating());
    EXPECT_TRUE(host.Logged("-- call to VYXPSA_Init() failed"));
}

// The vehicle modem's entry: its set-up block and dial-up entry from the
// phone number, the realm and the default password settings.
TEST_F(IotaHelperTest, VehicleConnectionSetup)
{
    host.settings["SIP Realm"] = "vehicle.example";
    host.settings["SIP Default Password"] = "kob";
    // 1 sets the entry up and 0, at the end of this test, removes it.
    EXPECT_TRUE(helper.SetIOTAConnectionSetup(1));
    ASSERT_EQ(184u, host.cnxBlock.size());
    const BYTE* b = host.cnxBlock.data();
    // The block opens with its own size, and its texts begin at fixed offsets: 14, 45, 118 and
    // 150. That leaves 31 octets for the name, 73 for the user and 32 for the password, zeros
    // included. Moving one field shifts those behind it.
    EXPECT_EQ(184u, *reinterpret_cast<const DWORD*>(b));
    EXPECT_EQ(2u, *reinterpret_cast<const DWORD*>(b + 8));
    EXPECT_EQ(1, b[12]);
    EXPECT_STREQ("ZJ Vesta Link", reinterpret_cast<const char*>(b + 14));
    EXPECT_STREQ("2065550123@vehicle.example", reinterpret_cast<const char*>(b + 45));
    EXPECT_STREQ("kob", reinterpret_cast<const char*>(b + 118));
    EXPECT_STREQ("#720", reinterpret_cast<const char*>(b + 150));
    // The dial-up entry shares name, user and password with the block but dials "**##2" where the
    // block holds "#720".
    EXPECT_EQ(std::vector<std::string>{"add ZJ Vesta Link|**##2|2065550123@vehicle.example|kob"}, host.calls);

    host.calls.clear();
    // With an error from the modem "<min>" takes the number's place in the user name, although the
    // fake still fills a number in. The missing password becomes an empty one, and neither stops
    // the set-up from returning true.
    host.phoneRc = 5;
    host.settings.erase("SIP Default Password");
    EXPECT_TRUE(helper.SetIOTAConnectionSetup(1));
    EXPECT_EQ(std::vector<std::string>{"add ZJ Vesta Link|**##2|<min>@vehicle.example|"}, host.calls);
    EXPECT_TRUE(host.Logged("SIP Default Password setting missing: the entry gets no password"));

    host.calls.clear();
    EXPECT_TRUE(helper.SetIOTAConnectionSetup(0));
    EXPECT_EQ(std::vector<std::string>{"remove ZJ Vesta Link"}, host.calls);
}
