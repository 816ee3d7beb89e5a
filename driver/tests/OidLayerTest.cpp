// The OID layer: the standard queries and sets as tables, and the private
// commands with each request too short for its fields.
#include "OidLayer.h"
#include "KivraTestSupport.h"

#include <gtest/gtest.h>

using namespace kivra;

namespace {

// Drives the OID layer through Query and Set, over a real control channel and packet emulation,
// and compares statuses, byte counts and reply bytes with literal answers. The fixture starts the
// layers from the channel upwards and stops them in reverse, because the upper ones hold
// references to the lower. Private requests go through one helper that sends and receives in the
// same buffer. The table tests run their rows against a single fixture, so state set by one row is
// still there for the next and for the checks after the loop. The last test is one sequence in
// which the channel's session state decides the answers.
class CNullHost : public IUifHost {
public:
    void IndicateReceive(const UifReceive*, const u8*, const u8*, u32) override {}
    void SendComplete(UifPacket*, u32) override {}
};

// Members are constructed in declaration order and take references to earlier ones, so the order
// has to stay: channel before writer and uif, and all of them before oid. The one stats object is
// shared by uif and oid.
struct OidFixture {
    CNativeOs os;
    CRecordingUpper upper;
    CCfgChannel channel{os, upper};
    CRecordingWriter writer{channel};
    CNullHost host;
    KivraStats stats = {};
    CUifEmulation uif{os, channel, host, stats};
    COidLayer oid{os, channel, uif, stats};

