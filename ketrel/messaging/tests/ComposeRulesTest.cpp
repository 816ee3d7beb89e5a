// The compose window's rules without the window: the recipient box, the
// length counter, the address checks and the caption; the record each
// copy is stored in the modem with; the links of the message view.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "MessagingTestEnv.h"
#include "app/AppData.h"
#include "messaging/RichMessageView.h"
#include "messaging/SmsComposeRules.h"
#include "messaging/SmsStoreRecord.h"
#include "resource.h"

namespace {

// The tests hand strings and hand-filled messages to the static functions of CSmsComposeRules,
// then compare the slots, box text, counts and failure ids with tables of expected values. The
// fixture supplies a carrier id through the shared g_pAppData and reads the recipient slots back
// as plain strings. The store tests follow one order: InitTemplate, then setters or ApplyOverride,
// then BuildCopy or a look at the template. They check the result by field and, in one test, by
// raw byte offset. The link test at the end needs no fixture.
class ComposeRulesTest : public MessagingTest {
protected:
    // The base class has to run first, because the carrier is written through g_pAppData, which
    // this class doesn't create itself.
    void SetUp() override
    {
        MessagingTest::SetUp();
        g_pAppData->m_prefs.m_pri.m_nCarrierId = 1;
    }
    static std::vector<std::string> Addresses(const CSMSMessage& message)
    {
        std::vector<std::string> addresses;
        for (const SMSRecipient& slot : message.m_Recipients)
            addresses.push_back((LPCSTR)slot.m_strAddress);
        // Only the empty slots at the end are dropped. An empty slot between two used ones stays
        // in the list as "", so a gap left by the code under test shows up as a mismatch.
        while (!addresses.empty() && addresses.back().empty())
            addresses.pop_back();
        return addresses;
    }
};

TEST_F(ComposeRulesTest, TypedRecipientsBecomeSlotsAndTheBoxText)
{
    // Semicolons and commas both separate, and an empty piece takes no slot: "1234;5678,,9999; "
    // fills three. A separator at the end of the typed text survives as "; " in the box, and
    // without one the box ends at the last address. Blanks, tabs and line breaks inside an entry
    // vanish, so "555 1234" becomes "5551234". Of twelve entries the last two are missing from the
    // slots and from the box alike.
    const struct {
        const char* typed;
        std::vector<std::string> slots;
        const char* box;
    } cases[] = {
        {"1234;5678,,9999; ", {"1234", "5678", "9999"}, "1234; 5678; 9999; "},
        {" 555 1234 , 5556789", {"5551234", "5556789"}, "5551234; 5556789"},
        {"ab\t\r\ncd;a@b.cd", {"abcd", "a@b.cd"}, "abcd; a@b.cd"},
        {";;,", {}, "; "},
        {"", {}, ""},
        {"1;2;3;4;5;6;7;8;9;10;11;12", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         "1; 2; 3; 4; 5; 6; 7; 8; 9; 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CSMSMessage message;
        // One call gives two results: the slots are filled in the message, and the tidied box text
        // is returned.
        CString box = CSmsComposeRules::ParseRecipients(message, c.typed);
        EXPECT_EQ(c.slots, Addresses(message));
        EXPECT_STREQ(c.box, box);
    }
}

// Parsing the box again matches the new entries with the old slots by address and not by position,
// so the delivery state follows an address that moves.
TEST_F(ComposeRulesTest, AnAddressThatStaysKeepsItsStateAndANewOneStartsFresh)
{
    CSMSMessage message;
    message.m_Recipients[0].m_strAddress = "111";
    message.m_Recipients[0].m_nStatus = CSMSMessage::kSending;
    message.m_Recipients[0].m_nMsgId = 7;
    message.m_Recipients[1].m_strAddress = "222";
    message.m_Recipients[1].m_nStatus = CSMSMessage::kSent;
    message.m_Recipients[1].m_nMsgId = 8;
    message.m_Recipients[1].m_nCause = 3;

    // "222" moves from slot 1 to slot 0 with its status, id 8 and cause 3, and "111" moves from
    // slot 0 to slot 2 with id 7. Each old slot is used up by one match, so the second "111"
    // starts as kNotSent with id 0. Otherwise two slots would carry the same message id.
    CSmsComposeRules::ParseRecipients(message, "222;333;111;111");
    const struct {
        const char* address;
        DWORD status;
        DWORD id;
        DWORD cause;
    } expected[] = {
        {"222", CSMSMessage::kSent, 8, 3},
        {"333", CSMSMessage::kNotSent, 0, 0},
        {"111", CSMSMessage::kSending, 7, 0},
        {"111", CSMSMessage::kNotSent, 0, 0},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const SMSRecipient& slot = message.m_Recipients[i];
        EXPECT_STREQ(expected[i].address, slot.m_strAddress);
        EXPECT_EQ(expected[i].status, slot.m_nStatus);
        EXPECT_EQ(expected[i].id, slot.m_nMsgId);
        EXPECT_EQ(expected[i].cause, slot.m_nCause);
    }
}

TEST_F(ComposeRulesTest, AddedRecipientsFillTheFirstFreeSlotUntilAllTenAreUsed)
{
    CSMSMessage message;
    // Slot 0 is left empty on purpose, so the first address added must go in front of this one and
    // the second behind it, in slot 2.
    message.m_Recipients[1].m_strAddress = "5550001";
    ASSERT_TRUE(CSmsComposeRules::AddRecipient(message, "(555) 123-4567"));
    ASSERT_TRUE(CSmsComposeRules::AddRecipient(message, "a b@c.de"));
    // The telephone number loses its punctuation, "(555) 123-4567" becoming "5551234567", while
    // the e-mail address keeps even its blank.
    EXPECT_EQ((std::vector<std::string>{"5551234567", "5550001", "a b@c.de"}), Addresses(message));
    // Three slots are taken by now, so the loop fills the rest up to kMaxRecipients. The call
    // after it finds no free slot and must report that by returning FALSE.
    for (int i = 3; i < CSMSMessage::kMaxRecipients; ++i)
        ASSERT_TRUE(CSmsComposeRules::AddRecipient(message, "5550002"));
    EXPECT_FALSE(CSmsComposeRules::AddRecipient(message, "5550003"));
}

TEST_F(ComposeRulesTest, TheCounterKnowsUnicodeAndEmailRecipients)
{
    const struct {
        const char* text;
        std::vector<std::string> to;
        int max;
        int interim;
        int limit, length, emailPart;
    } cases[] = {
        {"hello", {"5551234"}, 160, 1, 160, 5, 0},
        {"h\xe9llo", {"5551234"}, 160, 1, 80, 5, 0},
        {"hi", {"5551234", "a@b.cd"}, 160, 1, 160, 9, 7},
        {"hi", {"5551234", "a@b.cd", "longer@b.cd"}, 160, 1, 160, 14, 12},
        {"hi", {"a@b.cd"}, 160, 0, 160, 2, 0},
        {"hi", {"\xe9@b.cd"}, 161, 0, 80, 2, 0},
        {"", {}, 160, 1, 160, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CSMSMessage message;
        for (size_t i = 0; i < c.to.size(); ++i)
            message.m_Recipients[i].m_strAddress = c.to[i].c_str();
        CSmsComposeRules::Count count = CSmsComposeRules::CountLength(c.text, message, c.max, c.interim);
        EXPECT_EQ(c.limit, count.nLimit);
        EXPECT_EQ(c.length, count.nLength);
        EXPECT_EQ(c.emailPart, count.nEmailPart);
    }
}

TEST_F(ComposeRulesTest, AddressesAreCheckedAsEmailOrMobileNumbers)
{
    // "@b.com" has 6 characters, so 42 letters before it make 48, the longest address accepted
    // below. One more letter makes the shortest one refused.
    const std::string email48 = std::string(42, 'a') + "@b.com";
    const std::string email49 = "a" + email48;
    // A failure of 0 means the address is accepted. Two digits are enough and one is not, and a
    // hyphen is refused here, so a number must be stripped before the check. Carrier 5 has its own
    // text for a bad address, and it alone refuses the own number, and then only with selfCheck
    // set.
    const struct {
        std::string address;
        int carrier;
        const char* own;
        BOOL selfCheck;
        UINT failure;
    } cases[] = {
        {"5551234", 1, "", TRUE, 0},
        {"12", 1, "", TRUE, 0},
        {"1", 1, "", TRUE, IDS_SMS_BAD_DESTINATION},
        {"555-1234", 1, "", TRUE, IDS_SMS_BAD_DESTINATION},
        {std::string(51, '5'), 1, "", TRUE, IDS_SMS_BAD_DESTINATION},
        {email48, 1, "", TRUE, 0},
        {email49, 1, "", TRUE, IDS_SMS_BAD_DESTINATION},
        {email49, 5, "", TRUE, IDS_SMS_BAD_DESTINATION_5},
        {"5551234", 5, "5551234", TRUE, IDS_SMS_TO_YOURSELF},
        {"5551234", 5, "5551234", FALSE, 0},
        {"5551234", 1, "5551234", TRUE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address + " carrier " + std::to_string(c.carrier));
        // The preference is set to the same carrier as the argument, so the two cannot disagree
        // within a row.
        g_pAppData->m_prefs.m_pri.m_nCarrierId = c.carrier;
        EXPECT_EQ(c.failure, CSmsComposeRules::CheckAddress(c.address.c_str(), c.carrier, c.own, c.selfCheck));
    }
}

TEST_F(ComposeRulesTest, AFailingAddressIsFoundOnlyAsAWholeEntry)
{
    // The result is the character index of the entry in the box. In "1555123; 555123" the digits
    // also occur at index 1, but inside a longer entry; the whole entry starts after 7 characters
    // and "; ", at 9. An empty address gives -1, not a match at 0.
    const struct {
        const char* box;
        const char* address;
        int at;
    } cases[] = {
        {"555123", "555123", 0},
        {"1555123; 555123", "555123", 9},
        {"5551234; 555123", "555123", 9},
        {"555123x; 555123; 7", "555123", 9},
        {"5551234", "555123", -1},
        {"5551234", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(c.at, CSmsComposeRules::FindInBox(c.box, c.address));
    }
}

TEST_F(ComposeRulesTest, TheCaptionShowsTheTextsFirstTenCharacters)
{
    EXPECT_STREQ("Svc - Message", CSmsComposeRules::BuildTitle("Svc", " - Message", ""));
    // The carriage return and the line feed each count as a character and each turn into a blank.
    // "Hello", the two blanks and "Wor" make ten. An empty text gets no brackets at all, as the
    // line above shows.
    EXPECT_STREQ("Svc - Message (Hello  Wor ...)", CSmsComposeRules::BuildTitle("Svc", " - Message", "Hello\r\nWorld!"));
}

// The offset counts from the start of the record, so the tests pin the layout itself and not just
// the field names. Copying with memcpy works at an offset that isn't aligned for a DWORD, and the
// bytes are taken in the machine's own order, low byte first on Windows.
DWORD Le32At(const VYX_STRUCT_SMS_StoreSms& record, size_t offset)
{
    DWORD value = 0;
    memcpy(&value, reinterpret_cast<const BYTE*>(&record) + offset, 4);
    return value;
}

BYTE ByteAt(const VYX_STRUCT_SMS_StoreSms& record, size_t offset)
{
    return reinterpret_cast<const BYTE*>(&record)[offset];
}

TEST_F(ComposeRulesTest, TheStoreRecordHoldsTheModemsValues)
{
    CSmsStoreRecord store;
    store.InitTemplate("5550000");
    store.SetPriority(2);
    store.SetDestination("5551234", FALSE);
    VYX_STRUCT_SMS_StoreSms record;
    store.BuildCopy(0x1234, "Hello", &record);
    // Each row is an offset, a width in bytes and the value expected there. The 0x1234 at offset 4
    // is the id given to BuildCopy, and the 7s at 36 and 140 match the seven digits of the two
    // numbers. A field that is added, removed or resized shifts the ones after it and fails here.
    const struct {
        size_t offset;
        int width;
        DWORD value;
    } fields[] = {
        {4, 2, 0x1234}, {12, 4, 0xEB41}, {16, 4, 0}, {20, 4, 1}, {24, 2, 0}, {26, 1, 1}, {28, 4, 2},
        {32, 1, 0},     {33, 1, 0},      {36, 1, 7}, {89, 1, 0}, {140, 1, 7}, {176, 4, 2}, {180, 4, 0},
        {184, 4, 1},    {188, 1, 0},     {189, 1, 1}, {193, 1, 1}, {196, 4, 2},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.offset);
        // A one-byte field is read alone, since a four-byte read would mix in the three bytes that
        // follow it. A two-byte field is read as four and masked afterwards.
        DWORD value = f.width == 1 ? ByteAt(record, f.offset) : Le32At(record, f.offset);
        if (f.width == 2)
            value &= 0xFFFF;
        EXPECT_EQ(f.value, value);
    }
    EXPECT_EQ(0, memcmp(record.destination, "5551234", 7));
    EXPECT_EQ(0, memcmp(record.callback, "5550000", 7));
    EXPECT_EQ(5u, record.dwTextLength);
    // The record holds only a pointer to the text, so it is read while the store that built it is
    // still in scope.
    EXPECT_EQ(0, memcmp(record.pText, "Hello", 5));

    store.SetDestination("a@b.cd", TRUE);
    // The same store builds a second copy after its destination has changed, so nothing of the
    // first may linger. The \xe9 moves the whole text to 16-bit units, the plain "h" included.
    store.BuildCopy(1, "h\xe9", &record);
    EXPECT_EQ(1, record.bDigitMode);
    EXPECT_EQ(1, record.bNumberMode);
    EXPECT_EQ(4u, record.dwEncoding);
    EXPECT_EQ(4u, record.dwTextLength) << "two bytes a character";
}

// The modem takes 240 bytes: 120 units of 16-bit text or 240 characters
// go whole; a longer text is refused, never cut and reported as sent.
TEST_F(ComposeRulesTest, TheStoreRecordTakesATextWholeOrNotAtAll)
{
    // The limit is in bytes, so the encoding decides how many characters fit: 120 units of two
    // bytes make 240, and 121 would need 242. One \xe9 at the end is enough to put the whole text
    // under the smaller limit.
    const struct {
        const char* what;
        std::string text;
        BOOL built;
        DWORD length;
    } rows[] = {
        {"120 units of 16-bit text", std::string(119, 'a') + "\xe9", TRUE, 240},
        {"121 units of 16-bit text", std::string(120, 'a') + "\xe9", FALSE, 0},
        {"240 characters", std::string(240, 'b'), TRUE, 240},
        {"241 characters", std::string(241, 'b'), FALSE, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CSmsStoreRecord store;
        store.InitTemplate("");
        VYX_STRUCT_SMS_StoreSms record = {};
        EXPECT_EQ(row.built, store.BuildCopy(1, row.text.c_str(), &record));
        // For a refused text only the return value is checked; the length in its row is not
        // compared.
        if (!row.built)
            continue;
        ASSERT_EQ(row.length, record.dwTextLength);
        const BYTE* text = static_cast<const BYTE*>(record.pText);
        // The last of 120 units starts at byte 119 * 2 = 238, low byte first. Both strings are
        // built with a length of 2, because the zero byte would otherwise end them early.
        if (record.dwEncoding == 4)
            EXPECT_EQ(std::string("\xe9\x00", 2), std::string((const char*)text + 238, 2)) << "the last character";
        else
            EXPECT_EQ('b', text[239]);
    }
}

TEST_F(ComposeRulesTest, HeaderValuesAndClearedBoxesChangeOnlyTheirFields)
{
    typedef CSmsStoreRecord::Override O;
    // Clearing a box takes exactly one bit out of the full mask 0xEB41: kBearerReply clears 0x0001
    // and leaves 0xEB40, kCallback clears 0x8000 and leaves 0x6B41.
    const struct {
        int check;
        DWORD mask;
    } checks[] = {
        {O::kBearerReply, 0xEB40}, {O::kCheckPriority, 0xE941}, {O::kReplyOption, 0xE341},
        {O::kAlert, 0xCB41},       {O::kCheckLanguage, 0xAB41}, {O::kCallback, 0x6B41},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.check);
        // Each row starts from a new template; with a shared one the cleared bits would pile up
        // from row to row.
        CSmsStoreRecord store;
        store.InitTemplate("");
        O values;
        values.bChecked[c.check] = FALSE;
        store.ApplyOverride(values);
        EXPECT_EQ(c.mask, store.Template().dwParameterMask);
    }

    CSmsStoreRecord store;
    store.InitTemplate("5550000");
    // A new Override has its boxes checked and no values, so the full mask must still be there at
    // the end of this test.
    O values;
    values.bHasValue[O::kTeleservice] = TRUE;
    values.nValue[O::kTeleservice] = 4098;
    values.bHasValue[O::kServiceCategory] = TRUE;
    values.nValue[O::kServiceCategory] = 0x12345;
    values.bHasValue[O::kUserResponse] = TRUE;
    // A value counts only with its bHasValue flag set. The -1 is stored in a single byte and reads
    // back as 0xFF.
    values.nValue[O::kUserResponse] = -1;
    // Both strings are longer than their fields, 60 characters for 52 and 40 for 35. The stored
    // length must shrink with the text, or it would cover bytes of the next field.
    values.strAddress = CString('7', 60);
    values.strCallback = CString('8', 40);
    store.ApplyOverride(values);
    const VYX_STRUCT_SMS_StoreSms& record = store.Template();
    EXPECT_EQ(4098u, record.dwTeleservice);
    EXPECT_EQ(0x2345u, record.wServiceCategory) << "two bytes of the value";
    EXPECT_EQ(0xFF, record.bUserResponse);
    EXPECT_EQ(1u, record.dwLanguage) << "an empty value changes nothing";
    EXPECT_EQ(52, record.bDestinationLength) << "the field's size, no more";
    EXPECT_EQ(35, record.bCallbackLength);
    EXPECT_EQ(0, record.bField89) << "the byte after the destination field";
    EXPECT_EQ(0xEB41u, record.dwParameterMask);
}

TEST(RichMessageView, LinksAreWebAddressesAndTelephoneNumbersBetweenBlanks)
{
    // The end is the index just past the link: "212-555-1234" starts at 5 and has 12 characters,
    // so it ends at 17. A link must begin after a blank or at the start of the text, which is why
    // "x2125551234" gives none from index 1. Eleven digits pass only in the form with a leading 1.
    // A full stop after a path belongs to the link, but a comma straight after the host name
    // spoils it.
    const struct {
        const char* text;
        int start;
        int kind;
        int end;
    } cases[] = {
        {"call 212-555-1234 now", 5, CRichMessageView::kPhoneLink, 17},
        {"1-212-555-1234", 0, CRichMessageView::kPhoneLink, 14},
        {"2125551234", 0, CRichMessageView::kPhoneLink, 10},
        {"21255512345", 0, CRichMessageView::kNoLink, -1},
        {"x2125551234", 1, CRichMessageView::kNoLink, -1},
        {"212-555-1234x", 0, CRichMessageView::kNoLink, -1},
        {"1", 0, CRichMessageView::kNoLink, -1},
        {"see www.abc.com/x.", 4, CRichMessageView::kWebLink, 18},
        {"HTTP://A.B/C d", 0, CRichMessageView::kWebLink, 12},
        {"www.abc.com, ok", 0, CRichMessageView::kNoLink, -1},
        {"www.a-b.com", 0, CRichMessageView::kNoLink, -1},
        {"http://", 0, CRichMessageView::kNoLink, -1},
        {"xwww.abc.com", 1, CRichMessageView::kNoLink, -1},
        {"plain words", 0, CRichMessageView::kNoLink, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int end = -1;
        EXPECT_EQ(c.kind, CRichMessageView::DetectLink(c.text, c.start, &end));
        EXPECT_EQ(c.end, end);
    }
    // The end is optional: a caller that only wants the kind of link may pass NULL.
    EXPECT_EQ(CRichMessageView::kWebLink, CRichMessageView::DetectLink("www.abc.com", 0, NULL));
}

}  // namespace
