// The Inbox and Outbox pages and the recipient and re-send dialogs on the
// virtual desktop, over stores filled from tables of messages: the order
// of the rows, read marks, ticks and deletion, reply and forward into
// compose windows, links, the sender into the phone book, and a re-send
// with changed recipients through the simulated modem.
#include <gtest/gtest.h>

#include <richedit.h>

#include <algorithm>

#include "SmsWindowsFixture.h"
#include "mainwnd/DlgKetrel.h"
#include "mainwnd/MainWndDataHost.h"
#include "messaging/DlgAddSMSRecipients.h"
#include "messaging/PPSmsInbox.h"
#include "messaging/PPSmsOutbox.h"

namespace {

// Runs the SMS manager window with its Inbox and Outbox pages against stores filled by the tests.
// SetUp fills the Inbox store from a table, diverts link opening into a list and then builds a new
// window, which has to come after the fill. The tests act by window messages and read the result
// from the list rows, the preview and the stored messages. Where a dialog or menu holds up the
// calling thread, a helper or a second thread answers it. RecipientsTest adds a compose window and
// its recipients dialog.
struct Received {
    DWORD id;
    const char* from;
    const char* fromName;
    const char* callback;
    const char* text;
    DWORD priority;
    DWORD status;
    int day;  // of March 2026, the time of receipt
};

// Newest is 4, then 2, 3 and 1; 2 and 4 are unread.
const Received kInbox[] = {
    {1, "5550003", "", "", "oldest, read", 0, CSMSMessage::kRead, 1},
    {2, "5550001", "Zed Park", "2065550123", "call me at www.corvane.com", 2, CSMSMessage::kUnread, 3},
    {3, "ann@corvane.com", "", "", "Bring the slides", 0, CSMSMessage::kRead, 2},
    {4, "5550002", "Abe Cole", "", "newest", 0, CSMSMessage::kUnread, 4},
};

HINSTANCE WINAPI RecordShell(HWND, LPCSTR, LPCSTR lpszFile, LPCSTR, LPCSTR, INT);
// What the pages asked to open, oldest first. It is global because a plain function pointer
// carries no object with it; SetUp empties it for each test.
std::vector<std::string> g_opened;

// Has the signature of ShellExecuteA so that it can take its place in s_pfnShellExecute: a link is
// noted and no browser starts.
HINSTANCE WINAPI RecordShell(HWND, LPCSTR, LPCSTR lpszFile, LPCSTR, LPCSTR, INT)
{
    g_opened.push_back(lpszFile);
    // ShellExecute reports success with a value above 32, so the page takes the link as opened.
    return (HINSTANCE)33;
}

class SmsPagesTest : public SmsWindowsTest {
protected:
    void SetUp() override
    {
        // The base goes first: the lines below need g_pAppData with its stores, and Reopen
        // destroys an existing manager.
        SmsWindowsTest::SetUp();
        g_opened.clear();
        CPPSmsInbox::s_pfnShellExecute = RecordShell;
        g_pAppData->m_prefs.m_pri.m_bMoSms = 1;
        g_pAppData->m_prefs.m_pri.m_bVoice = 1;
        g_pAppData->m_prefs.m_pri.m_bPhoneBook = 1;
        for (const Received& r : kInbox) {
            CSMSMessage message;
            message.m_nMsgId = r.id;
            message.m_strFrom = r.from;
            message.m_strFromName = r.fromName;
            message.m_strCallback = r.callback;
            message.m_strText = r.text;
            message.m_nPriority = r.priority;
            message.m_timeStamp = CTime(2026, 3, r.day, 10, 0, 0);
            // The status is handed over as an argument; the message's own field is not set in this
            // loop.
            g_pAppData->m_pInbox->AddOrUpdate(message, r.status);
        }
        // Clears what the fill may have set, so that a dirty mark found later comes from the
        // test's own action.
        g_pAppData->m_pInbox->m_bDirty = FALSE;
        Reopen();
    }
    void TearDown() override
    {
        // The pointer is static and outlives the test, so the real function has to be put back.
        CPPSmsInbox::s_pfnShellExecute = ShellExecuteA;
        SmsWindowsTest::TearDown();
    }
    // A new SMS window over the stores as they are now.
    void Reopen()
    {
        // The window goes before the object, since closing it runs handlers that still need the
        // object, such as the one that marks the shown message read.
        manager->DestroyWindow();
        delete manager;
        // The same pointer is set again, so Inbox, Pump and the tests reach the new window without
        // further steps.
        manager = new CDlgSMSManager;
        ASSERT_TRUE(manager->Create(CDlgSMSManager::IDD, NULL));
        manager->ShowWindow(SW_SHOW);
        Pump();
    }
    // Waits for the window to settle and then handles what is still queued, so that posted updates
    // are done before a test looks at the result.
    void Pump() { uitest::WaitForIdle(manager->GetSafeHwnd()); Drain(); }
    static void Drain()
    {
        MSG msg;
        // PeekMessage does not wait, so the loop ends as soon as the thread's queue is empty.
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    CPPSmsInbox* Inbox() { return manager->GetInboxPage(); }
    // More than a getter: it makes page 1 of the sheet active, and so leaves the Inbox. Leaving a
    // page can change state, so call it just where the test means to switch.
    CPropertyPage* Outbox()
    {
        CPropertySheet* sheet = static_cast<CPropertySheet*>(Inbox()->GetParent());
        sheet->SetActivePage(1);
        Pump();
        return manager->GetActivePage();
    }
    // The cast serves only to reach CListCtrl's calls, which send messages to the window.
    static CListCtrl* List(CWnd* page, UINT id) { return static_cast<CListCtrl*>(page->GetDlgItem(id)); }
    // The message identifiers from top to bottom, as each row's item data holds them, which lets a
    // test compare the order shown without reading any text.
    static std::vector<DWORD> Rows(CWnd* page, UINT id)
    {
        std::vector<DWORD> ids;
        CListCtrl* list = List(page, id);
        for (int row = 0; row < list->GetItemCount(); ++row)
            ids.push_back((DWORD)list->GetItemData(row));
        return ids;
    }
    // What the list tells its page when the user clicks a row.
    void Click(CWnd* page, UINT id, int row)
    {
        CListCtrl* list = List(page, id);
        // Setting the state by code is not a click, so the selection is made first and the page is
        // told of it separately below.
        list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list->SetSelectionMark(row);
        // The list's control identifier serves as the message number; WPARAM says what happened
        // and LPARAM gives the row.
        page->SendMessage(id, (WPARAM)CSortListCtrl::kNotifyClick, row);
    }
    // A click on a column's header, as the list view reports it.
    static void ClickColumn(CWnd* page, UINT id, int column)
    {
        NMLISTVIEW notify = {};
        // Just the header and the column are filled in; the other fields stay zero from the
        // initializer.
        notify.hdr.hwndFrom = List(page, id)->GetSafeHwnd();
        notify.hdr.idFrom = id;
        notify.hdr.code = LVN_COLUMNCLICK;
        notify.iSubItem = column;
        page->SendMessage(WM_NOTIFY, id, (LPARAM)&notify);
    }
    // A click on a button, answered before going on.
    static void Press(HWND dialog, int id)
    {
        uitest::ClickButton(dialog, id);
        Drain();
    }
    static void Tick(CWnd* page, UINT id, int row)
    {
        // State image 2 is the ticked box of a list view and 1 the empty one. This changes the
        // list alone; the page carries the tick over to the message's m_bMarked later.
        List(page, id)->SetItemState(row, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    }
    static const CSMSMessage* InboxMessage(DWORD id)
    {
        return g_pAppData->m_pInbox->GetById(id);
    }
    static std::string Preview(CWnd* page) { return Text(page, IDC_SMS_RICH_PREVIEW); }
    // An Outbox message with these recipients (address, status).
    static CSMSMessage* AddSent(DWORD id, DWORD status, std::vector<std::pair<const char*, DWORD>> to,
                                const char* text)
    {
        CSMSMessage message;
        message.m_nMsgId = id;
        message.m_nStatus = status;
        message.m_strText = text;
        for (size_t i = 0; i < to.size(); ++i) {
            message.m_Recipients[i].m_strAddress = to[i].first;
            message.m_Recipients[i].m_nStatus = to[i].second;
            // Recipients are numbered from 100, so the second one gets 101. Tests use these
            // numbers to tell whether a recipient's data came through.
            message.m_Recipients[i].m_nMsgId = 100 + (DWORD)i;
        }
        g_pAppData->m_pOutbox->AddOrUpdate(message, status);
        // This is the store's own message, not the local one, so what a test changes through the
        // pointer is what the windows see. The store keeps ownership.
        CSMSMessage* stored = g_pAppData->m_pOutbox->GetById(id);
        // Set again on the stored message, so that the wanted status stands whatever the call
        // above made of it.
        stored->m_nStatus = status;
        return stored;
    }
};

TEST_F(SmsPagesTest, TheInboxShowsTheNewestAndMarksAMessageReadOnlyOnceLeft)
{
    EXPECT_EQ((std::vector<DWORD>{4, 2, 3, 1}), Rows(Inbox(), IDC_SMS_INBOX_LIST));
    CListCtrl* list = List(Inbox(), IDC_SMS_INBOX_LIST);
    EXPECT_EQ("Abe Cole", std::string((LPCSTR)list->GetItemText(0, 2))) << "the name stands for the sender";
    EXPECT_EQ("2065550123", std::string((LPCSTR)list->GetItemText(1, 4)));
    EXPECT_EQ("4 message(s), 2 unread", Text(Inbox(), IDC_SMS_STATUS));
    // The top row is on view as soon as the window opens, without a click.
    EXPECT_NE(std::string::npos, Preview(Inbox()).find("newest"));
    EXPECT_EQ((DWORD)CSMSMessage::kUnread, InboxMessage(4)->m_nStatus) << "shown is not yet read";
    EXPECT_TRUE(uitest::Photograph("sms-manager-inbox", manager->GetSafeHwnd()));

    // Moves from message 4 to message 2. The one left becomes read and the one now shown does not,
    // so the unread count goes from 2 to 1.
    Click(Inbox(), IDC_SMS_INBOX_LIST, 1);
    EXPECT_EQ((DWORD)CSMSMessage::kRead, InboxMessage(4)->m_nStatus);
    EXPECT_NE(0, InboxMessage(4)->m_timeModified.GetTime());
    EXPECT_TRUE(g_pAppData->m_pInbox->m_bDirty) << "the timer's save writes the read mark";
    EXPECT_EQ((DWORD)CSMSMessage::kUnread, InboxMessage(2)->m_nStatus);
    EXPECT_NE(std::string::npos, Preview(Inbox()).find("Callback:  2065550123"));
    EXPECT_EQ("4 message(s), 1 unread", Text(Inbox(), IDC_SMS_STATUS));

    // Closing the window while the Inbox is shown reads the one on view.
    manager->DestroyWindow();
    EXPECT_EQ((DWORD)CSMSMessage::kRead, InboxMessage(2)->m_nStatus);
}

TEST_F(SmsPagesTest, ANewMessageRefreshesTheWindowAndBringsItToItsInbox)
{
    // The main window's side, holding this SMS window.
    CDlgKetrel main;
    // The main dialog is never created as a window here; it only holds the pointer through which
    // its host finds the SMS window.
    main.m_pSmsManagerDlg = manager;
    CMainWndDataHost mainHost(&main);
    CSMSBox::SetHost(&mainHost);
    CSMSMessage message;
    message.m_nMsgId = 9;
    message.m_strText = "just in";
    g_pAppData->m_pInbox->AddOrUpdate(message, CSMSMessage::kUnread);
    // Goes through the host set above, which is what brings the news to the open window.
    g_pAppData->m_pInbox->NotifyChange(FALSE);
    Pump();
    std::vector<DWORD> rows = Rows(Inbox(), IDC_SMS_INBOX_LIST);
    EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), 9u)) << "the open Inbox shows it";

