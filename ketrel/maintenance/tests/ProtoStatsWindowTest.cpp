// The Protocol Statistics window under Wine with the simulated modem: each
// page read, shown and photographed, Reset on each page, the session's
// state deciding whether the modem is read, sorting, and closing while the
// pacing thread runs.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <commctrl.h>

#include <atomic>
#include <functional>

#include "DlgProtoStats.h"
#include "ProtoStatsTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "mainwnd/DlgKetrel.h"

namespace {

// Drives the real statistics window against the simulated modem and checks both ends: the cells
// the user sees and the calls and values the modem holds. The fixture opens the window, hands it
// to the main window object and closes it through that object again. Tests switch tabs with Show,
// let posted messages run with Drain, and wait for cells, because reads finish some time after
// they are asked for. This flag stands in for the session's state; it is atomic so that a thread
// other than the test's may read it.
std::atomic<bool> s_sessionReady{true};

BOOL TestSessionReady()
{
    return s_sessionReady;
}

// The values are the tab positions handed to GetPage and SetActivePage, so the order has to follow
// the window's tabs.
enum { kNetwork, kNetwork2, kRlp, kRlp3, kIpIcmp, kPpp, kTcp, kErrors };

class ProtoStatsWindowTest : public ProtoStatsModemTest {
protected:
    void SetUp() override
    {
        ProtoStatsModemTest::SetUp();
        // Set again for each test, since one that stops early may leave it false.
        s_sessionReady = true;
        CDlgProtoStats::s_pfnIsSessionReady = TestSessionReady;
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }

    void TearDown() override
    {
        // The window has to go first: the base deletes the main window object that Close works
        // through, and then ends the modem.
        Close();
        ProtoStatsModemTest::TearDown();
    }

    // As the main window's command opens it.
    void Open()
    {
        m_pDlg = new CDlgProtoStats;
        ASSERT_TRUE(m_pDlg->Create(CDlgProtoStats::IDD, CWnd::GetDesktopWindow()));
        // The main window object closes the dialog through this pointer, so without it Close would
        // not reach the window.
        m_pMain->m_pProtoStatsDlg = m_pDlg;
        m_pDlg->ShowWindow(SW_SHOW);
        m_hDlg = m_pDlg->GetSafeHwnd();
    }

    void Close()
    {
        // The pointer is still null if the set-up stopped before the main window object was made.
        if (m_pMain)
            m_pMain->CloseProtoStatsDlg();
        m_pDlg = nullptr;
    }

    CPPPstPage* Page(int index) { return (CPPPstPage*)m_pDlg->Sheet().GetPage(index); }

    void Show(int index)
    {
        ASSERT_TRUE(m_pDlg->Sheet().SetActivePage(index));
        ASSERT_EQ(Page(index), m_pDlg->GetActivePage());
    }

    // Lets the pages handle the messages waiting for them.
    static bool Drain()
    {
        return uitest::WaitUntil([] {
            MSG msg;
            // This only looks, for any window of this thread, and removes nothing; the handling
            // happens while WaitUntil waits. The filter is a range of message numbers, so it
            // depends on UM_PST_SHOW not being above UM_PST_RESET.
            return !PeekMessageA(&msg, NULL, CPPPstPage::UM_PST_SHOW, CPPPstPage::UM_PST_RESET, PM_NOREMOVE);
        });
    }

    // Lets the window handle its messages until the cell reads the text.
    bool WaitCell(CListCtrl& list, int row, int column, const std::string& text)
    {
        return uitest::WaitUntil([&] { return (LPCSTR)list.GetItemText(row, column) == text; }, 10000);
    }

    // The row of the list whose first cell reads the text; -1 for none.
    static int Row(CListCtrl& list, const char* label)
    {
        for (int i = 0; i < list.GetItemCount(); i++)
            if (list.GetItemText(i, 0) == label)
                return i;
        return -1;
    }

    // The cast is unchecked and holds only for the counter pages. The Network, Network 2 and
    // Errors pages are reached through their own list members instead.
    CSortListCtrl& CounterList(int page, int list) { return ((CPPPstCounterPage*)Page(page))->GetList(list); }

