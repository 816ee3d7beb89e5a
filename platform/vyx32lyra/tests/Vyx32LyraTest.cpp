// Vyx32Lyra.dll under Wine against a simulated modem of its own: the open
// block of the script tool, AT commands whose replies stay within the
// tool's buffer, and the device information the tool reads.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ModemDevice.h"
#include "Vyx32Lyra.h"

namespace {

// One entry for each function the header declares, spelled without the underscore and @bytes that
// __stdcall adds on 32-bit x86. A function added to the header is checked here once its name is in
// this list.
const char* const kExportNames[] = {
    "VyxApiOpenEx",  "VyxApiClose",       "VyxRegisterCallback", "VyxEnableZjNotif",
    "VyxGetSwitchMode", "VyxStopNotify",  "VyxAtCmd",            "VyxGetImei",
    "VyxGetSerialNumber", "VyxGetZjFsn",  "VyxGetZjFwVersion",   "VyxGetZjDeviceName",
    "VyxGetFirmwareVersion", "VyxGetLinkoraType",
};

void WINAPI IgnoreNotification(const DWORD*) {}

class Vyx32LyraTest : public ::testing::Test {
protected:
    // Each test starts a modem of its own with a fresh state path, so settings made in one test
    // don't reach the next. If the start fails, GoogleTest skips the test body but still runs
    // TearDown.
    void SetUp() override
    {
        statePath = CModemDevice::NewStatePath("lyra");
        std::string error;
        ASSERT_TRUE(modem.Start(statePath, &error)) << error;
    }
    void TearDown() override
    {
        // The session is closed before its modem goes away. Tests that leave it open rely on this,
        // and closing when nothing is open also returns VYX_RC_OK.
        VyxApiClose();
        // A test may have stopped the modem itself, and a second Stop would report false because
        // its control connection is closed.
        if (modem.IsRunning()) {
            EXPECT_TRUE(modem.Stop());
        }
        CModemDevice::RemoveFiles(statePath);
    }

    // The block the tool builds, aimed at this test's modem.
    VYX_OPEN_BLOCK52 Block(DWORD cnxType = 1) const
    {
        VYX_OPEN_BLOCK52 block{};
        block.dwSize = sizeof block;
        block.dwFixed28 = 28;
        lstrcpyA(block.szRemoteIp, "10.0.0.1");
        // The modem is started on port 0 and reports the port it got, so this is that port and not
        // the 2103 the tool uses.
        block.dwRemotePort = modem.Port();
        block.dwLocalPort = 2104;
        block.dwFixed16 = 16;
        lstrcpyA(block.szComPort, "COM3");
        block.dwBaudRate = 115200;
        block.dwCnxType = cnxType;
        return block;
    }
    // A failed ASSERT here leaves only this helper. The test goes on without a session, so later
    // failures may follow from this one.
    void Open()
    {
        VYX_OPEN_BLOCK52 block = Block();
        ASSERT_EQ(VYX_RC_OK, VyxApiOpenEx(VYX_LYRA_OPEN_KIND, &block));
    }
    // The reply in a buffer of the tool's size, the byte after it a guard.
    std::string At(const std::string& command, DWORD timeout = 1000, VYX_RCODE* rc = nullptr)
    {
        // VyxAtCmd is told no buffer size, so the byte at index 2048 is the only sign of a write
        // past the end.
        buffer.assign(VYX_AT_BUFFER_SIZE + 1, 'G');
        command.copy(&buffer[0], VYX_AT_BUFFER_SIZE - 1);
        // string::copy adds no zero. "AT" gets it at index 2, and a command of 2047 characters or
        // more gets it at index 2047, the last byte of the buffer proper.
        buffer[command.size() < VYX_AT_BUFFER_SIZE ? command.size() : VYX_AT_BUFFER_SIZE - 1] = '\0';
        VYX_RCODE result = VyxAtCmd(&buffer[0], (DWORD)command.size(), timeout);
        if (rc)
            *rc = result;
        EXPECT_EQ('G', buffer[VYX_AT_BUFFER_SIZE]) << "written past the buffer";
        // Converting from c_str() ends the result at the first zero, so the 'G' filling after the
        // reply is left out.
        return buffer.c_str();
    }

