// New messages fetched from the simulated modem into the Inbox: every kind
// of message the network sends, their time stamps, duplicates, delivery
// acknowledgements and provisioning triggers.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <vector>

#include "MessagingTestEnv.h"
#include "BootstrapSms.h"
#include "ModemTestSupport.h"
#include "app/AppData.h"
#include "messaging/SMSBox.h"

namespace {

// The windows' side, recorded.
class RecordingHost : public ISmsHost {
public:
    BOOL IsDebugSwitch() override { return debugSwitch; }
    BOOL UpdateVoiceMail(const CString& strText, const CString&, BOOL) override
    {
        voiceMail.push_back((LPCSTR)strText);
        return TRUE;
    }
    void ShowPageAlert(const CString& strCallback) override { pages.push_back((LPCSTR)strCallback); }
    void ShowNewMessages(const CString& strText) override { shown.push_back((LPCSTR)strText); }
    void PlaySmsSound(LPCSTR lpszFile) override { sounds.push_back(lpszFile); }
    CString GetProvisioningServer() override { return ownServer.c_str(); }
    BOOL ShowSaveFailed(const CString& strPath) override
    {
        saveFailures.push_back((LPCSTR)strPath);
        return TRUE;
    }
    int LaunchIOTA(const CString& strServer) override
    {
        launched.push_back((LPCSTR)strServer);
        return launchResult;
    }

    BOOL debugSwitch = FALSE;
    int launchResult = 1;
    std::string ownServer;
    std::vector<std::string> voiceMail, pages, shown, launched, sounds, saveFailures;
};

class SMSRetrieveTest : public ModemTest, public DataFolder {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        Open();
        g_pAppData->m_nApiTimeout = 5000;
        g_pAppData->m_prefs.m_pri.m_nCarrierId = 1;
        inbox = new CSMSBox("NQInbox.sms");
        outbox = new CSMSBox("NQOutbox.sms");
        g_pAppData->m_pInbox = inbox;
        g_pAppData->m_pOutbox = outbox;
        CSMSBox::SetHost(&host);
        OpenSession();
    }
    void TearDown() override
    {
        CSMSBox::SetHost(NULL);
        g_pAppData->m_pInbox = NULL;
        g_pAppData->m_pOutbox = NULL;
        delete inbox;
        delete outbox;
        Close();
        ModemTest::TearDown();
    }
    void Arrive(std::vector<std::string> fields)
    {
        fields.insert(fields.begin(), "sms");
        ASSERT_TRUE(Control().Event(fields)) << Control().LastReply();
    }
    bool Retrieved()
    {
        std::vector<std::string> log = Control().Log();
        return std::any_of(log.begin(), log.end(), [](const std::string& line) {
            return line.find("VyxRetrieveSMSMessage(") != std::string::npos;
        });
    }

    RecordingHost host;
    CSMSBox* inbox = nullptr;
    CSMSBox* outbox = nullptr;
};

}  // namespace

