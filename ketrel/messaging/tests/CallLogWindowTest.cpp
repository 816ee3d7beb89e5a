// The Call Log window on a "cl.dat" written for each test: filters, sort,
// menu states, dialling, missed-call view, delete, and the saved text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessagingTestEnv.h"
#include "MessagingWindowsHost.h"
#include "UiTest.h"
#include "BoxWatcher.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "messaging/CallLogExport.h"
#include "messaging/CallLogFilter.h"
#include "messaging/DataFile.h"
#include "messaging/DlgCallLog.h"
#include "messaging/LogItem.h"
#include "resource.h"
#include "messaging/LogList.h"

namespace {

struct Entry {
    LONG type, direction;
    const char *from, *to, *name;
    time_t start;
};

// The caller owns the returned item. Calls are marked connected and last 60 seconds, since the
// tests vary only the fields in Entry.
CLogItem* Item(const Entry& entry)
{
    CLogItem* item = new CLogItem;
    item->m_nCallType = entry.type;
    item->m_nDirection = entry.direction;
    item->m_bConnected = 1;
    item->m_timeStart = CTime(entry.start);
    item->m_timeEnd = CTime(entry.start + 60);
    item->m_strFrom = entry.from;
    item->m_strTo = entry.to;
    item->m_strName = entry.name;
    return item;
}

const LONG V = CLogItem::kVoice, D = CLogItem::kDataDialUp, F = CLogItem::kFax;
const LONG In = CLogItem::kIncoming, Out = CLogItem::kOutgoing, Miss = CLogItem::kMissed;

// Newest first, as the log keeps them.
const std::vector<Entry> kLog = {
    {V, Miss, "4165550100", "Here (4165550199)", "Smith, Ann", 1700003000},
    {V, Out, "Here (4165550199)", "4165550111", "=HYPERLINK(\"x\")", 1700002000},
    {D, Out, "Here (4165550199)", "#777", "ZJ 1X", 1700001500},
    {V, In, "4165550122", "Here (4165550199)", "Bob \"B\" Jones", 1700001000},
    {V, Miss, "Private", "Here (4165550199)", "", 1700000500},
    {F, In, "4165550133", "Here (4165550199)", "Fax line", 1700000000},
};

// Each test sets preferences or rewrites the log first, then calls Open, then drives the window by
// messages and reads back its list, its menu, the preferences or the recording host.
class CallLogWindowTest : public MessagingTest {
protected:
    void SetUp() override
    {
        MessagingTest::SetUp();
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        pri.m_bVoice = 1;
        pri.m_bPhoneBook = 1;
        pri.m_bFax = 1;
        pri.m_bCallTimers = 1;
        // The low three bits switch the filters on. The higher bits are set too, so that a test
        // can see whether saving keeps them.
        g_pAppData->m_prefs.m_global.m_nCallLogFilter = 0xFF;
        g_pAppData->m_prefs.m_global.m_nCallLogTypeFilter = 0xFF;
        WriteLog(kLog);
    }
    void TearDown() override
    {
        // Destroying the window writes its filters to the preferences, so it goes before the base
        // class takes its environment down. Some tests have closed it already.
        if (dlg.GetSafeHwnd())
            dlg.DestroyWindow();
        MessagingTest::TearDown();
    }

    // Goes through the real file and Load, so the window shows entries that were written and read
    // back. The items built here serve the writing only and are deleted afterwards.
    void WriteLog(const std::vector<Entry>& entries)
    {
        CObArray items;
        for (const Entry& entry : entries)
            items.Add(Item(entry));
        CDataFile file("cl.dat");
        ASSERT_TRUE(file.SaveArchive([&](CArchive& ar) { CDataFile::WriteRecords(ar, items); }));
        for (INT_PTR i = 0; i < items.GetSize(); ++i)
            delete items[i];
        ASSERT_TRUE(g_pAppData->m_callLog->Load());
    }

    // Not part of SetUp, because the window reads preferences and log when it opens and tests
    // change them beforehand.
    void Open()
    {
        ASSERT_TRUE(dlg.Create(CDlgCallLog::IDD, CWnd::GetDesktopWindow()));
        dlg.ShowWindow(SW_SHOW);
    }

