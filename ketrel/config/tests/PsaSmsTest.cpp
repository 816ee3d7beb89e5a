// The bootstrap SMS decoder on payloads packed by the test kit from the
// server's layout: segments in any order, repeats and mismatches, the
// limits of what a segment may claim, every header field, the body's
// tokens and the length of the address.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>

#include "BootstrapSms.h"
#include "config/PsaSms.h"

using namespace bootstrap;

namespace {

const Bytes kHostBody = UrlBody(Join({{9}, Inline("prov.example"), {0x85, 1}}));

// Folds both outcomes of PSA_SMS_GetTrigger into one string. A refusal becomes "(false)", which
// stays distinct from "", the answer when an address is there but empty.
std::string Trigger(CPsaSms& sms)
{
    char out[CPsaSms::kTriggerBufferSize];
    memset(out, 'Z', sizeof out);
    if (!sms.PSA_SMS_GetTrigger(out, sizeof out))
        return "(false)";
    return out;
}

int Build(CPsaSms& sms, const Bytes& payload)
{
    return sms.PSA_SMS_Build(payload.data(), (uint32_t)payload.size());
}

// GoogleTest makes a new fixture for each TEST_F, so a test begins with a new decoder. The rows of
// a table share one, which is why those loops call ClearSettings.
class PsaSmsTest : public ::testing::Test {
protected:
    std::unique_ptr<CPsaSms> sms{new CPsaSms};
};

}  // namespace

// The inline text takes its terminator and one more octet with it.
TEST_F(PsaSmsTest, OneSegmentCompletesWithTheHostOfItsInlineText)
{
    // Pack takes the total and then the zero-based index, so 1, 0 is a whole message in one
    // segment and Build answers DONE straight away.
    EXPECT_EQ(CPsaSms::VYX_PSA_SMS_DONE, Build(*sms, Pack(1, 0, Segment({}, kHostBody))));
    EXPECT_EQ("http://prov.example.com/", Trigger(*sms));
}

TEST_F(PsaSmsTest, SegmentsInAnyOrderGiveTheLastSegmentsAddress)
{
    Bytes first = Pack(2, 0, Segment({}, UrlBody(Join({{11}, Inline("one"), {0x87, 1}}))));
    Bytes second = Pack(2, 1, Segment({}, UrlBody(Join({{10}, Inline("two"), {0x88, 1}}))));
    const struct {
        const char* what;
        Bytes a, b;
    } rows[] = {{"in order", first, second}, {"reversed", second, first}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        sms->ClearSettings();
        // Half a message gives OK and no address. In the reversed row the segment with index 1
        // comes first, yet its address still wins: the index decides, not the arrival.
        EXPECT_EQ(CPsaSms::VYX_PSA_SMS_OK, Build(*sms, row.a));
        EXPECT_EQ("(false)", Trigger(*sms));
        EXPECT_EQ(CPsaSms::VYX_PSA_SMS_DONE, Build(*sms, row.b));
        EXPECT_EQ("http://www.two.org/", Trigger(*sms));
    }
}

TEST_F(PsaSmsTest, ARepeatedSegmentChangesNothing)
{
    EXPECT_EQ(CPsaSms::VYX_PSA_SMS_OK, Build(*sms, Pack(2, 0, Segment({}, kHostBody))));
    // Same total and index as before with another body. Were it counted as a second segment, the
    // message of two would be complete and Build would answer DONE.
    Bytes other = Pack(2, 0, Segment({}, UrlBody(Join({{12}, Inline("other"), {1}}))));
    EXPECT_EQ(CPsaSms::VYX_PSA_SMS_OK, Build(*sms, other));
    EXPECT_EQ(CPsaSms::VYX_PSA_SMS_DONE, Build(*sms, Pack(2, 1, Segment({}, UrlBody({1})))));
    // Segment 1's empty address is the result; segment 0 still parses.
    EXPECT_EQ("", Trigger(*sms));
}