    explicit OidFixture(u32 osType = 5)
    {
        CfgSettings settings = {osType, false};
        channel.Start(settings);
        channel.SetWriter(&writer);
        UifSettings u = {{2, 0x11, 0x22, 0x33, 0x44, 0x55}, osType, false};
        uif.Start(u);
        // The 1400 given here comes back as the answer to 0x10106, and with 14 bytes of Ethernet
        // header as the 1414 of 0x10108 and 0x10111.
        OidSettings o = {{2, 0x11, 0x22, 0x33, 0x44, 0x55}, osType, 1400, "ZJ Series Network"};
        oid.Start(o);
    }
    ~OidFixture()
    {
        oid.Stop();
        uif.Stop();
        channel.Stop();
    }
    // A private request of `size` bytes starting with `head`.
    u32 Private(Bytes head, size_t size, Bytes* reply, u32 oidNumber = OidPrivate)
    {
        // Zero padding brings the request to the size under test, so a row lists only the bytes
        // that matter to it.
        head.resize(size, 0);
        u32 written = 0, needed = 0;
        u32 status = oid.Query(oidNumber, head.data(), (u32)head.size(), &written, &needed);
        // The query itself succeeds even when the command is refused; the refusal stands in the
        // status inside the reply.
        EXPECT_EQ(status, NdisStatusSuccess);
        // Request and reply share the buffer, so it is cut to the written count, or leftover
        // request bytes would be compared as part of the answer.
        head.resize(written);
        *reply = head;
        return written;
    }
};

// Low byte first: 1400 is 0x578 and becomes 78 05 00 00.
Bytes Le(u32 v) { return {(u8)v, (u8)(v >> 8), (u8)(v >> 16), (u8)(v >> 24)}; }

// Builds the private reply: the command byte, the status in four bytes with the low one first,
// then the data. A four-byte address therefore takes 5 + 4 = 9 bytes.
Bytes Reply(u8 first, u32 status, Bytes data = {})
{
    Bytes r = {first};
    Bytes s = Le(status);
    r.insert(r.end(), s.begin(), s.end());
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

} // namespace

TEST(OidLayerTest, StandardQueries)
{
    OidFixture f;
    struct Row {
        u32 oid;
        u32 length;
        u32 status;
        Bytes answer;
        // Nonzero just in the rows refused for length, where it tells the caller what size to come
        // back with.
        u32 needed;
    };
    // The text has 33 characters, and the 34th byte copied is its terminating zero. That is why a
    // buffer of 33 is refused below with 34 needed.
    const Bytes description = [] {
        const char* d = "Corvane ZJ Series Network Adapter";
        return Bytes(d, d + 34);
    }();
    const Row rows[] = {
        {0x10102, 4, 0, Le(0), 0},
        {0x10105, 4, 0, Le(1514), 0},
        {0x10105, 3, NdisStatusInvalidLength, {}, 4},
        {0x10106, 4, 0, Le(1400), 0},
        {0x10107, 4, 0, Le(1530), 0},
        {0x10108, 4, 0, Le(1414), 0},
        {0x10111, 4, 0, Le(1414), 0},
        {0x1010C, 3, 0, {2, 0x11, 0x22}, 0},
        {0x1010C, 2, NdisStatusInvalidLength, {}, 3},
        {0x1010D, 64, 0, description, 0},
        {0x1010D, 33, NdisStatusInvalidLength, {}, 34},
        {0x1010E, 4, 0, {}, 0},
        {0x1010F, 4, 0, Le(1514), 0},
        {0x10110, 2, 0, {0x01, 0x05}, 0},
        {0x10110, 1, NdisStatusInvalidLength, {}, 2},
        {0x10113, 4, 0, Le(15), 0},
        {0x10114, 4, 0, Le(1), 0},
        {0x10115, 4, 0, Le(1), 0},
        {0x10116, 4, 0, Le(1), 0},
        {0x10117, 4, NdisStatusNotSupported, {}, 0},
        {0x10201, 4, NdisStatusNotSupported, {}, 0},
        {0xFD010100, 4, NdisStatusNotSupported, {}, 0},
        {0x10202, 4, 0, Le(8), 0},
        {0x20101, 8, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {0x20105, 4, 0, Le(0), 0},
        {0x20102, 3, NdisStatusInvalidLength, {}, 8},
        {0x1020103, 8, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {0x1010101, 6, 0, {2, 0x11, 0x22, 0x33, 0x44, 0x55}, 0},
        {0x1010102, 5, NdisStatusInvalidLength, {}, 6},
        {0x1010104, 4, 0, Le(32), 0},
        {0x1010105, 4, 0, Le(0), 0},
        {0xD010206, 4, 0, Le((u32)-1000), 0},
        {0xD010102, 35, NdisStatusInvalidLength, {}, 36},
        {0x10101, 167, NdisStatusInvalidLength, {}, 168},
        {OidPrivate, 4, NdisStatusInvalidLength, {}, 5},
        {OidPrivateStandard, 6, NdisStatusInvalidLength, {}, 7},
        {0x12345, 64, NdisStatusInvalidOid, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.oid) + " length " + std::to_string(row.length));
        // Filled with 0xEE so that an answer of zeros must really have been written, and the
        // counts start at 99 so that a count left untouched fails the row.
        Bytes buffer(row.length, 0xEE);
        u32 written = 99, needed = 99;
        EXPECT_EQ(f.oid.Query(row.oid, buffer.data(), row.length, &written, &needed), row.status);
        EXPECT_EQ(needed, row.needed);
        EXPECT_EQ(written, row.answer.size());
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + written), row.answer);
    }
    Bytes ssid(36, 0xEE);
    u32 written, needed;
    EXPECT_EQ(f.oid.Query(0xD010102, ssid.data(), 36, &written, &needed), NdisStatusSuccess);
    EXPECT_EQ(written, 36u);
    // A four-byte length of 7 comes before the seven characters of the name. The whole structure
    // is 4 + 32 = 36 bytes however short the name is.
    EXPECT_EQ(Bytes(ssid.begin(), ssid.begin() + 11), (Bytes{7, 0, 0, 0, 'C', 'D', 'M', 'A', ' ', '1', 'X'}));
    Bytes list(168);
    EXPECT_EQ(f.oid.Query(0x10101, list.data(), 168, &written, &needed), NdisStatusSuccess);
    EXPECT_EQ(written, 168u);
    // 168 bytes hold 42 OIDs of four bytes; the last two, from offset 160, read 0xFF000100 and
    // 0xFF000200.
    EXPECT_EQ(Bytes(list.begin() + 160, list.end()), (Bytes{0, 1, 0, 0xFF, 0, 2, 0, 0xFF}));
}