    CDlgProtoStats* m_pDlg = nullptr;
    HWND m_hDlg = NULL;
};

TEST_F(ProtoStatsWindowTest, EachPageReadsAndShowsItsValues)
{
    // The counters all differ, so a cell that shows its neighbour's value fails. 70000 does not
    // fit in 16 bits: cut to a WORD it would read 4464.
    Set("stat.ppp", "5,6,7");
    Set("stat.rlp", "8");
    Set("stat.rlp3", "70000");
    Set("stat.ip", "9,10");
    Set("stat.icmp", "11");
    Set("stat.tcp", "12");
    Set("stat.udp", "13,14,15");
    Set("tech.errorCount", "3");
    Set("tech.errors", "1,3,120,rlp.c");
    Open();
    CString caption;
    m_pDlg->GetWindowText(caption);
    EXPECT_STREQ("Protocol Statistics", caption);
    const char* tabs[] = {"Network", "Network 2", "RLP", "RLP3", "IP/ICMP", "PPP", "TCP/UDP", "Errors"};
    ASSERT_EQ(8, m_pDlg->Sheet().GetPageCount());
    for (int i = 0; i < 8; i++) {
        char text[32] = {0};
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        m_pDlg->Sheet().GetTabControl()->SendMessage(TCM_GETITEMA, i, (LPARAM)&item);
        EXPECT_STREQ(tabs[i], text) << i;
    }

    const struct {
        int page;
        const char* picture;
        // A function rather than a reference, so that the list is fetched after Show; a property
        // sheet creates a page's window only when the page is first shown.
        std::function<CListCtrl&()> list;
        const char* label;  // the row, or NULL for the first
        int column;
        const char* text;
    } cases[] = {
        {kNetwork, "proto-stats-network", [&]() -> CListCtrl& { return m_pDlg->m_pageNetwork.m_list; }, "Latitude",
         1, "11:52:30"},
        {kNetwork2, "proto-stats-network2", [&]() -> CListCtrl& { return m_pDlg->m_pageNetwork2.m_activeSet; },
         NULL, 1, "-4.5 dBm"},
        {kRlp, "proto-stats-rlp", [&]() -> CListCtrl& { return CounterList(kRlp, 0); }, "Rx Data Count", 1, "8"},
        {kRlp3, "proto-stats-rlp3", [&]() -> CListCtrl& { return CounterList(kRlp3, 0); }, "Rx Data Count", 1,
         "70000"},
        {kIpIcmp, "proto-stats-ipicmp", [&]() -> CListCtrl& { return CounterList(kIpIcmp, 1); }, "InHdrErrors", 1,
         "10"},
        {kPpp, "proto-stats-ppp", [&]() -> CListCtrl& { return CounterList(kPpp, 0); }, "In IPCP", 1, "7"},
        {kTcp, "proto-stats-tcpudp", [&]() -> CListCtrl& { return CounterList(kTcp, 1); }, "InErrors", 1, "15"},
        {kErrors, "proto-stats-errors", [&]() -> CListCtrl& { return m_pDlg->m_pageErrors.m_list; }, NULL, 3,
         "rlp.c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        Show(c.page);
        CListCtrl& list = c.list();
        ASSERT_TRUE(list.GetSafeHwnd());
        int row = c.label ? Row(list, c.label) : 0;
        ASSERT_NE(-1, row);
        EXPECT_TRUE(WaitCell(list, row, c.column, c.text)) << (LPCSTR)list.GetItemText(row, c.column);
        EXPECT_TRUE(uitest::Photograph(c.picture, m_hDlg));
    }
    CListCtrl& icmp = CounterList(kIpIcmp, 0);
    // The page's first list holds ICMP and its second IP, which is why the table above reads
    // InHdrErrors from list 1.
    EXPECT_STREQ("11", icmp.GetItemText(Row(icmp, "InMsgs"), 1));
    EXPECT_STREQ("", m_pDlg->m_pageErrors.m_list.GetItemText(3, 0)) << "three entries, three rows";
}

// A tab switch posts the page its read and show before anything else runs.
TEST_F(ProtoStatsWindowTest, ATabSwitchReadsAtOnceAndAClosedSessionIsNotRead)
{
    Open();
    Show(kPpp);
    HWND page = Page(kPpp)->GetSafeHwnd();
    Show(kRlp);
    // Messages left from the earlier switches are handled first, so those found below can only
    // come from the next Show.
    ASSERT_TRUE(Drain());
    MSG msg;
    Show(kPpp);
    EXPECT_TRUE(PeekMessageA(&msg, page, CPPPstPage::UM_PST_READ, CPPPstPage::UM_PST_READ, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessageA(&msg, page, CPPPstPage::UM_PST_SHOW, CPPPstPage::UM_PST_SHOW, PM_NOREMOVE));
    // Proves that an open session is read, without which the silence checked below would mean
    // nothing.
    ASSERT_TRUE(uitest::WaitUntil([&] { return !Calls("VyxGetTechPppStat").empty(); }, 10000));

    // The session closes: the pages keep their last values, and neither a
    // tab switch nor Reset reaches the modem.
    s_sessionReady = false;
    Set("stat.ppp", "99");
    // A condition that never holds makes this a plain pause with messages handled, so a read
    // already under way can end before the call log is cleared.
    uitest::WaitUntil([] { return false; }, 300);
    ASSERT_TRUE(Control().ClearLog());
    Show(kNetwork);
    Show(kPpp);
    uitest::ClickButton(m_hDlg, IDC_PST_RESET);
    // The pause also gives the pacing thread time to show itself if it ignored the session's
    // state.
    uitest::WaitUntil([] { return false; }, 3000);
    EXPECT_TRUE(Control().Log().empty());
    EXPECT_STRNE("99", CounterList(kPpp, 0).GetItemText(0, 1));
    EXPECT_STREQ("99", Control().Get("stat.ppp").c_str()) << "no reset either";

    s_sessionReady = true;
    // No tab is switched here: the page has to pick up the new value by itself once the session is
    // back.
    EXPECT_TRUE(WaitCell(CounterList(kPpp, 0), Row(CounterList(kPpp, 0), "In LCP"), 1, "99"));
}

TEST_F(ProtoStatsWindowTest, ResetClearsTheVisiblePagesCounters)
{
    for (WORD& count : g_pAppData->m_prefs.m_flashBurnCount)
        count = 5;
    // The fives are stored first, so zeros loaded at the end must come from a save made during the
    // resets.
    ASSERT_TRUE(g_pAppData->m_prefs.SaveStats());
    Open();
    const struct {
        int page;
        std::vector<const char*> keys;
        std::vector<const char*> resets;
    } cases[] = {
        {kRlp, {"stat.rlp"}, {"VyxSetTechRlpStat"}},
        {kRlp3, {"stat.rlp3"}, {"VyxSetTechRlp33Stat"}},
        {kIpIcmp, {"stat.icmp", "stat.ip"}, {"VyxSetTechIcmpStat", "VyxSetTechIpStat"}},
        {kPpp, {"stat.ppp"}, {"VyxSetTechPppStat"}},
        {kTcp, {"stat.tcp", "stat.udp"}, {"VyxSetTechTcpStat", "VyxSetTechUdpStat"}},
        {kErrors, {}, {"VyxSetTechErrorStat"}},
        {kNetwork2, {}, {}},
        {kNetwork, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        for (const char* key : c.keys)
            Set(key, "3,4");
        Show(c.page);
        // The reads caused by the tab switch are handled before the log is cleared, so they do not
        // mix with the calls the button causes.
        ASSERT_TRUE(Drain());
        ASSERT_TRUE(Control().ClearLog());
        uitest::ClickButton(m_hDlg, IDC_PST_RESET);
        // The IP/ICMP and TCP/UDP pages show two groups of counters each, and both must be reset
        // by the one click.
        for (const char* reset : c.resets)
            ASSERT_TRUE(uitest::WaitUntil([&] { return !Calls(reset).empty(); }, 10000)) << reset;
        // Just the first character is compared: "3,4" must have become a value that starts with 0.
        for (const char* key : c.keys)
            EXPECT_EQ('0', Control().Get(key)[0]) << key;
        if (c.resets.empty()) {
            // Only a new read reaches the modem.
            ASSERT_TRUE(uitest::WaitUntil([&] { return !Control().Log().empty(); }, 10000));
            // Handles what the click still has queued, so that a late Set call would be in the log
            // too.
            Drain();
            for (const std::string& line : Control().Log())
                EXPECT_EQ(std::string::npos, line.find(" VyxSet")) << line;
        }
    }
    // Checked after the last page, so this does not tell which page's Reset cleared the burn
    // counts.
    for (WORD count : g_pAppData->m_prefs.m_flashBurnCount)
        EXPECT_EQ(0, count);
    // Saved with the statistics values.
    for (WORD& count : g_pAppData->m_prefs.m_flashBurnCount)
        count = 7;
    // Memory holds sevens now, so a load that changed nothing would be noticed.
    ASSERT_TRUE(g_pAppData->m_prefs.LoadStats());
    for (WORD count : g_pAppData->m_prefs.m_flashBurnCount)
        EXPECT_EQ(0, count);
}

TEST_F(ProtoStatsWindowTest, TwentyFiveModemErrorsFillTheTwentyRows)
{
    Set("tech.errorCount", "25");
    Open();
    Show(kErrors);
    CSortListCtrl& errors = m_pDlg->m_pageErrors.m_list;
    ASSERT_EQ(20, errors.GetItemCount());
    // Rows count from 0, so row 19 is the last one; entries 20 to 24 have no row.
    EXPECT_TRUE(WaitCell(errors, 19, 4, "119"));
    EXPECT_STREQ("19", errors.GetItemText(19, 0));
    EXPECT_TRUE(uitest::Photograph("proto-stats-errors-full", m_hDlg));
}

TEST_F(ProtoStatsWindowTest, ColumnsSortTheRowsBothWays)
{
    Set("tech.errorCount", "3");
    Set("tech.errors", "0,5,30,b.c;1,9,10,A.c;0,1,20,c.c");
    Open();
    CSortListCtrl& network = m_pDlg->m_pageNetwork.m_list;
    // With -1 the list picks the direction itself: ascending for a newly chosen column, turned
    // round when the same column is sorted again.
    network.SortByColumn(0, -1);
    EXPECT_STREQ("Band Class", network.GetItemText(0, 0));
    network.SortByColumn(0, -1);
    EXPECT_STREQ("TX Power", network.GetItemText(0, 0));

    Show(kErrors);
    CSortListCtrl& errors = m_pDlg->m_pageErrors.m_list;
    ASSERT_TRUE(WaitCell(errors, 2, 3, "c.c"));
    const struct {
        int column;
        const char* firstFile;
    } sorts[] = {{3, "A.c"}, {3, "c.c"}, {2, "c.c"}, {4, "A.c"}, {2, "c.c"}};
    for (const auto& s : sorts) {
        SCOPED_TRACE(s.column);
        // Three entries leave 17 of the 20 rows empty, so in ascending order the first entry
        // stands in row 17.
        errors.SortByColumn(s.column, -1);
        // Empty rows sort before any entry: the first entry is after them.
        int first = errors.GetSortOrder() == 0 ? 17 : 0;
        EXPECT_STREQ(s.firstFile, errors.GetItemText(first, 3));
    }
    // A show after the sort fills each row from its own entry.
    errors.SortByColumn(0, 1);
    Page(kErrors)->PostMessage(CPPPstPage::UM_PST_SHOW);
    ASSERT_TRUE(Drain());
    // Descending by number, entry 2 is in row 0 and entry 0 in row 2; a show that filled rows by
    // position would swap c.c and b.c.
    EXPECT_STREQ("2", errors.GetItemText(0, 0));
    EXPECT_STREQ("c.c", errors.GetItemText(0, 3));
    EXPECT_STREQ("0", errors.GetItemText(2, 0));
    EXPECT_STREQ("b.c", errors.GetItemText(2, 3));
}

TEST_F(ProtoStatsWindowTest, ClosingStopsAndWaitsForThePacingThread)
{
    Open();
    // Two rounds of the thread's reads have come.
    ASSERT_TRUE(uitest::WaitUntil([&] { return Calls("VyxGetTechSID").size() >= 2; }, 20000));
    ASSERT_TRUE(m_pDlg->IsPolling());
    // The functions read m_hDlg when they are called, so each round acts on the window opened for
    // it.
    const struct {
        const char* name;
        std::function<void()> close;
    } ways[] = {
        {"Close", [&] { SendMessageA(GetDlgItem(m_hDlg, IDC_PST_CLOSE), BM_CLICK, 0, 0); }},
        {"Escape", [&] { SendMessageA(m_hDlg, WM_COMMAND, IDCANCEL, 0); }},
        {"the main window's end", [&] { m_pMain->DestroyCommandWindows(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // The first round uses the window opened above; later rounds need a new one, as each ends
        // with its window destroyed.
        if (!m_pDlg)
            Open();
        ASSERT_TRUE(m_pDlg->IsPolling());
        // The messages are sent, not posted, so the handler has finished when the checks below
        // begin.
        way.close();
        // Without a main window to destroy it, the window hides; its
        // thread has ended either way.
        if (m_pMain->m_pProtoStatsDlg) {
            EXPECT_FALSE(m_pDlg->IsPolling());
            EXPECT_TRUE(m_pDlg->GetStopFlag());
            EXPECT_FALSE(IsWindowVisible(m_hDlg));
            m_pMain->CloseProtoStatsDlg();
        }
        EXPECT_FALSE(IsWindow(m_hDlg));
        EXPECT_EQ(nullptr, m_pMain->m_pProtoStatsDlg);
        // Only forgotten, not deleted: the main window object has already disposed of the dialog.
        m_pDlg = nullptr;
        // Nothing is read once the window has gone.
        ASSERT_TRUE(Control().ClearLog());
        uitest::WaitUntil([] { return false; }, 2500);
        EXPECT_TRUE(Calls("VyxGetTechSID").empty());
    }
}

}  // namespace
