// The sortable list; see SortListCtrl.h. Notifications of the list view
// come back to it reflected by its parent; those of its header arrive
// directly, since the header is its child.
#include "SortListCtrl.h"

#include <mbstring.h>

#include <algorithm>

#include "AppData.h"

// Lists whose column clicks the parent hears of before the sort.
static const UINT kReportColumnClickIds[] = {612, 614};

BEGIN_MESSAGE_MAP(CSortListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CSortListCtrl::OnColumnClick)
    ON_NOTIFY_REFLECT(NM_CLICK, &CSortListCtrl::OnClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, &CSortListCtrl::OnClick)
    ON_NOTIFY_REFLECT(NM_RDBLCLK, &CSortListCtrl::OnClick)
    ON_NOTIFY_REFLECT(NM_DBLCLK, &CSortListCtrl::OnDoubleClick)
    ON_NOTIFY_REFLECT(LVN_KEYDOWN, &CSortListCtrl::OnKeyDown)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CSortListCtrl::OnCustomDraw)
END_MESSAGE_MAP()

CSortListCtrl::CSortListCtrl()
    : m_nSortColumn(-1), m_nSortOrder(-1), m_bSortEnabled(TRUE), m_pfnCompare(NULL), m_pfnBold(NULL)
{
}

CSortListCtrl::~CSortListCtrl() {}

void CSortListCtrl::SetCompareFunc(PFNLVCOMPARE pfnCompare)
{
    // Takes effect at the next sort; the rows are not reordered here.
    m_pfnCompare = pfnCompare;
}

void CSortListCtrl::SetCustomDrawFunc(BoldFunc pfnBold)
{
    if (pfnBold)
        m_pfnBold = pfnBold;
}

void CSortListCtrl::EnableSort(BOOL bOn)
{
    m_bSortEnabled = bOn;
}

void CSortListCtrl::AddFixedColumn(UINT nColumn)
{
    m_fixedColumns.Add(nColumn);
}

// Compares instead of subtracting: n1 - n2 would overflow for -2147483648 and 1 and give the wrong
// sign.
int CSortListCtrl::CompareInts(int n1, int n2)
{
    return n1 > n2 ? 1 : (n1 < n2 ? -1 : 0);
}

int CSortListCtrl::CompareTimes(const CTime& time1, const CTime& time2)
{
    return time1 > time2 ? 1 : (time1 < time2 ? -1 : 0);
}

// The first click on column 2 passes -1 and sets order 0, the second flips it to 1, the third goes
// back to 0. For the current column nOrder is ignored; nColumn -1 changes neither field and only
// sorts the rows again.
void CSortListCtrl::SortByColumn(int nColumn, int nOrder)
{
    if (!m_bSortEnabled)
        return;
    if (nColumn == -1) {
        // Nothing has been sorted yet, so there is no column to repeat.
        if (m_nSortColumn == -1)
            return;
    } else if (nColumn != m_nSortColumn) {
        m_nSortColumn = nColumn;
        m_nSortOrder = nOrder == -1 ? 0 : nOrder;
    } else {
        m_nSortOrder = m_nSortOrder == 0 ? 1 : 0;
    }

    if (m_pfnCompare) {
        SortItems(CompareInOrder, (DWORD_PTR)this);
    } else {
        int nRows = GetItemCount();
        m_sortTexts.SetSize(nRows);
        for (int i = 0; i < nRows; ++i) {
            // SortItems hands the callback the item data of two rows, so each row gets its own
            // number to find its text in m_sortTexts. This overwrites whatever data the row
            // carried; a list that needs its item data kept must set a compare function.
            SetItemData(i, (DWORD_PTR)i);
            m_sortTexts[i] = GetItemText(i, m_nSortColumn);
        }
        SortItems(CompareTexts, (DWORD_PTR)this);
        m_sortTexts.RemoveAll();
    }
    UpdateHeader();
}

int CALLBACK CSortListCtrl::CompareTexts(LPARAM lRow1, LPARAM lRow2, LPARAM lList)
{
    const CSortListCtrl* pList = (const CSortListCtrl*)lList;
    INT_PTR nTexts = pList->m_sortTexts.GetSize();
    // Item data outside the copied texts counts as equal instead of indexing past the array.
    if (lRow1 < 0 || lRow1 >= nTexts || lRow2 < 0 || lRow2 >= nTexts)
        return 0;
    int nResult = _mbsicmp((const unsigned char*)(LPCSTR)pList->m_sortTexts[lRow1],
                           (const unsigned char*)(LPCSTR)pList->m_sortTexts[lRow2]);
    return pList->m_nSortOrder == 1 ? -nResult : nResult;
}

int CALLBACK CSortListCtrl::CompareInOrder(LPARAM lData1, LPARAM lData2, LPARAM lList)
{
    const CSortListCtrl* pList = (const CSortListCtrl*)lList;
    int nResult = pList->m_pfnCompare(lData1, lData2, lList);
    if (pList->m_nSortOrder != 1)
        return nResult;
    // Only the sign counts; turning it round this way cannot overflow.
    return nResult > 0 ? -1 : (nResult < 0 ? 1 : 0);
}

