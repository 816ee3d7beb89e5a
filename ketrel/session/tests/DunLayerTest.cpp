// The dial-up layer against our rasapi32 and the simulated modem: its
// result codes, the entries it writes, the numbers it dials, dialling and
// hanging up (in the background too), and the liveness test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppData.h"
#include "DialupTestEnv.h"
#include "DunLayer.h"
#include "TickDeadline.h"

using namespace dialuptest;

namespace {

// Uses EXPECT because an ASSERT returns without a value and does not compile in a function that
// returns a record. After a failed read the caller goes on with what the zeroed record holds, and
// the entry's name is in the failure text.
RASENTRY ReadEntry(const char* name)
{
    RASENTRY entry = {};
    entry.dwSize = sizeof entry;
    DWORD size = sizeof entry;
    EXPECT_EQ(0u, RasGetEntryPropertiesA(NULL, name, &entry, &size, NULL, NULL)) << name;
    return entry;
}

class DunLayer : public DialupTest {};

TEST_F(DunLayer, AnswersNotInitialisedUntilItHasADevice)
{
    // SetUp has already given the layer the modem, so the empty name puts it back to having no
    // device.
    DunInit("");
    char name[RAS_MaxEntryName + 1];
    DunEntryFields fields = {};
    int count = 0, state = 0;
    char number[RAS_MaxPhoneNumber + 1];
    // The calls run from top to bottom while the array is filled. The loop below only compares,
    // and its trace gives the index of the call that answered otherwise.
    const int results[] = {
        InitDunConfig(),
        DunEnumEntries(&count),
        DunGetNextEntryName(name),
        DunCreateEntry("A", FALSE, "1", "", "5551234", "", "", ""),
        DunSetEntry("A", FALSE, "1", "", "5551234", "", "", ""),
        DunGetEntry("A", &fields),
        DunDeleteEntry("A"),
        DunEntryUsesModem("A"),
        DunDial("A", FALSE, FALSE, FALSE, "", "", NULL),
    };
    for (size_t i = 0; i < sizeof results / sizeof results[0]; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kDunErrNotInit, results[i]);
    }
    // These two have no result code for a missing device: the liveness test answers -1, its value
    // for not known, and the search answers FALSE.
    EXPECT_EQ(-1, VyxDunIsAlive(&state));
    EXPECT_FALSE(DunFindActiveConnection(name, number, &state));
}

TEST_F(DunLayer, FindsTheModemAmongTheDevices)
{
    EXPECT_EQ(kDunOk, InitDunConfig());
    struct Row {
        const char* setting;
        DWORD value;
        const char* deviceName;
    };
    // More than 40 devices, no device of the modem's name, or a modem
    // without a name (which would match any).
    const Row rows[] = {{"ExtraDevices", 41, NULL}, {NULL, 0, "Other Modem"}, {NULL, 0, ""}};
    for (const Row& row : rows) {
        ResetStandIn("rasapi32");
        if (row.setting)
            SetStandInValue("rasapi32", row.setting, row.value);
        // The test is for NULL and not for an empty text, because the last row's empty device name
        // has to be set.
        if (row.deviceName)
            SetStandInText("rasapi32", "DeviceName", row.deviceName);
        EXPECT_EQ(kDunErrNoModem, InitDunConfig());
    }
}

