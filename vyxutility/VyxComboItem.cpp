// CVyxComboItem: the in-place combo box. Enter and Escape are dispatched
// at once rather than given to the dialog, which would take them as OK and
// Cancel of the whole dialog.
#include "VyxComboItem.h"

#include <commctrl.h>

// Edits one cell of a list in place and reports the result to its parent. Creation fills the box
// and takes the focus; Enter, Escape and closing the drop-down merely give the focus back to the
// parent. That leaves the end of the edit to OnKillFocus, which sends LVN_ENDLABELEDIT and then
// has the window closed.
BEGIN_MESSAGE_MAP(CVyxComboItem, CComboBox)
    ON_WM_CREATE()
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
    ON_CONTROL_REFLECT(CBN_CLOSEUP, &CVyxComboItem::OnCloseup)
END_MESSAGE_MAP()

CVyxComboItem::CVyxComboItem(int nRow, int nColumn, const CStringList* pChoices)
    : m_lstChoices(10), m_nRow(nRow), m_nColumn(nColumn), m_bEscaped(FALSE)
{
    // Copied, so the caller's list may be gone before the window is created.
    if (pChoices != NULL)
        for (POSITION pos = pChoices->GetHeadPosition(); pos != NULL;)
            m_lstChoices.AddTail(pChoices->GetNext(pos));
}

int CVyxComboItem::OnCreate(LPCREATESTRUCT)
{
    // The box's own creation has to run before AddString can fill it.
    if (Default() == -1)
        return -1;
    if (CWnd* pParent = GetParent())
        SetFont(pParent->GetFont());
    for (POSITION pos = m_lstChoices.GetHeadPosition(); pos != NULL;)
        AddString(m_lstChoices.GetNext(pos));
    SetFocus();
    return 0;
}

BOOL CVyxComboItem::PreTranslateMessage(MSG* pMsg)
{
    // TranslateMessage turns the key into the WM_CHAR that OnChar acts on.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        ::TranslateMessage(pMsg);
        ::DispatchMessageA(pMsg);
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

void CVyxComboItem::OnChar(UINT nChar, UINT, UINT)
{
    if (nChar == VK_ESCAPE || nChar == VK_RETURN) {
        // Set before SetFocus, which runs OnKillFocus before it returns.
        if (nChar == VK_ESCAPE)
            m_bEscaped = TRUE;
        if (CWnd* pParent = GetParent())
            pParent->SetFocus();
        return;
    }
    Default();
}

void CVyxComboItem::OnKillFocus(CWnd*)
{
    Default();
    int nChoice = GetCurSel();
    CWnd* pList = GetParent();
    // With nothing selected the box closes without a notification.
    if (nChoice != CB_ERR && pList != NULL) {
        CString text;
        GetWindowText(text);
        NMLVDISPINFOA info{};
        info.hdr.hwndFrom = pList->GetSafeHwnd();
        info.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
        info.hdr.code = LVN_ENDLABELEDITA;
        info.item.mask = LVIF_TEXT | LVIF_PARAM;
        info.item.iItem = m_nRow;
        info.item.iSubItem = m_nColumn;
        // A NULL text tells the list that the edit was cancelled.
        info.item.pszText = m_bEscaped ? NULL : text.GetBuffer(0);
        info.item.cchTextMax = text.GetLength();
        info.item.lParam = (LPARAM)GetItemData(nChoice);
        pList->SendMessage(WM_NOTIFY, (WPARAM)pList->GetDlgCtrlID(), (LPARAM)&info);
        text.ReleaseBuffer();
    }
    // Posted, so the window outlives this handler.
    PostMessage(WM_CLOSE);
}

void CVyxComboItem::OnCloseup()
{
    if (CWnd* pParent = GetParent())
        pParent->SetFocus();
}
