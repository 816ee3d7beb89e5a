// The NT installer's decisions on Wine's real SetupAPI, driver installation
// and registry, in the test prefix's device tree. CForcedSetup wraps the
// system to give what Wine cannot: a restart, a failing call, and a last
// error that a successful call leaves standing, as Windows' may.
#include "ModemSetup.h"
#include "NtTestDevices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace mdmnt;
using namespace mdmnttest;

namespace {

// Runs CModemSetupNt against a real device tree and checks three things: the code returned, the
// devices and registry values left behind, and the lines logged. The fixture gives each test a
// clean tree with COM3 as its one port and an open, empty log. Calls go from m_setup through
// m_api, a CForcedSetup that passes them on unless a test has set one of its switches. Its
// counters show how often a device was created or a driver updated, so a test can also prove that
// a step was not reached.
const char kId[] = "SERENUM\\VYX0001";
const char kModemClass[] = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}";

// Sits between the installer and the system. Each switch is read at the time of the call, so a
// test can change it between two installs on the same object. With the switches at their defaults
// every override gives the system's own answer; CreateDeviceInfo only counts.
class CForcedSetup : public CNtSetupSystem {
public:
    bool restart = false;
    int restartOn = 0;   // only the n-th driver update needs a restart
    int failUpdate = 0;  // the n-th driver update fails (1 the first)
    // Last error left by the forced update failure; 0 imitates a call that fails without giving a
    // reason.
    DWORD updateError = ERROR_GEN_FAILURE;
    bool failDeviceList = false;
    bool failIdRead = false;
    // Successful calls leave ERROR_INSUFFICIENT_BUFFER behind, so code that looks at the last
    // error without first checking the result goes wrong.
    bool staleError = false;
    int updates = 0;
    int creates = 0;

    HDEVINFO GetClassDevs(const GUID* classGuid, DWORD flags) override {
        // Only a search over all classes fails; a list asked for by class GUID, such as one of the
        // Ports class, still works.
        if (failDeviceList && !classGuid) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        return CNtSetupSystem::GetClassDevs(classGuid, flags);
    }
    BOOL EnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* dev) override {
        BOOL ok = CNtSetupSystem::EnumDeviceInfo(set, index, dev);
        if (ok && staleError) SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return ok;
    }
    BOOL GetDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* dev, DWORD property, BYTE* buffer, DWORD size,
                                   DWORD* needed) override {
        if (failIdRead) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return FALSE;
        }
        BOOL ok = CNtSetupSystem::GetDeviceRegistryProperty(set, dev, property, buffer, size, needed);
        if (ok && staleError) SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return ok;
    }
    BOOL CreateDeviceInfo(HDEVINFO set, const char* name, const GUID* classGuid, DWORD flags,
                          SP_DEVINFO_DATA* dev) override {
        ++creates;
        return CNtSetupSystem::CreateDeviceInfo(set, name, classGuid, flags, dev);
    }
    BOOL CallClassInstaller(DI_FUNCTION function, HDEVINFO set, SP_DEVINFO_DATA* dev) override {
        BOOL ok = CNtSetupSystem::CallClassInstaller(function, set, dev);
        if (ok && staleError) SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return ok;
    }
    BOOL UpdateDriver(const char* hardwareId, const char* infPath, DWORD flags, BOOL* restartNeeded) override {
        // Counted before the comparison, so the first update is 1 and a failUpdate of 0 never
        // matches. A forced failure counts as well, but never reaches the system.
        if (++updates == failUpdate) {
            SetLastError(updateError);
            return FALSE;
        }
        BOOL ok = CNtSetupSystem::UpdateDriver(hardwareId, infPath, flags, restartNeeded);
        // Only ever adds a restart; one that the system itself asks for is left standing.
        if (ok && (restart || updates == restartOn)) *restartNeeded = TRUE;
        return ok;
    }
};