TEST(OidLayerTest, Sets)
{
    OidFixture f;
    struct Row {
        u32 oid;
        Bytes data;
        u32 status, read, needed;
    };
    // A value of the right length counts as read even when it is refused: 1515 is over the 1514
    // limit and still reports 4 read, while a two-byte filter reports 0 read and 4 needed. The
    // multicast list must be whole six-byte addresses, so 12 bytes pass and 7 do not.
    const Row rows[] = {
        {0x10101, Le(1), NdisStatusInvalidOid, 0, 0},
        {0x1010D, Le(1), NdisStatusInvalidOid, 0, 0},
        {0x1010E, {1, 0}, NdisStatusInvalidLength, 0, 4},
        {0x1010E, Le(0x0010), NdisStatusNotSupported, 4, 0},
        {0x1010E, Le(0x1000), NdisStatusNotSupported, 4, 0},
        {0x1010E, Le(0x000B), 0, 4, 0},
        {0x1010F, Le(1515), NdisStatusInvalidLength, 4, 0},
        {0x1010F, Le(256), 0, 4, 0},
        {0x10118, Le(0), 0, 0, 0},
        {0x1010103, Bytes(12, 1), 0, 0, 0},
        {0x1010103, Bytes(7, 1), NdisStatusInvalidLength, 0, 0},
        {0xFD010103, Le(0), NdisStatusNotSupported, 4, 0},
        {0x10114, Le(0), NdisStatusInvalidOid, 0, 0},
        {0x20101, Le(0), NdisStatusInvalidOid, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.oid);
        u32 read = 99, needed = 99;
        EXPECT_EQ(f.oid.Set(row.oid, row.data.data(), (u32)row.data.size(), &read, &needed), row.status);
        EXPECT_EQ(read, row.read);
        EXPECT_EQ(needed, row.needed);
    }
    // The refused 1515 left nothing behind; the 256 accepted after it is what remains.
    EXPECT_EQ(f.oid.Lookahead(), 256u);
    u32 read, needed;
    // A null pointer or a zero length is a plain failure, unlike a buffer that is merely short,
    // which gets the length status.
    EXPECT_EQ(f.oid.Set(0x1010E, nullptr, 4, &read, &needed), NdisStatusFailure);
    EXPECT_EQ(f.oid.Set(0x1010E, Le(0).data(), 0, &read, &needed), NdisStatusFailure);
    EXPECT_EQ(f.oid.Set(0x1010E, Le(0).data(), 4, &read, &needed), NdisStatusSuccess);
    // The table left the filter at 0x000B, so reading 0 here shows that the set reached the
    // emulation.
    EXPECT_EQ(f.uif.PacketFilter(), 0u);
}

