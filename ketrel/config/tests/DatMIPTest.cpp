// The Mobile IP profile store without windows, against a simulated modem:
// its calls from the modem's call log, its words from the lines it logs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ModemTestSupport.h"
#include "app/LogFormat.h"
#include "config/DatMIP.h"

namespace {

// The sink and the pause function both append here, so a test can check the order of log lines and
// pauses as well as their text.
std::vector<std::string> g_lines;

void Collect(LPCSTR lpszText, int nLevel, int nValue1, int nValue2, int nValue3)
{
    // A level 3 line whose text formats to "Get DsMipNumProf failed! (1)" is kept as "3 Get
    // DsMipNumProf failed! (1)", the form that Logged compares with.
    g_lines.push_back(std::to_string(nLevel) + " " +
                      std::string((LPCSTR)FormatLogText(lpszText, nValue1, nValue2, nValue3)));
}

// The pauses between tries go into the same sequence as the log lines.
void CountPause(DWORD dwMilliseconds)
{
    // The wait is recorded and not slept, so the retry tests take no real time.
    g_lines.push_back("pause " + std::to_string(dwMilliseconds));
}

using Strings = std::vector<std::string>;

// The tests set values or failures in the simulated modem, run the store, and then look at three
// things: the modem's call log, the modem's values and g_lines. Googletest builds a new fixture
// for each test, so the store's cache starts fresh while g_lines, being global, has to be cleared.
class DatMIP : public ModemTest {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        OpenSession();
        // Lines from the test before would otherwise satisfy Logged here.
        g_lines.clear();
        store.SetLogSink(Collect);
        store.SetPause(CountPause);
        // The call texts expected below carry t=2000 for the profile count and t=4000 for a
        // general profile read, two and four times this value.
        store.SetModemTimeout(1000);
    }
    // The calls since the last ClearLog, names and arguments, without results.
    Strings Calls(const char* prefix = "Vyx")
    {
        Strings calls;
        for (const std::string& line : Control().Log()) {
            // The match is a plain substring, so "VyxPstGetDsMipGenUser" would also pick up
            // "VyxPstGetDsMipGenUserBak"; CountOf tells such names apart. A line without " ->" is
            // taken to its end, because substr cuts an overlong count.
            size_t from = line.find(prefix);
            if (from != std::string::npos)
                calls.push_back(line.substr(from, line.find(" ->") - from));
        }
        return calls;
    }
    // The whole line must match, with its level in front and any trailing blank, as in
    // "RETRYING(4)! ".
    bool Logged(const std::string& line)
    {
        for (const std::string& l : g_lines)
            if (l == line)
                return true;
        return false;
    }
    int CountOf(const Strings& calls, const char* name)
    {
        int n = 0;
        // The "(" must follow the name directly, so the Bak variant of a call is not counted with
        // the plain one. The comparison comes first and fails for a text shorter than the name,
        // which keeps the index within the string.
        for (const std::string& c : calls)
            n += c.compare(0, strlen(name), name) == 0 && c[strlen(name)] == '(';
        return n;
    }
    // This changes the modem alone; the store sees the values at its next Load. Secrets are given
    // in hex, two digits a byte: "736563726574" is "secret". A failed ASSERT leaves this helper
    // but not the test that called it.
    void Fill(int profile, const char* nai, const char* aaaHex, bool enabled)
    {
        std::string p = "mip" + std::to_string(profile) + ".";
        ASSERT_TRUE(Control().Set(p + "nai", nai));
        ASSERT_TRUE(Control().Set(p + "aaaSecret", aaaHex));
        ASSERT_TRUE(Control().Set(p + "haSpi", "1234"));
        ASSERT_TRUE(Control().Set(p + "haSpiEnabled", "1"));
        ASSERT_TRUE(Control().Set(p + "enabled", enabled ? "1" : "0"));
    }
    CDatMIP store;
};