TEST_F(SMSRetrieveTest, EveryKindOfMessageIsStoredOrDropped)
{
    struct Row {
        const char* what;
        std::vector<std::string> fields;
        int carrier;
        BYTE email, provisioning;
        const char* from;  // NULL: not stored
        const char* text;
        bool page;
    } rows[] = {
        {"8-bit text", {"from=2065550100", "text=hello"}, 1, 0, 0, "2065550100", "hello", false},
        {"16-bit text", {"from=1", "encoding=4", "text=caf\xC3\xA9"}, 1, 0, 0, "1", "caf\xE9", false},
        {"line ends", {"from=1", "text=a\nb\r\nc"}, 1, 0, 0, "1", "a\r\nb\r\nc", false},
        {"teleservice 5", {"from=1", "teleservice=5", "text=x"}, 1, 0, 0, "1", "x", false},
        {"teleservice 3", {"from=1", "teleservice=3", "text=x"}, 1, 0, 0, NULL, "", false},
        {"teleservice 9", {"from=1", "teleservice=9", "text=x"}, 1, 0, 0, NULL, "", false},
        {"not a deliver", {"from=1", "type=3", "text=x"}, 1, 0, 0, NULL, "", false},
        {"page", {"kind=page", "from=1", "callback=5550100"}, 1, 0, 0, "1", "", true},
        {"voice mail", {"kind=voicemail", "count=3", "callback=5550177", "text=call"}, 1, 0, 0, NULL, "", false},
        {"gateway", {"kind=gateway", "sender=ann@example.net", "text=hello"}, 1, 1, 0, "ann@example.net", "hello",
         false},
        {"gateway, blank last", {"kind=gateway", "sender=ann@example.net", "text="}, 1, 1, 0, "ann@example.net", "",
         false},
        {"gateway off", {"kind=gateway", "sender=a@b", "text=hi"}, 1, 0, 0, "6245", "a@b hi", false},
        {"trigger, provisioning off", {"kind=trigger", "data=41"}, 5, 0, 0, NULL, "", false},
        {"trigger, carrier 5", {"kind=trigger", "data=41"}, 5, 0, 1, "", "A", false},
        {"carrier 5, short", {"from=1", "text=//pp"}, 5, 0, 1, "1", "//pp", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        inbox->RemoveAll(FALSE);
        host.pages.clear();
        g_pAppData->m_prefs.m_pri.m_nCarrierId = row.carrier;
        g_pAppData->m_prefs.m_pri.m_nEmailMessaging = row.email;
        // The sending side's switch has no say here.
        g_pAppData->m_prefs.m_pri.m_nInterimEmailSoln = !row.email;
        g_pAppData->m_prefs.m_pri.m_bDataProvisioning = row.provisioning;
        Arrive(row.fields);
        inbox->GetNewSMS(FALSE);
        ASSERT_EQ(row.from ? 1 : 0, inbox->GetCount());
        if (row.from) {
            EXPECT_STREQ(row.from, inbox->GetAt(0)->m_strFrom);
            EXPECT_STREQ(row.text, inbox->GetAt(0)->m_strText);
            EXPECT_EQ(0u, inbox->GetAt(0)->m_nStatus);
        }
        EXPECT_EQ(row.page ? 1u : 0u, host.pages.size());
    }
    EXPECT_EQ(std::vector<std::string>{"call"}, host.voiceMail);
    EXPECT_EQ(3, g_pAppData->m_prefs.m_global.m_nVoiceMailWaiting);
    // Kept so that the number is named as the voice mail.
    EXPECT_STREQ("5550177", g_pAppData->m_prefs.m_global.m_strRunTime2);
}

// A gateway message naming no sender in its first 48 characters names none,
// whatever the message before it in the same fetch was from.
TEST_F(SMSRetrieveTest, AGatewayMessageWithoutSenderTakesNoOtherSender)
{
    g_pAppData->m_prefs.m_pri.m_nEmailMessaging = 1;
    const std::string longText = std::string(48, 'x') + " tail";
    Arrive({"from=2065550100", "text=first"});
    Arrive({"kind=gateway", "sender=" + std::string(48, 'x'), "text=tail"});
    Arrive({"kind=gateway", "sender=", "text=hello"});
    Arrive({"from=6245", "text=nospace"});
    EXPECT_TRUE(inbox->GetNewSMS(FALSE));
    ASSERT_EQ(4, inbox->GetCount());
    struct Row {
        const char* from;
        std::string text;
    } rows[] = {{"2065550100", "first"}, {"", longText}, {"", "hello"}, {"", "nospace"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(rows[i].from, inbox->GetAt(i)->m_strFrom);
        EXPECT_STREQ(rows[i].text.c_str(), inbox->GetAt(i)->m_strText);
    }
    // The fetch saved the Inbox and told the user.
    EXPECT_EQ(std::vector<std::string>{"You Have 4 New Text Messages!"}, host.shown);
    CSMSBox again("NQInbox.sms");
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(4, again.GetCount());
}

TEST_F(SMSRetrieveTest, TimeStampsReadTheYearAsBcd)
{
    struct Row {
        const char* time;
        int year, month, day, hour;
    } rows[] = {
        {"time=2005-12-24 08:30:00", 2005, 12, 24, 8}, {"time=2009-01-02 03:04:05", 2009, 1, 2, 3},
        {"time=2010-06-15 12:00:00", 2010, 6, 15, 12}, {"time=2024-02-29 23:59:59", 2024, 2, 29, 23},
        {"time=2036-07-01 00:00:00", 2036, 7, 1, 0},
    };
    for (const Row& row : rows)
        Arrive({"from=1", "text=t", row.time});
    inbox->GetNewSMS(FALSE);
    ASSERT_EQ(5, inbox->GetCount());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].time);
        const CTime& stamp = inbox->GetAt(i)->m_timeStamp;
        EXPECT_EQ(rows[i].year, stamp.GetYear());
        EXPECT_EQ(rows[i].month, stamp.GetMonth());
        EXPECT_EQ(rows[i].day, stamp.GetDay());
        EXPECT_EQ(rows[i].hour, stamp.GetHour());
    }
    // Read messages of these years are not taken for messages from the future.
    g_pAppData->m_prefs.m_user.m_nSmsInboxExpiry = 5;
    for (int i = 0; i < inbox->GetCount(); ++i)
        inbox->GetAt(i)->m_nStatus = 1;
    inbox->DeleteExpiredAt(CTime(2036, 7, 10, 0, 0, 0));
    EXPECT_EQ(1, inbox->GetCount());
}