    std::string statePath;
    CModemDevice modem;
    std::string buffer;
};

TEST_F(Vyx32LyraTest, ExportsItsFunctionsUnderBareNames)
{
    // GetModuleHandleA finds a loaded DLL but loads none. It works here because the test program
    // imports the library's functions.
    HMODULE library = GetModuleHandleA("Vyx32Lyra.dll");
    ASSERT_NE(nullptr, library);
    for (const char* name : kExportNames) {
        SCOPED_TRACE(name);
        EXPECT_NE(nullptr, GetProcAddress(library, name));
    }
    // What only VyxCdma1x has is not here.
    EXPECT_EQ(nullptr, GetProcAddress(library, "VyxNotify"));
}

TEST_F(Vyx32LyraTest, OpensWithItsOwnKindAndBlockOnly)
{
    VYX_OPEN_BLOCK52 block = Block();
    // The block is valid, so the refusal comes from the kind, 9 instead of 10. In the next call
    // the kind is right and the block is null.
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxApiOpenEx(9, &block));
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxApiOpenEx(VYX_LYRA_OPEN_KIND, nullptr));
    // The serial attempt opens as well as the USB one.
    block = Block(0);
    ASSERT_EQ(VYX_RC_OK, VyxApiOpenEx(VYX_LYRA_OPEN_KIND, &block));
    EXPECT_EQ(VYX_RC_OK, VyxRegisterCallback(IgnoreNotification));
    VYX_ZJ_NOTIFY_GROUP group{};
    group.dwSize = sizeof group;
    group.dwCount = 3;
    group.dwIds[0] = 75;
    group.dwIds[1] = 69;
    group.dwIds[2] = 65;
    EXPECT_EQ(VYX_RC_OK, VyxEnableZjNotif(&group, 9000));
    DWORD mode = 99;
    EXPECT_EQ(VYX_RC_OK, VyxGetSwitchMode(&mode));
    EXPECT_EQ(VYX_RC_OK, VyxStopNotify(12, 3000));
    EXPECT_EQ(VYX_RC_OK, VyxApiClose());
    // The second close has no session left to end and must still succeed.
    EXPECT_EQ(VYX_RC_OK, VyxApiClose());
}

TEST_F(Vyx32LyraTest, NoModemListeningFailsTheOpen)
{
    // The block is built while the modem runs, since Stop sets the device's port back to 0.
    VYX_OPEN_BLOCK52 block = Block();
    ASSERT_TRUE(modem.Stop());
    EXPECT_NE(VYX_RC_OK, VyxApiOpenEx(VYX_LYRA_OPEN_KIND, &block));
}

TEST_F(Vyx32LyraTest, AtCommandReplyReplacesTheCommand)
{
    Open();
    ASSERT_TRUE(modem.Control().Set("zj.model", "ZJTarn"));
    // The order matters: the first three replies carry no echo. ATE1 turns the echo on, so its own
    // reply and the one to "at" begin with the command as it was typed.
    EXPECT_EQ("\r\nOK\r\n", At("AT"));
    EXPECT_EQ("\r\nZJTarn\r\n\r\nOK\r\n", At("AT+GMM"));
    EXPECT_EQ("\r\nERROR\r\n", At("AT+NOPE"));
    EXPECT_EQ("ATE1\r\r\nOK\r\n", At("ATE1"));
    EXPECT_EQ("at\r\r\nOK\r\n", At("at"));
}

TEST_F(Vyx32LyraTest, LongReplyIsCutWithinTheBuffer)
{
    Open();
    EXPECT_EQ("ATE1\r\r\nOK\r\n", At("ATE1"));
    // The modem echoes the longest command the buffer holds and adds ERROR.
    std::string command = "AT" + std::string(VYX_AT_BUFFER_SIZE - 3, 'X');
    // The command is 2 + 2045 = 2047 characters, all that fits before the zero. With the echo on,
    // it fills the buffer by itself, and the ERROR after it is cut off.
    std::string reply = At(command);
    EXPECT_EQ((size_t)VYX_AT_BUFFER_SIZE - 1, reply.size());
    EXPECT_EQ(command, reply.substr(0, command.size()));
}

