// The SMS stores: their files byte for byte, older and damaged files, and
// the store's rules for identifiers, duplicates, delivery and expiry.
#include <gtest/gtest.h>

#include "MessagingTestEnv.h"
#include "app/AppData.h"
#include "app/RegHelper.h"
#include "app/RegNames.h"
#include "messaging/ContactStruct.h"
#include "messaging/SMSBox.h"

namespace {

// Drives CSMSBox through the files it writes and reads and through its rules in memory. The
// helpers build messages and the raw bytes of a stored record, so a test can feed the store files
// it would not write itself, or check its output against bytes made without it. Carrier, expiry,
// last identifier and the save switch live in the shared g_pAppData, so a test sets the value its
// rule depends on before calling the store. A store can also save when it is destroyed, so the
// scope of a box matters wherever a test reads the file afterwards.
const std::string kClassRecord = ClassRecord(1, "CSMSMessage");

CSMSMessage Message(DWORD id, const char* from, const char* text)
{
    CSMSMessage message;
    message.m_nMsgId = id;
    message.m_strFrom = from;
    message.m_strText = text;
    // The fixed stamp makes two messages built here equal in time. The round trip and duplicate
    // tests repeat this same date, so changing it here breaks them.
    message.m_timeStamp = CTime(2024, 3, 1, 12, 0, 0);
    return message;
}

// One record's fields as a version 101, 102 or 103 file holds them.
std::string RecordBytes(unsigned version, const std::string& from, unsigned id)
{
    // The order of the values is the file format itself: a field moved here shifts the reading of
    // everything behind it.
    std::string bytes = Le32(1000) + Le32(2000) + Le32(1) + Le32(2) + Le32(1);
    bytes += ArString(from) + ArString("text") + ArString("555");
    bytes += Le32(id);
    // Version 102 brought the original message id and version 103 the two names. Both sit between
    // the message id and the recipients, so a reader must know the version before it can find the
    // recipients.
    if (version >= 102)
        bytes += Le32(77);
    if (version >= 103)
        bytes += ArString("Name") + ArString("");
    // All ten recipient slots are present even when unused. The 9 in the first slot lands in
    // m_bFlag, a value the store reads as 1, so a record built here does not come back byte for
    // byte after a load and a save.
    for (int i = 0; i < 10; ++i)
        bytes += Le32(0) + Le32(2) + ArString("") + Le32(0) + Le32(0) + Le32(i == 0 ? 9 : 0) + Le32(0) + Le32(0);
    return bytes;
}

class SMSBoxTest : public MessagingTest {};

}  // namespace

