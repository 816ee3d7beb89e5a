// Tree views: the members that fill item structures and read texts.
#include <afxcmn.h>

// Puts typed calls over the tree view's messages. Setters pass through the long SetItem or
// InsertItem, which fill a structure whose mask tells the control which fields count. The state,
// data and children getters share QueryItem, while text and images are read with structures of
// their own.
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

// Reads the fields of nMask of an item.
static TVITEMA QueryItem(const CTreeCtrl* pTree, HTREEITEM hItem, UINT nMask, UINT nStateMask = 0)
{
    TVITEMA item;
    // Zeroing matters because GetItem's result is not checked here: if the item cannot be read,
    // the callers see 0 in the fields.
    memset(&item, 0, sizeof item);
    item.hItem = hItem;
    item.mask = nMask;
    item.stateMask = nStateMask;
    pTree->GetItem(&item);
    return item;
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TREEVIEWA, NULL, dwStyle, rect, pParentWnd, nID);
}

CImageList* CTreeCtrl::GetImageList(int nImageList) const
{
    return CImageList::FromHandle((HIMAGELIST)SendMessage(TVM_GETIMAGELIST, nImageList, 0));
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    // The control returns the list it had before. It does not destroy image lists, so both the old
    // and the new one remain the caller's to free.
    return CImageList::FromHandle(
        (HIMAGELIST)SendMessage(TVM_SETIMAGELIST, nImageListType, (LPARAM)pImageList->GetSafeHandle()));
}

BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    TVITEMA item;
    memset(&item, 0, sizeof item);
    item.hItem = hItem;
    // Fields outside nMask are ignored, which is why the short setters can pass 0 or NULL for
    // them.
    item.mask = nMask;
    item.pszText = (LPSTR)lpszItem;
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    CString text;
    // The control does not tell how long a text is, so the buffer grows fourfold from 256 up to
    // 1048576, at most seven tries.
    for (int nLen = 256; nLen <= 0x100000; nLen *= 4) {
        TVITEMA item;
        memset(&item, 0, sizeof item);
        item.hItem = hItem;
        item.mask = TVIF_TEXT;
        item.pszText = text.GetBuffer(nLen);
        // This count includes the terminator, for which GetBuffer has a byte beyond nLen.
        item.cchTextMax = nLen + 1;
        BOOL bOk = GetItem(&item);
        // -1 measures what the control wrote; after a failure the length is set to 0, as the
        // buffer's content means nothing.
        text.ReleaseBuffer(bOk ? -1 : 0);
        // A text shorter than the room is complete. One that fills it may have been cut, so it is
        // read again with more room.
        if (!bOk || text.GetLength() < nLen)
            break;
    }
    return text;
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCSTR lpszItem)
{
    return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEMA item;
    memset(&item, 0, sizeof item);
    item.hItem = hItem;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    BOOL bResult = GetItem(&item);
    // Both outputs are written even when GetItem fails, so the caller must look at the result
    // before using them.
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return bResult;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, NULL, nImage, nSelectedImage, 0, 0, 0);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    // The control may return state bits that were not asked for, so they are masked off again.
    return QueryItem(this, hItem, TVIF_STATE, nStateMask).state & nStateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    return SetItem(hItem, TVIF_STATE, NULL, 0, 0, nState, nStateMask, 0);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    return (DWORD_PTR)QueryItem(this, hItem, TVIF_PARAM).lParam;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    return SetItem(hItem, TVIF_PARAM, NULL, 0, 0, 0, 0, (LPARAM)dwData);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    return QueryItem(this, hItem, TVIF_CHILDREN).cChildren != 0;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    // The item goes in through the rectangle's first bytes.
    *(HTREEITEM*)lpRect = hItem;
    // Gives FALSE, with no rectangle, when the item is not visible, for example under a collapsed
    // parent.
    return (BOOL)SendMessage(TVM_GETITEMRECT, bTextOnly, (LPARAM)lpRect);
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const
{
    return ((GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) - 1) != 0;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck)
{
    // The state image index sits in bits 12 to 15: checked is image 2, or 0x2000, and unchecked is
    // image 1, or 0x1000. GetCheck shifts by 12 to get the index back.
    return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTA insert;
    memset(&insert, 0, sizeof insert);
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    // As in SetItem, the mask decides which of the fields below the control takes over.
    insert.item.mask = nMask;
    insert.item.pszText = (LPSTR)lpszItem;
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nSelectedImage;
    insert.item.state = nState;
    insert.item.stateMask = nStateMask;
    insert.item.lParam = lParam;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    // The image bits have to be in the mask, or the control would ignore both indexes.
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0,
                      hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO hitTest;
    memset(&hitTest, 0, sizeof hitTest);
    hitTest.pt = pt;
    // The control writes the flags and the item into the structure, so the flags can be read just
    // after this call.
    HTREEITEM hItem = HitTest(&hitTest);
    if (pFlags != NULL)
        *pFlags = hitTest.flags;
    return hItem;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    // The tree view must have the focus before this message is sent, or the edit does not start.
    return (CEdit*)CWnd::FromHandle((HWND)SendMessage(TVM_EDITLABELA, 0, (LPARAM)hItem));
}

CEdit* CTreeCtrl::GetEditControl() const
{
    // The edit control exists just while a label is being edited.
    return (CEdit*)CWnd::FromHandle((HWND)SendMessage(TVM_GETEDITCONTROL, 0, 0));
}
