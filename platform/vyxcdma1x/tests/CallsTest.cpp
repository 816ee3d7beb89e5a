// Single calls: the caller's time-out, faults a test injects, and the rule
// that an answer is written at exactly its width, texts never past their
// buffer, and nothing at all when the call fails.
#include "ModemTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

// These tests call the library's exports through an open session and steer the modem's side
// through Control(), which sets its stored values, injects failures, delays or silence, and
// returns its call log. Most fill their variables with marker values first, so that both a missing
// write and an unwanted one show. Injected faults carry a count and wear off, so the calls after
// them behave normally. Each test opens the session before it uses Control().
TEST_F(ModemTest, AnInjectedFailureReachesTheCallerAndWritesNothing)
{
    OpenSession();
    ASSERT_TRUE(Control().Fail("VyxGetCarrierID", 1, 1));
    LONG id = 12345;
    EXPECT_EQ(1u, VyxGetCarrierID(&id, 1000));
    EXPECT_EQ(12345, id);
    EXPECT_EQ(VYX_RC_OK, VyxGetCarrierID(&id, 1000));
    EXPECT_EQ(1, id);

    ASSERT_TRUE(Control().Fail("VyxIsModemReady", VYX_RC_NOT_READY, 2));
    EXPECT_EQ(VYX_RC_NOT_READY, VyxIsModemReady(1000));
    EXPECT_EQ(VYX_RC_NOT_READY, VyxIsModemReady(1000));
    EXPECT_EQ(VYX_RC_OK, VyxIsModemReady(1000));
}

TEST_F(ModemTest, AModemThatDoesNotAnswerCostsTheCallersTimeOut)
{
    OpenSession();
    ASSERT_TRUE(Control().NoAnswer("VyxGetLockStatus", 1));
    WORD state = 9;
    LARGE_INTEGER start = Now();
    // The lower bound leaves 10 ms for timer granularity; the upper one shows that the caller's
    // 400 ms, not some longer fixed wait, ended the call.
    EXPECT_EQ(VYX_RC_TIMEOUT, VyxGetLockStatus(&state, 400));
    double elapsed = Milliseconds(start, Now());
    EXPECT_GE(elapsed, 390.0);
    EXPECT_LT(elapsed, 1500.0);
    EXPECT_EQ(9, state);
}

TEST_F(ModemTest, ALateAnswerCountsWithinTheTimeOutAndIsDroppedAfterIt)
{
    OpenSession();
    ASSERT_TRUE(Control().Delay("VyxGetRoamingStatus", 200, 1));
    DWORD roaming = 7;
    EXPECT_EQ(VYX_RC_OK, VyxGetRoamingStatus(&roaming, 2000));
    EXPECT_EQ(0u, roaming);

    ASSERT_TRUE(Control().Set("radio.roaming", "2"));
    // Held for 400 ms against a time-out of 100, this reply comes about 300 ms after its caller
    // has given up. The next call is held for 600 ms, so it is still waiting then.
    ASSERT_TRUE(Control().Delay("VyxGetRoamingStatus", 400, 1));
    roaming = 7;
    EXPECT_EQ(VYX_RC_TIMEOUT, VyxGetRoamingStatus(&roaming, 100));
    EXPECT_EQ(7u, roaming);
    // The late reply arrives during this call and must not be taken for its own.
    ASSERT_TRUE(Control().Delay("VyxGetServiceIndication", 600, 1));
    DWORD service = 0;
    EXPECT_EQ(VYX_RC_OK, VyxGetServiceIndication(&service, 2000));
    EXPECT_EQ(2u, service);
    // Leaves time for a stray write before the variable is checked once more.
    Sleep(100);
    EXPECT_EQ(7u, roaming) << "the late reply wrote into the timed-out call's variable";
}

