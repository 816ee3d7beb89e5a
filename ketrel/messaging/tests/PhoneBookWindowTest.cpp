// The phone book's windows under Xvfb, driven by control ids as a user
// would and photographed: the PhoneBook window, Contact Properties, the
// conflict dialog during a synchronisation, Add Phone Number, and a lookup
// that makes the phone book without synchronising; the busy check of the
// windows that run Add Phone Number, Dial and Speed Dial of a number row,
// and an SMS started from the phone book.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include <shlwapi.h>

#include "BoxWatcher.h"
#include "MessagingTestEnv.h"
#include "MessagingWindowsHost.h"
#include "OutlookTestSupport.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "messaging/DlgAddPhoneNumber.h"
#include "messaging/DlgPhonebook.h"
#include "messaging/DlgSMSManager.h"
#include "messaging/DlgSMSOut.h"
#include "messaging/DlgSpeedDial.h"
#include "messaging/PhoneBookLookup.h"
#include "messaging/SMSBox.h"
#include "resource.h"

namespace {

using outlooktest::Item;

// Runs what a user does on a thread of its own while this thread answers
// the windows' messages.
class User {
public:
    // The thread starts inside the initialiser list, so the steps may begin before the constructor
    // returns. They are held by value, but what they capture by reference must be declared before
    // the User in the test.
    explicit User(std::function<void()> steps)
        : m_thread([this, steps] {
              // A return inside the steps leaves just that function, so a user who gives up on a
              // missing window still sets the flag and Wait does not run into its limit.
              steps();
              m_done = true;
          })
    {
    }
    // Joining blocks without answering window messages, so a test calls Wait first and gets here
    // with the steps done. The join also keeps the test's captured locals alive until the thread
    // has ended.
    ~User() { m_thread.join(); }
    bool Wait() { return uitest::WaitUntil([this] { return m_done.load(); }, 30000); }

private:
    // Declared before m_thread because members are initialised in this order: the flag must exist
    // before the thread that sets it starts.
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// The click is posted, so the user's thread goes on at once even when the command opens a modal
// window that it must then answer itself.
void Press(HWND window, int id)
{
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// A message box of this program: its texts, answered with the button.
std::string AnswerBox(const char* caption, int button = IDOK, HWND skip = nullptr)
{
    // Message boxes and dialogs share the window class #32770, so a caller that already has a form
    // or question open passes it as skip to get the box on top of it.
    HWND box = uitest::WaitForOwnWindow(caption, "#32770", skip, 10000);
    // A missing box gives a marker text, so the caller's comparison fails with something readable.
    if (!box)
        return "(no box)";
    // The texts are read before the button is pressed, as the box and its controls are destroyed
    // by the answer.
    std::string text = uitest::StaticTexts(box);
    Press(box, button);
    // Waiting for the box to go keeps a later search for the same caption from finding this one
    // again.
    uitest::WaitForWindowGone(box);
    return text;
}

// An Outlook contact with its names and one field.
Item Person(const char* entryId, const char* first, const char* last, int field, const char* value)
{
    // Index 0 is the first name and 1 the last. The tests put numbers at 2, 4 and 6, which the
    // tree shows as Work, Home and Mobile.
    Item item;
    item.entryId = entryId;
    item.fields[0] = first;
    item.fields[1] = last;
    item.fields[field] = value;
    return item;
}

class PhoneBookWindows : public MessagingTest {
protected:
    void SetUp() override
    {
        MessagingTest::SetUp();
        // What the program's start-up does for its windows' controls.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        OleInitialize(NULL);
        ASSERT_TRUE(outlooktest::Register());
        // The tests rely on these values at their start. Setting them before each test keeps one
        // that switches synchronising on or a feature off from affecting the next.
        g_pAppData->m_prefs.m_pri.m_bPhoneBook = 1;
        g_pAppData->m_prefs.m_pri.m_bVoice = 1;
        g_pAppData->m_prefs.m_user.m_nAutoSyncOutlook = 0;
        appTitle = std::string(CUtility::GetAppTitle());
        // CUtility::LookupContactName can then reach the phone book, which the lookup test needs
        // although it opens none itself.
        IContactLookup::Set(&PhoneBookLookup());
    }
    void TearDown() override
    {
        // The lookup is taken away before the book is deleted, so that no name is looked up in a
        // book that is going.
        IContactLookup::Set(NULL);
        if (CDlgPhonebook* book = CDlgPhonebook::GetInstance()) {
            // A load or synchronisation may still be running when an assertion ended the test
            // early. The window is destroyed after that work has finished or the wait has run out.
            uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000);
            book->DestroyWindow();
            delete book;
        }
        OleUninitialize();
        MessagingTest::TearDown();
    }

    // Writes the file that the next Open reads: the contacts as the program has them, and in
    // m_syncBase their values at the last synchronisation. A failed assertion here leaves just
    // this helper, and the calling test goes on, marked as failed.
    void WriteBook(std::initializer_list<CContactStruct*> contacts, std::initializer_list<CContactStruct*> snapshots = {})
    {
        CPhoneBook book;
        for (CContactStruct* p : contacts)
            book.m_contacts.Add(p);
        for (CContactStruct* p : snapshots)
            book.m_syncBase.Add(p);
        ASSERT_TRUE(book.SaveFile());
    }

    // The book is made on the heap and TearDown finds it through GetInstance and deletes it, so a
    // test need not. The checks are EXPECT ones because an ASSERT cannot stand in a function that
    // returns a value.
    CDlgPhonebook* Open()
    {
        CDlgPhonebook* book = new CDlgPhonebook;
        EXPECT_TRUE(book->Create(CDlgPhonebook::IDD, CWnd::GetDesktopWindow()));
        book->ShowWindow(SW_SHOW);
        // After this wait a test may read the tree or the file at once. Without it the rows could
        // still be on their way.
        EXPECT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));
        return book;
    }

