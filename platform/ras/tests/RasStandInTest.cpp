// The stand-in rasapi32 against what the program expects of the system's:
// that it is ours that answers, the record sizes it takes, the phone book,
// the dial states in order beside the simulated modem's call, and the
// faults a test can inject.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ModemTestSupport.h"
#include "RasTestSupport.h"
#include "ZjRas.h"

namespace {

// Calls the RAS functions as a program would and compares their return codes, filled records and
// window messages with fixed expectations. Tests that place no call use a plain fixture; the
// dialling ones add a simulated modem and a window that receives the dial events. Both fixtures
// delete the settings key and the phone book first, so each test starts from the defaults and
// writes the entries it needs. Dialling goes on after RasDialA has returned, so those tests pump
// messages until a state, a notification or an invalid handle shows up.
const char kModemName[] = "Corvane ZJ Series Modem";

void CopyText(char* dest, size_t size, const std::string& text)
{
    // lstrcpynA counts the terminator in the size, so text that is too long is cut and the field
    // still ends in a null.
    lstrcpynA(dest, text.c_str(), (int)size);
}

// A modem entry as the program writes one.
DWORD WriteEntry(const std::string& name, const std::string& number)
{
    // The vector zeroes the whole record, so each field not set below goes in as 0 or empty text.
    std::vector<BYTE> buffer(sizeof(RASENTRY));
    RASENTRY* entry = reinterpret_cast<RASENTRY*>(buffer.data());
    entry->dwSize = sizeof(RASENTRY);
    entry->dwCountryID = entry->dwCountryCode = 1;
    CopyText(entry->szLocalPhoneNumber, sizeof entry->szLocalPhoneNumber, number);
    CopyText(entry->szDeviceType, sizeof entry->szDeviceType, "modem");
    CopyText(entry->szDeviceName, sizeof entry->szDeviceName, kModemName);
    entry->dwfNetProtocols = RASNP_Ip;
    return RasSetEntryPropertiesA(NULL, name.c_str(), entry, sizeof(RASENTRY), NULL, 0);
}

// User name, password and domain stay empty; a test that needs them fills them in before the call.
RASDIALPARAMS DialParams(const std::string& name)
{
    RASDIALPARAMS params = {};
    params.dwSize = sizeof params;
    CopyText(params.szEntryName, sizeof params.szEntryName, name);
    return params;
}

DWORD Status(HRASCONN conn, RASCONNSTATUS* status)
{
    *status = {};
    // The size must be set again after the clearing above, because RAS checks it before it looks
    // at the handle.
    status->dwSize = sizeof *status;
    return RasGetConnectStatusA(conn, status);
}

// After a hang-up the connection is gone once its handle is no longer known, so
// RASERR_INVALID_HANDLE is the success here. False means that the handle was still answered when
// the time ran out.
bool WaitGone(HRASCONN conn, DWORD timeoutMs)
{
    RASCONNSTATUS status;
    return PumpUntil([&] { return Status(conn, &status) == RASERR_INVALID_HANDLE; }, timeoutMs);
}

class RasStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings and phone book outlive the process, so what an earlier or aborted run left
        // there has to go before the test starts.
        ResetStandIn("rasapi32");
        RemovePhoneBook();
    }
    void TearDown() override { ResetStandIn("rasapi32"); }
};

TEST_F(RasStandIn, OursAnswersFromTheSystemFolder)
{
    std::string path = LoadedModulePath("rasapi32.dll");
    ASSERT_FALSE(path.empty());
    // Only the folder part is compared, and without regard to case, as Windows paths may differ in
    // case alone.
    EXPECT_EQ(0, lstrcmpiA(SystemFolder().c_str(), path.substr(0, path.find_last_of('\\')).c_str())) << path;
    // Wine's own knows no device at all.
    RASDEVINFO devices[4] = {};
    // RAS reads the record size from the first element only; the array's full size goes in
    // separately through bytes.
    devices[0].dwSize = sizeof(RASDEVINFO);
    DWORD bytes = sizeof devices, count = 0;
    ASSERT_EQ(0u, RasEnumDevicesA(devices, &bytes, &count));
    ASSERT_EQ(1u, count);
    EXPECT_STREQ("modem", devices[0].szDeviceType);
    EXPECT_STREQ(kModemName, devices[0].szDeviceName);
}

