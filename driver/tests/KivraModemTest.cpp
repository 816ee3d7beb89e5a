// The core against the simulated modem's USB end: zjmodem serves the link
// on a Unix socket, zjmodemctl drives the modem as a tester would, and the
// core runs on the native bus with its own threads.
#include "KivraTestSupport.h"
#include "NativeUsbBus.h"
#include "UsbTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kivra;

namespace {

// Polls from the test's thread every 2 ms, because the state it watches is changed by the core's
// own threads or by the modem's process. It comes back only once the condition holds, so the
// result is true whenever there is one.
bool WaitFor(const std::function<bool()>& done)
{
    // No time limit of its own: ctest's ends a test that hangs.
    while (!done())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
}

// zjmodem with its USB link on a socket of its own; ended with the test.
class CModemProcess {
public:
    // Both paths carry the test's process id, so test processes running side by side do not meet.
    // Port 0 leaves the choice of port to the modem, which reports it through the port file.
    // Within one process the paths repeat, so one modem must be gone before the next is made.
    CModemProcess()
    {
        std::string base = "/tmp/kivra-modem-" + std::to_string(getpid());
        m_portFile = base + ".port";
        usbPath = base + ".usb";
        // A port file left from an earlier run would be read below as this modem's port.
        remove(m_portFile.c_str());
        m_pid = fork();
        if (m_pid == 0) {
            execl(ZJ_MODEM_PROGRAM, ZJ_MODEM_PROGRAM, "--port", "0", "--port-file", m_portFile.c_str(),
                  "--usb", usbPath.c_str(), "--quiet", (char*)nullptr);
            // Reached when exec fails. _exit keeps this copy of the test process from running its
            // exit handlers and flushing its buffered output a second time.
            _exit(127);
        }
        // Ends on a readable port or on the child's death. After a death without a port file, port
        // stays 0, which the tests check for before anything else.
        WaitFor([&] {
            std::ifstream in(m_portFile);
            return (bool)(in >> port) || waitpid(m_pid, nullptr, WNOHANG) != 0;
        });
    }
    ~CModemProcess()
    {
        // A failed fork leaves -1 here, and kill with -1 would signal every process this user may
        // signal.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        remove(m_portFile.c_str());
    }

