// The Ethernet emulation: DHCP answers byte for byte with checksums the
// test sums itself, ARP replies, frame classes, the renewal exchange and
// sends racing on two threads.
#include "Uif.h"
#include "OidLayer.h"
#include "KivraTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace kivra;

namespace {

// The adapter's own address: the fixture hands it to the emulation, and the request builders use
// it as the source, so a reply that reaches the client carries it as the destination.
const Bytes kMac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
const Bytes kGatewayMac = {0x00, 0xA0, 0xD4, 0x00, 0x00, 0x01};

void Put16(Bytes& b, size_t at, unsigned v)
{
    b[at] = (unsigned char)(v >> 8);
    b[at + 1] = (unsigned char)v;
}

// Stores big-endian, as the headers are on the wire: the shift runs 24, 16, 8, 0 as i goes from 0
// to 3. The caller makes sure that b reaches at + 4.
void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = (unsigned char)(v >> (24 - 8 * i));
}

unsigned Get16(const Bytes& b, size_t at) { return (b[at] << 8) | b[at + 1]; }
uint32_t Get32(const Bytes& b, size_t at)
{
    return ((uint32_t)b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// One's-complement sum as RFC 1071 gives it, apart from the driver's.
uint32_t Sum(const unsigned char* p, size_t n, uint32_t sum = 0)
{
    for (size_t i = 0; i + 1 < n; i += 2)
        sum += (p[i] << 8) | p[i + 1];
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (n & 1)
        sum += p[n - 1] << 8;
    return sum;
}
unsigned Fold(uint32_t sum)
{
    // One pass can leave a new carry, hence the loop: 0x1FFFF becomes 0xFFFF + 1 = 0x10000, and
    // the second pass makes it 1.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return sum;
}

// The IP header and the UDP datagram with its real pseudo-header both sum
// to 0xFFFF when the checksums are right.
void ExpectChecksums(const Bytes& f)
{
    EXPECT_EQ(Fold(Sum(&f[14], 20)), 0xFFFFu);
    unsigned udpLength = Get16(f, 38);
    // Eight bytes from 26 are the source and destination addresses; protocol 17 and the UDP length
    // complete the pseudo-header. The length is the one the frame claims, so a wrong length field
    // also upsets the sum.
    uint32_t pseudo = Sum(&f[26], 8) + 17 + udpLength;
    EXPECT_EQ(Fold(Sum(&f[34], udpLength, pseudo)), 0xFFFFu);
}

// A client's DHCP message of `type` from port 68.
Bytes DhcpRequest(int type, uint32_t xid = 0x12345678, size_t length = 342)
{
    Bytes f(length, 0);
    std::fill(f.begin(), f.begin() + 6, 0xFF);
    std::copy(kMac.begin(), kMac.end(), f.begin() + 6);
    Put16(f, 12, 0x0800);
    f[14] = 0x45;
    Put16(f, 16, (unsigned)length - 14);
    // An IP identification of 0x1020, which the reply test looks for again in altered form.
    f[18] = 0x10;
    f[19] = 0x20;
    f[22] = 64;
    f[23] = 17;
    Put32(f, 30, 0xFFFFFFFF);
    Put16(f, 34, 68);
    Put16(f, 36, 67);
    f[42] = 1;
    Put32(f, 46, xid);
    Put32(f, 278, 0x63825363);
    f[282] = 53;
    f[283] = 1;
    // The message type sits at 284 because option 53 comes first. The driver's replies put it at
    // the same place, and the tests read it there.
    f[284] = (unsigned char)type;
    f[285] = 255;
    return f;
}

// The body starts at 14: sender MAC at 22, sender IP at 28, target MAC at 32, target IP at 38, 42
// bytes in all. With broadcast false the destination is six bytes of 0x02, a unicast address that
// is neither the client's nor the gateway's.
Bytes ArpFrame(int opcode, uint32_t sender, uint32_t target, bool broadcast = true,
               bool targetMacZero = true)
{
    Bytes f(42, 0);
    std::fill(f.begin(), f.begin() + 6, broadcast ? 0xFF : 0x02);
    std::copy(kMac.begin(), kMac.end(), f.begin() + 6);
    Put16(f, 12, 0x0806);
    Put16(f, 14, 1);
    Put16(f, 16, 0x0800);
    f[18] = 6;
    f[19] = 4;
    Put16(f, 20, opcode);
    std::copy(kMac.begin(), kMac.end(), f.begin() + 22);
    Put32(f, 28, sender);
    if (!targetMacZero)
        f[32] = 0x05;
    Put32(f, 38, target);
    return f;
}

Bytes IpFrame(int protocol, uint32_t destination, unsigned sourcePort, unsigned destinationPort,
              int ihl = 5)
{
    Bytes f(14 + ihl * 4 + 8 + 20, 0);
    Put16(f, 12, 0x0800);
    f[14] = (unsigned char)(0x40 | ihl);
    f[23] = (unsigned char)protocol;
    Put32(f, 26, Ip(10, 0, 0, 5));
    Put32(f, 30, destination);
    Put16(f, 14 + ihl * 4, sourcePort);
    Put16(f, 14 + ihl * 4 + 2, destinationPort);
    return f;
}

// Keeps what the emulation hands upwards. Calls can come from several threads at once, so the
// lists change only under the lock, and Frames gives out a copy that stays valid while more
// arrive.
class CRecordingHost : public IUifHost {
public:
    void IndicateReceive(const UifReceive* context, const u8* header, const u8* data,
                         u32 length) override
    {
        // The header is always 14 bytes and is not counted in length, so the stored frame is
        // length + 14 bytes long. Offset 0 in the transfer below likewise means the first byte
        // after the header.
        Bytes frame(header, header + 14);
        frame.insert(frame.end(), data, data + length);
        // Transfer-data reads the frame it is given, not a shared one.
        Bytes copied(length);
        u32 n = 0;
        EXPECT_TRUE(UifTransferData(context, 0, copied.data(), length, &n));
        EXPECT_EQ(n, length);
        EXPECT_TRUE(std::equal(copied.begin(), copied.end(), data));
        std::lock_guard<std::mutex> h(lock);
        frames.push_back(frame);
    }
    void SendComplete(UifPacket* packet, u32 status) override
    {
        // The packet is kept as a bare pointer for comparison and is not read here.
        std::lock_guard<std::mutex> h(lock);
        completed.push_back({packet, status});
    }
    std::vector<Bytes> Frames()
    {
        std::lock_guard<std::mutex> h(lock);
        return frames;
    }

    std::mutex lock;
    std::vector<Bytes> frames;
    std::vector<std::pair<UifPacket*, u32>> completed;
};

// The channel's upper edge with the emulation behind it.
class CUifUpper : public CRecordingUpper {
public:
    // Null until the fixture's constructor body sets it. The channel calls straight through it, so
    // it must be set before the channel starts.
    CUifEmulation* uif = nullptr;
    void OnIpPacket(CfgBuffer* buffer) override { uif->OnIpPacket(buffer); }
    bool PortFiltered(u8 protocol, u16 port) override { return uif->PortFiltered(protocol, port); }
    void KickWork() override { uif->Kick(); }
    void SetMediaStatus(u32 status) override { uif->SetMediaStatus(status); }
};

// The order of the members matters: the channel holds references to os and upper, and the
// emulation to the channel, host and stats, so each is built after what it refers to and destroyed
// before it.
struct UifFixture {
    CNativeOs os;
    CUifUpper upper;
    CCfgChannel channel{os, upper};
    CRecordingWriter writer{channel};
    CRecordingHost host;
    KivraStats stats = {};
    CUifEmulation uif{os, channel, host, stats};

    explicit UifFixture(u32 osType = 5, bool enableWins = false)
    {
        upper.uif = &uif;
        CfgSettings settings = {osType, false};
        channel.Start(settings);
        channel.SetWriter(&writer);
        UifSettings u = {};
        std::copy(kMac.begin(), kMac.end(), u.mac);
        u.osType = osType;
        u.enableWins = enableWins;
        EXPECT_TRUE(uif.Start(u));
    }
    ~UifFixture()
    {
        // The emulation stops first, while the channel it sends through is still running.
        uif.Stop();
        channel.Stop();
    }
    void LinkUp(uint32_t client, uint32_t dns1 = 0, uint32_t dns2 = 0)
    {
        Bytes report = LinkReportPayload(105, 2, 4, 0, client, dns1, dns2);
        // The message is built twice, once for its pointer and once for its size. Both temporaries
        // live until the end of the whole statement, so the pointer holds throughout DispatchRx.
        channel.DispatchRx(ModemMessage(105, 0, report).data(), (u32)ModemMessage(105, 0, report).size());
    }
    // Link up and the lease taken as a client after it: NAK, OFFER, ACK.
    void Leased(uint32_t client)
    {
        LinkUp(client);
        Send(DhcpRequest(3));
        Send(DhcpRequest(1));
        Send(DhcpRequest(3));
        ASSERT_FALSE(channel.OtaStop() & OtaStopDhcpRefused);
        ASSERT_EQ(host.Frames().size(), 3u);
    }
    // With split 0 the frame goes as one piece; otherwise it is cut at that byte into two. The
    // packet and its pieces die on return, so this suits only frames that are finished with inside
    // the call. A test whose send stays pending holds its own packet until SendComplete.
    u32 Send(const Bytes& frame, size_t split = 0)
    {
        UifPiece pieces[2] = {{frame.data(), (u32)(split ? split : frame.size())},
                              {frame.data() + split, (u32)(frame.size() - split)}};
        UifPacket packet = {pieces, split ? 2u : 1u, nullptr};
        return uif.Send(&packet);
    }
    // Messages the modem got, by id.
    int Sent(int id)
    {
        int n = 0;
        // The id is the low seven bits of the third byte; the top bit is masked off so that it
        // cannot hide a match.
        for (const Bytes& t : writer.transfers)
            if (t.size() > 2 && (t[2] & 0x7F) == id)
                n++;
        return n;
    }
};

} // namespace

// Builds replies directly, without a fixture, and compares them field by field. The fixed part up
// to the subnet mask is 315 bytes (282 + 33 of options), so each expected length is 315 plus the
// tail: with two DNS servers 315 + 17 = 332, in mode 1 315 + 7 = 322, in mode 2 315 + 1 = 316.
// Mode 0 without DNS has two zero bytes after the end option, which gives 324.
TEST(UifTest, DhcpRepliesByteForByte)
{
    struct Row {
        const char* name;
        int mode;
        uint32_t dns1, dns2;
        int type;
        size_t length;
        Bytes tail;             // the options after the subnet mask
    };
    const Row rows[] = {
        {"offer, mode 0, two DNS", 0, Ip(8, 8, 8, 8), Ip(8, 8, 4, 4), 2, 332,
         {3, 4, 10, 1, 2, 3, 6, 8, 8, 8, 8, 8, 8, 8, 4, 4, 255}},
        {"ack, mode 0, one DNS", 0, Ip(10, 11, 12, 13), 0, 5, 328, {3, 4, 10, 1, 2, 3, 6, 4, 10, 11, 12, 13, 255}},
        {"ack, mode 0, secondary only", 0, 0, Ip(9, 9, 9, 9), 5, 328, {3, 4, 10, 1, 2, 3, 6, 4, 9, 9, 9, 9, 255}},
        {"offer, mode 0, no DNS keeps 324", 0, 0, 0, 2, 324, {3, 4, 10, 1, 2, 3, 255, 0, 0}},
        {"offer, mode 1", 1, Ip(8, 8, 8, 8), 0, 2, 322, {3, 4, 10, 1, 2, 3, 255}},
        {"ack, mode 2", 2, Ip(8, 8, 8, 8), 0, 5, 316, {255}},
    };
    Bytes request = DhcpRequest(1, 0xA1B2C3D4);
    u8 mac[6];
    std::copy(kMac.begin(), kMac.end(), mac);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LinkAddresses a = {Ip(10, 1, 2, 3), 0xFFFFFFFF, Ip(10, 1, 2, 3), {row.dns1, row.dns2}, row.mode, false};
        UifDhcpAnswer answer = {mac, &a, {259200, 129600, 226800}};
        // The 0xCC filling exposes any byte the builder counts in its length but does not write.
        Bytes out(UifDhcpMaxReply, 0xCC);
        u32 length = UifBuildDhcpReply(request.data(), out.data(), (u8)row.type, answer);
        // An ASSERT, since the checks below index into the reply and would read past the end of a
        // short one.
        ASSERT_EQ(length, row.length);
        out.resize(length);
        Bytes head = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xA0, 0xD4, 0x00, 0x00, 0x01, 0x08, 0x00,
                      0x45, 0x00};
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), head);
        EXPECT_EQ(Get16(out, 16), length - 14);
        // The high byte of the request's identification is raised by 121, 0x10 to 0x89, while the
        // low byte comes back as it was.
        EXPECT_EQ(out[18], 0x10 + 121);
        EXPECT_EQ(out[19], 0x20);
        EXPECT_EQ(Get16(out, 20), 0u);
        EXPECT_EQ(out[22], 128);
        EXPECT_EQ(out[23], 17);
        EXPECT_EQ(Get32(out, 26), Ip(10, 1, 2, 253));
        EXPECT_EQ(Get32(out, 30), 0xFFFFFFFFu);
        EXPECT_EQ(Get16(out, 34), 67u);
        EXPECT_EQ(Get16(out, 36), 68u);
        EXPECT_EQ(Get16(out, 38), length - 34);
        // The request has 1, 0, 0, 0 here, so the hardware type and address length are the
        // builder's own and not an echo.
        EXPECT_EQ(Bytes(out.begin() + 42, out.begin() + 46), (Bytes{2, 1, 6, 0}));
        EXPECT_EQ(Get32(out, 46), 0xA1B2C3D4u);
        EXPECT_EQ(Get32(out, 54), 0u);
        EXPECT_EQ(Get32(out, 58), Ip(10, 1, 2, 3));
        // Comes from the answer's mac, as the request left this field zero.
        EXPECT_EQ(Bytes(out.begin() + 70, out.begin() + 76), kMac);
        EXPECT_TRUE(std::all_of(out.begin() + 76, out.begin() + 278, [](unsigned char c) { return c == 0; }));
        EXPECT_EQ(Get32(out, 278), 0x63825363u);
        // The times are in seconds and big-endian: renewal 0x0001FA40 = 129600, rebinding
        // 0x000375F0 = 226800, lease 0x0003F480 = 259200. The comparison is of the whole option
        // area, so a change in the order of the options fails it too.
        Bytes options = {53, 1, (unsigned char)row.type, 58, 4, 0, 1, 0xFA, 0x40, 59, 4, 0, 3, 0x75, 0xF0,
                         51, 4, 0, 3, 0xF4, 0x80, 54, 4, 10, 1, 2, 253, 1, 4, 255, 255, 255, 255};
        options.insert(options.end(), row.tail.begin(), row.tail.end());
        EXPECT_EQ(Bytes(out.begin() + 282, out.end()), options);
        ExpectChecksums(out);
    }
}