    // Texts in screen order. The columns are 0 direction, 1 from, 2 to, 3 date and time, 4 name
    // and 5 type.
    std::vector<std::string> Column(int nColumn)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < dlg.m_list.GetItemCount(); ++i)
            texts.push_back((LPCSTR)dlg.m_list.GetItemText(i, nColumn));
        return texts;
    }

    // SendMessage returns after the handler has run, so the result can be checked on the next
    // line.
    void Command(UINT nId) { dlg.SendMessage(WM_COMMAND, nId); }
    UINT MenuState(UINT nId) { return dlg.GetMenu()->GetMenuState(nId, MF_BYCOMMAND); }
    // A missing item has the state -1, with every bit set, and so counts as greyed too. Where
    // removal matters, compare MenuState with -1 instead.
    bool Greyed(UINT nId) { return (MenuState(nId) & MF_GRAYED) != 0; }

    // Sets the selection mark as well as the row's state; FilterCommandsRefillAndRemember reads
    // the mark back.
    void Select(int nRow)
    {
        dlg.m_list.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        dlg.m_list.SetSelectionMark(nRow);
    }
    // Finds the first match, or -1. In kLog only the call from "Private" has an empty name, so ""
    // finds that row.
    int RowOf(const char* name)
    {
        std::vector<std::string> names = Column(4);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return (int)i;
        return -1;
    }

    // Declared before the window, so it is destroyed after it.
    RecordingMessagingHost host;
    CDlgCallLog dlg;
};

TEST(CallLogFilter, PassesByKindAndDirection)
{
    // Kind bits are 1 voice, 2 data, 4 fax; direction bits are 1 incoming, 2 outgoing, 4 missed.
    // Kinds 0x5 therefore hide a data call. Type 9 and direction 3 belong to no bit and stay
    // hidden even with both masks at 0x7.
    struct Case {
        DWORD kinds, directions;
        LONG type, direction;
        bool shown;
    } cases[] = {
        {0x7, 0x7, V, In, true},     {0x7, 0x7, CLogItem::kDataModem, Out, true}, {0x7, 0x7, 9, In, false},
        {0x7, 0x7, V, 3, false},     {0x6, 0x7, V, In, false},                    {0x5, 0x7, D, In, false},
        {0x3, 0x7, F, In, false},    {0x7, 0x6, V, In, false},                    {0x7, 0x3, V, Miss, false},
        {0x7, 0x4, V, Miss, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kinds << "/" << c.directions << " type " << c.type << " dir "
                                        << c.direction);
        CCallLogFilter filter;
        filter.FromMasks(c.kinds, c.directions);
        std::unique_ptr<CLogItem> item(Item({c.type, c.direction, "1", "2", "", 0}));
        EXPECT_EQ(c.shown, filter.Passes(*item) != FALSE);
    }
}

TEST(CallLogFilter, MasksKeepTheirOtherBits)
{
    CCallLogFilter filter;
    // 0xF5 has voice and fax on, and the toggle adds data, giving 7 in the low bits. ToMasks
    // replaces only those bits: 0xF0 becomes 0xF7, and 0xFF with outgoing alone becomes 0xFA.
    filter.FromMasks(0xF5, 0x02);
    DWORD kinds = 0xF0, directions = 0xFF;
    filter.Toggle(CCallLogFilter::kData);
    filter.ToMasks(kinds, directions);
    EXPECT_EQ(0xF7u, kinds);
    EXPECT_EQ(0xFAu, directions);
}

TEST(CallLogFilter, UsableNumbers)
{
    // The number is the other side's: To for an outgoing call, From for an incoming or missed one.
    // NumberOf still returns "Private" or a data call's "#777"; HasUsableNumber is what rejects
    // them. An unknown direction gives an empty text.
    struct Case {
        Entry entry;
        const char* number;
        bool usable;
    } cases[] = {
        {{V, Out, "Here", "4165550111", "", 0}, "4165550111", true},
        {{V, Out, "Here", "", "", 0}, "", false},
        {{V, Miss, "Private", "Here", "", 0}, "Private", false},
        {{V, In, "x1", "Here", "", 0}, "x1", true},
        {{D, Out, "Here", "#777", "", 0}, "#777", false},
        {{V, 3, "1", "2", "", 0}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.from + std::string("->") + c.entry.to);
        std::unique_ptr<CLogItem> item(Item(c.entry));
        EXPECT_STREQ(c.number, CCallLogFilter::NumberOf(*item));
        EXPECT_EQ(c.usable, CCallLogFilter::HasUsableNumber(*item) != FALSE);
    }
}