namespace {

// Each thread counts in its own record, so no lock is needed; the test reads the counts only after
// all threads have ended.
struct PhonebookCaller {
    int first;  // the entry this caller starts with
    int calls = 0;
    int failed = 0;
    int wrong = 0;
};

DWORD WINAPI ReadPhonebook(void* param)
{
    PhonebookCaller* caller = static_cast<PhonebookCaller*>(param);
    for (int i = 0; i < 200; ++i) {
        // Walks the eight entries in a ring: a caller starting at 5 asks for entry 1 on its fifth
        // call and expects 5550101. Neighbouring callers want different numbers, so a swapped
        // reply shows as wrong.
        int index = (caller->first + i) % 8;
        WORD a, b;
        char number[80], name[80];
        ++caller->calls;
        if (VyxPstGetDialPhonebook((WORD)index, &a, &b, number, sizeof number, name, sizeof name, 5000) !=
            VYX_RC_OK)
            ++caller->failed;
        else if (number != std::to_string(5550100 + index))
            ++caller->wrong;
    }
    return 0;
}

}  // namespace

// Calls from many threads at once share one connection; each must get the
// reply to its own call, never a neighbour's.
TEST_F(ModemTest, CallersOnManyThreadsEachGetTheirOwnReply)
{
    OpenSession();
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(Control().Set("pb" + std::to_string(i) + ".number", std::to_string(5550100 + i)));
    std::vector<PhonebookCaller> callers;
    for (int t = 0; t < 16; ++t)
        callers.push_back(PhonebookCaller{t % 8});
    std::vector<HANDLE> threads;
    // The threads keep pointers into this vector, so it is filled completely before the first one
    // starts; a later push_back could move the elements.
    for (PhonebookCaller& caller : callers) {
        HANDLE thread = CreateThread(nullptr, 0, ReadPhonebook, &caller, 0, nullptr);
        ASSERT_NE(nullptr, thread);
        threads.push_back(thread);
    }
    ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects((DWORD)threads.size(), threads.data(), TRUE, 60000));
    for (HANDLE thread : threads)
        CloseHandle(thread);
    for (size_t t = 0; t < callers.size(); ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(200, callers[t].calls);
        EXPECT_EQ(0, callers[t].failed);
        EXPECT_EQ(0, callers[t].wrong);
    }
}

TEST_F(ModemTest, TextsAreCutToTheirBufferAndAlwaysEnded)
{
    OpenSession();
    ASSERT_TRUE(Control().Set("fw.version", "R1_5_1_1LK_QRNX 2004/01/05"));
    struct Row {
        // The version has 26 characters, so 27 bytes just hold it with its terminator, 26 lose the
        // last digit, and a size of 1 leaves room for the terminator alone.
        DWORD size;
        const char* expected;
    } rows[] = {{64, "R1_5_1_1LK_QRNX 2004/01/05"}, {27, "R1_5_1_1LK_QRNX 2004/01/05"},
                {26, "R1_5_1_1LK_QRNX 2004/01/0"}, {2, "R"}, {1, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        char buffer[80];
        memset(buffer, '#', sizeof buffer);
        ASSERT_EQ(VYX_RC_OK, VyxGetFirmwareVersion(buffer, row.size, 1000));
        EXPECT_STREQ(row.expected, buffer);
        for (DWORD i = row.size; i < sizeof buffer; ++i)
            ASSERT_EQ('#', buffer[i]) << "written past the size at " << i;
    }
    char untouched = '#';
    // With size 0 there is no room even for a terminator, yet the call succeeds and writes
    // nothing.
    EXPECT_EQ(VYX_RC_OK, VyxGetFirmwareVersion(&untouched, 0, 1000));
    EXPECT_EQ('#', untouched);
}

TEST_F(ModemTest, SixteenBitAnswersWriteTwoBytesOnly)
{
    OpenSession();
    // The guard lies directly behind the value, so a four-byte write would overwrite its 0x5555.
    struct {
        WORD value;
        WORD guard;
    } out = {0xAAAA, 0x5555};
    ASSERT_EQ(VYX_RC_OK, VyxPstGetCurrentNam(&out.value, 1000));
    EXPECT_EQ(0, out.value);
    EXPECT_EQ(0x5555, out.guard);

    BYTE record[8];
    memset(record, 0xEE, sizeof record);
    ASSERT_EQ(VYX_RC_OK, VyxGetCurrentBaseStation(record, 1000));
    EXPECT_EQ(6, record[0] | record[1] << 8);
    EXPECT_EQ(0xEE, record[2]) << "only the revision is written";
}

TEST_F(ModemTest, RecordsWithAWrongSizeFieldAreRefusedAndLeftAlone)
{
    OpenSession();
    VYX_ZJ_TEXT92 version;
    memset(&version, 0x11, sizeof version);
    // Any size other than the record's own is refused; the 0x11 filling shows that the text was
    // not touched.
    version.dwSize = 91;
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxGetZjFwVersion(&version, 1000));
    EXPECT_EQ(0x11, (BYTE)version.szText[0]);
    version.dwSize = sizeof version;
    ASSERT_EQ(VYX_RC_OK, VyxGetZjFwVersion(&version, 1000));
    EXPECT_STREQ("ZJV_2_1_7", version.szText);

    VYX_STRUCT_SMS_RetrieveSms message{};
    // The 32-bit layout already takes 244 bytes, so 240 is refused before any call to the modem.
    message.dwSize = 240;
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxRetrieveSMSMessage(&message, 1000));
}

