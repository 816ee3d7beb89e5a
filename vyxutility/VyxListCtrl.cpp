// CVyxListCtrl: the sortable report list. Its own notifications come back
// to it reflected (column clicks, keys, custom drawing); the header's come
// to it directly, as the header is its child.
#include "VyxListCtrl.h"

#include <cstring>

// Shows report rows that sort on a header click and can turn bold or coloured row by row. A column
// click goes through Sort, which keeps one column and a direction of 1 or -1, calls SortItems with
// the caller's callback and then moves the arrow in the header. Callbacks get this object as well
// as the item data, so they can read the sort state and use the Compare overloads. Navigation keys
// are worked out by hand and posted on to the parent window.
BEGIN_MESSAGE_MAP(CVyxListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CVyxListCtrl::OnColumnclick)
    ON_NOTIFY_REFLECT(LVN_KEYDOWN, &CVyxListCtrl::OnKeydown)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CVyxListCtrl::CustomDrawList)
END_MESSAGE_MAP()

CVyxListCtrl::CVyxListCtrl(CDialog* pParent, BOOL bSortable)
    : m_pParentDlg(pParent),
      m_bSortable(bSortable),
      m_nSortCol(-1),
      m_nSortOrd(1),
      m_pfnSort(NULL),
      m_pfnBold(NULL),
      m_pfnColor(NULL)
{
    LOGFONTA logFont{};
    // A negative height asks for a character height of 11 units, without the internal leading a
    // positive one would include.
    logFont.lfHeight = -11;
    logFont.lfWeight = FW_BOLD;
    strcpy(logFont.lfFaceName, "MS Sans Serif");
    m_fontBold.CreateFontIndirect(&logFont);
}

CVyxListCtrl::~CVyxListCtrl() = default;

void CVyxListCtrl::SetBoldFn(VYX_LIST_BOLD_FN pfnBold)
{
    // Null is ignored, so a callback once set stays until another replaces it.
    if (pfnBold != NULL)
        m_pfnBold = pfnBold;
}

void CVyxListCtrl::SetColorFn(VYX_LIST_COLOR_FN pfnColor)
{
    if (pfnColor != NULL)
        m_pfnColor = pfnColor;
}

bool CVyxListCtrl::DontResize(int nColumn) const
{
    for (INT_PTR i = 0; i < m_arrNoResize.GetSize(); i++)
        if ((int)m_arrNoResize[i] == nColumn)
            return true;
    return false;
}

void CVyxListCtrl::Sort(int nColumn, int nOrder, bool bToggle)
{
    // A negative column keeps the current column and direction, which simply sorts again after
    // rows have changed.
    if (nColumn >= 0) {
        if (nColumn == m_nSortCol) {
            if (bToggle)
                m_nSortOrd = -m_nSortOrd;
        } else {
            m_nSortCol = nColumn;
            // A new column takes the order it is given. Clicks pass -1, so clicking column 2 twice
            // sorts it with -1 and then, by the toggle above, with 1.
            m_nSortOrd = nOrder;
        }
    }
    if (m_pfnSort != NULL) {
        SortItems(m_pfnSort, (DWORD_PTR)this);
        if (m_bSortable)
            UpdateHeader();
    }
    Invalidate(TRUE);
}

void CVyxListCtrl::UpdateHeader()
{
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    if (pHeader == NULL || pHeader->GetSafeHwnd() == NULL)
        return;
    const int kMarkFormat = HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
    for (int i = 0; i < pHeader->GetItemCount(); i++) {
        HDITEMA item{};
        item.mask = HDI_FORMAT | HDI_IMAGE;
        // Columns that carry an image other than the two arrows, 0 and 1, keep it and are left
        // alone.
        if (!pHeader->GetItem(i, &item) || (item.iImage != 0 && item.iImage != 1))
            continue;
        if (i == m_nSortCol) {
            item.mask = HDI_FORMAT | HDI_IMAGE;
            item.fmt |= kMarkFormat;
            item.iImage = m_nSortOrd == 1 ? 1 : 0;
        } else {
            // Just the format is written back here: dropping HDF_IMAGE hides the arrow, and the
            // column's image number stays as it was.
            item.mask = HDI_FORMAT;
            item.fmt &= ~kMarkFormat;
        }
        pHeader->SetItem(i, &item);
    }
}