    // From the Outbox of the active window, the retrieval's call goes back
    // to the Inbox.
    Outbox();
    manager->SetActiveWindow();
    // The case is about the active window, so the test stops here if activation did not work.
    ASSERT_EQ(manager, CWnd::GetActiveWindow());
    mainHost.ShowInboxPage();
    Pump();
    EXPECT_EQ(Inbox(), manager->GetActivePage());

    // The host is shared by all boxes, and mainHost ends with this test, so the fixture's host
    // must be back before that.
    CSMSBox::SetHost(&host);
    // The window belongs to the fixture, so main lets go of it before it is destroyed itself.
    main.m_pSmsManagerDlg = nullptr;
}

TEST_F(SmsPagesTest, EachColumnSortsByTheStoredValue)
{
    // By sender the order is 5550001, 5550002, 5550003 and then ann, which are the messages 2, 4,
    // 1 and 3. By text it is Bring, call, newest, oldest.
    const struct {
        int column;
        std::vector<DWORD> rows;
    } cases[] = {
        {2, {2, 4, 1, 3}},   // by the stored sender, not the name shown
        {3, {3, 2, 4, 1}},   // text, case ignored
        {5, {1, 3, 2, 4}},   // oldest first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        ClickColumn(Inbox(), IDC_SMS_INBOX_LIST, c.column);
        EXPECT_EQ(c.rows, Rows(Inbox(), IDC_SMS_INBOX_LIST));
    }
    ClickColumn(Inbox(), IDC_SMS_INBOX_LIST, 1);
    // Message 2 has priority 2 and the others 0, so an ascending sort puts it last. The order
    // among the equal ones is not checked.
    EXPECT_EQ(2u, Rows(Inbox(), IDC_SMS_INBOX_LIST).back()) << "the urgent one after the normal ones";
    // The ticks reach the messages before the sort by them.
    std::vector<DWORD> rows = Rows(Inbox(), IDC_SMS_INBOX_LIST);
    // The row of message 2 is looked up, because the sort has just moved it.
    Tick(Inbox(), IDC_SMS_INBOX_LIST, (int)(std::find(rows.begin(), rows.end(), 2u) - rows.begin()));
    ClickColumn(Inbox(), IDC_SMS_INBOX_LIST, 0);
    EXPECT_EQ(1u, InboxMessage(2)->m_bMarked);
    EXPECT_EQ(2u, Rows(Inbox(), IDC_SMS_INBOX_LIST).back());
}

