// List views and their headers: the members that fill item and column
// structures, read texts into strings, walk the selection and sort.
#include <afxcmn.h>

// Wraps the window messages of the list view and header controls in typed methods. Item methods
// build an LVITEMA with MakeItem and send it, and the shorter InsertItem forms end in the one
// taking a structure. Handles the controls answer become objects through FromHandle, so a caller
// may get a temporary wrapper it must not keep. The state lives in the control, not in these
// classes.
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_HEADERA, NULL, dwStyle, rect, pParentWnd, nID);
}

CImageList* CHeaderCtrl::GetImageList() const
{
    return CImageList::FromHandle((HIMAGELIST)SendMessage(HDM_GETIMAGELIST, 0, 0));
}

CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList)
{
    // The message answers the list that was set before, so the result is the former list, or NULL
    // if there was none.
    return CImageList::FromHandle((HIMAGELIST)SendMessage(HDM_SETIMAGELIST, 0, (LPARAM)pImageList->GetSafeHandle()));
}

// An item description with the fields the caller names.
static LVITEMA MakeItem(UINT nMask, int nItem, int nSubItem, LPCSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    LVITEMA item;
    memset(&item, 0, sizeof item);
    // The mask tells the control which fields count; the others may hold zeros without harm.
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.state = nState;
    item.stateMask = nStateMask;
    // The cast drops const because LVITEMA also serves for reading; when setting, the control only
    // reads the text.
    item.pszText = (LPSTR)lpszItem;
    item.iImage = nImage;
    item.lParam = lParam;
    return item;
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_LISTVIEWA, NULL, dwStyle, rect, pParentWnd, nID);
}

CImageList* CListCtrl::GetImageList(int nImageList) const
{
    return CImageList::FromHandle((HIMAGELIST)SendMessage(LVM_GETIMAGELIST, nImageList, 0));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    return CImageList::FromHandle(
        (HIMAGELIST)SendMessage(LVM_SETIMAGELIST, nImageListType, (LPARAM)pImageList->GetSafeHandle()));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    return (CHeaderCtrl*)CWnd::FromHandle((HWND)SendMessage(LVM_GETHEADER, 0, 0));
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    LVITEMA item = MakeItem(nMask, nItem, nSubItem, lpszItem, nImage, nState, nStateMask, lParam);
    return (BOOL)SendMessage(LVM_SETITEMA, 0, (LPARAM)&item);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    // LVM_SETITEMSTATE takes the index from wParam and looks only at state and stateMask, so the
    // rest stays zero. Bits outside nMask keep their value, and an index of -1 changes all items.
    LVITEMA item = MakeItem(0, 0, 0, NULL, 0, nState, nMask, 0);
    return (BOOL)SendMessage(LVM_SETITEMSTATE, nItem, (LPARAM)&item);
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const
{
    // LVM_GETITEMTEXTA takes the item from wParam, so only the sub-item goes into the structure.
    LVITEMA item = MakeItem(0, 0, nSubItem, lpszText, 0, 0, 0, 0);
    item.cchTextMax = nLen;
    return (int)SendMessage(LVM_GETITEMTEXTA, nItem, (LPARAM)&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // The control answers how much it copied; a full buffer may mean more.
    CString text;
    // The buffer grows from 256 to 1048576 characters, and a longer text is cut there. A text of
    // 300 fills the first round with 256, so a second with 1024 copies all 300 and stops.
    for (int nLen = 256; nLen <= 0x100000; nLen *= 4) {
        // nLen leaves out the NUL, while the control counts it, hence the + 1.
        int nCopied = GetItemText(nItem, nSubItem, text.GetBuffer(nLen), nLen + 1);
        text.ReleaseBuffer(nCopied < 0 ? 0 : nCopied);
        if (nCopied < nLen)
            break;
    }
    return text;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText)
{
    LVITEMA item = MakeItem(0, 0, nSubItem, lpszText, 0, 0, 0, 0);
    return (BOOL)SendMessage(LVM_SETITEMTEXTA, nItem, (LPARAM)&item);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    // lParam starts at zero, so a failed query, such as one for a bad index, answers 0.
    LVITEMA item = MakeItem(LVIF_PARAM, nItem, 0, NULL, 0, 0, 0, 0);
    SendMessage(LVM_GETITEMA, 0, (LPARAM)&item);
    return (DWORD_PTR)item.lParam;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    // Naming only LVIF_PARAM leaves text, image and state as they are.
    return SetItem(nItem, 0, LVIF_PARAM, NULL, 0, 0, 0, (LPARAM)dwData);
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    // The message reads the wanted part of the item from left, then overwrites the whole rectangle
    // with its answer.
    lpRect->left = (LONG)nCode;
    return (BOOL)SendMessage(LVM_GETITEMRECT, nItem, (LPARAM)lpRect);
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
    RECT rect;
    // On input top carries the sub-item and left the area. A local rectangle is used so that ref
    // stays unchanged on failure.
    rect.top = iSubItem;
    rect.left = nArea;
    BOOL bResult = (BOOL)SendMessage(LVM_GETSUBITEMRECT, iItem, (LPARAM)&rect);
    if (bResult)
        ref = rect;
    return bResult;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    // Positions are item index + 1, so that NULL ends the walk.
    int nItem = GetNextItem(-1, LVNI_SELECTED);
    return (POSITION)(INT_PTR)(nItem + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    // With items 2 and 5 selected, pos 3 answers 2 and becomes 6; the next call answers 5 and,
    // finding nothing further, sets pos to NULL. The next item is looked up before returning, so
    // the caller may deselect the one it got, but deleting it shifts the indexes that pos relies
    // on. pos must not be NULL on entry.
    int nItem = (int)(INT_PTR)pos - 1;
    int nNext = GetNextItem(nItem, LVNI_SELECTED);
    pos = (POSITION)(INT_PTR)(nNext + 1);
    return nItem;
}

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNA column;
    memset(&column, 0, sizeof column);
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = (LPSTR)lpszColumnHeading;
    column.fmt = nFormat;
    // A width or sub-item of -1 means not given: its mask bit stays off and the control uses its
    // default.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    // The sub-item is 0 because only whole items are inserted; texts of other columns are set
    // afterwards.
    LVITEMA item = MakeItem(nMask, nItem, 0, lpszItem, nImage, nState, nStateMask, lParam);
    return InsertItem(&item);
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem)
{
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO hitTest;
    memset(&hitTest, 0, sizeof hitTest);
    hitTest.pt = pt;
    int nItem = (int)SendMessage(LVM_HITTEST, 0, (LPARAM)&hitTest);
    // The flags say where the point fell, which is of use even when the result is -1 for no item.
    if (pFlags != NULL)
        *pFlags = hitTest.flags;
    return nItem;
}

CEdit* CListCtrl::EditLabel(int nItem)
{
    return (CEdit*)CWnd::FromHandle((HWND)SendMessage(LVM_EDITLABELA, nItem, 0));
}

CEdit* CListCtrl::GetEditControl() const
{
    return (CEdit*)CWnd::FromHandle((HWND)SendMessage(LVM_GETEDITCONTROL, 0, 0));
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    // The comparison function receives the item data of two items, not their indexes, with dwData
    // as its third argument; set the item data before sorting by it.
    return (BOOL)SendMessage(LVM_SORTITEMS, (WPARAM)dwData, (LPARAM)pfnCompare);
}