TEST_F(SMSRetrieveTest, DuplicatesAreDroppedButAPageStillAlerts)
{
    Arrive({"from=1", "text=once", "id=70", "time=2024-01-01 10:00:00"});
    Arrive({"from=1", "text=once", "id=70", "time=2024-01-01 10:00:00"});
    Arrive({"kind=page", "from=2", "callback=99", "id=71", "time=2024-01-01 10:00:00"});
    Arrive({"kind=page", "from=2", "callback=99", "id=71", "time=2024-01-01 10:00:00"});
    inbox->GetNewSMS(FALSE);
    EXPECT_EQ(2, inbox->GetCount());
    EXPECT_EQ((std::vector<std::string>{"99", "99"}), host.pages);
    // Every message that reached the store's rules took its own identifier.
    EXPECT_NE(inbox->GetAt(0)->m_nMsgId, inbox->GetAt(1)->m_nMsgId);
}

TEST_F(SMSRetrieveTest, NothingWaitingMeansNoRetrievalAndNothingNew)
{
    // At start-up the messages still unread are announced by the sound only.
    UserPrefs& user = g_pAppData->m_prefs.m_user;
    user.m_nSoundEnable = user.m_nIncomingSms = 1;
    user.m_strFnSms = "sms.wav";
    EXPECT_FALSE(inbox->GetNewSMS(TRUE));
    EXPECT_TRUE(host.sounds.empty());
    inbox->AddOrUpdate(CSMSMessage(), CSMSMessage::kUnread);
    EXPECT_FALSE(inbox->GetNewSMS(TRUE));
    EXPECT_EQ(std::vector<std::string>{"sms.wav"}, host.sounds);
    EXPECT_FALSE(inbox->GetNewSMS(FALSE));
    EXPECT_EQ(1u, host.sounds.size());
    EXPECT_FALSE(Retrieved());
    EXPECT_TRUE(host.shown.empty());
    inbox->RemoveAll(FALSE);

    Arrive({"from=1", "text=a"});
    ASSERT_TRUE(Control().Fail("VyxRetrieveSMSMessage", 2, 1));
    EXPECT_FALSE(inbox->GetNewSMS(FALSE));
    EXPECT_EQ(0, inbox->GetCount());
    EXPECT_FALSE(Exists("NQInbox.sms"));
}