class ModemSetupNtTest : public testing::Test {
protected:
    void SetUp() override {
        RemoveTestDevices();
        // The log is opened for appending, so without this the lines of an earlier test would
        // satisfy Logged.
        DeleteFileA("ModemInstall.txt");
        m_log.Open();
        m_inf = CurrentFolder() + "ZJModem.inf";
        ASSERT_TRUE(AddPort("COM3"));
    }
    void TearDown() override {
        m_log.Close();
        RemoveTestDevices();
    }
    std::string LogText() {
        // The file is read through a second stream, which sees only what the log's own buffer has
        // already written out.
        m_log.Flush();
        std::ifstream in("ModemInstall.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string out;
        for (char c : text.str()) {
            // The log is a text-mode stream that ends lines with CR LF, and it is read here as
            // binary. Dropping the CR lets the tests look for plain \n.
            if (c != '\r') out += c;
        }
        return out;
    }
    bool Logged(const std::string& text) { return LogText().find(text) != std::string::npos; }

    CForcedSetup m_api;
    CNtLog m_log;
    // Declared after m_api and m_log because members are built in order of declaration and this
    // one is given both.
    CModemSetupNt m_setup{m_api, m_log};
    std::string m_inf;
};

TEST_F(ModemSetupNtTest, AFreshInstallCreatesARootModemOnThePort) {
    ASSERT_EQ(kInstallDone, m_setup.Install(m_inf.c_str(), "COM3", kId));
    std::vector<std::string> devices = DevicesWithId(kId);
    ASSERT_EQ(1u, devices.size());
    // Position 0 means the instance id starts with this text: the device is root-enumerated, with
    // a generated number after the prefix.
    EXPECT_EQ(0u, devices[0].find("ROOT\\MODEM\\")) << devices[0];
    std::string enumEntry = "SYSTEM\\CurrentControlSet\\Enum\\" + devices[0];
    // Where the script tool looks: the root modem entry's first hardware id.
    EXPECT_EQ(kId, ReadString(enumEntry, "HardwareID"));
    // The Driver value holds the class GUID and a number, which together name the driver's key
    // below Control\\Class.
    std::string driver = ReadString(enumEntry, "Driver");
    ASSERT_FALSE(driver.empty());
    std::string driverKey = "SYSTEM\\CurrentControlSet\\Control\\Class\\" + driver;
    EXPECT_EQ("COM3", ReadString(driverKey, "AttachedTo"));
    // Where the connection manager looks for the modem, and what it matches.
    EXPECT_EQ(0u, driverKey.find(std::string(kModemClass) + "\\")) << driverKey;
    EXPECT_EQ("Corvane ZJ Series Modem", ReadString(driverKey, "DriverDesc"));
    EXPECT_FALSE(Logged("Invalid Port"));
    EXPECT_TRUE(Logged("SetupDiGetDeviceInstanceId " + devices[0] + "\n"));
}

TEST_F(ModemSetupNtTest, ThePresentIdOnlyUpdatesItsDriver) {
    ASSERT_EQ(kInstallDone, m_setup.Install(m_inf.c_str(), "COM3", kId));
    // The first install created a device; from zero, the count shows that the second creates none.
    m_api.creates = 0;
    EXPECT_EQ(kInstallDone, m_setup.Install(m_inf.c_str(), "COM3", kId));
    EXPECT_EQ(0, m_api.creates);
    EXPECT_EQ(1u, DevicesWithId(kId).size());
    m_api.restart = true;
    EXPECT_EQ(kInstallRestart, m_setup.Install(m_inf.c_str(), "COM3", kId));
    EXPECT_TRUE(Logged("Driver Installed successfully.\n(Reboot Required)\n"));
    m_api.restart = false;
    // Relative to the updates made so far, so that the very next one fails however many the
    // installs above have used.
    m_api.failUpdate = m_api.updates + 1;
    EXPECT_EQ(kInstallUpdateFailed, m_setup.Install(m_inf.c_str(), "COM3", kId));
    EXPECT_TRUE(Logged("UpdateDriverForPlugAndPlayDevices Error 30 "));
}

TEST_F(ModemSetupNtTest, AMissingInfGives20BeforeAnythingIsCreated) {
    std::string missing = CurrentFolder() + "missing.inf";
    EXPECT_EQ(kInstallNoInf, m_setup.Install(missing.c_str(), "COM3", kId));
    EXPECT_EQ(0, m_api.creates);
    // Neither a device nor a driver update was tried, so the INF is checked before the system is
    // changed.
    EXPECT_EQ(0, m_api.updates);
    EXPECT_TRUE(DevicesWithId(kId).empty());
    EXPECT_TRUE(Logged("Error " + missing + " File not found Error 20 \n"));
}

TEST_F(ModemSetupNtTest, AFailedDriverInstallRemovesTheDeviceAgain) {
    m_api.failUpdate = 1;
    EXPECT_EQ(kInstallRootFailed, m_setup.Install(m_inf.c_str(), "COM3", kId));
    // The device was created once and is gone again below, so the empty list comes from cleaning
    // up and not from a creation that never happened.
    EXPECT_EQ(1, m_api.creates);
    EXPECT_TRUE(DevicesWithId(kId).empty());
    EXPECT_TRUE(Logged("UpdateDriverForPlugAndPlayDevices FAILURE: ")) << LogText();
    EXPECT_TRUE(Logged("InstallEnumRootModem Error 50 "));
}

TEST_F(ModemSetupNtTest, AFailedDriverUpdateWithoutAnErrorStillFails) {
    m_api.failUpdate = 1;
    m_api.updateError = 0;
    BOOL restart = FALSE;
    // The update returns FALSE while the last error is 0. Passing that 0 on would look like
    // success, so a nonzero code has to come back.
    EXPECT_EQ((DWORD)ERROR_NO_SUCH_DEVINST, m_setup.InstallRootModem(kId, m_inf.c_str(), "COM3", &restart));
    EXPECT_TRUE(DevicesWithId(kId).empty());
}

TEST_F(ModemSetupNtTest, AnInfWithoutTheModelLeavesNoDevice) {
    // Wine's driver update reports success here but installs no driver.
    std::string inf = CurrentFolder() + "nomodel.inf";
    EXPECT_EQ(kInstallRootFailed, m_setup.Install(inf.c_str(), "COM3", kId));
    EXPECT_EQ(1, m_api.creates);
    EXPECT_TRUE(DevicesWithId(kId).empty());
    // Error 2 is ERROR_FILE_NOT_FOUND, the registry's answer for a value that does not exist. The
    // missing value gives the failure away, since the update itself reported success.
    EXPECT_TRUE(Logged("RegQueryValueEx error 2\n")) << LogText();
    EXPECT_TRUE(Logged("InstallEnumRootModem Error 50 "));
}

TEST_F(ModemSetupNtTest, ARestartNeededByTheFirstUpdateOfANewDevice) {
    // A new device gets two updates and only the first asks for a restart, so the second must not
    // wipe that request out.
    m_api.restartOn = 1;
    EXPECT_EQ(kInstallRestart, m_setup.Install(m_inf.c_str(), "COM3", kId));
    EXPECT_TRUE(Logged("Driver Installed successfully.\n(Reboot Required)\n"));
}

TEST_F(ModemSetupNtTest, TheSecondDriverUpdateFailing) {
    m_api.failUpdate = 2;
    // The first update, made while the device is being created, succeeds; the second is the one
    // that fails. That gives 60, where a failure of the first gives 50.
    EXPECT_EQ(kInstallRootUpdateFailed, m_setup.Install(m_inf.c_str(), "COM3", kId));
    EXPECT_TRUE(Logged("before recalling UpdateDriverForPlugAndPlayDevices\nUpdateDriverForPlugAndPlayDevices Error 60 "));
}

TEST_F(ModemSetupNtTest, APortThatIsNotPresentIsLoggedAndTheInstallGoesOn) {
    // Only COM3 exists. Error 10 appears in the log alone: the result is still success, and the
    // port asked for is stored as AttachedTo.
    EXPECT_EQ(kInstallDone, m_setup.Install(m_inf.c_str(), "COM9", kId));
    EXPECT_TRUE(Logged("\nInvalid Port...  Error 10 \n"));
    std::vector<std::string> devices = DevicesWithId(kId);
    ASSERT_EQ(1u, devices.size());
    std::string driver = ReadString("SYSTEM\\CurrentControlSet\\Enum\\" + devices[0], "Driver");
    EXPECT_EQ("COM9", ReadString("SYSTEM\\CurrentControlSet\\Control\\Class\\" + driver, "AttachedTo"));
}

TEST_F(ModemSetupNtTest, ALowerCaseIdFindsNothing) {
    ASSERT_EQ(kInstallDone, m_setup.Install(m_inf.c_str(), "COM3", kId));
    EXPECT_EQ(SearchAbsent, m_setup.FindDeviceById("serenum\\vyx0001", false).outcome);
    EXPECT_FALSE(m_setup.FindDeviceById("serenum\\vyx0001", true).removed);
    // The removal with the lower-case id was asked for too, and the device is still there.
    EXPECT_EQ(1u, DevicesWithId(kId).size());
    EXPECT_EQ(SearchFound, m_setup.FindDeviceById(kId, false).outcome);
}

TEST_F(ModemSetupNtTest, RemovesTheFirstPresentDevice) {
    ASSERT_EQ(kInstallDone, m_setup.Install(m_inf.c_str(), "COM3", kId));
    SearchResult removed = m_setup.FindDeviceById(kId, true);
    EXPECT_EQ(SearchFound, removed.outcome);
    EXPECT_TRUE(removed.removed);
    EXPECT_TRUE(DevicesWithId(kId).empty());
    EXPECT_TRUE(Logged("Found! [SERENUM\\VYX0001]\nDevice removed [SERENUM\\VYX0001]\n"));
    // With the only match removed, a further removal is answered with absent and not with a
    // failure.
    EXPECT_EQ(SearchAbsent, m_setup.FindDeviceById(kId, true).outcome);
}

TEST_F(ModemSetupNtTest, AStaleLastErrorChangesNoAnswer) {
    // Ids longer than the first buffer make the search grow it.
    std::string longIds = std::string("ZJTEST\\") + std::string(120, 'L') + '\0' + "ZJTEST\\SECOND" + '\0' + '\0';
    // The list takes 143 bytes: 127 characters and a zero, 13 characters and a zero, and the zero
    // that ends the list.
    ASSERT_TRUE(AddDeviceWithIds(longIds));
    ASSERT_EQ(kInstallDone, m_setup.Install(m_inf.c_str(), "COM3", kId));
    // Set only now, so the first install runs normally. ERROR_INSUFFICIENT_BUFFER is also what a
    // property read that needs more room reports, so a loop that grows its buffer must go by the
    // call's result.
    m_api.staleError = true;
    EXPECT_EQ(SearchFound, m_setup.FindDeviceById(kId, false).outcome);
    // This id is second in its device's list, behind the long one, so the search has to read the
    // whole list and compare every entry.
    EXPECT_EQ(SearchFound, m_setup.FindDeviceById("ZJTEST\\SECOND", false).outcome);
    EXPECT_EQ(kInstallDone, m_setup.Install(m_inf.c_str(), "COM3", kId));
    SearchResult removed = m_setup.FindDeviceById(kId, true);
    EXPECT_TRUE(removed.removed);
    EXPECT_EQ(SearchAbsent, m_setup.FindDeviceById(kId, false).outcome);
}

TEST_F(ModemSetupNtTest, AFailedSearchGives40WithItsError) {
    m_api.failDeviceList = true;
    EXPECT_EQ(kInstallSearchFailed, m_setup.Install(m_inf.c_str(), "COM3", kId));
    // A search that failed says nothing about whether the device exists, so no new one is created.
    EXPECT_EQ(0, m_api.creates);
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, m_setup.FindDeviceById(kId, false).error);
    EXPECT_TRUE(Logged("GetClassDevs(All Present Devices) FAILURE: "));
    EXPECT_TRUE(Logged("FindExistingDevice Error 40 "));
    m_api.failDeviceList = false;
    // Now the list can be fetched but reading a device's ids fails. That too ends as a failed
    // search with the call's own error, not as an absent device.
    m_api.failIdRead = true;
    SearchResult search = m_setup.FindDeviceById(kId, false);
    EXPECT_EQ(SearchFailed, search.outcome);
    EXPECT_EQ((DWORD)ERROR_NOT_ENOUGH_MEMORY, search.error);
    EXPECT_TRUE(Logged("GetDeviceRegistryProperty FAILURE: "));
}