// Everything collected goes with a bad segment; the next message starts
// afresh.
TEST_F(PsaSmsTest, BadSegmentsFailAndDropWhatWasCollected)
{
    Bytes good = Pack(3, 0, Segment({}, kHostBody));
    Bytes shortest = Pack(1, 0, {});
    shortest.resize(16);
    const struct {
        const char* what;
        Bytes payload;
    } rows[] = {
        {"other total", Pack(2, 1, Segment({}, kHostBody))},
        {"total 0", Pack(0, 0, Segment({}, kHostBody))},
        {"total 16", Pack(16, 0, Segment({}, kHostBody))},
        {"index equal to total", Pack(3, 3, Segment({}, kHostBody))},
        {"index over 15", Pack(3, 200, Segment({}, kHostBody))},
        {"too short for octet 7", shortest},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The bad segment has to meet a decoder that already holds segment 0 of 3. For a total of
        // 3 the indexes run from 0 to 2, so index 3 is already out of range.
        ASSERT_EQ(CPsaSms::VYX_PSA_SMS_OK, Build(*sms, good));
        EXPECT_EQ(CPsaSms::VYX_PSA_SMS_FAIL, Build(*sms, row.payload));
        EXPECT_EQ("(false)", Trigger(*sms));
        // Segment 0 is taken again: it was forgotten.
        EXPECT_EQ(CPsaSms::VYX_PSA_SMS_DONE, Build(*sms, Pack(1, 0, Segment({}, kHostBody))));
        sms->ClearSettings();
    }
    EXPECT_EQ(CPsaSms::VYX_PSA_SMS_FAIL, sms->PSA_SMS_Build(nullptr, 40));
}