BOOL CVyxListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHEADERA* pHeader = (NMHEADERA*)lParam;
    // The header may send either the ANSI or the Unicode code, whatever the build. A result of 1
    // stops the drag before it starts.
    if ((pHeader->hdr.code == HDN_BEGINTRACKA || pHeader->hdr.code == HDN_BEGINTRACKW) &&
        DontResize(pHeader->iItem)) {
        *pResult = 1;
        return TRUE;
    }
    return CListCtrl::OnNotify(wParam, lParam, pResult);
}

void CVyxListCtrl::OnColumnclick(NMHDR* pNMHDR, LRESULT* pResult)
{
    Sort(((NMLISTVIEW*)pNMHDR)->iSubItem, -1, true);
    *pResult = 0;
}

void CVyxListCtrl::OnKeydown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The new row is computed from the selection mark and held within the list: with 20 rows, a
    // page of 8 and the mark on row 15, Page Down gives 19.
    int nMark = GetSelectionMark(), nLast = GetItemCount() - 1, nPage = GetCountPerPage();
    int nNew;
    switch (((NMLVKEYDOWN*)pNMHDR)->wVKey) {
    case VK_PRIOR:
        nNew = nMark - nPage < 0 ? 0 : nMark - nPage;
        break;
    case VK_HOME:
        nNew = 0;
        break;
    case VK_NEXT:
        nNew = nMark + nPage < nLast ? nMark + nPage : nLast;
        break;
    case VK_END:
    case VK_DELETE:
        nNew = nLast;
        break;
    case VK_UP:
        nNew = nMark - 1 > 0 ? nMark - 1 : 0;
        break;
    case VK_DOWN:
        nNew = nMark + 1 < nLast ? nMark + 1 : nLast;
        break;
    default:
        return;
    }
    SetSelectionMark(nNew);
    EnsureVisible(nNew, FALSE);
    // The parent gets a message whose number is this control's ID, with VK_DELETE or -2 and the
    // new row. It is posted, so it is handled after this notification has returned.
    WPARAM wKind = ((NMLVKEYDOWN*)pNMHDR)->wVKey == VK_DELETE ? VK_DELETE : (WPARAM)-2;
    if (CWnd* pParent = GetParent())
        pParent->PostMessage((UINT)GetDlgCtrlID(), wKind, nNew);
}

void CVyxListCtrl::CustomDrawList(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVCUSTOMDRAW* pDraw = (NMLVCUSTOMDRAW*)pNMHDR;
    *pResult = CDRF_DODEFAULT;
    // Windows sends the per-item stage below just because this answer asks for it.
    if (pDraw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW;
    } else if (pDraw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        DWORD_PTR dwData = pDraw->nmcd.lItemlParam;
        if (m_pfnBold != NULL && m_pfnBold(dwData, this)) {
            ::SelectObject(pDraw->nmcd.hdc, m_fontBold.GetSafeHandle());
            *pResult = CDRF_NEWFONT;
        }
        if (m_pfnColor != NULL)
            pDraw->clrText = m_pfnColor(dwData, this);
    }
}

int CVyxListCtrl::Compare(int n1, int n2)
{
    return n1 > n2 ? 1 : n1 < n2 ? -1 : 0;
}

int CVyxListCtrl::Compare(const CTime& t1, const CTime& t2)
{
    return t1 > t2 ? -1 : t1 < t2 ? 1 : 0;
}

int CVyxListCtrl::Compare(bool b1, bool b2)
{
    return b1 == b2 ? 0 : b1 ? -1 : 1;
}

int CVyxListCtrl::Compare(const CString& s1, const CString& s2)
{
    // The sign is turned round, as for times, flags and byte blocks but not for integers: "a"
    // against "b" gives 1, while 3 against 5 gives -1.
    int n = s1.CompareNoCase(s2);
    return n > 0 ? -1 : n < 0 ? 1 : 0;
}

int CVyxListCtrl::Compare(const BYTE* p1, int n1, const BYTE* p2, int n2)
{
    // Length decides before content, the longer block first, so memcmp sees equal, positive
    // lengths.
    if (n1 != n2)
        return n1 > n2 ? -1 : 1;
    if (n1 <= 0)
        return 0;
    int n = memcmp(p1, p2, (size_t)n1);
    return n > 0 ? -1 : n < 0 ? 1 : 0;
}
