// The sortable list in a test dialog: header clicks sort and flip the order,
// the parent hears of clicks and keyboard moves by posted messages, fixed
// columns keep their width, and the bold-row function is asked per row.
// The dialog runs modeless on the test's own thread; the messages a user
// would cause are posted to the controls and the queue is then emptied.
#include <gtest/gtest.h>

#include <limits.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AppData.h"
#include "HelpersTestIds.h"
#include "SortListCtrl.h"
#include "UiTest.h"

namespace {

// Drives two sortable lists in a real dialog and compares row order, column widths, drawn pixels
// and the messages the dialog receives. Small helpers post mouse and key messages to the controls
// and then empty the queue, so each check sees the finished result. The dialog records what it
// hears as pairs of a notification code and a column or row number, one record for each list. The
// fixture installs the application data before the dialog is created and withdraws it after the
// window is gone.
typedef std::vector<std::pair<int, int>> Heard;

// Holds two lists with the same content. They differ in their control ids, and only the report
// list's parent is told of header clicks.
class CSortListDialog : public CDialog {
public:
    CSortListDialog() : CDialog(IDD_TEST_SORTLIST) {}

    CSortListCtrl m_report;
    CSortListCtrl m_plain;
    // What each list posted, in order of arrival; tests clear it or compare it from the start.
    Heard m_reportHeard;
    Heard m_plainHeard;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The lists must be attached to their controls before any column or row is inserted
        // through them.
        m_report.SubclassDlgItem(IDC_TEST_REPORT_LIST, this);
        m_plain.SubclassDlgItem(IDC_TEST_PLAIN_LIST, this);
        // The mixed case shows whether sorting ignores it, and the sizes order differently as
        // texts and as numbers.
        const char* names[] = {"bravo", "Alpha", "delta", "Charlie"};
        const char* sizes[] = {"20", "5", "100", "7"};
        for (CSortListCtrl* pList : {&m_report, &m_plain}) {
            pList->InsertColumn(0, "Name", LVCFMT_LEFT, 90);
            pList->InsertColumn(1, "Size", LVCFMT_RIGHT, 60);
            for (int i = 0; i < 4; ++i) {
                pList->InsertItem(i, names[i]);
                pList->SetItemText(i, 1, sizes[i]);
            }
        }
        return TRUE;
    }

    // wParam carries the kNotify code; lParam carries the column for a header click and the marked
    // row for the others.
    afx_msg LRESULT OnReportList(WPARAM wParam, LPARAM lParam)
    {
        m_reportHeard.push_back({(int)(INT_PTR)wParam, (int)lParam});
        return 0;
    }
    afx_msg LRESULT OnPlainList(WPARAM wParam, LPARAM lParam)
    {
        m_plainHeard.push_back({(int)(INT_PTR)wParam, (int)lParam});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// A list posts to its parent with its own control id as the message number, so these entries are
// keyed by id and not by a WM_ constant.
BEGIN_MESSAGE_MAP(CSortListDialog, CDialog)
    ON_MESSAGE(IDC_TEST_REPORT_LIST, &CSortListDialog::OnReportList)
    ON_MESSAGE(IDC_TEST_PLAIN_LIST, &CSortListDialog::OnPlainList)
END_MESSAGE_MAP()

void Pump()
{
    MSG msg;
    // Any message sets the count back, so the loop ends only after the queue has stayed empty
    // through about 30 ms of sleep. This lets messages that are posted by handlers arrive too.
    for (int idle = 0; idle < 3; ++idle) {
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            idle = 0;
        }
        Sleep(10);
    }
}

// Reads the first column from top to bottom, which is the order the user sees.
std::vector<std::string> Names(CListCtrl& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetItemCount(); ++i)
        names.push_back((LPCSTR)list.GetItemText(i, 0));
    return names;
}

HWND Header(CListCtrl& list)
{
    return list.GetHeaderCtrl()->GetSafeHwnd();
}

// The rectangle is in the header's client coordinates, the same that its mouse messages use, so
// the helpers below need no conversion.
RECT HeaderItem(CListCtrl& list, int nColumn)
{
    RECT rect = {};
    SendMessageA(Header(list), HDM_GETITEMRECT, nColumn, (LPARAM)&rect);
    return rect;
}

