// "wab.dat": the contact records and their snapshots, byte for byte, and a
// damaged file kept rather than written over.
#include <gtest/gtest.h>

#include "MessagingTestEnv.h"
#include "app/AppData.h"
#include "messaging/ContactStruct.h"
#include "messaging/PhoneBookFile.h"
#include "messaging/SMSMessage.h"

namespace {

// CObArray holds plain pointers and does not delete what they point to, so TearDown frees the
// contacts of both arrays, also after a failed assertion.
class PhoneBookFileTest : public MessagingTest {
protected:
    void TearDown() override
    {
        CPhoneBookFile::DeleteAll(contacts);
        CPhoneBookFile::DeleteAll(syncBase);
        MessagingTest::TearDown();
    }
    CObArray contacts;
    CObArray syncBase;
};

CContactStruct* Contact(const char* first, const char* entryId, int state)
{
    CContactStruct* contact = new CContactStruct;
    contact->m_fields[CContactStruct::kFirstName] = first;
    contact->m_entryId = entryId;
    contact->m_syncState = state;
    return contact;
}

// The parts add up to 8 + 14 + 4 + 4 + 3 + 14 + 2 = 49 bytes. It starts with the count 1, the
// new-class mark FF FF, schema 1 and name length 14, and ends with the snapshot count 0. The
// explicit lengths matter: a plain literal would stop at its first zero byte.
const std::string kOneContact = std::string("\x01\x00\xFF\xFF\x01\x00\x0E\x00", 8) + "CContactStruct" +
                                "\xFF\xFF\xFF\xFF" + std::string(4, '\0') + std::string("\x00\x01\x41", 3) +
                                std::string(14, '\0') + std::string(2, '\0');

}  // namespace

TEST_F(PhoneBookFileTest, OneContactIsTheKnownFortyNineBytes)
{
    contacts.Add(Contact("A", "", CContactStruct::SYNC_CLEAN));
    CPhoneBookFile file;
    ASSERT_TRUE(file.Save(contacts, syncBase));
    EXPECT_EQ(49u, kOneContact.size());
    EXPECT_EQ(kOneContact, Read("wab.dat"));
}

TEST_F(PhoneBookFileTest, ContactsAndSnapshotsSurviveARestart)
{
    CContactStruct* full = Contact("Ann", "", CContactStruct::SYNC_NEW);
    for (int i = 1; i < CContactStruct::kFieldCount; ++i)
        full->m_fields[i].Format("field %d", i);
    // Must not come back: the loaded contact is expected to have 0 here.
    full->m_reserved = 5;
    contacts.Add(full);
    contacts.Add(Contact("Bob", "00000000AB", CContactStruct::SYNC_MODIFIED));
    // A contact deleted here stays in the file with its entry id, so that the deletion can still
    // be passed on to Outlook later.
    contacts.Add(Contact("Bob", "00000000CD", CContactStruct::SYNC_DELETED));
    syncBase.Add(Contact("Bobby", "00000000AB", CContactStruct::SYNC_CLEAN));
    CPhoneBookFile file;
    ASSERT_TRUE(file.Save(contacts, syncBase));
    // Empties both arrays, so whatever is checked below can only have come from the file.
    CPhoneBookFile::DeleteAll(contacts);
    CPhoneBookFile::DeleteAll(syncBase);

    ASSERT_TRUE(CPhoneBookFile().Load(contacts, syncBase));
    ASSERT_EQ(3, contacts.GetSize());
    ASSERT_EQ(1, syncBase.GetSize());
    const CContactStruct* ann = static_cast<CContactStruct*>(contacts[0]);
    EXPECT_EQ(-1, ann->m_id);
    EXPECT_EQ(0, ann->m_reserved);
    EXPECT_EQ(CContactStruct::SYNC_NEW, ann->GetSyncState());
    EXPECT_FALSE(ann->IsLinked());
    EXPECT_STREQ("field 13", ann->m_fields[13]);
    EXPECT_STREQ("field 14", ann->m_fields[14]);
    // The states are written as plain numbers, so renumbering the constants, which would misread
    // existing files, fails here.
    struct Row {
        int index;
        const char* entryId;
        int state;
    } rows[] = {{1, "00000000AB", 2}, {2, "00000000CD", 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        const CContactStruct* c = static_cast<CContactStruct*>(contacts[row.index]);
        EXPECT_STREQ("Bob", c->m_fields[0]);
        EXPECT_STREQ(row.entryId, c->m_entryId);
        EXPECT_EQ(row.state, c->GetSyncState());
    }
    EXPECT_STREQ("Bobby", static_cast<CContactStruct*>(syncBase[0])->m_fields[0]);
}

TEST_F(PhoneBookFileTest, MissingAndEmptyFilesAreAnEmptyPhoneBook)
{
    // No file exists yet. The load succeeds with nothing in the arrays and leaves a file behind.
    ASSERT_TRUE(CPhoneBookFile().Load(contacts, syncBase));
    EXPECT_TRUE(Exists("wab.dat"));
    ASSERT_TRUE(Write("wab.dat", ""));
    // Load has to clear what the array already holds, even when the file is empty and gives it
    // nothing to read.
    contacts.Add(Contact("left over", "", 0));
    ASSERT_TRUE(CPhoneBookFile().Load(contacts, syncBase));
    EXPECT_EQ(0, contacts.GetSize());
    EXPECT_EQ(0, syncBase.GetSize());
}

TEST_F(PhoneBookFileTest, DamagedOrForeignFilesAreKeptNotOverwritten)
{
    CSMSMessage registered;  // so that its class is known to the archive
    // The first row lacks just the two bytes of the snapshot count, 47 of 49. "Wrong schema" has 2
    // in place of 1, and "null element" counts one contact but holds a null object.
    struct Row {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"no snapshot array", kOneContact.substr(0, 47)},
        {"cut in a record", kOneContact.substr(0, 30)},
        {"another record class", Le16(1) + ClassRecord(1, "CSMSMessage") + std::string(200, '\0')},
        {"wrong schema", std::string("\x01\x00\xFF\xFF\x02\x00", 6) + kOneContact.substr(6)},
        {"null element", std::string("\x01\x00\x00\x00\x00\x00", 6)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Removes the previous row's copy, so the check below reads the one made in this round.
        DeleteFileA((folder + "wab.dat.bad").c_str());
        ASSERT_TRUE(Write("wab.dat", row.bytes));
        CPhoneBookFile file;
        EXPECT_FALSE(file.Load(contacts, syncBase));
        EXPECT_EQ(0, contacts.GetSize());
        EXPECT_EQ(0, syncBase.GetSize());
        // A failed load leaves the file where it is; it is the save that moves it to ".bad" before
        // writing the new one.
        EXPECT_EQ(row.bytes, Read("wab.dat"));
        contacts.Add(Contact("A", "", 0));
        EXPECT_TRUE(file.Save(contacts, syncBase));
        EXPECT_EQ(row.bytes, Read("wab.dat.bad"));
        EXPECT_EQ(kOneContact, Read("wab.dat"));
        // The next row expects empty arrays after its load and adds its own contact.
        CPhoneBookFile::DeleteAll(contacts);
    }
}