    // Anna Smith changed in the program and in Outlook since the last
    // synchronisation; the phone book open. NULL when the files were not
    // written.
    CDlgPhonebook* OpenWithConflict()
    {
        if (!outlooktest::WriteItems({Person("E1", "Anna", "Smith", 6, "555")}))
            return nullptr;
        // Mobile was 111 at the last synchronisation and is now 119 in the program and 555 in
        // Outlook. Neither side equals the snapshot, so no side can be taken without asking.
        WriteBook({MakeContact("Anna", "Smith", 6, "119", CContactStruct::SYNC_MODIFIED, "E1")},
                  {MakeContact("Anna", "Smith", 6, "111", 0, "E1")});
        // SetUp has switched automatic synchronising off, so the conflict is not raised here. The
        // test posts the synchronise command when it is ready to answer.
        return Open();
    }

    // The tree's rows: contact rows, and their number rows indented.
    static std::string Rows(HWND tree)
    {
        // Rows are joined with "|" and number rows get two leading blanks, as in "Smith, Anna|
        // Mobile: 111". A contact without a name adds an empty row, which shows as "||" before its
        // number.
        std::string rows;
        for (HTREEITEM h = TreeView_GetRoot(tree); h; h = TreeView_GetNextSibling(tree, h)) {
            rows += (rows.empty() ? "" : "|") + Text(tree, h);
            for (HTREEITEM c = TreeView_GetChild(tree, h); c; c = TreeView_GetNextSibling(tree, c))
                rows += "|  " + Text(tree, c);
        }
        return rows;
    }
    static std::string Text(HWND tree, HTREEITEM item)
    {
        // The buffer starts empty, so a NULL item, such as the selection of an empty tree, gives
        // an empty string.
        char text[256] = "";
        TVITEMA tv = {};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = text;
        tv.cchTextMax = sizeof(text);
        TreeView_GetItem(tree, &tv);
        return text;
    }

    // The caption of the program's own message boxes, by which the user's thread finds them.
    std::string appTitle;
};

TEST_F(PhoneBookWindows, ShowsContactsAndJumpsByLetter)
{
    // Five contacts give three rows. The one with just a first name and no value is left out, as
    // is the deleted one, while the one with an e-mail address is listed without a number row. The
    // rows keep the file's order, Smith before Adams.
    WriteBook({MakeContact("Anna", "Smith", 6, "2124960142", 0, "E1"), MakeContact("Zed", "Adams", 2, "5550100", 0, ""),
               MakeContact("Solo", "", -1, "", 0, ""), MakeContact("Mail", "Only", 10, "m@example.com", 0, ""),
               MakeContact("Gone", "Away", 4, "3035550199", CContactStruct::SYNC_DELETED, "E9")});
    CDlgPhonebook* book = Open();
    HWND tree = uitest::FindChild(book->m_hWnd, IDC_PB_TREE);
    EXPECT_EQ("Smith, Anna|  Mobile: 2124960142|Adams, Zed|  Work: 5550100|Only, Mail", Rows(tree));
    ASSERT_TRUE(uitest::Photograph("phonebook", book->m_hWnd));

    // Smith is selected first, so that finding Adams selected afterwards proves the letter button
    // moved the selection.
    TreeView_SelectItem(tree, TreeView_GetRoot(tree));
    // Sent and not posted, so the jump is over when the selection is read.
    book->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PB_LETTERS_AB, BN_CLICKED), 0);
    EXPECT_EQ("Adams, Zed", Text(tree, TreeView_GetSelection(tree)));

    // Closing only hides the window; the contents stay.
    book->SendMessage(WM_CLOSE);
    EXPECT_FALSE(book->IsWindowVisible());
    EXPECT_EQ(CDlgPhonebook::GetInstance(), book);
    EXPECT_EQ("Adams, Zed", Text(tree, TreeView_GetSelection(tree)));
}

// No file is written beforehand, so the book opens without contacts and the one stored at the end
// is the one typed here.
TEST_F(PhoneBookWindows, AddsAContactThroughContactPropertiesWithoutOutlook)
{
    CDlgPhonebook* book = Open();
    std::string refused;
    User user([&] {
        HWND form = uitest::WaitForOwnWindow("Contact Properties", "#32770", nullptr, 10000);
        if (!form)
            return;
        // A number alone is not enough: the first OK is refused and the form stays open for the
        // second try.
        SetDlgItemTextA(form, IDC_CONTACT_MOBILE, "5550100");
        uitest::Photograph("contact-properties", form);
        Press(form, IDOK);
        // The form is passed as the window to skip, since it is still open beneath the refusal.
        refused = AnswerBox(appTitle.c_str(), IDOK, form);
        SetDlgItemTextA(form, IDC_CONTACT_LAST, "  Young ");
        Press(form, IDOK);
        uitest::WaitForWindowGone(form);
    });
    // Posted, so that this thread gets on to Wait, where it answers messages while the form is up.
    book->PostMessage(WM_COMMAND, ID_PB_ADD_CONTACT);
    // What the user's thread writes, such as the refusal text, is read after Wait has returned
    // true, when the steps are over and the atomic flag has made their writes visible here.
    ASSERT_TRUE(user.Wait());
    EXPECT_NE(std::string::npos, refused.find("The first and last name of the contact is empty."));
    // The form goes before the storing is sure to be over, so the file is read back after the book
    // stops being busy.
    ASSERT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));

    // A second CPhoneBook loads the file, so the checks see what was saved and not what the open
    // window holds. The name typed as "  Young " comes back without its blanks.
    CPhoneBook reread;
    ASSERT_TRUE(reread.LoadFile());
    ASSERT_EQ(1, reread.GetCount());
    EXPECT_EQ("Young", reread.GetAt(0)->m_fields[1]);
    // A contact made without Outlook is marked new, as Outlook has no item for it yet.
    EXPECT_EQ(CContactStruct::SYNC_NEW, reread.GetAt(0)->GetSyncState());
    EXPECT_EQ("Young|  Mobile: 5550100", Rows(uitest::FindChild(book->m_hWnd, IDC_PB_TREE)));
}