TEST_F(ModemTest, VehicleRecordsRoundTripThroughTheModem)
{
    OpenSession();
    VYX_ZJ_STARTUP startup{};
    startup.dwSize = sizeof startup;
    ASSERT_EQ(VYX_RC_OK, VyxGetZjStartupCfg(&startup, 3000));
    EXPECT_EQ(2103u, startup.dwRemotePort);
    EXPECT_EQ(10, startup.bRemoteIp[0]);
    startup.bRemoteIp[0] = 192;
    ASSERT_EQ(VYX_RC_OK, VyxSetZjStartupCfg(startup, 3000));
    // Only the first byte was changed, from 10 to 192. Reading the modem's own setting proves that
    // the record arrived, which a second library call could not show by itself.
    EXPECT_EQ("192.0.0.1", Control().Get("zj.startup.remoteIp"));

    VYX_STRUCT_ZjVestaCnxSetup setup{};
    setup.dwSize = sizeof setup;
    setup.dwSetup = 2;
    strcpy(setup.szName, "Quick");
    strcpy(setup.szUser, "pap@example.net");
    ASSERT_EQ(VYX_RC_OK, VyxSetZjVestaCnxSetup(setup, 2000));
    VYX_STRUCT_ZjVestaCnxSetup back{};
    back.dwSize = sizeof back;
    // The setup number goes in with the record and must match the one written above.
    back.dwSetup = 2;
    ASSERT_EQ(VYX_RC_OK, VyxGetZjVestaCnxSetup(&back, 2000));
    EXPECT_STREQ("pap@example.net", back.szUser);
    EXPECT_STREQ("Quick", back.szName);

    VYX_ZJ_CONNECT request = {sizeof(VYX_ZJ_CONNECT), 1, 0};
    EXPECT_EQ(VYX_RC_OK, VyxZjConnect(request, 1000));
    request.dwSize = 16;
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxZjConnect(request, 1000));
}

TEST_F(ModemTest, TheCallLogShowsWhatTheProgramCalled)
{
    OpenSession();
    // Clears what opening the session may have logged, so that exactly one entry is expected
    // below.
    ASSERT_TRUE(Control().ClearLog());
    ASSERT_EQ(VYX_RC_OK, VyxPstSetSipUserId("me@example.net", 3000));
    std::vector<std::string> log = Control().Log();
    ASSERT_EQ(1u, log.size());
    EXPECT_NE(std::string::npos, log[0].find("VyxPstSetSipUserId(\"me@example.net\"; t=3000) -> 0"))
        << log[0];
}

// A NAM's home-system table goes out by value and comes back by address,
// 80 bytes each way; the call log shows the NAM index and the table.
TEST_F(ModemTest, HomeSidNidTableTravelsWholeBothWays)
{
    OpenSession();
    VYX_SIDNID_TABLE table = {};
    // 32767 and 65535 are stored low byte first as ff 7f ff ff, the start of the table in the log.
    // The last pair is set too, so a table cut short on its way would not compare equal.
    table.pairs[0].wSid = 32767;
    table.pairs[0].wNid = 65535;
    table.pairs[19].wSid = 7;
    ASSERT_EQ(VYX_RC_OK, VyxPstSetHomeSidNid(1, table, 2000));
    VYX_SIDNID_TABLE back;
    memset(&back, 0xCC, sizeof back);
    ASSERT_EQ(VYX_RC_OK, VyxPstGetHomeSidNid(1, &back, 2000));
    EXPECT_EQ(0, memcmp(&table, &back, sizeof table));
    WORD status = 9, errors = 9;
    EXPECT_NE(VYX_RC_OK, VyxPstLock(0, 1, &status, &errors, 1000)) << "no programming session";
    std::vector<std::string> log = Control().Log();
    // The set, the get and the refused lock are the last three entries, so the set is found third
    // from the end whatever was logged before.
    ASSERT_GE(log.size(), 3u);
    EXPECT_NE(std::string::npos, log[log.size() - 3].find("VyxPstSetHomeSidNid(1, ff7fffff"))
        << log[log.size() - 3];
}