TEST(CallLogExport, FieldsReadBackAsTheyWere)
{
    // Quotes are added for the separator in use, a quote mark or a line break, and inner quotes
    // are doubled. In a name, a leading =, @, + or - gets an apostrophe so that a spreadsheet does
    // not run it as a formula; plain signed numbers such as -5 are left alone, as are fields that
    // are not names.
    struct Case {
        const char* text;
        char separator;
        bool name;
        const char* written;
    } cases[] = {
        {"Smith, Ann", ',', true, "\"Smith, Ann\""},
        {"Smith, Ann", '\t', true, "Smith, Ann"},
        {"Bob \"B\" Jones", ',', true, "\"Bob \"\"B\"\" Jones\""},
        {"two\r\nlines", '\t', true, "\"two\r\nlines\""},
        {"a\tb", '\t', false, "\"a\tb\""},
        {"=SUM(A1)", ',', true, "'=SUM(A1)"},
        {"@cmd", ',', true, "'@cmd"},
        {"+x", ',', true, "'+x"},
        {"-x", ',', true, "'-x"},
        {"+14165550100", ',', true, "+14165550100"},
        {"-5", ',', true, "-5"},
        {"=1+1", ',', false, "=1+1"},
        {"", ',', true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(c.written, CCallLogExport::Field(c.text, c.separator, c.name));
    }
}

TEST(CallLogExport, SeparatorByExtension)
{
    // Only the extension of the last path part counts, in either case: ".txt" gives tabs and
    // everything else tried here gives commas, even under a folder called "a.txt".
    EXPECT_EQ('\t', CCallLogExport::SeparatorFor("C:\\a\\calls.txt"));
    EXPECT_EQ('\t', CCallLogExport::SeparatorFor("C:\\a\\calls.TXT"));
    EXPECT_EQ(',', CCallLogExport::SeparatorFor("C:\\a\\calls.CSV"));
    EXPECT_EQ(',', CCallLogExport::SeparatorFor("C:\\a\\calls.log"));
    EXPECT_EQ(',', CCallLogExport::SeparatorFor("C:\\a.txt\\calls"));
}

TEST_F(CallLogWindowTest, ShowsTheLogNewestFirstAndPhotographs)
{
    // Kept oldest first: the window's own order shows.
    WriteLog(std::vector<Entry>(kLog.rbegin(), kLog.rend()));
    Open();
    EXPECT_EQ(6, dlg.m_list.GetItemCount());
    std::vector<std::string> expected = {"Smith, Ann", "=HYPERLINK(\"x\")", "ZJ 1X", "Bob \"B\" Jones", "", "Fax line"};
    EXPECT_EQ(expected, Column(4));
    EXPECT_EQ("  Missed", Column(0)[0]);
    EXPECT_EQ("Voice", Column(5)[0]);
    EXPECT_EQ("Data", Column(5)[2]);
    EXPECT_EQ("Fax", Column(5)[5]);
    // Month-day hour:minute:second of the local time.
    SYSTEMTIME start;
    // The expected stamp is computed at run time because local time depends on the machine's time
    // zone.
    CTime(1700003000).GetAsSystemTime(start);
    char stamp[32];
    snprintf(stamp, sizeof stamp, "%.2i-%.2i %.2i:%.2i:%.2i", start.wMonth, start.wDay, start.wHour, start.wMinute,
             start.wSecond);
    EXPECT_EQ(stamp, Column(3)[0]);
    EXPECT_TRUE(uitest::Photograph("call-log", dlg.GetSafeHwnd()));
}

TEST_F(CallLogWindowTest, AutoHyphenationFormatsTheOtherSideOnly)
{
    g_pAppData->m_prefs.m_user.m_nAutoHyphenation = 1;
    Open();
    // Bob's call came in, so the other side is in From and is formatted, while To is this phone
    // and stays as stored. The outgoing call below has the columns the other way round.
    int row = RowOf("Bob \"B\" Jones");
    EXPECT_EQ((LPCSTR)CUtility::FormatPhoneNumber("4165550122"), Column(1)[row]);
    // Guards the check above, which would also pass if the formatter returned the digits
    // unchanged.
    EXPECT_NE("4165550122", Column(1)[row]);
    EXPECT_EQ("Here (4165550199)", Column(2)[row]);
    row = RowOf("=HYPERLINK(\"x\")");
    EXPECT_EQ("Here (4165550199)", Column(1)[row]);
    EXPECT_EQ((LPCSTR)CUtility::FormatPhoneNumber("4165550111"), Column(2)[row]);
}

TEST_F(CallLogWindowTest, FilterCommandsRefillAndRemember)
{
    Open();
    // Without data and fax, the four voice calls of the six entries remain. Turning incoming and
    // outgoing off as well leaves the two missed ones.
    Command(ID_CALLLOG_DATA);
    Command(ID_CALLLOG_FAX);
    EXPECT_EQ(4, dlg.m_list.GetItemCount());
    EXPECT_TRUE(MenuState(ID_CALLLOG_VOICE) & MF_CHECKED);
    EXPECT_FALSE(MenuState(ID_CALLLOG_DATA) & MF_CHECKED);
    Command(ID_CALLLOG_INCOMING);
    Command(ID_CALLLOG_OUTGOING);
    EXPECT_EQ(2, dlg.m_list.GetItemCount());
    Command(ID_CALLLOG_ALL_TYPES);
    Command(ID_CALLLOG_ALL_DIRECTIONS);
    EXPECT_EQ(6, dlg.m_list.GetItemCount());
    // Nothing to turn on: the list is not filled again, so a row chosen
    // stays chosen.
    Select(2);
    Command(ID_CALLLOG_ALL_DIRECTIONS);
    EXPECT_EQ(2, dlg.m_list.GetSelectionMark());

    // Turns missed off, which is bit 4: the saved direction mask goes from 0xFF to 0xFB. The kinds
    // are all on again, so theirs is still 0xFF.
    Command(ID_CALLLOG_MISSED);
    dlg.DestroyWindow();
    EXPECT_EQ(0xFF, g_pAppData->m_prefs.m_global.m_nCallLogFilter);
    EXPECT_EQ(0xFB, g_pAppData->m_prefs.m_global.m_nCallLogTypeFilter);
}

TEST_F(CallLogWindowTest, EveryFilterOffSavesTheNoticeAndTitlesOnly)
{
    // With no kind switched on the list is empty, and Delete All is greyed with it.
    g_pAppData->m_prefs.m_global.m_nCallLogFilter = 0;
    Open();
    EXPECT_EQ(0, dlg.m_list.GetItemCount());
    EXPECT_TRUE(Greyed(ID_CALLLOG_DELETE_ALL));
    ASSERT_TRUE(dlg.ExportTo((folder + "calls.CSV").c_str()));
    EXPECT_EQ("*** The following is not intended for billing purposes ***\r\n\r\n"
              "Direction,From,To,Date/Time,Name,Type\r\n",
              Read("calls.CSV"));
    DeleteFileA((folder + "calls.CSV").c_str());
}

TEST_F(CallLogWindowTest, SavedTextFollowsTheScreenAndKeepsFieldsWhole)
{
    Open();
    Command(ID_CALLLOG_DATA);
    Command(ID_CALLLOG_FAX);
    // Sorted by name on screen first, since the saved rows are expected in the order the list
    // shows.
    dlg.m_list.SortByColumn(4, 0);
    for (const char* name : {"calls.csv", "calls.txt"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(dlg.ExportTo((folder + name).c_str()));
        std::string text = Read(name);
        DeleteFileA((folder + name).c_str());
        std::string sep = std::string(name).find(".txt") != std::string::npos ? "\t" : ",";
        std::vector<std::string> lines;
        // Only text ended by CR LF is collected, so a last row without its line end would make the
        // count fall short.
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        // The notice, an empty line, the titles and four voice calls make seven; the calls start
        // at index 3.
        ASSERT_EQ(7u, lines.size());
        EXPECT_EQ("", lines[1]);
        // By name: the empty name, then the others as their texts sort.
        EXPECT_EQ(0u, lines[3].find("  Missed" + sep + "Private"));
        // Both rules meet in this name: the apostrophe goes in front of the equals sign, then the
        // inner quotes make the whole field quoted, even with tabs.
        EXPECT_NE(std::string::npos, lines[4].find(sep + "\"'=HYPERLINK(\"\"x\"\")\"" + sep));
        EXPECT_NE(std::string::npos, lines[5].find("\"Bob \"\"B\"\" Jones\""));
        std::string ann = sep == "," ? "\"Smith, Ann\"" : "Smith, Ann";
        EXPECT_NE(std::string::npos, lines[6].find(sep + ann + sep + "Voice"));
    }
}

TEST_F(CallLogWindowTest, AFileThatCannotBeMadeIsReported)
{
    Open();
    // The watcher must exist before ExportTo is called, because the message box holds that call
    // until it is answered.
    uitest::BoxWatcher box("Call Log...");
    EXPECT_FALSE(dlg.ExportTo((folder + "no such folder\\calls.txt").c_str()));
    ASSERT_TRUE(box.Wait());
    EXPECT_NE(std::string::npos, box.Box().text.find("Error in creating log file."));
}

TEST_F(CallLogWindowTest, NumberCommandsNeedAVoiceCallWithANumber)
{
    Open();
    EXPECT_TRUE(Greyed(ID_CALLLOG_DELETE));
    EXPECT_TRUE(Greyed(ID_CALLLOG_DIAL));
    struct Case {
        const char* name;
        bool usable;
    } cases[] = {{"Smith, Ann", true}, {"=HYPERLINK(\"x\")", true}, {"ZJ 1X", false}, {"", false}, {"Fax line", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(RowOf(c.name));
        // No menu is really opened here, so the message Windows sends before showing a popup is
        // sent by hand; the window sets the item states in answer to it.
        dlg.SendMessage(WM_INITMENUPOPUP, (WPARAM)dlg.GetMenu()->GetSubMenu(1)->GetSafeHmenu(), 1);
        // Delete needs just a chosen row, so it is available for data and fax calls too, unlike
        // the three number commands.
        EXPECT_FALSE(Greyed(ID_CALLLOG_DELETE));
        for (UINT id : {ID_CALLLOG_DIAL, ID_CALLLOG_COPY_NUMBER, ID_CALLLOG_ADD_NUMBER})
            EXPECT_EQ(!c.usable, Greyed(id)) << id;
    }
}

TEST_F(CallLogWindowTest, DialsBySelectionEnterAndDoubleClick)
{
    Open();
    Select(RowOf("Smith, Ann"));
    Command(ID_CALLLOG_DIAL);
    Select(RowOf("=HYPERLINK(\"x\")"));
    // The tests run no message loop for this key, so it is handed to PreTranslateMessage directly.
    // TRUE means the window has used it up.
    MSG enter = {dlg.m_list.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(dlg.PreTranslateMessage(&enter));
    // Neither a data call nor a caller that sent no number is dialled.
    for (const char* name : {"ZJ 1X", ""}) {
        Select(RowOf(name));
        Command(ID_CALLLOG_DIAL);
        // Enter is used up even when there is nothing to dial.
        EXPECT_TRUE(dlg.PreTranslateMessage(&enter));
    }
    // The host records number and name joined by a bar. Two entries show that the data call and
    // "Private" added nothing, whether by command or by Enter.
    std::vector<std::string> expected = {"4165550100|Smith, Ann", "4165550111|=HYPERLINK(\"x\")"};
    EXPECT_EQ(expected, host.dialled);

    // A double click reaches the window as the list's report, then Dial.
    Select(RowOf("Bob \"B\" Jones"));
    dlg.SendMessage(IDC_CALL_LOG_LIST, (WPARAM)CSortListCtrl::kNotifyDoubleClick, 0);
    // The dialling may follow after SendMessage has returned, so the test waits for the third
    // entry instead of reading it at once.
    uitest::WaitUntil([&] { return host.dialled.size() == 3; });
    EXPECT_EQ("4165550122|Bob \"B\" Jones", host.dialled.back());
}

TEST_F(CallLogWindowTest, WithoutVoiceNothingDialsAndTheItemsAreGone)
{
    // Set before Open, because the menu is trimmed to the preferences as the window is created.
    g_pAppData->m_prefs.m_pri.m_bVoice = 0;
    g_pAppData->m_prefs.m_pri.m_bFax = 0;
    Open();
    // Checks for -1, not for grey: these items must have been removed from the menu.
    for (UINT id : {ID_CALLLOG_DIAL, ID_CALLLOG_COPY_NUMBER, ID_CALLLOG_ADD_NUMBER, ID_CALLLOG_VOICE, ID_CALLLOG_FAX})
        EXPECT_EQ((UINT)-1, MenuState(id)) << id;
    EXPECT_NE((UINT)-1, MenuState(ID_CALLLOG_SAVE_AS));
    // No separator is left first in the File menu.
    EXPECT_EQ(ID_CALLLOG_SAVE_AS, dlg.GetMenu()->GetSubMenu(0)->GetMenuItemID(0));
    Select(RowOf("Smith, Ann"));
    // The selected call has a usable number, so only the missing voice service can stop Enter and
    // the command, which still reach the window without a menu item.
    MSG enter = {dlg.m_list.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    dlg.PreTranslateMessage(&enter);
    Command(ID_CALLLOG_DIAL);
    EXPECT_TRUE(host.dialled.empty());
}

TEST_F(CallLogWindowTest, MissedViewIsForThisOpeningOnly)
{
    g_pAppData->m_prefs.m_global.m_nCallLogFilter = 0x1FF;  // a bit of someone else's stays
    g_pAppData->m_callLog->m_nNewMissedCalls = 2;
    Open();
    // The view shows the two missed calls, yet its filter must not be saved: that would turn the
    // direction mask from 0xFF into 0xFC.
    dlg.SetMissedView(TRUE);
    EXPECT_EQ(2, dlg.m_list.GetItemCount());
    EXPECT_FALSE(MenuState(ID_CALLLOG_INCOMING) & MF_CHECKED);
    EXPECT_TRUE(uitest::Photograph("call-log-missed", dlg.GetSafeHwnd()));
    // Closing resets the count of new missed calls and tells the host once.
    dlg.SendMessage(WM_CLOSE);
    EXPECT_EQ(0, g_pAppData->m_callLog->m_nNewMissedCalls);
    EXPECT_EQ(1, host.missedCleared);
    EXPECT_EQ(nullptr, dlg.GetSafeHwnd());
    EXPECT_EQ(0x1FF, g_pAppData->m_prefs.m_global.m_nCallLogFilter);
    EXPECT_EQ(0xFF, g_pAppData->m_prefs.m_global.m_nCallLogTypeFilter);
}

TEST_F(CallLogWindowTest, DeletesOneOrAllAndSavesOnClose)
{
    Open();
    Select(RowOf("ZJ 1X"));
    Command(ID_CALLLOG_DELETE);
    EXPECT_EQ(5, dlg.m_list.GetItemCount());
    EXPECT_EQ(-1, RowOf("ZJ 1X"));
    {
        uitest::BoxWatcher box("Call Log...", IDNO);
        // Posted, not sent: SendMessage would not return until the box was answered, and the test
        // has to reach Wait.
        dlg.PostMessage(WM_COMMAND, ID_CALLLOG_DELETE_ALL);
        ASSERT_TRUE(box.Wait());
        EXPECT_NE(std::string::npos, box.Box().text.find("delete all logs?"));
    }
    // Answering No leaves the five remaining rows alone.
    EXPECT_EQ(5, dlg.m_list.GetItemCount());
    {
        uitest::BoxWatcher box("Call Log...", IDYES);
        dlg.PostMessage(WM_COMMAND, ID_CALLLOG_DELETE_ALL);
        ASSERT_TRUE(box.Wait());
    }
    // The box is answered before the handler has emptied the list, so the rows are waited for.
    uitest::WaitUntil([&] { return dlg.m_list.GetItemCount() == 0; });
    EXPECT_EQ(0, dlg.m_list.GetItemCount());
    dlg.SendMessage(WM_CLOSE);
    // Loading again replaces what is in memory with the file, which shows that closing saved the
    // deletion.
    ASSERT_TRUE(g_pAppData->m_callLog->Load());
    EXPECT_EQ(0, g_pAppData->m_callLog->GetCount());
}

TEST_F(CallLogWindowTest, RefreshesWhenTheLogChanges)
{
    Open();
    WriteLog({kLog[0], kLog[1]});
    // The log was replaced behind the open window; this message makes it fill its list again, now
    // with two rows.
    dlg.SendMessage(WM_USER + 97);
    EXPECT_EQ(2, dlg.m_list.GetItemCount());
}

}  // namespace
