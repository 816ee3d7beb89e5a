// The 9x installer's flows against the prefix's registry and real files,
// with the keys of Windows 98 and of the NT family. The expected values are
// written out here byte by byte, apart from the installer's own tables.
#include "MdmInstaller98.h"
#include "MdmTestRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace mdm;
using namespace mdmtest;

namespace {

// Both paths are relative to HKEY_LOCAL_MACHINE, where the helpers of MdmTestRegistry open them.
// An installed modem has a numbered entry under each, and the first one's Driver value names the
// second.
const char kEnum98[] = "Enum\\Root\\Modem";
const char kDriver98[] = "System\\CurrentControlSet\\Services\\Class\\Modem";

// Keeps the installer's log lines in memory. Has compares whole lines, so an expected text must
// carry its line end and its double blanks exactly as written.
class CaptureLog : public IMdmLog {
public:
    void Write(const std::string& line) override { lines.push_back(line); }
    bool Has(const std::string& line) const {
        for (const std::string& l : lines) {
            if (l == line) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

// The count includes the closing zero, because a REG_SZ value is stored with it: "Modem" becomes
// six bytes. A value stored without its zero would fail the comparison.
std::vector<BYTE> Sz(const char* text) { return std::vector<BYTE>(text, text + strlen(text) + 1); }

// Each test starts with no modem entries and with COM1 and COM2 listed, so the first Install takes
// number 0000 under both keys. The clean-up runs on both sides of a test, so entries left by a run
// that broke off do not shift the numbers.
class MdmInstaller98Test : public testing::Test {
protected:
    void SetUp() override {
        RemoveModemEntries();
        SetSerialPorts({"COM1", "COM2"});
        // ZJModem.inf is looked for in the working folder, so the tests have to be started where
        // it lies.
        m_inf = CurrentFolder() + "ZJModem.inf";
    }
    void TearDown() override { RemoveModemEntries(); }
    // Writes an INF of the given text beside the test and names it.
    std::string WriteInf(const char* name, const std::string& text) {
        std::string path = CurrentFolder() + name;
        // CREATE_ALWAYS replaces the file of an earlier run. The share mode of 0 shuts out every
        // other open, so the handle must be closed before the path goes to Install.
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD put = 0;
        WriteFile(f, text.data(), (DWORD)text.size(), &put, NULL);
        CloseHandle(f);
        return path;
    }
    // Declared before m_98, which is built with it: members are made in this order and destroyed
    // in reverse, so the log outlives the installer.
    CaptureLog m_log;
    CMdmInstaller98 m_98{KeysForVersion(OsWin98), m_log};
    std::string m_inf;
};

TEST_F(MdmInstaller98Test, WritesEveryValueOfBothEntries) {
    // The section has no AddReg line, so nothing from the INF replaces a value of the installer's
    // own table.
    std::string inf = WriteInf("bare.inf", "[vyxkivra]\n");
    ASSERT_EQ(kInstallDone, m_98.Install(inf.c_str(), "COM2"));
    const std::string enumEntry = std::string(kEnum98) + "\\0000";
    const std::string driverEntry = std::string(kDriver98) + "\\0000";
    const char* windir = getenv("windir");
    // Has to stop the test here, as building a std::string from a null pointer is undefined.
    ASSERT_NE(nullptr, windir);
    std::string logging = std::string(windir) + "\\Corvane ZJ Series Modem.log";
    // The key is held by pointer, so enumEntry and driverEntry must stay alive and unchanged until
    // the loop below is done.
    struct Case {
        const std::string* key;
        const char* name;
        DWORD type;
        std::vector<BYTE> data;
    } cases[] = {
        {&enumEntry, "Class", REG_SZ, Sz("Modem")},
        {&enumEntry, "ClassGUID", REG_SZ, Sz("{4D36E96D-E325-11CE-BFC1-08002BE10318}")},
        {&enumEntry, "Mfg", REG_SZ, Sz("Corvane Inc")},
        {&enumEntry, "DeviceDesc", REG_SZ, Sz("Corvane ZJ Series Modem")},
        {&enumEntry, "ConfigFlags", REG_BINARY, {0, 0, 0, 0}},
        {&enumEntry, "FriendlyName", REG_SZ, Sz("Corvane ZJ Series Modem")},
        {&enumEntry, "HardwareID", REG_SZ, Sz("SERENUM\\VYX0001")},
        {&enumEntry, "Driver", REG_SZ, Sz("Modem\\0000")},
        {&enumEntry, "Capabilities", REG_BINARY, {0x14, 0, 0, 0}},
        {&driverEntry, "FriendlyDriver", REG_SZ, Sz("Unimodem.vxd")},
        {&driverEntry, "DevLoader", REG_SZ, Sz("*VCOMM")},
        {&driverEntry, "ConfigDialog", REG_SZ, Sz("modemui.dll")},
        {&driverEntry, "PortSubClass", REG_BINARY, {0x02}},
        {&driverEntry, "EnumPropPages", REG_SZ, Sz("modemui.dll,EnumPropPages")},
        {&driverEntry, "Properties", REG_BINARY,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0x00, 0xc2, 0x01, 0, 0x00, 0xc2, 0x01, 0}},
        {&driverEntry, "Reset", REG_SZ, Sz("ATZ<cr>")},
        {&driverEntry, "DeviceType", REG_BINARY, {0x01}},
        {&driverEntry, "InfPath", REG_SZ, Sz("SERENUM\\VYX0001.INF")},
        {&driverEntry, "InfSection", REG_SZ, Sz("vyxkivra")},
        {&driverEntry, "ProviderName", REG_SZ, Sz("Corvane Inc")},
        {&driverEntry, "DriverDate", REG_SZ, Sz(" 4- 8-2003")},
        {&driverEntry, "DriverDesc", REG_SZ, Sz("Corvane ZJ Series Modem")},
        {&driverEntry, "AttachedTo", REG_SZ, Sz("COM2")},
        {&driverEntry, "Manufacturer", REG_SZ, Sz("Corvane Inc")},
        {&driverEntry, "Model", REG_SZ, Sz("Corvane ZJ Series Modem")},
        {&driverEntry, "LoggingPath", REG_SZ, Sz(logging.c_str())},
        {&driverEntry, "Default", REG_BINARY, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0}},
        {&driverEntry, "DCB", REG_BINARY, {28, 0, 0, 0, 0x00, 0xc2, 0x01, 0x00, 0x15, 0x20, 0, 0, 0, 0, 10, 0,
                                           10, 0, 8, 0, 0, 0x11, 0x13, 0, 0, 0, 0xac, 0x7b}},
    };
    // A value that is missing ends the test at once, while a wrong type or wrong bytes are
    // reported and the loop goes on to the next value. Comparing whole vectors checks the length
    // too: a further zero byte is a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD type = 0;
        std::vector<BYTE> data;
        ASSERT_TRUE(ReadValue(*c.key, c.name, &type, &data));
        EXPECT_EQ(c.type, type);
        EXPECT_EQ(c.data, data);
    }
    // ID is checked for its type and its length of four bytes only; its content is left open.
    DWORD type = 0;
    std::vector<BYTE> id;
    ASSERT_TRUE(ReadValue(driverEntry, "ID", &type, &id));
    EXPECT_EQ((DWORD)REG_BINARY, type);
    EXPECT_EQ(4u, id.size());
}

// The two numbers are searched for independently. With 0000 and 0001 taken among the drivers and
// 0000 among the devices, the modem gets driver 0002 and device 0001, and its Driver value must
// then say 0002, not the device's own number.
TEST_F(MdmInstaller98Test, TakesTheFirstFreeEntryOfEachKey) {
    CreateKey(std::string(kDriver98) + "\\0000");
    CreateKey(std::string(kDriver98) + "\\0001");
    CreateKey(std::string(kEnum98) + "\\0000");
    ASSERT_EQ(kInstallDone, m_98.Install(m_inf.c_str(), "COM1"));
    EXPECT_EQ("Modem\\0002", ReadString(std::string(kEnum98) + "\\0001", "Driver"));
    EXPECT_EQ("COM1", ReadString(std::string(kDriver98) + "\\0002", "AttachedTo"));
    EXPECT_TRUE(m_log.Has("FindDriverOrdNum 2  nDriverOrd 1\n"));
    EXPECT_TRUE(m_log.Has("RegMdmEnum Enum\\Root\\Modem\\0001  \n"));
    EXPECT_TRUE(m_log.Has("RegMdmEnum  Driver Modem\\0002  \n"));
}

TEST_F(MdmInstaller98Test, RefusesAPortTheSystemDoesNotList) {
    EXPECT_EQ(kInstallBadPort, m_98.Install(m_inf.c_str(), "COM5"));
    EXPECT_TRUE(m_log.Has("\nInvalid Port... exiting\n"));
    // A null port gets the same answer as one that is not listed.
    EXPECT_EQ(kInstallBadPort, m_98.Install(m_inf.c_str(), nullptr));
    // These checks stand before the last call of the test, which does install a modem and would
    // fill both keys.
    EXPECT_TRUE(Subkeys(kEnum98).empty());
    EXPECT_TRUE(Subkeys(kDriver98).empty());
    // The port is matched without regard to case.
    EXPECT_EQ(kInstallDone, m_98.Install(m_inf.c_str(), "com2"));
}

// COM1 is listed, so the missing file is the only ground for refusal. That both keys stay empty
// shows that the file is looked for before the first value is written.
TEST_F(MdmInstaller98Test, AMissingInfWritesNothing) {
    std::string missing = CurrentFolder() + "missing.inf";
    EXPECT_EQ(kInstallNoInf, m_98.Install(missing.c_str(), "COM1"));
    EXPECT_TRUE(m_log.Has("Error " + missing + " File not found\n"));
    EXPECT_TRUE(Subkeys(kEnum98).empty());
    EXPECT_TRUE(Subkeys(kDriver98).empty());
}

TEST_F(MdmInstaller98Test, AnUnreadableInfLeavesTheEntriesWritten) {
    // A folder of that name exists, so the answer is not kInstallNoInf, but it cannot be read as a
    // file. The failure therefore comes after the table's values are written, and they are not
    // rolled back: a caller that gets kInstallFailed may find a modem entry in the registry.
    std::string folder = CurrentFolder() + "folder.inf";
    CreateDirectoryA(folder.c_str(), NULL);
    EXPECT_EQ(kInstallFailed, m_98.Install(folder.c_str(), "COM1"));
    EXPECT_EQ("Modem\\0000", ReadString(std::string(kEnum98) + "\\0000", "Driver"));
    EXPECT_EQ("COM1", ReadString(std::string(kDriver98) + "\\0000", "AttachedTo"));
    // Takes away the folder this test made, which RemoveModemEntries does not touch.
    RemoveDirectoryA(folder.c_str());
}

TEST_F(MdmInstaller98Test, AppliesTheHkrLinesOfTheInstallSection) {
    // The text covers the forms the parser must tell apart: two sections in one AddReg line, a
    // comment after a value, a doubled percent sign, an empty flags field, a comma inside a quoted
    // name and hex bytes with and without 0x. The HKLM line must be skipped, and the line with
    // flag 2 ends the work.
    std::string inf = WriteInf("addreg.inf",
                               "[vyxkivra]\r\n"
                               "AddReg = First, Second\r\n"
                               "[First]\r\n"
                               "HKR,,DriverDesc,0,\"Other Name\" ; replaces the table's\r\n"
                               "HKLM,Software\\ZJModemTest,Leak,0,\"x\"\r\n"
                               "HKR,Init,1,,\"AT%%V<cr>\"\r\n"
                               "[Second]\r\n"
                               "HKR,Responses,\"<cr>OK,1\",1,0x00,01,FF\r\n"
                               "HKR,,Stop,2,\"x\"\r\n"
                               "HKR,,After,0,\"x\"\r\n");
    ASSERT_EQ(kInstallDone, m_98.Install(inf.c_str(), "COM1"));
    std::string entry = std::string(kDriver98) + "\\0000";
    // The table writes "Corvane ZJ Series Modem" here first; the INF's text wins because its lines
    // are applied afterwards.
    EXPECT_EQ("Other Name", ReadString(entry, "DriverDesc"));
    // HKR stands for the driver entry, so a line's second field names a subkey below it. The
    // doubled percent sign is stored as a single one.
    EXPECT_EQ("AT%V<cr>", ReadString(entry + "\\Init", "1"));
    DWORD type = 0;
    std::vector<BYTE> data;
    // The quoted name keeps its comma, so "<cr>OK,1" is one field. Flag 1 makes the value binary,
    // and 0x00,01,FF becomes the three bytes 0, 1 and 255.
    ASSERT_TRUE(ReadValue(entry + "\\Responses", "<cr>OK,1", &type, &data));
    EXPECT_EQ((DWORD)REG_BINARY, type);
    EXPECT_EQ((std::vector<BYTE>{0, 1, 0xff}), data);
    // After follows the line with flag 2 and is not written, yet Install still reports
    // kInstallDone and the lines before it keep their effect.
    EXPECT_FALSE(ReadValue(entry, "After", &type, &data));
    EXPECT_FALSE(KeyExists("Software\\ZJModemTest"));
}

TEST_F(MdmInstaller98Test, OurInfGivesTheModemItsCommands) {
    ASSERT_EQ(kInstallDone, m_98.Install(m_inf.c_str(), "COM1"));
    std::string entry = std::string(kDriver98) + "\\0000";
    EXPECT_EQ("Corvane ZJ Series Modem", ReadString(entry, "DriverDesc"));
    EXPECT_EQ("AT<cr>", ReadString(entry + "\\Init", "1"));
    // The value is a lone semicolon, the character that begins a comment in an INF when it is not
    // quoted.
    EXPECT_EQ(";", ReadString(entry + "\\Settings", "DialSuffix"));
}

TEST_F(MdmInstaller98Test, UninstallRemovesBothEntries) {
    ASSERT_EQ(kInstallDone, m_98.Install(m_inf.c_str(), "COM1"));
    ASSERT_EQ(kInstallDone, m_98.Install(m_inf.c_str(), "COM2"));
    // With false the call only counts, so both modems are still there for the next one.
    EXPECT_EQ(2, m_98.FindAndRemove("SERENUM\\VYX0001", false));
    // With true it stops after the first match and returns 1, although two modems match. Removing
    // all of them takes repeated calls until the result is 0, as the last calls of this test do.
    EXPECT_EQ(1, m_98.FindAndRemove("SERENUM\\VYX0001", true));
    // The first one went, with the subkeys its INF gave the driver entry.
    EXPECT_EQ((std::vector<std::string>{"0001"}), Subkeys(kEnum98));
    // The second modem keeps its number 0001; the entries are not renumbered to close the gap.
    EXPECT_EQ((std::vector<std::string>{"0001"}), Subkeys(kDriver98));
    EXPECT_TRUE(m_log.Has("Found! [0000]\n"));
    EXPECT_TRUE(m_log.Has("szModem Modem\\0000\n"));
    EXPECT_TRUE(m_log.Has("IsModemInstalledAndRemove return code 1\n"));
    EXPECT_EQ(1, m_98.FindAndRemove("SERENUM\\VYX0001", true));
    EXPECT_EQ(0, m_98.FindAndRemove("SERENUM\\VYX0001", true));
    EXPECT_TRUE(Subkeys(kDriver98).empty());
}

// The Driver value decides which key gets deleted, so only "Modem", a back-slash and a
// four-character number are accepted. The cases are another class name, no back-slash, a number of
// two digits and a path that goes on after the number. In each the result is 0 and both entries
// stay.
TEST_F(MdmInstaller98Test, UninstallRefusesADriverValueOfAnotherForm) {
    struct Case {
        const char* driver;
        const char* line;
    } cases[] = {
        {"{4D36E96D-E325-11CE-BFC1-08002BE10318}\\0000", "!lstrcmp( szModem,... failed\n"},
        {"Modem0000", "szModem[offset]=='\\'... failed\n"},
        {"Modem\\12", "szModem[offset]=='\\'... failed\n"},
        {"Modem\\0000\\Init", "szModem[offset]=='\\'... failed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        // Clears the entry that the case before left in place, so that this install gets number
        // 0000 again.
        RemoveModemEntries();
        ASSERT_EQ(kInstallDone, m_98.Install(m_inf.c_str(), "COM1"));
        SetString(std::string(kEnum98) + "\\0000", "Driver", c.driver);
        // Three of the cases expect the same line, so one left from an earlier case would let a
        // later one pass.
        m_log.lines.clear();
        EXPECT_EQ(0, m_98.FindAndRemove("SERENUM\\VYX0001", true));
        EXPECT_TRUE(m_log.Has(c.line));
        EXPECT_TRUE(KeyExists(std::string(kEnum98) + "\\0000"));
        // The Init subkey comes from ZJModem.inf. Finding it shows that the driver entry was not
        // even partly deleted.
        EXPECT_TRUE(KeyExists(std::string(kDriver98) + "\\0000\\Init"));
    }
}

TEST_F(MdmInstaller98Test, ALowerCaseIdFindsNothing) {
    ASSERT_EQ(kInstallDone, m_98.Install(m_inf.c_str(), "COM1"));
    // This makes entry 0007 with a HardwareID and no Driver value. Counting needs no more than the
    // id, and the gap between 0000 and 0007 does not end the search.
    SetString(std::string(kEnum98) + "\\0007", "HardwareID", "serenum\\abc0001");
    // Only the stored id is upper-cased, the argument is not. An argument in lower case therefore
    // matches nothing, even where the stored text is the same letter for letter.
    EXPECT_EQ(0, m_98.FindAndRemove("serenum\\vyx0001", false));
    EXPECT_EQ(0, m_98.FindAndRemove("serenum\\vyx0001", true));
    EXPECT_EQ(1, m_98.FindAndRemove("SERENUM\\VYX0001", false));
    // A stored id in lower case is upper-cased before the comparison.
    EXPECT_EQ(1, m_98.FindAndRemove("SERENUM\\ABC0001", false));
    // No id: every entry that has one.
    EXPECT_EQ(2, m_98.FindAndRemove(nullptr, false));
    EXPECT_TRUE(m_log.Has("IsModemInstalledAndRemove hardwareID not set removeDevice non\n"));
}

TEST_F(MdmInstaller98Test, ListsTheComPortsOfSerialComm) {
    // Three names pass: the prefix COM counts in either case, LPT1 lacks it, and the name of 303
    // characters is left out as too long. The names come back in their stored spelling and order.
    SetSerialPorts({"COM1", "com3", "LPT1", "COM" + std::string(300, '9'), "COM12"});
    std::vector<std::string> ports;
    EXPECT_EQ(3, m_98.ListComPorts(&ports));
    EXPECT_EQ((std::vector<std::string>{"COM1", "com3", "COM12"}), ports);
    // A missing key gives a count of 0 and a log line with error 2, the system's code for not
    // found. SetUp makes the key again for the next test.
    DeleteKeyTree(HKEY_LOCAL_MACHINE, "Hardware\\DeviceMap\\SerialComm");
    ports.clear();
    EXPECT_EQ(0, m_98.ListComPorts(&ports));
    EXPECT_TRUE(m_log.Has("Could not open the registry key Hardware\\DeviceMap\\SerialComm. error 2"));
}

TEST_F(MdmInstaller98Test, FindsThePortOfTheLastModem) {
    ASSERT_EQ(kInstallDone, m_98.Install(m_inf.c_str(), "COM1"));
    ASSERT_EQ(kInstallDone, m_98.Install(m_inf.c_str(), "COM2"));
    // Entry 0005 has another id and comes last in the list, so the result would change if it were
    // taken for one of our modems.
    SetString(std::string(kEnum98) + "\\0005", "HardwareID", "SERENUM\\ABC0001");
    std::string port;
    // The result is the number of modems whose port was found, and the text is the port of the
    // last: 0000 gives COM1, then 0001 replaces it by COM2.
    EXPECT_EQ(2, m_98.FindModemComPort(&port));
    EXPECT_EQ("COM2", port);
    EXPECT_TRUE(m_log.Has("GetZJModemCOMPort RegOpenKey Enum\\Root\\Modem\\xxxx\n"));
    EXPECT_TRUE(m_log.Has("AttachedTo found COM2 \n"));
    // A port longer than the caller's buffer is promised is not handed out.
    SetString(std::string(kDriver98) + "\\0001", "AttachedTo", std::string(260, 'C'));
    port.clear();
    // Modem 0001 now drops out of the count as well, so the port of 0000 is the last one left.
    EXPECT_EQ(1, m_98.FindModemComPort(&port));
    EXPECT_EQ("COM1", port);
}

TEST_F(MdmInstaller98Test, NtKeysKeepTheModemApartFrom98s) {
    CMdmInstaller98 nt(KeysForVersion(OsNT5), m_log);
    ASSERT_EQ(kInstallDone, nt.Install(m_inf.c_str(), "COM1"));
    EXPECT_EQ("Modem\\0000", ReadString("SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM\\0000", "Driver"));
    EXPECT_EQ("COM1", ReadString("SYSTEM\\CurrentControlSet\\Control\\Class\\Modem\\0000", "AttachedTo"));
    // The modem lies under the NT keys only, so the installer with the 98 keys counts none, while
    // the one with the NT keys finds and removes it.
    EXPECT_EQ(0, m_98.FindAndRemove("SERENUM\\VYX0001", false));
    EXPECT_EQ(1, nt.FindAndRemove("SERENUM\\VYX0001", true));
    EXPECT_FALSE(KeyExists("SYSTEM\\CurrentControlSet\\Control\\Class\\Modem\\0000"));
}

}  // namespace
