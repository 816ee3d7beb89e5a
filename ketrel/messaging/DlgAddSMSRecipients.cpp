// The Add SMS Recipients dialog; see DlgAddSMSRecipients.h.
#include "DlgAddSMSRecipients.h"

#include "DlgPhonebook.h"
#include "DlgSMSOut.h"
#include "SMSMessage.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// Edits a working copy of a message's recipients and writes it back only on OK. Each list row owns
// a heap-allocated SMSRecipient through its item data, so rows have to go through Remove or
// FreeRows, which delete the record as well. Add takes its address from the tree or the edit,
// whichever m_bFromTree names, and that flag follows focus and clicks. SetMessage must come before
// initialisation; OK, Cancel and closing all end in Report, which gives control back to the owner.
const DWORD kHelpAddRecipients = 194;
const UINT kSpeedDialCommand = 32843;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAddSMSRecipients, CDialog)
    ON_WM_CLOSE()
    ON_WM_HELPINFO()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgAddSMSRecipients::CDlgAddSMSRecipients(CDlgSMSOut* pOwner)
    : CDialog(IDD, NULL), m_bFromTree(0), m_pMessage(NULL), m_pOwner(pOwner)
{
}

CDlgAddSMSRecipients::~CDlgAddSMSRecipients()
{
    FreeRows();
}

BOOL CDlgAddSMSRecipients::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_RCP_TREE, this);
    m_address.SubclassDlgItem(IDC_RCP_ADDRESS, this);
    m_remove.SubclassDlgItem(IDC_RCP_REMOVE, this);
    m_add.SubclassDlgItem(IDC_RCP_ADD, this);
    m_place.SubclassDlgItem(IDC_RCP_PLACE, this);

    CRect place;
    // The list is created in code over the placeholder control's rectangle, which comes in screen
    // coordinates and must be converted to client ones first.
    m_place.GetWindowRect(&place);
    ScreenToClient(&place);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, place, this,
                  IDC_RCP_LIST);
    m_list.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CString title;
    title.LoadString(IDS_SMS_RECIPIENTS);
    m_list.InsertColumn(0, title, LVCFMT_LEFT, place.Width() - 3);
    if (g_pAppData && g_pAppData->m_pFontCourier) {
        m_list.SetFont(g_pAppData->m_pFontCourier);
        m_address.SetFont(g_pAppData->m_pFontCourier);
    }
    FreeRows();
    for (int i = 0; m_pMessage && i < CSMSMessage::kMaxRecipients; ++i) {
        const SMSRecipient& slot = m_pMessage->m_Recipients[i];
        if (!slot.IsInUse())
            continue;
        m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_list.GetItemCount(), slot.m_strAddress, 0, 0, 0,
                          (LPARAM) new SMSRecipient(slot));
    }
    m_address.LimitText(kAddressLimit);

    if (g_pAppData && g_pAppData->m_prefs.m_pri.m_bPhoneBook) {
        if (CDlgPhonebook* pBook = CDlgPhonebook::GetOrCreate())
            pBook->StartUpdateThread(FALSE, TRUE, m_tree.GetSafeHwnd(), FALSE);
    }
    UpdateButtons();
    m_add.EnableWindow(TRUE);
    m_remove.EnableWindow(FALSE);
    if (m_pOwner) {
        m_pOwner->EnableWindow(FALSE);
        CenterWindow(m_pOwner);
    }
    m_bFromTree = 0;
    return TRUE;
}

SMSRecipient* CDlgAddSMSRecipients::SlotOf(int nRow) const
{
    return reinterpret_cast<SMSRecipient*>(m_list.GetItemData(nRow));
}

// May run more than once: rows and records go together, so a later call finds none, and without a
// list window it does nothing.
void CDlgAddSMSRecipients::FreeRows()
{
    if (!m_list.GetSafeHwnd())
        return;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        delete SlotOf(row);
    m_list.DeleteAllItems();
}

void CDlgAddSMSRecipients::UpdateButtons()
{
    m_add.EnableWindow(m_address.GetWindowTextLength() > 0);
    m_remove.EnableWindow(m_list.GetSelectedCount() > 0);
}

void CDlgAddSMSRecipients::Add()
{
    if (m_list.GetItemCount() >= kMaxRows) {
        CString limit, text;
        limit.LoadString(IDS_SMS_TOO_MANY_RECIPIENTS);
        text.Format(limit, kMaxRows);
        CUtility::AppMessageBox(text, m_hWnd, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString address;
    if (m_bFromTree) {
        HTREEITEM item = m_tree.GetSelectedItem();
        if (!item)
            return;
        // A number row reads "label: number"; a contact row gives nothing.
        if (m_tree.GetParentItem(item)) {
            CString row = m_tree.GetItemText(item);
            // The first colon splits the row: "Mobile: 5550100" has it at 6, Mid(7) gives "
            // 5550100" and TrimLeft drops the space. A row without a colon leaves the address
            // empty, and nothing is added.
            int colon = row.Find(':');
            if (colon >= 0)
                address = row.Mid(colon + 1).TrimLeft();
        }
    } else {
        m_address.GetWindowText(address);
    }
    if (address.IsEmpty())
        return;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (m_list.GetItemText(row, 0).CompareNoCase(address) != 0)
            continue;
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Selecting a row by its state does not move the selection mark, and Remove goes by the
        // mark.
        m_list.SetSelectionMark(row);
        m_list.EnsureVisible(row, FALSE);
        CUtility::AppMessageBoxId(IDS_SMS_ADDRESS_EXISTS, m_hWnd, MB_OK | MB_ICONINFORMATION);
        return;
    }
    SMSRecipient* pSlot = new SMSRecipient;
    pSlot->m_strAddress = address;
    pSlot->m_nStatus = CSMSMessage::kNotSent;
    // The new recipient goes to the top, and from here its row owns pSlot.
    m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, address, 0, 0, 0, (LPARAM)pSlot);
    if (!m_bFromTree) {
        m_address.SetWindowText("");
        m_address.SetFocus();
    }
    UpdateButtons();
}

