// The voice-assisted page's decisions without its window: the tick logic
// as a table over a host that records what it was asked, and the start
// against a simulated modem with the program's network-configuration
// backup, judged by the modem's state and its log of calls.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "ModemTestSupport.h"
#include "app/LogFormat.h"
#include "config/ProvVoiceCall.h"
#include "session/ZjBackup.h"

namespace {

using Strings = std::vector<std::string>;

// The page's world as a list of what it was asked; the backup is the
// program's own over the modem when bRealBackup is set.
class CVoiceHost : public IProvVoiceHost {
public:
    // Without the real backup the host just records save, restore and invalidate, which is enough
    // for the tick tests. Tests that check the modem's network mode pass true.
    explicit CVoiceHost(bool bRealBackup = false) : m_bRealBackup(bRealBackup) {}

    void Log(LPCSTR lpszText, int nLevel, int nValue1) override
    {
        // The text is stored with its number filled in, for example "log 0 Waiting for disconnect
        // 14", so tests can compare complete lines.
        events.push_back("log " + std::to_string(nLevel) + " " + (LPCSTR)FormatLogText(lpszText, nValue1, 0, 0));
    }
    int GetConnState() override { return connState; }
    void ClearRadioDisconnected() override
    {
        events.push_back("clear flag");
        radioOff = false;
    }
    BOOL IsRadioDisconnected() override { return radioOff; }
    BOOL DialOtasp(LPCSTR lpszNumber) override
    {
        // Recorded before the result is known, so a call that fails to start still leaves its dial
        // entry.
        events.push_back(std::string("dial ") + lpszNumber);
        return dialStarts;
    }
    BOOL SaveBackup(VYX_ZJ_NETCONF* pSaved) override
    {
        // Recorded ahead of both failure returns; a backup that fails therefore has "save" as its
        // event, and pSaved is written on success alone.
        events.push_back("save");
        if (!m_bRealBackup)
            return FALSE;
        CZjBackup* pBackup = CZjBackup::GetInstance();
        if (!pBackup->Save())
            return FALSE;
        *pSaved = pBackup->m_netConf;
        return TRUE;
    }
    void RestoreBackup() override
    {
        events.push_back("restore");
        if (m_bRealBackup)
            CZjBackup::GetInstance()->Restore();
    }
    void InvalidateBackup() override
    {
        events.push_back("invalidate");
        if (m_bRealBackup)
            CZjBackup::GetInstance()->Invalidate();
    }
    bool Has(const std::string& event) const
    {
        for (const std::string& e : events)
            if (e == event)
                return true;
        return false;
    }