TEST_F(RasStandIn, TakesOlderAndNewerRecordSizesAndRefusesShortOnes)
{
    ASSERT_EQ(0u, WriteEntry("Sizes", "5551234"));
    // One row for each record type: two sizes that must be accepted, one that must be refused, and
    // a call that passes the given size in the record.
    struct Row {
        const char* record;
        DWORD older;
        DWORD newer;
        DWORD shorter;
        std::function<DWORD(DWORD)> call;
    };
    std::vector<BYTE> buffer(8192);
    // Clears the buffer and writes the size into its first DWORD, where each of these records
    // keeps dwSize. The clearing keeps one call's results from leaking into the next. The 8192
    // bytes leave room for the largest size tried.
    auto first = [&](DWORD size) {
        std::fill(buffer.begin(), buffer.end(), 0);
        *reinterpret_cast<DWORD*>(buffer.data()) = size;
        return buffer.data();
    };
    const Row rows[] = {
        {"RASDIALPARAMS", sizeof(RASDIALPARAMS), sizeof(RASDIALPARAMS) + 12, sizeof(RASDIALPARAMS) - 4,
         [&](DWORD size) {
             RASDIALPARAMS* params = reinterpret_cast<RASDIALPARAMS*>(first(size));
             // The entry name has to be written after first(), which wipes the buffer.
             CopyText(params->szEntryName, sizeof params->szEntryName, "Sizes");
             BOOL password = FALSE;
             return RasGetEntryDialParamsA(NULL, params, &password);
         }},
        {"RASENTRYNAME", sizeof(RASENTRYNAME), 528, 100,
         [&](DWORD size) {
             DWORD bytes = (DWORD)buffer.size(), count = 0;
             return RasEnumEntriesA(NULL, NULL, reinterpret_cast<RASENTRYNAME*>(first(size)), &bytes, &count);
         }},
        {"RASDEVINFO", sizeof(RASDEVINFO), sizeof(RASDEVINFO) + 8, 100,
         [&](DWORD size) {
             DWORD bytes = (DWORD)buffer.size(), count = 0;
             return RasEnumDevicesA(reinterpret_cast<RASDEVINFO*>(first(size)), &bytes, &count);
         }},
        {"RASCONN", sizeof(RASCONN), sizeof(RASCONN) + 300, 100,
         [&](DWORD size) {
             DWORD bytes = (DWORD)buffer.size(), count = 0;
             return RasEnumConnectionsA(reinterpret_cast<RASCONN*>(first(size)), &bytes, &count);
         }},
        {"RASENTRY", kRasEntrySize2000, sizeof(RASENTRY), 1000,
         [&](DWORD size) {
             DWORD bytes = (DWORD)buffer.size();
             return RasGetEntryPropertiesA(NULL, "Sizes", reinterpret_cast<RASENTRY*>(first(size)), &bytes, NULL,
                                           NULL);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record);
        EXPECT_EQ(0u, row.call(row.older));
        EXPECT_EQ(0u, row.call(row.newer));
        // For RASENTRY this means that 2088 and sizeof(RASENTRY) pass while 1000 is refused,
        // although the buffer itself would be large enough.
        EXPECT_EQ((DWORD)RASERR_INVALID_SIZE, row.call(row.shorter));
    }
    // The connection status is checked before the handle is looked up.
    RASCONNSTATUS status = {};
    status.dwSize = 100;
    // The NULL handle is wrong in both calls. The size error comes first, and only a right size
    // lets the handle error through.
    EXPECT_EQ((DWORD)RASERR_INVALID_SIZE, RasGetConnectStatusA(NULL, &status));
    status.dwSize = sizeof status;
    EXPECT_EQ((DWORD)RASERR_INVALID_HANDLE, RasGetConnectStatusA(NULL, &status));
}

TEST_F(RasStandIn, KeepsEntriesInThePhoneBookAndThePasswordOnlyProtected)
{
    EXPECT_EQ(0u, RasValidateEntryNameA(NULL, "Office"));
    ASSERT_EQ(0u, WriteEntry("Office", "5551234"));
    // Entry names are compared without regard to case, so "OFFICE" collides with the "Office" just
    // written.
    EXPECT_EQ((DWORD)RASERR_ALREADY_EXISTS, RasValidateEntryNameA(NULL, "OFFICE"));
    EXPECT_EQ("5551234", PhoneBookValue("Office", "PhoneNumber"));

    RASDIALPARAMS params = DialParams("Office");
    CopyText(params.szUserName, sizeof params.szUserName, "alice");
    CopyText(params.szPassword, sizeof params.szPassword, "s3cr3t-pw");
    CopyText(params.szDomain, sizeof params.szDomain, "CORP");
    // FALSE asks for the password to be stored with the other parameters; TRUE would remove it.
    ASSERT_EQ(0u, RasSetEntryDialParamsA(NULL, &params, FALSE));

    // The file is read as raw bytes, so the search covers all of its sections and not just one
    // known key.
    std::ifstream file(PhoneBookPath(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::string::npos, text.find("s3cr3t-pw"));

    // A fresh record with only the entry name set shows that the credentials come back from
    // storage, not from the record written above.
    RASDIALPARAMS read = DialParams("Office");
    BOOL hasPassword = FALSE;
    ASSERT_EQ(0u, RasGetEntryDialParamsA(NULL, &read, &hasPassword));
    EXPECT_TRUE(hasPassword);
    EXPECT_STREQ("alice", read.szUserName);
    EXPECT_STREQ("s3cr3t-pw", read.szPassword);
    EXPECT_STREQ("CORP", read.szDomain);

    ASSERT_EQ(0u, RasDeleteEntryA(NULL, "Office"));
    // The name is free again once the entry is deleted, and its dial parameters can no longer be
    // read.
    EXPECT_EQ(0u, RasValidateEntryNameA(NULL, "Office"));
    RASDIALPARAMS gone = DialParams("Office");
    EXPECT_EQ((DWORD)RASERR_CANNOT_FIND_PHONEBOOK_ENTRY, RasGetEntryDialParamsA(NULL, &gone, &hasPassword));
}

TEST_F(RasStandIn, RefusesNamesThatWouldBreakThePhoneBookFile)
{
    // The phone book is an INI-style file in which a name becomes a section header: a "]" would
    // close the header early, and a line break would split it. The empty name, the leading dot and
    // the tab are refused as well.
    const char* names[] = {"", "a]b", "a\r\nb", "line\nbreak", ".hidden", "tab\there"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ((DWORD)RASERR_INVALID_NAME, RasValidateEntryNameA(NULL, name));
        // Writing must refuse the name by itself, since a caller may skip the validation.
        EXPECT_EQ((DWORD)RASERR_INVALID_NAME, WriteEntry(name, "5551234"));
    }
    // A value can break the file too: written as it stands, this number would end its line after
    // 555 and open a section named Evil.
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, WriteEntry("Good", "555\r\n[Evil]"));
}

TEST_F(RasStandIn, AsksForAsMuchRoomAsTheEntriesNeed)
{
    for (const char* name : {"A", "B", "C"})
        ASSERT_EQ(0u, WriteEntry(name, "5551234"));
    RASENTRYNAME one = {};
    one.dwSize = sizeof one;
    // There is room for one record while three entries exist, so the call must fail and report the
    // room needed in bytes.
    DWORD bytes = sizeof one, count = 0;
    ASSERT_EQ((DWORD)RASERR_BUFFER_TOO_SMALL, RasEnumEntriesA(NULL, NULL, &one, &bytes, &count));
    EXPECT_EQ(3 * sizeof(RASENTRYNAME), bytes);
    std::vector<RASENTRYNAME> names(3);
    names[0].dwSize = sizeof(RASENTRYNAME);
    // bytes still holds the size reported by the failed call, which is just what the three records
    // take up. Passing it back shows that the reported size is enough.
    ASSERT_EQ(0u, RasEnumEntriesA(NULL, NULL, names.data(), &bytes, &count));
    ASSERT_EQ(3u, count);
    EXPECT_STREQ("A", names[0].szEntryName);
    EXPECT_STREQ("C", names[2].szEntryName);
}

// Dialling beside a simulated modem whose call notifications are recorded.
class RasDial : public ModemTest {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        ResetStandIn("rasapi32");
        RemovePhoneBook();
        // The port has to be in the environment before the first dial, because ModemPort() looks
        // it up there and falls back to 2103 otherwise.
        SetEnvironmentVariableA("ZJ_MODEM_PORT", std::to_string(modem.Port()).c_str());
        OpenSession();
    }
    void TearDown() override
    {
        ResetStandIn("rasapi32");
        ModemTest::TearDown();
    }

    // Writes the entry and starts dialling it, then returns at once with the handle; the caller
    // waits for the outcome. The checks are EXPECT and not ASSERT because ASSERT cannot be used in
    // a function that returns a value.
    HRASCONN Dial(const std::string& name, const std::string& number)
    {
        EXPECT_EQ(0u, WriteEntry(name, number));
        RASDIALPARAMS params = DialParams(name);
        // RasDial expects the handle to be NULL on entry.
        HRASCONN conn = NULL;
        // With this notifier type the progress arrives as window messages, which are recorded only
        // while the test's thread pumps.
        EXPECT_EQ(0u, RasDialA(NULL, NULL, &params, RASDIAL_NOTIFIER_HWND, events.Handle(), &conn));
        return conn;
    }

    CMessageRecorder events;
};

