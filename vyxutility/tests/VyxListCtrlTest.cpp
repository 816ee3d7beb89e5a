// CVyxListCtrl and CVyxComboItem: sorting by a clicked column through the
// owner's function (and not without one), the header's sort mark, columns
// that may not be resized, key navigation reported to the parent, bold and
// coloured items, the compare helpers, and the in-place combo box's report.
#include <gtest/gtest.h>

#include "SkinTestDialog.h"

#include <set>
#include <string>

namespace {

// Works on the fixture's dialog, whose list holds five items with the data 0, 2, 4, 1, 3 from top
// to bottom. As the data differ from the row numbers, a sort shows in Order().
class List : public SkinDialogTest {
protected:
    // The items' data from top to bottom.
    std::vector<int> Order()
    {
        std::vector<int> order;
        for (int i = 0; i < dialog.m_list.GetItemCount(); i++)
            order.push_back((int)dialog.m_list.GetItemData(i));
        return order;
    }
    void ClickColumn(int column)
    {
        // Imitates the notification that a list sends to its parent when a header is clicked. It
        // is sent, not posted, so the sort is done when this returns.
        NMLISTVIEW click{};
        click.hdr.hwndFrom = dialog.m_list.m_hWnd;
        click.hdr.idFrom = IDC_SKIN_LIST;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iItem = -1;
        click.iSubItem = column;
        dialog.SendMessage(WM_NOTIFY, IDC_SKIN_LIST, (LPARAM)&click);
    }
    // Header item: whether it shows a sort mark, and which.
    std::pair<bool, int> Mark(int column)
    {
        HDITEMA item{};
        item.mask = HDI_FORMAT | HDI_IMAGE;
        dialog.m_list.GetHeaderCtrl()->GetItem(column, &item);
        // Both flags must be set for the mark to count. The image index says something only then:
        // 0 goes with descending order, 1 with ascending.
        const int format = HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
        return {(item.fmt & format) == format, item.iImage};
    }
};

// The items' data (0 to 4) in the list's order.
int CALLBACK BySize(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    // The owner's function applies the direction itself, so the sort parameter has to be the list.
    // With order -1, data 4 against 1 gives 1 * -1 = -1, and 4 goes first.
    return CVyxListCtrl::Compare((int)lParam1, (int)lParam2) * ((CVyxListCtrl*)lParamSort)->GetSortOrd();
}

// Collect the data of the items the list asked about, so a test can see that none was left out.
std::set<DWORD_PTR> g_boldAsked, g_colourAsked;
// No item has the data 99, so nothing is bold until a test picks an item.
DWORD_PTR g_boldItem = 99;
bool BoldOne(DWORD_PTR data, CVyxListCtrl*)
{
    g_boldAsked.insert(data);
    return data == g_boldItem;
}
COLORREF RedFour(DWORD_PTR data, CVyxListCtrl*)
{
    g_colourAsked.insert(data);
    return data == 4 ? RGB(255, 0, 0) : RGB(0, 0, 0);
}

}  // namespace

TEST_F(List, AColumnClickSortsThroughTheOwnersFunctionAndMarksTheHeader)
{
    // Setting the function does not sort yet: the items keep their first order until a click.
    dialog.m_list.SetSortFn(BySize);
    EXPECT_EQ((std::vector<int>{0, 2, 4, 1, 3}), Order());
    ClickColumn(1);  // a new column starts descending
    EXPECT_EQ(1, dialog.m_list.GetSortCol());
    EXPECT_EQ(-1, dialog.m_list.GetSortOrd());
    EXPECT_EQ((std::vector<int>{4, 3, 2, 1, 0}), Order());
    EXPECT_EQ(std::make_pair(true, 0), Mark(1));
    EXPECT_FALSE(Mark(0).first);

    ClickColumn(1);  // the same column again: reversed
    EXPECT_EQ(1, dialog.m_list.GetSortOrd());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), Order());
    EXPECT_EQ(std::make_pair(true, 1), Mark(1));

    // A new column starts descending again although the last one was ascending, and the old column
    // loses its mark.
    ClickColumn(0);
    EXPECT_EQ(0, dialog.m_list.GetSortCol());
    EXPECT_EQ(-1, dialog.m_list.GetSortOrd());
    EXPECT_TRUE(Mark(0).first);
    EXPECT_FALSE(Mark(1).first);
}

TEST_F(List, WithoutASortFunctionAClickOnlyChangesTheSortColumnAndOrder)
{
    // The first click picks column 1 at -1 and the second turns it to 1, just as with a function.
    // Only the items and the header mark stay as they were.
    ClickColumn(1);
    ClickColumn(1);
    EXPECT_EQ(1, dialog.m_list.GetSortCol());
    EXPECT_EQ(1, dialog.m_list.GetSortOrd());
    EXPECT_EQ((std::vector<int>{0, 2, 4, 1, 3}), Order());
    EXPECT_FALSE(Mark(1).first);
}

