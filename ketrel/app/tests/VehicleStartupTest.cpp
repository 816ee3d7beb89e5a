// The vehicle modem's start-up connection and remote logging switches: the
// program's registry keys in the Wine prefix, the start-up block, and what
// reaches a simulated modem through the modem library.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "CarrierReadTest.h"
#include "PrefsRegistry.h"
#include "Utility.h"

using namespace prefsreg;

namespace {

// Zeroing the whole record first also ends the address: strncpy copies at most one byte less than
// the field holds, so the last byte stays 0 however long ip is.
ZjStartupSettings Settings(const char* ip, DWORD remotePort, DWORD localPort)
{
    ZjStartupSettings settings;
    memset(&settings, 0, sizeof settings);
    settings.dwSize = sizeof settings;
    strncpy(settings.szRemoteIp, ip, sizeof settings.szRemoteIp - 1);
    settings.dwRemotePort = remotePort;
    settings.dwLocalPort = localPort;
    return settings;
}

}  // namespace

class VehicleStartupTest : public PrefsRegistryTest {};

TEST_F(VehicleStartupTest, WithoutTheStartupKeyTheCallerKeepsItsOwn)
{
    ZjStartupSettings settings = Settings("1.2.3.4", 1, 2);
    settings.dwSize = 99;
    EXPECT_FALSE(CUtility::LoadStartupConfig(&settings));
    EXPECT_STREQ("1.2.3.4", settings.szRemoteIp);
    EXPECT_EQ(1u, settings.dwRemotePort);
    EXPECT_EQ(2u, settings.dwLocalPort);
    EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, StartupKey(), "Remote Ip")) << "reading creates nothing";
}

TEST_F(VehicleStartupTest, AnEmptyStartupKeyGivesTheDefaults)
{
    ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, StartupKey(), "COM Port", "COM3"));
    ZjStartupSettings settings = Settings("1.2.3.4", 1, 2);
    // 99 is not the size that Settings fills in, so finding it again at the end shows that the
    // load neither set nor cleared dwSize.
    settings.dwSize = 99;
    EXPECT_TRUE(CUtility::LoadStartupConfig(&settings));
    EXPECT_STREQ("10.0.0.1", settings.szRemoteIp);
    EXPECT_EQ(2103u, settings.dwRemotePort);
    EXPECT_EQ(2104u, settings.dwLocalPort);
    EXPECT_EQ(99u, settings.dwSize) << "the record size is the caller's";
}

TEST_F(VehicleStartupTest, StoredValuesAreReadAndLongAddressesCut)
{
    // The stored address has 18 characters. The first 15 come back, which with the ending zero
    // fill the 16 bytes of the field, so the cut falls just before ".77".
    ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, StartupKey(), "Remote Ip", "192.168.100.200.77"));
    ASSERT_TRUE(SetDword(HKEY_LOCAL_MACHINE, StartupKey(), "Remote Port", 5000));
    ASSERT_TRUE(SetDword(HKEY_LOCAL_MACHINE, StartupKey(), "Local Port", 5001));
    ZjStartupSettings settings = Settings("", 0, 0);
    EXPECT_TRUE(CUtility::LoadStartupConfig(&settings));
    EXPECT_STREQ("192.168.100.200", settings.szRemoteIp);
    EXPECT_EQ(5000u, settings.dwRemotePort);
    EXPECT_EQ(5001u, settings.dwLocalPort);
}

