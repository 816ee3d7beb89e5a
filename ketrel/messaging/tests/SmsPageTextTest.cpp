// What the Inbox and Outbox pages show, without the windows: the failure
// text of a refused recipient by error, carrier and debug switch, the
// previews, the status pictures, the order by a column, and the addresses
// a web link may open.
#include <gtest/gtest.h>

#include <string>

#include "MessagingTestEnv.h"
#include "messaging/PPSmsInbox.h"
#include "messaging/SmsPageText.h"

namespace {

// Calls the text, picture and compare functions of CSmsPageText, and the link check of
// CPPSmsInbox, directly on messages built in memory. Several tests walk a table of inputs and
// expected results, with a trace that names the failing row. At gives fixed times in March 2026,
// so that formatted dates can be compared to the letter, and S turns a returned CString into a
// std::string, so that contents are compared and not pointers.
CTime At(int day, int hour, int minute)
{
    return CTime(2026, 3, day, hour, minute, 0);
}

std::string S(const CString& text)
{
    return (LPCSTR)text;
}

TEST(SmsPageTextTest, FailureTextsByErrorCarrierAndDebugSwitch)
{
    struct Case {
        DWORD error;
        int carrier;
        BOOL debug;
        const char* text;
    };
    // Carrier 5 gets the codes in the long form on each of its rows, even for error 300, which has
    // no text of its own there. Carrier 1 gets the bare text for 97, 98 and 106 and the short form
    // "(3, 97)" with the debug switch on. The errors 20, 40, 70 and 200 show their codes to
    // carrier 1 without the switch.
    const Case cases[] = {
        {97, 5, FALSE, "* Service not available   <Cause: 3, Error: 97>"},
        {97, 1, FALSE, "* Service not available"},
        {97, 1, TRUE, "* Service not available   (3, 97)"},
        {98, 1, FALSE, "* Invalid destination"},
        {100, 5, FALSE, "* Service not supported   <Cause: 3, Error: 100>"},
        {106, 1, FALSE, "* Message too long for network"},
        {20, 1, FALSE, "* Network Error   (3, 20)"},
        {20, 5, FALSE, "* Network Error   <Cause: 3, Error: 20>"},
        {40, 1, FALSE, "* Terminal Error   (3, 40)"},
        {70, 1, FALSE, "* Radio Error   (3, 70)"},
        {200, 1, FALSE, "* General Error   (3, 200)"},
        {16384, 5, FALSE, "* Service not available   <Cause: 3, Error: 16384>"},
        {32770, 5, FALSE, "* Internal Error   <Cause: 3, Error: 32770>"},
        {300, 5, FALSE, "   <Cause: 3, Error: 300>"},
        {300, 1, FALSE, "* Internal Error"},
        {300, 1, TRUE, "* Internal Error   (3, 300)"},
        // Only the low 16 bits of the codes count.
        {0x10000 + 97, 1, FALSE, "* Service not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.error << " carrier " << c.carrier << " debug " << c.debug);
        CSmsPageText::Switches switches = {c.carrier, c.debug, FALSE};
        // The cause goes in as 0x10003, whose low 16 bits are 3, so each row that prints a cause
        // also checks that the high bits are dropped.
        EXPECT_EQ(c.text, S(CSmsPageText::FailureText(0x10000 + 3, c.error, switches)));
    }
}

TEST(SmsPageTextTest, OutboxPreviewShowsEachRecipientsState)
{
    CSMSMessage message;
    // The message as a whole has failed although two of its four recipients were reached; the
    // Status line follows this field and the To lines follow the recipients.
    message.m_nStatus = CSMSMessage::kSendFailed;
    message.m_nPriority = 2;
    message.m_strCallback = "2065550123";
    message.m_strText = "Lunch?";
    const struct {
        const char* address;
        DWORD status;
        DWORD error;
        bool sentTime;
    } slots[] = {
        {"5550001", CSMSMessage::kSent, 0, true},
        {"5550002", CSMSMessage::kDelivered, 0, true},
        {"ann@corvane.com", CSMSMessage::kSendFailed, 20, false},
        {"5550004", CSMSMessage::kSavedUnsent, 0, false},
    };
    for (int i = 0; i < 4; ++i) {
        message.m_Recipients[i].m_strAddress = slots[i].address;
        message.m_Recipients[i].m_nStatus = slots[i].status;
        message.m_Recipients[i].m_nError = slots[i].error;
        // Each slot gets cause 2, yet without the debug switch it appears only beside the failed
        // recipient, as "(2, 20)".
        message.m_Recipients[i].m_nCause = 2;
        if (slots[i].sentTime)
            message.m_Recipients[i].m_timeSent = At(2, 9, 5);
    }
    message.m_Recipients[1].m_timeDelivered = At(2, 9, 7);
    CSmsPageText::Switches switches = {1, FALSE, FALSE};
    // Labels are padded to 11 characters, and the recipients after the first are indented by the
    // same width, so the addresses stand in one column.
    EXPECT_EQ("Status:    An error occured during transmission\r\n"
              "To:        5550001 (Sent 03/02/26, 09:05 AM)\r\n"
              "           5550002 (Sent 03/02/26, 09:05 AM;  Delivered 03/02/26, 09:07 AM)\r\n"
              "           ann@corvane.com (* Network Error   (2, 20))\r\n"
              "           5550004 (Not sent)\r\n"
              "Callback:  2065550123\r\n"
              "Priority:  Urgent\r\n"
              "\r\n"
              "Lunch?",
              S(CSmsPageText::OutboxPreview(message, switches)));

    // The debug switch adds the codes to every state but a failure's.
    switches.bDebug = TRUE;
    // The added codes take the long form here even for carrier 1, unlike the short form in a
    // failure text.
    EXPECT_EQ("Not sent   <Cause: 2, Error: 0>", S(CSmsPageText::RecipientState(message.m_Recipients[3], switches)));
    EXPECT_EQ("* Network Error   (2, 20)", S(CSmsPageText::RecipientState(message.m_Recipients[2], switches)));

    // A time never set shows as nothing, not as 1970.
    message.m_Recipients[1].m_timeDelivered = CTime(0);
    // The word Delivered stays, with its trailing space; just the time after it is left out.
    EXPECT_EQ("Sent 03/02/26, 09:05 AM;  Delivered ", S(CSmsPageText::RecipientState(message.m_Recipients[1],
                                                                                     CSmsPageText::Switches{1, FALSE, FALSE})));

    CSMSMessage empty;
    // With no recipient in use the To line is still written, with nothing after its padding, and
    // the Callback line follows at once.
    EXPECT_NE(std::string::npos, S(CSmsPageText::OutboxPreview(empty, switches)).find("To:        \r\nCallback:"));
}

TEST(SmsPageTextTest, InboxShowsNamesInTheListAndNumbersInThePreview)
{
    CSMSMessage message;
    message.m_timeStamp = At(3, 14, 30);
    message.m_strFrom = "2125550100";
    message.m_strFromName = "Ann Lee";
    message.m_strCallback = "2125550199";
    message.m_strCallbackName = "Ann's desk";
    message.m_nPriority = 3;
    message.m_strText = "Call me";
    EXPECT_EQ("Ann Lee", S(CSmsPageText::InboxSender(message)));
    EXPECT_EQ("Ann's desk", S(CSmsPageText::InboxCallback(message, TRUE)));
    // The preview takes the stored numbers although both names are set. The call-back number gets
    // its dashes, 212-555-0199, while the sender's number stays as stored.
    EXPECT_EQ("Received:  Tue 03/03/2026, 02:30 PM\r\n"
              "From:      2125550100\r\n"
              "Callback:  212-555-0199\r\n"
              "Priority:  Emergency\r\n"
              "\r\n"
              "Call me",
              S(CSmsPageText::InboxPreview(message, TRUE)));
    message.m_strCallbackName.Empty();
    // With the name gone the list falls back to the number, and FALSE leaves it without the dashes
    // that the preview showed for TRUE.
    EXPECT_EQ("2125550199", S(CSmsPageText::InboxCallback(message, FALSE)));
    message.m_strCallback.Empty();
    // The Inbox drops the whole line when there is no call-back number, where the Outbox preview
    // keeps an empty one.
    EXPECT_EQ(std::string::npos, S(CSmsPageText::InboxPreview(message, TRUE)).find("Callback:"));
}

TEST(SmsPageTextTest, ColumnsCompareTheStoredValues)
{
    CSMSMessage first, second;
    first.m_strFrom = "5550001";
    // The names sort the opposite way to the numbers, Zed after Abe but 5550001 before 5550002, so
    // a compare by name would turn the sign in column 2.
    first.m_strFromName = "Zed";
    second.m_strFrom = "5550002";
    second.m_strFromName = "Abe";
    first.m_timeStamp = At(1, 8, 0);
    second.m_timeStamp = At(2, 8, 0);
    first.m_nPriority = 2;
    // Ignoring case, "apple" comes before "Banana" and gives -1; a plain byte compare would give
    // 1, since 'B' is 66 and 'a' is 97.
    first.m_strText = "apple";
    second.m_strText = "Banana";
    first.m_nStatus = CSMSMessage::kSendFailed;
    second.m_nStatus = CSMSMessage::kSent;
    first.m_Recipients[0].m_strAddress = "b@corvane.com";
    second.m_Recipients[0].m_strAddress = "A@corvane.com";
    const struct {
        int column;
        int inbox;
        int outbox;
    } cases[] = {
        {1, 1, 1},    // priority
        {2, -1, 1},   // Inbox: the stored sender, not the name; Outbox: status
        {3, -1, 1},   // Inbox: text; Outbox: first address, case ignored
        {4, 0, -1},   // Inbox: call-back; Outbox: text, case ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(c.inbox, CSmsPageText::CompareInbox(first, second, c.column));
        EXPECT_EQ(c.outbox, CSmsPageText::CompareOutbox(first, second, c.column));
    }
    // Column 5 is the time of receipt: 1 March comes before 2 March.
    EXPECT_EQ(-1, CSmsPageText::CompareInbox(first, second, 5));
}

TEST(SmsPageTextTest, StatusPicturesAndLines)
{
    // Each pair is a status and the index of its picture. The statuses 0, 2 and 9 share picture 0.
    const DWORD pictures[][2] = {{0, 0}, {2, 0}, {3, 4}, {4, 5}, {5, 6}, {6, 2}, {7, 3}, {9, 0}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p[0]);
        EXPECT_EQ((int)p[1], CSmsPageText::OutboxStatusImage(p[0]));
    }
    EXPECT_EQ(1, CSmsPageText::PriorityImage(3));
    EXPECT_EQ(0, CSmsPageText::PriorityImage(1));
    EXPECT_EQ("4 message(s), 2 unread", S(CSmsPageText::InboxStatus(4, 2)));
    EXPECT_EQ("0 message(s), 0 unsent", S(CSmsPageText::OutboxStatus(0, 0)));
}

TEST(SmsPageTextTest, WebLinksOpenOnlyAsWebAddresses)
{
    const struct {
        const char* link;
        const char* address;
    } cases[] = {
        {"www.corvane.com", "http://www.corvane.com"},
        {"http://corvane.com/help", "http://corvane.com/help"},
        {"HTTP://CORVANE.COM", "HTTP://CORVANE.COM"},
        {"file:///c:/windows/notepad.exe", ""},
        {"c:\\windows\\notepad.exe", ""},
        {"ftp://corvane.com", ""},
        {"www.corvane.com calc.exe", ""},
        {"www.a.com\"&calc", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(c.address, S(CPPSmsInbox::WebAddress(c.link)));
    }
}

}  // namespace
