// The wire between library and modem: frames survive any cutting of the byte
// stream, and no body that is short, long or lying about its lengths decodes.
#include <gtest/gtest.h>

#include "FrameReader.h"
#include "WireFormat.h"
#include "WireMessage.h"

using namespace vyxwire;

namespace {

// Checks the framing and message coding between library and modem by encoding samples, damaging
// some of them and feeding the bytes to a reader. Collector empties these two lists and returns a
// reader that fills them; At joins a stored frame with its stored body, and DecodesAs runs the
// whole path for one frame. Both lists are shared by the tests, so each new reader must come from
// Collector and its results be read before the next call to it.
std::vector<Frame> g_frames;
// Holds body i for frame i. A frame only points at its body, so the bytes are copied here during
// the callback and do not depend on the reader's buffer afterwards.
std::vector<std::vector<uint8_t>> g_bodies;

// Clearing both lists here keeps their indices in step and drops what an earlier reader collected.
CFrameReader Collector()
{
    g_frames.clear();
    g_bodies.clear();
    return CFrameReader([](const Frame& f) {
        g_bodies.emplace_back(f.body, f.body + f.bodyLength);
        Frame copy = f;
        g_frames.push_back(copy);
    });
}

// The i-th frame collected, its body pointing at the kept copy.
Frame At(size_t i)
{
    // Both lookups use at(), so an index beyond the frames collected throws and does not read past
    // the end.
    Frame f = g_frames.at(i);
    f.body = g_bodies.at(i).data();
    return f;
}

CallRequest SampleCall()
{
    CallRequest m;
    m.seq = 77;
    m.name = "VyxPstSetPapUserId";
    m.timeout = 2000;
    // The text holds a zero byte in the middle, and the explicit length 6 keeps it. It shows that
    // byte values are carried by length and not up to the first zero.
    m.args = {WireValue::Number(0xDEADBEEF), WireValue::Data(std::string("user\0x", 6))};
    return m;
}

// Re-encodes a frame with its body cut by `cut` bytes (the length word fixed).
std::vector<uint8_t> CutBody(std::vector<uint8_t> frame, size_t cut)
{
    frame.resize(frame.size() - cut);
    // The length word counts the bytes after itself, hence the 4. Correcting it gives a
    // well-formed frame with a short body, so the refusal has to come from the decoder.
    PutLE32(frame.data(), (uint32_t)(frame.size() - 4));
    return frame;
}

bool DecodesAs(const std::vector<uint8_t>& bytes, uint8_t type)
{
    CFrameReader reader = Collector();
    reader.Feed(bytes.data(), bytes.size());
    // A frame that the reader refuses, or waits for in vain, is reported like one that fails to
    // decode, so false covers both stages.
    if (g_frames.size() != 1)
        return false;
    Frame f = At(0);
    CallRequest call;
    CallReply reply;
    ControlRequest control;
    ControlReply controlReply;
    std::string record;
    // The caller picks the decoder; the type byte in the frame is left for that decoder to judge.
    switch (type) {
    case kFrameCall: return Decode(f, &call);
    case kFrameReply: return Decode(f, &reply);
    case kFrameControl: return Decode(f, &control);
    case kFrameControlReply: return Decode(f, &controlReply);
    default: return DecodeNotify(f, &record);
    }
}

}  // namespace

TEST(WireFrames, ReassembleWhenFedOneByteAtATime)
{
    std::vector<uint8_t> a = Encode(SampleCall());
    std::vector<uint8_t> b = EncodeNotify(std::string(64, '\x02'));
    std::vector<uint8_t> stream = a;
    stream.insert(stream.end(), b.begin(), b.end());

    CFrameReader reader = Collector();
    // Each single byte must be accepted, including those that leave the length word or a body
    // incomplete.
    for (uint8_t byte : stream)
        ASSERT_TRUE(reader.Feed(&byte, 1));
    ASSERT_EQ(2u, g_frames.size());
    EXPECT_EQ(kFrameCall, g_frames[0].type);
    EXPECT_EQ(77u, g_frames[0].seq);
    EXPECT_EQ(kFrameNotify, g_frames[1].type);
    EXPECT_EQ(64u, g_bodies[1].size());
}