TEST_F(VehicleStartupTest, StartupBlockCarriesTheAddressAsBytes)
{
    // Each row gives the text, the four bytes it must become and the text FormatIp makes of them.
    // A part counts up to its first character that is no digit, so "7x" is 7 and "a" is 0. Missing
    // parts are 0, a fifth part is dropped, and a part above 255 keeps its low byte: 300 - 256 =
    // 44.
    const struct {
        const char* ip;
        BYTE bytes[4];
        const char* formatted;
    } rows[] = {
        {"192.168.10.20", {192, 168, 10, 20}, "192.168.10.20"},
        {"10.0.0.1", {10, 0, 0, 1}, "10.0.0.1"},
        {"1.2.3", {1, 2, 3, 0}, "1.2.3.0"},
        {"1.2.3.4.5", {1, 2, 3, 4}, "1.2.3.4"},
        {"300.1.2.3", {44, 1, 2, 3}, "44.1.2.3"},
        {"a.b.c.d", {0, 0, 0, 0}, "0.0.0.0"},
        {"7x.8", {7, 8, 0, 0}, "7.8.0.0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ip);
        VYX_ZJ_STARTUP block;
        // Filling the block with 0xCC makes the checks below prove that BuildStartupBlock writes
        // every field itself, the reserved bytes included; on a zeroed block a forgotten one would
        // pass.
        memset(&block, 0xCC, sizeof block);
        CUtility::BuildStartupBlock(&block, Settings(row.ip, 2103, 2104));
        EXPECT_EQ(32u, block.dwSize);
        EXPECT_EQ(2103u, block.dwRemotePort);
        EXPECT_EQ(2104u, block.dwLocalPort);
        EXPECT_EQ(4u, block.dwAddressLength);
        for (BYTE reserved : block.bReserved) {
            EXPECT_EQ(0, reserved);
        }
        EXPECT_EQ(0, memcmp(row.bytes, block.bRemoteIp, 4));

        ZjStartupSettings back = Settings("", 0, 0);
        // The size is cleared so that the 28 expected below can only come from FormatIp: 16 bytes
        // of address and three DWORDs.
        back.dwSize = 0;
        CUtility::FormatIp(&back, block);
        EXPECT_EQ(28u, back.dwSize);
        EXPECT_STREQ(row.formatted, back.szRemoteIp);
        EXPECT_EQ(2103u, back.dwRemotePort);
        EXPECT_EQ(2104u, back.dwLocalPort);
    }
}

class VehicleStartupModemTest : public CarrierReadFixture {};

TEST_F(VehicleStartupModemTest, SetStartupConfigStoresAndSends)
{
    Reset();
    // The ports differ from the defaults 2103 and 2104, so neither the registry nor the modem can
    // show the right numbers by falling back on them.
    EXPECT_TRUE(CUtility::SetStartupConfig(Settings("192.168.10.20", 3000, 3001)));
    std::string ip;
    DWORD port = 0;
    EXPECT_TRUE(GetString(HKEY_LOCAL_MACHINE, StartupKey(), "Remote Ip", &ip));
    EXPECT_EQ("192.168.10.20", ip);
    EXPECT_TRUE(GetDword(HKEY_LOCAL_MACHINE, StartupKey(), "Remote Port", &port));
    EXPECT_EQ(3000u, port);
    EXPECT_TRUE(GetDword(HKEY_LOCAL_MACHINE, StartupKey(), "Local Port", &port));
    EXPECT_EQ(3001u, port);
    EXPECT_EQ("192.168.10.20", Modem().Get("zj.startup.remoteIp"));
    EXPECT_EQ("3000", Modem().Get("zj.startup.remotePort"));
    EXPECT_EQ("3001", Modem().Get("zj.startup.localPort"));

    // With the modem call made to fail, SetStartupConfig answers FALSE, but the new address is in
    // the registry already. A caller must not take FALSE to mean that nothing was stored.
    ASSERT_TRUE(FailModem("VyxSetZjStartupCfg", 3));
    EXPECT_FALSE(CUtility::SetStartupConfig(Settings("10.1.1.1", 1, 2)));
    EXPECT_TRUE(GetString(HKEY_LOCAL_MACHINE, StartupKey(), "Remote Ip", &ip));
    EXPECT_EQ("10.1.1.1", ip) << "the registry is written first";
}

TEST_F(VehicleStartupModemTest, RemoteLoggingOnlyWhenAskedFor)
{
    // A missing value and a stored 0 both mean no logging, while any other number switches it on;
    // 5 stands for those beyond the usual 1.
    const struct {
        const char* name;
        bool stored;
        DWORD value;
        bool called;
    } rows[] = {
        {"missing", false, 0, false},
        {"0", true, 0, false},
        {"1", true, 1, true},
        {"5", true, 5, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Reset();
        // Address and port are stored for every row, so only "Log at Startup" decides whether the
        // library is called. The address has 19 characters, and the modem must receive the first
        // 15, "192.168.1.50.12".
        ASSERT_TRUE(SetString(HKEY_CURRENT_USER, LoggingKey(), "Remote Ip", "192.168.1.50.123456"));
        ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, LoggingKey(), "Remote Port", 9999));
        if (row.stored) {
            ASSERT_TRUE(SetDword(HKEY_CURRENT_USER, LoggingKey(), "Log at Startup", row.value));
        }
        // The log is emptied after the setup and just before the call under test, so a line found
        // below comes from ApplyLogAtStartup and not from Reset.
        ASSERT_TRUE(Modem().ClearLog());
        CUtility::ApplyLogAtStartup();
        bool called = false;
        for (const std::string& line : Modem().Log())
            called = called || line.find("VyxEnableRemoteLogging") != std::string::npos;
        EXPECT_EQ(row.called, called);
        if (row.called) {
            EXPECT_EQ("192.168.1.50.12", Modem().Get("log.remoteIp"));
            EXPECT_EQ("9999", Modem().Get("log.remotePort"));
            // The modem sees a plain on state: the row that stores 5 must give "1" as well.
            EXPECT_EQ("1", Modem().Get("log.remoteOn"));
        }
    }
}

TEST_F(VehicleStartupModemTest, RemoteLoggingWithoutAListener)
{
    Reset();
    // Switching logging off must clear the listener too: the modem ends up with an empty address
    // and port 0, not with the last ones used.
    CUtility::SetRemoteLogging(FALSE);
    EXPECT_EQ("", Modem().Get("log.remoteIp"));
    EXPECT_EQ("0", Modem().Get("log.remotePort"));
    EXPECT_EQ("0", Modem().Get("log.remoteOn"));
}