TEST_F(ModemSetupNtTest, AnIdLongerThan47CharactersIsRefused) {
    // The prefix has 7 characters, so 40 more make 47, the longest id accepted; one more letter
    // makes 48.
    std::string id47 = "ZJTEST\\" + std::string(40, 'A');
    std::string id48 = id47 + "A";
    ASSERT_TRUE(AddDeviceWithIds(id48 + '\0' + '\0'));
    // A device with exactly this id is present, so the refusal is due to the length and not to a
    // missing match.
    EXPECT_EQ(SearchFailed, m_setup.FindDeviceById(id48.c_str(), false).outcome);
    EXPECT_FALSE(m_setup.FindDeviceById(id48.c_str(), true).removed);
    EXPECT_EQ(1u, DevicesWithId(id48.c_str()).size());
    EXPECT_EQ(kInstallSearchFailed, m_setup.Install(m_inf.c_str(), "COM3", id48.c_str()));
    EXPECT_EQ(0, m_api.creates);
    // Cut to 47, the id would have matched this device.
    ASSERT_TRUE(AddDeviceWithIds(id47 + '\0' + '\0'));
    EXPECT_EQ(SearchFound, m_setup.FindDeviceById(id47.c_str(), false).outcome);
}

TEST_F(ModemSetupNtTest, ListsThePresentComPorts) {
    ASSERT_TRUE(AddPort("COM4"));
    ASSERT_TRUE(AddPort("LPT1"));
    std::string list = "before ";
    // LPT1 is in the Ports class as well but is not counted. The names are added behind the text
    // already in the string.
    EXPECT_EQ(2, m_setup.ListComPorts(&list));
    // The order in which the system lists the ports is not fixed, so both are accepted.
    EXPECT_TRUE(list == "before COM3 COM4 " || list == "before COM4 COM3 ") << list;
    // With a name given, only ports of that name are counted, without regard to case; the list may
    // be NULL.
    EXPECT_EQ(1, m_setup.ListComPorts(NULL, "com4"));
    EXPECT_EQ(0, m_setup.ListComPorts(NULL, "COM5"));
}

TEST_F(ModemSetupNtTest, TheLinesOfTheLog) {
    ASSERT_EQ(kInstallDone, m_setup.Install(m_inf.c_str(), "COM3", kId));
    std::string text = LogText();
    std::vector<std::string> lines = {
        "Search for Device ID: [SERENUM\\VYX0001]\n",
        "SetupDiGetDeviceInstanceId ROOT\\MODEM\\",
        "after SetupDiDestroyDeviceInfoList \n",
        "before recalling UpdateDriverForPlugAndPlayDevices\n",
        "Driver Installed successfully.\n",
    };
    size_t at = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        // Each search starts where the last match ended, so the lines have to come in this order.
        // Text between them is allowed, such as the instance number after ROOT\\MODEM\\.
        size_t found = text.find(line, at);
        ASSERT_NE(std::string::npos, found) << text;
        at = found + line.size();
    }
    // The last match ends the file: nothing is logged after the success line.
    EXPECT_EQ(text.size(), at) << text;
}

}  // namespace