TEST(UifTest, NakLeaseTimesServerAndArpReply)
{
    u8 mac[6];
    std::copy(kMac.begin(), kMac.end(), mac);
    // The client itself holds .253 here, which forces the server address down to .252.
    LinkAddresses a = {Ip(10, 0, 0, 253), 0xFFFFFFFF, Ip(10, 0, 0, 253), {}, 0, true};
    UifDhcpAnswer answer = {mac, &a, UifLeaseTimesFor(1)};
    Bytes nak(UifDhcpMaxReply, 0xCC);
    ASSERT_EQ(UifBuildDhcpNak(DhcpRequest(3, 0x01020304).data(), nak.data(), answer), 342u);
    EXPECT_EQ(Get16(nak, 16), 328u);
    EXPECT_EQ(Get16(nak, 38), 308u);
    EXPECT_EQ(Get32(nak, 26), Ip(10, 0, 0, 252));
    EXPECT_EQ(Get32(nak, 46), 0x01020304u);
    EXPECT_EQ(Get32(nak, 58), 0u);
    // A NAK carries only its type, the server and the end option. The rest up to 342 bytes must be
    // zeros the builder wrote, since the buffer began as 0xCC.
    EXPECT_EQ(Bytes(nak.begin() + 282, nak.begin() + 292), (Bytes{53, 1, 6, 54, 4, 10, 0, 0, 252, 255}));
    EXPECT_TRUE(std::all_of(nak.begin() + 292, nak.end(), [](unsigned char c) { return c == 0; }));
    ExpectChecksums(nak);

    EXPECT_EQ(UifServerAddress(Ip(192, 168, 0, 1)), Ip(192, 168, 0, 253));
    EXPECT_EQ(UifServerAddress(Ip(10, 9, 8, 253)), Ip(10, 9, 8, 252));

    struct Times { u32 osType, lease, renewal, rebinding; };
    // The long lease is three days, with renewal at half (129600) and rebinding at seven eighths
    // (226800).
    const Times times[] = {{1, 8, 4, 7}, {2, 8, 4, 7}, {7, 8, 4, 7}, {3, 8, 22, 7},
                           {4, 259200, 129600, 226800}, {5, 259200, 129600, 226800},
                           {6, 259200, 129600, 226800}, {8, 259200, 129600, 226800}};
    for (const Times& t : times) {
        SCOPED_TRACE(t.osType);
        UifLeaseTimes got = UifLeaseTimesFor(t.osType);
        EXPECT_EQ(got.lease, t.lease);
        EXPECT_EQ(got.renewal, t.renewal);
        EXPECT_EQ(got.rebinding, t.rebinding);
    }
    {
        // OS type 1 starts on the short lease, so the switch to the long one shows. The block ends
        // the fixture before the direct builder checks go on.
        UifFixture f(1);
        EXPECT_EQ(f.uif.LeaseTimes().lease, 8u);
        f.uif.UseLongLease();
        EXPECT_EQ(f.uif.LeaseTimes().lease, 259200u);
    }

    Bytes arp = ArpFrame(1, Ip(10, 0, 0, 5), Ip(10, 0, 0, 99));
    Bytes reply(74, 0xCC);
    ASSERT_EQ(UifBuildArpReply(arp.data(), reply.data(), mac), 74u);
    Bytes expected = kMac;
    expected.insert(expected.end(), kGatewayMac.begin(), kGatewayMac.end());
    Bytes rest = {0x08, 0x06, 0, 1, 0x08, 0x00, 6, 4, 0, 2};
    expected.insert(expected.end(), rest.begin(), rest.end());
    expected.insert(expected.end(), kGatewayMac.begin(), kGatewayMac.end());
    Bytes ips = {10, 0, 0, 99};
    expected.insert(expected.end(), ips.begin(), ips.end());
    expected.insert(expected.end(), kMac.begin(), kMac.end());
    ips = {10, 0, 0, 5};
    expected.insert(expected.end(), ips.begin(), ips.end());
    expected.resize(74, 0);
    EXPECT_EQ(reply, expected);
}

