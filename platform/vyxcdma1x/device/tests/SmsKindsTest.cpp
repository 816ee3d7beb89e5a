// Messages of each kind a test can name arrive as the network sends them:
// the fields of each retrieval record and the stamp's BCD bytes.
#include <cstring>

#include "DeviceTestSupport.h"
#include "VyxCodes.h"
#include "WireFormat.h"

using namespace zjmodem;

namespace {

// Injects SMS events of several kinds into the simulated modem, retrieves them through the library
// call and compares the result field by field. Control queues a message, Take fetches the next one
// and copies the wanted fields into this struct, and the tests compare those with their tables.
// The fields are read at fixed byte offsets of the returned record, so they follow the packed
// layout of VYX_STRUCT_SMS_RetrieveSms.
struct Retrieved {
    uint32_t teleservice, type, encoding;
    std::string from, voicemails, data;
    uint8_t stamp[6];
};

}  // namespace

class SmsKindsTest : public DeviceTest {
protected:
    bool Take(Retrieved* out)
    {
        // Any code but VYX_RC_OK gives false and leaves `out` untouched, which is also how a
        // caller learns that no message is left.
        CallAnswer got = Call("VyxRetrieveSMSMessage");
        if (got.result != VYX_RC_OK)
            return false;
        const std::string& r = got.outputs.at(0).bytes;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(r.data());
        // The offsets are those of the packed record: teleservice at 20, message type at 28,
        // address at 37, voice-mail count at 191, encoding at 196 and stamp at 200.
        out->teleservice = vyxwire::GetLE32(p + 20);
        out->type = vyxwire::GetLE32(p + 28);
        out->encoding = vyxwire::GetLE32(p + 196);
        out->from = std::string(r.c_str() + 37);
        // The count field has two bytes and no room for a zero after "12", so the length is capped
        // at 2 to keep the next field out.
        out->voicemails = std::string(r.c_str() + 191, strnlen(r.c_str() + 191, 2));
        memcpy(out->stamp, p + 200, 6);
        out->data = got.outputs.at(1).bytes;
        return true;
    }
};

TEST_F(SmsKindsTest, EachKindArrivesAsItsMessage)
{
    Open(1);
    struct Row {
        std::vector<std::string> words;
        uint32_t teleservice, type, encoding;
        const char* from;
        const char* voicemails;
        std::string data;
    } rows[] = {
        {{"kind=page", "callback=5550100"}, 0, 1, 2, "", "", ""},
        {{"kind=voicemail", "count=12"}, 4, 1, 2, "", "12", ""},
        {{"kind=trigger", "data=687474703a2f2f61"}, 7, 1, 0, "", "", "http://a"},
        {{"kind=ack", "id=41"}, 1, 4, 2, "", "", ""},
        {{"kind=gateway", "sender=ann@example.net", "text=hello"}, 1, 1, 2, "6245", "", "ann@example.net hello"},
        {{"kind=text", "encoding=4", "from=1", "text=\xC3\xA9"}, 1, 1, 4, "1", "", std::string("\xE9\0", 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words[0]);
        std::vector<std::string> command{"event", "sms"};
        command.insert(command.end(), row.words.begin(), row.words.end());
        ASSERT_TRUE(Control(command));
        Retrieved got;
        ASSERT_TRUE(Take(&got));
        EXPECT_EQ(row.teleservice, got.teleservice);
        EXPECT_EQ(row.type, got.type);
        EXPECT_EQ(row.encoding, got.encoding);
        EXPECT_EQ(row.from, got.from);
        EXPECT_EQ(row.voicemails, got.voicemails);
        EXPECT_EQ(row.data, got.data);
    }
    std::string reply;
    // Refused are a gateway message without a sender, an unknown kind and a part size of zero.
    EXPECT_FALSE(Control({"event", "sms", "kind=gateway", "text=x"}, &reply));
    EXPECT_FALSE(Control({"event", "sms", "kind=fax"}, &reply));
    EXPECT_FALSE(Control({"event", "sms", "kind=multipart", "size=0", "text=x"}, &reply));
}

TEST_F(SmsKindsTest, ALongTextArrivesInPartsNeverCutInACharacter)
{
    Open(1);
    ASSERT_TRUE(Control({"event", "sms", "kind=multipart", "size=4", "from=7", "text=abc\xC3\xA9\xC3\xA9xy"}));
    std::vector<std::string> parts;
    Retrieved got;
    while (Take(&got))
        parts.push_back(got.data);
    // The size counts UTF-8 bytes. After "abc" the two-byte character would make 5, so it opens
    // the next part, where two of them fill exactly 4.
    EXPECT_EQ((std::vector<std::string>{"abc", "\xC3\xA9\xC3\xA9", "xy"}), parts);
}

TEST_F(SmsKindsTest, TheStampIsBcdTheYearToo)
{
    Open(1);
    struct Row {
        const char* time;
        // Each byte holds two decimal digits, so 2010 is stored as 0x10 and not as 0x0A.
        uint8_t stamp[6];
    } rows[] = {
        {"time=2009-01-02 03:04:05", {0x09, 0x01, 0x02, 0x03, 0x04, 0x05}},
        {"time=2010-12-31 23:59:59", {0x10, 0x12, 0x31, 0x23, 0x59, 0x59}},
        {"time=2036-06-15 12:00:00", {0x36, 0x06, 0x15, 0x12, 0x00, 0x00}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.time);
        ASSERT_TRUE(Control({"event", "sms", "from=1", row.time}));
        Retrieved got;
        ASSERT_TRUE(Take(&got));
        EXPECT_EQ(0, memcmp(row.stamp, got.stamp, 6));
    }
    std::string reply;
    // The year 2100 would need 100 as its offset from 2000, more than two BCD digits can hold.
    EXPECT_FALSE(Control({"event", "sms", "time=2100-01-01 00:00:00"}, &reply));
}