void CDlgAddSMSRecipients::Remove()
{
    int row = m_list.GetSelectionMark();
    if (row >= 0 && row < m_list.GetItemCount()) {
        // The record goes first: once the row is deleted, the same index means the next row.
        delete SlotOf(row);
        m_list.DeleteItem(row);
    }
    UpdateButtons();
}

void CDlgAddSMSRecipients::OnOK()
{
    if (m_pMessage) {
        // All slots are cleared first, so that a shorter list leaves no old addresses behind; the
        // rows then fill the slots from 0 without gaps. Each is filled from a copy of the row's
        // record, which carries the send status along.
        for (SMSRecipient& slot : m_pMessage->m_Recipients)
            slot.m_strAddress.Empty();
        int next = 0;
        for (int row = 0; row < m_list.GetItemCount() && next < CSMSMessage::kMaxRecipients; ++row) {
            SMSRecipient slot = *SlotOf(row);
            if (!CUtility::IsValidNai(slot.m_strAddress))
                slot.m_strAddress = CUtility::DigitsOnly(slot.m_strAddress);
            m_pMessage->m_Recipients[next++] = slot;
        }
    }
    Report(IDOK);
}

void CDlgAddSMSRecipients::OnCancel()
{
    Report(IDCANCEL);
}

void CDlgAddSMSRecipients::OnClose()
{
    Report(IDCANCEL);
}

// The owner is enabled before it is made active, as a disabled window takes no input. Callers must
// do nothing after Report, because CloseAddRecipients ends this object's life; without an owner
// the dialog is only hidden.
void CDlgAddSMSRecipients::Report(int nResult)
{
    ShowWindow(SW_HIDE);
    if (!m_pOwner)
        return;
    m_pOwner->EnableWindow(TRUE);
    m_pOwner->SetActiveWindow();
    // The owner destroys and deletes this dialog.
    m_pOwner->CloseAddRecipients(nResult);
}

BOOL CDlgAddSMSRecipients::PreTranslateMessage(MSG* pMsg)
{
    // Taken before the dialog manager sees it, so Enter adds an address whichever control has the
    // focus instead of pressing the default button.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        Add();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgAddSMSRecipients::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case 0:
    case IDC_RCP_ADD:
        Add();
        return TRUE;
    case IDC_RCP_REMOVE:
        Remove();
        return TRUE;
    case kSpeedDialCommand:
        return TRUE;
    case IDC_RCP_ADDRESS:
        if (HIWORD(wParam) == EN_SETFOCUS)
            m_bFromTree = 0;
        if (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == EN_SETFOCUS)
            UpdateButtons();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CDlgAddSMSRecipients::OnTreeClick()
{
    m_bFromTree = 1;
    DWORD pos = GetMessagePos();
    // The casts to short keep negative screen coordinates, found on a monitor left of or above the
    // main one: 0xFFF6 is -10 and not 65526.
    CPoint point((short)LOWORD(pos), (short)HIWORD(pos));
    m_tree.ScreenToClient(&point);
    UINT flags = 0;
    HTREEITEM item = m_tree.HitTest(point, &flags);
    if (!item || !(flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        return;
    // Only a row with a parent holds a number that can be added; a click beside an item returns
    // above and leaves the button as it was.
    m_add.EnableWindow(m_tree.GetParentItem(item) != NULL);
}

BOOL CDlgAddSMSRecipients::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader->idFrom == IDC_RCP_TREE) {
        switch (pHeader->code) {
        case NM_SETFOCUS: m_bFromTree = 1; break;
        case NM_CLICK: OnTreeClick(); break;
        case NM_DBLCLK: Add(); break;
        case TVN_ITEMEXPANDEDA:
        case TVN_ITEMEXPANDEDW: CDlgPhonebook::EnsureExpandedVisible(m_tree.GetSafeHwnd()); break;
        default: break;
        }
    } else if (pHeader->idFrom == IDC_RCP_LIST) {
        UpdateButtons();
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgAddSMSRecipients::OnHelpInfo(HELPINFO*)
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(kHelpAddRecipients, FALSE);
    return TRUE;
}

void CDlgAddSMSRecipients::OnDestroy()
{
    // WM_DESTROY reaches the dialog before its child windows go, so the list can still give up its
    // item data here; later the pointers would be lost.
    FreeRows();
    CDialog::OnDestroy();
}