    Strings events;
    // With 2 a start goes ahead; 3 is the state in which it is refused as in use.
    int connState = 2;
    // Atomic because the last test sets it from a notification hook, which may run on another
    // thread than the one calling Tick.
    std::atomic<bool> radioOff{false};
    BOOL dialStarts = TRUE;

private:
    bool m_bRealBackup;
};

const char* Name(CProvVoiceCall::TickResult result)
{
    // A result without a case here comes out as "?", which matches no expected text and so fails
    // the test.
    switch (result) {
    case CProvVoiceCall::StillWaiting: return "wait";
    case CProvVoiceCall::TimedOut: return "timed out";
    case CProvVoiceCall::Dialled: return "dialled";
    }
    return "?";
}

TEST(ProvVoiceTicks, WaitFifteenTicksThenTimeOutOrDialOnceTheRadioIsOff)
{
    // The flag is looked at before the count, so a radio that goes off just before tick 16 still
    // gets its call, where the same tick would otherwise time out. A call that fails to start also
    // reports Dialled, but the backup is restored after the dial entry.
    const struct {
        int nFlagAtTick;  // the tick before which the flag is set; 0 never
        BOOL bDialStarts;
        const char* results;
        const char* last;  // the last thing the host was asked
    } rows[] = {
        {0, TRUE, "wait*15 timed out", "restore"},
        {1, TRUE, "dialled", "dial *228"},
        {5, TRUE, "wait*4 dialled", "dial *228"},
        {16, TRUE, "wait*15 dialled", "dial *228"},
        {3, FALSE, "wait*2 dialled", "restore"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "flag at " << row.nFlagAtTick << " starts " << row.bDialStarts);
        CVoiceHost host;
        host.dialStarts = row.bDialStarts;
        CProvVoiceCall call(host, 1000);
        std::string results;
        int waits = 0;
        // Twenty ticks reach beyond the time-out at the sixteenth; a wait that failed to end would
        // leave results empty and fail the comparison.
        for (int tick = 1; tick <= 20; tick++) {
            if (tick == row.nFlagAtTick)
                host.radioOff = true;
            CProvVoiceCall::TickResult result = call.Tick("*228");
            if (result == CProvVoiceCall::StillWaiting) {
                waits++;
                continue;
            }
            // Waits are folded into a count: four waits and then a call give "wait*4 dialled", and
            // a call on the first tick gives plain "dialled".
            results = (waits ? "wait*" + std::to_string(waits) + " " : "") + Name(result);
            break;
        }
        EXPECT_EQ(row.results, results);
        EXPECT_EQ(row.last, host.events.back());
        EXPECT_FALSE(call.IsWaiting());
    }
}

TEST(ProvVoiceTicks, TheWaitLogsItsCounterAndTheSixteenthTickTimesOut)
{
    CVoiceHost host;
    CProvVoiceCall call(host, 1000);
    for (int tick = 0; tick < 15; tick++)
        ASSERT_EQ(CProvVoiceCall::StillWaiting, call.Tick("*228"));
    // The counter is logged before it goes up, so fifteen waiting ticks log 0 to 14.
    EXPECT_EQ("log 0 Waiting for disconnect 0", host.events.front());
    EXPECT_EQ("log 0 Waiting for disconnect 14", host.events.back());
    EXPECT_EQ(CProvVoiceCall::TimedOut, call.Tick("*228"));
    EXPECT_EQ((Strings{"log 3 Radio disconnect timeout", "restore"}),
              Strings(host.events.end() - 2, host.events.end()));
}

// Covers the two states in which nothing may be restored, before a start and after the call was
// dialled. The waiting state needs a real start and is tested with the modem below.
TEST(ProvVoiceTicks, WindowGoneRestoresOnlyWhileWaiting)
{
    CVoiceHost host;
    CProvVoiceCall call(host, 1000);
    call.OnWindowGone();
    EXPECT_FALSE(host.Has("restore")) << "nothing started";

    host.radioOff = true;
    ASSERT_EQ(CProvVoiceCall::Dialled, call.Tick("*228"));
    call.OnWindowGone();
    EXPECT_FALSE(host.Has("restore")) << "the call keeps the backup pending";
}

// The backup is a single instance shared by the whole program. It is invalidated before and after
// each test so that a configuration saved by one cannot be restored into the modem of another.
class ProvVoiceStart : public ModemTest {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        OpenSession();
        CZjBackup::GetInstance()->Invalidate();
    }
    void TearDown() override
    {
        CZjBackup::GetInstance()->Invalidate();
        ModemTest::TearDown();
    }
    Strings Calls(const char* prefix)
    {
        Strings calls;
        for (const std::string& line : Control().Log()) {
            // Keeps the part from the name up to the arrow, without the result; lines that do not
            // contain the name are passed over.
            size_t from = line.find(prefix);
            if (from != std::string::npos)
                calls.push_back(line.substr(from, line.find(" ->") - from));
        }
        return calls;
    }
};

TEST_F(ProvVoiceStart, AlwaysOnBecomesOnDemandAndCancelPutsItBack)
{
    // Mode 0 is always on and 1 is on demand. Start saves the configuration and switches to 1, and
    // Cancel brings the 0 back from the saved one, which is why the host needs the real backup.
    ASSERT_TRUE(Control().Set("zj.net.operatingMode", "0"));
    CVoiceHost host(true);
    CProvVoiceCall call(host, 1000);
    ASSERT_EQ(CProvVoiceCall::Waiting, call.Start());
    EXPECT_EQ("1", Control().Get("zj.net.operatingMode"));
    EXPECT_TRUE(host.Has("log 2 Switching to OnDemand"));
    // Checks the second event by position: the flag is cleared early, so a disconnect seen before
    // this start cannot end the new wait.
    EXPECT_EQ((Strings{"clear flag"}), Strings(host.events.begin() + 1, host.events.begin() + 2));
    // The disconnect has its own time-out of 2000, not the 1000 given to the constructor.
    EXPECT_EQ((Strings{"VyxZjRadioDisconnect(; t=2000)"}), Calls("VyxZjRadioDisconnect"));
    EXPECT_TRUE(call.IsWaiting());
    call.Cancel();
    EXPECT_EQ("0", Control().Get("zj.net.operatingMode"));

    // The window going while the wait runs (the main window's exit) is a Cancel.
    CProvVoiceCall closing(host, 1000);
    ASSERT_EQ(CProvVoiceCall::Waiting, closing.Start());
    EXPECT_EQ("1", Control().Get("zj.net.operatingMode"));
    closing.OnWindowGone();
    EXPECT_EQ("0", Control().Get("zj.net.operatingMode"));
}

TEST_F(ProvVoiceStart, OnDemandAlreadyIsNotWrittenAndCancelRestoresNothing)
{
    ASSERT_TRUE(Control().Set("zj.net.operatingMode", "1"));
    CVoiceHost host(true);
    CProvVoiceCall call(host, 1000);
    ASSERT_EQ(CProvVoiceCall::Waiting, call.Start());
    EXPECT_TRUE(host.Has("invalidate"));
    // Changed behind the page's back after the start. A restore would overwrite this 0, so finding
    // it untouched shows that Cancel had no backup to put back.
    ASSERT_TRUE(Control().Set("zj.net.operatingMode", "0"));
    call.Cancel();
    EXPECT_TRUE(Calls("VyxSetZjNetworkConf").empty());
    EXPECT_EQ("0", Control().Get("zj.net.operatingMode")) << "the backup was invalidated";
}