TEST_F(DunLayer, MapsWhatRasAnswersToItsResults)
{
    ASSERT_EQ(0u, WriteRasEntry("Elsewhere", "**##3", "Other Modem"));
    ASSERT_EQ(0u, WriteRasEntry("Plain", "5551234"));
    // Codes 4 and 0 lie just outside the profiles that DunGetEntry takes; "**##3" in Office is the
    // accepted case beside them.
    ASSERT_EQ(0u, WriteRasEntry("Profile4", "**##4"));
    ASSERT_EQ(0u, WriteRasEntry("Profile0", "**##0"));
    ASSERT_EQ(kDunOk, DunCreateEntry("Office", FALSE, "1", "", "**##3", "", "", ""));
    DunEntryFields fields = {};
    struct Row {
        const char* what;
        int result;
        int expected;
    };
    // The calls are made in this order while the table is built, so Office must exist before it.
    // "OFFICE" is refused as existing, which shows that names are compared without regard to case.
    const Row rows[] = {
        {"create an existing entry", DunCreateEntry("OFFICE", FALSE, "1", "", "**##3", "", "", ""), kDunErrExists},
        {"create a name with ]", DunCreateEntry("a]b", FALSE, "1", "", "**##3", "", "", ""), kDunErrName},
        {"create a name with a line break", DunCreateEntry("a\r\nb", FALSE, "1", "", "1", "", "", ""), kDunErrName},
        {"create with a line break in the number", DunCreateEntry("New", FALSE, "1", "", "1\n[x]", "", "", ""),
         kDunErrRas},
        {"rewrite a missing entry", DunSetEntry("Missing", FALSE, "1", "", "**##3", "", "", ""), kDunErrProps},
        {"another device", DunEntryUsesModem("Elsewhere"), kDunErrNotModem},
        {"an ordinary number", DunGetEntry("Plain", &fields), kDunErrRas},
        {"profile code 4", DunGetEntry("Profile4", &fields), kDunErrRas},
        {"profile code 0", DunGetEntry("Profile0", &fields), kDunErrRas},
        {"a profile code", DunGetEntry("Office", &fields), kDunOk},
        {"delete a name with ]", DunDeleteEntry("a]b"), kDunErrName},
        {"delete a missing entry", DunDeleteEntry("Missing"), kDunErrRas},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.expected, row.result);
    }
    // Refused names never reached the phone book.
    EXPECT_EQ(0u, RasValidateEntryNameA(NULL, "New"));
}

TEST_F(DunLayer, WritesNewEntriesFromTheDefaults)
{
    // Country and area code are left empty to bring out the defaults: the country is read back as
    // 1 and the area code as a single blank.
    ASSERT_EQ(kDunOk, DunCreateEntry("Office", TRUE, "", "", "5550100", "bob", "pw", "CORP"));
    RASENTRY entry = ReadEntry("Office");
    EXPECT_EQ(312u | RASEO_NetworkLogon | RASEO_UseCountryAndAreaCodes, entry.dwfOptions);
    EXPECT_EQ(1u, entry.dwCountryCode);
    EXPECT_EQ(1u, entry.dwCountryID);
    EXPECT_STREQ(" ", entry.szAreaCode);
    EXPECT_STREQ("modem", entry.szDeviceType);
    EXPECT_STREQ(kModemName, entry.szDeviceName);
    EXPECT_EQ((DWORD)RASNP_Ip, entry.dwfNetProtocols);
    EXPECT_EQ("bob", DialParamUser("Office"));

    // A number starting with '#' never dials with country and area codes.
    ASSERT_EQ(kDunOk, DunSetEntry("Office", TRUE, "44", "20", "#777", "bob", "pw", "CORP"));
    entry = ReadEntry("Office");
    EXPECT_EQ(0u, entry.dwfOptions & RASEO_UseCountryAndAreaCodes);
    EXPECT_EQ(44u, entry.dwCountryCode);
    EXPECT_STREQ("#777", entry.szLocalPhoneNumber);
}

TEST_F(DunLayer, KeepsTheCarrierEntriesNumbersInTheModem)
{
    ASSERT_TRUE(Control().Set("zj.switchMode", "0"));
    struct Row {
        const char* name;
        const char* profileCode;
        const char* setup;
    };
    const Row rows[] = {{k1xEntry, "**##1", "zj.cnx1."}, {kQncEntry, "**##2", "zj.cnx2."}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The number is split from the entry: the phone book gets only the profile code, while
        // "#5550100" and the user go to the modem's record of that profile. DunGetEntry joins them
        // again, with the modem's number as the phone number and the profile code as the domain.
        ASSERT_EQ(kDunOk, DunCreateEntry(row.name, FALSE, "1", "", "#5550100", "carl", "pw1", ""));
        EXPECT_STREQ(row.profileCode, ReadEntry(row.name).szLocalPhoneNumber);
        EXPECT_EQ("#5550100", Control().Get(std::string(row.setup) + "dialString"));
        EXPECT_EQ("carl", Control().Get(std::string(row.setup) + "user"));
        DunEntryFields fields = {};
        ASSERT_EQ(kDunOk, DunGetEntry(row.name, &fields));
        EXPECT_STREQ("#5550100", fields.szPhoneNumber);
        EXPECT_STREQ(row.profileCode, fields.szDomain);
        EXPECT_STREQ("carl", fields.szUserName);
    }
}