void ClickColumn(CListCtrl& list, int nColumn)
{
    RECT rect = HeaderItem(list, nColumn);
    // The middle of the item is far from the dividers, so the header takes this as a click and not
    // as the start of a resize.
    LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PostMessageA(Header(list), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(Header(list), WM_LBUTTONUP, 0, at);
    Pump();
}

void DragDivider(CListCtrl& list, int nColumn, int dx)
{
    RECT rect = HeaderItem(list, nColumn);
    int y = (rect.top + rect.bottom) / 2;
    // One pixel inside the right edge is still within the zone where the header grabs the divider.
    PostMessageA(Header(list), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.right - 1, y));
    PostMessageA(Header(list), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(rect.right - 1 + dx, y));
    PostMessageA(Header(list), WM_LBUTTONUP, 0, MAKELPARAM(rect.right - 1 + dx, y));
    Pump();
}

void DoubleClickDivider(CListCtrl& list, int nColumn)
{
    RECT rect = HeaderItem(list, nColumn);
    LPARAM at = MAKELPARAM(rect.right - 1, (rect.top + rect.bottom) / 2);
    // Double-clicking a divider asks the list to fit the column to its content.
    PostMessageA(Header(list), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(Header(list), WM_LBUTTONUP, 0, at);
    Pump();
}

// What the list view tells its parent when the user clicks a row.
void Notify(CDialog& dlg, CListCtrl& list, UINT nCode)
{
    NMITEMACTIVATE notify = {};
    notify.hdr.hwndFrom = list.GetSafeHwnd();
    notify.hdr.idFrom = list.GetDlgCtrlID();
    notify.hdr.code = nCode;
    // Deliberately not the row the test marks, so a list that reported iItem instead of its
    // selection mark would be caught.
    notify.iItem = 1;
    // The dialog gets the notification as from the control, and MFC reflects it to the list
    // object.
    dlg.SendMessage(WM_NOTIFY, notify.hdr.idFrom, (LPARAM)&notify);
    Pump();
}

// The selection mark is kept apart from the selected and focused states, so it has to be set by
// its own call.
void Mark(CListCtrl& list, int nRow)
{
    list.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(nRow);
}

void Press(CListCtrl& list, UINT nKey)
{
    list.PostMessage(WM_KEYDOWN, nKey, 0);
    // The two top bits are those of a genuine key release: the key was down before and is now
    // going up.
    list.PostMessage(WM_KEYUP, nKey, 0xC0000000);
    Pump();
}

class SortList : public ::testing::Test {
protected:
    // The pointer has to be valid before the dialog exists, since the lists take shared images and
    // fonts from it.
    void SetUp() override
    {
        // The sort arrows and the bold font are the application data's.
        g_pAppData = &m_data;
        ASSERT_TRUE(m_dlg.Create(IDD_TEST_SORTLIST, NULL));
        m_dlg.ShowWindow(SW_SHOW);
        Pump();
    }
    void TearDown() override
    {
        // Destroyed while g_pAppData is still set, so the lists never outlive the data they draw
        // with.
        m_dlg.DestroyWindow();
        Pump();
        g_pAppData = NULL;
    }

    // Declared before the dialog, hence destroyed after it.
    CAppData m_data;
    CSortListDialog m_dlg;
};

// The dark pixels of a row's label: bold text has more of them.
int Ink(CListCtrl& list, int nRow)
{
    CRect rect;
    list.GetItemRect(nRow, &rect, LVIR_LABEL);
    CClientDC dc(&list);
    int ink = 0;
    // Reads the pixels back from the window, so the row must be visible and already painted. A
    // pixel counts as dark when its red part is below 128.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            ink += GetRValue(dc.GetPixel(x, y)) < 128;
    return ink;
}

const int kColumnClick = CSortListCtrl::kNotifyColumnClick;
const int kClick = CSortListCtrl::kNotifyClick;
const int kDoubleClick = CSortListCtrl::kNotifyDoubleClick;

}  // namespace