// Runs the classifier alone, with one filter table for all rows. Several rows differ from a
// neighbour in a single property, so a failure points at one rule.
TEST(UifTest, Classification)
{
    UifFilterEntry filter[UifFilterEntries] = {};
    // An entry is a protocol and two port ranges. The rows with source port 8005 and 8010 and
    // destination port 80 are dropped, so the first range is held against the source port, its
    // upper end counts as inside, and the 0, 0 pair does not prevent the match. For a protocol
    // without ports, the entry with 1 to 65535 matches and the one with 1 to 100 does not.
    filter[0] = {6, 8000, 8010, 0, 0};
    filter[1] = {1, 1, 65535, 1, 65535};
    filter[2] = {47, 1, 100, 0, 0};
    struct Row {
        const char* name;
        Bytes frame;
        bool wins;
        UifClass expected;
    };
    Bytes shortArp = ArpFrame(1, Ip(10, 0, 0, 5), Ip(10, 0, 0, 9));
    // One byte less than the 42 that a whole ARP frame takes.
    shortArp.resize(41);
    Bytes shortUdp = IpFrame(17, Ip(10, 9, 9, 9), 1000, 53);
    // Cuts between the ports: the source port at 34 is there, the destination port at 36 is not.
    shortUdp.resize(36);
    Bytes dhcpShort = DhcpRequest(1);
    dhcpShort.resize(284);                  // the type byte lies beyond the frame
    Bytes dhcpOther = DhcpRequest(2);
    Bytes notIp4 = IpFrame(17, Ip(10, 9, 9, 9), 1000, 53);
    // Version 6 with the header length still 5, under an IPv4 EtherType.
    notIp4[14] = 0x65;
    Bytes other = IpFrame(17, Ip(10, 9, 9, 9), 1000, 53);
    // Only the EtherType changes; the IPv4 body would otherwise be forwarded.
    Put16(other, 12, 0x86DD);
    // The NetBIOS rows show that the source port decides: source 140 with destination 138 is
    // forwarded, although 138 is in the blocked range. The last argument of an ARP row fills in a
    // target MAC, which is what separates those frames from a plain broadcast request.
    const Row rows[] = {
        {"gratuitous ARP", ArpFrame(1, Ip(10, 0, 0, 5), Ip(10, 0, 0, 5)), false, UifArpGratuitous},
        {"ARP request", ArpFrame(1, Ip(10, 0, 0, 5), Ip(10, 0, 0, 1)), false, UifArpRequest},
        {"ARP to a unicast MAC", ArpFrame(1, Ip(10, 0, 0, 5), Ip(10, 0, 0, 1), false), false, UifArpOther},
        {"ARP probe from 0.0.0.0", ArpFrame(1, 0, Ip(10, 0, 0, 5), true, false), false, UifDrop},
        {"ARP reply", ArpFrame(2, Ip(10, 0, 0, 5), Ip(10, 0, 0, 1), true, false), false, UifArpOther},
        {"ARP too short", shortArp, false, UifDrop},
        {"DISCOVER", DhcpRequest(1), false, UifDhcpDiscover},
        {"REQUEST", DhcpRequest(3), false, UifDhcpRequest},
        {"DECLINE", DhcpRequest(4), false, UifDhcpDecline},
        {"RELEASE", DhcpRequest(7), false, UifDhcpRelease},
        {"INFORM", DhcpRequest(8), false, UifDhcpInform},
        {"DHCP type cut off", dhcpShort, false, UifDrop},
        {"DHCP other type falls through", dhcpOther, false, UifDrop},
        {"UDP to 192.0.2.1:5000", IpFrame(17, Ip(192, 0, 2, 1), 1000, 5000), false, UifTestPort5000},
        {"UDP to 192.0.2.1:5001", IpFrame(17, Ip(192, 0, 2, 1), 1000, 5001), false, UifTestPort5001},
        {"UDP to 192.0.2.1:5005", IpFrame(17, Ip(192, 0, 2, 1), 1000, 5005), false, UifTestPort5005},
        {"UDP to 192.0.2.1:5002", IpFrame(17, Ip(192, 0, 2, 1), 1000, 5002), false, UifForward},
        {"UDP forwarded", IpFrame(17, Ip(10, 9, 9, 9), 1000, 53), false, UifForward},
        {"ports after options", IpFrame(17, Ip(192, 0, 2, 1), 1000, 5000, 6), false, UifTestPort5000},
        {"UDP too short for ports", shortUdp, false, UifDrop},
        {"NetBIOS 137", IpFrame(17, Ip(10, 9, 9, 9), 137, 137), false, UifDrop},
        {"NetBIOS 139 TCP", IpFrame(6, Ip(10, 9, 9, 9), 139, 139), false, UifDrop},
        {"NetBIOS with EnableWins", IpFrame(17, Ip(10, 9, 9, 9), 138, 138), true, UifForward},
        {"port 140", IpFrame(17, Ip(10, 9, 9, 9), 140, 138), false, UifForward},
        {"multicast 224.0.0.1", IpFrame(17, Ip(224, 0, 0, 1), 1000, 1000), false, UifDrop},
        {"multicast 239.1.1.1", IpFrame(17, Ip(239, 1, 1, 1), 1000, 1000), false, UifDrop},
        {"240.0.0.1 not multicast", IpFrame(17, Ip(240, 0, 0, 1), 1000, 1000), false, UifForward},
        {"to .255", IpFrame(17, Ip(192, 168, 1, 255), 1000, 1000), false, UifDrop},
        {"filter range hit", IpFrame(6, Ip(10, 9, 9, 9), 8005, 80), false, UifDrop},
        {"filter range edge", IpFrame(6, Ip(10, 9, 9, 9), 8010, 80), false, UifDrop},
        {"filter range miss", IpFrame(6, Ip(10, 9, 9, 9), 8011, 80), false, UifForward},
        {"portless matches 1..65535", IpFrame(1, Ip(10, 9, 9, 9), 0, 0), false, UifDrop},
        {"portless misses 1..100", IpFrame(47, Ip(10, 9, 9, 9), 0, 0), false, UifForward},
        {"not IPv4", notIp4, false, UifDrop},
        {"other EtherType", other, false, UifDrop},
        {"runt", Bytes(10, 0), false, UifDrop},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UifClassifyContext context = {row.wins, filter};
        EXPECT_EQ(UifClassify(row.frame.data(), (u32)row.frame.size(), context), row.expected);
    }
}