TEST_F(SMSBoxTest, MessagesRoundTheFileWithEveryField)
{
    {
        // This store lives in an inner block, so it has ended before a second one opens the same
        // file.
        CSMSBox box("NQOutbox.sms");
        CSMSMessage first = Message(7, "2065550100", "line one\r\nline two");
        first.m_nOrigMsgId = 300;
        first.m_strFromName = "Ann";
        first.m_strCallbackName = "Office";
        first.m_strCallback = "2065550199";
        first.m_nPriority = 2;
        // The last of the ten slots is filled and the ones before it stay empty, which shows that
        // slots are kept by position and not packed together.
        first.m_Recipients[9].m_strAddress = "a@example.net";
        first.m_Recipients[9].m_nMsgId = 12;
        first.m_Recipients[9].m_nStatus = CSMSMessage::kDelivered;
        first.m_Recipients[9].m_nCause = 3;
        first.m_Recipients[9].m_nError = 4;
        first.m_Recipients[9].m_bFlag = 1;
        first.m_Recipients[9].m_timeDelivered = CTime(1700000000);
        first.m_Recipients[9].m_timeSent = CTime(1690000000);
        box.AddOrUpdate(first, CSMSMessage::kSavedUnsent);
        // An MFC archive stores a string length below 255 in one byte, so 300 characters exercise
        // the longer form of the length.
        box.AddOrUpdate(Message(8, "x", std::string(300, 'y').c_str()), CSMSMessage::kUnread);
        ASSERT_TRUE(box.Save());
        EXPECT_FALSE(box.m_bDirty);
    }
    std::string file = Read("NQOutbox.sms");
    // The first 6 bytes are the four-byte version and the two-byte message count; the class record
    // of the first message follows.
    EXPECT_EQ(Le32(103) + Le16(2) + kClassRecord, file.substr(0, 6 + kClassRecord.size()));
    // The class is spelled out only once. It takes index 1 in the archive, so the second message
    // carries the tag 0x8000 + 1 = 0x8001, stored low byte first as 01 80.
    EXPECT_NE(std::string::npos, file.find(std::string("\x01\x80", 2)));

    CSMSBox box("NQOutbox.sms");
    ASSERT_TRUE(box.Load());
    EXPECT_FALSE(box.m_bDirty);
    ASSERT_EQ(2, box.GetCount());
    CSMSMessage* m = box.GetAt(0);
    EXPECT_EQ(7u, m->m_nMsgId);
    EXPECT_EQ(300u, m->m_nOrigMsgId);
    EXPECT_STREQ("line one\r\nline two", m->m_strText);
    EXPECT_STREQ("Ann", m->m_strFromName);
    EXPECT_STREQ("Office", m->m_strCallbackName);
    EXPECT_STREQ("2065550199", m->m_strCallback);
    EXPECT_EQ(2u, m->m_nPriority);
    EXPECT_EQ(CTime(2024, 3, 1, 12, 0, 0), m->m_timeStamp);
    EXPECT_EQ(CSMSMessage::kSavedUnsent, (int)m->m_nStatus);
    const SMSRecipient& r = m->m_Recipients[9];
    EXPECT_STREQ("a@example.net", r.m_strAddress);
    EXPECT_EQ(12u, r.m_nMsgId);
    EXPECT_EQ(3u, r.m_nCause);
    EXPECT_EQ(4u, r.m_nError);
    EXPECT_EQ(1, r.m_bFlag);
    EXPECT_EQ(1700000000, r.m_timeDelivered.GetTime());
    EXPECT_EQ(1690000000, r.m_timeSent.GetTime());
    EXPECT_EQ(300, box.GetAt(1)->m_strText.GetLength());
    // An index past either end gives NULL, so callers can probe without checking the count first.
    EXPECT_EQ(NULL, box.GetAt(2));
    EXPECT_EQ(NULL, box.GetAt(-1));
}