// The results are exactly -1, 0 or 1. The fourth row compares the smallest int with the largest,
// where a plain subtraction would overflow.
TEST(SortListCompare, IntsAndTimes)
{
    struct Row {
        int a, b, result;
    } rows[] = {{1, 2, -1}, {2, 1, 1}, {5, 5, 0}, {-2147483647 - 1, 2147483647, -1}, {2147483647, -1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.a) + " " + std::to_string(row.b));
        EXPECT_EQ(row.result, CSortListCtrl::CompareInts(row.a, row.b));
    }
    CTime early(2007, 3, 4, 10, 0, 0), late(2007, 3, 4, 10, 0, 1);
    EXPECT_EQ(-1, CSortListCtrl::CompareTimes(early, late));
    EXPECT_EQ(1, CSortListCtrl::CompareTimes(late, early));
    EXPECT_EQ(0, CSortListCtrl::CompareTimes(late, late));
}

// Clicking the same column flips the order each time, while a new column starts ascending. The
// texts are compared without regard to case, as "bravo" comes before "Charlie".
TEST_F(SortList, ClicksSortAscendingDescendingAscendingThenANewColumnAscending)
{
    typedef std::vector<std::string> Names_;
    ClickColumn(m_dlg.m_report, 0);
    EXPECT_EQ((Names_{"Alpha", "bravo", "Charlie", "delta"}), Names(m_dlg.m_report));
    ClickColumn(m_dlg.m_report, 0);
    EXPECT_EQ((Names_{"delta", "Charlie", "bravo", "Alpha"}), Names(m_dlg.m_report));
    ClickColumn(m_dlg.m_report, 0);
    EXPECT_EQ((Names_{"Alpha", "bravo", "Charlie", "delta"}), Names(m_dlg.m_report));
    std::string picture = uitest::Screenshot("sortlist-by-name", m_dlg.GetSafeHwnd());
    // Sizes are texts: "100" < "20" < "5" < "7".
    ClickColumn(m_dlg.m_report, 1);
    EXPECT_EQ((Names_{"delta", "bravo", "Alpha", "Charlie"}), Names(m_dlg.m_report));

    // List 612 tells its parent of each click, with the column, first.
    EXPECT_EQ((Heard{{kColumnClick, 0}, {kColumnClick, 0}, {kColumnClick, 0}, {kColumnClick, 1}}),
              m_dlg.m_reportHeard);
    EXPECT_TRUE(m_dlg.m_plainHeard.empty());
    EXPECT_TRUE(uitest::IsPictureNotBlank(picture));

    // The arrow (image = order) sits on the right of the sorted column only.
    EXPECT_EQ(m_data.m_imageList.GetSafeHandle(),
              (HIMAGELIST)SendMessageA(Header(m_dlg.m_report), HDM_GETIMAGELIST, 0, 0));
    HDITEMA item = {};
    item.mask = HDI_FORMAT | HDI_IMAGE;
    m_dlg.m_report.GetHeaderCtrl()->GetItem(1, &item);
    // Compared for equality, so any stray format flag fails as well as a missing one.
    EXPECT_EQ(HDF_RIGHT | HDF_STRING | HDF_IMAGE | HDF_BITMAP_ON_RIGHT, item.fmt);
    EXPECT_EQ(0, item.iImage);
    m_dlg.m_report.GetHeaderCtrl()->GetItem(0, &item);
    EXPECT_EQ(HDF_LEFT | HDF_STRING, item.fmt);

    // Two times -1 repeats the last sort as it was, without flipping it; the call after it names
    // column and order outright, with 1 for descending.
    m_dlg.m_report.SortByColumn(-1, -1);
    EXPECT_EQ((Names_{"delta", "bravo", "Alpha", "Charlie"}), Names(m_dlg.m_report));
    m_dlg.m_report.SortByColumn(0, 1);
    EXPECT_EQ((Names_{"delta", "Charlie", "bravo", "Alpha"}), Names(m_dlg.m_report));
}

