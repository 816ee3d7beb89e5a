// The phone book's rules without its window: the number and e-mail
// lookups, the sort order, the rows a tree shows, the letter buttons, the
// number rows, the contact form's checks, and lookups while the arrays are
// swapped by another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "MessagingTestEnv.h"
#include "app/AppData.h"
#include "messaging/DlgContactProperties.h"
#include "messaging/PhoneBook.h"
#include "resource.h"

namespace {

class PhoneBookRules : public MessagingTest {
protected:
    // The base must run first, as it creates the g_pAppData whose preference is set here.
    void SetUp() override
    {
        MessagingTest::SetUp();
        g_pAppData->m_prefs.m_pri.m_bPhoneBook = 1;
    }
    CPhoneBook book;
};

// Exact matches are tried over the whole book first, then the last seven digits of the stored
// numbers, then the last seven of both. An earlier contact with a weaker match therefore loses to
// a later exact one.
TEST_F(PhoneBookRules, FindByNumberPassesAndTheirOrder)
{
    book.m_contacts.Add(MakeContact("Anna", "Smith", 6, "(212) 496-0142"));
    book.m_contacts.Add(MakeContact("Mail", "Only", 10, "4960142@example.com"));
    book.m_contacts.Add(MakeContact("Gone", "Away", 4, "3035550199", CContactStruct::SYNC_DELETED, "E9"));
    // Stands before "Seven" on purpose. 5550142 must pass over it for the exact match, while
    // 9995550142, shortened to 5550142, takes it as the first contact that fits.
    book.m_contacts.Add(MakeContact("Key", "Short", 2, "7775550142"));
    book.m_contacts.Add(MakeContact("Exact", "Seven", 5, "5550142"));
    struct Row {
        const char* number;
        bool found;
        const char* last;
    } rows[] = {
        {"2124960142", true, "Smith"},       // pass 1, exact
        {"1-212-496-0142", true, "Smith"},   // the leading 1 of eleven digits goes
        {"496-0142", true, "Smith"},         // pass 2: the last seven digits
        {"3035550199", true, "Away"},        // a contact deleted here is still found
        {"5550142", true, "Seven"},          // exact beats the shortened "Short"
        {"9995550142", true, "Short"},       // pass 3: both keys
        {"4960143", false, ""},
        {"", false, ""},
        {"abc", false, ""},
        {"4960142@example.com", false, ""},  // e-mail fields never match
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        CString first, last;
        EXPECT_EQ(row.found, !!book.FindByNumber(row.number, first, last));
        // The names are checked only after a hit; a miss promises nothing about them.
        if (row.found) {
            EXPECT_STREQ(row.last, last);
        }
    }
}

TEST_F(PhoneBookRules, FindByEmailIgnoresCase)
{
    book.m_contacts.Add(MakeContact("Anna", "Smith", 11, "anna@example.com"));
    CString first, last;
    EXPECT_TRUE(book.FindByEmail("Anna@Example.COM", first, last));
    EXPECT_EQ("Smith", last);
    // Contacts without an address have empty e-mail fields, so an empty search must be refused
    // rather than match one of them.
    EXPECT_FALSE(book.FindByEmail("", first, last));
    EXPECT_FALSE(book.FindByEmail("bob@example.com", first, last));
}

// Case is ignored in the order, so "Smith, anna" goes before "smith, Bob". A single name is shown
// without a comma and sorts before the longer ones, and an equal name goes in after the one
// already there: "Smith", then "smith".
TEST_F(PhoneBookRules, SortedInsertAndTheFileAfterEachInsert)
{
    struct Step {
        const char* first;
        const char* last;
        const char* order;  // display names after the insert
    } steps[] = {
        {"Bob", "smith", "smith, Bob"},
        {"anna", "Smith", "Smith, anna|smith, Bob"},
        {"Zed", "Adams", "Adams, Zed|Smith, anna|smith, Bob"},
        {"Smith", "", "Adams, Zed|Smith|Smith, anna|smith, Bob"},
        {"smith", "", "Adams, Zed|Smith|smith|Smith, anna|smith, Bob"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.order);
        ASSERT_TRUE(book.InsertSorted(MakeContact(step.first, step.last)));
        std::string order;
        for (int i = 0; i < book.GetCount(); ++i) {
            CContactStruct* p = book.GetAt(i);
            order += (i ? "|" : "") + std::string(CPhoneBook::FormatContactName(p->m_fields[0], p->m_fields[1]));
        }
        EXPECT_EQ(step.order, order);
        // A second book reads the file, which shows that the insert saved it without a separate
        // call.
        CPhoneBook reread;
        ASSERT_TRUE(reread.LoadFile());
        EXPECT_EQ(book.GetCount(), reread.GetCount());
    }
}

// Whether a contact is shown and which fields get a row are separate results. One with just an
// e-mail address is shown without rows in the normal tree, but as a recipient it gets row 10.
// "555-CALL" is good enough for the normal tree, yet not for a recipient.
TEST_F(PhoneBookRules, TreeRowsOfAContact)
{
    struct Row {
        CContactStruct* contact;
        BOOL recipient;
        BOOL shown;
        std::vector<DWORD> fields;
    } rows[] = {
        {MakeContact("Anna", "Smith", 6, "555 0100"), FALSE, TRUE, {6}},
        {MakeContact("Anna", "", 6, "5550100"), FALSE, TRUE, {6}},
        {MakeContact("Anna", ""), FALSE, FALSE, {}},
        {MakeContact("Anna", "Smith", 10, "a@b.com"), FALSE, TRUE, {}},
        {MakeContact("Anna", "Smith", 10, "a@b.com"), TRUE, TRUE, {10}},
        {MakeContact("Anna", "", 6, "555-CALL"), TRUE, FALSE, {}},
        {MakeContact("Anna", "", 6, "555-CALL"), FALSE, TRUE, {6}},
        {MakeContact("Anna", "", 13, "5550100"), FALSE, TRUE, {}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(std::string(row.contact->m_fields[1]) + (row.recipient ? " recipient" : ""));
        CDWordArray fields;
        EXPECT_EQ(row.shown, CPhoneBook::TreeRows(*row.contact, row.recipient, fields));
        std::vector<DWORD> got(fields.GetData(), fields.GetData() + fields.GetSize());
        EXPECT_EQ(row.fields, got);
        // These contacts never enter a phone book, so the loop frees them itself.
        delete row.contact;
    }
}

TEST(PhoneBookLetters, JumpsWithinAndBetweenGroups)
{
    CStringArray rows;
    for (const char* name : {"7-Eleven", "Adams", "Baker", "Brown", "Carter", "Smith, Anna"})
        rows.Add(name);
    // The selection is a row index and the result the row to select, or -1 for no move. From
    // Adams, "#ab" goes to Baker at 2; from Brown, in the last letter, it returns to row 0, where
    // the digit of "7-Eleven" falls under "#".
    struct Case {
        int selected;
        const char* letters;
        int expected;
    } cases[] = {
        {-1, "#ab", -1},  // nothing selected: nothing happens
        {1, "#ab", 2},    // Adams: on to the next b
        {3, "#ab", 0},    // Brown (b, the last letter): the group from the top
        {4, "#ab", 0},    // Carter: the group from the top
        {0, "#ab", 1},    // 7-Eleven: on to the next a or b
        {5, "xyz", -1},   // no x, y or z contact: the selection stays
        {5, "rst", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letters) + " from " + std::to_string(c.selected));
        EXPECT_EQ(c.expected, CPhoneBook::LetterJump(rows, c.selected, c.letters));
    }
    // With no b row to go on to, the jump comes back to Adams, the top of the group.
    CStringArray adamsOnly;
    adamsOnly.Add("Adams");
    adamsOnly.Add("Carter");
    EXPECT_EQ(0, CPhoneBook::LetterJump(adamsOnly, 0, "#ab"));
}

TEST(PhoneBookRows, NumberRowsGiveTheNumberAndTheName)
{
    // The label up to the colon goes, as do brackets, spaces and dashes, while "*" and "#" stay
    // because they can be dialled. The name is passed on unchanged, even "Smith, ". Without a
    // number both results are empty.
    struct Case {
        const char* contact;
        const char* row;
        bool given;
        const char* number;
        const char* name;
    } cases[] = {
        {"Smith, Anna", "Mobile: (212) 496-0142", true, "2124960142", "Smith, Anna"},
        {"Anna", "Home: 555 0100", true, "5550100", "Anna"},
        {"Smith, Anna", "Pager: *86#", true, "*86#", "Smith, Anna"},
        {"Smith, ", "Home: 555 0100", true, "5550100", "Smith, "},
        {"", "Home: 555 0100", true, "5550100", ""},
        {"", "Home: ", false, "", ""},
        {"", "Home", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contact) + "/" + c.row);
        CString number, name;
        EXPECT_EQ(c.given, !!CPhoneBook::ParseNumberRow(c.contact, c.row, number, name));
        EXPECT_EQ(c.number, number);
        EXPECT_EQ(c.name, name);
    }
}

