// Notifications a control sends its parent reach the control's own map when
// it asks for them (the parent then does not see them); a list control
// sorts through its callback on a click of its header, draws through
// custom draw, and its header shows images.
#include <gtest/gtest.h>

#include <afxcmn.h>

#include <string>
#include <vector>

#include "WinTestIds.h"
#include "WinTestSupport.h"

namespace {

// Each test builds its dialog on the stack, starts a UserThread that waits for the window by its
// caption, and runs DoModal on the test's own thread. The thread's steps drive the controls with
// window messages and end by clicking OK, which lets DoModal return. Leaving the inner block joins
// the thread, so the locals captured by reference and the counters in the dialog and its control
// are settled before they are checked. Dialog and control both map the same notification and count
// it, which shows who received it.
struct Row {
    const char* name;
    int size;
};
const Row kRows[] = {{"modem", 10}, {"antenna", 30}, {"battery", 20}};

// Sorts by the clicked column through its callback; the item data is the
// row's index in kRows.
class CSortingList : public CListCtrl {
public:
    int m_nSortColumn = -1;
    int m_nPrePaints = 0;
    int m_nItemPrePaints = 0;

protected:
    // SortItems passes each item's data, not its position, so both parameters index kRows. A
    // negative result puts the first row earlier: by size, modem (10) against battery (20) gives
    // -10, so modem comes first.
    static int CALLBACK CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
    {
        const Row& a = kRows[lParam1];
        const Row& b = kRows[lParam2];
        if (lParamSort == 0)
            return lstrcmpA(a.name, b.name);
        return a.size - b.size;
    }

    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
    {
        m_nSortColumn = ((NMLISTVIEW*)pNMHDR)->iSubItem;
        SortItems(CompareRows, (DWORD_PTR)m_nSortColumn);
        *pResult = 0;
    }

    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
    {
        NMLVCUSTOMDRAW* pDraw = (NMLVCUSTOMDRAW*)pNMHDR;
        *pResult = CDRF_DODEFAULT;
        // The item stage arrives only because the answer to the first stage asks for it; with
        // CDRF_DODEFAULT there, m_nItemPrePaints would stay 0.
        if (pDraw->nmcd.dwDrawStage == CDDS_PREPAINT) {
            m_nPrePaints++;
            *pResult = CDRF_NOTIFYITEMDRAW;
        } else if (pDraw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            m_nItemPrePaints++;
            // The list reads the colour back from the structure after the handler returns, so the
            // default result is enough to apply it.
            pDraw->clrText = RGB(200, 0, 0);
        }
    }

    DECLARE_MESSAGE_MAP()
};

// A handler mapped with the plain reflect macro counts as having handled the message, which ends
// its routing before the parent's map; the _EX form would let the handler choose.
BEGIN_MESSAGE_MAP(CSortingList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CSortingList::OnColumnClick)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CSortingList::OnCustomDraw)
END_MESSAGE_MAP()

class CListDialog : public CDialog {
public:
    CListDialog() : CDialog(IDD_TEST_LIST) {}
    CSortingList m_list;
    CImageList m_marks;
    int m_nParentColumnClicks = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_LIST, m_list); }

    BOOL OnInitDialog() override
    {
        // The base call runs DoDataExchange, which attaches m_list to its window; the column and
        // item calls below need that window.
        CDialog::OnInitDialog();
        m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        m_list.InsertColumn(1, "Size", LVCFMT_RIGHT, 80);
        for (int i = 0; i < 3; i++) {
            int nItem = m_list.InsertItem(i, kRows[i].name);
            char size[16];
            snprintf(size, sizeof size, "%d", kRows[i].size);
            m_list.SetItemText(nItem, 1, size);
            // The index travels with the row when it moves, so CompareRows still finds the right
            // entry after earlier sorts.
            m_list.SetItemData(nItem, (DWORD_PTR)i);
        }
        // The header marks the sorted column with an image.
        m_marks.Create(8, 8, ILC_COLOR24 | ILC_MASK, 2, 0);
        HICON hIcon = ::LoadIconA(NULL, (LPCSTR)IDI_INFORMATION);
        // Adding the icon twice gives indexes 0 and 1, so the header can use 1, a value that a
        // zeroed item would not show by chance.
        m_marks.Add(hIcon);
        m_marks.Add(hIcon);
        CHeaderCtrl* pHeader = m_list.GetHeaderCtrl();
        // The header keeps only the handle, so the image list is a member of the dialog and
        // outlives the window.
        pHeader->SetImageList(&m_marks);
        HDITEMA item;
        memset(&item, 0, sizeof item);
        item.mask = HDI_FORMAT | HDI_IMAGE;
        // The format is replaced as a whole, so HDF_STRING has to be repeated or the column would
        // lose its text.
        item.fmt = HDF_STRING | HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
        item.iImage = 1;
        pHeader->SetItem(0, &item);
        return TRUE;
    }

    afx_msg void OnParentColumnClick(NMHDR*, LRESULT*) { m_nParentColumnClicks++; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListDialog, CDialog)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_LIST, &CListDialog::OnParentColumnClick)
END_MESSAGE_MAP()

std::vector<std::string> Names(HWND hList)
{
    std::vector<std::string> names;
    int nCount = (int)SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < nCount; i++) {
        char text[64] = "";
        LVITEMA item;
        // Zeroing leaves iSubItem at 0, so the text read is that of the name column.
        memset(&item, 0, sizeof item);
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(hList, LVM_GETITEMTEXTA, i, (LPARAM)&item);
        names.push_back(text);
    }
    return names;
}