TEST_F(List, SortTakesANewColumnsOrderAndTogglesOnlyWhenAsked)
{
    CVyxListCtrl& list = dialog.m_list;
    list.SetSortFn(BySize);
    struct Row {
        int column, order;
        bool toggle;
        int sortCol, sortOrd;
    };
    // Each row starts from the state the row before it left. The third turns 1 into -1 whatever
    // order is passed; the fourth takes its 1 as given, because toggling concerns only the column
    // already sorted by.
    const Row rows[] = {
        {1, 1, false, 1, 1},   {1, -1, false, 1, 1},  // the current column keeps its order
        {1, 1, true, 1, -1},   {0, 1, true, 0, 1},    // a new column takes the order given
        {-1, -1, true, 0, 1},                         // a negative column changes nothing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.column) + " " + std::to_string(row.order) + (row.toggle ? " toggle" : ""));
        list.Sort(row.column, row.order, row.toggle);
        EXPECT_EQ(row.sortCol, list.GetSortCol());
        EXPECT_EQ(row.sortOrd, list.GetSortOrd());
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), Order());  // sorted by column 0's data all the same
}

TEST_F(List, ColumnsMarkedSoCannotBeResized)
{
    CVyxListCtrl& list = dialog.m_list;
    list.AddColumnNoResize(0);
    EXPECT_TRUE(list.DontResize(0));
    EXPECT_FALSE(list.DontResize(1));
    CHeaderCtrl* pHeader = list.GetHeaderCtrl();
    // A header asks its parent, here the list, before a drag starts, and a nonzero answer refuses
    // it. The question can come with the ANSI or the Unicode code, so both must be caught.
    for (UINT code : {(UINT)HDN_BEGINTRACKA, (UINT)HDN_BEGINTRACKW}) {
        for (int column : {0, 1}) {
            SCOPED_TRACE(std::to_string(code) + " column " + std::to_string(column));
            NMHEADERA track{};
            track.hdr.hwndFrom = pHeader->m_hWnd;
            track.hdr.idFrom = (UINT_PTR)pHeader->GetDlgCtrlID();
            track.hdr.code = code;
            track.iItem = column;
            track.iButton = 0;
            LRESULT refused = list.SendMessage(WM_NOTIFY, track.hdr.idFrom, (LPARAM)&track);
            EXPECT_EQ(column == 0 ? 1 : 0, refused);
        }
    }
}