TEST(WireFrames, LengthWordOutOfRangeBreaksTheStream)
{
    struct Row {
        const char* what;
        uint32_t length;
    } rows[] = {{"zero", 0}, {"below the header", kFrameHeader - 1}, {"past the limit", kMaxFrame + 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        uint8_t bytes[16] = {};
        PutLE32(bytes, row.length);
        CFrameReader reader = Collector();
        EXPECT_FALSE(reader.Feed(bytes, sizeof bytes));
        EXPECT_TRUE(reader.IsBroken());
        std::vector<uint8_t> good = Encode(SampleCall());
        // Once broken, the reader stays so: a correct frame afterwards is refused as well, since
        // the next frame's start can no longer be known.
        EXPECT_FALSE(reader.Feed(good.data(), good.size()));
        EXPECT_TRUE(g_frames.empty());
    }
}

TEST(WireMessages, RoundTrip)
{
    CFrameReader reader = Collector();
    std::vector<uint8_t> bytes = Encode(SampleCall());
    reader.Feed(bytes.data(), bytes.size());
    ASSERT_EQ(1u, g_frames.size());
    CallRequest back;
    ASSERT_TRUE(Decode(At(0), &back));
    EXPECT_EQ("VyxPstSetPapUserId", back.name);
    EXPECT_EQ(2000u, back.timeout);
    ASSERT_EQ(2u, back.args.size());
    EXPECT_TRUE(back.args[0].IsNumber());
    EXPECT_EQ(0xDEADBEEFu, back.args[0].number);
    EXPECT_EQ(std::string("user\0x", 6), back.args[1].bytes);

    ControlRequest control;
    control.seq = 3;
    control.args = {"event", "sms", "text=two words"};
    bytes = Encode(control);
    // Collector empties the lists again, which makes the control frame number 0 for At below.
    reader = Collector();
    reader.Feed(bytes.data(), bytes.size());
    ControlRequest controlBack;
    ASSERT_TRUE(Decode(At(0), &controlBack));
    EXPECT_EQ(control.args, controlBack.args);
}

TEST(WireMessages, ShortOrPaddedBodiesAreRefused)
{
    CallReply reply;
    reply.seq = 5;
    reply.outputs = {WireValue::Number(1), WireValue::Data("abc")};
    ControlRequest control;
    control.args = {"get", "radio.rssi"};
    ControlReply controlReply;
    controlReply.text = "75";
    struct Row {
        const char* what;
        std::vector<uint8_t> frame;
        uint8_t type;
    } rows[] = {
        {"call", Encode(SampleCall()), kFrameCall},
        {"reply", Encode(reply), kFrameReply},
        {"control", Encode(control), kFrameControl},
        {"control reply", Encode(controlReply), kFrameControlReply},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(DecodesAs(row.frame, row.type));
        // Cuts of one to three bytes end inside the last value, so a decoder that checked only
        // whole fields or words would be caught.
        for (size_t cut = 1; cut <= 3; ++cut)
            EXPECT_FALSE(DecodesAs(CutBody(row.frame, cut), row.type)) << "cut " << cut;
        // A single extra byte with a correct length word must also fail: a body has to be used up
        // exactly.
        std::vector<uint8_t> padded = row.frame;
        padded.push_back(0);
        PutLE32(padded.data(), (uint32_t)(padded.size() - 4));
        EXPECT_FALSE(DecodesAs(padded, row.type));
    }
}

TEST(WireMessages, LyingInnerLengthsAreRefused)
{
    // A bytes value whose length word claims more than the frame holds.
    std::vector<uint8_t> frame = Encode(SampleCall());
    size_t lengthAt = frame.size() - 6 - 4;  // the last value: tag, length, 6 bytes
    PutLE32(&frame[lengthAt], 0x7FFFFFFF);
    EXPECT_FALSE(DecodesAs(frame, kFrameCall));

    // More values than a call may carry.
    CallRequest many = SampleCall();
    many.args.assign(kMaxValues + 1, WireValue::Number(1));
    EXPECT_FALSE(DecodesAs(Encode(many), kFrameCall));

    // An unknown value tag.
    frame = Encode(SampleCall());
    // Going back from the end there are 6 data bytes, 4 length bytes and then the tag, so it sits
    // 11 bytes before the end.
    frame[frame.size() - 6 - 4 - 1] = 9;
    EXPECT_FALSE(DecodesAs(frame, kFrameCall));
}

TEST(WireMessages, NotificationRecordsAreBounded)
{
    EXPECT_FALSE(DecodesAs(EncodeNotify("abc"), kFrameNotify));
    EXPECT_TRUE(DecodesAs(EncodeNotify(std::string(4, '\0')), kFrameNotify));
    EXPECT_TRUE(DecodesAs(EncodeNotify(std::string(kMaxRecord, '\0')), kFrameNotify));
    // A record needs at least 4 bytes and may have up to kMaxRecord, both included. Three bytes
    // fail, and so do four beyond the limit.
    EXPECT_FALSE(DecodesAs(EncodeNotify(std::string(kMaxRecord + 4, '\0')), kFrameNotify));
}
