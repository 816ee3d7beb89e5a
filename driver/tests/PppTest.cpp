// The driver's PPP client without a peer program: framing, the receiver,
// the negotiation automaton on a clock the test turns, LCP, PAP, CHAP,
// IPCP and header compression, all inside a real control channel.
#include "Md5.h"
#include "PppTestPeer.h"
#include "VjCompress.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace kivra;

namespace {

// Tests the PPP client at two levels: framing, receiver, MD5 and header compression directly from
// tables, and the whole negotiation through a fixture that plays the peer over a real control
// channel. In the fixture tests the first outgoing packet starts the link, OpenLcp and OpenIpcp
// carry it to the running phase, and Control or FromPeer deliver the peer's frames. Time passes
// only through Ticks, so timer counts are exact. Sent hands over the frames since its last call,
// so a test drains it before the step whose output it wants to count.
Bytes Hex(const std::string& text)
{
    Bytes out;
    // Spaces are skipped one at a time between pairs, so "06 00000000" and string literals joined
    // without a space both parse. A single digit left at the end is dropped.
    for (size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            i++;
            continue;
        }
        out.push_back((unsigned char)std::stoi(text.substr(i, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

// Copies each frame during the callback, so the frames can be compared after the last piece has
// been fed.
struct FrameRecorder : IPppFrameSink {
    std::vector<std::pair<u16, Bytes>> frames;
    void OnFrame(u16 protocol, const u8* info, u32 length) override
    {
        frames.push_back({protocol, Bytes(info, info + length)});
    }
};

} // namespace

TEST(PppTest, FramingEscapesByTheMap)
{
    struct Row {
        const char* what;
        u32 control;            // the map's control characters
        // Overrides the map: with it set, control bytes are escaped even when the map is 0.
        bool allControl;
        Bytes packet;
        std::vector<int> escaped;   // values sent escaped besides 0x7D and 0x7E
    };
    std::vector<int> all;
    for (int c = 0; c < 0x20; c++)
        all.push_back(c);
    // Bit n of the map stands for character n, so 0x000A0000, bits 17 and 19, escapes 0x11 and
    // 0x13 and leaves 0x12 plain.
    const Row rows[] = {
        {"the default map escapes every control byte", 0xFFFFFFFF, false,
         Hex("FF 03 C0 21 01 01 00 04 00 11 7E 7D 20 5E"), all},
        {"an empty map escapes only the flag and the escape", 0, false,
         Hex("21 45 00 11 13 7E 7D 00 1F 91 FF"), {}},
        {"XON and XOFF in the map", 0x000A0000, false, Hex("21 11 13 01 7D 7E 12"), {0x11, 0x13}},
        {"LCP's own codes escape every control byte whatever the map", 0, true,
         Hex("FF 03 C0 21 01 02 00 08 02 06 00 00 00 00"), all},
    };
    for (const Row& row : rows) {
        PppTxMap map;
        map.Reset();
        map.SetControl(row.control);
        u8 out[200];
        u32 n = PppFrameEncode(row.packet.data(), (u32)row.packet.size(), map, row.allControl, out,
                               sizeof out);
        Bytes content = row.packet;
        // The FCS is taken over the packet before escaping, complemented, and appended low byte
        // first. It then goes through the escaping loop like any other content, since its bytes
        // may equal a flag or a control character.
        u16 fcs = (u16)~BitwiseFcs(content);
        content.push_back((u8)fcs);
        content.push_back((u8)(fcs >> 8));
        Bytes expected = {0x7E};
        for (u8 c : content) {
            bool esc = c == 0x7D || c == 0x7E;
            for (int e : row.escaped)
                esc = esc || c == e;
            if (esc) {
                expected.push_back(0x7D);
                // An escaped byte goes out with bit 0x20 flipped: 0x7E becomes 7D 5E and 0x11
                // becomes 7D 31.
                expected.push_back(c ^ 0x20);
            } else {
                expected.push_back(c);
            }
        }
        expected.push_back(0x7E);
        EXPECT_EQ(Bytes(out, out + n), expected) << row.what;
    }
    // A packet that could not fit escaped is refused, not cut.
    Bytes big(100, 0x7E);
    PppTxMap map;
    map.Reset();
    u8 out[200];
    // The hundred flag bytes double to 200 and fill the buffer before the two flags and the FCS
    // are counted, so the result is 0.
    EXPECT_EQ(PppFrameEncode(big.data(), (u32)big.size(), map, false, out, sizeof out), 0u);
}

TEST(PppTest, ReceiverTakesFramesInAnyPiecesAndDropsBadOnes)
{
    Bytes good = PeerFrame(0xC021, Hex("09 01 00 08 00 00 00 00"));
    Bytes bad = good;
    bad[bad.size() - 3] ^= 0x01;    // inside the FCS
    Bytes noAddress = HdlcFrame(Hex("C0 21 0A 01 00 04"));
    Bytes oddProtocol = HdlcFrame(Hex("FF 03 21 45 00"));
    Bytes both = HdlcFrame(Hex("21 45 01 02"));
    Bytes xon = good;
    // The byte goes in raw after the frame was built, so the FCS does not cover it; a receiver
    // that kept it would drop the frame.
    xon.insert(xon.begin() + 2, 0x11);
    // Content is 4 bytes of address, control and protocol, then the information field; with the
    // FCS that is the field plus 6. At an MRU of 128, 134 bytes still fit and 135 do not.
    auto sized = [](u32 infoLength) {
        Bytes content = {0xFF, 0x03, 0x00, 0x21};
        content.resize(4 + infoLength, 0x45);
        return HdlcFrame(content);
    };
    struct Row {
        const char* what;
        std::vector<Bytes> pieces;
        u32 mru;
        std::vector<std::pair<u16, Bytes>> frames;
    };
    // A low bit of 1 in the first protocol byte ends the protocol there, so 21 alone reads as
    // 0x0021 while C0 takes a second byte. In the abort row the complete frame with a valid FCS
    // has already arrived, so only the 7D before the flag can make it disappear; were it kept, two
    // frames would be recorded.
    const Row rows[] = {
        {"a frame in three data messages", {Bytes(good.begin(), good.begin() + 3),
          Bytes(good.begin() + 3, good.begin() + 9), Bytes(good.begin() + 9, good.end())},
         1500, {{0xC021, Hex("09 01 00 08 00 00 00 00")}}},
        {"a bad FCS is dropped and the next flag starts a frame", {bad, good}, 1500,
         {{0xC021, Hex("09 01 00 08 00 00 00 00")}}},
        {"bad FCS and the good frame share their flag",
         {Bytes(bad.begin(), bad.end() - 1), good}, 1500, {{0xC021, Hex("09 01 00 08 00 00 00 00")}}},
        {"missing address and control", {noAddress}, 1500, {{0xC021, Hex("0A 01 00 04")}}},
        {"an odd protocol byte is a compressed protocol", {oddProtocol}, 1500, {{0x0021, Hex("45 00")}}},
        {"both compressions", {both}, 1500, {{0x0021, Hex("45 01 02")}}},
        {"XON between bytes is ignored", {xon}, 1500,
         {{0xC021, Hex("09 01 00 08 00 00 00 00")}}},
        {"MRU + 6 bytes fit", {sized(128)}, 128, {{0x0021, Bytes(128, 0x45)}}},
        {"one byte more is dropped up to the next flag", {sized(129), good}, 128,
         {{0xC021, Hex("09 01 00 08 00 00 00 00")}}},
        {"frames of 5 bytes or fewer are dropped", {HdlcFrame(Hex("21 45"))},
         1500, {}},
        {"an escape before the flag aborts the frame", {Bytes(good.begin(), good.end() - 1), Hex("7D 7E"), good},
         1500, {{0xC021, Hex("09 01 00 08 00 00 00 00")}}},
    };
    for (const Row& row : rows) {
        u8 buffer[PppDefaultMru + PppRxSlack];
        CPppReceiver receiver;
        receiver.Attach(buffer, sizeof buffer);
        receiver.SetMru(row.mru);
        FrameRecorder sink;
        // One receiver takes all pieces of a row, so a frame cut between two calls depends on the
        // state it keeps.
        for (const Bytes& piece : row.pieces)
            receiver.Feed(piece.data(), (u32)piece.size(), sink);
        EXPECT_EQ(sink.frames, row.frames) << row.what;
    }
}

TEST(PppTest, Md5AndTheChapResponseToAFixedChallenge)
{
    // The 80-digit vector exceeds one 64-byte MD5 block, so it also covers carrying state from
    // block to block.
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (auto& v : vectors) {
        CMd5 md5;
        md5.Update((const u8*)v.first, (u32)strlen(v.first));
        u8 digest[16];
        md5.Final(digest);
        // 32 digits and a terminator. Each snprintf writes two digits and a zero that the next one
        // overwrites.
        char text[33];
        for (int i = 0; i < 16; i++)
            snprintf(text + 2 * i, 3, "%02x", digest[i]);
        EXPECT_STREQ(text, v.second) << v.first;
    }

    PppFixture f;
    f.OpenLcp(PeerChap);
    ASSERT_EQ(f.ppp().Phase(), PppPhaseAuthenticate);
    // A challenge starts with the size of its value, here 16, followed by the value and then the
    // peer's name up to the end of the packet.
    Bytes challenge = {16};
    for (int i = 0; i < 16; i++)
        challenge.push_back((u8)i);
    challenge.insert(challenge.end(), {'p', 'p', 'p', 'd'});
    f.Control(0xC223, 1, 0x2A, challenge);
    auto sent = f.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].protocol, 0xC223);
    // MD5 over the identifier, the empty secret and the challenge; our
    // name is empty.
    EXPECT_EQ(sent[0].info, Hex("02 2A 00 15 10 f70237c012186f313b27131fced2b6f4"));
    // Code 3 is the CHAP success, and it alone moves the link on to the network phase.
    f.Control(0xC223, 3, 0x2A, {});
    EXPECT_EQ(f.ppp().Phase(), PppPhaseNetwork);
}

TEST(PppTest, NegotiatesToRunningWithPapAndHandsOverTheAddresses)
{
    PppFixture f(7);
    auto lcp = f.OpenLcp(PeerPap);
    ASSERT_GE(lcp.size(), 2u);
    // Our request: ACCM 0, a magic number, both compressions; no MRU, no
    // authentication asked of the peer.
    EXPECT_EQ(lcp[0].protocol, 0xC021);
    Bytes options = lcp[0].data();
    // Six bytes for the character map, six for the magic number and two for each compression. The
    // magic value changes from run to run, so the checks below look at its type byte and skip the
    // rest.
    ASSERT_EQ(options.size(), 16u);
    EXPECT_EQ(Bytes(options.begin(), options.begin() + 6), Hex("02 06 00 00 00 00"));
    EXPECT_EQ(options[6], 5);
    EXPECT_EQ(Bytes(options.begin() + 12, options.end()), Hex("07 02 08 02"));
    EXPECT_EQ(f.ppp().TxAccm(), 0u);
    EXPECT_TRUE(f.ppp().AddressCompression());
    EXPECT_TRUE(f.ppp().ProtocolCompression());
    // PAP with the empty name and password.
    const SentFrame& pap = lcp.back();
    EXPECT_EQ(pap.protocol, 0xC023);
    ASSERT_EQ(pap.code(), 1);
    EXPECT_EQ(pap.data(), Hex("00 00"));
    // Code 2 acknowledges the PAP request and has to carry that request's identifier.
    f.Control(0xC023, 2, pap.id(), {0});
    EXPECT_EQ(f.ppp().Phase(), PppPhaseNetwork);

    auto ipcp = f.OpenIpcp(Ip(10, 64, 1, 2), Ip(10, 64, 0, 53), Ip(10, 64, 0, 54));
    ASSERT_FALSE(ipcp.empty());
    EXPECT_EQ(ipcp[0].protocol, 0x8021);
    // The zero addresses ask the peer to assign the client address and both DNS servers. In the
    // compression option 0F is the highest slot number, which means 16 slots.
    EXPECT_EQ(ipcp[0].data(), Hex("03 06 00000000 02 06 00 2D 0F 01 81 06 00000000 83 06 00000000"));
    EXPECT_EQ(f.ppp().Phase(), PppPhaseRunning);
    EXPECT_EQ(f.ppp().LastError(), PppErrorNone);
    EXPECT_TRUE(f.ppp().VjSending());
    const LinkAddresses& a = f.channel.Addresses();
    EXPECT_EQ(a.client, Ip(10, 64, 1, 2));
    EXPECT_EQ(a.mask, 0xFFFFFFFFu);
    // The link is point to point: the mask covers a single host, and the client's own address
    // serves as gateway.
    EXPECT_EQ(a.gateway, Ip(10, 64, 1, 2));
    EXPECT_EQ(a.dns[0], Ip(10, 64, 0, 53));
    EXPECT_EQ(a.dns[1], Ip(10, 64, 0, 54));
    EXPECT_EQ(a.dhcpMode, 0);
    EXPECT_TRUE(a.renewal);
    // The carrier falls and rises so that Windows asks for the new lease.
    auto media = f.upper.Media();
    // Ensures that end() - 2 is in range; just the last two reports are compared, whatever came
    // before them.
    ASSERT_GE(media.size(), 2u);
    EXPECT_EQ(std::vector<u32>(media.end() - 2, media.end()),
              (std::vector<u32>{NdisStatusMediaDisconnect, NdisStatusMediaConnect}));
    EXPECT_EQ(f.upper.LinkUpNotices(), 2);   // the link-up's and IPCP's, OsType 7
    EXPECT_EQ(f.Phases(), (std::vector<int>{1, 4, 5, 7, 8}));
    EXPECT_EQ(f.channel.OtaStop() & (OtaStopLinkDown | OtaStopSendFailed), 0);

    // IP both ways; a UDP packet goes uncompressed under the short protocol.
    EXPECT_EQ(f.SendIp(PppFixture::SomeIp()), (u32)NdisStatusSuccess);
    auto ip = f.Sent();
    ASSERT_EQ(ip.size(), 1u);
    // The protocol takes one byte here, and no FF 03 precedes it, because both compressions were
    // agreed.
    EXPECT_EQ(ip[0].protocol, 0x21);
    EXPECT_FALSE(ip[0].withAddress);
    EXPECT_TRUE(ip[0].fcsGood);
    EXPECT_EQ(ip[0].info, PppFixture::SomeIp());
    f.FromPeer(0x0021, PppFixture::SomeIp());
    ASSERT_EQ(f.upper.Ip().size(), 1u);
    EXPECT_EQ(f.upper.Ip()[0].payload, PppFixture::SomeIp());
}

TEST(PppTest, LcpControlCodesKeepAddressAndEscapesAfterNegotiation)
{
    PppFixture f;
    f.OpenLcp(PeerNoAuth);
    f.OpenIpcp(Ip(10, 64, 1, 2), Ip(10, 64, 0, 53), Ip(10, 64, 0, 54));
    ASSERT_EQ(f.ppp().Phase(), PppPhaseRunning);
    // Echo-Request: answered with our magic number, under the negotiated
    // framing; a Configure-Request (renegotiation) keeps FF 03 and escapes.
    f.Control(0xC021, 9, 0x33, Hex("12345678 01 02 03"));
    auto echo = f.Sent();
    ASSERT_EQ(echo.size(), 1u);
    EXPECT_FALSE(echo[0].withAddress);
    EXPECT_FALSE(echo[0].controlEscaped);
    u32 magic = f.ppp().Magic();
    EXPECT_EQ(echo[0].code(), 10);
    EXPECT_EQ(echo[0].id(), 0x33);
    EXPECT_EQ(echo[0].data(), (Bytes{(u8)(magic >> 24), (u8)(magic >> 16), (u8)(magic >> 8), (u8)magic, 1, 2, 3}));
    f.Control(0xC021, 1, 0x44, Hex("07 02"));
    auto again = f.Sent();
    // An open LCP that receives a Configure-Request sends a request of its own besides the answer,
    // hence at least two frames. They need the full framing because the peer may already be back
    // at its defaults.
    ASSERT_GE(again.size(), 2u);
    for (const SentFrame& s : again) {
        EXPECT_TRUE(s.withAddress);
        EXPECT_TRUE(s.controlEscaped);
        EXPECT_TRUE(s.fcsGood);
    }
}

TEST(PppTest, AutomatonCountersOnAFakeClock)
{
    {
        // Ten Configure-Requests, one every 3 s, then the link is given up.
        PppFixture f;
        EXPECT_EQ(f.SendIp(PppFixture::SomeIp()), (u32)NdisStatusPending);
        // Counts the first request, which goes out at once when the packet starts the link.
        int requests = (int)f.Sent().size();
        // With six ticks to each 3 s wait, the tenth request goes after 54 ticks and the link is
        // given up after 60, so 80 leave a margin.
        for (int tick = 0; tick < 80; tick++) {
            f.Ticks(1);
            requests += (int)f.Sent().size();
            // Five ticks have passed at this point, one short of the timer, so a second request
            // would be early.
            if (tick == 4) {
                EXPECT_EQ(requests, 1) << "the restart timer is 3 s, six ticks";
            }
        }
        EXPECT_EQ(requests, 10);
        EXPECT_EQ(f.Messages(9), (std::vector<Bytes>{{0, 0}}));
        EXPECT_EQ(f.ppp().Phase(), PppPhaseInitialize);
    }
    {
        // Two Terminate-Requests when PAP fails, then message 9.
        PppFixture f;
        auto sent = f.OpenLcp(PeerPap);
        ASSERT_EQ(sent.back().protocol, 0xC023);
        f.Control(0xC023, 3, sent.back().id(), {0});
        EXPECT_EQ(f.ppp().LastError(), PppErrorAuthFailed);
        EXPECT_STREQ(f.ppp().CloseReason(), "Failed to authenticate ourselves to peer");
        int terminates = 0;
        for (int tick = 0; tick < 40; tick++) {
            // Read before the clock moves, because the first Terminate-Request goes out while the
            // PAP refusal is being handled.
            for (auto& s : f.Sent())
                if (s.protocol == 0xC021 && s.code() == 5) {
                    terminates++;
                    EXPECT_EQ(std::string(s.info.begin() + 4, s.info.end()),
                              "Failed to authenticate ourselves to peer");
                }
            f.Ticks(1);
        }
        EXPECT_EQ(terminates, 2);
        EXPECT_EQ(f.Messages(9).size(), 1u);
        EXPECT_EQ(f.ppp().Phase(), PppPhaseInitialize);
    }
    {
        // MRU 100: five Naks suggesting 128, then the option is rejected.
        PppFixture f;
        f.SendIp(PppFixture::SomeIp());
        f.Sent();
        std::vector<std::pair<int, Bytes>> answers;
        for (int i = 0; i < 7; i++) {
            // MRU 0x0064 is 100. The second option, 07 02, is acceptable and so must not appear in
            // a Nak or a Reject, which name just the offending option.
            f.Control(0xC021, 1, 50 + i, Hex("01 04 00 64 07 02"));
            for (auto& s : f.Sent())
                if (s.protocol == 0xC021 && s.code() >= 2 && s.code() <= 4)
                    answers.push_back({s.code(), s.data()});
        }
        ASSERT_EQ(answers.size(), 7u);
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(answers[i], std::make_pair(3, Hex("01 04 00 80"))) << i;
        // A Reject returns the option as the peer sent it, 0x0064, whereas a Nak carries the
        // suggested 0x0080.
        EXPECT_EQ(answers[5], std::make_pair(4, Hex("01 04 00 64")));
        EXPECT_EQ(answers[6], std::make_pair(4, Hex("01 04 00 64")));
    }
}

TEST(PppTest, LoopbackClosesAfterTenRequestsWithOurMagic)
{
    PppFixture f;
    f.SendIp(PppFixture::SomeIp());
    auto sent = f.Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Serves as a template; its magic number sits at offsets 8 to 11, after the six-byte character
    // map option and two bytes of type and length.
    Bytes ours = sent[0].data();
    for (int i = 0; i < 10; i++) {
        // Checked ahead of each request, so it shows that nine looped requests are tolerated and
        // the tenth closes the link.
        EXPECT_EQ(f.ppp().LastError(), PppErrorNone) << i;
        // The line hands our own request back, with whatever magic we now use.
        u32 magic = f.ppp().Magic();
        Bytes options = ours;
        options[8] = (u8)(magic >> 24);
        options[9] = (u8)(magic >> 16);
        options[10] = (u8)(magic >> 8);
        options[11] = (u8)magic;
        f.Control(0xC021, 1, 10 + i, options);
    }
    EXPECT_EQ(f.ppp().LastError(), PppErrorLoopback);
    EXPECT_STREQ(f.ppp().CloseReason(), "Loopback detected");
    bool terminate = false;
    for (auto& s : f.Sent())
        terminate = terminate || (s.protocol == 0xC021 && s.code() == 5);
    EXPECT_TRUE(terminate);
}

TEST(PppTest, UnknownProtocolIsRejectedOnceLcpIsOpen)
{
    PppFixture f;
    f.SendIp(PppFixture::SomeIp());
    f.Sent();
    f.FromPeer(0x8057, Hex("01 01 00 04"));
    EXPECT_TRUE(f.Sent().empty()) << "nothing but LCP before LCP is open";
    f.OpenLcp(PeerNoAuth);
    f.Sent();
    f.FromPeer(0x8057, Hex("01 01 00 04"));
    auto sent = f.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].protocol, 0xC021);
    EXPECT_EQ(sent[0].code(), 8);
    // A Protocol-Reject carries the refused protocol number in two bytes and then the information
    // field as it came.
    EXPECT_EQ(sent[0].data(), Hex("80 57 01 01 00 04"));
}