TEST(OidLayerTest, PrivateCommandsAndShortRequests)
{
    OidFixture f;
    f.channel.DispatchRx(ModemMessage(105, 0, LinkReportPayload(105, 2, 4, 0, Ip(10, 1, 2, 3))).data(),
                         (u32)ModemMessage(105, 0, LinkReportPayload(105, 2, 4, 0, Ip(10, 1, 2, 3))).size());
    const u32 invalid = NdisStatusInvalidLength;
    struct Row {
        const char* name;
        Bytes request;
        size_t size;
        // Empty when nothing at all is written back, not even the command byte.
        Bytes reply;
    };
    // A short request gets the needed size after its five-byte header as two bytes, high byte
    // first, so that takes 7 bytes and a request of 6 gets the header alone. The counter list must
    // end in 255 ahead of the last 5 bytes: in a request of 14, offset 8 passes and offset 9
    // fails.
    const Row rows[] = {
        {"client address", {6}, 9, Reply(6, 0, {3, 2, 1, 10})},
        {"client address short", {6}, 8, Reply(6, invalid, {0, 9})},
        {"client address, no room for needed", {6}, 6, Reply(6, invalid)},
        {"version", {13}, 17, Reply(13, 0, {'R', '1', '_', '0', '_', '8', '_', 'k', 'i', 'v', 'r', 'a'})},
        {"version short", {13}, 16, Reply(13, invalid, {0, 17})},
        {"transmit counters short", {7}, 12, Reply(7, invalid, {0, 13})},
        {"receive counters", {8}, 13, Reply(8, 0, {0, 0, 0, 0, 0, 0, 0, 0})},
        {"no action", {9}, 5, Reply(9, 0)},
        {"no handler", {22}, 9, {}},
        {"beyond 36", {200}, 9, {}},
        {"poll in state -1, empty", {0}, 9, Reply(66, 0)},
        {"send too short for its length word", {1}, 8, Reply(1, invalid, {0, 9})},
        {"send too short, no room for needed", {1}, 6, Reply(1, invalid)},
        {"send refused in state -1", {1, 0, 0, 0, 0, 0, 0, 0, 0}, 9, Reply(1, NdisStatusNotAccepted)},
        {"filter too short", {21}, 14, Reply(21, invalid, {0, 15})},
        {"filter index 16", {21, 0, 0, 0, 0, 16, 17, 1, 0, 2, 0, 1, 0, 2, 0}, 15, Reply(21, NdisStatusFailure)},
        {"filter range backwards", {21, 0, 0, 0, 0, 0, 17, 5, 0, 2, 0, 1, 0, 2, 0}, 15, Reply(21, NdisStatusFailure)},
        {"filter set", {21, 0, 0, 0, 0, 0, 17, 0x35, 0, 0x35, 0, 0x35, 0, 0x35, 0}, 15, Reply(21, 0)},
        {"counter query", {16, 0, 0, 0, 0, 4, 2, 0, 1, 255}, 20, Reply(16, 0, {4, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0})},
        {"counter index outside group 1", {16, 0, 0, 0, 0, 1, 1, 4, 255}, 20, Reply(16, NdisStatusFailure)},
        {"counter index outside group 4", {16, 0, 0, 0, 0, 4, 1, 5, 255}, 20, Reply(16, NdisStatusFailure)},
        {"counter query without room", {16, 0, 0, 0, 0, 4, 2, 0, 1, 255}, 15, Reply(16, invalid, {0, 11})},
        {"counter terminator in the last 5 bytes", {16, 0, 0, 0, 0, 4, 2, 0, 1, 255}, 14, Reply(16, NdisStatusFailure)},
        {"counter terminator ahead of the last 5 bytes", {16, 0, 0, 0, 0, 3, 1, 0, 255}, 14, Reply(16, 0)},
        {"counter query unterminated", {16, 0, 0, 0, 0, 4, 1, 0}, 8, Reply(16, NdisStatusFailure)},
        {"counter type 5", {16, 0, 0, 0, 0, 5, 1, 0, 255}, 9, Reply(16, NdisStatusFailure)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes reply;
        f.Private(row.request, row.size, &reply);
        EXPECT_EQ(reply, row.reply);
    }
    // Set by the one accepted filter row, whose range starts and ends at 0x35.
    EXPECT_TRUE(f.uif.PortFiltered(17, 0x35));
    Bytes reply;
    // The standard OID through the private channel needs room for its answer.
    f.Private({0, 0, 0, 0, 0, 0, 0, 0x07, 0x01, 0x01, 0}, 14, &reply, OidPrivateStandard);
    // Bytes 1 and 2 give the length needed, low byte first: 7 of header, 4 of OID and 4 of answer
    // make 15. The request had 14, so just 7 bytes come back, with status 0xC0010014.
    EXPECT_EQ(reply, (Bytes{0, 15, 0, 0x14, 0, 1, 0xC0}));
    f.Private({0, 0, 0, 0, 0, 0, 0, 0x14, 0x01, 0x01, 0}, 15, &reply, OidPrivateStandard);
    EXPECT_EQ(reply, (Bytes{0, 15, 0, 0, 0, 0, 0, 0x14, 0x01, 0x01, 0, 1, 0, 0, 0}));
    f.Private({0, 0, 0, 0, 0, 0, 0, 0x06, 0x01, 0x01, 0}, 15, &reply, OidPrivateStandard);
    // 0x10106 is answered when queried directly but refused on this path with status 0x00010003;
    // the reply then ends after the OID, at 11 bytes.
    EXPECT_EQ(reply, (Bytes{0, 11, 0, 3, 0, 1, 0, 0x06, 0x01, 0x01, 0}));
}

TEST(OidLayerTest, SessionSendPollAndStop)
{
    OidFixture f(1);
    f.channel.SetOidSessionState(2);
    Bytes reply;
    f.Private({0}, 9, &reply);
    EXPECT_EQ(reply, Reply(66, 0));
    // A 10-byte payload in a 15-byte request needs 19.
    f.Private({1, 0, 0, 0, 0, 0, 10, 50, 0}, 15, &reply);
    EXPECT_EQ(reply, Reply(1, NdisStatusInvalidLength, {0, 19}));
    // 0x07CD is 1997, and 9 + 1997 = 2006 fits in the 2010 bytes given, so this refusal is not
    // about a short request.
    f.Private({1, 0, 0, 0, 0, 0x07, 0xCD, 50, 0}, 2010, &reply);
    EXPECT_EQ(reply, Reply(1, NdisStatusNotAccepted));
    EXPECT_EQ(f.uif.LeaseTimes().lease, 8u);
    f.Private({1, 0, 0, 0, 0, 0, 2, 9, 7, 0xAB, 0xCD}, 11, &reply);
    EXPECT_EQ(reply, Reply(1, NdisStatusPending));
    ASSERT_FALSE(f.writer.transfers.empty());
    const Bytes& sent = f.writer.transfers.back();
    ASSERT_GE(sent.size(), 6u);
    // The top bit of the id byte marks two extra header bytes, so it is masked off before the
    // comparison.
    EXPECT_EQ(sent[2] & 0x7F, 9);
    EXPECT_EQ(sent[3], 7);
    // The lease was 8 before this send and is 259200 seconds, three days, after it; the refused
    // sends above had left it alone.
    EXPECT_EQ(f.uif.LeaseTimes().lease, 259200u);
    // The session id 0 is refused in state 2.
    f.Private({1, 0, 0, 0, 0, 0, 0, 0, 0}, 9, &reply);
    EXPECT_EQ(reply, Reply(1, NdisStatusNotAccepted));
    f.channel.SetOidSessionState(3);
    f.Private({0}, 9, &reply);
    // The same poll that answered 66 in state 2 answers 67 with four data bytes in state 3.
    EXPECT_EQ(reply, Reply(67, 0, {1, 1, 0, 3}));
    EXPECT_TRUE(f.channel.SendStop() & SendStopHalt);
    f.Private({6}, 9, &reply);
    // Once sending is stopped a private command still returns success but writes nothing.
    EXPECT_EQ(reply, Bytes{});
}