// Counts 0 and 1 are raised to 2 and 7 is lowered to 6. When the count cannot be read, the store
// takes 6 although the modem holds 3. The reads do not follow the count: six of both kinds are
// expected in each case.
TEST_F(DatMIP, TheCountIsClampedAndAllSixProfilesAreReadEveryTime)
{
    struct Case {
        const char* count;
        bool fail;
        int expected;
    } cases[] = {{"0", false, 2}, {"1", false, 2}, {"7", false, 6}, {"3", true, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ASSERT_TRUE(Control().Set("mip.numProfiles", c.count));
        // One failure with code 1 is enough, as the count is not asked for again within the same
        // Load.
        if (c.fail)
            ASSERT_TRUE(Control().Fail("VyxPstGetDsMipNumProf", 1, 1));
        ASSERT_TRUE(Control().ClearLog());
        EXPECT_TRUE(store.Load(false));
        EXPECT_EQ(c.expected, store.GetNumProfiles());
        Strings calls = Calls();
        EXPECT_EQ(6, CountOf(calls, "VyxPstGetDsMipGenUser"));
        EXPECT_EQ(6, CountOf(calls, "VyxPstGetDsMipSsUserProf"));
        // The count is the first call Load makes. With at(), an empty call log throws and fails
        // the test instead of reading past the end.
        EXPECT_EQ("VyxPstGetDsMipNumProf(; t=2000)", calls.at(0));
        EXPECT_EQ(c.fail, Logged("3 Get DsMipNumProf failed! (1)"));
    }
}

// Answer 100 is asked again 100 ms later, up to five times; other failures once.
TEST_F(DatMIP, ABusyModemIsAskedUpToFiveTimes)
{
    // One busy answer is the shortest retry, and five use up the tries. Both failures are set from
    // the first call on, so they fall on profile 0.
    for (int times : {1, 5}) {
        SCOPED_TRACE(times);
        // SetUp clears the lines once per test, not per round. Without this the second round would
        // count the 2 pauses of the first and find 12 instead of 10.
        g_lines.clear();
        ASSERT_TRUE(Control().ClearLog());
        ASSERT_TRUE(Control().Fail("VyxPstGetDsMipGenUser", 100, times));
        ASSERT_TRUE(Control().Fail("VyxPstGetDsMipSsUserProf", 100, times));
        store.Load(false);
        Strings general = Calls("VyxPstGetDsMipGenUser");
        // With one busy answer profile 0 takes two calls and the other five profiles one each: 7.
        // With five, profile 0 ends after its fifth call and the others add five: 10.
        ASSERT_EQ(6u + times - (times == 5 ? 1 : 0), general.size()) << "the fifth answer ends the tries";
        EXPECT_EQ("VyxPstGetDsMipGenUser(0; t=4000)", general[0]);
        EXPECT_EQ(6u + times - (times == 5 ? 1 : 0), Calls("VyxPstGetDsMipSsUserProf").size());
        EXPECT_TRUE(Logged("3 Get (0) DsMipNumGenUser failed(100)! RETRYING(0)!!! "));
        EXPECT_TRUE(Logged("3 Get (0) DsMipSsUserProf failed(100)! RETRYING(0)!"));
        // The retry line with index 4 comes after the fifth busy answer too, although no sixth
        // call follows it; the final "failed! (100)" line then closes the tries.
        EXPECT_EQ(times == 5, Logged("3 Get (0) DsMipNumGenUser failed(100)! RETRYING(4)!!! "));
        EXPECT_EQ(times == 5, Logged("3 Get (0) DsMipNumGenUser failed! (100)"));
        EXPECT_EQ(times == 5, Logged("3 Get (0) DsMipSsUserProf failed! (100)"));
        int pauses = 0;
        for (size_t i = 0; i < g_lines.size(); ++i) {
            if (g_lines[i].find("RETRYING") == std::string::npos)
                continue;
            ++pauses;
            // This stops the test before the next line indexes past the end, should a retry line
            // be the last one.
            ASSERT_LT(i + 1, g_lines.size());
            EXPECT_EQ("pause 100", g_lines[i + 1]) << "after " << g_lines[i];
        }
        // The general read and the SS read of profile 0 both meet the busy answers, so five of
        // them give 10 pauses, the one after the last try included.
        EXPECT_EQ(2 * times, pauses);
    }
    g_lines.clear();
    ASSERT_TRUE(Control().ClearLog());
    ASSERT_TRUE(Control().Fail("VyxPstGetDsMipSsUserProf", 7, 1));
    store.Load(false);
    EXPECT_EQ(6u, Calls("VyxPstGetDsMipSsUserProf").size()) << "no retry of a failure other than 100";
    // A code other than 100 is passed over in silence: neither a retry line nor a final failure
    // line is logged for this read.
    for (const std::string& l : g_lines)
        EXPECT_EQ(std::string::npos, l.find("DsMipSsUserProf failed")) << l;
}

// Save is checked first with nothing modified, then with one profile changed, and last with a
// write that fails between two modified profiles.
TEST_F(DatMIP, SaveWritesOnlyWhatChangedAndTheFlagsAfterAProfile)
{
    Fill(1, "one@example.net", "736563726574", true);
    store.Load(false);
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_TRUE(store.Save(true));
    EXPECT_TRUE(Calls().empty()) << "nothing modified, not even the flags";

    MipProfile p;
    p.uProfile = 1;
    ASSERT_TRUE(store.Get(p));
    EXPECT_EQ("secret", std::string(p.szMnAaaSsd));
    p.szSessionPwd = "typed";
    // The caller's own mark is cleared on purpose, to show that Set does not rely on it.
    p.uModified = 0;
    // The profile was enabled in the modem, so the 0 found there after the save proves that the
    // flags were written.
    p.uEnabled = 0;
    ASSERT_TRUE(store.Set(p));
    EXPECT_EQ(1u, store.GetModifiedCount()) << "Set marks the slot whatever the caller passed";
    EXPECT_TRUE(store.Save(true));
    Strings writes;
    // Reads are passed over, so the comparison below holds just the writes, in their order.
    for (const std::string& c : Calls())
        if (c.find("Set") != std::string::npos)
            writes.push_back(c.substr(0, c.find('(')));
    // The general part goes first, then the secrets, then the enable flags in a single call.
    EXPECT_EQ((Strings{"VyxPstSetDsMipGenUser", "VyxPstSetDsMipSsUserProf", "VyxPstSetDsMipEnableProf"}), writes);
    EXPECT_EQ("0", Control().Get("mip1.enabled"));
    p.uProfile = 1;
    ASSERT_TRUE(store.Get(p));
    EXPECT_TRUE(p.szSessionPwd.IsEmpty()) << "an MN-AAA secret is set";
    EXPECT_EQ(0u, store.GetModifiedCount());

    // The first failed write stops the save; that profile stays modified.
    p.uProfile = 2;
    // A Get followed by a Set without any change is enough to mark a profile as modified.
    store.Get(p);
    store.Set(p);
    p.uProfile = 4;
    store.Get(p);
    store.Set(p);
    // The general part of the profile being saved is still written; its second write fails.
    // Profiles 2 and 4 both stay counted as modified, and the flags are not written because the
    // save did not get that far.
    ASSERT_TRUE(Control().Fail("VyxPstSetDsMipSsUserProf", 1, 1));
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_FALSE(store.Save(true));
    EXPECT_EQ(2u, store.GetModifiedCount());
    EXPECT_EQ(0, CountOf(Calls(), "VyxPstSetDsMipEnableProf"));
    EXPECT_TRUE(Logged("3 Set DsMipSsUserProf failed! (1)"));
}

// What a failed read left unknown is not written back over the modem.
TEST_F(DatMIP, WhatWasNotReadIsNotWritten)
{
    // Profile 1 has a NAI but is disabled, the state that Load(true) repairs by enabling it when
    // the flags are known. Profile 3 is enabled in the modem, so a write of unread flags could be
    // noticed there.
    Fill(1, "one@example.net", "61", false);
    Fill(3, "three@example.net", "62", true);
    // Five failures use up the tries of the flags read. Unlike the SS profile read, this one is
    // repeated for code 1 as well, not just for the busy answer 100.
    ASSERT_TRUE(Control().Fail("VyxPstGetDsMipEnableProf", 1, 5));
    ASSERT_TRUE(Control().ClearLog());
    store.Load(true);
    EXPECT_EQ(5, CountOf(Calls(), "VyxPstGetDsMipEnableProf"));
    EXPECT_TRUE(Logged("3 Get DsMipEnableProf failed (1)!  RETRYING(4)! "));
    // The repair has to hold back too: with the flags unknown, writing them would replace the
    // modem's with guesses.
    EXPECT_EQ(0, CountOf(Calls(), "VyxPstSetDsMipEnableProf"));
    MipProfile p;
    p.uProfile = 1;
    store.Get(p);
    store.Set(p);
    // The modified profile itself is saved and the call succeeds; the flags write that would
    // follow it is left out.
    EXPECT_TRUE(store.Save(true));
    EXPECT_EQ(0, CountOf(Calls(), "VyxPstSetDsMipEnableProf"));
    EXPECT_EQ("1", Control().Get("mip3.enabled"));

    // The profiles are read from 0 upwards, so a single failure falls on profile 0.
    ASSERT_TRUE(Control().Fail("VyxPstGetDsMipGenUser", 1, 1));
    store.Load(false);
    p.uProfile = 0;
    store.Get(p);
    store.Set(p);
    ASSERT_TRUE(Control().ClearLog());
    // Set has marked profile 0 as modified, but its general part was never read. Save reports
    // failure and does not write blanks over the modem's values.
    EXPECT_FALSE(store.Save(false));
    EXPECT_EQ(0, CountOf(Calls(), "VyxPstSetDsMipGenUser")) << "profile 0 was not read";
}

// A modem whose active profile is 0 is looked at twice: as GetActiveProfile reports it without a
// change to the modem, and as Load(true) repairs it.
TEST_F(DatMIP, ActiveProfileZeroAndTheRepairOfLoad)
{
    Fill(1, "one@example.net", "61", false);
    ASSERT_TRUE(Control().Set("mip.activeProfile", "0"));
    store.Load(false);
    // 9 is no valid profile index, so an output left unset would show.
    int index = 9;
    MipProfile p;
    // With true as the last argument, 0 is reported as profile 1 together with that profile's
    // data. With false the modem's 0 is given as it is, and the profile pointer may be NULL.
    EXPECT_TRUE(store.GetActiveProfile(&index, &p, true));
    EXPECT_EQ(1, index);
    EXPECT_EQ("one@example.net", std::string(p.szNai));
    EXPECT_TRUE(store.GetActiveProfile(&index, NULL, false));
    EXPECT_EQ(0, index);

    // Load(true) writes to the modem where Load(false) did not: profile 1 is enabled and made the
    // active one.
    store.Load(true);
    EXPECT_EQ("1", Control().Get("mip1.enabled"));
    EXPECT_EQ("1", Control().Get("mip.activeProfile"));
    EXPECT_TRUE(Logged("0 Enable profile 1 for use"));

    ASSERT_TRUE(Control().Set("mip1.nai", ""));
    ASSERT_TRUE(Control().Set("mip1.enabled", "0"));
    store.Load(true);
    EXPECT_EQ("0", Control().Get("mip1.enabled")) << "no NAI, stays disabled";
}

// Three restores run in a row: the first stops within profile 0, the second between the profiles,
// and the third goes through. Writing starts after the backups of both profiles have been read, so
// a stopped restore leaves the modem as it was.
TEST_F(DatMIP, RestoreFromBackupWritesTheBackupOrStopsAtAFailedRead)
{
    // Two is the lowest count the store accepts, and it keeps the restore to profiles 0 and 1.
    ASSERT_TRUE(Control().Set("mip.numProfiles", "2"));
    ASSERT_TRUE(Control().Set("mipbak1.nai", "factory@example.net"));
    ASSERT_TRUE(Control().Set("mipbak1.aaaSecret", "666163"));
    Fill(1, "user@example.net", "61", true);
    store.Load(false);
    ASSERT_TRUE(Control().Fail("VyxPstGetDsMipSsUserBak", 1, 1));
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_FALSE(store.RestoreFromBackup());
    EXPECT_EQ(0, CountOf(Calls(), "VyxPstSetDsMipGenUser"));
    EXPECT_TRUE(Logged("3 Get DsMipSsUserProfBak failed! (1)"));
    EXPECT_EQ(0u, store.GetModifiedCount()) << "profile 0 was not read whole";

    // The second profile's backup cannot be read: the first stays in the
    // cache, modified and not written.
    ASSERT_TRUE(Control().FailAfter("VyxPstGetDsMipGenUserBak", 1, 1, 1));
    // This NAI lets the test tell the cache from the modem: after the stopped restore the cached
    // profile 0 has it and the modem's does not.
    ASSERT_TRUE(Control().Set("mipbak0.nai", "zero@example.net"));
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_FALSE(store.RestoreFromBackup());
    EXPECT_TRUE(Logged("3 Get DsMipNumGenUserBak failed! (1)"));
    // The first read serves profile 0 and succeeds; the second, for profile 1, fails and ends the
    // restore.
    EXPECT_EQ(2, CountOf(Calls(), "VyxPstGetDsMipGenUserBak"));
    EXPECT_EQ(0, CountOf(Calls(), "VyxPstSetDsMipGenUser"));
    EXPECT_EQ(1u, store.GetModifiedCount());
    MipProfile zero;
    zero.uProfile = 0;
    ASSERT_TRUE(store.Get(zero));
    EXPECT_EQ(1, zero.uModified);
    EXPECT_EQ("zero@example.net", std::string(zero.szNai));
    EXPECT_NE("zero@example.net", Control().Get("mip0.nai"));

    // The failures set above are used up, so this run reads both backups and writes them. The
    // backup is copied, not moved: mipbak1 keeps its NAI.
    EXPECT_TRUE(store.RestoreFromBackup());
    EXPECT_EQ("factory@example.net", Control().Get("mip1.nai"));
    EXPECT_EQ("666163", Control().Get("mip1.aaaSecret"));
    EXPECT_EQ("factory@example.net", Control().Get("mipbak1.nai"));
    EXPECT_EQ("1", Control().Get("mip1.enabled")) << "the flags as cached";
}

TEST_F(DatMIP, ErrorCodesMapToTheirMessages)
{
    struct Case {
        int code, extra;
        bool dmu;
        bool result;
        int message;
    } cases[] = {
        {64, 0, false, true, 1314},   {65, 0, false, true, 1314},  {128, 0, false, true, 1314},
        {129, 0, false, true, 1314},  {66, 0, false, true, 1316},  {68, 0, false, true, 1316},
        {97, 0, false, true, 1316},   {101, 0, false, true, 1316}, {130, 0, false, true, 1316},
        {132, 0, false, true, 1316},  {140, 0, false, true, 1316}, {141, 0, false, true, 1316},
        {67, 0, false, true, 1310},   {69, 0, false, true, 1312},  {70, 0, false, true, 1317},
        {76, 0, false, true, 1317},   {79, 0, false, true, 1317},  {96, 0, false, true, 1317},
        {104, 0, false, true, 1317},  {106, 0, false, true, 1317}, {134, 0, false, true, 1317},
        {135, 0, false, true, 1317},  {137, 0, false, true, 1317}, {139, 0, false, true, 1317},
        {80, 0, false, true, 1313},   {82, 0, false, true, 1313},  {88, 0, false, true, 1313},
        {131, 0, false, true, 1311},  {133, 0, false, true, 1311}, {136, 0, false, true, 1315},
        {801, 0, false, true, 1319},  {1012, 0, false, true, 1318}, {5000, 0, false, true, 1308},
        {89, 0, true, false, 0},      {89, 3, true, true, 1306},   {89, 3, false, false, 0},
        {65535, 0, false, false, 0},  {77, 0, false, false, 0},    {102, 0, true, false, 0},
    };
    // Code 89 depends on the two other inputs: with DMU on, extra 3 gives message 1306 and extra 0
    // gives none; with DMU off, extra 3 gives none either.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(Control().Set("mip.errCode", std::to_string(c.code)));
        ASSERT_TRUE(Control().Set("mip.errExtra", std::to_string(c.extra)));
        store.SetDmu(c.dmu);
        // The nines show whether the call sets its outputs even when it returns false; message
        // must then be 0 and code still the modem's.
        WORD message = 9, code = 9, extra = 9;
        EXPECT_EQ(c.result, store.GetMipErrCode(&message, &code, &extra));
        EXPECT_EQ(c.message, message);
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.dmu ? c.extra : 0, extra) << "without DMU the extra code stays 0";
    }
}

