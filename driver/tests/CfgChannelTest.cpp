// The control channel against the modem's messages: link states, signal,
// card type, the 96/32 exchange, flow control and credit, user data, and
// the transfers it must drop.
#include "CfgChannel.h"
#include "CfgSignal.h"
#include "KivraTestSupport.h"

#include <gtest/gtest.h>

using namespace kivra;

namespace {

// The address and DNS server that EnterState reports for state 4. Rows starting there compare
// against them to show whether a later report kept or replaced the old values.
const uint32_t kUpAddress = Ip(10, 0, 0, 5);
const uint32_t kUpDns1 = Ip(1, 1, 1, 1);

// Brings a fresh channel to `state` the way the modem would.
void EnterState(ChannelFixture& f, int state)
{
    if (state == 4) {
        // The report itself says state 2; together with service 4, status 0 and an address, the
        // channel turns it into its own state 4.
        f.Feed(ModemMessage(105, 0, LinkReportPayload(105, 2, 4, 0, kUpAddress, kUpDns1)));
        ASSERT_EQ(f.channel.LinkState(), 4);
        ASSERT_EQ(f.channel.DataMode(), 0);
    } else if (state > 0) {
        f.Feed(ModemMessage(105, 0, LinkReportPayload(105, state, 0, 0)));
    }
    // The setup report may have set the renewal flag. Clearing it makes a row's renewal column
    // show the effect of the tested report alone.
    f.channel.SetRenewal(false);
}

} // namespace