TEST_F(SMSBoxTest, OlderFilesLoadAndAreRewrittenCurrent)
{
    struct Row {
        unsigned version;
        unsigned origId;
        const char* name;
    } rows[] = {{101, 0, ""}, {102, 77, ""}, {103, 77, "Name"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        // The second record refers back to the class with 0x8001. Its fields read correctly only
        // if the first record used up exactly the bytes its version holds, which is why the checks
        // below look mainly at the second message.
        ASSERT_TRUE(Write("NQInbox.sms", Le32(row.version) + Le16(2) + kClassRecord +
                                             RecordBytes(row.version, "111", 5) + Le16(0x8001) +
                                             RecordBytes(row.version, "222", 6)));
        CSMSBox box("NQInbox.sms");
        ASSERT_TRUE(box.Load());
        EXPECT_EQ(row.version, g_pAppData->m_nSmsFileVersion);
        // An older file leaves the store marked as changed straight after loading, since its
        // contents still have to be written in version 103. A current file does not.
        EXPECT_EQ(row.version != 103, box.m_bDirty);
        ASSERT_EQ(2, box.GetCount());
        EXPECT_STREQ("222", box.GetAt(1)->m_strFrom);
        EXPECT_EQ(row.origId, box.GetAt(1)->m_nOrigMsgId);
        EXPECT_STREQ(row.name, box.GetAt(1)->m_strFromName);
        EXPECT_EQ(1, box.GetAt(0)->m_Recipients[0].m_bFlag);  // any non-zero reads as 1
        ASSERT_TRUE(box.Save());
        EXPECT_EQ(Le32(103), Read("NQInbox.sms").substr(0, 4));
    }
}

// A file the store cannot make sense of loads as an empty store, and stays
// as it was until the next save keeps it aside.
TEST_F(SMSBoxTest, DamagedOrForeignFilesAreKeptNotOverwritten)
{
    CContactStruct contact;
    // Each row breaks one thing a reader must check. In the truncated row 40 bytes cannot hold a
    // record, as the ten recipients alone take at least 280. In the row with a reference back, the
    // class is index 1 and the first message index 2, so the tag 2 names that message again
    // instead of bringing a new one.
    struct Row {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"unknown version", Le32(104) + Le16(1) + kClassRecord + RecordBytes(103, "1", 1)},
        {"truncated", Le32(103) + Le16(1) + kClassRecord + RecordBytes(103, "1", 1).substr(0, 40)},
        {"another record class",
         Le32(103) + Le16(1) + ClassRecord(1, "CContactStruct") + Le32(0xFFFFFFFF) + Le32(0) + std::string(16, '\0')},
        {"wrong schema", Le32(103) + Le16(1) + ClassRecord(2, "CSMSMessage") + RecordBytes(103, "1", 1)},
        {"null element", Le32(103) + Le16(1) + Le16(0)},
        {"reference back", Le32(103) + Le16(2) + kClassRecord + RecordBytes(103, "1", 1) + Le16(2)},
        {"bytes after the records", Le32(103) + Le16(1) + kClassRecord + RecordBytes(103, "1", 1) + "tail"},
        {"bytes after an empty store", Le32(103) + Le16(0) + std::string(1, '\0')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The copy set aside by the previous row has to go, or the check on it below could pass
        // without this row's save having made one.
        DeleteFileA((folder + "NQInbox.sms.bad").c_str());
        ASSERT_TRUE(Write("NQInbox.sms", row.bytes));
        CSMSBox box("NQInbox.sms");
        EXPECT_FALSE(box.Load());
        EXPECT_EQ(0, box.GetCount());
        EXPECT_EQ(row.bytes, Read("NQInbox.sms"));
        // The save first puts the unreadable file aside as .bad and then writes the store, which
        // is empty here: a version and a count of 0, six bytes in all.
        EXPECT_TRUE(box.Save());
        EXPECT_EQ(row.bytes, Read("NQInbox.sms.bad"));
        EXPECT_EQ(Le32(103) + Le16(0), Read("NQInbox.sms"));
    }
}

TEST_F(SMSBoxTest, MissingAndEmptyFilesAreEmptyCleanStores)
{
    CSMSBox box("NQInbox.sms");
    // Having no file is a success with nothing in it, unlike a damaged file, for which Load
    // returns FALSE.
    EXPECT_TRUE(box.Load());
    EXPECT_EQ(0, box.GetCount());
    EXPECT_FALSE(box.m_bDirty);
    EXPECT_EQ("", Read("NQInbox.sms"));
}

TEST_F(SMSBoxTest, NewIdentifiersSkipWhatIsInUseAndWrap)
{
    // The search starts one above the larger of the stored uid and the store's last id, and goes
    // from 65535 to 1, never giving 0. In the last row 65535 and 1 belong to messages and 2 to a
    // recipient slot, so starting from 65534 the answer is 3.
    struct Row {
        int uid;
        DWORD lastId;
        std::vector<DWORD> messageIds;
        std::vector<DWORD> slotIds;
        DWORD expected;
    } rows[] = {
        {1, 1, {}, {}, 2},
        {65535, 1, {}, {}, 1},
        {10, 3, {11}, {12}, 13},
        {3, 20, {}, {21}, 22},
        {65534, 1, {65535, 1}, {2}, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        g_pAppData->m_prefs.m_global.m_nSmsUid = row.uid;
        CSMSBox box("NQOutbox.sms");
        box.m_nLastId = row.lastId;
        for (DWORD id : row.messageIds)
            box.AddOrUpdate(Message(id, "", ""), CSMSMessage::kSavedUnsent);
        for (DWORD id : row.slotIds) {
            // The holder's own id, 60000, lies away from the ids searched in these rows, so only
            // the id in its recipient slot can block a candidate.
            CSMSMessage holder = Message(60000, "", "");
            holder.m_Recipients[3].m_strAddress = "1";
            holder.m_Recipients[3].m_nMsgId = id;
            box.AddOrUpdate(holder, CSMSMessage::kSavedUnsent);
        }
        EXPECT_EQ(row.expected, box.GetNewId());
        EXPECT_EQ(row.expected, box.m_nLastId);
        EXPECT_EQ((int)row.expected, g_pAppData->m_prefs.m_global.m_nSmsUid);
        box.RemoveAll(FALSE);
    }
}

// Each identifier handed out is remembered in the registry at once, by
// itself: the other global values are not written with it.
TEST_F(SMSBoxTest, ANewIdentifierIsStoredAloneInTheRegistry)
{
    const CString key = CPreferences::GetGroupKey(kRegGlobal);
    HKEY global;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &global, NULL));
    // Both values are removed first, so whatever is found afterwards was written by GetNewId.
    // Volume stands for the rest of the group and must still be absent at the end.
    RegDeleteValueA(global, "SMS UID");
    RegDeleteValueA(global, "Volume");
    CPreferences& prefs = g_pAppData->m_prefs;
    prefs.m_pReg = new CRegHelper(1);
    prefs.m_global.m_nSmsUid = 41;
    CSMSBox box("NQOutbox.sms");
    EXPECT_EQ(42u, box.GetNewId());
    DWORD stored = 0, size = sizeof stored;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(global, "SMS UID", NULL, NULL, (BYTE*)&stored, &size));
    EXPECT_EQ(42u, stored);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExA(global, "Volume", NULL, NULL, NULL, NULL));
    RegCloseKey(global);
    // The preferences would write every value at their end; not here.
    delete prefs.m_pReg;
    prefs.m_pReg = NULL;
}