TEST(PppTest, LargeEscapedPacketNeedsCreditForBothPieces)
{
    PppFixture f;
    f.OpenLcp(PeerNoAuth);
    f.OpenIpcp(Ip(10, 64, 1, 2), Ip(10, 64, 0, 53), Ip(10, 64, 0, 54));
    ASSERT_EQ(f.ppp().Phase(), PppPhaseRunning);
    Bytes packet(1500, 0x7E);
    // Makes the packet look like IPv4 with a 20-byte header carrying UDP, which header compression
    // leaves alone. The other 1498 bytes are flags that double when escaped, so the frame nears
    // 3000 bytes and needs two messages.
    packet[0] = 0x45;
    packet[9] = 17;
    // Credit for one more message only: nothing goes.
    f.Feed(ModemMessage(100, f.channel.NextSequence(), {0}));
    u8 before = f.channel.NextSequence();
    // The credit reaches sequence number N but the frame needs N and N + 1. It is refused whole,
    // with the sequence number unchanged, since half a frame would spoil the peer's stream.
    EXPECT_EQ(f.SendIp(packet), (u32)NdisStatusResources);
    EXPECT_TRUE(f.DataMessages().empty());
    EXPECT_EQ(f.channel.NextSequence(), before);
    f.Credit(2);
    EXPECT_EQ(f.SendIp(packet), (u32)NdisStatusSuccess);
    auto messages = f.DataMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].first, before);
    EXPECT_EQ(messages[1].first, (u8)(before + 1));
    // The first message is filled to its 1996 bytes and the rest goes in the second; the cut may
    // fall anywhere in the frame, so the two are joined before reading.
    EXPECT_EQ(messages[0].second.size(), 1996u);
    Bytes stream = messages[0].second;
    stream.insert(stream.end(), messages[1].second.begin(), messages[1].second.end());
    auto frames = ReadFrames(stream);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].fcsGood);
    EXPECT_EQ(frames[0].info, packet);
}