TEST_F(SmsPagesTest, DeletingMarkedAllAndNoneAsksFirst)
{
    // The rows share one window, and each starts from what the one before left. The ticks on rows
    // 0 and 2 outlast the No and are set again; those rows are messages 4 and 3, so Yes leaves 2
    // and 1.
    const struct {
        const char* name;
        UINT command;
        std::vector<int> ticked;  // rows
        int button;
        std::vector<DWORD> left;
        const char* question;
    } cases[] = {
        {"No keeps the marked", ID_SMS_DELETE, {0, 2}, IDNO, {4, 2, 3, 1}, "marked"},
        {"Yes deletes the marked", ID_SMS_DELETE, {0, 2}, IDYES, {2, 1}, "marked"},
        {"none marked deletes nothing", ID_SMS_DELETE, {}, IDYES, {2, 1}, "marked"},
        {"No keeps all", ID_SMS_DELETE_ALL, {}, IDNO, {2, 1}, "all messages"},
        {"Yes empties the Inbox", ID_SMS_DELETE_ALL, {}, IDYES, {}, "all messages"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int row : c.ticked)
            Tick(Inbox(), IDC_SMS_INBOX_LIST, row);
        // SendMessage does not return until the box is closed, so Answer has to deal with the box
        // while the command is still running. It gives back the question for the check below.
        std::string asked = Answer(c.button, [&] { Inbox()->SendMessage(WM_COMMAND, c.command, 0); });
        EXPECT_NE(std::string::npos, asked.find(c.question)) << asked;
        EXPECT_EQ(c.left, Rows(Inbox(), IDC_SMS_INBOX_LIST));
    }
    EXPECT_EQ(0, g_pAppData->m_pInbox->GetCount());
    EXPECT_TRUE(g_pAppData->m_pInbox->m_bDirty) << "the timer's save writes the deletions at once";
    EXPECT_FALSE(Exists("NQInbox.sms")) << "deleting writes no file of its own";
    EXPECT_EQ("", Preview(Inbox()));
    EXPECT_EQ("0 message(s), 0 unread", Text(Inbox(), IDC_SMS_STATUS));
}