TEST_F(RasDial, WalksTheDialStatesBesideTheModemsCall)
{
    struct Row {
        const char* number;
        DWORD callBits;
    };
    const Row rows[] = {{"**##1", 0x40}, {"**##2", 0x10}, {"#762", 0x10}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        // Both records must be emptied in each round, or the Connected state and the notification
        // of the round before would satisfy the waits at once.
        events.Clear();
        CNotificationRecorder::Instance().Clear();
        HRASCONN conn = Dial("Data", row.number);
        ASSERT_TRUE(events.WaitForDialState(RASCS_Connected, 5000));
        const std::vector<std::pair<DWORD, DWORD>> expected = {
            {RASCS_OpenPort, 0},      {RASCS_PortOpened, 0},      {RASCS_ConnectDevice, 0},
            {RASCS_DeviceConnected, 0}, {RASCS_AllDevicesConnected, 0}, {RASCS_Authenticate, 0},
            {RASCS_AuthNotify, 0},    {RASCS_AuthProject, 0},     {RASCS_Authenticated, 0},
            {RASCS_Connected, 0}};
        // The whole list is compared, so a missing, repeated or reordered state fails, and so does
        // one that carries an error.
        EXPECT_EQ(expected, events.DialStates());
        Received connected;
        ASSERT_TRUE(CNotificationRecorder::Instance().WaitFor(VYX_NOTIFY_CallConnected, 2000, &connected));
        // Only the row's own bit is tested: with 0x10 expected, a word of 0x50 passes and 0x40
        // fails.
        EXPECT_EQ(row.callBits, connected.words[2] & row.callBits);

        RASPPPIP ip = {};
        ip.dwSize = sizeof ip;
        DWORD bytes = sizeof ip;
        ASSERT_EQ(0u, RasGetProjectionInfoA(conn, RASP_PppIp, &ip, &bytes));
        // No setting was written, so this is the default address from StandInSettings.
        EXPECT_STREQ("10.64.0.7", ip.szIpAddress);

        ASSERT_EQ(0u, RasHangUpA(conn));
        // The old connection must be gone before the next round dials the same entry.
        EXPECT_TRUE(WaitGone(conn, 5000));
        EXPECT_TRUE(CNotificationRecorder::Instance().WaitFor(VYX_NOTIFY_CallDisconnected, 2000));
    }
}