// Each well-known field with a value of its kind is passed over; the
// forbidden and unknown ones reject the segment.
TEST_F(PsaSmsTest, HeaderFieldsArePassedOverOrRejectTheSegment)
{
    // A well-known field opens with its code plus 0x80: code 62 is 0xBE, code 100 is 0xE4. Its
    // value may be one octet, a text ended by zero, a count followed by that many octets, or an
    // integer in which a set top bit announces another octet, as in 0x81, 0x01. The longest text
    // taken is 127 characters.
    const struct {
        const char* what;
        Bytes fields;
        bool accepted;
    } rows[] = {
        {"Age", {0x85, 7}, true},
        {"Cache-Control short", {0x88, 0x80}, true},
        {"Cache-Control 139", {0xBD, 139}, true},
        {"Cache-Control counted", {0xC7, 2, 'a', 'b'}, true},
        {"Cache-Control integer", {0x88, 49, 0x81, 0x01}, true},
        {"Cache-Control 50", {0x88, 50}, false},
        {"Content-Encoding", {0x8B, 0x81}, true},
        {"Content-Encoding text", {0x8B, 'g', 'z', 0}, true},
        {"Content-Disposition", {0xAE, 0x80}, true},
        {"Content-Disposition 69", {0xC5, 'x', 0}, true},
        {"Content-Language", {0x8C, 136}, true},
        {"Content-Language text", {0x8C, 'e', 'n', 0}, true},
        {"Content-Length", {0x8D, 0x81}, false},
        {"Date", {0x92, 1, 2}, false},
        {"Expires", {0x94, 1}, false},
        {"Last-Modified", {0x9D, 1}, false},
        {"Content-MD5", {0x8F, 2, 9, 9}, true},
        {"Content-Range", {0x90, 1, 9}, true},
        {"Content-Range 62", {0xBE, 0}, true},
        {"Content-Type", {0x91, 0x12}, true},
        {"Content-Type 128", {0x91, 0x80}, false},
        {"Etag", {0x93, 127, 'e', 0}, true},
        {"Transfer-Encoding", {0xA7, 128}, true},
        {"Transfer-Encoding text", {0xA7, 'c', 0}, true},
        {"Push-Flag", {0xB4, 1}, true},
        {"field by name", {'X', '-', 'a', 0, 'v', 0}, true},
        {"unknown code 1", {0x81, 0}, false},
        {"unknown code 100", {0xE4, 0}, false},
        {"counted past the segment", {0x8F, 120}, false},
        {"integer of six octets", {0x88, 49, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01}, false},
        {"text of 128 characters", Join({{0x93}, Bytes(128, 'e'), {0}}), false},
        {"text of 127 characters", Join({{0x93}, Bytes(127, 'e'), {0}}), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        sms->ClearSettings();
        // What runs past the segment must not find the body's octets.
        Bytes body = std::string(row.what) == "counted past the segment" ? Bytes{} : kHostBody;
        // DONE is expected in the rejected rows as well: it says that the segments have all
        // arrived. The rejection shows only in the missing address.
        ASSERT_EQ(CPsaSms::VYX_PSA_SMS_DONE, Build(*sms, Pack(1, 0, Segment(row.fields, body))));
        EXPECT_EQ(row.accepted ? "http://prov.example.com/" : "(false)", Trigger(*sms));
    }
}

TEST_F(PsaSmsTest, HeaderTextsAreKept)
{
    Bytes fields = Join({{0xAF}, {'a', 'p', 'p', 0}, {0xB1}, {'i', 'n', 'i', 't', 0}, {0x8E}, {'h', 't', 't', 'p', ':', '/', '/', 'l', 0}});
    // The body's address, empty here, replaces the header's location.
    ASSERT_EQ(CPsaSms::VYX_PSA_SMS_DONE, Build(*sms, Pack(1, 0, Segment(fields, UrlBody({0x77})))));
    EXPECT_EQ("", Trigger(*sms));
    EXPECT_STREQ("app", sms->GetAppId());
    EXPECT_STREQ("init", sms->GetInitiator());
}

TEST_F(PsaSmsTest, BodyTokensBuildTheAddress)
{
    const struct {
        const char* what;
        Bytes tokens;
        const char* url;
    } rows[] = {
        {"no prefix", Join({{8}, Inline("a"), {1}}), "a"},
        {"http", Join({{9}, Inline("a"), {0x86, 1}}), "http://a.edu/"},
        {"http www", Join({{10}, Inline("a"), {0x87, 1}}), "http://www.a.net/"},
        {"https", Join({{11}, Inline("a"), {0x88, 1}}), "https://a.org/"},
        {"https www", Join({{12}, Inline("a"), {0x85, 1}}), "https://www.a.com/"},
        {"two texts", Join({{9}, Inline("a"), Inline("b"), {1}}), "http://ab"},
        {"unknown token ends it", Join({{9}, Inline("a"), {0x40}, Inline("b")}), "http://a"},
        {"end of segment ends it", Join({{9}, Inline("a")}), "http://a"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        sms->ClearSettings();
        ASSERT_EQ(CPsaSms::VYX_PSA_SMS_DONE, Build(*sms, Pack(1, 0, Segment({}, UrlBody(row.tokens)))));
        EXPECT_EQ(row.url, Trigger(*sms));
    }
    // Octets before the address's element are passed over; without one the
    // segment has no address.
    sms->ClearSettings();
    ASSERT_EQ(CPsaSms::VYX_PSA_SMS_DONE,
              Build(*sms, Pack(1, 0, Segment({}, Join({{0x00, 0x22, 0x33}, UrlBody({9, 1})})))));
    EXPECT_EQ("http://", Trigger(*sms));
    sms->ClearSettings();
    // The same 9, 1 without the element that UrlBody puts around it. The message completes, but
    // the answer is a refusal and not "".
    ASSERT_EQ(CPsaSms::VYX_PSA_SMS_DONE, Build(*sms, Pack(1, 0, Segment({}, {0x22, 9, 1}))));
    EXPECT_EQ("(false)", Trigger(*sms));
}

// 127 characters are an address; 128 leave the one before in place.
TEST_F(PsaSmsTest, AnAddressOf128CharactersIsNotTaken)
{
    // The header's location serves as the earlier address, so that a body address refused for its
    // length leaves "old" to be seen.
    Bytes location = {0x8E, 'o', 'l', 'd', 0};
    const struct {
        size_t length;
        std::string expected;
    } rows[] = {{127, "https://" + std::string(119, 'h')}, {128, "old"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.length);
        sms->ClearSettings();
        Bytes body = UrlBody(Join({{11}, Inline(std::string(row.length - 8, 'h')), {1}}));
        ASSERT_EQ(CPsaSms::VYX_PSA_SMS_DONE, Build(*sms, Pack(1, 0, Segment(location, body))));
        EXPECT_EQ(row.expected, Trigger(*sms));
    }
}

// The address and its zero, and nothing after them, reach the caller.
TEST_F(PsaSmsTest, TheCopyStopsAtTheAddressesZero)
{
    ASSERT_EQ(CPsaSms::VYX_PSA_SMS_DONE, Build(*sms, Pack(1, 0, Segment({}, kHostBody))));
    const std::string url = "http://prov.example.com/";
    char out[CPsaSms::kTriggerBufferSize];
    memset(out, 'Z', sizeof out);
    // The address has 24 characters, so 25 octets are the smallest size that succeeds. With 24 the
    // call below is refused rather than the text cut short.
    ASSERT_TRUE(sms->PSA_SMS_GetTrigger(out, url.size() + 1));
    EXPECT_EQ(url, out);
    for (size_t i = url.size() + 1; i < sizeof out; ++i)
        ASSERT_EQ('Z', out[i]) << i;
    EXPECT_FALSE(sms->PSA_SMS_GetTrigger(out, url.size()));
    EXPECT_FALSE(sms->PSA_SMS_GetTrigger(nullptr, sizeof out));
}