TEST(PppTest, ControlFramesWaitForCredit)
{
    PppFixture f;
    // Grants credit up to the number before the next one, so nothing may go. The mask handles the
    // wrap: with 0 next, the last number allowed is 255.
    f.Feed(ModemMessage(100, (f.channel.NextSequence() - 1) & 0xFF, {0}));
    EXPECT_EQ(f.SendIp(PppFixture::SomeIp()), (u32)NdisStatusPending);
    EXPECT_TRUE(f.Sent().empty());
    // A control frame without credit is kept in a queue, unlike an IP packet on a running link,
    // which is refused with a resources status.
    EXPECT_EQ(f.ppp().QueuedFrames(), 1u);
    f.Credit(5);
    // The credit message alone releases the queued frame; no tick is needed.
    auto sent = f.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code(), 1);
    EXPECT_EQ(f.ppp().QueuedFrames(), 0u);
}

TEST(PppTest, PeerTerminationSendsMessage9AndTheNextPacketStartsAgain)
{
    PppFixture f;
    f.OpenLcp(PeerNoAuth);
    f.OpenIpcp(Ip(10, 64, 1, 2), Ip(10, 64, 0, 53), Ip(10, 64, 0, 54));
    ASSERT_EQ(f.ppp().Phase(), PppPhaseRunning);
    f.Control(0xC021, 5, 0x77, Hex("55 73 65 72 20 72 65 71 75 65 73 74"));
    auto ack = f.Sent();
    ASSERT_EQ(ack.size(), 1u);
    // The acknowledgement repeats the identifier 0x77 and carries no data, so its length is just
    // the header's 4.
    EXPECT_EQ(ack[0].info, Hex("06 77 00 04"));
    EXPECT_EQ(f.ppp().Phase(), PppPhaseTerminate);
    // Message 9 waits for one restart period, six ticks, after the acknowledgement, which leaves
    // time for the peer to receive it before the link goes.
    EXPECT_TRUE(f.Messages(9).empty());
    f.Ticks(6);
    EXPECT_EQ(f.Messages(9), (std::vector<Bytes>{{0, 0}}));
    EXPECT_EQ(f.ppp().Phase(), PppPhaseInitialize);
    // Up to 8 the list equals that of the PAP test, although this peer asks for no authentication:
    // the authentication phase is passed through either way.
    EXPECT_EQ(f.Phases(), (std::vector<int>{1, 4, 5, 7, 8, 9, 0, 1}));
    EXPECT_EQ(f.SendIp(PppFixture::SomeIp()), (u32)NdisStatusPending);
    auto restart = f.Sent();
    ASSERT_EQ(restart.size(), 1u);
    EXPECT_EQ(restart[0].protocol, 0xC021);
    EXPECT_EQ(restart[0].code(), 1);
    EXPECT_EQ(f.ppp().Phase(), PppPhaseEstablish);
}