// Follows a client that still believes in its old lease: the first REQUEST draws a NAK and sets
// the refused bit, the DISCOVER an OFFER, and the next REQUEST an ACK that clears the bit.
TEST(UifTest, RenewalNakOfferAckAndMessage49Once)
{
    UifFixture f;
    f.LinkUp(Ip(10, 5, 6, 7), Ip(8, 8, 8, 8));
    ASSERT_EQ(f.channel.Addresses().dhcpMode, 0);
    // The old lease's REQUEST is refused, and while refused only DHCP and
    // gratuitous ARP go on.
    EXPECT_EQ(f.Send(DhcpRequest(3), 100), NdisStatusSuccess);
    // The frame above was cut at byte 100, so its message type at 284 lay in the second piece; a
    // NAK shows that the pieces were joined before the frame was read.
    EXPECT_TRUE(f.channel.OtaStop() & OtaStopDhcpRefused);
    EXPECT_EQ(f.Send(ArpFrame(1, Ip(10, 5, 6, 7), Ip(10, 5, 6, 1))), NdisStatusSuccess);
    EXPECT_EQ(f.Send(DhcpRequest(1)), NdisStatusSuccess);
    EXPECT_EQ(f.Send(DhcpRequest(3)), NdisStatusSuccess);
    EXPECT_FALSE(f.channel.OtaStop() & OtaStopDhcpRefused);
    EXPECT_EQ(f.Send(DhcpRequest(3)), NdisStatusSuccess);
    std::vector<Bytes> frames = f.host.Frames();
    // Five sends but four frames: the gratuitous ARP succeeds and gets no answer, as a reply would
    // tell the client that its address is taken.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].size(), 342u);
    EXPECT_EQ(frames[0][284], DhcpNak);
    EXPECT_EQ(frames[1][284], DhcpOffer);
    // One DNS server in mode 0: 315 + 13 = 328.
    EXPECT_EQ(frames[1].size(), 328u);
    EXPECT_EQ(Get32(frames[1], 58), Ip(10, 5, 6, 7));
    EXPECT_EQ(frames[2][284], DhcpAck);
    EXPECT_EQ(frames[3][284], DhcpAck);
    // Two ACKs went out, yet the modem is told only once.
    EXPECT_EQ(f.Sent(49), 1);
    // Now an ARP request is answered from the gateway.
    EXPECT_EQ(f.Send(ArpFrame(1, Ip(10, 5, 6, 7), Ip(10, 5, 6, 1))), NdisStatusSuccess);
    frames = f.host.Frames();
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[4].size(), 74u);
    EXPECT_EQ(Bytes(frames[4].begin() + 22, frames[4].begin() + 28), kGatewayMac);
}