TEST(CfgChannelTest, LinkStateTransitions)
{
    enum { None, Connect, Disconnect };
    // The columns from id to a3 make up the report that is fed, with a1 as the client address and
    // a2 and a3 as the DNS servers. Everything from indication on is expected afterwards. A
    // dataMode of 0 goes with a link that is up and -1 with one that is down.
    struct Row {
        const char* name;
        int previous;
        int id, state, service, status;
        uint32_t a1, a2, a3;
        int indication;
        bool linkDownBits;
        uint32_t client, dns1, dns2;
        int dataMode, dhcpMode;
        bool renewal;
        int finalState;
    };
    const uint32_t a = Ip(10, 1, 2, 3), b = Ip(10, 9, 9, 9), d1 = Ip(8, 8, 8, 8), d2 = Ip(8, 8, 4, 4);
    // The rows pin down several rules. State 3 brings the link up in message 120 but not in 105. A
    // first link without DNS gives dhcpMode 1, one with either DNS gives 0, and a disconnect gives
    // 2. An update without DNS keeps the old server, as "new address from 4" shows. A refused
    // first report still moves the link state to 4 but leaves data mode at -1, and going down
    // keeps the last addresses.
    const Row rows[] = {
        {"up from 0", 0, 105, 2, 4, 0, a, 0, 0, Connect, false, a, 0, 0, 0, 1, true, 4},
        {"up with DNS", 0, 105, 2, 4, 0, a, d1, d2, Connect, false, a, d1, d2, 0, 0, true, 4},
        {"up with secondary DNS only", 0, 105, 4, 4, 0, a, 0, d2, Connect, false, a, 0, d2, 0, 0, true, 4},
        {"120 state 3 counts as up", 0, 120, 3, 4, 0, a, d1, 0, Connect, false, a, d1, 0, 0, 0, true, 4},
        {"105 state 3 stays down", 0, 105, 3, 4, 0, a, 0, 0, Disconnect, true, 0, 0, 0, -1, 2, false, 3},
        {"up refused: status 1", 0, 105, 4, 4, 1, a, 0, 0, None, true, 0, 0, 0, -1, 0, false, 4},
        {"up refused: status 2 keeps address out", 0, 105, 4, 4, 2, a, 0, 0, None, true, 0, 0, 0, -1, 0, false, 4},
        {"up refused: no address", 0, 105, 4, 4, 0, 0, d1, 0, None, true, 0, 0, 0, -1, 0, false, 4},
        {"state 2 without service 4", 0, 105, 2, 0, 0, a, 0, 0, Disconnect, true, 0, 0, 0, -1, 2, false, 2},
        {"dormant from 0", 0, 105, 4, 0x02, 0, a, 0, 0, Disconnect, true, 0, 0, 0, -1, 2, true, 4},
        {"state 5 ignored", 0, 105, 5, 4, 0, a, 0, 0, None, true, 0, 0, 0, -1, 0, false, 0},
        {"up from 3", 3, 105, 2, 4, 0, a, 0, 0, Connect, false, a, 0, 0, 0, 1, true, 4},
        {"up from 1 by 120", 1, 120, 4, 4, 0, a, 0, 0, Connect, false, a, 0, 0, 0, 1, true, 4},
        {"down from 4", 4, 105, 0, 0, 0, 0, 0, 0, Disconnect, true, kUpAddress, kUpDns1, 0, -1, 2, true, 0},
        {"120 state 2 no service from 4", 4, 120, 2, 0, 0, 0, 0, 0, Disconnect, true, kUpAddress, kUpDns1, 0, -1, 2, true, 2},
        {"new address from 4", 4, 105, 2, 4, 0, b, 0, 0, None, false, b, kUpDns1, 0, 0, 0, true, 4},
        {"same address from 4", 4, 105, 4, 4, 0, kUpAddress, kUpDns1, 0, None, false, kUpAddress, kUpDns1, 0, 0, 0, false, 4},
        {"new DNS from 4", 4, 120, 4, 4, 0, kUpAddress, d1, d2, None, false, kUpAddress, d1, d2, 0, 0, true, 4},
        {"update refused: status 2", 4, 105, 4, 4, 2, b, 0, 0, None, false, kUpAddress, kUpDns1, 0, 0, 0, false, 4},
        {"dormant from 4", 4, 105, 4, 0x20, 0, b, 0, 0, Disconnect, true, kUpAddress, kUpDns1, 0, -1, 2, true, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ChannelFixture f;
        EnterState(f, row.previous);
        // Entering state 4 produces a connect indication of its own, so the count is taken here
        // and the earlier entries are cut off before comparing.
        size_t before = f.upper.Media().size();
        f.Feed(ModemMessage(row.id, 0, LinkReportPayload(row.id, row.state, row.service, row.status,
                                                         row.a1, row.a2, row.a3)));
        std::vector<u32> indications = f.upper.Media();
        ASSERT_GE(indications.size(), before);
        indications.erase(indications.begin(), indications.begin() + before);
        // Stays empty for None, so those rows also fail if the channel indicates anything at all.
        std::vector<u32> expected;
        if (row.indication == Connect)
            expected = {NdisStatusMediaConnect};
        if (row.indication == Disconnect)
            expected = {NdisStatusMediaDisconnect};
        EXPECT_EQ(indications, expected);
        // The mask is compared as a whole: the link counts as stopped only when every bit of
        // OtaStopLinkDown is set.
        EXPECT_EQ((f.channel.OtaStop() & OtaStopLinkDown) == OtaStopLinkDown, row.linkDownBits);
        const LinkAddresses& addr = f.channel.Addresses();
        EXPECT_EQ(addr.client, row.client);
        // Without a gateway from the fixture, the client is its own gateway under a host mask of
        // 255.255.255.255. Rows that never got an address skip this check.
        if (row.client) {
            EXPECT_EQ(addr.mask, 0xFFFFFFFFu);
            EXPECT_EQ(addr.gateway, row.client);
        }
        EXPECT_EQ(addr.dns[0], row.dns1);
        EXPECT_EQ(addr.dns[1], row.dns2);
        EXPECT_EQ(f.channel.DataMode(), row.dataMode);
        EXPECT_EQ(addr.dhcpMode, row.dhcpMode);
        EXPECT_EQ(addr.renewal, row.renewal);
        EXPECT_EQ(f.channel.LinkState(), row.finalState);
        // Message 49 is wanted once the link has been up, whether through the setup or this
        // report, and stays wanted after the link goes down again.
        EXPECT_EQ(f.channel.Message49Wanted(), row.previous == 4 || row.indication == Connect);
    }
}

TEST(CfgChannelTest, LinkUpClearsSendFailedAndNotifiesOnOlderWindows)
{
    // The values 1, 2, 3 and 7 expect one link-up notice and the rest none. Running all eight also
    // catches a notice sent on a system that should not get it.
    const u32 osTypes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (u32 osType : osTypes) {
        SCOPED_TRACE(testing::Message() << "OsType " << osType);
        ChannelFixture f(osType, true);
        // The bit is set by hand first, so finding it clear afterwards proves that the link-up
        // removed it.
        f.channel.SetOtaStop(OtaStopSendFailed, true);
        f.Feed(ModemMessage(105, 0, LinkReportPayload(105, 2, 4, 0, Ip(10, 1, 2, 3))));
        EXPECT_EQ(f.channel.OtaStop() & OtaStopSendFailed, 0);
        bool notice = osType == 1 || osType == 2 || osType == 3 || osType == 7;
        EXPECT_EQ(f.upper.LinkUpNotices(), notice ? 1 : 0);
        // TestGateway puts the gateway at .254 of the client's network.
        EXPECT_EQ(f.channel.Addresses().gateway, Ip(10, 1, 2, 254));
    }
}

TEST(CfgChannelTest, AddressBeyondPayloadCountsAsAbsent)
{
    ChannelFixture f;
    // All three addresses are present at first, so the missing secondary DNS below can come only
    // from the shortened payload. The report as a whole is still accepted, and the client and
    // first DNS are used.
    Bytes payload = LinkReportPayload(105, 2, 4, 0, Ip(10, 1, 2, 3), Ip(8, 8, 8, 8), Ip(9, 9, 9, 9));
    payload.resize(79);         // the secondary DNS's length byte stays, its address does not
    f.Feed(ModemMessage(105, 0, payload));
    EXPECT_EQ(f.channel.Addresses().client, Ip(10, 1, 2, 3));
    EXPECT_EQ(f.channel.Addresses().dns[0], Ip(8, 8, 8, 8));
    EXPECT_EQ(f.channel.Addresses().dns[1], 0u);

    ChannelFixture g;
    // One byte is dropped and counted without touching the link, whereas the truncated-report test
    // below feeds three bytes and has them accepted as a link-down.
    g.Feed(ModemMessage(105, 0, Bytes{0}));    // too short for its new state
    EXPECT_EQ(g.channel.LinkState(), 0);
    EXPECT_EQ(g.channel.Dropped(), 1u);
    EXPECT_TRUE(g.upper.Media().empty());
}

TEST(CfgChannelTest, SignalLevelsMapToDbm)
{
    struct Row {
        int32_t level;
        int dbm;
    };
    // The levels sit on both edges of each band: up to 0 gives -101, 1 to 7 gives -82, 8 to 16
    // gives -72, 17 to 22 gives -68, 23 to 31 gives -58, and 32 upwards gives -57.
    const Row rows[] = {{-5, -101}, {0, -101}, {1, -82}, {7, -82}, {8, -72}, {16, -72},
                        {17, -68}, {22, -68}, {23, -58}, {31, -58}, {32, -57}, {40, -57}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "level " << row.level);
        ChannelFixture f;
        // The level travels as four bytes, highest first. Going through an unsigned value gives -5
        // the bytes FF FF FF FB, so the test also covers the sign on the way back.
        uint32_t v = (uint32_t)row.level;
        f.Feed(ModemMessage(117, 0, Bytes{(unsigned char)(v >> 24), (unsigned char)(v >> 16),
                                          (unsigned char)(v >> 8), (unsigned char)v}));
        EXPECT_EQ(f.channel.SignalDbm(), row.dbm);
        // The mapping function is checked directly as well, which separates a wrong band from a
        // wrongly decoded message.
        EXPECT_EQ(CfgSignalDbm(row.level), row.dbm);
    }
    ChannelFixture f;
    f.Feed(ModemMessage(117, 0, Bytes{0, 0, 31}));   // shorter than 4 bytes: ignored
    // -1000 is what a fresh channel reports, a value outside the bands, so it shows that no level
    // has been taken.
    EXPECT_EQ(f.channel.SignalDbm(), -1000);
}