// Secrets of any byte, one longer than the buffer cut to it; none of them
// reaches the log, and the NAI reaches it as literal text.
TEST_F(DatMIP, SecretsKeepTheirBytesAndStayOutOfTheLog)
{
    // A NAI used as a format string would come out with numbers in place of "%d%i". The secret is
    // the bytes 0, "A" and "Z", so code that stops at a zero byte would see it as empty.
    Fill(2, "%d%i@example.net", "00415a", true);
    ASSERT_TRUE(Control().Set("mip2.haSecret", std::string(260, '7') /* hex of 130 "w" */));
    store.Load(false);
    MipProfile p;
    p.uProfile = 2;
    store.Get(p);
    // The length is checked first and ends the test if wrong, so the memcmp below stays within the
    // string.
    ASSERT_EQ(3, p.szMnAaaSsd.GetLength());
    EXPECT_EQ(0, memcmp("\0AZ", (LPCSTR)p.szMnAaaSsd, 3));
    // The 130 bytes are cut to 100. The string is built from the reported length, so extra bytes
    // after the hundredth would be noticed too.
    EXPECT_EQ(std::string(100, 'w'), std::string((LPCSTR)p.szMnHaSsd, p.szMnHaSsd.GetLength()));
    std::string naiLine;
    for (const std::string& l : g_lines)
        if (l.find("MIP profile 2: szNai - ") != std::string::npos)
            naiLine = l;
    EXPECT_EQ("0 MIP profile 2: szNai - %d%i@example.net", naiLine);
    for (const std::string& l : g_lines) {
        // Runs of the two secrets are searched for, not the whole values, so a secret logged in
        // part is found as well.
        EXPECT_EQ(std::string::npos, l.find("www")) << l;
        EXPECT_EQ(std::string::npos, l.find("AZ")) << l;
    }
    // The array is filled to its last byte without a terminating zero, so TextOfBuffer has to stop
    // at the given size; in the next check it has to stop at the zero before it.
    char full[5] = {'a', 'b', 'c', 'd', 'e'};
    EXPECT_STREQ("abcde", TextOfBuffer(full, sizeof full));
    EXPECT_STREQ("ab", TextOfBuffer("ab\0cd", 5));
}

}  // namespace