TEST_F(DunLayer, GivesEveryOutputWhole)
{
    // The longest number the phone book keeps goes to the domain output.
    std::string code = "**##3" + std::string(RAS_MaxPhoneNumber - 5, '#');
    // The phone book gets the longest user name Windows allows, but the modem's record of profile
    // 3 holds 72 characters of its own, and those are what DunGetEntry must give back.
    std::string user(UNLEN, 'u');
    ASSERT_EQ(kDunOk, DunCreateEntry("Long", FALSE, "1", "", code.c_str(), user.c_str(), "pw", ""));
    ASSERT_TRUE(Control().Set("zj.cnx3.user", std::string(72, 'm')));
    // The guard lies directly behind the fields and everything is filled with 0x5A first, so an
    // output written past the end of the record shows up as a changed guard.
    struct Guarded {
        DunEntryFields fields;
        char guard[16];
    } out;
    memset(&out, 0x5A, sizeof out);
    ASSERT_EQ(kDunOk, DunGetEntry("Long", &out.fields));
    EXPECT_EQ(code, out.fields.szDomain);
    EXPECT_EQ(std::string(72, 'm'), out.fields.szUserName);
    EXPECT_EQ(std::string(sizeof out.guard, 0x5A), std::string(out.guard, sizeof out.guard));
}

TEST_F(DunLayer, BuildsTheNumberToDial)
{
    struct Row {
        const char* country;
        const char* area;
        const char* number;
        BOOL prefix1;
        BOOL areaCode;
        const char* dialled;
    };
    // With country 1 the two flags add their parts separately: 1, then 206, then 5551234 gives
    // 12065551234, and a number starting with '#' stays bare. With any other country the flags do
    // not count: 011, 44, 20 and the number are joined even for "#777".
    const Row rows[] = {
        {"1", "206", "5551234", FALSE, FALSE, "5551234"},
        {"1", "206", "5551234", TRUE, TRUE, "12065551234"},
        {"1", "206", "5551234", FALSE, TRUE, "2065551234"},
        {"1", "206", "#777", TRUE, TRUE, "#777"},
        {"44", "20", "5551234", FALSE, FALSE, "01144205551234"},
        {"44", "20", "#777", TRUE, TRUE, "0114420#777"},
    };
    ASSERT_TRUE(Control().Set("zj.switchMode", "0"));
    ASSERT_EQ(kDunOk, DunCreateEntry("Dialled", FALSE, "1", "", "**##3", "", "", ""));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dialled);
        // The number lives in the modem's record of profile 3.
        ASSERT_TRUE(Control().Set("zj.cnx3.dialString", row.number));
        // Only the country and area code change here. The entry keeps its profile code, so the
        // number dialled is the one just put into the modem.
        ASSERT_EQ(kDunOk, DunSetEntry("Dialled", FALSE, row.country, row.area, "**##3", "", "", ""));
        char dialled[RAS_MaxPhoneNumber + 1];
        ASSERT_EQ(kDunOk, DunBuildDialString("Dialled", row.prefix1, row.areaCode, dialled, sizeof dialled));
        EXPECT_STREQ(row.dialled, dialled);
    }
    // The entry still has the last row's values, whose full number is "0114420#777". Six bytes
    // hold five characters and the terminator, and a number cut short still counts as kDunOk.
    char small[6];
    ASSERT_EQ(kDunOk, DunBuildDialString("Dialled", TRUE, TRUE, small, sizeof small));
    EXPECT_EQ(5u, strlen(small));
}

TEST_F(DunLayer, ListsTheModemEntriesNewestFirst)
{
    for (const char* name : {"A", "B", "C"})
        ASSERT_EQ(0u, WriteRasEntry(name, "**##3"));
    // The entry on the other device must not be counted, which is why three are expected from
    // four.
    ASSERT_EQ(0u, WriteRasEntry("D", "**##3", "Other Modem"));
    int count = 0;
    ASSERT_EQ(kDunOk, DunEnumEntries(&count));
    EXPECT_EQ(3, count);
    std::string order;
    char name[RAS_MaxEntryName + 1];
    // Each call takes one name off the list that DunEnumEntries built, so the loop ends when it is
    // used up, and a further call goes on answering that it is empty.
    while (DunGetNextEntryName(name) == kDunOk)
        order += name;
    EXPECT_EQ("CBA", order);
    EXPECT_EQ(kDunErrListEmpty, DunGetNextEntryName(name));

    // Only the carrier's entries, and only those in the phone book.
    g_pAppData->m_prefs.m_user.m_nShowDefaultConns = 1;
    // Both carrier entries are switched on but only the 1x one is written, so a count of 1 shows
    // that the missing one is left out along with A, B and C.
    g_pAppData->m_prefs.m_pri.m_bCreate1x = 1;
    g_pAppData->m_prefs.m_pri.m_bCreateQnc = 1;
    ASSERT_EQ(0u, WriteRasEntry(k1xEntry, "**##1"));
    ASSERT_EQ(kDunOk, DunEnumEntries(&count));
    EXPECT_EQ(1, count);
    ASSERT_EQ(kDunOk, DunGetNextEntryName(name));
    EXPECT_STREQ(k1xEntry, name);
}