TEST_F(List, KeysMoveTheSelectionMarkAndTellTheParent)
{
    CVyxListCtrl& list = dialog.m_list;
    int page = list.GetCountPerPage();
    // From mark 2 in five rows, a page of three or more passes both ends: 2 - 3 = -1 becomes 0,
    // and 2 + 3 = 5 becomes 4.
    ASSERT_GE(page, 3);
    struct Row {
        const char* name;
        WORD key;
        int mark;
        WPARAM kind;
    };
    // The navigation keys all report -2 as their kind, while Delete reports its own key code.
    const Row rows[] = {
        {"Home", VK_HOME, 0, (WPARAM)-2},
        {"End", VK_END, 4, (WPARAM)-2},
        {"Up", VK_UP, 1, (WPARAM)-2},
        {"Down", VK_DOWN, 3, (WPARAM)-2},
        {"Page Up", VK_PRIOR, 2 - page < 0 ? 0 : 2 - page, (WPARAM)-2},
        {"Page Down", VK_NEXT, 2 + page > 4 ? 4 : 2 + page, (WPARAM)-2},
        {"Delete", VK_DELETE, 4, VK_DELETE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Back to the middle row each time, so that no row depends on the key before it.
        list.SetSelectionMark(2);
        NMLVKEYDOWN key{};
        key.hdr.hwndFrom = list.m_hWnd;
        key.hdr.idFrom = IDC_SKIN_LIST;
        key.hdr.code = LVN_KEYDOWN;
        key.wVKey = row.key;
        dialog.SendMessage(WM_NOTIFY, IDC_SKIN_LIST, (LPARAM)&key);
        EXPECT_EQ(row.mark, list.GetSelectionMark());
        // Exactly one message per key, carrying the list's id, the kind and the new mark.
        std::vector<Posted> expected = {{IDC_SKIN_LIST, row.kind, row.mark}};
        EXPECT_EQ(expected, dialog.Take());
    }
    // At the ends the mark stays inside the list.
    list.SetSelectionMark(0);
    NMLVKEYDOWN key{};
    key.hdr.hwndFrom = list.m_hWnd;
    key.hdr.code = LVN_KEYDOWN;
    key.wVKey = VK_UP;
    dialog.SendMessage(WM_NOTIFY, IDC_SKIN_LIST, (LPARAM)&key);
    EXPECT_EQ(0, list.GetSelectionMark());
    key.wVKey = 'A';  // other keys: nothing
    // Removes the report of the Up key above, so only the 'A' could leave something for the last
    // check.
    dialog.Take();
    dialog.SendMessage(WM_NOTIFY, IDC_SKIN_LIST, (LPARAM)&key);
    EXPECT_TRUE(dialog.Take().empty());
}

TEST_F(List, ItemsAreDrawnBoldOrColouredAsTheOwnersFunctionsSay)
{
    CVyxListCtrl& list = dialog.m_list;
    CRect client, row;
    list.GetClientRect(&client);
    auto Print = [&](Canvas& canvas) {
        // Paints into a bitmap instead of reading the screen, so windows lying over the list
        // cannot change the pixel counts.
        list.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.m_dc.GetSafeHdc(), PRF_CLIENT | PRF_ERASEBKGND);
    };
    list.GetItemRect(0, &row, LVIR_LABEL);  // "alpha", data 0
    int normal;
    {
        Canvas canvas(client.Width(), client.Height(), RGB(255, 255, 255));
        Print(canvas);
        // The black pixels of the plain label, counted before any function is set, are the measure
        // for the bold one.
        normal = canvas.Count(row, RGB(0, 0, 0));
    }
    g_boldItem = 0;
    list.SetBoldFn(BoldOne);
    list.SetColorFn(RedFour);
    // A null function is ignored and does not clear the one set before. The two sets below would
    // stay empty otherwise.
    list.SetBoldFn(NULL);  // kept
    list.SetColorFn(NULL);
    Canvas canvas(client.Width(), client.Height(), RGB(255, 255, 255));
    Print(canvas);
    EXPECT_EQ((std::set<DWORD_PTR>{0, 1, 2, 3, 4}), g_boldAsked);
    EXPECT_EQ((std::set<DWORD_PTR>{0, 1, 2, 3, 4}), g_colourAsked);
    EXPECT_GT(canvas.Count(row, RGB(0, 0, 0)), normal);  // bold: more ink
    CRect red;
    // Row 2 holds the data 4 in the unsorted list, the one item RedFour colours.
    list.GetItemRect(2, &red, LVIR_LABEL);  // "bravo", data 4
    EXPECT_GT(canvas.Count(red, RGB(255, 0, 0)), 10);
    // The colour must not carry over to an item drawn black.
    EXPECT_EQ(0, canvas.Count(row, RGB(255, 0, 0)));
}

TEST(VyxListCompare, HelpersOrderAsTheirKindsWant)
{
    // Numbers go ascending. Times, flags and texts go the other way round: the later time, true,
    // and the later text in the alphabet come first, texts without regard to case.
    EXPECT_EQ(1, CVyxListCtrl::Compare(5, 3));
    EXPECT_EQ(-1, CVyxListCtrl::Compare(3, 5));
    EXPECT_EQ(0, CVyxListCtrl::Compare(4, 4));
    EXPECT_EQ(-1, CVyxListCtrl::Compare(CTime(2005, 3, 1, 0, 0, 0), CTime(2004, 3, 1, 0, 0, 0)));
    EXPECT_EQ(1, CVyxListCtrl::Compare(CTime(2004, 3, 1, 0, 0, 0), CTime(2005, 3, 1, 0, 0, 0)));
    EXPECT_EQ(0, CVyxListCtrl::Compare(CTime(2004, 3, 1, 0, 0, 0), CTime(2004, 3, 1, 0, 0, 0)));
    EXPECT_EQ(-1, CVyxListCtrl::Compare(true, false));
    EXPECT_EQ(1, CVyxListCtrl::Compare(false, true));
    EXPECT_EQ(0, CVyxListCtrl::Compare(true, true));
    EXPECT_EQ(-1, CVyxListCtrl::Compare(CString("beta"), CString("ALPHA")));
    EXPECT_EQ(1, CVyxListCtrl::Compare(CString("Alpha"), CString("beta")));
    EXPECT_EQ(0, CVyxListCtrl::Compare(CString("Same"), CString("sAME")));
    // Length decides before content: a comes before c although its first byte is smaller. At equal
    // length the larger byte wins, so b with its 4 comes before a with its 3.
    const BYTE a[] = {1, 2, 3}, b[] = {1, 2, 4}, c[] = {9, 9};
    EXPECT_EQ(-1, CVyxListCtrl::Compare(a, 3, c, 2));  // the longer first
    EXPECT_EQ(1, CVyxListCtrl::Compare(c, 2, a, 3));
    EXPECT_EQ(1, CVyxListCtrl::Compare(a, 3, b, 3));  // then descending
    EXPECT_EQ(0, CVyxListCtrl::Compare(a, 3, a, 3));
    // With length 0 the bytes do not matter, and the arrays count as equal although they differ.
    EXPECT_EQ(0, CVyxListCtrl::Compare(a, 0, b, 0));
}