// The rectangle is in the header's client coordinates, as ClickAt expects. With widths 120 and 80,
// column 1 runs from 120 to 200 and is clicked at x = 160.
void ClickHeader(HWND hList, int nColumn)
{
    HWND hHeader = (HWND)SendMessageA(hList, LVM_GETHEADER, 0, 0);
    RECT rect;
    SendMessageA(hHeader, HDM_GETITEMRECT, nColumn, (LPARAM)&rect);
    ClickAt(hHeader, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

}  // namespace

TEST(Reflection, ListSortsThroughItsCallbackOnAHeaderClick)
{
    CListDialog dlg;
    std::vector<std::string> bySize, byName;
    bool photographed = false;
    {
        UserThread user("List", [&](HWND hDlg) {
            HWND hList = GetDlgItem(hDlg, IDC_LIST);
            // The rows start as modem, antenna, battery, which matches neither expected order, so
            // each check needs a real sort.
            ClickHeader(hList, 1);
            bySize = Names(hList);
            ClickHeader(hList, 0);
            byName = Names(hList);
            photographed = Photograph("mfc-list-sorted", hDlg);
            uitest::ClickButton(hDlg, IDOK);
        });
        EXPECT_EQ(IDOK, dlg.DoModal());
    }
    EXPECT_EQ((std::vector<std::string>{"modem", "battery", "antenna"}), bySize);
    EXPECT_EQ((std::vector<std::string>{"antenna", "battery", "modem"}), byName);
    EXPECT_EQ(0, dlg.m_list.m_nSortColumn);
    // The list took its notification; the dialog never saw one.
    EXPECT_EQ(0, dlg.m_nParentColumnClicks);
    // How often the list repaints is up to the system, so only a count above zero is required.
    EXPECT_GT(dlg.m_list.m_nPrePaints, 0);
    EXPECT_GT(dlg.m_list.m_nItemPrePaints, 0);
    EXPECT_TRUE(photographed);
}

TEST(Reflection, HeaderKeepsItsImages)
{
    CListDialog dlg;
    HDITEMA item;
    memset(&item, 0, sizeof item);
    HIMAGELIST hHeaderImages = NULL;
    {
        UserThread user("List", [&](HWND hDlg) {
            HWND hHeader = (HWND)SendMessageA(GetDlgItem(hDlg, IDC_LIST), LVM_GETHEADER, 0, 0);
            item.mask = HDI_FORMAT | HDI_IMAGE;
            SendMessageA(hHeader, HDM_GETITEMA, 0, (LPARAM)&item);
            hHeaderImages = (HIMAGELIST)SendMessageA(hHeader, HDM_GETIMAGELIST, 0, 0);
            uitest::ClickButton(hDlg, IDOK);
        });
        dlg.DoModal();
    }
    EXPECT_EQ(1, item.iImage);
    EXPECT_TRUE(item.fmt & HDF_IMAGE);
    EXPECT_TRUE(item.fmt & HDF_BITMAP_ON_RIGHT);
    // The handle can still be compared here because m_marks belongs to dlg, which outlasts its
    // closed window.
    EXPECT_EQ(dlg.m_marks.GetSafeHandle(), hHeaderImages);
    EXPECT_EQ(2, dlg.m_marks.GetImageCount());
}

namespace {

class CCountingEdit : public CEdit {
public:
    int m_nChanges = 0;

protected:
    afx_msg void OnChange() { m_nChanges++; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingEdit, CEdit)
    ON_CONTROL_REFLECT(EN_CHANGE, &CCountingEdit::OnChange)
END_MESSAGE_MAP()

class CEditDialog : public CDialog {
public:
    CEditDialog() : CDialog(IDD_TEST_KEYS) {}
    CCountingEdit m_edit;
    int m_nParentChanges = 0;

protected:
    BOOL OnInitDialog() override
    {
        // The edit is attached by hand, as this class has no DoDataExchange of its own; the
        // control already exists when OnInitDialog runs.
        m_edit.SubclassDlgItem(IDC_TYPED, this);
        return CDialog::OnInitDialog();
    }
    afx_msg void OnParentChange() { m_nParentChanges++; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEditDialog, CDialog)
    ON_EN_CHANGE(IDC_TYPED, &CEditDialog::OnParentChange)
END_MESSAGE_MAP()

}  // namespace

TEST(Reflection, ControlNotificationReachesTheControlsOwnMap)
{
    CEditDialog dlg;
    {
        UserThread user("Keys", [&](HWND hDlg) {
            HWND hEdit = GetDlgItem(hDlg, IDC_TYPED);
            // The edit raises EN_CHANGE while it handles the sent text, so the count is up to date
            // when SendMessageA returns and no pause is needed.
            SendMessageA(hEdit, WM_SETTEXT, 0, (LPARAM)"one");
            SendMessageA(hEdit, WM_SETTEXT, 0, (LPARAM)"two");
            uitest::ClickButton(hDlg, IDOK);
        });
        EXPECT_EQ(IDOK, dlg.DoModal());
    }
    EXPECT_EQ(2, dlg.m_edit.m_nChanges);
    EXPECT_EQ(0, dlg.m_nParentChanges);
}