    // zjmodemctl's answer, or "refused: ..." when it did not do it.
    std::string Ctl(const std::string& words)
    {
        // The shell splits the words into arguments, and 2>&1 brings error text into the answer,
        // so that a refusal says why.
        std::string command = std::string(ZJ_MODEM_CTL) + " --port " + std::to_string(port) + " " + words + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string text;
        char buffer[512];
        while (pipe && fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        int status = pipe ? pclose(pipe) : -1;
        // One trailing newline goes, so that an answer compares equal to plain "ok".
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return status == 0 ? text : "refused: " + text;
    }

    int port = 0;
    std::string usbPath;

private:
    pid_t m_pid = -1;
    std::string m_portFile;
};

} // namespace

TEST(KivraModemTest, DataCallCreditAndFlowStopOverTheModemsUsbEnd)
{
    CModemProcess modem;
    ASSERT_NE(modem.port, 0);
    ASSERT_EQ(modem.Ctl("usb config 600"), "ok");
    // Placed before the core connects, so that no credit can arrive ahead of the check that a send
    // is turned away.
    ASSERT_EQ(modem.Ctl("usb hold"), "ok");
    ASSERT_EQ(modem.Ctl("usb address 10.64.7.9 10.64.0.1"), "ok");

    CNativeOs os;
    CRecordingUpper upper;
    int socket = CNativeUsbBus::Connect(modem.usbPath);
    ASSERT_GE(socket, 0);
    CNativeUsbBus bus(socket);
    os.SetBus(&bus);
    CCfgChannel channel(os, upper);
    CUsbTransport usb(os, channel);
    CfgSettings settings = {5, false};
    ASSERT_TRUE(channel.Start(settings));
    channel.SetWriter(&usb);
    ASSERT_EQ(usb.Start(), (u32)NdisStatusSuccess);
    ASSERT_EQ(usb.Configure(), (u32)NdisStatusSuccess);
    EXPECT_EQ(usb.ConfigLength(), 600u);

    // A data call of the modem's own brings the link up with its address.
    ASSERT_EQ(modem.Ctl("event dialup 1x"), "ok");
    upper.WaitMedia(1);
    EXPECT_EQ(upper.Media(), (std::vector<u32>{NdisStatusMediaConnect}));
    EXPECT_EQ(channel.Addresses().client, Ip(10, 64, 7, 9));
    EXPECT_EQ(channel.Addresses().dns[0], Ip(10, 64, 0, 1));
    EXPECT_EQ(channel.DataMode(), 0);

    // Credit held back: nothing may be sent; then three sequences granted.
    const Bytes packet = {0x45, 0, 0, 20, 0, 0, 0, 0, 64, 17, 0, 0, 10, 64, 7, 9, 10, 64, 0, 1};
    EXPECT_EQ(channel.SendData(packet.data(), (u16)packet.size()), (u32)NdisStatusResources);
    ASSERT_EQ(modem.Ctl("usb credit 3"), "ok");
    // The grant crosses the socket and is taken in on another thread, so "ok" alone does not mean
    // that it counts yet. With the limit at 3, the three sends below use it up and the fourth is
    // short of credit again.
    WaitFor([&] { return channel.CreditLimit() == 3; });
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(channel.SendData(packet.data(), (u16)packet.size()), (u32)NdisStatusSuccess) << i;
    EXPECT_EQ(channel.SendData(packet.data(), (u16)packet.size()), (u32)NdisStatusResources);
    WaitFor([&] { return modem.Ctl("usb stats").find("data=3") != std::string::npos; });

    // Flow stop and its end.
    ASSERT_EQ(modem.Ctl("usb flowstop 1"), "ok");
    // One bit is tested, so other reasons to stop that share the value do not disturb the wait.
    WaitFor([&] { return (channel.OtaStop() & OtaStopFlow) != 0; });
    ASSERT_EQ(modem.Ctl("usb flowstop 0"), "ok");
    WaitFor([&] { return (channel.OtaStop() & OtaStopFlow) == 0; });

    // The modem's ping, with flag A, is answered with flag B.
    ASSERT_EQ(modem.Ctl("usb ping a"), "ok");
    // The space after the number keeps pings=1 from matching pings=10.
    WaitFor([&] { return modem.Ctl("usb stats").find("pings=1 ") != std::string::npos; });
    EXPECT_NE(modem.Ctl("usb stats").find("wrongpings=0"), std::string::npos);

    // Signal and card type reports.
    ASSERT_EQ(modem.Ctl("usb signal 20"), "ok");
    ASSERT_EQ(modem.Ctl("usb card 34"), "ok");
    WaitFor([&] { return channel.SignalDbm() == -68 && channel.CardTypeIndex() == (u32)CardEdge; });

    // The call's end takes the link down.
    ASSERT_EQ(modem.Ctl("event hangup"), "ok");
    upper.WaitMedia(2);
    EXPECT_EQ(upper.Media()[1], (u32)NdisStatusMediaDisconnect);
    EXPECT_EQ(channel.DataMode(), -1);

    // The transport stops before the channel it was built on. Both must have stopped before the
    // block count is read, since what they still held would be counted.
    usb.Stop();
    channel.Stop();
    // os is declared before the bus and so outlives it; this leaves it no pointer to a destroyed
    // bus.
    os.SetBus(nullptr);
    EXPECT_EQ(os.LiveBlocks(), 0);
}

TEST(KivraModemTest, UserModeRequestsGetScriptedRepliesAndFaultsAreObeyed)
{
    CModemProcess modem;
    ASSERT_NE(modem.port, 0);
    CNativeOs os;
    CRecordingUpper upper;
    int socket = CNativeUsbBus::Connect(modem.usbPath);
    ASSERT_GE(socket, 0);
    CNativeUsbBus bus(socket);
    os.SetBus(&bus);
    CCfgChannel channel(os, upper);
    CUsbTransport usb(os, channel);
    CfgSettings settings = {5, false};
    ASSERT_TRUE(channel.Start(settings));
    channel.SetWriter(&usb);
    ASSERT_EQ(usb.Start(), (u32)NdisStatusSuccess);
    ASSERT_EQ(usb.Configure(), (u32)NdisStatusSuccess);

    // Request 2 (user mode, flag A) is answered by 66 with its payload.
    const Bytes request = {'A', 'T', 'I'};
    // The reply repeats sub code 7 and the three payload bytes, which ties it to this request.
    ASSERT_EQ(channel.SendMessage(2, 7, request.data(), 3, CfgFlagB, CfgFlagA), (u32)NdisStatusSuccess);
    WaitFor([&] { return upper.Oid().size() == 1; });
    EXPECT_EQ(upper.Oid()[0].id, 66);
    EXPECT_EQ(upper.Oid()[0].subCode, 7);
    EXPECT_EQ(upper.Oid()[0].payload, request);
    EXPECT_EQ(channel.OidSubState(), 1);

    // A message the modem mangles on purpose is dropped: length beyond the transfer.
    ASSERT_EQ(modem.Ctl("usb raw 0051690000020400"), "ok");
    // A good message follows the mangled one. When it turns up as the second entry, the bad one
    // was dropped and reading went on, with no need to wait a fixed time for nothing to happen.
    ASSERT_EQ(modem.Ctl("usb send 67 1 0 0102"), "ok");
    WaitFor([&] { return upper.Oid().size() == 2; });
    EXPECT_EQ(upper.Oid()[1].id, 67);
    EXPECT_EQ(channel.LinkState(), 0);

    // A failed write stops writing; a failed read stops every send.
    ASSERT_EQ(modem.Ctl("usb failwrite"), "ok");
    ASSERT_EQ(channel.SendMessage(12, 1, nullptr, 0, CfgFlagB, 0), (u32)NdisStatusSuccess);
    // Request 2 was the modem's first message and this is the second, the one whose write fails.
    // The next send is still accepted, but it stays queued: out remains 2 to the end and TxPending
    // is true.
    WaitFor([&] { return modem.Ctl("usb stats").find("out=2 ") != std::string::npos; });
    ASSERT_EQ(channel.SendMessage(12, 2, nullptr, 0, CfgFlagB, 0), (u32)NdisStatusSuccess);
    ASSERT_EQ(modem.Ctl("usb failread"), "ok");
    // Later sends give NdisStatusNoCable once this bit is set, so the check must wait for it.
    WaitFor([&] { return (channel.SendStop() & SendStopReadFailed) != 0; });
    EXPECT_EQ(channel.SendMessage(12, 3, nullptr, 0, CfgFlagB, 0), (u32)NdisStatusNoCable);
    EXPECT_TRUE(channel.TxPending());
    EXPECT_NE(modem.Ctl("usb stats").find("out=2 "), std::string::npos);

    usb.Stop();
    channel.Stop();
    os.SetBus(nullptr);
    EXPECT_EQ(os.LiveBlocks(), 0);
}

TEST(KivraModemTest, ForcedLinkReportsUpDormantDownAndUpAgain)
{
    CModemProcess modem;
    ASSERT_NE(modem.port, 0);
    CNativeOs os;
    CRecordingUpper upper;
    int socket = CNativeUsbBus::Connect(modem.usbPath);
    ASSERT_GE(socket, 0);
    CNativeUsbBus bus(socket);
    os.SetBus(&bus);
    CCfgChannel channel(os, upper);
    CUsbTransport usb(os, channel);
    CfgSettings settings = {5, false};
    ASSERT_TRUE(channel.Start(settings));
    channel.SetWriter(&usb);
    ASSERT_EQ(usb.Start(), (u32)NdisStatusSuccess);
    ASSERT_EQ(usb.Configure(), (u32)NdisStatusSuccess);

    // A modem command and what the core must show after it. The rows run on one channel, so their
    // order matters. Dormant and down both report a disconnect and keep the client's address; the
    // link state, 4 or 0, tells them apart.
    struct Row {
        const char* command;
        u32 indication;
        u32 client;
        s32 state;
        bool renewal;
    };
    const Row rows[] = {
        {"usb link up 10.1.1.1 10.1.0.53", NdisStatusMediaConnect, Ip(10, 1, 1, 1), 4, true},
        {"usb link dormant", NdisStatusMediaDisconnect, Ip(10, 1, 1, 1), 4, true},
        {"usb link down", NdisStatusMediaDisconnect, Ip(10, 1, 1, 1), 0, true},
        {"usb link up 10.1.1.2", NdisStatusMediaConnect, Ip(10, 1, 1, 2), 4, true},
    };
    size_t seen = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // Cleared before the command, so a true value afterwards was set by this row and is not
        // left from the one before.
        channel.SetRenewal(false);
        ASSERT_EQ(modem.Ctl(row.command), "ok");
        // Waits for the total count of indications: the first row waits for 1 and reads index 0,
        // the fourth waits for 4 and reads index 3.
        upper.WaitMedia(++seen);
        EXPECT_EQ(upper.Media()[seen - 1], row.indication);
        EXPECT_EQ(channel.Addresses().client, row.client);
        EXPECT_EQ(channel.LinkState(), row.state);
        EXPECT_EQ(channel.Addresses().renewal, row.renewal);
    }
    // The last link-up names no DNS address, so the one from the first row must still be there.
    EXPECT_EQ(channel.Addresses().dns[0], Ip(10, 1, 0, 53));

    usb.Stop();
    channel.Stop();
    os.SetBus(nullptr);
    EXPECT_EQ(os.LiveBlocks(), 0);
}
