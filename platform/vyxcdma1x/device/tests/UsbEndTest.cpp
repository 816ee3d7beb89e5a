// The modem's end of the USB link, without a socket: packets from the
// driver's bus go in, and what the modem would send is kept.
#include "DeviceTestSupport.h"

#include "UsbEnd.h"

namespace zjmodem {

namespace {

using Packet = CUsbEnd::Packet;

// Plays the driver's side of the USB link in memory: In hands a packet to the modem's end, and the
// output callback appends each packet that comes back to `sent`. The first byte of a packet is its
// kind; MessagesSince keeps the bulk-in ones and strips that byte, leaving the message itself.
// Tests trigger events through Control or In, then compare whole packets or the counters from
// Stats. Since `sent` only grows, a test takes a mark or clears it before the step it checks.
class UsbEndTest : public DeviceTest {
protected:
    UsbEndTest()
    {
        device.Usb().SetOutput([this](const Packet& p) { sent.push_back(p); });
    }
    void In(const Packet& packet) { device.Usb().OnPacket(packet.data(), packet.size()); }
    // The IN transfers (messages) sent since `mark`.
    std::vector<Packet> MessagesSince(size_t mark) const
    {
        std::vector<Packet> messages;
        // Empty packets are passed over before the first byte is read. Answers to the driver's own
        // transfers have another kind and drop out here, so indices in the result differ from
        // those in `sent`.
        for (size_t i = mark; i < sent.size(); ++i)
            if (!sent[i].empty() && sent[i][0] == CUsbEnd::KindBulkIn)
                messages.emplace_back(sent[i].begin() + 1, sent[i].end());
        return messages;
    }
    std::string Stats()
    {
        // The text is returned whatever Control says, so a refused command shows up as a failed
        // search in the caller.
        std::string reply;
        Control({"usb", "stats"}, &reply);
        return reply;
    }
    std::vector<Packet> sent;
};

}  // namespace

TEST_F(UsbEndTest, AnswersDescriptorsAndSwapsConfiguration)
{
    struct Row {
        const char* config;
        size_t asked;
        size_t answered;
        size_t total;
    };
    // The answer is the smaller of the length asked for and the descriptor's total: 521 asked of
    // 46 gives 46, and 521 asked of 600 gives 521 while the total still reads 600.
    const Row rows[] = {{"0", 521, 46, 46}, {"600", 521, 521, 600}, {"600", 600, 600, 600}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.config) + " asked " + std::to_string(row.asked));
        ASSERT_TRUE(Control({"usb", "config", row.config}));
        sent.clear();
        // The length goes low byte first: 521 is 0x0209, sent as 9 and then 2.
        In({CUsbEnd::KindGetDescriptor, 2, (uint8_t)row.asked, (uint8_t)(row.asked >> 8)});
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].size(), 1 + row.answered);
        EXPECT_EQ(sent[0][0], CUsbEnd::KindGetDescriptor | CUsbEnd::KindAnswer);
        // The kind byte shifts everything by one, so the total length at offsets 2 and 3 of the
        // configuration descriptor is found at 3 and 4.
        EXPECT_EQ(sent[0][3] | (sent[0][4] << 8), (int)row.total);
        // Interface 0, alternate 0, four endpoints, right after the header.
        EXPECT_EQ(Packet(sent[0].begin() + 10, sent[0].begin() + 15), (Packet{9, 4, 0, 0, 4}));
    }
    // A size of 20 cannot hold the 46 bytes of header, interface and four endpoints (9 + 9 + 4 *
    // 7), and it is refused.
    EXPECT_FALSE(Control({"usb", "config", "20"}));
    sent.clear();
    In({CUsbEnd::KindGetDescriptor, 1, 18, 0});
    ASSERT_EQ(sent.size(), 1u);
    // The 18 bytes of a device descriptor plus the kind byte.
    EXPECT_EQ(sent[0].size(), 19u);
}