TEST_F(SmsPagesTest, TheDeleteKeyInTheListDeletesTheMarked)
{
    Tick(Inbox(), IDC_SMS_INBOX_LIST, 0);
    HWND list = List(Inbox(), IDC_SMS_INBOX_LIST)->GetSafeHwnd();
    std::string asked = Answer(IDYES, [&] {
        // Posted and not sent: a sent message goes straight to the list's window procedure and
        // would pass by the translation step in the loop below.
        PostMessageA(list, WM_KEYDOWN, VK_DELETE, 0);
        // The program's own loop: the key passes its windows first.
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    });
    EXPECT_NE(std::string::npos, asked.find("marked")) << asked;
    EXPECT_EQ((std::vector<DWORD>{2, 3, 1}), Rows(Inbox(), IDC_SMS_INBOX_LIST));
}

TEST_F(SmsPagesTest, ReplyAndForwardOpenComposeWindowsOnTheChosenMessage)
{
    Click(Inbox(), IDC_SMS_INBOX_LIST, 1);  // message 2
    // A refill between the click and the command keeps the choice.
    Inbox()->Refresh();
    manager->SendMessage(WM_COMMAND, ID_SMS_REPLY, 0);
    ASSERT_EQ(1, manager->GetComposeCount());
    // The reply goes to the sender, not to the call-back number 2065550123, and starts without
    // text. Forwarding is the reverse: the text is taken over and the address left empty.
    EXPECT_EQ("5550001", Text(manager->GetComposeAt(0), IDC_SMS_TO));
    EXPECT_EQ("", Text(manager->GetComposeAt(0), IDC_SMS_TEXT));

    manager->SendMessage(WM_COMMAND, ID_SMS_FORWARD, 0);
    ASSERT_EQ(2, manager->GetComposeCount());
    EXPECT_EQ("", Text(manager->GetComposeAt(1), IDC_SMS_TO));
    EXPECT_EQ("call me at www.corvane.com", Text(manager->GetComposeAt(1), IDC_SMS_TEXT));
    for (int i = 1; i >= 0; --i)
        manager->RemoveCompose(manager->GetComposeAt(i));
}