// Edit Contact without Outlook: a change of a contact read from Outlook
// keeps what Outlook last had as its snapshot, once, and marks it
// changed; a contact of the program's own keeps its state; OK without a
// change changes nothing.
TEST_F(PhoneBookWindows, EditContactMarksWhatChangedAndKeepsOneSnapshot)
{
    const int kMobile = 6;
    const struct {
        const char* what;
        int state;
        const char* entryId;
        // When true, a snapshot with 000 is already stored. An edit from 111 to 222 must leave 000
        // there, because that is what Outlook last had; 111 was a later change in the program.
        bool earlierSnapshot;
        const char* typed;  // NULL: OK without a change
        int stateAfter;
        const char* snapshot;  // the snapshot's number afterwards; NULL: none
    } rows[] = {
        {"linked, unchanged since the synchronisation", CContactStruct::SYNC_CLEAN, "E1", false, "222",
         CContactStruct::SYNC_MODIFIED, "111"},
        {"linked, changed before", CContactStruct::SYNC_MODIFIED, "E1", true, "222", CContactStruct::SYNC_MODIFIED,
         "000"},
        {"the program's own", CContactStruct::SYNC_NEW, "", false, "222", CContactStruct::SYNC_NEW, nullptr},
        {"linked, OK without a change", CContactStruct::SYNC_CLEAN, "E1", false, nullptr, CContactStruct::SYNC_CLEAN,
         nullptr},
    };
    // Each pass writes its own file and opens a new book on it, so no state is carried from one
    // row to the next.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.earlierSnapshot)
            WriteBook({MakeContact("Anna", "Smith", kMobile, "111", row.state, row.entryId)},
                      {MakeContact("Anna", "Smith", kMobile, "000", 0, row.entryId)});
        else
            WriteBook({MakeContact("Anna", "Smith", kMobile, "111", row.state, row.entryId)});
        CDlgPhonebook* book = Open();
        HWND tree = uitest::FindChild(book->m_hWnd, IDC_PB_TREE);
        // Edit Contact works on the selected row, so the contact is selected before the command is
        // posted.
        TreeView_SelectItem(tree, TreeView_GetRoot(tree));
        std::string shown;
        User user([&] {
            HWND form = uitest::WaitForOwnWindow("Contact Properties", "#32770", nullptr, 10000);
            if (!form)
                return;
            char text[64] = "";
            // Read before anything is typed, to show that the form was filled from the stored
            // contact.
            GetDlgItemTextA(form, IDC_CONTACT_MOBILE, text, sizeof text);
            shown = text;
            if (row.typed)
                SetDlgItemTextA(form, IDC_CONTACT_MOBILE, row.typed);
            Press(form, IDOK);
            uitest::WaitForWindowGone(form);
        });
        book->PostMessage(WM_COMMAND, ID_PB_EDIT_CONTACT);
        ASSERT_TRUE(user.Wait());
        ASSERT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));
        EXPECT_EQ("111", shown) << "the form shows the contact";
        EXPECT_EQ(std::string("Smith, Anna|  Mobile: ") + (row.typed ? row.typed : "111"), Rows(tree));

        CPhoneBook reread;
        ASSERT_TRUE(reread.LoadFile());
        ASSERT_EQ(1, reread.GetCount());
        EXPECT_EQ(row.typed ? row.typed : "111", reread.GetAt(0)->m_fields[kMobile]);
        EXPECT_EQ(row.stateAfter, reread.GetAt(0)->GetSyncState());
        EXPECT_EQ(row.entryId, reread.GetAt(0)->m_entryId);
        // An ASSERT, because the first snapshot is read below and must exist. The linked,
        // unchanged contact gets one with 111; the program's own contact gets none, as there is no
        // Outlook value to keep.
        ASSERT_EQ(row.snapshot ? 1 : 0, reread.m_syncBase.GetSize());
        if (row.snapshot) {
            CContactStruct* pSnapshot = (CContactStruct*)reread.m_syncBase[0];
            EXPECT_EQ(row.snapshot, pSnapshot->m_fields[kMobile]);
            // The snapshot carries the same entry id as its contact, which ties the two together.
            EXPECT_EQ(row.entryId, pSnapshot->m_entryId);
        }
        // The book is deleted here and not left to TearDown, because the next pass makes another.
        // If an assertion leaves the loop earlier, TearDown does it.
        book->DestroyWindow();
        delete book;
    }
}

TEST_F(PhoneBookWindows, TheConflictDialogChoosesDuringASynchronisation)
{
    CDlgPhonebook* book = OpenWithConflict();
    ASSERT_NE(nullptr, book);

    bool stayedOpen = false;
    // The user is started before the command is posted and polls for the dialog, so it does not
    // matter how long the synchronisation takes to reach the conflict, up to 20 seconds.
    User user([&] {
        HWND conflict = uitest::WaitForOwnWindow("Contact Properties", "#32770", nullptr, 20000);
        if (!conflict)
            return;
        uitest::Photograph("contact-conflict", conflict);
        // Cancel must not close this dialog, since the synchronisation cannot go on without a
        // choice. Half a second without its going counts as having stayed open.
        PostMessageA(conflict, WM_COMMAND, IDCANCEL, 0);
        stayedOpen = !uitest::WaitForWindowGone(conflict, 500);
        // Choosing the program's side sends 119 to Outlook in place of its 555, and the program's
        // row keeps 119.
        Press(conflict, IDC_CONFLICT_TO_OUTLOOK);
        uitest::WaitForWindowGone(conflict);
    });
    book->PostMessage(WM_COMMAND, ID_PB_SYNC_OUTLOOK);
    ASSERT_TRUE(user.Wait());
    ASSERT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(1u, outlooktest::ReadItems().size());
    EXPECT_EQ("119", outlooktest::ReadItems()[0].fields[6]);
    EXPECT_EQ("Smith, Anna|  Mobile: 119", Rows(uitest::FindChild(book->m_hWnd, IDC_PB_TREE)));
}