// A Mobile IP profile written and read back: the NAI with its own length,
// secrets of any bytes with their lengths, the enable record by value and by
// address; writes leave the factory backup as it was.
TEST_F(ModemTest, MobileIpProfilesRoundTripAndLeaveTheBackupAlone)
{
    OpenSession();
    ASSERT_TRUE(Control().Set("mipbak2.nai", "factory@example.net"));
    ASSERT_TRUE(Control().Set("mipbak2.aaaSecret", "666163"));
    // The zero byte and the line feed would end or spoil a secret handled as text. The array has
    // no terminator, so its length comes from sizeof.
    const char ha[] = {'k', '\0', '\n', 'y'};
    ASSERT_EQ(VYX_RC_OK, VyxPstSetDsMipGenUser(2, 8, "me@x.netIGNORED", 1, 0x1234, 0, 0, 1, 0x0A000001,
                                               0xC0A80001, 0, 4000));
    ASSERT_EQ(VYX_RC_OK, VyxPstSetDsMipSsUserProf(2, sizeof ha, ha, 0, nullptr, 2000));
    // The size field must be 16; 20 on reading and 12 on writing are refused further down.
    VYX_STRUCT_MipEnabled flags = {16, {0, 1, 1, 0, 0, 1}};
    ASSERT_EQ(VYX_RC_OK, VyxPstSetDsMipEnableProf(flags, 2000));

    char nai[100];
    // The starting values differ from the expected answers, so a variable left unwritten fails its
    // check.
    WORD haEna = 9, aaaEna = 9, revTun = 9;
    DWORD haSpi = 0, aaaSpi = 9, home = 0, pri = 0, sec = 9;
    ASSERT_EQ(VYX_RC_OK, VyxPstGetDsMipGenUser(2, sizeof nai, nai, &haEna, &haSpi, &aaaEna, &aaaSpi,
                                               &revTun, &home, &pri, &sec, 4000));
    EXPECT_STREQ("me@x.net", nai);
    EXPECT_EQ(1, haEna);
    EXPECT_EQ(0x1234u, haSpi);
    EXPECT_EQ(0x0A000001u, home);
    EXPECT_EQ(0xC0A80001u, pri);
    EXPECT_EQ(0u, sec);
    char haBack[100], aaaBack[100];
    WORD haLength = 0, aaaLength = 9;
    ASSERT_EQ(VYX_RC_OK, VyxPstGetDsMipSsUserProf(2, haBack, &haLength, 100, aaaBack, &aaaLength, 100, 2000));
    ASSERT_EQ(4, haLength);
    EXPECT_EQ(0, memcmp(ha, haBack, 4));
    EXPECT_EQ(0, aaaLength);
    VYX_STRUCT_MipEnabled back = {16, {9, 9, 9, 9, 9, 9}};
    ASSERT_EQ(VYX_RC_OK, VyxPstGetDsMipEnableProf(&back, 2000));
    EXPECT_EQ(0, memcmp(&flags, &back, sizeof flags));
    back.size = 20;
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxPstGetDsMipEnableProf(&back, 2000));
    flags.size = 12;
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxPstSetDsMipEnableProf(flags, 2000));

    // Reads into the variables that still hold the profile's values, so the factory name and the
    // zero haSpi can only come from this call.
    ASSERT_EQ(VYX_RC_OK, VyxPstGetDsMipGenUserBak(2, sizeof nai, nai, &haEna, &haSpi, &aaaEna, &aaaSpi,
                                                  &revTun, &home, &pri, &sec, 4000));
    EXPECT_STREQ("factory@example.net", nai);
    EXPECT_EQ(0u, haSpi);
    char bakHa[100], bakAaa[100];
    // No HA secret was set in the backup, so the call must still write an empty, ended text over
    // the filling.
    memset(bakHa, 'X', sizeof bakHa);
    ASSERT_EQ(VYX_RC_OK, VyxPstGetDsMipSsUserBak(2, 100, bakHa, 100, bakAaa, 2000));
    EXPECT_STREQ("", bakHa);
    EXPECT_STREQ("fac", bakAaa);
}