TEST(PppTest, TcpHeadersCompressAcrossTheLink)
{
    PppFixture f;
    f.OpenLcp(PeerNoAuth);
    f.OpenIpcp(Ip(10, 64, 1, 2), Ip(10, 64, 0, 53), Ip(10, 64, 0, 54));
    ASSERT_TRUE(f.ppp().VjSending());
    Bytes tcp = Hex("45 00 00 2C 12 34 40 00 40 06 00 00 0A 40 01 02 0A 40 00 01"
                    "C0 00 00 50 00 00 10 00 00 00 20 00 50 18 10 00 AB CD 00 00 61 62 63 64");
    EXPECT_EQ(f.SendIp(tcp), (u32)NdisStatusSuccess);
    Bytes next = tcp;
    // Successive packets that differ by just the next IP id and the previous data length in the
    // sequence number are the cheapest case for the compressor.
    next[5] = 0x35;             // IP id + 1
    next[27] = 0x04;            // sequence + 4
    EXPECT_EQ(f.SendIp(next), (u32)NdisStatusSuccess);
    auto sent = f.Sent();
    ASSERT_EQ(sent.size(), 2u);
    // The first packet of a connection goes whole as 0x2F to fill the peer's slot; the second can
    // then be sent as differences under 0x2D.
    EXPECT_EQ(sent[0].protocol, 0x2F);
    EXPECT_EQ(sent[1].protocol, 0x2D);
    EXPECT_LT(sent[1].info.size(), 12u);
    // The peer's compressed packets are rebuilt before Windows sees them.
    f.FromPeer(0x002F, sent[0].info);
    f.FromPeer(0x002D, sent[1].info);
    auto ip = f.upper.Ip();
    ASSERT_EQ(ip.size(), 2u);
    // A packet sent whole comes back as it was, including its zero checksum; a checksum is
    // computed only when a header is rebuilt.
    EXPECT_EQ(ip[0].payload, tcp);
    Bytes expected = next;
    // The rebuilt header carries its checksum.
    u32 sum = 0;
    // The checksum field counts as zero in its own sum.
    expected[10] = expected[11] = 0;
    for (int i = 0; i < 20; i += 2)
        sum += (u32)(expected[i] << 8 | expected[i + 1]);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    expected[10] = (u8)(~sum >> 8);
    expected[11] = (u8)~sum;
    EXPECT_EQ(ip[1].payload, expected);
}