TEST_F(PhoneBookWindows, AddPhoneNumberStoresIntoAChosenContact)
{
    WriteBook({MakeContact("Zed", "Adams", 2, "5550100", 0, ""),
               MakeContact("Gone", "Away", 4, "3035550199", CContactStruct::SYNC_DELETED, "E9")});
    CDlgPhonebook* book = Open();

    CDlgAddPhoneNumber dlg;
    // The number goes in with punctuation, is shown as 212-555-0199 and is stored as the bare
    // digits 2125550199.
    dlg.m_strNumber = "(212) 555-0199";
    std::string label, notice;
    int offered = 0;
    User user([&] {
        HWND add = uitest::WaitForOwnWindow("Add to Contacts", "#32770", nullptr, 10000);
        if (!add)
            return;
        label = uitest::GetText(uitest::FindChild(add, IDC_ADDNUM_LABEL));
        HWND contacts = uitest::FindChild(add, IDC_ADDNUM_CONTACT);
        // The contact list is filled when it drops down. Nobody clicks it here, so the
        // notification is sent by hand; without it the count below would be taken too early.
        SendMessageA(add, WM_COMMAND, MAKEWPARAM(IDC_ADDNUM_CONTACT, CBN_DROPDOWN), (LPARAM)contacts);
        // The list has one entry ahead of the contacts, so the count of 2 stands for that entry
        // and Adams.
        offered = (int)SendMessageA(contacts, CB_GETCOUNT, 0, 0);
        uitest::Photograph("add-phone-number", add);
        // The first Save comes with nothing chosen; it brings the notice and leaves the dialog
        // open.
        Press(add, IDC_ADDNUM_SAVE);
        notice = AnswerBox("", IDOK, add);
        // Index 1 is Adams. CB_SETCURSEL sends the dialog no notification, so the choice has to be
        // taken from the list when Save is pressed.
        SendMessageA(contacts, CB_SETCURSEL, 1, 0);
        // The type list is not numbered like the contact's fields: its index 4 stores into field
        // 6, and index 2, used in a later test, into field 4.
        SendMessageA(uitest::FindChild(add, IDC_ADDNUM_TYPE), CB_SETCURSEL, 4, 0);
        Press(add, IDC_ADDNUM_SAVE);
        uitest::WaitForWindowGone(add);
    });
    // DoModal answers messages on this thread until the dialog closes, so the user must have been
    // started before it.
    EXPECT_EQ(IDOK, dlg.DoModal());
    ASSERT_TRUE(user.Wait());
    EXPECT_EQ("Phone number:  212-555-0199", label);
    EXPECT_EQ(2, offered) << "the contact deleted while Outlook was off is not offered";
    EXPECT_NE(std::string::npos, notice.find("No contact has been chosen."));

    ASSERT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));
    CPhoneBook reread;
    ASSERT_TRUE(reread.LoadFile());
    EXPECT_EQ("2125550199", reread.GetAt(0)->m_fields[6]);
    // The contact has no entry id, and the added number leaves its state as it was written.
    EXPECT_EQ(CContactStruct::SYNC_CLEAN, reread.GetAt(0)->GetSyncState());
}

TEST_F(PhoneBookWindows, CommandsGoThroughOutlookWhenItIsOn)
{
    // The Outlook items are emptied before the book opens with Outlook on, so that the contact
    // added below is the sole one on both sides.
    ASSERT_TRUE(outlooktest::WriteItems({}));
    g_pAppData->m_prefs.m_user.m_nAutoSyncOutlook = 1;
    CDlgPhonebook* book = Open();
    HWND tree = uitest::FindChild(book->m_hWnd, IDC_PB_TREE);

    // Outlook's own form is saved with these values.
    outlooktest::SetDisplay({"Nia", "Lee", "", "", "", "", "5550111"});
    // Sent without a user's thread, because the values come from the form set up above and no
    // window of the program has to be answered.
    book->SendMessage(WM_COMMAND, ID_PB_ADD_CONTACT);
    ASSERT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));
    ASSERT_EQ(1u, outlooktest::ReadItems().size());
    EXPECT_EQ("Lee, Nia|  Mobile: 5550111", Rows(tree));
    CPhoneBook reread;
    ASSERT_TRUE(reread.LoadFile());
    // The new contact is linked and unchanged at once, unlike one added without Outlook, which is
    // marked new.
    EXPECT_TRUE(reread.GetAt(0)->IsLinked());
    EXPECT_EQ(CContactStruct::SYNC_CLEAN, reread.GetAt(0)->GetSyncState());

    std::string question;
    User user([&] { question = AnswerBox(appTitle.c_str(), IDYES); });
    TreeView_SelectItem(tree, TreeView_GetRoot(tree));
    book->PostMessage(WM_COMMAND, ID_PB_DELETE_CONTACT);
    ASSERT_TRUE(user.Wait());
    ASSERT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));
    EXPECT_NE(std::string::npos, question.find("Do you want to delete this contact?"));
    // Yes removes the contact from Outlook as well as from the tree.
    EXPECT_TRUE(outlooktest::ReadItems().empty());
    EXPECT_EQ("", Rows(tree));
}