TEST_F(PhoneBookRules, ContactFormChecks)
{
    // Makes this string a forbidden number, which the row with field 4 relies on.
    g_pAppData->m_prefs.m_pri.m_strOtaspDialString = "*22899";
    // A message of 0 means the form is accepted. With two bad numbers, in 6 and 9, the focus goes
    // to the first. The same "*2281" passes in field 10, which is an e-mail field, and a last name
    // alone is enough of a name.
    struct Case {
        std::vector<std::pair<int, const char*>> fields;
        UINT message;
        int focus;
    } cases[] = {
        {{{1, "Smith"}, {10, "a@b.com"}}, 0, 0},
        {{{0, "   "}, {6, "5550100"}}, IDS_PB_NAME_EMPTY, 0},
        {{{0, "Anna"}}, IDS_PB_NOTHING_ENTERED, 2},
        {{{0, "Anna"}, {6, "*2281"}, {9, "*2282"}}, IDS_PB_INVALID_NUMBER, 6},
        {{{0, "Anna"}, {4, "*22899"}}, IDS_PB_INVALID_NUMBER, 4},
        {{{0, "Anna"}, {10, "*2281"}}, 0, 0},
    };
    for (const Case& c : cases) {
        CString fields[CDlgContactProperties::kFields];
        for (const auto& f : c.fields)
            fields[f.first] = f.second;
        SCOPED_TRACE(c.message);
        int focus = -1;
        EXPECT_EQ(c.message, CDlgContactProperties::Validate(fields, &focus));
        // An accepted form has no field to point at, so the focus is compared only with a message.
        if (c.message) {
            EXPECT_EQ(c.focus, focus);
        }
    }
    // Validate trims the fields in place, so the caller goes on with the trimmed texts.
    CString trimmed[CDlgContactProperties::kFields] = {"  Anna ", "", "", "", "", "", " 5550100 "};
    int focus = -1;
    EXPECT_EQ(0u, CDlgContactProperties::Validate(trimmed, &focus));
    EXPECT_EQ("Anna", trimmed[0]);
    EXPECT_EQ("5550100", trimmed[6]);
}