class DunDialling : public DialupTest {
protected:
    void SetUp() override
    {
        // Saved before anything in the set-up can fail: TearDown runs even then, and would
        // otherwise put an unset pointer in place of the clock.
        m_pfnTicks = CTickDeadline::s_pfnGetTickCount;
        DialupTest::SetUp();
        ASSERT_EQ(0u, WriteRasEntry("Data", "**##1"));
        DunSetManagerWindow(events.Handle());
    }
    void TearDown() override
    {
        // The real clock comes back first, so that the hang-up in the base TearDown is not timed
        // by a clock that jumps.
        CTickDeadline::s_pfnGetTickCount = m_pfnTicks;
        DialupTest::TearDown();
    }
    // A failed ASSERT in here leaves only this helper; the test that called it goes on.
    void DialAndConnect()
    {
        // Drops the reports of an earlier dial, whose connected state would otherwise satisfy the
        // wait below at once.
        events.Clear();
        ASSERT_EQ(kDunOk, DunDial("Data", FALSE, FALSE, FALSE, "", "", events.Handle()));
        ASSERT_TRUE(events.WaitForDialState(RASCS_Connected, 5000));
    }
    CMessageRecorder events;
    DWORD (*m_pfnTicks)();
};

TEST_F(DunDialling, DialsFollowsAndHangsUpInTheBackground)
{
    DialAndConnect();
    int state = 0;
    EXPECT_EQ(1, VyxDunIsAlive(&state));
    EXPECT_EQ((int)RASCS_Connected, state);
    char address[RAS_MaxIpAddress + 1];
    ASSERT_TRUE(DunGetIpAddress(address));
    EXPECT_STREQ("10.64.0.7", address);

    events.Clear();
    ASSERT_EQ(kDunOk, StartRasDisconnect());
    // One hang-up runs at a time. While the worker is busy a second start is refused, and the
    // liveness test answers -1 instead of guessing; it answers 0 only after the done message.
    EXPECT_EQ(kDunErrProps, StartRasDisconnect());
    EXPECT_EQ(-1, VyxDunIsAlive(&state));
    CMessageRecorder::Message done;
    ASSERT_TRUE(events.WaitForMessage(UM_DUN_DISCONNECT_DONE, 5000, &done));
    EXPECT_EQ(0, (int)done.wParam);
    EXPECT_EQ(0, VyxDunIsAlive(&state));

    // The worker leaves the handle; the next hang-up finds it gone at once.
    EXPECT_EQ(1, DunHangUp());
    events.Clear();
    // By now there is no handle left. The start is still accepted, and the lack of a connection is
    // told only by the result in the done message.
    ASSERT_EQ(kDunOk, StartRasDisconnect());
    ASSERT_TRUE(events.WaitForMessage(UM_DUN_DISCONNECT_DONE, 5000, &done));
    EXPECT_EQ(kDunErrNotInit, (int)done.wParam);
}

TEST_F(DunDialling, DialsAgainOverAConnectionRasNoLongerKnows)
{
    DialAndConnect();
    RASCONN conns[2] = {};
    // RasEnumConnections reads the record size from the first element, so it must be set before
    // the call.
    conns[0].dwSize = sizeof(RASCONN);
    DWORD bytes = sizeof conns, count = 0;
    ASSERT_EQ(0u, RasEnumConnectionsA(conns, &bytes, &count));
    ASSERT_EQ(1u, count);
    // Hanging up through RAS directly goes past the layer, which still holds its handle from the
    // first dial.
    ASSERT_EQ(0u, RasHangUpA(conns[0].hrasconn));
    RASCONNSTATUS status = {};
    status.dwSize = sizeof status;
    // RAS ends a connection some time after RasHangUp returns; the handle is gone once its status
    // can no longer be read. Only then does the second dial meet a handle that RAS does not know.
    ASSERT_TRUE(PumpUntil([&] { return RasGetConnectStatusA(conns[0].hrasconn, &status) != 0; }, 5000));
    DialAndConnect();
}

