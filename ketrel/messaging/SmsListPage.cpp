// The shared list page; see SmsListPage.h.
#include "SmsListPage.h"

#include "DlgSMSManager.h"
#include "SMSBox.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

const int kAddressWidth = 140;
const int kTextWidth = 300;
const int kMargin = 3;

}  // namespace

BEGIN_MESSAGE_MAP(CSmsListPage, CPropertyPage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CSmsListPage::CSmsListPage(UINT nIDTemplate, UINT nAddressColumnId)
    : CPropertyPage(nIDTemplate), m_pManager(NULL), m_nAddressColumnId(nAddressColumnId)
{
}

BOOL CSmsListPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_list.SubclassDlgItem(IDC_SMS_PAGE_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CString title;
    title.LoadString(m_nAddressColumnId);
    m_list.InsertColumn(0, title, LVCFMT_LEFT, kAddressWidth);
    title.LoadString(IDS_SMS_COL_TEXT);
    m_list.InsertColumn(1, title, LVCFMT_LEFT, kTextWidth);
    m_view.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY, CRect(0, 0, 10, 10),
                  this, IDC_SMS_PAGE_VIEW);
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
    Refresh();
    return TRUE;
}

BOOL CSmsListPage::OnSetActive()
{
    if (m_pManager)
        m_pManager->OnPageActivated(this);
    Refresh();
    return CPropertyPage::OnSetActive();
}

void CSmsListPage::Refresh()
{
    if (!m_list.GetSafeHwnd())
        return;
    m_list.DeleteAllItems();
    CSMSBox* pStore = Store();
    for (int i = 0; pStore && i < pStore->GetCount(); ++i) {
        const CSMSMessage* pMessage = pStore->GetAt(i);
        int row = m_list.InsertItem(i, AddressOf(*pMessage));
        CString text(pMessage->m_strText);
        CUtility::CleanText(text, ' ');
        m_list.SetItemText(row, 1, text);
        m_list.SetItemData(row, pMessage->m_nMsgId);
    }
    ShowSelected();
}

CSMSMessage* CSmsListPage::GetSelectedMessage()
{
    CSMSBox* pStore = Store();
    if (!pStore || !m_list.GetSafeHwnd())
        return NULL;
    int row = m_list.GetSelectionMark();
    if (row < 0)
        return NULL;
    CSMSMessage* pMessage = NULL;
    return pStore->Find((DWORD)m_list.GetItemData(row), &pMessage) ? pMessage : NULL;
}

BOOL CSmsListPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader->idFrom == IDC_SMS_PAGE_LIST && pHeader->code == LVN_ITEMCHANGED)
        ShowSelected();
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

void CSmsListPage::ShowSelected()
{
    if (!m_view.GetSafeHwnd())
        return;
    const CSMSMessage* pMessage = GetSelectedMessage();
    m_view.SetText(pMessage ? (LPCSTR)pMessage->m_strText : "");
}

void CSmsListPage::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    Layout(cx, cy);
}

void CSmsListPage::Layout(int cx, int cy)
{
    if (!m_list.GetSafeHwnd() || !m_view.GetSafeHwnd())
        return;
    int listHeight = (cy - 3 * kMargin) * 3 / 5;
    m_list.MoveWindow(kMargin, kMargin, cx - 2 * kMargin, listHeight);
    m_view.MoveWindow(kMargin, 2 * kMargin + listHeight, cx - 2 * kMargin, cy - 3 * kMargin - listHeight);
}