namespace {

// An in-place combo over row 2, column 1 of the list, with its choices'
// data 70 and 71. The dialog is hidden first: the combo box moves the focus
// about, and a shown window would take the display's focus with it.
std::unique_ptr<CVyxComboItem> EditCell(CSkinTestDialog& dialog)
{
    dialog.ShowWindow(SW_HIDE);
    CStringList choices;
    choices.AddTail("Low");
    choices.AddTail("High");
    auto combo = std::make_unique<CVyxComboItem>(2, 1, &choices);
    CRect cell;
    dialog.m_list.GetSubItemRect(2, 1, LVIR_BOUNDS, cell);
    // The height given to a drop-down combo box includes its opened list, so the cell's own height
    // would leave no room for the choices.
    cell.bottom += 80;
    // The list is the parent, so the combo's notifications arrive there, and so does the report
    // that ends the edit.
    EXPECT_TRUE(combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, cell, &dialog.m_list,
                              IDC_SKIN_COMBO));
    // Item data belongs to entries of the window, so it can be set only after Create has filled
    // the box.
    combo->SetItemData(0, 70);
    combo->SetItemData(1, 71);
    return combo;
}

}  // namespace

TEST_F(List, InPlaceComboReportsTheChoiceWhenItLosesTheFocusAndCloses)
{
    auto combo = EditCell(dialog);
    EXPECT_EQ(2, combo->GetCount());
    // The combo takes the focus as it is created. Without that, moving the focus to the list would
    // not end the edit.
    EXPECT_EQ(combo->m_hWnd, ::GetFocus());
    EXPECT_EQ(dialog.GetFont()->GetSafeHandle(), combo->GetFont()->GetSafeHandle());
    combo->SetCurSel(1);
    dialog.m_list.SetFocus();
    // The report is made while the focus changes, so it is checked before any message is pumped.
    ASSERT_EQ(1u, dialog.m_list.m_edits.size());
    const TestList::Edit& edit = dialog.m_list.m_edits[0];
    EXPECT_EQ(2, edit.nItem);
    EXPECT_EQ(1, edit.nSubItem);
    EXPECT_TRUE(edit.bHasText);
    EXPECT_EQ("High", edit.text);
    EXPECT_EQ(71, edit.lParam);
    // Kept aside because m_hWnd is cleared when the window is destroyed, and the check below needs
    // the old handle.
    HWND hCombo = combo->m_hWnd;
    Pump();
    EXPECT_FALSE(::IsWindow(hCombo));  // it closed itself
}

TEST_F(List, InPlaceComboEndsWithoutTextOnEscape)
{
    auto combo = EditCell(dialog);
    combo->SetCurSel(0);
    // Through the message loop: the combo takes Escape before the dialog,
    // which would otherwise cancel.
    combo->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    HWND hCombo = combo->m_hWnd;
    Pump();
    ASSERT_EQ(1u, dialog.m_list.m_edits.size());
    EXPECT_FALSE(dialog.m_list.m_edits[0].bHasText);
    // Only the text is withheld on Escape; the data of the selected entry is reported all the
    // same.
    EXPECT_EQ(70, dialog.m_list.m_edits[0].lParam);
    EXPECT_FALSE(::IsWindow(hCombo));
    EXPECT_TRUE(dialog.Take().empty());  // no IDCANCEL reached the dialog
}

TEST_F(List, InPlaceComboEndsWithTheChoiceWhenItsListCloses)
{
    auto combo = EditCell(dialog);
    combo->SetCurSel(0);
    // Stands in for the notification a combo box sends its parent when its list closes. The focus
    // stays where it is, so this alone has to end the edit.
    dialog.m_list.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SKIN_COMBO, CBN_CLOSEUP), (LPARAM)combo->m_hWnd);
    ASSERT_EQ(1u, dialog.m_list.m_edits.size());
    EXPECT_EQ("Low", dialog.m_list.m_edits[0].text);
    // Lets the first combo finish closing before a second one is created over the same cell with
    // the same id.
    Pump();

    // Nothing chosen: no report, but it closes all the same.
    auto empty = EditCell(dialog);
    HWND hEmpty = empty->m_hWnd;
    dialog.m_list.SetFocus();
    Pump();
    // Still the one report of the first combo: without a selection there is nothing to hand over.
    EXPECT_EQ(1u, dialog.m_list.m_edits.size());
    EXPECT_FALSE(::IsWindow(hEmpty));
}