// Outlook failing under a command: the question whether to turn it off
// belongs to the phone book, and the command goes on without Outlook.
TEST_F(PhoneBookWindows, TheOutlookQuestionOfACommandBelongsToThePhoneBook)
{
    ASSERT_TRUE(outlooktest::WriteItems({}));
    g_pAppData->m_prefs.m_user.m_nAutoSyncOutlook = 1;
    CDlgPhonebook* book = Open();
    const long kCreateItem = 266;
    // The fault is set after the book has opened, so that it hits the Add command and not the
    // opening.
    outlooktest::FailCall(kCreateItem, 0);
    HWND owner = nullptr;
    std::string question, form;
    User user([&] {
        HWND box = uitest::WaitForOwnWindow("Phonebook", "#32770", nullptr, 10000);
        if (!box)
            return;
        // The owner is read while the box is up, since it cannot be asked for once the answer has
        // destroyed the box.
        owner = GetWindow(box, GW_OWNER);
        question = uitest::StaticTexts(box);
        uitest::Photograph("phonebook-outlook-question", box);
        // No keeps the integration on, which the unchanged preference at the end confirms. The
        // command then falls back to the program's own form, which is cancelled.
        Press(box, IDNO);
        uitest::WaitForWindowGone(box);
        form = AnswerBox("Contact Properties", IDCANCEL);
    });
    book->PostMessage(WM_COMMAND, ID_PB_ADD_CONTACT);
    ASSERT_TRUE(user.Wait());
    ASSERT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));
    EXPECT_EQ(book->GetSafeHwnd(), owner);
    EXPECT_NE(std::string::npos, question.find("Would you like to disable Outlook integration?")) << question;
    EXPECT_NE("(no box)", form);
    EXPECT_EQ(1, g_pAppData->m_prefs.m_user.m_nAutoSyncOutlook);
}

TEST_F(PhoneBookWindows, ALookupMakesThePhoneBookWithoutSynchronising)
{
    WriteBook({MakeContact("Anna", "Smith", 6, "2124960142", 0, "E1")});
    ASSERT_TRUE(outlooktest::WriteItems({}));
    g_pAppData->m_prefs.m_user.m_nAutoSyncOutlook = 1;
    // A trap: a call with this number would use the fault up, so its still pending at the end
    // shows that the lookup made no such call although synchronising is on.
    outlooktest::FailCall(8453, 0);

    CString name;
    // The stored number has no hyphens and the one asked for does, so the match must not depend on
    // punctuation.
    EXPECT_TRUE(CUtility::LookupContactName("212-496-0142", name, "", FALSE));
    EXPECT_EQ("Smith, Anna", name);
    // The test opens no book itself, so this instance was made by the lookup. It stays hidden, and
    // TearDown deletes it.
    CDlgPhonebook* book = CDlgPhonebook::GetInstance();
    ASSERT_NE(nullptr, book);
    EXPECT_FALSE(book->IsWindowVisible());
    ASSERT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));
    EXPECT_TRUE(outlooktest::FaultPending()) << "a lookup reached Outlook";
    // An unknown number gives FALSE, yet the name is still filled, with "(Unknown)".
    EXPECT_FALSE(CUtility::LookupContactName("5550000", name, "", FALSE));
    EXPECT_EQ("(Unknown)", name);
    outlooktest::WriteItems({});
}

// The main window as the phone book reaches it: windows that report busy,
// its Speed Dial window and its SMS window.
class PhoneBookHost : public RecordingMessagingHost {
public:
    CWnd* GetBusyCallLog() override { return busyCallLog; }
    CWnd* GetBusySmsManager() override { return busySms; }
    CDlgSpeedDial* GetSpeedDial() override { return speedDial; }
    CDlgSMSManager* LaunchSmsManager() override
    {
        ++launches;
        return manager;
    }

    CWnd* busyCallLog = nullptr;
    CWnd* busySms = nullptr;
    CDlgSpeedDial* speedDial = nullptr;
    CDlgSMSManager* manager = nullptr;
    int launches = 0;
};

// A top-level window standing for the Call Log or the SMS window, minimised
// so that its restoring shows.
class StandIn : public CWnd {
public:
    explicit StandIn(const char* caption)
    {
        CreateEx(0, AfxRegisterWndClass(0), caption, WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, NULL, NULL, NULL);
        ShowWindow(SW_SHOWMINNOACTIVE);
    }
    // The window is destroyed while the object is still a StandIn, before the base class is torn
    // down.
    ~StandIn() override { DestroyWindow(); }
    bool Restored()
    {
        // A minimised window still counts as visible to IsWindowVisible, so IsIconic is what tells
        // a restored one apart.
        return uitest::WaitUntil([this] { return IsWindowVisible() && !IsIconic(); }, 5000);
    }
};