TEST(PppTest, DecompressorTossesInconsistentPackets)
{
    Bytes tcp = Hex("45 00 00 2C 12 34 40 00 40 06 00 00 0A 40 01 02 0A 40 00 01"
                    "C0 00 00 50 00 00 10 00 00 00 20 00 50 18 10 00 AB CD 00 00 61 62 63 64");
    Bytes uncompressed = tcp;
    // In a packet sent as 0x2F the IP protocol byte carries the slot number in place of TCP's 6;
    // the receiver puts the 6 back.
    uncompressed[9] = 3;        // slot 3
    struct Row {
        const char* what;
        u16 protocol;
        Bytes packet;
        u32 room;
    };
    // With 16 slots the highest is 15, so 16 is refused. Bit 0x40 says that a slot byte follows
    // and 0x08 that a sequence delta does; there 00 announces a two-byte value of which just one
    // is present. In the last row 1996 data bytes behind a 40-byte header make 2036, over the 2000
    // available.
    const Row rows[] = {
        {"a slot beyond those negotiated", 0x2F, [&] { Bytes b = tcp; b[9] = 16; return b; }(), 2000},
        {"a header longer than the packet", 0x2F, Bytes(tcp.begin(), tcp.begin() + 39), 2000},
        {"a TCP offset past the packet", 0x2F, [&] { Bytes b = uncompressed; b[32] = 0xF0; return b; }(), 2000},
        {"a compressed slot beyond those negotiated", 0x2D, Hex("40 10 AB CD"), 2000},
        {"a checksum cut short", 0x2D, Hex("40 03 AB"), 2000},
        {"a delta cut short", 0x2D, Hex("48 03 AB CD 00 01"), 2000},
        {"more than the buffer holds", 0x2D, [] { Bytes b = Hex("40 03 AB CD"); b.resize(2000, 1); return b; }(), 2000},
    };
    for (const Row& row : rows) {
        // A new decompressor for each row, filled with slot 3 first, so that a row fails for its
        // own defect and not for lack of a stored header.
        CVjDecompressor vj;
        vj.Init(16);
        u8 out[2000];
        ASSERT_EQ(vj.Uncompress(0x2F, uncompressed.data(), (u32)uncompressed.size(), out, sizeof out),
                  tcp.size());
        EXPECT_EQ(vj.Uncompress(row.protocol, row.packet.data(), (u32)row.packet.size(), out, row.room), 0u)
            << row.what;
        // Until the peer sends a slot again, compressed packets are dropped.
        Bytes follow = Hex("00 AB CD");
        EXPECT_EQ(vj.Uncompress(0x2D, follow.data(), (u32)follow.size(), out, sizeof out), 0u) << row.what;
        Bytes named = Hex("40 03 AB CD");
        // Naming slot 3 ends the dropping. The packet carries no data, so the result is the bare
        // header, 20 + 20 = 40 bytes.
        EXPECT_EQ(vj.Uncompress(0x2D, named.data(), (u32)named.size(), out, sizeof out), 40u) << row.what;
    }
}