// Switching sorting off keeps the rows in place on both lists, but the click message does not
// depend on it.
TEST_F(SortList, DisabledSortStillReportsTheClickOnList612)
{
    m_dlg.m_report.EnableSort(FALSE);
    m_dlg.m_plain.EnableSort(FALSE);
    ClickColumn(m_dlg.m_report, 0);
    ClickColumn(m_dlg.m_plain, 0);
    std::vector<std::string> unsorted{"bravo", "Alpha", "delta", "Charlie"};
    EXPECT_EQ(unsorted, Names(m_dlg.m_report));
    EXPECT_EQ(unsorted, Names(m_dlg.m_plain));
    EXPECT_EQ((Heard{{kColumnClick, 0}}), m_dlg.m_reportHeard);
    EXPECT_TRUE(m_dlg.m_plainHeard.empty());

    // Sorting again before any sort does nothing either.
    m_dlg.m_plain.EnableSort(TRUE);
    m_dlg.m_plain.SortByColumn(-1, -1);
    EXPECT_EQ(unsorted, Names(m_dlg.m_plain));
}

namespace {

// What the compare function saw on its last call, for the test to check afterwards.
LPARAM g_sortData;
int g_sortColumn;

// Answers for ascending order only, as the program's compare functions do.
int CALLBACK CompareBySize(LPARAM lData1, LPARAM lData2, LPARAM lSortData)
{
    g_sortData = lSortData;
    g_sortColumn = ((const CSortListCtrl*)lSortData)->GetSortColumn();
    // The factor checks that the list uses only the sign of the answer, not the exact values 1 and
    // -1.
    return CSortListCtrl::CompareInts((int)lData1, (int)lData2) * 1000;
}

}  // namespace

TEST_F(SortList, CompareFunctionGetsTheItemDataAndTheList)
{
    CSortListCtrl& list = m_dlg.m_plain;
    // The numbers match the size texts row by row. By value the order is 5, 7, 20, 100, which the
    // text sort would not give.
    const int sizes[] = {20, 5, 100, 7};
    for (int i = 0; i < 4; ++i)
        list.SetItemData(i, sizes[i]);
    list.SetCompareFunc(CompareBySize);
    // With a column given and -1 for the order, the list chooses as for a header click: ascending
    // for a new column, reversed for the current one.
    list.SortByColumn(1, -1);
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Charlie", "bravo", "delta"}), Names(list));
    EXPECT_EQ((LPARAM)&list, g_sortData);
    EXPECT_EQ(1, g_sortColumn);
    EXPECT_EQ(0, list.GetSortOrder());
    EXPECT_EQ(5u, list.GetItemData(0));

    // Descending: the list turns the function's answer round.
    list.SortByColumn(1, -1);
    EXPECT_EQ(1, list.GetSortOrder());
    EXPECT_EQ((std::vector<std::string>{"delta", "bravo", "Charlie", "Alpha"}), Names(list));
    // Repeating the sort must not reverse the answer a second time.
    list.SortByColumn(-1, -1);
    EXPECT_EQ((std::vector<std::string>{"delta", "bravo", "Charlie", "Alpha"}), Names(list));

    // Without it the texts decide again, and the rows are numbered anew.
    list.SetCompareFunc(NULL);
    // Column 0 differs from the last sorted one, so the sort starts ascending again.
    list.SortByColumn(0, -1);
    EXPECT_EQ((std::vector<std::string>{"Alpha", "bravo", "Charlie", "delta"}), Names(list));
}

// Left click, right click and right double click all arrive as a plain click; only the left double
// click has its own code. The row is the marked one, 2.
TEST_F(SortList, ClicksReachTheParentWithTheSelectionMark)
{
    CSortListCtrl& list = m_dlg.m_plain;
    Mark(list, 2);
    Notify(m_dlg, list, NM_CLICK);
    Notify(m_dlg, list, NM_RCLICK);
    Notify(m_dlg, list, NM_RDBLCLK);
    Notify(m_dlg, list, NM_DBLCLK);
    EXPECT_EQ((Heard{{kClick, 2}, {kClick, 2}, {kClick, 2}, {kDoubleClick, 2}}), m_dlg.m_plainHeard);
}