TEST_F(SMSRetrieveTest, ADeliveryAcknowledgementMarksTheOutboxCopy)
{
    CSMSMessage sent;
    sent.m_nMsgId = 40;
    sent.m_nStatus = CSMSMessage::kSent;
    sent.m_Recipients[0].m_strAddress = "2065550100";
    sent.m_Recipients[0].m_nMsgId = 41;
    sent.m_Recipients[0].m_nStatus = CSMSMessage::kSent;
    outbox->AddOrUpdate(sent, 0);
    Arrive({"kind=ack", "id=41", "from=2065550100", "time=2024-05-05 05:05:05"});
    EXPECT_FALSE(inbox->GetNewSMS(FALSE));
    EXPECT_EQ(0, inbox->GetCount());
    const SMSRecipient& r = outbox->GetAt(0)->m_Recipients[0];
    EXPECT_EQ(CSMSMessage::kDelivered, (int)r.m_nStatus);
    EXPECT_EQ(CTime(2024, 5, 5, 5, 5, 5), r.m_timeDelivered);
    EXPECT_EQ(CSMSMessage::kDelivered, (int)outbox->GetAt(0)->m_nStatus);

    // The network may answer while the send still runs, before the message
    // reaches the Outbox: the acknowledgement waits for it.
    Arrive({"kind=ack", "id=51", "from=2065550100", "time=2024-06-06 06:06:06"});
    EXPECT_FALSE(inbox->GetNewSMS(FALSE));
    CSMSMessage sending;
    sending.m_nMsgId = 50;
    sending.m_Recipients[0].m_strAddress = "2065550100";
    sending.m_Recipients[0].m_nMsgId = 51;
    sending.m_Recipients[0].m_nStatus = CSMSMessage::kSent;
    outbox->AddOrUpdate(sending, CSMSMessage::kSavedUnsent);
    CSMSMessage* stored = outbox->GetById(50);
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(CSMSMessage::kDelivered, (int)stored->m_Recipients[0].m_nStatus);
    EXPECT_EQ(CTime(2024, 6, 6, 6, 6, 6), stored->m_Recipients[0].m_timeDelivered);
}

// Carrier 2: a bootstrap message's segments start provisioning once all
// are in, for a web server only; the trigger file holds the bytes of the
// last message taken only; without the debug switches it stays out of the
// Inbox, and whatever its outcome the messages around it are stored, saved
// and announced in the same fetch.
TEST_F(SMSRetrieveTest, ProvisioningTriggersOfCarrierTwo)
{
    using namespace bootstrap;
    g_pAppData->m_prefs.m_pri.m_nCarrierId = 2;
    g_pAppData->m_prefs.m_pri.m_bDataProvisioning = 1;
    host.debugSwitch = TRUE;
    Bytes first = Pack(2, 0, Segment({}, UrlBody(Join({{8}, Inline("ftp.example"), {1}}))));
    Bytes second = Pack(2, 1, Segment({}, UrlBody(Join({{9}, Inline("prov.example"), {0x85, 1}}))));
    Bytes plain = Pack(1, 0, Segment({}, UrlBody(Join({{8}, Inline("prov.example"), {1}}))));
    Arrive({"kind=trigger", "data=" + Hex(second)});
    Arrive({"kind=trigger", "data=" + Hex(first)});
    Arrive({"kind=trigger", "data=" + Hex(plain)});
    inbox->GetNewSMS(FALSE);
    // The address without a scheme is no web server: no session for it,
    // and it is disregarded before its bytes are kept.
    EXPECT_EQ((std::vector<std::string>{"http://prov.example.com/"}), host.launched);
    EXPECT_EQ(2, inbox->GetCount());
    EXPECT_EQ(std::string(first.begin(), first.end()), Read("sms_trigger.txt"));

    host.debugSwitch = FALSE;
    Bytes complete = Pack(1, 0, Segment({}, UrlBody(Join({{9}, Inline("p"), {1}}))));
    const struct {
        const char* what;
        std::string data;
        int launchResult;
        const char* file;
    } rows[] = {
        {"not complete", "41", 1, "A"},
        {"launch refused", Hex(complete), 0, "A"},  // refused before the file is written
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        host.launchResult = row.launchResult;
        host.shown.clear();
        int before = inbox->GetCount();
        Arrive({"from=2065550101", "text=before"});
        Arrive({"kind=trigger", "data=" + row.data});
        Arrive({"from=2065550102", "text=after"});
        EXPECT_TRUE(inbox->GetNewSMS(FALSE));
        ASSERT_EQ(before + 2, inbox->GetCount());
        EXPECT_STREQ("after", inbox->GetAt(inbox->GetCount() - 1)->m_strText);
        EXPECT_EQ(row.file, Read("sms_trigger.txt"));
        EXPECT_EQ(1u, host.shown.size());
        CSMSBox saved("NQInbox.sms");
        ASSERT_TRUE(saved.Load());
        EXPECT_EQ(before + 2, saved.GetCount());
    }
}