TEST_F(SmsPagesTest, TheMenuFollowsTheSelectionAndTheCarrier)
{
    // Gives the simulated modem the number that message 2 came from. Carrier 5 then grays Reply
    // for message 2, while message 4, from 5550002, can still be answered.
    ASSERT_TRUE(Control().Set("nam0.mdn", "5550001"));
    const struct {
        int carrier;
        int row;
        bool reply;
        bool callBack;
    } cases[] = {
        {1, 1, true, true},    // message 2, with a call-back number
        {5, 1, false, true},   // carrier 5: sent from the modem's own number
        {5, 0, true, false},   // message 4, from another number, no call-back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "carrier " << c.carrier << " row " << c.row);
        g_pAppData->m_prefs.m_pri.m_nCarrierId = c.carrier;
        Click(Inbox(), IDC_SMS_INBOX_LIST, c.row);
        // Sent directly, so that the menu is up to date before its state is read.
        Inbox()->SendMessage(CDlgSMSManager::UM_SMS_UPDATE_MENU, 0, 0);
        CMenu* menu = manager->GetMenu();
        // GetMenuState returns flags, and a command missing from the menu gives all bits set,
        // which reads as grayed too.
        EXPECT_EQ(c.reply, !(menu->GetMenuState(ID_SMS_REPLY, MF_BYCOMMAND) & MF_GRAYED));
        EXPECT_EQ(c.callBack, !(menu->GetMenuState(ID_SMS_CALL_BACK, MF_BYCOMMAND) & MF_GRAYED));
        EXPECT_TRUE(menu->GetMenuState(ID_SMS_DELETE, MF_BYCOMMAND) & MF_GRAYED) << "nothing is marked";
    }
}