TEST_F(SortList, KeysMoveTheMarkWithinTheRows)
{
    CSortListCtrl& list = m_dlg.m_plain;
    list.DeleteAllItems();
    for (int i = 0; i < 40; ++i)
        list.InsertItem(i, ("row " + std::to_string(i)).c_str());
    int page = list.GetCountPerPage();
    // The table needs a page that is larger than one row and smaller than the list; otherwise
    // paging could not be told from a single step or from a jump to the end.
    ASSERT_GT(page, 1);
    ASSERT_LT(page, 39);

    // Moves stop at the first and last row. With a page of 10, paging up from 39 would land on 29,
    // while paging up from 1 stops at 0. A key that cannot move the mark is still reported.
    struct Row {
        int from;
        UINT key;
        int to;
    } rows[] = {
        {39, VK_NEXT, 39}, {0, VK_UP, 0},         {0, VK_DOWN, 1},   {39, VK_DOWN, 39}, {5, VK_END, 39},
        {30, VK_HOME, 0},  {1, VK_PRIOR, 0},      {0, VK_NEXT, page}, {39, VK_PRIOR, 39 - page},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " key " + std::to_string(row.key));
        m_dlg.m_plainHeard.clear();
        Mark(list, row.from);
        Press(list, row.key);
        EXPECT_EQ((Heard{{kClick, row.to}}), m_dlg.m_plainHeard);
    }

    // A key that does not navigate must stay silent.
    m_dlg.m_plainHeard.clear();
    Press(list, VK_F2);
    EXPECT_TRUE(m_dlg.m_plainHeard.empty());
}

// The starting widths of 90 and 60 come from OnInitDialog(). Both ways of resizing, dragging and
// double-clicking the divider, have to be blocked for the fixed column.
TEST_F(SortList, FixedColumnsKeepTheirWidth)
{
    CSortListCtrl& list = m_dlg.m_plain;
    list.AddFixedColumn(0);
    DragDivider(list, 0, 30);
    EXPECT_EQ(90, list.GetColumnWidth(0));
    DoubleClickDivider(list, 0);
    EXPECT_EQ(90, list.GetColumnWidth(0));

    // The other column still follows the mouse.
    DragDivider(list, 1, 30);
    EXPECT_NE(60, list.GetColumnWidth(1));
    // Kept to show that the double click changes the width once more, from the dragged size to the
    // fitted one.
    int dragged = list.GetColumnWidth(1);
    DoubleClickDivider(list, 1);
    EXPECT_NE(dragged, list.GetColumnWidth(1));
}

namespace {

// Collects the item data of each call, so the test can see which rows were asked about.
std::vector<DWORD_PTR> g_asked;

BOOL BoldOddRows(DWORD_PTR dwData)
{
    g_asked.push_back(dwData);
    return dwData % 2;
}

}  // namespace

TEST_F(SortList, BoldFunctionIsAskedForEveryRowAndChoosesTheFont)
{
    CSortListCtrl& list = m_dlg.m_plain;
    // Equal labels make the ink of the rows comparable, so the font is the only difference.
    for (int i = 0; i < 4; ++i)
        list.SetItemText(i, 0, "Same text");
    list.SortByColumn(0, -1);
    list.SetCustomDrawFunc(BoldOddRows);
    // Passing NULL must leave the function set before in place, as the checks below still expect
    // it to be asked.
    list.SetCustomDrawFunc(NULL);
    g_asked.clear();
    list.Invalidate();
    // Paints at once, so the calls are recorded before the next line.
    list.UpdateWindow();
    // A row may be asked about more than once and in any order, so duplicates are dropped before
    // comparing.
    std::sort(g_asked.begin(), g_asked.end());
    g_asked.erase(std::unique(g_asked.begin(), g_asked.end()), g_asked.end());
    // After a sort by text the item data is the row's index before it.
    EXPECT_EQ((std::vector<DWORD_PTR>{0, 1, 2, 3}), g_asked);
    // The same text takes more ink in the bold rows than in any other.
    int leastBold = INT_MAX, mostNormal = 0;
    // Compares the faintest bold row with the darkest normal one, so each bold row must be darker
    // than each normal one.
    for (int row = 0; row < 4; ++row) {
        int ink = Ink(list, row);
        if (list.GetItemData(row) % 2)
            leastBold = (std::min)(leastBold, ink);
        else
            mostNormal = (std::max)(mostNormal, ink);
    }
    // Rules out a list that has not been painted, where the counts would say nothing about the
    // font.
    EXPECT_GT(mostNormal, 0);
    EXPECT_GT(leastBold, mostNormal);
    EXPECT_TRUE(uitest::Photograph("sortlist-bold", m_dlg.GetSafeHwnd()));
}