TEST(UifTest, ForwardedFramesReachTheModemAndPacketsComeBack)
{
    UifFixture f;
    f.Leased(Ip(10, 5, 6, 7));
    Bytes ping = IpFrame(1, Ip(10, 9, 9, 9), 0, 0);
    UifPiece piece = {ping.data(), (u32)ping.size()};
    // Send returns pending, so the packet, its piece and the bytes must outlive the call; they
    // live in the test's own scope until the completion has been seen.
    UifPacket packet = {&piece, 1, nullptr};
    EXPECT_EQ(f.uif.Send(&packet), NdisStatusPending);
    // Without credit the packet stays queued; the modem's credit sends it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        std::lock_guard<std::mutex> h(f.host.lock);
        EXPECT_TRUE(f.host.completed.empty());
    }
    EXPECT_EQ(f.Sent(35), 0);
    f.channel.DispatchRx(ModemMessage(100, 2, Bytes{0}).data(), (u32)ModemMessage(100, 2, Bytes{0}).size());
    // Completion comes from another thread. The wait is at most about five seconds, and the lock
    // is let go before each sleep so that SendComplete can take it.
    for (int i = 0; i < 500; i++) {
        {
            std::lock_guard<std::mutex> h(f.host.lock);
            if (!f.host.completed.empty())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    {
        std::lock_guard<std::mutex> h(f.host.lock);
        ASSERT_EQ(f.host.completed.size(), 1u);
        EXPECT_EQ(f.host.completed[0].first, &packet);
    }
    EXPECT_EQ(f.Sent(35), 1);
    // A packet from the network comes back behind the gateway's header.
    Bytes ip(ping.begin() + 14, ping.end());
    // The modem's message holds the bare IP packet; the Ethernet header expected below is put on
    // by the emulation.
    f.channel.DispatchRx(ModemMessage(99, 0, ip).data(), (u32)ModemMessage(99, 0, ip).size());
    std::vector<Bytes> frames;
    // Three frames are left from the lease, so the packet is the fourth.
    for (int i = 0; i < 500 && frames.size() < 4; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        frames = f.host.Frames();
    }
    ASSERT_EQ(frames.size(), 4u);
    Bytes header = kMac;
    header.insert(header.end(), kGatewayMac.begin(), kGatewayMac.end());
    header.push_back(0x08);
    header.push_back(0x00);
    EXPECT_EQ(Bytes(frames[3].begin(), frames[3].begin() + 14), header);
    EXPECT_EQ(Bytes(frames[3].begin() + 14, frames[3].end()), ip);
}

// An overlong frame is dropped yet reported as a success, while a packet with no pieces is a
// failure.
TEST(UifTest, LongAndEmptyFrames)
{
    UifFixture f;
    f.LinkUp(Ip(10, 5, 6, 7));
    // A well-formed DISCOVER apart from its 2001 bytes, so the missing answer is due to the
    // length.
    Bytes longFrame = DhcpRequest(1, 1, 2001);
    EXPECT_EQ(f.Send(longFrame, 1000), NdisStatusSuccess);
    EXPECT_TRUE(f.host.Frames().empty());
    UifPacket empty = {nullptr, 0, nullptr};
    EXPECT_EQ(f.uif.Send(&empty), NdisStatusFailure);
}

// Both threads draw replies from one emulation at the same time. If they shared a buffer, an
// answer could carry the other's bytes, which the sizes, addresses, xids and checksums below would
// show.
TEST(UifTest, SendsOnTwoThreadsKeepTheirOwnAnswers)
{
    UifFixture f;
    f.Leased(Ip(10, 5, 6, 7));
    const int rounds = 200;
    std::thread dhcp([&] {
        for (int i = 0; i < rounds; i++)
            f.Send(DhcpRequest(1, 0x1000 + i));
    });
    std::thread arp([&] {
        for (int i = 0; i < rounds; i++)
            f.Send(ArpFrame(1, Ip(10, 5, 6, 7), Ip(10, 7, 0, i & 0xFF)));
    });
    dhcp.join();
    arp.join();
    std::vector<Bytes> frames = f.host.Frames();
    // Three from the lease and 200 from each thread make 403; a lost or doubled answer changes the
    // count.
    ASSERT_EQ(frames.size(), 3u + 2 * rounds);
    int offers = 0, arps = 0;
    for (size_t i = 3; i < frames.size(); i++) {
        const Bytes& fr = frames[i];
        // The threads' answers come in no fixed order, so the size tells them apart: 74 for ARP,
        // 322 for an OFFER without DNS.
        if (fr.size() == 74) {
            EXPECT_EQ(Get32(fr, 38), Ip(10, 5, 6, 7));
            EXPECT_EQ(Get32(fr, 28) >> 8, Ip(10, 7, 0, 0) >> 8);
            arps++;
        } else {
            ASSERT_EQ(fr.size(), 322u);
            EXPECT_EQ(fr[284], DhcpOffer);
            // The xids run from 0x1000 to 0x10C7, so all bits above the low twelve are the same
            // for each round.
            EXPECT_EQ(Get32(fr, 46) & 0xFFFFF000u, 0x1000u);
            ExpectChecksums(fr);
            offers++;
        }
    }
    EXPECT_EQ(offers, rounds);
    EXPECT_EQ(arps, rounds);
}

// A packet held back by one of these bits must still be given back to its owner, otherwise the
// sender would wait for it forever. Each bit gets a fresh fixture, so no state carries over.
TEST(UifTest, QueuedFramesDroppedByFlowBitsAreCompleted)
{
    const u16 bits[] = {OtaStopLinkDown, OtaStopFlow, OtaStopSendFailed};
    for (u16 bit : bits) {
        SCOPED_TRACE(bit);
        UifFixture f;
        f.Leased(Ip(10, 5, 6, 7));
        // Credit comes first, so that the flow bit and not a lack of credit is what keeps the
        // packet from the modem.
        f.channel.DispatchRx(ModemMessage(100, 4, Bytes{0}).data(), (u32)ModemMessage(100, 4, Bytes{0}).size());
        f.channel.SetOtaStop(bit, true);
        Bytes ping = IpFrame(1, Ip(10, 9, 9, 9), 0, 0);
        UifPiece piece = {ping.data(), (u32)ping.size()};
        UifPacket packet = {&piece, 1, nullptr};
        EXPECT_EQ(f.uif.Send(&packet), NdisStatusPending);
        for (int i = 0; i < 500; i++) {
            {
                std::lock_guard<std::mutex> h(f.host.lock);
                if (!f.host.completed.empty())
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        {
            std::lock_guard<std::mutex> h(f.host.lock);
            ASSERT_EQ(f.host.completed.size(), 1u);
            // The sender sees a success although nothing went out; the count of message 35 below
            // shows the drop.
            EXPECT_EQ(f.host.completed[0].second, (u32)NdisStatusSuccess);
        }
        EXPECT_EQ(f.Sent(35), 0);
    }
}

// Compares the whole list of indications at the end, so an extra one for a repeated link-down
// would show as well as a missing one.
TEST(UifTest, MediaStatusIsIndicatedOncePerChangeByTheWorkTimer)
{
    UifFixture f;
    COidLayer oid{f.os, f.channel, f.uif, f.stats};
    OidSettings o = {{2, 0x11, 0x22, 0x33, 0x44, 0x55}, 5, 1500, "ZJ Series Network"};
    ASSERT_TRUE(oid.Start(o));
    auto connected = [&] {
        // Filled with 9 so that an answer left unwritten cannot pass for connected, which is a
        // first byte of 0.
        u8 answer[4] = {9, 9, 9, 9};
        u32 written = 0, needed = 0;
        EXPECT_EQ(oid.Query(0x10114, answer, 4, &written, &needed), (u32)NdisStatusSuccess);
        return answer[0] == 0;
    };
    const Bytes down = ModemMessage(105, 0, LinkReportPayload(105, 0, 0, 0));
    EXPECT_FALSE(connected());
    // A link-down while the media is already down asks for no change.
    f.channel.DispatchRx(down.data(), (u32)down.size());
    f.LinkUp(Ip(10, 1, 2, 3), Ip(10, 1, 0, 1));
    // Waits for the work timer to report this change before the next is made.
    f.os.WaitIndications(1);
    EXPECT_TRUE(connected());
    f.channel.DispatchRx(down.data(), (u32)down.size());
    f.os.WaitIndications(2);
    EXPECT_FALSE(connected());
    // The media is already down, so this adds nothing, and the third indication is the connect
    // that follows.
    f.channel.DispatchRx(down.data(), (u32)down.size());
    f.LinkUp(Ip(10, 1, 2, 3));
    f.os.WaitIndications(3);
    EXPECT_EQ(f.os.Indications(),
              (std::vector<u32>{NdisStatusMediaConnect, NdisStatusMediaDisconnect, NdisStatusMediaConnect}));
    EXPECT_TRUE(connected());
    oid.Stop();
}

// The final status equals the one before the pair, so code that compared only the two ends would
// report nothing. Three indications are expected, the first from the link coming up.
TEST(UifTest, DisconnectThenConnectBeforeTheTimerRunsIsIndicatedAsBoth)
{
    UifFixture f;
    f.LinkUp(Ip(10, 1, 2, 3), Ip(10, 1, 0, 1));
    f.os.WaitIndications(1);
    // A new address under the same link: asked for in one step, as IPCP
    // does; Windows asks for its lease again only on seeing both.
    f.uif.SetMediaStatus(NdisStatusMediaDisconnect);
    f.uif.SetMediaStatus(NdisStatusMediaConnect);
    f.os.WaitIndications(3);
    EXPECT_EQ(f.os.Indications(),
              (std::vector<u32>{NdisStatusMediaConnect, NdisStatusMediaDisconnect, NdisStatusMediaConnect}));
    EXPECT_EQ(f.uif.MediaStatus(), (u32)NdisStatusMediaConnect);
}