// A secret longer than the caller's buffer fills it and no byte more, and
// its full length comes back; answer 100 and a bad profile reach the caller.
TEST_F(ModemTest, MobileIpSecretLongerThanItsBufferIsCutWithItsFullLength)
{
    OpenSession();
    ASSERT_TRUE(Control().Set("mip1.aaaSecret", std::string(240, '4') /* hex of 120 "D" */));
    // The call is told 100 of these 110 bytes; the last ten show whether it writes past its limit.
    char ha[8], aaa[110];
    memset(aaa, 'X', sizeof aaa);
    WORD haLength = 9, aaaLength = 0;
    ASSERT_EQ(VYX_RC_OK, VyxPstGetDsMipSsUserProf(1, ha, &haLength, sizeof ha, aaa, &aaaLength, 100, 2000));
    EXPECT_EQ(0, haLength);
    // The length reports all 120 bytes although 100 were stored, so a caller must compare it with
    // its buffer size before using it. The cut secret fills the buffer with no terminator.
    EXPECT_EQ(120, aaaLength);
    EXPECT_EQ(std::string(100, 'D'), std::string(aaa, 100));
    EXPECT_EQ(std::string(10, 'X'), std::string(aaa + 100, 10));

    ASSERT_TRUE(Control().Fail("VyxPstGetDsMipSsUserProf", 100, 1));
    EXPECT_EQ(100u, VyxPstGetDsMipSsUserProf(1, ha, &haLength, sizeof ha, aaa, &aaaLength, 100, 2000));
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxPstSetDsMipSsUserProf(6, 0, "", 0, "", 2000));
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxPstSetDsMipActiveProf(6, 2000));
}

// The registration settings keep what is written within their ranges; the
// MN authenticator changes at each reset.
TEST_F(ModemTest, MobileIpSettingsAndTheDmuValues)
{
    OpenSession();
    WORD count = 0, index = 9;
    ASSERT_EQ(VYX_RC_OK, VyxPstGetDsMipNumProf(&count, 2000));
    EXPECT_EQ(6, count);
    // Counts of 7 and 1 are refused, while 6 was the value found and 3 is accepted.
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxPstSetDsMipNumProf(7, 2000));
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxPstSetDsMipNumProf(1, 2000));
    ASSERT_EQ(VYX_RC_OK, VyxPstSetDsMipNumProf(3, 2000));
    ASSERT_EQ(VYX_RC_OK, VyxPstGetDsMipNumProf(&count, 2000));
    EXPECT_EQ(3, count);
    ASSERT_EQ(VYX_RC_OK, VyxPstSetDsMipRetryInt(12, 2000));
    // 12 is the largest interval accepted; the read that follows shows that the refused 13 did not
    // replace it.
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxPstSetDsMipRetryInt(13, 2000));
    ASSERT_EQ(VYX_RC_OK, VyxPstGetDsMipRetryInt(&index, 2000));
    EXPECT_EQ(12, index);
    // The largest value a WORD can hold must come back unchanged.
    ASSERT_EQ(VYX_RC_OK, VyxPstSetDsMipRetries(65535, 2000));
    ASSERT_EQ(VYX_RC_OK, VyxPstGetDsMipRetries(&count, 2000));
    EXPECT_EQ(65535, count);
    ASSERT_EQ(VYX_RC_OK, VyxSetDMUPublicKeyIndex(3, 2000));
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxSetDMUPublicKeyIndex(4, 2000));
    DWORD before = 0, after = 0;
    ASSERT_EQ(VYX_RC_OK, VyxGetDMUMnAuth(&before, 2000));
    ASSERT_EQ(VYX_RC_OK, VyxResetDMUMnAuth(1000));
    ASSERT_EQ(VYX_RC_OK, VyxGetDMUMnAuth(&after, 2000));
    EXPECT_NE(before, after);
    // The control side gives the value as decimal text, so the number is converted before they are
    // compared.
    EXPECT_EQ(std::to_string(after), Control().Get("dmu.mnAuth"));
}