void CSortListCtrl::UpdateHeader()
{
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    if (!pHeader)
        return;
    if (g_pAppData)
        pHeader->SetImageList(&g_pAppData->m_imageList);
    int nItems = pHeader->GetItemCount();
    for (int i = 0; i < nItems; ++i) {
        HDITEMA item;
        memset(&item, 0, sizeof(item));
        // Only the format is fetched, and the text and width are never written back, so both stay
        // as they are.
        item.mask = HDI_FORMAT;
        if (!pHeader->GetItem(i, &item))
            continue;
        // A column headed by a picture alone keeps it and gets no arrow, even while it is the sort
        // column.
        if ((item.fmt & HDF_IMAGE) && !(item.fmt & HDF_STRING)) {
            item.fmt = HDF_IMAGE;
        } else if (i == m_nSortColumn) {
            item.mask |= HDI_IMAGE;
            // The order doubles as the index into the header's image list: image 0 for ascending,
            // 1 for descending.
            item.iImage = m_nSortOrder;
            item.fmt = (item.fmt & HDF_JUSTIFYMASK) | HDF_STRING | HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
        } else {
            // Keeping just the justification bits drops the arrow that an earlier sort left here.
            item.fmt = (item.fmt & HDF_JUSTIFYMASK) | HDF_STRING;
        }
        pHeader->SetItem(i, &item);
    }
}

// Posting lets the list finish its own notification before the parent reacts. The negative code is
// widened with its sign, so wParam cast back to int equals the kNotify constant.
void CSortListCtrl::PostToParent(int nCode, int nMark)
{
    CWnd* pParent = GetParent();
    if (pParent)
        pParent->PostMessage(GetDlgCtrlID(), (WPARAM)(INT_PTR)nCode, (LPARAM)nMark);
}

void CSortListCtrl::OnColumnClick(NMHDR* pNotify, LRESULT* pResult)
{
    const NMLISTVIEW* pList = (const NMLISTVIEW*)pNotify;
    UINT nId = GetDlgCtrlID();
    CWnd* pParent = GetParent();
    // Sent, not posted: the parent's handler returns before the sort starts, so a compare function
    // it sets applies to this very sort. The parent is told even while sorting is disabled.
    for (UINT nReportId : kReportColumnClickIds) {
        if (nId == nReportId && pParent)
            pParent->SendMessage(nId, (WPARAM)(INT_PTR)kNotifyColumnClick, (LPARAM)pList->iSubItem);
    }
    SortByColumn(pList->iSubItem, -1);
    *pResult = 0;
}

void CSortListCtrl::OnClick(NMHDR*, LRESULT* pResult)
{
    PostToParent(kNotifyClick, GetSelectionMark());
    *pResult = 0;
}

void CSortListCtrl::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    PostToParent(kNotifyDoubleClick, GetSelectionMark());
    *pResult = 0;
}

// LVN_KEYDOWN comes before the list view handles the key itself, so the new row is worked out here
// from the old mark. With 10 rows, 4 to a page and the mark at 7, Page Down gives min(11, 9) = 9
// and Page Up gives 3.
void CSortListCtrl::OnKeyDown(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    int nMark = GetSelectionMark();
    int nLast = GetItemCount() - 1;
    int nPage = GetCountPerPage();
    switch (((const NMLVKEYDOWN*)pNotify)->wVKey) {
    case VK_PRIOR:
        nMark = (std::max)(nMark - nPage, 0);
        break;
    case VK_NEXT:
        nMark = (std::min)(nMark + nPage, nLast);
        break;
    case VK_END:
        nMark = nLast;
        break;
    case VK_HOME:
        nMark = 0;
        break;
    case VK_UP:
        nMark = (std::max)(nMark - 1, 0);
        break;
    case VK_DOWN:
        nMark = (std::min)(nMark + 1, nLast);
        break;
    // Other keys leave the mark alone and post nothing.
    default:
        return;
    }
    SetSelectionMark(nMark);
    EnsureVisible(nMark, FALSE);
    PostToParent(kNotifyClick, nMark);
}

// Painting arrives in stages: the answer to the first asks for a notice per row, without which the
// row stage would not come.
void CSortListCtrl::OnCustomDraw(NMHDR* pNotify, LRESULT* pResult)
{
    NMLVCUSTOMDRAW* pDraw = (NMLVCUSTOMDRAW*)pNotify;
    *pResult = CDRF_DODEFAULT;
    if (pDraw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW;
    } else if (pDraw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && m_pfnBold && m_pfnBold(pDraw->nmcd.lItemlParam) &&
               g_pAppData && g_pAppData->m_pFontSansBold) {
        // The new font has to be in the device context before CDRF_NEWFONT tells the control to
        // use it.
        SelectObject(pDraw->nmcd.hdc, g_pAppData->m_pFontSansBold->GetSafeHandle());
        *pResult = CDRF_NEWFONT;
    }
}

BOOL CSortListCtrl::IsFixedColumn(int nColumn) const
{
    for (INT_PTR i = 0; i < m_fixedColumns.GetSize(); ++i) {
        if ((int)m_fixedColumns[i] == nColumn)
            return TRUE;
    }
    return FALSE;
}

BOOL CSortListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Other notifications pass through here too, so only the common hdr part is read until the
    // code shows that a header sent it.
    const NMHEADERA* pHeader = (const NMHEADERA*)lParam;
    switch (pHeader->hdr.code) {
    case HDN_BEGINTRACKA:
    case HDN_BEGINTRACKW:
    case HDN_DIVIDERDBLCLICKA:
    case HDN_DIVIDERDBLCLICKW:
        // Result 1 refuses the drag, and returning here keeps a double-click from reaching the
        // list's own column sizing.
        if (IsFixedColumn(pHeader->iItem)) {
            *pResult = 1;
            return TRUE;
        }
        break;
    }
    return CListCtrl::OnNotify(wParam, lParam, pResult);
}
