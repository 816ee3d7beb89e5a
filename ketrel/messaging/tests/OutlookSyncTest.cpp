// Synchronisation with the Outlook stand-in, answered by a recording user:
// pending changes pushed, conflicts resolved each way, the reread, an
// error halfway, a changed contact deleted in Outlook, a distribution list,
// a contacts folder without items, and Outlook missing or failing at logon.
#include <gtest/gtest.h>

#include "MessagingTestEnv.h"
#include "OutlookTestSupport.h"
#include "app/AppData.h"
#include "messaging/OutlookSync.h"
#include "messaging/PhoneBook.h"

namespace {

using outlooktest::Item;

// Takes the place of the dialogs: each call is counted or noted, and questions get the answer the
// test set beforehand, so a run never waits for a person.
class RecordingUser : public IOutlookSyncUi {
public:
    void ShowUnavailable() override { ++unavailable; }
    BOOL AskDisable(BOOL bFirst) override
    {
        // One entry for each question, holding its bFirst, so the tests can check both how often
        // the user was asked and in which form.
        asked.push_back(bFirst);
        return disable;
    }
    int ResolveConflict(const CContactStruct& outlook, const CContactStruct& program) override
    {
        // Field 6 holds the mobile number in these tests. Outlook's comes first, so "555|119"
        // means 555 in Outlook and 119 in the phone book.
        conflicts.push_back(std::string(outlook.m_fields[6]) + "|" + std::string(program.m_fields[6]));
        return answer;
    }
    void ReportGone(const CStringArray& names) override
    {
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            gone.push_back(std::string(names[i]));
    }
    void ReportSaveFailed() override { ++saveFailures; }
    void ProgressStart(int nCount) override { progressMax = nCount; }
    void ProgressStep() override { ++steps; }
    void ProgressEnd() override { ++ends; }

    int unavailable = 0;
    std::vector<BOOL> asked;
    BOOL disable = FALSE;
    std::vector<std::string> conflicts;
    int answer = IDYES;
    std::vector<std::string> gone;
    // progressMax starts at -1 so that a run which never started its progress differs from one
    // that started it with no items.
    int progressMax = -1, steps = 0, ends = 0, saveFailures = 0;
};

// The field indexes are those of CContactStruct: 0 first name, 1 last name, 6 mobile, so both
// sides can be compared as "name:number".
Item OutlookContact(const char* id, const char* first, const char* last, const char* mobile)
{
    Item item;
    item.entryId = id;
    item.fields[0] = first;
    item.fields[1] = last;
    item.fields[6] = mobile;
    return item;
}

class OutlookSync : public MessagingTest {
protected:
    // The base goes first because it creates g_pAppData, which is used below. s_bFirstFailure is
    // static and would otherwise carry a value over from an earlier test.
    void SetUp() override
    {
        MessagingTest::SetUp();
        OleInitialize(NULL);
        ASSERT_TRUE(outlooktest::Register());
        g_pAppData->m_prefs.m_user.m_nAutoSyncOutlook = 1;
        COutlookSync::s_bFirstFailure = FALSE;
    }
    // Undoes SetUp in reverse order; g_pAppData is gone once the base has run.
    void TearDown() override
    {
        OleUninitialize();
        MessagingTest::TearDown();
    }

    // The phone book as the file would hold it before the run.
    void Keep(CContactStruct* contact) { book.m_contacts.InsertAt(CPhoneBook::SortedPosition(book.m_contacts, *contact), contact); }
    // A snapshot is the contact as Outlook last had it. Outlook's item differing from it, while
    // the contact is changed here too, is what makes a conflict.
    void KeepSnapshot(const char* id, const char* first, const char* last, const char* mobile)
    {
        book.m_syncBase.Add(MakeContact(first, last, 6, mobile, 0, id));
    }
    // Saves the phone book as the run finds it, then synchronises.
    int Sync()
    {
        // This write also adds one to CPhoneBook::s_nSaves, which a test that counts saves must
        // allow for.
        EXPECT_TRUE(book.SaveFile());
        // The tests expect 1 for a finished run, 0 when the result could not be saved and -1 when
        // the run ended early.
        return COutlookSync(user).Sync(book);
    }