// With every identifier taken there is none to give, and no endless search.
TEST_F(SMSBoxTest, NoIdentifierIsLeftWhenAllAreTaken)
{
    CSMSBox box("NQOutbox.sms");
    CSMSMessage message = Message(0, "", "");
    // Each message uses 11 ids, its own and one for each of ten slots, so the steps leave no gap:
    // 1 to 11, then 12 to 22. The last message starts at 65528 and its slots run to 65538, past
    // the end of the range.
    for (DWORD id = 1; id <= 65535; id += 11) {
        message.m_nMsgId = id;
        for (DWORD k = 0; k < 10; ++k) {
            message.m_Recipients[k].m_strAddress = "1";
            message.m_Recipients[k].m_nMsgId = id + 1 + k;
        }
        box.AddOrUpdate(message, CSMSMessage::kSavedUnsent);
    }
    // 0 is the answer for no identifier, so a caller must test for it before using the result.
    EXPECT_EQ(0u, box.GetNewId());
    box.RemoveAll(FALSE);
}

TEST_F(SMSBoxTest, OverallStatusCountsDeliveredAsSent)
{
    // A single 7 decides the whole message. Otherwise a mix of 2 with 4 or 5 gives 3, only 2s or
    // no recipients at all give 6, and 4 with 5 gives 4. The result is 5 only when every recipient
    // has 5, so {5, 4, 4} is 4.
    struct Row {
        std::vector<DWORD> recipients;
        DWORD expected;
    } rows[] = {
        {{5, 4, 2}, 3}, {{5, 4, 4}, 4}, {{5, 5, 5}, 5}, {{2, 2}, 6}, {{5, 4, 7}, 7},
        {{7, 5}, 7},    {{5, 2}, 3},    {{5, 5, 4}, 4}, {{}, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.recipients));
        CSMSBox box("NQOutbox.sms");
        CSMSMessage message = Message(1, "", "");
        // The message starts in a send state so that its recipients decide the result; the end of
        // the test covers one that has none yet.
        message.m_nStatus = CSMSMessage::kSending;
        for (size_t i = 0; i < row.recipients.size(); ++i) {
            message.m_Recipients[i].m_strAddress = "1";
            message.m_Recipients[i].m_nStatus = row.recipients[i];
        }
        box.UpdateOverallStatus(message);
        EXPECT_EQ(row.expected, message.m_nStatus);
    }
    // A message not yet given a send state keeps the one it is stored with.
    CSMSBox box("NQOutbox.sms");
    box.AddOrUpdate(Message(1, "", ""), CSMSMessage::kSavedUnsent);
    EXPECT_EQ(6u, box.GetAt(0)->m_nStatus);
    int unsent = 0;
    box.CountUnsent(&unsent);
    EXPECT_EQ(1, unsent);
}

TEST_F(SMSBoxTest, AddOrUpdateReplacesTheMessageWithTheSameIdentifier)
{
    CSMSBox box("NQOutbox.sms");
    box.AddOrUpdate(Message(4, "a", "first"), CSMSMessage::kSavedUnsent);
    box.AddOrUpdate(Message(5, "b", "other"), CSMSMessage::kSavedUnsent);
    // Cleared by hand, so that the flag seen after the update can only come from the update.
    box.m_bDirty = FALSE;
    CSMSMessage changed = Message(4, "c", "second");
    changed.m_nOrigMsgId = 9;
    changed.m_strFromName = "C";
    // Compare looks the message up by identifier: 1 means it is stored with other contents, 0 that
    // it is stored the same, and -1 that no message has that identifier.
    EXPECT_EQ(1, box.Compare(changed));
    box.AddOrUpdate(changed, CSMSMessage::kSavedUnsent);
    EXPECT_TRUE(box.m_bDirty);
    ASSERT_EQ(2, box.GetCount());
    // The replacement takes the place of the old message at index 0 and is not appended after
    // message 5.
    EXPECT_STREQ("second", box.GetAt(0)->m_strText);
    EXPECT_STREQ("c", box.GetAt(0)->m_strFrom);
    EXPECT_STREQ("C", box.GetAt(0)->m_strFromName);
    EXPECT_EQ(9u, box.GetAt(0)->m_nOrigMsgId);
    EXPECT_EQ(0, box.Compare(changed));
    EXPECT_EQ(-1, box.Compare(Message(6, "", "")));
}