TEST_F(PhoneBookWindows, WindowsRunningAddPhoneNumberHoldThePhoneBook)
{
    ASSERT_TRUE(outlooktest::WriteItems({}));
    CDlgPhonebook* book = Open();
    PhoneBookHost host;
    StandIn callLog("Call Log stand-in");
    StandIn sms("SMS stand-in");
    const std::string busy = "The Phonebook is currently being updated.\n\nUnable to perform operation.";
    CString syncPrefix;
    syncPrefix.LoadString(IDS_PB_SYNC_FAILED);
    // kCanModify asks whether the book may be changed; the other two ask for a synchronisation,
    // the last on behalf of a running Add Phone Number, which its own window's busy state must not
    // stop.
    enum Action { kCanModify, kSync, kSyncForAddNumber };
    struct Case {
        const char* name;
        bool callLogBusy;
        bool smsBusy;
        Action action;
        bool allowed;
        std::string text;
        // The busy window that must be restored after the refusal, or nullptr when the request is
        // allowed. With both busy it is the call log, and the SMS window stays minimised.
        StandIn* front;
    } cases[] = {
        {"nothing busy", false, false, kCanModify, true, "", nullptr},
        {"call log busy", true, false, kCanModify, false, busy, &callLog},
        {"inbox busy", false, true, kCanModify, false, busy, &sms},
        {"both busy: the call log comes first", true, true, kCanModify, false, busy, &callLog},
        {"inbox busy when a sync is due", false, true, kSync, false,
         std::string(syncPrefix) + "\n" + busy, &sms},
        {"the dialog the call log runs may sync", true, false, kSyncForAddNumber, true, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.busyCallLog = c.callLogBusy ? &callLog : nullptr;
        host.busySms = c.smsBusy ? &sms : nullptr;
        // The plain check runs with synchronising off, so that just the busy windows decide. The
        // other cases need it on, or no synchronisation would be due.
        g_pAppData->m_prefs.m_user.m_nAutoSyncOutlook = c.action == kCanModify ? 0 : 1;
        // Cleared in each case, since a book already marked as synchronised would give
        // SyncIfNeeded nothing to do.
        book->m_bSynchronised = FALSE;
        std::string text;
        User user([&] {
            // When the request should pass, the user looks for no box and finishes at once, so the
            // text stays empty.
            if (c.allowed)
                return;
            HWND box = uitest::WaitForOwnWindow(appTitle.c_str(), "#32770", nullptr, 10000);
            if (box && c.front == &sms)
                uitest::Photograph("phonebook-busy", box);
            text = AnswerBox(appTitle.c_str(), IDOK);
        });
        // The refusal's box comes up inside this call, which returns after the user has answered
        // it.
        BOOL allowed = c.action == kCanModify ? book->CanModify("", NULL) : book->SyncIfNeeded(c.action == kSyncForAddNumber);
        ASSERT_TRUE(user.Wait());
        EXPECT_EQ(c.allowed, !!allowed);
        if (c.text.empty())
            EXPECT_EQ("", text);
        else
            EXPECT_NE(std::string::npos, text.find(c.text)) << text;
        if (c.front) {
            EXPECT_TRUE(c.front->Restored());
            // Minimised again, so that the next case can see it restored anew and the checks below
            // hold for the other window.
            c.front->ShowWindow(SW_SHOWMINNOACTIVE);
        }
        if (c.action == kSyncForAddNumber) {
            // SyncIfNeeded can return before the synchronisation it started has ended, so its mark
            // is checked after the wait.
            EXPECT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));
            EXPECT_TRUE(book->m_bSynchronised) << "the sync ran";
        }
        EXPECT_TRUE(callLog.IsIconic() || c.front == &callLog);
        EXPECT_TRUE(sms.IsIconic() || c.front == &sms);
    }
    g_pAppData->m_prefs.m_user.m_nAutoSyncOutlook = 0;
}

TEST_F(PhoneBookWindows, NumberRowsDialAndGoToSpeedDial)
{
    const char kBase[] = "Software\\Corvane\\PhoneBookWindowTest";
    // Clears what an interrupted earlier run may have left, so that the Speed Dial window starts
    // from an empty key of the test's own.
    SHDeleteKeyA(HKEY_CURRENT_USER, kBase);
    CString savedBase = g_pAppData->m_strRegBase;
    // Set before the Speed Dial window is made, and put back at the end, so that the program's
    // usual settings are not touched.
    g_pAppData->m_strRegBase = kBase;
    WriteBook({MakeContact("Anna", "Smith", 6, "(212) 496-0142", 0, ""), MakeContact("", "", 4, "555-0100", 0, "")});
    CDlgPhonebook* book = Open();
    HWND tree = uitest::FindChild(book->m_hWnd, IDC_PB_TREE);
    ASSERT_EQ("Smith, Anna|  Mobile: (212) 496-0142||  Home: 555-0100", Rows(tree));
    PhoneBookHost host;
    CDlgSpeedDial speedDial;
    ASSERT_TRUE(speedDial.Create(CDlgSpeedDial::IDD, CWnd::GetDesktopWindow()));
    host.speedDial = &speedDial;
    HTREEITEM smith = TreeView_GetRoot(tree);
    // The second contact has no name, so its row is empty and it is reached as Smith's sibling.
    HTREEITEM nameless = TreeView_GetNextSibling(tree, smith);
    PriValues& pri = g_pAppData->m_prefs.m_pri;

    struct Case {
        const char* name;
        // The handles are taken once and used in the loop, which is possible because neither
        // command changes the tree's rows.
        HTREEITEM row;
        BYTE voice, speedDialFlag, phoneBook;
        // Number and name joined with "|": (212) 496-0142 under Smith gives "2124960142|Smith,
        // Anna", and the nameless contact gives "5550100|". Empty means that nothing was dialled,
        // as for a contact row, which has no number of its own.
        std::string dialled;
        // Whether the Speed Dial window opens is separate from whether it gets a contact: with the
        // phone book's flag off it opens with none, and with its own feature off it stays hidden.
        bool shown;
        std::string assigned;
    } cases[] = {
        {"a number row", TreeView_GetChild(tree, smith), 1, 1, 1, "2124960142|Smith, Anna", true,
         "2124960142|Smith, Anna"},
        {"a contact without a name", TreeView_GetChild(tree, nameless), 1, 1, 1, "5550100|", true, "5550100|"},
        {"a contact row", smith, 1, 1, 1, "", true, ""},
        {"the features off", TreeView_GetChild(tree, smith), 0, 0, 1, "", false, ""},
        {"the phone book's flag off", TreeView_GetChild(tree, smith), 1, 1, 0, "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pri.m_bVoice = c.voice;
        pri.m_bSpeedDial = c.speedDialFlag;
        pri.m_bPhoneBook = c.phoneBook;
        // The recorded calls, the window's visibility and its assigned contact are reset, so that
        // a case expecting nothing cannot pass or fail on what the one before left.
        host.dialled.clear();
        speedDial.ShowWindow(SW_HIDE);
        speedDial.SetAssignContact(0, "", "");
        TreeView_SelectItem(tree, c.row);
        // Both commands are sent, so their effects are complete when the checks follow.
        book->SendMessage(WM_COMMAND, ID_PB_DIAL);
        book->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PB_SPEEDDIAL, BN_CLICKED), 0);
        EXPECT_EQ(c.dialled, host.dialled.empty() ? "" : host.dialled[0]);
        EXPECT_EQ(c.shown, !!speedDial.IsWindowVisible());
        EXPECT_EQ(c.assigned, speedDial.IsAssignMode()
                                  ? std::string(speedDial.m_strAssignNumber) + "|" + (LPCSTR)speedDial.m_strAssignName
                                  : "");
    }
    pri.m_bPhoneBook = pri.m_bVoice = 1;
    speedDial.DestroyWindow();
    g_pAppData->m_strRegBase = savedBase;
    SHDeleteKeyA(HKEY_CURRENT_USER, kBase);
}