TEST_F(Vyx32LyraTest, NoReplyLeavesTheBufferEmpty)
{
    // The first half needs the session still closed, so Open comes only after it. rc starts as
    // VYX_RC_OK, which neither call may leave in place.
    VYX_RCODE rc = VYX_RC_OK;
    // A command holding "OK" must not come back as its own reply.
    EXPECT_EQ("", At("AT+BOOK", 1000, &rc));
    EXPECT_EQ(VYX_RC_NO_SESSION, rc);
    Open();
    ASSERT_TRUE(modem.Control().Set("at.fault.command", "AT+BOOK"));
    ASSERT_TRUE(modem.Control().Set("at.fault.kind", "silent"));
    // The silent modem holds the test up for the whole timeout, so it is kept to 300 ms.
    EXPECT_EQ("", At("AT+BOOK", 300, &rc));
    EXPECT_EQ(VYX_RC_TIMEOUT, rc);
}

TEST_F(Vyx32LyraTest, DeviceInformationFromTheModem)
{
    Open();
    // Each setting has a value of its own, so a function reading the wrong one fails. make_pair
    // turns the literals into const char*, giving the entries the one type a braced list needs.
    for (const auto& setting : {std::make_pair("zj.fsn", "FSN0042"), std::make_pair("zj.deviceName", "Fleet 7"),
                                std::make_pair("zj.fwVersion", "R3.0.9"), std::make_pair("fw.version", "M1.2"),
                                std::make_pair("zj.imei", "490154203237518"),
                                std::make_pair("zj.serial", "ZJ04A0099"), std::make_pair("zj.cardType", "8")})
        ASSERT_TRUE(modem.Control().Set(setting.first, setting.second)) << setting.first;

    VYX_ZJ_TEXT20 fsn{sizeof fsn, {0}};
    ASSERT_EQ(VYX_RC_OK, VyxGetZjFsn(&fsn, 3000));
    EXPECT_STREQ("FSN0042", fsn.szText);
    VYX_ZJ_TEXT40 name{sizeof name, {0}};
    ASSERT_EQ(VYX_RC_OK, VyxGetZjDeviceName(&name, 3000));
    EXPECT_STREQ("Fleet 7", name.szText);
    VYX_ZJ_TEXT92 zjFirmware{sizeof zjFirmware, {0}};
    ASSERT_EQ(VYX_RC_OK, VyxGetZjFwVersion(&zjFirmware, 3000));
    EXPECT_STREQ("R3.0.9", zjFirmware.szText);
    char text[1000];
    ASSERT_EQ(VYX_RC_OK, VyxGetFirmwareVersion(text, sizeof text, 3000));
    EXPECT_STREQ("M1.2", text);
    ASSERT_EQ(VYX_RC_OK, VyxGetImei(text, sizeof text, 3000));
    EXPECT_STREQ("490154203237518", text);
    // A small buffer gets what fits and its zero.
    char serial[5] = {'?', '?', '?', '?', '?'};
    // Of "ZJ04A0099", three characters and the zero fill the 4 bytes announced. The array's fifth
    // byte must keep its '?'.
    ASSERT_EQ(VYX_RC_OK, VyxGetSerialNumber(serial, 4, 3000));
    EXPECT_STREQ("ZJ0", serial);
    EXPECT_EQ('?', serial[4]);
    DWORD type = 0;
    ASSERT_EQ(VYX_RC_OK, VyxGetLinkoraType(&type, 3000));
    EXPECT_EQ(8u, type);
    // A record whose size is wrong is refused.
    fsn.dwSize = 16;
    // 16 is the length of the text alone; dwSize counts itself too, 4 + 16 = 20.
    EXPECT_EQ(VYX_RC_BAD_ARGUMENT, VyxGetZjFsn(&fsn, 3000));
}

}  // namespace