TEST_F(RasDial, InjectedFaultsEndTheCallAsTheyWouldForReal)
{
    // The last state and error that must be seen for one injected value, and whether the modem
    // gets a call at all before the fault strikes.
    struct Row {
        const char* fault;
        DWORD value;
        DWORD lastState;
        DWORD lastError;
        bool modemCalled;
    };
    const Row rows[] = {
        {"DialError", RASERR_PORT_DISCONNECTED, RASCS_ConnectDevice, RASERR_PORT_DISCONNECTED, false},
        {"DialError", RASERR_AUTHENTICATION_FAILURE, RASCS_AuthNotify, RASERR_AUTHENTICATION_FAILURE, true},
        {"DropAfterMs", 200, RASCS_Disconnected, RASERR_PORT_DISCONNECTED, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.fault) + " " + std::to_string(row.value));
        // Without this reset the DialError of the rows before would still be set in the
        // DropAfterMs row, and the call would never come up.
        ResetStandIn("rasapi32");
        SetStandInValue("rasapi32", row.fault, row.value);
        events.Clear();
        CNotificationRecorder::Instance().Clear();
        HRASCONN conn = Dial("Data", "**##1");
        // Waits for an error, not for a certain state: the dropped call first passes through
        // Connected with error 0, and pumping goes on until the loss is reported.
        ASSERT_TRUE(PumpUntil(
            [&] {
                auto states = events.DialStates();
                return !states.empty() && states.back().second != 0;
            },
            5000));
        EXPECT_EQ(std::make_pair(row.lastState, row.lastError), events.DialStates().back());
        RASCONNSTATUS status;
        // A failed or lost connection keeps its handle and its error until it is hung up, which is
        // why RasHangUpA is still needed below.
        ASSERT_EQ(0u, Status(conn, &status));
        EXPECT_EQ(row.lastError, status.dwError);
        if (row.modemCalled)
            EXPECT_TRUE(CNotificationRecorder::Instance().WaitFor(VYX_NOTIFY_CallDisconnected, 2000));
        else
            EXPECT_EQ(0u, CNotificationRecorder::Instance().Count());
        ASSERT_EQ(0u, RasHangUpA(conn));
        EXPECT_TRUE(WaitGone(conn, 5000));
    }
}

TEST_F(RasDial, AHangUpThatNeverCompletesLeavesTheConnectionUp)
{
    SetStandInValue("rasapi32", "HangUpHangs", 1);
    HRASCONN conn = Dial("Data", "**##1");
    ASSERT_TRUE(events.WaitForDialState(RASCS_Connected, 5000));
    // The hang-up reports success even though the connection will stay, so a caller can notice it
    // only by asking for the status.
    ASSERT_EQ(0u, RasHangUpA(conn));
    // The modem's call ends; the connection stays.
    ASSERT_TRUE(CNotificationRecorder::Instance().WaitFor(VYX_NOTIFY_CallDisconnected, 2000));
    RASCONNSTATUS status;
    ASSERT_EQ(0u, Status(conn, &status));
    EXPECT_EQ((DWORD)RASCS_Connected, (DWORD)status.rasconnstate);
    // Removing the setting lets the pending hang-up finish without a second RasHangUpA, so no
    // connection is left for the next test.
    ResetStandIn("rasapi32");
    EXPECT_TRUE(WaitGone(conn, 5000));
}

}  // namespace