namespace {

// The decompressor computes the checksum of a rebuilt header, so packets need a correct one before
// sending or the round trip would not compare equal. The header length comes from the low half of
// the first byte: 0x45 gives 5 words, 20 bytes.
void FixIpChecksum(Bytes& packet)
{
    packet[10] = packet[11] = 0;
    u32 sum = 0;
    u32 header = (packet[0] & 0x0F) * 4u;
    for (u32 i = 0; i < header; i += 2)
        sum += (u32)(packet[i] << 8 | packet[i + 1]);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    packet[10] = (u8)(~sum >> 8);
    packet[11] = (u8)~sum;
}

// Adds to a big-endian field with carry and wraps at 16 bits; a negative delta works too, so -16
// turns a window of 0x1000 into 0x0FF0.
void Add16(Bytes& p, size_t at, int delta)
{
    u32 v = (u32)(p[at] << 8 | p[at + 1]) + (u32)delta;
    p[at] = (u8)(v >> 8);
    p[at + 1] = (u8)v;
}

// Wraps at 32 bits, as TCP sequence and acknowledgement numbers do.
void Add32(Bytes& p, size_t at, u32 delta)
{
    u32 v = ((u32)p[at] << 24 | (u32)p[at + 1] << 16 | (u32)p[at + 2] << 8 | p[at + 3]) + delta;
    for (int i = 0; i < 4; i++)
        p[at + i] = (u8)(v >> (24 - 8 * i));
}

} // namespace