TEST_F(SMSBoxTest, DuplicatesByCarrier)
{
    // For carrier 5 a time stamp one second later makes a new message. For carrier 2 the same
    // second is ignored, but a different priority tells the messages apart.
    struct Row {
        int carrier;
        CTime stamp;
        DWORD priority;
        const char* callback;
        bool duplicate;
    } rows[] = {
        {5, CTime(2024, 3, 1, 12, 0, 0), 0, "9", true},   {5, CTime(2024, 3, 1, 12, 0, 1), 0, "9", false},
        {2, CTime(2024, 3, 1, 12, 0, 1), 0, "9", true},   {2, CTime(2024, 3, 1, 12, 0, 0), 2, "9", false},
        {5, CTime(2024, 3, 1, 12, 0, 0), 0, "8", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.carrier);
        g_pAppData->m_prefs.m_pri.m_nCarrierId = row.carrier;
        CSMSBox box("NQInbox.sms");
        CSMSMessage stored = Message(1, "2065550100", "hi");
        stored.m_nOrigMsgId = 40;
        stored.m_strCallback = "9";
        box.AddOrUpdate(stored, CSMSMessage::kUnread);
        CSMSMessage again = stored;
        // The copy gets an identifier of its own, so a match has to come from the contents and the
        // original id 40, not from m_nMsgId.
        again.m_nMsgId = 2;
        again.m_timeStamp = row.stamp;
        again.m_nPriority = row.priority;
        again.m_strCallback = row.callback;
        EXPECT_EQ(row.duplicate, (bool)box.IsDuplicate(again));
    }
}

TEST_F(SMSBoxTest, DeliveryAcknowledgementsMarkTheRecipient)
{
    CSMSBox box("NQOutbox.sms");
    CSMSMessage sent = Message(30, "", "hello");
    sent.m_nStatus = CSMSMessage::kSent;
    for (int i = 0; i < 2; ++i) {
        sent.m_Recipients[i].m_strAddress = "1";
        sent.m_Recipients[i].m_nMsgId = 31 + i;
        sent.m_Recipients[i].m_nStatus = CSMSMessage::kSent;
    }
    // The 0 does not become the status: the message already has a send state, and the checks below
    // find kSent.
    box.AddOrUpdate(sent, 0);
    CSMSMessage ack = Message(99, "", "");
    ack.m_timeStamp = CTime(1700000000);

    box.DeliveryAck(30, ack, CTime(1700000100));  // the message's own id is not enough
    EXPECT_EQ(CSMSMessage::kSent, (int)box.GetAt(0)->m_Recipients[0].m_nStatus);
    EXPECT_EQ(CSMSMessage::kSent, (int)box.GetAt(0)->m_nStatus);

    // Slot ids are 31 and 32, so 32 finds the second recipient. The delivery time comes from the
    // acknowledgement's own stamp, while the time passed in becomes the message's modification
    // time.
    box.DeliveryAck(32, ack, CTime(1700000100));
    CSMSMessage* m = box.GetAt(0);
    EXPECT_EQ(CSMSMessage::kDelivered, (int)m->m_Recipients[1].m_nStatus);
    EXPECT_EQ(1700000000, m->m_Recipients[1].m_timeDelivered.GetTime());
    EXPECT_EQ(1700000100, m->m_timeModified.GetTime());
    EXPECT_EQ(CSMSMessage::kSent, (int)m->m_nStatus);
    // With both recipients delivered the message itself turns delivered; after the first
    // acknowledgement alone it was still sent.
    box.DeliveryAck(31, ack, CTime(1700000100));
    EXPECT_EQ(CSMSMessage::kDelivered, (int)m->m_nStatus);
}