TEST(CfgChannelTest, CardTypesFollowFirstByte)
{
    struct Row {
        unsigned char first;
        u32 type;
    };
    // The rows share one channel and their order matters: the last two start with unknown
    // characters, so they have to find the EDGE type left by the '"' row.
    const Row rows[] = {{' ', CardCdma1x}, {'!', CardGprs}, {'"', CardEdge}, {'#', CardGprs}, {'A', CardGprs}};
    EXPECT_STREQ(g_cardTypes[CardCdma1x].name, "CDMA 1X");
    EXPECT_EQ(g_cardTypes[CardCdma1x].linkSpeed, 153000u);
    EXPECT_STREQ(g_cardTypes[CardGprs].name, "GPRS");
    EXPECT_EQ(g_cardTypes[CardGprs].linkSpeed, 40000u);
    EXPECT_STREQ(g_cardTypes[CardEdge].name, "EDGE");
    EXPECT_EQ(g_cardTypes[CardEdge].linkSpeed, 220000u);
    ChannelFixture f;
    EXPECT_EQ(f.channel.CardTypeIndex(), (u32)CardCdma1x);
    // Moves the type to GPRS first. A fresh channel already says CDMA 1X, so without this the ' '
    // row would pass even if the message did nothing.
    f.Feed(ModemMessage(121, 0, Bytes{'!'}));      // unknown characters keep what was there
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "char " << int(row.first));
        // A long text with an unknown first character comes before each row, so the one-byte
        // message has to replace a longer one and leave the earlier type alone.
        f.Feed(ModemMessage(121, 0, Bytes(250, 'x')));
        f.Feed(ModemMessage(121, 0, Bytes{row.first}));
        if (row.first >= 0x20 && row.first <= 0x22)
            EXPECT_EQ(f.channel.CardTypeIndex(), row.type);
        else
            EXPECT_EQ(f.channel.CardTypeIndex(), (u32)CardEdge);
        // The character is stored even when it selects no type, so it follows the message while
        // the type may stay behind.
        EXPECT_EQ(f.channel.CardChar(), row.first);
    }
    f.Feed(ModemMessage(121, 0, Bytes{}));         // empty: nothing changes
    EXPECT_EQ(f.channel.CardChar(), 'A');
}