TEST(PppTest, HeaderCompressionRoundTripsEveryKindOfChange)
{
    // IP (20) + TCP (20) + 4 bytes of data; offsets: IP id 4, TCP at 20:
    // sequence 24, ack 28, flags 33, window 34, checksum 36, urgent 38.
    Bytes first = Hex("45 00 00 2C 12 34 40 00 40 06 00 00 0A 40 01 02 0A 40 00 01"
                      "C0 00 00 50 00 00 10 00 00 00 20 00 50 18 10 00 AB CD 00 00 61 62 63 64");
    Bytes other = first;
    other[21] = 0x01;           // another source port: another connection
    struct Row {
        const char* what;
        // Changes the packet left by the row before, not a new one, so rows cannot be reordered or
        // removed without altering what later ones test.
        void (*change)(Bytes& p, const Bytes& other);
        u16 protocol;           // what the compressor sends it as
    };
    // A delta has to fit 16 bits, so a step of 3000 takes three bytes, a zero and the value, while
    // 0x20000 sends the header in full. Clearing the urgent flag together with its pointer also
    // goes in full, because the short form carries the pointer only for urgent data. An unchanged
    // packet is taken for a retransmission and refreshes the peer's slot.
    const Row rows[] = {
        {"the first packet of a connection goes in full", [](Bytes&, const Bytes&) {}, 0x2F},
        {"one-way data: sequence by the last data length",
         [](Bytes& p, const Bytes&) { Add16(p, 4, 1); Add32(p, 24, 4); }, 0x2D},
        {"an ack and a window change",
         [](Bytes& p, const Bytes&) { Add16(p, 4, 1); Add32(p, 28, 100); Add16(p, 34, -16); }, 0x2D},
        {"echoed interactive: sequence and ack both by the data length",
         [](Bytes& p, const Bytes&) { Add16(p, 4, 1); Add32(p, 24, 4); Add32(p, 28, 4); }, 0x2D},
        {"a large sequence step takes the long form",
         [](Bytes& p, const Bytes&) { Add16(p, 4, 1); Add32(p, 24, 3000); }, 0x2D},
        {"urgent data", [](Bytes& p, const Bytes&) { Add16(p, 4, 1); p[33] |= 0x20; p[39] = 2; }, 0x2D},
        {"the urgent pointer changing without urgent data goes in full",
         [](Bytes& p, const Bytes&) { Add16(p, 4, 1); p[33] &= ~0x20; p[39] = 0; }, 0x2F},
        {"the IP id jumps", [](Bytes& p, const Bytes&) { Add16(p, 4, 300); Add32(p, 24, 4); }, 0x2D},
        {"push cleared", [](Bytes& p, const Bytes&) { Add16(p, 4, 1); Add32(p, 24, 4); p[33] &= ~0x08; }, 0x2D},
        {"a retransmission goes in full", [](Bytes&, const Bytes&) {}, 0x2F},
        {"a sequence step beyond 16 bits goes in full",
         [](Bytes& p, const Bytes&) { Add16(p, 4, 1); Add32(p, 24, 0x20000); }, 0x2F},
        {"another connection", [](Bytes& p, const Bytes& o) { p = o; }, 0x2F},
        {"its next packet", [](Bytes& p, const Bytes&) { Add16(p, 4, 1); Add32(p, 24, 4); }, 0x2D},
        {"SYN is never compressed", [](Bytes& p, const Bytes&) { p[33] |= 0x02; }, 0x21},
        {"FIN is never compressed", [](Bytes& p, const Bytes&) { p[33] = 0x11; }, 0x21},
    };
    CVjCompressor compressor;
    CVjDecompressor decompressor;
    // Both ends are given the same number of slots, since a slot number from the compressor must
    // exist in the decompressor.
    compressor.Init(16, true);
    decompressor.Init(16);
    Bytes packet = first;
    FixIpChecksum(packet);
    for (const Row& row : rows) {
        row.change(packet, other);
        FixIpChecksum(packet);
        // The compressor is given a copy with eight spare bytes behind it, so that packet stays
        // whole for the comparison; the length passed is still the packet's own.
        Bytes sent = packet;
        sent.resize(sent.size() + 8);
        u8* start;
        u32 length;
        u16 protocol = compressor.Compress(sent.data(), (u32)packet.size(), &start, &length);
        EXPECT_EQ(protocol, row.protocol) << row.what;
        // Packets sent as plain IP do not pass through the decompressor, so there is nothing to
        // rebuild.
        if (protocol == 0x21)
            continue;
        u8 out[2000];
        // Reads from start and not from the beginning of the copy, as the compressor decides where
        // its output begins.
        u32 n = decompressor.Uncompress(protocol, start, length, out, sizeof out);
        EXPECT_EQ(Bytes(out, out + n), packet) << row.what;
        if (protocol == 0x2D) {
            // Each packet here is 44 bytes, so the compressed form must stay below 14, its 4 data
            // bytes included.
            EXPECT_LT(length, packet.size() - 30) << row.what;
        }
    }
}