TEST_F(UsbEndTest, LinkFollowsTheModemsDataCall)
{
    ASSERT_TRUE(Control({"usb", "address", "10.64.9.8", "10.64.0.1", "10.64.0.2"}));
    ASSERT_TRUE(Control({"event", "dialup", "1x"}));
    Run(200);
    std::vector<Packet> up = MessagesSince(0);
    ASSERT_EQ(up.size(), 2u);
    // 105 with flag B: state 2, service 4, status 0, the call's address and DNS.
    EXPECT_EQ(Packet(up[0].begin(), up[0].begin() + 4), (Packet{0x80, 81, 105, 0}));
    const Packet& report = up[0];
    EXPECT_EQ(report[4 + 1], 2);
    EXPECT_EQ(report[4 + 2], 4);
    // Positions count from the end of the 4-byte message header. Each address is preceded by its
    // length, 4, and the second DNS entry ends exactly at byte 81, the length given in the header.
    EXPECT_EQ(Packet(report.begin() + 4 + 37, report.begin() + 4 + 42), (Packet{4, 10, 64, 9, 8}));
    EXPECT_EQ(Packet(report.begin() + 4 + 59, report.begin() + 4 + 64), (Packet{4, 10, 64, 0, 1}));
    EXPECT_EQ(Packet(report.begin() + 4 + 76, report.begin() + 4 + 81), (Packet{4, 10, 64, 0, 2}));
    // Credit for eight sequences comes with it.
    EXPECT_EQ(up[1], (Packet{0x80, 1, 100, 8, 0}));

    // Taken after the link is up, so the hang-up has to produce exactly one further message: a 105
    // with state 0 and no new credit.
    size_t mark = sent.size();
    ASSERT_TRUE(Control({"event", "hangup"}));
    std::vector<Packet> down = MessagesSince(mark);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0][2], 105);
    EXPECT_EQ(down[0][4 + 1], 0);
}

TEST_F(UsbEndTest, CountsDataGrantsCreditAndFailsWritesWhenTold)
{
    // Data 35 with sequence 5 (padded to even length, as the driver sends it).
    Packet data = {CUsbEnd::KindBulkOut, 0x80, 3, 35, 5, 1, 2, 3, 0};
    In(data);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Packet{CUsbEnd::KindBulkOut | CUsbEnd::KindAnswer, 0}));
    // The grant reaches eight past the sequence just received: 5 + 8 = 13.
    EXPECT_EQ(sent[1], (Packet{CUsbEnd::KindBulkIn, 0x80, 1, 100, 13, 0}));
    ASSERT_TRUE(Control({"usb", "hold"}));
    // The failure applies to one write only: the first packet after it is answered with 1, the
    // second with 0 again.
    ASSERT_TRUE(Control({"usb", "failwrite"}));
    sent.clear();
    In(data);
    EXPECT_EQ(sent, (std::vector<Packet>{{CUsbEnd::KindBulkOut | CUsbEnd::KindAnswer, 1}}));
    In(data);
    EXPECT_EQ(sent.size(), 2u);     // acknowledged, no grant while held
    // All three writes count as out, but the failed one is not counted as data.
    EXPECT_NE(Stats().find("out=3 data=2 "), std::string::npos) << Stats();
}