TEST_F(ProvVoiceStart, FailuresAndAConnectionInUse)
{
    // The logged column is the last event. For the failed configuration read that is "save"
    // itself, so nothing further is logged there. Whichever step fails, the mode must still be 0
    // afterwards.
    const struct {
        const char* failing;  // nullptr: a connection is in use
        CProvVoiceCall::StartResult result;
        const char* logged;
    } rows[] = {
        {nullptr, CProvVoiceCall::InUse, ""},
        {"VyxZjRadioDisconnect", CProvVoiceCall::Failed, "log 3 VyxZjRadioDiscon failed 1"},
        {"VyxGetZjNetworkConf", CProvVoiceCall::Failed, "save"},
        {"VyxSetZjNetworkConf", CProvVoiceCall::WriteFailed, "log 3 SetZjNetCfg failed 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.failing ? row.failing : "in use");
        ASSERT_TRUE(Control().ClearFaults());
        ASSERT_TRUE(Control().Set("zj.net.operatingMode", "0"));
        CVoiceHost host(true);
        host.connState = row.failing ? 2 : 3;
        if (row.failing)
            ASSERT_TRUE(Control().Fail(row.failing, 1));
        // Cleared after the set-up, so that the empty log expected for a connection in use speaks
        // for Start alone.
        Control().ClearLog();
        CProvVoiceCall call(host, 1000);
        EXPECT_EQ(row.result, call.Start());
        EXPECT_FALSE(call.IsWaiting());
        if (row.failing)
            EXPECT_EQ(row.logged, host.events.back());
        else
            EXPECT_TRUE(Control().Log().empty()) << "nothing done";
        EXPECT_EQ("0", Control().Get("zj.net.operatingMode"));
    }
}

TEST_F(ProvVoiceStart, HeadsetIsAskedOnlyWithItsBitAndAFailedReadCountsAsPresent)
{
    CVoiceHost host;
    CProvVoiceCall call(host, 1000);
    ASSERT_TRUE(Control().Set("audio.headset", "0"));
    Control().ClearLog();
    // The two masks differ in bit 0x0008, and that bit decides whether the modem is asked. Without
    // it the headset is not reported missing, even though the modem says 0.
    EXPECT_FALSE(call.IsHeadsetMissing(0x0002));
    EXPECT_TRUE(Calls("VyxGetHeadsetState").empty());
    EXPECT_TRUE(call.IsHeadsetMissing(0x000A));
    ASSERT_TRUE(Control().Fail("VyxGetHeadsetState", 1));
    EXPECT_FALSE(call.IsHeadsetMissing(0x000A));
    // Needed for the last check to mean something: with the fault still active it would pass as a
    // failed read, without looking at the headset.
    ASSERT_TRUE(Control().ClearFaults());
    ASSERT_TRUE(Control().Set("audio.headset", "1"));
    EXPECT_FALSE(call.IsHeadsetMissing(0x000A));
}

TEST_F(ProvVoiceStart, TheNumberIsDialledOnceTheModemReportsTheRadioOff)
{
    // Delays the modem's report, so the first tick still finds the radio on and has to wait.
    ASSERT_TRUE(Control().Set("timing.zjConnectMs", "300"));
    VYX_ZJ_NOTIFY_GROUP group = {};
    group.dwSize = sizeof group;
    group.dwCount = 1;
    group.dwIds[0] = 66;
    ASSERT_EQ(VYX_RC_OK, VyxEnableZjNotif(&group, 1000));
    CVoiceHost host(true);
    CNotificationRecorder& recorder = CNotificationRecorder::Instance();
    // Removes earlier records, so WaitFor cannot be satisfied by a notification from before this
    // start.
    recorder.Clear();
    recorder.SetHook([&host](const DWORD* record) {
        // Field 0 is the notification's id and field 3 its state, where 0 is taken as the radio
        // being off.
        if (record[0] == 66 && record[3] == 0)
            host.radioOff = true;
    });
    CProvVoiceCall call(host, 1000);
    ASSERT_EQ(CProvVoiceCall::Waiting, call.Start());
    EXPECT_EQ(CProvVoiceCall::StillWaiting, call.Tick("*228")) << "the modem has not answered yet";
    ASSERT_TRUE(recorder.WaitFor(66, 5000));
    EXPECT_EQ(CProvVoiceCall::Dialled, call.Tick("*228"));
    EXPECT_EQ("dial *228", host.events.back());
    EXPECT_EQ("1", Control().Get("zj.net.operatingMode")) << "on demand until the call ends";
    // The hook refers to the local host, so it has to be removed before host goes out of scope.
    recorder.SetHook(nullptr);
}

}  // namespace