    // Lists the contacts in the phone book's order. A star marks one that is not linked to Outlook
    // or still has a change pending: "Dee:444*" before a run, "Dee:444" after it.
    std::string Names()
    {
        std::string names;
        for (int i = 0; i < book.GetCount(); ++i) {
            CContactStruct* p = book.GetAt(i);
            names += (i ? "|" : "") + std::string(p->m_fields[0]) + ":" + std::string(p->m_fields[6]) +
                     (p->IsLinked() && p->m_syncState == 0 ? "" : "*");
        }
        return names;
    }
    // Keeps the order of the stored items, where new ones come last, so it can differ from Names()
    // for the same contacts.
    static std::string OutlookNames()
    {
        std::string names;
        for (const Item& item : outlooktest::ReadItems())
            names += (names.empty() ? "" : "|") + item.fields[0] + ":" + item.fields[6];
        return names;
    }

    CPhoneBook book;
    RecordingUser user;
};

TEST_F(OutlookSync, PushesNewChangedAndDeletedContactsThenRereads)
{
    ASSERT_TRUE(outlooktest::WriteItems({OutlookContact("E1", "Anna", "Smith", "111"),
                                         OutlookContact("E2", "Bob", "Jones", "222"),
                                         OutlookContact("E3", "Cid", "Brown", "333")}));
    // Outlook still has 111, the same as the snapshot, so 119 is a change on one side and goes out
    // without a question.
    Keep(MakeContact("Anna", "Smith", 6, "119", CContactStruct::SYNC_MODIFIED, "E1"));
    KeepSnapshot("E1", "Anna", "Smith", "111");
    Keep(MakeContact("Bob", "Jones", 6, "222", CContactStruct::SYNC_DELETED, "E2"));
    Keep(MakeContact("Cid", "Brown", 6, "333", CContactStruct::SYNC_CLEAN, "E3"));
    Keep(MakeContact("Dee", "Young", 6, "444", CContactStruct::SYNC_NEW, ""));
    // The counter is static and runs on through the tests, so only the difference from here
    // counts.
    LONG saves = CPhoneBook::s_nSaves;

    EXPECT_EQ(1, Sync());
    EXPECT_EQ("Anna:119|Cid:333|Dee:444", OutlookNames());
    // Sorted by last name: Brown, Smith, Young. Outlook's list above keeps its own order.
    EXPECT_EQ("Cid:333|Anna:119|Dee:444", Names());
    // With no changes pending, no snapshot is needed any longer.
    EXPECT_EQ(0, book.m_syncBase.GetSize());
    EXPECT_TRUE(user.conflicts.empty());
    // The progress covers the reread: three items became two without Bob and three again with Dee.
    EXPECT_EQ(3, user.progressMax);
    EXPECT_EQ(3, user.steps);
    // Before the run, one write for each change Outlook took, one for the reread.
    EXPECT_EQ(1 + 3 + 1, CPhoneBook::s_nSaves - saves);

    CPhoneBook reread;
    ASSERT_TRUE(reread.LoadFile());
    EXPECT_EQ(3, reread.GetCount());
}

// Three values meet here: 111 in the snapshot, 555 in Outlook and 119 in the phone book. Yes and
// OK keep Outlook's 555; No sends 119. Both sides must then agree.
TEST_F(OutlookSync, AConflictIsResolvedAsTheUserChooses)
{
    struct Case {
        int answer;
        const char* outlook;
    } cases[] = {{IDYES, "555"}, {IDOK, "555"}, {IDNO, "119"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(outlooktest::WriteItems({OutlookContact("E1", "Anna", "Smith", "555")}));
        CObArray none, noSnapshots;
        // Empties the book of the previous answer's contact, which would otherwise stand beside
        // the new one.
        book.ReplaceAll(none, noSnapshots);
        Keep(MakeContact("Anna", "Smith", 6, "119", CContactStruct::SYNC_MODIFIED, "E1"));
        KeepSnapshot("E1", "Anna", "Smith", "111");
        user.conflicts.clear();
        user.answer = c.answer;
        EXPECT_EQ(1, Sync());
        EXPECT_EQ(std::vector<std::string>{"555|119"}, user.conflicts);
        EXPECT_EQ(std::string("Anna:") + c.outlook, OutlookNames());
        EXPECT_EQ(std::string("Anna:") + c.outlook, Names());
    }
}

TEST_F(OutlookSync, AnErrorHalfwayKeepsTheFileAndSendsNothingTwice)
{
    ASSERT_TRUE(outlooktest::WriteItems({OutlookContact("E1", "Anna", "Smith", "111"),
                                         OutlookContact("E2", "Bob", "Jones", "222")}));
    Keep(MakeContact("Anna", "Smith", 6, "111", CContactStruct::SYNC_CLEAN, "E1"));
    Keep(MakeContact("Dee", "Young", 6, "444", CContactStruct::SYNC_NEW, ""));
    // Saved here and synchronised directly, because the Sync() helper would write the file again
    // and hide what the run itself wrote.
    ASSERT_TRUE(book.SaveFile());
    std::string before = Read("wab.dat");

    // The reread fails at its second item, after Dee went to Outlook.
    outlooktest::FailCall(87, 0);
    EXPECT_EQ(-1, COutlookSync(user).Sync(book));
    // FALSE because SetUp cleared s_bFirstFailure, so this does not count as a first failure.
    EXPECT_EQ(std::vector<BOOL>{FALSE}, user.asked);
    EXPECT_EQ("Anna:111|Bob:222|Dee:444", OutlookNames());
    // The file did change: Dee's link is saved as soon as Outlook has taken her, before the reread
    // starts.
    EXPECT_NE(before, Read("wab.dat"));
    // Loading drops what is in memory, so the names below come from the file. Bob is missing
    // because the reread that would have brought him in failed.
    ASSERT_TRUE(book.LoadFile());
    EXPECT_EQ("Anna:111|Dee:444", Names()) << "Dee is linked in the file";

    // With nothing pending, a failed reread leaves the file as it was.
    std::string linked = Read("wab.dat");
    outlooktest::FailCall(87, 1);
    EXPECT_EQ(-1, COutlookSync(user).Sync(book));
    EXPECT_EQ(linked, Read("wab.dat"));

    // No failure is set for this run, so the reread completes. One Dee in Outlook after three runs
    // shows that her saved link kept her from being sent again.
    EXPECT_EQ(1, COutlookSync(user).Sync(book));
    EXPECT_EQ("Anna:111|Bob:222|Dee:444", OutlookNames());
    EXPECT_EQ("Bob:222|Anna:111|Dee:444", Names());
}

// Neither E7 nor E8 exists in Outlook. Gus has a change that would be lost, so he is reported and
// added again; Hal was to be deleted anyway, so he disappears without a report.
TEST_F(OutlookSync, AChangedContactDeletedInOutlookBecomesANewOne)
{
    ASSERT_TRUE(outlooktest::WriteItems({OutlookContact("E1", "Anna", "Smith", "111")}));
    Keep(MakeContact("Anna", "Smith", 6, "111", CContactStruct::SYNC_CLEAN, "E1"));
    Keep(MakeContact("Gus", "Gone", 6, "777", CContactStruct::SYNC_MODIFIED, "E7"));
    KeepSnapshot("E7", "Gus", "Gone", "700");
    Keep(MakeContact("Hal", "Gone", 6, "888", CContactStruct::SYNC_DELETED, "E8"));

    EXPECT_EQ(1, Sync());
    EXPECT_EQ(std::vector<std::string>{"Gone, Gus"}, user.gone);
    EXPECT_TRUE(user.asked.empty());
    EXPECT_EQ("Anna:111|Gus:777", OutlookNames());
    EXPECT_EQ("Gus:777|Anna:111", Names());

    user.gone.clear();
    // Gus is now linked to his new item, so a second run neither reports him nor adds him twice.
    EXPECT_EQ(1, Sync());
    EXPECT_TRUE(user.gone.empty());
    EXPECT_EQ("Anna:111|Gus:777", OutlookNames());
}

// Only "not found" means deleted in Outlook: any other failure of the
// lookup ends the synchronisation; the contact stays as it was, and what
// went to Outlook before it stays in the file.
TEST_F(OutlookSync, AFailedLookupIsAnErrorNotADeletion)
{
    // Each row names the call that is made to fail and the state of the contact being looked up.
    const struct {
        const char* what;
        LONG dispid;
        int state;
    } rows[] = {
        {"lookup fails, changed", 8457, CContactStruct::SYNC_MODIFIED},
        {"store id fails, changed", 12552, CContactStruct::SYNC_MODIFIED},
        {"lookup fails, deleted", 8457, CContactStruct::SYNC_DELETED},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The item does exist, so treating the failed call as "not found" would wrongly report
        // Gus, add him twice or drop him.
        ASSERT_TRUE(outlooktest::WriteItems({OutlookContact("E7", "Gus", "Gone", "700")}));
        CObArray none, noSnapshots;
        book.ReplaceAll(none, noSnapshots);
        // Adams sorts before Gone, so Al has already gone to Outlook when the lookup of Gus fails.
        Keep(MakeContact("Al", "Adams", 6, "111", CContactStruct::SYNC_NEW, ""));
        Keep(MakeContact("Gus", "Gone", 6, "777", row.state, "E7"));
        KeepSnapshot("E7", "Gus", "Gone", "700");
        user.gone.clear();
        user.asked.clear();
        outlooktest::FailCall(row.dispid, 0);
        EXPECT_EQ(-1, Sync());
        EXPECT_TRUE(user.gone.empty());
        EXPECT_EQ(std::vector<BOOL>{FALSE}, user.asked);
        EXPECT_EQ("Gus:700|Al:111", OutlookNames());
        ASSERT_TRUE(book.LoadFile());
        // Al has no star, so his link reached the file; Gus keeps his star and, below, the exact
        // state he had.
        EXPECT_EQ("Al:111|Gus:777*", Names());
        EXPECT_EQ(row.state, book.GetAt(1)->GetSyncState());
    }
}

// A synchronisation whose file cannot be written says so: the phone book
// holds its result, and nothing reports success.
TEST_F(OutlookSync, AFileThatCannotBeWrittenIsReported)
{
    ASSERT_TRUE(outlooktest::WriteItems({OutlookContact("E1", "Anna", "Smith", "111")}));
    Keep(MakeContact("Dee", "Young", 6, "444", CContactStruct::SYNC_NEW, ""));
    ASSERT_TRUE(book.SaveFile());
    std::string before = Read("wab.dat");
    // A folder where the save's temporary file goes makes every save fail.
    ASSERT_TRUE(CreateDirectoryA((folder + "wab.dat.tmp").c_str(), NULL));
    // Called directly, as the Sync() helper expects its own save to succeed. The result is 0
    // rather than -1: the exchange with Outlook was completed and only the file failed.
    EXPECT_EQ(0, COutlookSync(user).Sync(book));
    // Has to go before the last save can work, and the fixture's clean-up does not cover it.
    RemoveDirectoryA((folder + "wab.dat.tmp").c_str());
    EXPECT_EQ(1, user.saveFailures);
    EXPECT_EQ(before, Read("wab.dat"));
    EXPECT_EQ("Anna:111|Dee:444", OutlookNames());
    EXPECT_EQ("Anna:111|Dee:444", Names()) << "the phone book holds what Outlook has";
    EXPECT_TRUE(book.SaveFile());
}

TEST_F(OutlookSync, ADistributionListIsSkipped)
{
    // Only the kind sets it apart from a contact, so the skip cannot rest on the empty last name
    // or number.
    Item list = OutlookContact("E2", "Team", "", "");
    list.kind = "D";
    ASSERT_TRUE(outlooktest::WriteItems({OutlookContact("E1", "Anna", "Smith", "111"), list}));
    EXPECT_EQ(1, Sync());
    EXPECT_EQ("Anna:111", Names());
    // A skipped item still counts as a step, or the progress would stop short of its end.
    EXPECT_EQ(2, user.steps);
}

TEST_F(OutlookSync, MissingOrFailingOutlookLeavesThePhoneBookAlone)
{
    Keep(MakeContact("Dee", "Young", 6, "444", CContactStruct::SYNC_NEW, ""));
    // Without the registration Outlook cannot be started: the user is told it is unavailable, and
    // Dee stays pending.
    outlooktest::Unregister();
    EXPECT_EQ(-1, Sync());
    EXPECT_EQ(1, user.unavailable);
    EXPECT_EQ("Dee:444*", Names());

    ASSERT_TRUE(outlooktest::Register());
    ASSERT_TRUE(outlooktest::WriteItems({}));
    // A folder without items ends the run, but is no failure to offer
    // switching Outlook off for.
    COutlookSync::s_bFirstFailure = TRUE;
    outlooktest::SetFolderWithoutItems(true);
    EXPECT_EQ(-1, Sync());
    outlooktest::SetFolderWithoutItems(false);
    EXPECT_TRUE(user.asked.empty());
    EXPECT_EQ(1, user.unavailable);
    EXPECT_EQ(1, g_pAppData->m_prefs.m_user.m_nAutoSyncOutlook);
    EXPECT_EQ("Dee:444*", Names());
    EXPECT_EQ("", OutlookNames());

    // Two failures in a row: the first is asked about with TRUE, which uses up the flag, so the
    // second is asked about with FALSE. The user's yes sets the preference to 0.
    COutlookSync::s_bFirstFailure = TRUE;
    user.disable = TRUE;
    outlooktest::FailCall(8453, 0);
    EXPECT_EQ(-1, Sync());
    // Set again because a failure is used up by the run it breaks.
    outlooktest::FailCall(8453, 0);
    EXPECT_EQ(-1, Sync());
    EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), user.asked);
    EXPECT_EQ(0, g_pAppData->m_prefs.m_user.m_nAutoSyncOutlook);
    EXPECT_EQ("Dee:444*", Names());
    EXPECT_EQ("", OutlookNames());
}

}  // namespace