TEST_F(UsbEndTest, ChecksThePingsAnswer)
{
    struct Row {
        const char* flag;
        Packet answer;
        const char* stats;
    };
    // The rows depend on their order because the counters add up over the table. An answer is
    // right when its 0x80 bit matches the flag of the ping: the first two rows match, the last two
    // do not.
    const Row rows[] = {
        {"a", {CUsbEnd::KindBulkOut, 0x80, 0, 32, 0}, "pings=1 wrongpings=0"},
        {"", {CUsbEnd::KindBulkOut, 0x00, 0, 32, 0}, "pings=2 wrongpings=0"},
        {"a", {CUsbEnd::KindBulkOut, 0x00, 0, 32, 0}, "pings=2 wrongpings=1"},
        {"", {CUsbEnd::KindBulkOut, 0x80, 0, 32, 0}, "pings=2 wrongpings=2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("flag ") + row.flag);
        sent.clear();
        std::vector<std::string> words = {"usb", "ping"};
        if (*row.flag)
            words.push_back(row.flag);
        ASSERT_TRUE(Control(words));
        ASSERT_EQ(sent.size(), 1u);
        // The flag travels as 0x40 in the first byte on the way out and is expected back as 0x80.
        EXPECT_EQ(sent[0], (Packet{CUsbEnd::KindBulkIn, (uint8_t)(*row.flag ? 0x40 : 0), 0, 96, 0}));
        In(row.answer);
        EXPECT_NE(Stats().find(row.stats), std::string::npos) << Stats();
    }
}

TEST_F(UsbEndTest, SendsAnyMessageAndScriptedReplies)
{
    ASSERT_TRUE(Control({"usb", "send", "117", "0", "32768", "0000001f"}));
    ASSERT_TRUE(Control({"usb", "raw", "00516900"}));
    EXPECT_FALSE(Control({"usb", "raw", "0g"}));
    ASSERT_TRUE(Control({"usb", "reply", "9", "79"}));
    In({CUsbEnd::KindBulkOut, 0xC0, 2, 9, 4, 0xAB, 0xCD});
    std::vector<Packet> messages = MessagesSince(0);
    ASSERT_EQ(messages.size(), 3u);
    // The number 32768 is 0x8000, whose high byte 0x80 opens the message; the 4 after it is the
    // payload length.
    EXPECT_EQ(messages[0], (Packet{0x80, 4, 117, 0, 0, 0, 0, 0x1F}));
    EXPECT_EQ(messages[1], (Packet{0x00, 0x51, 0x69, 0x00}));
    // The scripted reply changes the type from 9 to 79 and returns the parameter 4 and both
    // payload bytes; of the first byte's flags only 0x80 remains.
    EXPECT_EQ(messages[2], (Packet{0x80, 2, 79, 4, 0xAB, 0xCD}));
}


TEST_F(UsbEndTest, CarriesTheDataCallsPacketsToAndFromTheNetwork)
{
    std::vector<Packet> network;
    device.Usb().SetNetwork([&](const Packet& p) { network.push_back(p); });
    // An IPv4 packet of 21 bytes, a 20-byte header and one byte of payload. The odd length is what
    // makes the padding check below possible.
    const Packet packet = {0x45, 0, 0, 21, 1, 2, 3, 4, 64, 17, 0, 0, 10, 64, 1, 2, 10, 64, 0, 1, 0x5A};
    // From the network while no call is up: nothing reaches the driver.
    device.Usb().OnNetworkPacket(packet.data(), packet.size());
    EXPECT_TRUE(MessagesSince(0).empty());

    ASSERT_TRUE(Control({"usb", "link", "up", "10.64.1.2"}));
    size_t mark = sent.size();
    device.Usb().OnNetworkPacket(packet.data(), packet.size());
    std::vector<Packet> in = MessagesSince(mark);
    ASSERT_EQ(in.size(), 1u);
    // The message header carries the packet's length, 21, and the packet follows unchanged.
    Packet expected = {0x80, 21, 99, 0};
    expected.insert(expected.end(), packet.begin(), packet.end());
    EXPECT_EQ(in[0], expected);
    // Longer than any message the driver takes: dropped here.
    Packet huge(2001, 0x45);
    device.Usb().OnNetworkPacket(huge.data(), huge.size());
    EXPECT_EQ(MessagesSince(mark).size(), 1u);

    // Data 35 from the driver, padded to even length: the packet alone,
    // without the pad byte, goes to the network; message 49 is counted.
    Packet data = {CUsbEnd::KindBulkOut, 0x80, 21, 35, 1};
    data.insert(data.end(), packet.begin(), packet.end());
    // The message is 4 + 21 = 25 bytes, so one pad byte is added. Its header still says 21, and
    // that tells the modem's end where the packet stops.
    data.push_back(0);
    In(data);
    In({CUsbEnd::KindBulkOut, 0x80, 0, 49, 0});
    ASSERT_EQ(network.size(), 1u);
    EXPECT_EQ(network[0], packet);
    // Only the delivered packet counts as coming from the network; the one sent before the link
    // was up and the oversized one do not.
    EXPECT_NE(Stats().find("tonet=1 fromnet=1 msg49=1"), std::string::npos) << Stats();
}

}  // namespace zjmodem