TEST_F(DunDialling, ReportsAHangUpThatTimedOut)
{
    SetStandInValue("rasapi32", "HangUpHangs", 1);
    DialAndConnect();
    // The clock is changed only once the connection is up, so that just the hang-up's bound is cut
    // short.
    CTickDeadline::s_pfnGetTickCount = FastTicks;
    events.Clear();
    ASSERT_EQ(kDunOk, StartRasDisconnect());
    CMessageRecorder::Message done;
    ASSERT_TRUE(events.WaitForMessage(UM_DUN_DISCONNECT_DONE, 5000, &done));
    EXPECT_EQ(kDunErrTimeout, (int)done.wParam);
    // Dialling first hangs up what is still there, and gives up.
    EXPECT_EQ(kDunErrTimeout, DunDial("Data", FALSE, FALSE, FALSE, "", "", events.Handle()));
    ResetStandIn("rasapi32");
}

// A dial after a hang-up that never ends waits its ten seconds with the
// window answering: what was posted to it is handled during the wait.
TEST_F(DunDialling, ADialWaitsForAStuckHangUpAnsweringTheWindow)
{
    SetStandInValue("rasapi32", "HangUpHangs", 1);
    DialAndConnect();
    events.Clear();
    const UINT kPosted = WM_APP + 7;
    // Nothing in this test handles messages between here and the check below, so the recorder can
    // have seen this one only if DunDial did so during its wait.
    PostMessageA(events.Handle(), kPosted, 7, 0);
    CTickDeadline::s_pfnGetTickCount = FastTicks;
    EXPECT_EQ(kDunErrTimeout, DunDial("Data", FALSE, FALSE, FALSE, "", "", events.Handle()));
    bool bHandled = false;
    for (const CMessageRecorder::Message& message : events.Messages())
        bHandled = bHandled || message.message == kPosted;
    EXPECT_TRUE(bHandled);
    ResetStandIn("rasapi32");
}

TEST_F(DunDialling, TakesOnlyAGoneConnectionAsGone)
{
    int state = 0;
    struct Row {
        const char* what;
        const char* setting;
        DWORD value;
        int expected;
    };
    // Only a lost link may answer 0. An error in reading the status proves nothing about the
    // connection, so it answers -1, even when the error is RASERR_NO_CONNECTION.
    const Row rows[] = {
        {"the link is lost", "DropAfterMs", 100, 0},
        {"RAS refuses the record", "StatusError", RASERR_INVALID_SIZE, -1},
        {"RAS fails otherwise", "StatusError", RASERR_NO_CONNECTION, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ResetStandIn("rasapi32");
        SetStandInValue("rasapi32", row.setting, row.value);
        DialAndConnect();
        // The link drops a little after the dial is up, so the first row has to wait for that
        // report; asked earlier, the layer could still find the connection alive.
        if (row.expected == 0) {
            ASSERT_TRUE(events.WaitForDialState(RASCS_Disconnected, 5000));
        }
        EXPECT_EQ(row.expected, VyxDunIsAlive(&state));
        // The row's setting is taken away before the hang-up, so that the connection can end
        // normally and the next row's dial finds nothing left to hang up.
        ResetStandIn("rasapi32");
        DunHangUp();
    }
}

TEST_F(DunDialling, AdoptsAConnectionThatWasUpBeforeTheProgram)
{
    RASDIALPARAMS params = {};
    params.dwSize = sizeof params;
    lstrcpyA(params.szEntryName, "Data");
    HRASCONN conn = NULL;
    // Dialled through RAS and not through DunDial, so the layer has no handle of its own. RasDial
    // also needs the handle variable to be NULL beforehand.
    ASSERT_EQ(0u, RasDialA(NULL, NULL, &params, RASDIAL_NOTIFIER_HWND, events.Handle(), &conn));
    ASSERT_TRUE(events.WaitForDialState(RASCS_Connected, 5000));
    char name[RAS_MaxEntryName + 1], number[RAS_MaxPhoneNumber + 1];
    int state = 0;
    ASSERT_TRUE(DunFindActiveConnection(name, number, &state));
    EXPECT_STREQ("Data", name);
    // The phone book holds only "**##1" for this entry; the number given back is the one the modem
    // keeps for profile 1.
    EXPECT_EQ(Control().Get("zj.cnx1.dialString"), number);
    EXPECT_EQ((int)RASCS_Connected, state);
    // The search has also taken over the connection: the liveness test now answers for a call that
    // the layer did not dial.
    EXPECT_EQ(1, VyxDunIsAlive(&state));
}

}  // namespace