TEST_F(SMSBoxTest, ReadMessagesExpireAfterTheChosenDays)
{
    const CTime now(2024, 6, 15, 12, 0, 0);
    const LONGLONG day = 86400;
    // Index 1 means one day and index 3 five, and a message exactly that old is already deleted.
    // Indexes 0 and 6 delete nothing. Unread messages, status 0, stay at any age, and a read one
    // stamped two days ahead is deleted as well.
    struct Row {
        int index;
        LONGLONG age;  // seconds before now; negative: in the future
        DWORD status;
        bool kept;
    } rows[] = {
        {1, day - 60, 1, true},       {1, day, 1, false},          {1, 365 * day, 0, true},
        {1, -2 * day, 1, false},      {3, 4 * day, 1, true},       {3, 5 * day, 1, false},
        {5, 29 * day, 1, true},       {0, 365 * day, 1, true},     {6, 365 * day, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.index << " " << row.age);
        g_pAppData->m_prefs.m_user.m_nSmsInboxExpiry = row.index;
        CSMSBox& box = *g_pAppData->m_pInbox;  // expiry always works on the Inbox
        box.RemoveAll(FALSE);
        CSMSMessage message = Message(1, "", "");
        message.m_timeStamp = CTime(now.GetTime() - row.age);
        box.AddOrUpdate(message, row.status);
        // This message is dated 1 March, 106 days before now, but is unread, so it must survive in
        // every row. It also shows that deleting the one before it does not disturb its neighbour.
        box.AddOrUpdate(Message(2, "", ""), CSMSMessage::kUnread);
        box.DeleteExpiredAt(now);
        EXPECT_EQ(row.kept ? 2 : 1, box.GetCount());
        EXPECT_EQ(2u, box.GetAt(box.GetCount() - 1)->m_nMsgId);
    }
}

TEST_F(SMSBoxTest, CountsAndDeletionsKeepTheOrder)
{
    CSMSBox box("NQInbox.sms");
    for (DWORD id = 1; id <= 5; ++id) {
        CSMSMessage message = Message(id, "", "");
        message.m_nPriority = id == 2 ? 2 : 0;
        box.AddOrUpdate(message, id <= 3 ? CSMSMessage::kUnread : CSMSMessage::kRead);
    }
    int unread = 0, urgent = 0;
    box.CountUnread(&unread, &urgent);
    EXPECT_EQ(3, unread);
    EXPECT_EQ(1, urgent);
    // Indexes 1 and 3 are messages 2 and 4, which leaves 1, 3 and 5. Flagging index 0 then removes
    // message 1, so 3 and 5 remain in their old order.
    box.GetAt(1)->m_bMarked = 1;
    box.GetAt(3)->m_bMarked = 1;
    box.DeleteMarked();
    ASSERT_EQ(3, box.GetCount());
    box.GetAt(0)->m_bDeleteFlag = 1;
    box.DeleteFlagged();
    ASSERT_EQ(2, box.GetCount());
    EXPECT_EQ(3u, box.GetAt(0)->m_nMsgId);
    EXPECT_EQ(5u, box.GetAt(1)->m_nMsgId);
}

// At its end a store saves what it holds, but a store that never read its
// file, or a second copy of the program, leaves the file as it is.
TEST_F(SMSBoxTest, AStoreSavesAtItsEndOnlyWhatItReadOrChanged)
{
    const std::string other = Le32(103) + Le16(1) + kClassRecord + RecordBytes(103, "kept", 1);
    struct Row {
        const char* what;
        std::string file;
        bool load, change, keepFiles;
        bool saved;
    } rows[] = {
        {"untouched", other, false, false, false, false},
        {"loaded", other, true, false, false, true},
        {"changed", other, false, true, false, true},
        {"second copy", other, true, true, true, false},
        {"unreadable", "damaged", true, false, false, false},
        {"unreadable, then changed", "damaged", true, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(Write("NQInbox.sms", row.file));
        // This switch in the shared data is what holds back the save at the store's end, even for
        // a store that was loaded and changed.
        g_pAppData->m_bSaveAtExit = !row.keepFiles;
        {
            CSMSBox box("NQInbox.sms");
            if (row.load) {
                EXPECT_EQ(row.file == other, (bool)box.Load());
            }
            if (row.change)
                box.AddOrUpdate(Message(2, "new", ""), CSMSMessage::kUnread);
            if (row.file == other) {
                // Changing the file behind the store's back makes a save visible: a store that
                // writes at its end replaces these bytes, and one that does not leaves the extra x
                // in place.
                ASSERT_TRUE(Write("NQInbox.sms", other + "x"));  // what another copy wrote meanwhile
            }
        }
        std::string now = Read("NQInbox.sms");
        // A saved file equals neither text, even in the row that only loads: the flag 9 in the
        // record was read as 1 and is written back as 1, so the result differs from the original
        // bytes too.
        EXPECT_EQ(!row.saved, now == other + "x" || now == row.file);
    }
}