TEST_F(PhoneBookWindows, AnSmsToASenderOpensTheSmsWindowAddressedToIt)
{
    // Without a main window nothing opens.
    CDlgPhonebook::AddSMSAction("Smith, Anna", "2124960142");

    // Both boxes are in place before the SMS window is made, and are deleted after it has been
    // destroyed.
    g_pAppData->m_pInbox = new CSMSBox("NQInbox.sms");
    g_pAppData->m_pOutbox = new CSMSBox("NQOutbox.sms");
    PhoneBookHost host;
    CDlgSMSManager manager;
    ASSERT_TRUE(manager.Create(CDlgSMSManager::IDD, NULL));
    manager.ShowWindow(SW_SHOW);
    host.manager = &manager;

    CDlgPhonebook::AddSMSAction("Smith, Anna", "2124960142");
    CDlgPhonebook::AddSMSAction("Adams, Zed", "5550100");
    EXPECT_EQ(2, host.launches);
    // Two requests launch the manager twice but leave one compose window, whose To field then
    // holds both numbers. An ASSERT, as the window is fetched by index below.
    ASSERT_EQ(1, manager.GetComposeCount()) << "the open compose window takes the second";
    CDlgSMSOut* compose = manager.GetComposeAt(0);
    CString to;
    compose->GetDlgItemText(IDC_SMS_TO, to);
    EXPECT_NE(-1, to.Find("2124960142"));
    EXPECT_NE(-1, to.Find("5550100"));
    EXPECT_TRUE(uitest::Photograph("sms-compose-from-phonebook", compose->GetSafeHwnd()));

    manager.DestroyWindow();
    delete g_pAppData->m_pInbox;
    delete g_pAppData->m_pOutbox;
    // Cleared so that the tear-down or a later test does not meet the deleted boxes.
    g_pAppData->m_pInbox = g_pAppData->m_pOutbox = NULL;
}

// Two contacts that sort alike: Edit Contact's OK without a change leaves
// every row on the contact it shows, so Delete takes the one it names.
TEST_F(PhoneBookWindows, AnUnchangedEditKeepsTheRowsOnTheirContacts)
{
    // The names are equal, so just the numbers 111 and 222 tell the rows apart. Were the contacts
    // reordered behind unchanged rows, deleting the first row would remove 222.
    WriteBook({MakeContact("Anna", "Smith", 6, "111", 0, ""), MakeContact("Anna", "Smith", 6, "222", 0, "")});
    CDlgPhonebook* book = Open();
    HWND tree = uitest::FindChild(book->m_hWnd, IDC_PB_TREE);
    ASSERT_EQ("Smith, Anna|  Mobile: 111|Smith, Anna|  Mobile: 222", Rows(tree));
    User edit([&] {
        HWND form = uitest::WaitForOwnWindow("Contact Properties", "#32770", nullptr, 10000);
        if (!form)
            return;
        Press(form, IDOK);
        uitest::WaitForWindowGone(form);
    });
    TreeView_SelectItem(tree, TreeView_GetRoot(tree));
    book->PostMessage(WM_COMMAND, ID_PB_EDIT_CONTACT);
    ASSERT_TRUE(edit.Wait());
    ASSERT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));
    EXPECT_EQ("Smith, Anna|  Mobile: 111|Smith, Anna|  Mobile: 222", Rows(tree));

    User confirm([&] {
        HWND question = uitest::WaitForOwnWindow(appTitle.c_str(), "#32770", nullptr, 10000);
        if (!question)
            return;
        Press(question, IDYES);
        uitest::WaitForWindowGone(question);
    });
    // The first row is selected again, the one showing 111; what must be left in the tree and in
    // the file is 222.
    TreeView_SelectItem(tree, TreeView_GetRoot(tree));
    book->PostMessage(WM_COMMAND, ID_PB_DELETE_CONTACT);
    ASSERT_TRUE(confirm.Wait());
    ASSERT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));
    EXPECT_EQ("Smith, Anna|  Mobile: 222", Rows(tree));
    CPhoneBook reread;
    ASSERT_TRUE(reread.LoadFile());
    ASSERT_EQ(1, reread.GetCount());
    EXPECT_EQ("222", reread.GetAt(0)->m_fields[6]);
}

TEST_F(PhoneBookWindows, NothingRereadsWhileTheDeleteQuestionIsOpen)
{
    WriteBook({MakeContact("Anna", "Smith", 6, "2124960142", 0, ""), MakeContact("Zed", "Adams", 2, "5550100", 0, "")});
    CDlgPhonebook* book = Open();
    HWND tree = uitest::FindChild(book->m_hWnd, IDC_PB_TREE);
    std::string refusal;
    User user([&] {
        HWND question = uitest::WaitForOwnWindow(appTitle.c_str(), "#32770", nullptr, 10000);
        if (!question)
            return;
        // Outlook switched on in the options meanwhile.
        PostMessageA(book->m_hWnd, UM_PHONEBOOK_SYNC_OUTLOOK, 0, 0);
        // The question has the same caption as the refusal, so it is skipped to reach the box
        // above it.
        refusal = AnswerBox(appTitle.c_str(), IDOK, question);
        // The question is answered after the refusal, and the deletion still hits Smith, the
        // contact it was asked about.
        Press(question, IDYES);
        uitest::WaitForWindowGone(question);
    });
    TreeView_SelectItem(tree, TreeView_GetRoot(tree));
    book->PostMessage(WM_COMMAND, ID_PB_DELETE_CONTACT);
    ASSERT_TRUE(user.Wait());
    ASSERT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));
    EXPECT_NE(std::string::npos, refusal.find("The Phonebook is currently being updated."));
    EXPECT_EQ("Adams, Zed|  Work: 5550100", Rows(tree));
    CPhoneBook reread;
    ASSERT_TRUE(reread.LoadFile());
    EXPECT_EQ(1, reread.GetCount());
}