TEST_F(SmsPagesTest, LinksOpenWebAddressesDialNumbersAndNothingElse)
{
    // Only the release of the left button acts. A web address goes to the shell, a number is
    // dialed without its dashes, and a file path does neither.
    const struct {
        const char* link;
        UINT button;
        const char* opened;
        const char* dialed;
    } cases[] = {
        {"www.corvane.com", WM_LBUTTONUP, "http://www.corvane.com", ""},
        {"www.corvane.com", WM_RBUTTONUP, "", ""},
        {"http://corvane.com/a", WM_LBUTTONUP, "http://corvane.com/a", ""},
        {"206-555-0123", WM_LBUTTONUP, "", "2065550123"},
        {"c:\\windows\\notepad.exe", WM_LBUTTONUP, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // Both records are emptied for each row, since the checks look at the first entry and
        // would otherwise see an earlier row's.
        g_opened.clear();
        host.dialed.clear();
        Inbox()->SetLink(c.link);
        Inbox()->OnLink(NULL, c.link, c.button);
        EXPECT_EQ(c.opened, g_opened.empty() ? std::string() : g_opened[0]);
        EXPECT_EQ(c.dialed, host.dialed.empty() ? std::string() : host.dialed[0]);
    }
}

// The items of the popup menu an action opens, photographed; the menu is
// closed again from another thread, as a user pressing Escape.
std::vector<std::string> MenuItems(CWnd* owner, const char* photo, const std::function<void()>& action)
{
    std::vector<std::string> items;
    // An open menu runs its own message loop and holds up the action until it closes, so the
    // thread that reads and closes it must be started first.
    std::thread closer([&] {
        // The class name #32768 belongs to popup menus. If none opens in 5 seconds, the thread
        // ends and the caller gets an empty list.
        HWND popup = uitest::WaitForWindow("#32768", 5000, true);
        if (!popup)
            return;
        HMENU menu = (HMENU)SendMessageA(popup, 0x01E1 /* MN_GETHMENU */, 0, 0);
        char text[80];
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            // A separator has no text and may leave the buffer untouched, so the buffer is emptied
            // for each item and an empty one is listed as "-".
            text[0] = 0;
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            items.push_back(text[0] ? text : "-");
        }
        uitest::Photograph(photo, popup);
        // Posted, so that this thread does not wait for the one that is inside the menu's loop.
        PostMessageA(owner->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
        PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    action();
    // The thread writes to items by reference, so it must have ended before they are returned.
    closer.join();
    return items;
}

TEST_F(SmsPagesTest, TheRightButtonOpensTheLinkAndPageMenus)
{
    Click(Inbox(), IDC_SMS_INBOX_LIST, 1);
    Inbox()->SetLink("206-555-0123");
    std::vector<std::string> link = MenuItems(Inbox(), "sms-link-menu", [&] {
        Inbox()->OnLink(NULL, "206-555-0123", WM_RBUTTONUP);
    });
    EXPECT_EQ((std::vector<std::string>{"Dial 206-555-0123", "Send SMS to Phone Number...",
                                        "Add Phone Number to Phonebook...", "-", "&Copy"}),
              link);

    CRect list;
    List(Inbox(), IDC_SMS_INBOX_LIST)->GetWindowRect(&list);
    std::vector<std::string> page = MenuItems(manager, "sms-inbox-context-menu", [&] {
        // The position is in screen coordinates, as WM_CONTEXTMENU expects: 40 pixels in and down
        // from the corner of the list. Message 2 is still selected from the click above.
        Inbox()->SendMessage(WM_CONTEXTMENU, (WPARAM)Inbox()->GetSafeHwnd(),
                             MAKELPARAM(list.left + 40, list.top + 40));
    });
    EXPECT_EQ((std::vector<std::string>{"&New...", "-", "&Forward Message...", "&Reply to Sender...", "-",
                                        "&Call back Sender", "Add Contact to Phonebook"}),
              page);
}

TEST_F(SmsPagesTest, TheLinkMenusCommandsDialCopyAndAdd)
{
    // One link, three forms: dialing takes the bare digits 2065550123, copying keeps the text as
    // written, and the contact dialog shows 206-555-0123.
    Inbox()->SetLink("(206) 555-0123");
    Inbox()->SendMessage(WM_COMMAND, ID_SMS_LINK_DIAL, 0);
    EXPECT_EQ((std::vector<std::string>{"2065550123"}), host.dialed);

    Inbox()->SendMessage(WM_COMMAND, ID_SMS_LINK_COPY, 0);
    ASSERT_TRUE(OpenClipboard(NULL));
    // The handle belongs to the clipboard, so it is locked, copied and unlocked but not freed, and
    // the copy is made before the clipboard is closed.
    HANDLE data = GetClipboardData(CF_TEXT);
    std::string copied = data ? (const char*)GlobalLock(data) : "";
    if (data)
        GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ("(206) 555-0123", copied);

    std::string texts;
    // The command below does not return while the dialog is up, so the watcher reads its texts and
    // cancels it, which leaves the phone book as it was.
    std::thread watcher([&] {
        HWND dialog = uitest::WaitForOwnWindow("Add to Contacts", "#32770");
        if (!dialog)
            return;
        texts = uitest::StaticTexts(dialog);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Inbox()->SendMessage(WM_COMMAND, ID_SMS_LINK_ADD, 0);
    watcher.join();
    EXPECT_NE(std::string::npos, texts.find("206-555-0123")) << texts;
}

TEST_F(SmsPagesTest, TheSenderGoesToThePhoneBookAsNumberOrAddress)
{
    // Row 1 is message 2, whose call-back number wins over its sender 5550001. Row 0 is message 4,
    // which has none, so its sender 5550002 is shown as 555-0002.
    const struct {
        int row;
        bool email;
        const char* shown;
    } cases[] = {
        {1, false, "206-555-0123"},      // the call-back number first
        {2, true, "ann@corvane.com"},    // an e-mail sender, in e-mail mode
        {0, false, "555-0002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Click(Inbox(), IDC_SMS_INBOX_LIST, c.row);
        std::string caption = c.email ? Loaded(IDS_PB_ADD_EMAIL) : std::string("Add to Contacts");
        bool busy = false;
        std::string texts;
        std::thread watcher([&] {
            HWND dialog = uitest::WaitForOwnWindow(caption.c_str(), "#32770");
            if (!dialog)
                return;
            // Read while the dialog is still up, for the flag has to be down again once the
            // command returns.
            busy = Inbox()->IsBusy() != FALSE;
            texts = uitest::StaticTexts(dialog);
            if (c.email)
                uitest::Photograph("sms-add-sender-email", dialog);
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        manager->SendMessage(WM_COMMAND, ID_SMS_ADD_CONTACT, 0);
        watcher.join();
        EXPECT_TRUE(busy) << "busy while the dialog runs";
        EXPECT_NE(std::string::npos, texts.find(c.shown)) << texts;
        EXPECT_FALSE(Inbox()->IsBusy());
    }
}

TEST_F(SmsPagesTest, TheOutboxPreviewsStatesAndOpensAMessageForEditing)
{
    AddSent(11, CSMSMessage::kSendFailed, {{"5550001", CSMSMessage::kDelivered}, {"5550002", CSMSMessage::kSendFailed}},
            "partly there");
    AddSent(12, CSMSMessage::kSavedUnsent, {{"5550003", CSMSMessage::kSavedUnsent}}, "draft");
    // Its identifier is also a recipient's of message 11: a row is its own
    // message's.
    AddSent(101, CSMSMessage::kSent, {{"5550004", CSMSMessage::kSent}}, "own row");
    // Gives 5, 6 and 7 March in the order of adding, so the last one added, 101, comes first in
    // the list.
    for (int i = 0; i < 3; ++i)
        g_pAppData->m_pOutbox->GetAt(i)->m_timeModified = CTime(2026, 3, 5 + i, 9, 0, 0);
    CPropertyPage* page = Outbox();
    EXPECT_EQ((std::vector<DWORD>{101, 12, 11}), Rows(page, IDC_SMS_OUTBOX_LIST));
    // The failed message 11 counts as unsent along with the saved draft 12.
    EXPECT_EQ("3 message(s), 2 unsent", Text(page, IDC_SMS_STATUS));
    EXPECT_NE(std::string::npos, Preview(page).find("own row"));
    Click(page, IDC_SMS_OUTBOX_LIST, 2);
    std::string preview = Preview(page);
    // AddSent sets neither cause nor error, so the failure text shows zeros for both.
    EXPECT_NE(std::string::npos, preview.find("5550002 (* Network Error   (0, 0))")) << preview;
    EXPECT_NE(std::string::npos, preview.find("Delivered")) << preview;
    EXPECT_TRUE(uitest::Photograph("sms-manager-outbox-states", manager->GetSafeHwnd()));

    page->SendMessage(IDC_SMS_OUTBOX_LIST, (WPARAM)CSortListCtrl::kNotifyDoubleClick, 2);
    Pump();
    ASSERT_EQ(1, manager->GetComposeCount());
    EXPECT_EQ(11u, manager->GetComposeAt(0)->GetMessageId()) << "a failed message keeps its identifier";
    manager->RemoveCompose(manager->GetComposeAt(0));

    Answer(IDYES, [&] { page->SendMessage(WM_COMMAND, ID_SMS_DELETE_ALL, 0); });
    EXPECT_TRUE(Rows(page, IDC_SMS_OUTBOX_LIST).empty());
    EXPECT_EQ("", Preview(page));
    EXPECT_EQ("0 message(s), 0 unsent", Text(page, IDC_SMS_STATUS));
}

// Open returns with the dialog still up, so the tests work its controls from the same thread.
// Listed shows what the dialog holds, while Slot reads the message of the compose window, which
// takes on the dialog's changes with OK and not with Cancel.
class RecipientsTest : public SmsPagesTest {
protected:
    // A compose window on a failed Outbox message with one recipient, and
    // its Add SMS Recipients dialog.
    HWND Open()
    {
        CSMSMessage* stored = AddSent(21, CSMSMessage::kSendFailed, {{"5550009", CSMSMessage::kSendFailed}}, "hi");
        // A value to recognize later: it shows whether the old recipient keeps its details when
        // the dialog rewrites the slots.
        stored->m_Recipients[0].m_nCause = 4;
        manager->OpenComposeForEdit(stored);
        compose = manager->GetComposeAt(0);
        Press(compose->GetSafeHwnd(), IDC_SMS_TO_BUTTON);
        HWND dialog = uitest::WaitForOwnWindow("Add SMS Recipients", "#32770");
        // A fatal assertion cannot stand in a function that returns a value, so each test checks
        // the returned handle itself.
        EXPECT_FALSE(compose->IsWindowEnabled()) << "the compose window waits for the dialog";
        return dialog;
    }
    static void Add(HWND dialog, const char* address)
    {
        SetDlgItemTextA(dialog, IDC_RCP_ADDRESS, address);
        uitest::ClickButton(dialog, IDC_RCP_ADD);
        Drain();
    }
    static std::vector<std::string> Listed(HWND dialog)
    {
        std::vector<std::string> rows;
        HWND list = GetDlgItem(dialog, IDC_RCP_LIST);
        char text[64];
        for (int row = 0; row < ListView_GetItemCount(list); ++row) {
            ListView_GetItemText(list, row, 0, text, sizeof text);
            rows.push_back(text);
        }
        return rows;
    }
    // The cast is there only to index the recipients; the result is const again, so a test cannot
    // change the slot through it.
    const SMSRecipient& Slot(int i) { return const_cast<CSMSMessage*>(compose->GetMessage())->m_Recipients[i]; }

    CDlgSMSOut* compose = NULL;
};

TEST_F(RecipientsTest, AddedAddressesComeFirstAndTheOldKeepTheirState)
{
    HWND dialog = Open();
    ASSERT_TRUE(dialog);
    Add(dialog, "(555) 123-4567");
    Add(dialog, "ann@corvane.com");
    std::string refused = Answer(IDOK, [&] {
        // Differs from the listed address in case alone and is still refused as a duplicate.
        SetDlgItemTextA(dialog, IDC_RCP_ADDRESS, "ANN@corvane.com");
        uitest::ClickButton(dialog, IDC_RCP_ADD);
    });
    EXPECT_EQ("The address already exists", refused);
    // Each new address goes in at the top, so the last one added is first and the original is
    // last. The number keeps its typed form until OK.
    EXPECT_EQ((std::vector<std::string>{"ann@corvane.com", "(555) 123-4567", "5550009"}), Listed(dialog));
    EXPECT_TRUE(uitest::Photograph("sms-add-recipients", dialog));

    Press(dialog, IDOK);
    EXPECT_TRUE(compose->IsWindowEnabled());
    EXPECT_EQ("ann@corvane.com", std::string((LPCSTR)Slot(0).m_strAddress));
    EXPECT_EQ("5551234567", std::string((LPCSTR)Slot(1).m_strAddress)) << "digits only on OK";
    EXPECT_EQ((DWORD)CSMSMessage::kNotSent, Slot(1).m_nStatus);
    EXPECT_EQ("5550009", std::string((LPCSTR)Slot(2).m_strAddress));
    // The old recipient moved from slot 0 to slot 2 and took its status, cause 4 and identifier
    // 100 along, while the new number starts as not sent.
    EXPECT_EQ((DWORD)CSMSMessage::kSendFailed, Slot(2).m_nStatus);
    EXPECT_EQ(4u, Slot(2).m_nCause);
    EXPECT_EQ(100u, Slot(2).m_nMsgId);
    EXPECT_EQ("ann@corvane.com; 5551234567; 5550009", Text(compose, IDC_SMS_TO));
    manager->RemoveCompose(compose);
}

TEST_F(RecipientsTest, TenAtMostNumberRowsOnlyAndCancelChangesNothing)
{
    HWND dialog = Open();
    ASSERT_TRUE(dialog);
    // Nine more with the one already there make ten, the most that are allowed.
    for (int i = 1; i <= 9; ++i)
        Add(dialog, ("555000" + std::to_string(i) + "0").c_str());
    EXPECT_EQ(10u, Listed(dialog).size());
    std::string refused = Answer(IDOK, [&] {
        SetDlgItemTextA(dialog, IDC_RCP_ADDRESS, "5551111");
        uitest::ClickButton(dialog, IDC_RCP_ADD);
    });
    EXPECT_EQ("Sorry, you cannot have more than 10 recipients", refused);
    EXPECT_EQ(10u, Listed(dialog).size());

    // Remove the top row; then a contact row adds nothing, its number row
    // adds the number.
    HWND list = GetDlgItem(dialog, IDC_RCP_LIST);
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The selection mark is kept apart from the selected state, so both are set, as a click would
    // do.
    ListView_SetSelectionMark(list, 0);
    Press(dialog, IDC_RCP_REMOVE);
    EXPECT_EQ(9u, Listed(dialog).size());
    HWND tree = GetDlgItem(dialog, IDC_RCP_TREE);
    TVINSERTSTRUCTA insert = {};
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    // The tree holds a contact as a parent row and its numbers as children; this pair is put in by
    // hand, so the test needs no phone book entry.
    insert.item.pszText = (LPSTR) "Lee, Ann";
    HTREEITEM contact = TreeView_InsertItem(tree, &insert);
    insert.hParent = contact;
    insert.item.pszText = (LPSTR) "Mobile: 5557778888";
    HTREEITEM number = TreeView_InsertItem(tree, &insert);
    // Gives the tree the focus, as it has when a user picks a row there, before Add is pressed.
    SetFocus(tree);
    TreeView_SelectItem(tree, contact);
    Press(dialog, IDC_RCP_ADD);
    EXPECT_EQ(9u, Listed(dialog).size());
    TreeView_SelectItem(tree, number);
    Press(dialog, IDC_RCP_ADD);
    ASSERT_EQ(10u, Listed(dialog).size());
    // Only the number is taken from "Mobile: 5557778888", and it goes to the top like a typed one.
    EXPECT_EQ("5557778888", Listed(dialog)[0]);

    Press(dialog, IDCANCEL);
    EXPECT_TRUE(compose->IsWindowEnabled());
    EXPECT_EQ("5550009", std::string((LPCSTR)Slot(0).m_strAddress));
    // None of the added numbers reached the compose window, so its second slot is still free.
    EXPECT_FALSE(Slot(1).IsInUse());
    manager->RemoveCompose(compose);
}

TEST_F(SmsPagesTest, AResendGoesToTheFailedOnlyUnlessAllAreChosen)
{
    const struct {
        bool all;
        bool toDelivered;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.all ? "all" : "failed only");
        // The record of sent messages grows through both rounds; cutting it at this length leaves
        // what the present round sent.
        size_t before = Sent().size();
        // The second round uses identifier 31 again, and this puts the recipients back to one
        // delivered and one failed before it starts.
        CSMSMessage* stored = AddSent(31, CSMSMessage::kSendFailed,
                                      {{"5550001", CSMSMessage::kDelivered}, {"5550002", CSMSMessage::kSendFailed}},
                                      "again");
        manager->OpenComposeForEdit(stored);
        CDlgSMSOut* compose = manager->GetComposeAt(0);
        uitest::ClickButton(compose->GetSafeHwnd(), ID_SMS_SEND);
        HWND warning = uitest::WaitForOwnWindow(CUtility::GetAppTitle(), "#32770");
        ASSERT_TRUE(warning);
        // Failed only is chosen from the start, so the first round just confirms and the second
        // has to pick all.
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(warning, IDC_RESEND_FAILED));
        if (!c.all)
            EXPECT_TRUE(uitest::Photograph("sms-resend-warning", warning));
        else
            Press(warning, IDC_RESEND_ALL);
        uitest::ClickButton(warning, IDOK);
        // The compose window goes away by itself after the send, so its absence tells that the
        // record can be read. The wait ends after 10 seconds.
        ASSERT_TRUE(uitest::WaitUntil([&] { return manager->GetComposeCount() == 0; }, 10000));
        std::string sent = Sent().substr(before);
        EXPECT_NE(std::string::npos, sent.find("to=5550002")) << sent;
        EXPECT_EQ(c.toDelivered, sent.find("to=5550001") != std::string::npos) << sent;
    }
}

}  // namespace