// A message may only send the program to a web server, and to the host of
// "Boot URL" when that is set.
TEST_F(SMSRetrieveTest, ProvisioningTriggersFollowOnlyTheOwnServer)
{
    using namespace bootstrap;
    g_pAppData->m_prefs.m_pri.m_nCarrierId = 2;
    g_pAppData->m_prefs.m_pri.m_bDataProvisioning = 1;
    host.ownServer = "http://prov.example.com/boot";
    Bytes other = Pack(1, 0, Segment({}, UrlBody(Join({{11}, Inline("elsewhere"), {0x87, 1}}))));
    Bytes own = Pack(1, 0, Segment({}, UrlBody(Join({{11}, Inline("prov.example"), {0x85, 1}}))));
    Arrive({"kind=trigger", "data=" + Hex(other)});
    Arrive({"kind=trigger", "data=" + Hex(own)});
    inbox->GetNewSMS(FALSE);
    EXPECT_EQ((std::vector<std::string>{"https://prov.example.com/"}), host.launched);
}

// Messages taken off the modem into a store that cannot be written stay in
// the store, marked changed; the user is told once, and the next save that
// works writes them all.
TEST_F(SMSRetrieveTest, AStoreThatCannotBeWrittenKeepsItsMessagesAndSaysSo)
{
    // A folder where the save's temporary file goes makes every save fail.
    ASSERT_TRUE(CreateDirectoryA((folder + "NQInbox.sms.tmp").c_str(), NULL));
    Arrive({"from=2065550101", "text=one"});
    EXPECT_TRUE(inbox->GetNewSMS(FALSE));
    Arrive({"from=2065550102", "text=two"});
    EXPECT_TRUE(inbox->GetNewSMS(FALSE));
    EXPECT_EQ(2, inbox->GetCount());
    EXPECT_TRUE(inbox->m_bDirty);
    EXPECT_FALSE(Exists("NQInbox.sms") && !Read("NQInbox.sms").empty());
    ASSERT_EQ(1u, host.saveFailures.size()) << "told once";
    EXPECT_EQ(folder + "NQInbox.sms", host.saveFailures[0]);
    EXPECT_EQ(2u, host.shown.size()) << "the messages are announced all the same";

    ASSERT_TRUE(RemoveDirectoryA((folder + "NQInbox.sms.tmp").c_str()));
    EXPECT_TRUE(inbox->Save());
    EXPECT_FALSE(inbox->m_bDirty);
    CSMSBox saved("NQInbox.sms");
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(2, saved.GetCount());
}

// A modem that keeps reporting a waiting message does not hold the fetch:
// it takes what the status query counted and leaves the rest.
TEST_F(SMSRetrieveTest, AFetchTakesNoMoreThanWaitedWhenItBegan)
{
    Arrive({"from=2065550101", "text=one"});
    Arrive({"from=2065550102", "text=two"});
    ASSERT_TRUE(Control().Set("sms.keepRetrieved", "1"));
    EXPECT_TRUE(inbox->GetNewSMS(FALSE));
    std::vector<std::string> log = Control().Log();
    EXPECT_EQ(2, std::count_if(log.begin(), log.end(), [](const std::string& line) {
                  return line.find("VyxRetrieveSMSMessage(") != std::string::npos;
              }));
    EXPECT_EQ(1, inbox->GetCount()) << "the same message twice";
    ASSERT_TRUE(Control().Set("sms.keepRetrieved", "0"));
}