TEST(CfgChannelTest, PingIsAnsweredWithFlagBExactlyWhenFlagA)
{
    struct Row {
        int flags;
        unsigned char replyHigh;
    };
    const Row rows[] = {{0, 0x00}, {CfgFlagA, 0x80}, {CfgFlagB, 0x00}, {CfgFlagA | CfgFlagB, 0x80}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << row.flags);
        ChannelFixture f;
        f.Feed(ModemMessage(96, 3, Bytes{1, 2}, row.flags));
        ASSERT_EQ(f.writer.transfers.size(), 1u);
        // The reply is a bare four-byte header: two bytes of flag and length, id 32 and a last
        // byte of 0. Neither the 3 nor the payload of the request comes back, and flag A of the
        // request appears as bit 0x80 of the first byte.
        EXPECT_EQ(f.writer.transfers[0], (Bytes{row.replyHigh, 0, 32, 0}));
    }
}

TEST(CfgChannelTest, DropsWhatTheTableOrTheTransferDoesNotHold)
{
    struct Row {
        const char* name;
        Bytes transfer;
    };
    // One byte more than the 2000 that message 67 is shown to accept at the end of this test, so
    // the two cases mark the limit from both sides.
    Bytes full(2001, 0x45);
    // The first four rows are well-formed transfers refused for their id or size; the last three
    // contradict their own length. A header takes four bytes, so three are too few, and the sixth
    // row declares 4 payload bytes but brings 3.
    const Row rows[] = {
        {"id 50", ModemMessage(50, 0, Bytes{1, 2, 3})},
        {"id 127", ModemMessage(127, 0, Bytes{1, 2, 3})},
        {"id 103 has no handler", ModemMessage(103, 0, Bytes{1})},
        {"payload of 2001", ModemMessage(67, 0, full)},
        {"short header", Bytes{0x00, 0x01, 67}},
        {"declared beyond transfer", ModemMessage(67, 0, Bytes{1, 2, 3}, 0, false, 4)},
        {"extra bytes beyond transfer", Bytes{0x00, 0x01, 67 | 0x80, 0, 0xEE, 0xEE}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ChannelFixture f;
        f.Feed(row.transfer);
        // A dropped message must neither reach the upper side nor cause an answer to the modem.
        EXPECT_TRUE(f.upper.Oid().empty());
        EXPECT_TRUE(f.writer.transfers.empty());
    }
    // The longest message the table takes, and one whose extra bytes come first.
    ChannelFixture f;
    f.Feed(ModemMessage(67, 1, Bytes(2000, 0x45)));
    f.Feed(ModemMessage(68, 2, Bytes{9, 8}, 0, true));
    std::vector<RecordedMessage> oid = f.upper.Oid();
    ASSERT_EQ(oid.size(), 2u);
    EXPECT_EQ(oid[0].payload.size(), 2000u);
    // The payload has to arrive as exactly 9 and 8, which shows that the extra bytes were skipped
    // and not counted as data.
    EXPECT_EQ(oid[1].payload, (Bytes{9, 8}));
}

// Regression: a link report declaring its full length in a transfer of a
// few bytes was handled from the pool element, whose later bytes still
// held an earlier report's addresses, and brought the link up again.
TEST(CfgChannelTest, TruncatedLinkReportIsDroppedNotReadFromStaleBytes)
{
    ChannelFixture f;
    f.Feed(ModemMessage(105, 0, LinkReportPayload(105, 2, 4, 0, Ip(10, 1, 2, 3))));
    // Three zero bytes are a valid report of state 0. They take the link down but overwrite only
    // the start of the element, leaving the addresses of the first report behind them.
    f.Feed(ModemMessage(105, 0, Bytes{0, 0, 0}));
    ASSERT_EQ(f.channel.LinkState(), 0);
    // Both counters are read just before the faulty transfer, so the checks measure that transfer
    // alone.
    size_t indications = f.upper.Media().size();
    u32 dropped = f.channel.Dropped();
    // The header declares 0x0051, or 81 bytes, for message 0x69, which is 105, yet only three
    // follow. They say state 2 and service 4, so with the old address behind them they would read
    // as a complete link-up.
    const Bytes fault = {0x00, 0x51, 0x69, 0x00, 0x00, 0x02, 0x04};
    f.Feed(fault);
    EXPECT_EQ(f.channel.LinkState(), 0);
    EXPECT_EQ(f.channel.DataMode(), -1);
    EXPECT_EQ(f.upper.Media().size(), indications);
    EXPECT_EQ(f.channel.Dropped(), dropped + 1);
}

TEST(CfgChannelTest, CreditAndFlowStopFollowMessage100)
{
    ChannelFixture f;
    f.Feed(ModemMessage(105, 0, LinkReportPayload(105, 2, 4, 0, Ip(10, 1, 2, 3))));
    const Bytes packet = {0x45, 0, 0, 20};
    // A link that is up is not enough to send: credit starts at 0 and the modem has to grant some
    // first.
    EXPECT_EQ(f.channel.SendData(packet.data(), 4), (u32)NdisStatusResources);
    // The credit travels in the fourth header byte, here 2, and the payload byte carries the flow
    // command. The grant also kicks the upper side once, so waiting packets can go.
    f.Feed(ModemMessage(100, 2, Bytes{0}));
    EXPECT_EQ(f.channel.CreditLimit(), 2);
    EXPECT_EQ(f.upper.Kicks(), 1);
    EXPECT_EQ(f.channel.SendData(packet.data(), 4), (u32)NdisStatusSuccess);
    EXPECT_EQ(f.channel.SendData(packet.data(), 4), (u32)NdisStatusSuccess);
    // The two sends above used sequence numbers 1 and 2, which reaches the limit of 2, so a third
    // is refused until the modem raises it.
    EXPECT_EQ(f.channel.SendData(packet.data(), 4), (u32)NdisStatusResources);
    ASSERT_EQ(f.writer.transfers.size(), 2u);
    // The header holds flag bit 0x80, the length 4, id 35 and sequence 1, and the packet follows
    // unchanged. The refused sends left no transfer behind.
    EXPECT_EQ(f.writer.transfers[0], (Bytes{0x80, 4, 35, 1, 0x45, 0, 0, 20}));
    EXPECT_EQ(f.writer.transfers[1][3], 2);
    // A payload byte of 1 stops the flow and 2 lets it run again, while the credit in the header
    // is the same both times.
    f.Feed(ModemMessage(100, 2, Bytes{1}));
    EXPECT_EQ(f.channel.OtaStop() & OtaStopFlow, OtaStopFlow);
    f.Feed(ModemMessage(100, 2, Bytes{2}));
    EXPECT_EQ(f.channel.OtaStop() & OtaStopFlow, 0);
    // An empty payload carries no flow command, but the credit in the header still counts.
    f.Feed(ModemMessage(100, 5, Bytes{}));
    EXPECT_EQ(f.channel.CreditLimit(), 5);
    // The session restart of message 98 takes the credit back.
    f.Feed(ModemMessage(98, 0, Bytes{'u', 'p'}));
    EXPECT_EQ(f.channel.CreditLimit(), 0);
    // Sequence numbers start over together with the credit; otherwise the next grant would be
    // measured against numbers from the old session.
    EXPECT_EQ(f.channel.NextSequence(), 1);
    EXPECT_EQ(f.channel.OidSessionState(), 2);
}

TEST(CfgChannelTest, UserDataReachesEthernetUnlessFiltered)
{
    // Builds the least an IPv4 packet with UDP needs here: version 4 with a 20-byte header,
    // protocol 17 and the source port at offset 20. The port is left out when the packet is too
    // short for it, and the length has to be at least 10 for the protocol byte.
    auto udp = [](int port, size_t length) {
        Bytes p(length, 0);
        p[0] = 0x45;
        p[9] = 17;
        if (length >= 22) {
            p[20] = (unsigned char)(port >> 8);
            p[21] = (unsigned char)port;
        }
        return p;
    };
    struct Row {
        const char* name;
        Bytes packet;
        bool delivered;
    };
    Bytes longHeader = udp(0, 40);
    // The low half of the first byte counts the header in 4-byte words, so 6 means 24 bytes. The
    // port written behind it is 0x01BB, or 443.
    longHeader[0] = 0x46;      // 24-byte header: the port is at 24
    longHeader[24] = 0x01;
    longHeader[25] = 0xBB;
    Bytes notIpv4 = udp(53, 40);
    // Only the version half changes, from 4 to 6; the header length stays valid, so the version
    // alone must cause the drop.
    notIpv4[0] = 0x65;
    // Port 137 is the only one filtered. The 21-byte row ends one byte before the port does, since
    // a 20-byte header and two port bytes need 22.
    const Row rows[] = {
        {"udp", udp(53, 40), true},
        {"filtered port", udp(137, 40), false},
        {"port after the header's own length", longHeader, true},
        {"too short for the port", udp(53, 21), false},
        {"too short for a header", Bytes{0x45, 0, 0}, false},
        {"not IPv4", notIpv4, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ChannelFixture f;
        f.upper.FilterPort(137);
        // The same packet goes in before and after the link-up on one channel, so for the
        // delivered rows the link is the only difference.
        f.Feed(ModemMessage(99, 0, row.packet));      // no link yet: released
        EXPECT_TRUE(f.upper.Ip().empty());
        f.Feed(ModemMessage(105, 0, LinkReportPayload(105, 2, 4, 0, Ip(10, 1, 2, 3))));
        f.Feed(ModemMessage(99, 0, row.packet));
        EXPECT_EQ(f.upper.Ip().size(), row.delivered ? 1u : 0u);
    }
}

TEST(CfgChannelTest, SendRefusalsFollowStopBits)
{
    struct Row {
        u16 bits;
        u32 status;
    };
    // The read-failed and halt bits look like a missing cable to the caller, while 0x08 stands for
    // the remaining bits and gives a general failure. The row with no bits shows that message 12
    // is otherwise accepted.
    const Row rows[] = {{0, NdisStatusSuccess}, {SendStopReadFailed, NdisStatusNoCable},
                        {SendStopHalt, NdisStatusNoCable}, {0x08, NdisStatusFailure}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "bits " << row.bits);
        ChannelFixture f;
        f.channel.SetSendStop(row.bits);
        EXPECT_EQ(f.channel.SendMessage(12, 0, nullptr, 0, CfgFlagB, 0), row.status);
    }
    ChannelFixture f;
    // These run without stop bits, so each refusal comes from the message itself: a payload one
    // byte over 2000, and the ids 13 and 96, which are refused even when empty.
    Bytes tooLong(2001, 1);
    EXPECT_EQ(f.channel.SendMessage(12, 0, tooLong.data(), 2001, CfgFlagB, 0), (u32)NdisStatusRequestAborted);
    EXPECT_EQ(f.channel.SendMessage(13, 0, nullptr, 0, CfgFlagB, 0), (u32)NdisStatusRequestAborted);
    EXPECT_EQ(f.channel.SendMessage(96, 0, nullptr, 0, CfgFlagB, 0), (u32)NdisStatusRequestAborted);
}

TEST(CfgChannelTest, StopReleasesQueueAndEveryBuffer)
{
    // Both are declared outside the inner block because the channel keeps using them until its
    // destructor has run.
    CNativeOs os;
    CRecordingUpper upper;
    {
        CCfgChannel channel(os, upper);
        CfgSettings settings = {5, false};
        ASSERT_TRUE(channel.Start(settings));
        // The PPP client's buffers are the channel's from its start.
        long started = os.LiveBlocks();
        for (int i = 0; i < 5; i++)
            ASSERT_EQ(channel.SendMessage(12, (u8)i, nullptr, 0, CfgFlagB, 0), (u32)NdisStatusSuccess);
        // Each queued message holds one block. Counting them here proves there is something for
        // Stop to release; otherwise the final check could pass on an empty queue.
        EXPECT_EQ(os.LiveBlocks(), started + 5);
        channel.Stop();
    }
    // Checked after the channel is destroyed, so it covers the five messages as well as everything
    // allocated at the start.
    EXPECT_EQ(os.LiveBlocks(), 0);
}