// Lookups answer from a whole phone book while another thread swaps in
// rebuilt arrays, as the update thread does after a reload.
TEST_F(PhoneBookRules, LookupsWhileTheArraysAreReplaced)
{
    // Added before the thread starts, so that lookups made before the first swap find her too.
    book.m_contacts.Add(MakeContact("Anna", "Smith", 6, "2124960142"));
    std::atomic<bool> stop(false);
    // Captures by reference, so the thread must end before book and stop go out of scope.
    std::thread writer([&] {
        for (int round = 0; !stop; ++round) {
            // Anna is the last of 51 contacts, so a lookup that saw a half-filled array would miss
            // her. The fillers' numbers, 1000000 to 1000049, cannot match the one searched for.
            CObArray contacts, syncBase;
            for (int i = 0; i < 50; ++i)
                contacts.Add(MakeContact("Filler", "Person", 2, std::to_string(1000000 + i).c_str()));
            contacts.Add(MakeContact("Anna", "Smith", 6, "2124960142"));
            book.ReplaceAll(contacts, syncBase);
        }
    });
    int found = 0;
    for (int i = 0; i < 2000; ++i) {
        CString first, last;
        // Counts a lookup only if it also returned the right last name, so a name torn by a swap
        // shows up as a miss.
        found += book.FindByNumber("212-496-0142", first, last) && last == "Smith";
    }
    stop = true;
    // The thread has to be joined before its object is destroyed, or the program would be
    // terminated.
    writer.join();
    EXPECT_EQ(2000, found);
}

}  // namespace