// Carrier 5: a bootstrap message sends the program only to a web server,
// and only to its own provisioning host when the settings name one.
TEST_F(SMSRetrieveTest, BootstrapMessagesFollowOnlyWebServersOfTheOwnHost)
{
    g_pAppData->m_prefs.m_pri.m_nCarrierId = 5;
    g_pAppData->m_prefs.m_pri.m_bDataProvisioning = 1;
    struct Row {
        const char* text;
        const char* own;
        const char* launched;  // NULL: not followed
        bool stored;
    } rows[] = {
        {"  //PP Ap;Whttp://prov.example.com/x;  ", "", "http://prov.example.com/x", false},
        {"//pp Ap;Whttps://PROV.example.com:8443/a;", "https://prov.example.com/", "https://PROV.example.com:8443/a",
         false},
        {"//pp Ap;Whttp://other.example.net/;", "https://prov.example.com", NULL, false},
        {"//pp Ap;Whttp://prov.example.com@evil.example.net/;", "prov.example.com", NULL, false},
        {"//pp Ap;Whttp://evil.example\\@prov.example.com/;", "prov.example.com", NULL, false},
        {"//pp Ap;Whttp://prov.example.com:80%40evil.example.net/;", "prov.example.com", NULL, false},
        {"//pp Ap;Wfile://c:/windows;", "", NULL, false},
        {"//pp Ap;Whttp://prov.example.com", "", NULL, false},  // no closing ";": no server
        {"//pp Ar;", "", NULL, false},
        {"//pX Ap;Whttp://a/;", "", NULL, true},  // not a bootstrap message
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        inbox->RemoveAll(FALSE);
        host.launched.clear();
        host.ownServer = row.own;
        Arrive({"from=1", std::string("text=") + row.text});
        inbox->GetNewSMS(FALSE);
        EXPECT_EQ(row.launched ? std::vector<std::string>{row.launched} : std::vector<std::string>{}, host.launched);
        EXPECT_EQ(row.stored ? 1 : 0, inbox->GetCount());
    }
}

// The record's text fields are read within their bounds, terminated or not.
TEST_F(SMSRetrieveTest, DebugTextReadsFieldsWithinTheirBounds)
{
    struct AdvancedHost : RecordingHost {
        BOOL IsAdvancedItems() override { return TRUE; }
    } advanced;
    CSMSBox::SetHost(&advanced);
    VYX_STRUCT_SMS_RetrieveSms record;
    memset(&record, 'A', sizeof record);
    record.bTimeStamp[0] = 0x24;
    CString text = inbox->GetSmsHeaderDebugText(record, 0x1234);
    EXPECT_NE(-1, text.Find("Message ID      : 1234\r\n"));
    EXPECT_NE(-1, text.Find(CString("Address         : ") + CString('A', 50) + "\r\n"));
    EXPECT_NE(-1, text.Find(CString("CallBack #      : ") + CString('A', 35) + "\r\n"));
    EXPECT_NE(-1, text.Find("Number of Mesgs : AA\r\n"));
    EXPECT_NE(-1, text.Find("TimeStamp       : 24/41/41 41:41:41\r\n"));
    CSMSBox::SetHost(&host);
    EXPECT_EQ("", std::string(inbox->GetSmsHeaderDebugText(record, 1)));
}

// A long text the network sent in parts arrives as one message a part, in
// order, 16-bit parts too.
TEST_F(SMSRetrieveTest, APartedTextArrivesPartByPart)
{
    Arrive({"kind=multipart", "size=5", "from=1", "text=hello world!"});
    Arrive({"kind=multipart", "size=4", "from=2", "encoding=4", "text=caf\xC3\xA9!"});
    EXPECT_TRUE(inbox->GetNewSMS(FALSE));
    const char* parts[] = {"hello", " worl", "d!", "caf", "\xE9!"};
    ASSERT_EQ(5, inbox->GetCount());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(parts[i], inbox->GetAt(i)->m_strText);
    }
    EXPECT_EQ(std::vector<std::string>{"You Have 5 New Text Messages!"}, host.shown);
}