TEST_F(PhoneBookWindows, AContactListFromBeforeARereadIsChosenFromAgain)
{
    WriteBook({MakeContact("Zed", "Adams", 2, "5550100", 0, ""), MakeContact("Anna", "Smith", 6, "2124960142", 0, "")});
    CDlgPhonebook* book = Open();
    CDlgAddPhoneNumber dlg;
    dlg.m_strNumber = "555-0199";
    std::string notice;
    User user([&] {
        HWND add = uitest::WaitForOwnWindow("Add to Contacts", "#32770", nullptr, 10000);
        if (!add)
            return;
        HWND contacts = uitest::FindChild(add, IDC_ADDNUM_CONTACT);
        // Fills the list as dropping it down would, then picks the contact and type 2, which is
        // stored in field 4, Home.
        auto choose = [&](int item) {
            SendMessageA(add, WM_COMMAND, MAKEWPARAM(IDC_ADDNUM_CONTACT, CBN_DROPDOWN), (LPARAM)contacts);
            SendMessageA(contacts, CB_SETCURSEL, item, 0);
            SendMessageA(uitest::FindChild(add, IDC_ADDNUM_TYPE), CB_SETCURSEL, 2, 0);
        };
        // Index 1 is Adams in this list. After the refresh it is Abbot, who would get the number
        // if the old index were still used.
        choose(1);
        // Outlook brings another contact, ahead of Adams, before Save.
        outlooktest::WriteItems({Person("E1", "", "Abbot", 4, "5550000"), Person("E2", "Zed", "Adams", 2, "5550100"),
                                 Person("E3", "Anna", "Smith", 6, "2124960142")});
        // Read before the refresh is posted, so that the change cannot slip by between the two.
        LONG before = book->GetContactsVersion();
        PostMessageA(book->m_hWnd, WM_COMMAND, ID_PB_REFRESH, 0);
        // A changed version shows that the contacts were read again, and not being busy that the
        // reading is over. Either alone could be true too early.
        uitest::WaitUntil([&] { return book->GetContactsVersion() != before && !book->IsBusy(); }, 30000);
        Press(add, IDC_ADDNUM_SAVE);
        HWND box = uitest::WaitForOwnWindow("", "#32770", add, 10000);
        if (box)
            uitest::Photograph("add-phone-number-contacts-changed", box);
        notice = AnswerBox("", IDOK, add);
        // The list is filled again, with nothing chosen.
        uitest::WaitUntil([&] { return SendMessageA(contacts, CB_GETCOUNT, 0, 0) == 4; }, 10000);
        // The count of 4 is reached while the dialog may still be handling the Save, so the new
        // choice waits until it is idle and is not wiped by the refill.
        uitest::WaitForIdle(add, 10000);
        // Adams has moved from index 1 to 2 because Abbot now stands ahead.
        choose(2);
        Press(add, IDC_ADDNUM_SAVE);
        // If the second Save is refused too, the box is answered and the dialog cancelled, so that
        // DoModal returns and the test fails without hanging.
        if (!uitest::WaitForWindowGone(add)) {
            AnswerBox("", IDOK, add);
            Press(add, IDCANCEL);
        }
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    ASSERT_TRUE(user.Wait());
    EXPECT_NE(std::string::npos, notice.find("Contacts have changed."));
    ASSERT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));
    CPhoneBook reread;
    ASSERT_TRUE(reread.LoadFile());
    ASSERT_EQ(3, reread.GetCount());
    EXPECT_EQ("5550000", reread.GetAt(0)->m_fields[4]) << "Abbot keeps his number";
    EXPECT_EQ("Adams", reread.GetAt(1)->m_fields[1]);
    EXPECT_EQ("5550199", reread.GetAt(1)->m_fields[4]);
}

TEST_F(PhoneBookWindows, ContactRequestsWaitForARunningSynchronisation)
{
    CDlgPhonebook* book = OpenWithConflict();
    ASSERT_NE(nullptr, book);
    // Posted, so that this thread can look for the conflict dialog itself. The dialog stays open
    // through both requests below and so keeps the synchronisation running.
    book->PostMessage(WM_COMMAND, ID_PB_SYNC_OUTLOOK);
    // The synchronisation waits on the user's choice meanwhile.
    HWND conflict = uitest::WaitForOwnWindow("Contact Properties", "#32770", nullptr, 20000);
    ASSERT_NE(nullptr, conflict);

    struct Case {
        const char* name;
        std::function<BOOL()> request;
    } cases[] = {
        {"a number for a contact", [book] { return book->AddNumberToContact("5550199", 0, 4, NULL); }},
        {"a new contact", [book] { return book->CreateContact("Nia", "Lee", "5550111", 6, NULL); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string refusal;
        User user([&] { refusal = AnswerBox(appTitle.c_str(), IDOK, conflict); });
        // The request is made on this thread and shows its refusal before returning FALSE, so
        // another thread has to press OK.
        EXPECT_FALSE(c.request());
        ASSERT_TRUE(user.Wait());
        EXPECT_NE(std::string::npos, refusal.find("The Phonebook is currently being updated."));
    }
    // The choice lets the synchronisation end. It is made after both requests, which would
    // otherwise no longer meet a busy book.
    Press(conflict, IDC_CONFLICT_TO_OUTLOOK);
    ASSERT_TRUE(uitest::WaitUntil([book] { return !book->IsBusy(); }, 30000));
    CPhoneBook reread;
    ASSERT_TRUE(reread.LoadFile());
    // One contact and an empty Home field show that the refused requests were dropped, not kept
    // and carried out after the synchronisation.
    ASSERT_EQ(1, reread.GetCount());
    EXPECT_EQ("", reread.GetAt(0)->m_fields[4]);
}

}  // namespace
