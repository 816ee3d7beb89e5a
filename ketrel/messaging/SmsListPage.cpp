// The shared list page; see SmsListPage.h.
#include "SmsListPage.h"

#include "DlgSMSManager.h"
#include "SMSBox.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// Loops over the columns run to this count, so the pColumns and pnWidths arrays passed in need six
// entries each.
const int kColumns = 6;
// The list ends at this part of the page's height.
const float kListShare = 0.536873f;
// Height in pixels kept free under the preview; Layout puts the picture and the status text into
// this strip, kPictureGap below the preview's edge.
const int kPreviewBottomGap = 61;
const int kPictureGap = 15;
const COLORREF kPreviewBackground = RGB(0xEE, 0xEE, 0xEE);

}  // namespace

BEGIN_MESSAGE_MAP(CSmsListPage, CPropertyPage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CSmsListPage::CSmsListPage(UINT nIDTemplate)
    : CPropertyPage(nIDTemplate), m_pManager(NULL), m_pRichView(NULL), m_nPreviewId(0), m_pPicture(NULL)
{
}

CSmsListPage::~CSmsListPage()
{
    // The page owns the rich preview, which CreateControls allocates. The pointer is NULL when
    // that control could not be created, and deleting NULL does nothing.
    delete m_pRichView;
}

CString CSmsListPage::Str(UINT nId) const
{
    CString text;
    text.LoadString(nId);
    return text;
}

BOOL CSmsListPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // This has to come before CreateControls, which reads the plain preview's position through
    // m_edit. The list does not exist yet at this point, which is why other methods test its
    // window handle first.
    m_edit.SubclassDlgItem(IDC_SMS_PREVIEW, this);
    m_status.SubclassDlgItem(IDC_SMS_STATUS, this);
    return TRUE;
}

// Call this after OnInitDialog has attached the plain preview, and after SetManager, because
// without a manager the list gets no row or check pictures.
void CSmsListPage::CreateControls(UINT nTemplateId, UINT nListId, UINT nHeaderId, const Column* pColumns,
                                  const int* pnWidths, CSortListCtrl::BoldFunc pfnBold)
{
    CRect place;
    if (CWnd* pTemplate = GetDlgItem(nTemplateId)) {
        pTemplate->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, place, this,
                  nListId);
    // A changed border style shows only once the frame is recalculated, hence SWP_FRAMECHANGED.
    m_list.ModifyStyleEx(0, WS_EX_STATICEDGE, SWP_FRAMECHANGED);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_SUBITEMIMAGES | LVS_EX_CHECKBOXES |
                            LVS_EX_FULLROWSELECT);
    m_list.SetCompareFunc(CompareRows);
    m_list.SetCustomDrawFunc(pfnBold);
    if (CHeaderCtrl* pHeader = m_list.GetHeaderCtrl())
        pHeader->SetDlgCtrlID(nHeaderId);
    if (m_pManager) {
        m_list.SetImageList(m_pManager->GetSmallImages(), LVSIL_SMALL);
        // Must follow the setting of LVS_EX_CHECKBOXES above, because that style makes the control
        // install its own state pictures, which these replace.
        m_list.SetImageList(m_pManager->GetCheckImages(), LVSIL_STATE);
    }
    for (int i = 0; i < kColumns; ++i) {
        const Column& column = pColumns[i];
        // A width of 0 or more is taken as it is; -1 picks the kept width, so column 3 with nWidth
        // -1 becomes pnWidths[3] wide.
        int width = column.nWidth >= 0 ? column.nWidth : pnWidths[i];
        m_list.InsertColumn(i, column.nTitle ? (LPCSTR)Str(column.nTitle) : "", LVCFMT_LEFT, width);
    }
    if (CHeaderCtrl* pHeader = m_list.GetHeaderCtrl()) {
        if (g_pAppData)
            pHeader->SetImageList(&g_pAppData->m_imageList);
        for (int i = 0; i < kColumns; ++i) {
            if (pColumns[i].nTitle)
                continue;
            // Columns without a title were inserted with an empty text; here their header format
            // is replaced by a picture taken from the header's image list.
            HDITEMA item = {};
            item.mask = HDI_FORMAT | HDI_IMAGE;
            item.fmt = HDF_IMAGE;
            item.iImage = pColumns[i].nHeaderImage;
            pHeader->SetItem(i, &item);
        }
    }
    if (g_pAppData && g_pAppData->m_pFontCourier)
        m_edit.SetFont(g_pAppData->m_pFontCourier);

    // The rich preview takes the plain one's place; without the rich edit
    // library the plain one stays.
    CRect preview;
    m_edit.GetWindowRect(&preview);
    ScreenToClient(&preview);
    m_pRichView = new CRichMessageView;
    if (m_pRichView->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY, preview, this,
                            IDC_SMS_RICH_PREVIEW)) {
        m_edit.ShowWindow(SW_HIDE);
        m_pRichView->SetBackgroundColor(FALSE, kPreviewBackground);
    } else {
        // Resetting the pointer matters beyond the delete: the other methods take a NULL
        // m_pRichView as the sign to use the plain preview.
        delete m_pRichView;
        m_pRichView = NULL;
    }
}

void CSmsListPage::StoreColumnWidths(int* pnWidths)
{
    // Without a list the caller's widths stay as they were instead of being overwritten.
    if (!m_list.GetSafeHwnd())
        return;
    for (int i = 0; i < kColumns; ++i)
        pnWidths[i] = m_list.GetColumnWidth(i);
}

BOOL CSmsListPage::OnSetActive()
{
    if (m_pManager)
        m_pManager->OnPageActivated(this);
    // Refilling on each activation picks up what changed in the store while another page was in
    // front.
    Refresh();
    return CPropertyPage::OnSetActive();
}

CMenu* CSmsListPage::ManagerMenu() const
{
    return m_pManager && m_pManager->GetSafeHwnd() ? m_pManager->GetMenu() : NULL;
}

void CSmsListPage::EnableMenuItem(UINT nId, BOOL bEnable)
{
    if (CMenu* pMenu = ManagerMenu())
        pMenu->EnableMenuItem(nId, MF_BYCOMMAND | (bEnable ? MF_ENABLED : MF_GRAYED));
}

void CSmsListPage::SetPreviewText(LPCSTR lpszText)
{
    if (m_pRichView)
        m_pRichView->SetText(lpszText);
    else if (m_edit.GetSafeHwnd())
        m_edit.SetWindowText(lpszText);
}

// Rebuilds the rows from the store and empties the preview window, but leaves m_nPreviewId alone
// so that Refresh can find the shown message again.
void CSmsListPage::FillList()
{
    if (!m_list.GetSafeHwnd())
        return;
    // Ticks the user made since the last fill stay.
    ReadMarks();
    m_list.DeleteAllItems();
    SetPreviewText("");
    CSMSBox* pStore = Store();
    for (int i = 0; pStore && i < pStore->GetCount(); ++i) {
        const CSMSMessage* pMessage = pStore->GetAt(i);
        int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, "", 0, 0, 0, (LPARAM)pMessage->m_nMsgId);
        if (row < 0)
            continue;
        // State picture 2 is the ticked box and 1 the empty one. The macro shifts the index left
        // by 12 bits, so a marked message gets 0x2000; ReadMarks undoes this.
        m_list.SetItemState(row, INDEXTOSTATEIMAGEMASK(pMessage->m_bMarked ? 2 : 1), LVIS_STATEIMAGEMASK);
        FillRow(row, *pMessage);
    }
    m_list.SortByColumn(-1, -1);
}

void CSmsListPage::Refresh()
{
    if (!m_list.GetSafeHwnd())
        return;
    CWnd* pPreview = m_pRichView ? (CWnd*)m_pRichView : (CWnd*)&m_edit;
    // The scroll position has to be read before FillList, which empties the preview.
    int firstLine = m_nPreviewId ? (int)pPreview->SendMessage(EM_GETFIRSTVISIBLELINE, 0, 0) : 0;
    FillList();
    if (!m_nPreviewId) {
        ShowPreview(0);
    } else {
        // If the previewed message has left the store, the lookup gives NULL, FindRow answers -1,
        // and ShowPreview then empties the preview and resets the identifier.
        ShowPreview(FindRow(GetPreviewMessage()));
        // EM_LINESCROLL moves by a number of lines and not to a given line, so this counts on the
        // newly set text being shown from its top.
        pPreview->SendMessage(EM_LINESCROLL, 0, firstLine);
    }
    UpdateStatus();
    UpdateMenu();
}

CSMSMessage* CSmsListPage::GetPreviewMessage() const
{
    CSMSBox* pStore = Store();
    return m_nPreviewId && pStore ? pStore->GetById(m_nPreviewId) : NULL;
}

void CSmsListPage::ShowPreview(int nRow)
{
    // Runs before m_nPreviewId changes, so an override can still reach the message being left. It
    // is also called for rows that turn out to be invalid.
    BeforeShowRow(nRow);
    CSMSBox* pStore = Store();
    if (!pStore || pStore->GetCount() == 0 || nRow < 0 || nRow >= m_list.GetItemCount()) {
        SetPreviewText("");
        m_nPreviewId = 0;
        return;
    }
    // GetSelectedMessage goes by the selection mark and not by the highlighted row, so both are
    // set together here.
    m_list.SetSelectionMark(nRow);
    m_list.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    CSMSMessage* pMessage = pStore->GetById((DWORD)m_list.GetItemData(nRow));
    // The row can outlive its message when the store changed since the last fill; this is then
    // treated like an empty preview, and AfterShowRow is not called.
    if (!pMessage) {
        SetPreviewText("");
        m_nPreviewId = 0;
        return;
    }
    m_nPreviewId = pMessage->m_nMsgId;
    SetPreviewText(PreviewText(*pMessage));
    AfterShowRow();
}

CSMSMessage* CSmsListPage::GetSelectedMessage()
{
    CSMSBox* pStore = Store();
    if (!pStore || !m_list.GetSafeHwnd())
        return NULL;
    int row = m_list.GetSelectionMark();
    if (row < 0 || row >= m_list.GetItemCount())
        return NULL;
    return pStore->GetById((DWORD)m_list.GetItemData(row));
}

// Searches by identifier because sorting moves the rows, so a message's index in the store says
// nothing about its row.
int CSmsListPage::FindRow(const CSMSMessage* pMessage) const
{
    if (!pMessage || !m_list.GetSafeHwnd())
        return -1;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if ((DWORD)m_list.GetItemData(row) == pMessage->m_nMsgId)
            return row;
    }
    return -1;
}

// The list passes the item data of two rows, which are message identifiers, and itself as lList.
// The page is found as the list's parent, so the list must stay a direct child of the page. A
// message no longer in the store compares as equal.
int CALLBACK CSmsListPage::CompareRows(LPARAM lData1, LPARAM lData2, LPARAM lList)
{
    const CSortListCtrl* pList = (const CSortListCtrl*)lList;
    const CSmsListPage* pPage = (const CSmsListPage*)pList->GetParent();
    CSMSBox* pStore = pPage ? pPage->Store() : NULL;
    CSMSMessage* pFirst = pStore ? pStore->GetById((DWORD)lData1) : NULL;
    CSMSMessage* pSecond = pStore ? pStore->GetById((DWORD)lData2) : NULL;
    if (!pFirst || !pSecond)
        return 0;
    return pPage->Compare(*pFirst, *pSecond, pList->GetSortColumn());
}

void CSmsListPage::ReadMarks()
{
    CSMSBox* pStore = Store();
    if (!pStore || !m_list.GetSafeHwnd())
        return;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        // The state picture's index sits in bits 12 to 15: 0x2000 >> 12 is 2, a tick, and 0x1000
        // >> 12 is 1, no tick. Rows whose message is gone are skipped.
        if (CSMSMessage* pMessage = pStore->GetById((DWORD)m_list.GetItemData(row)))
            pMessage->m_bMarked = (m_list.GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) == 2 ? 1 : 0;
    }
}

BOOL CSmsListPage::IsPreviewLink(LPARAM lParam, CString& strLink, UINT& nButtonUp) const
{
    const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    // The code is tested first, since only an EN_LINK notification may be read as an ENLINK
    // structure further down.
    if (pHeader->code != EN_LINK || !m_pRichView || pHeader->hwndFrom != m_pRichView->GetSafeHwnd())
        return FALSE;
    const ENLINK* pLink = reinterpret_cast<const ENLINK*>(lParam);
    nButtonUp = 0;
    LONG length = pLink->chrg.cpMax - pLink->chrg.cpMin;
    // Other mouse messages over a link still answer TRUE, but with nButtonUp 0 and strLink
    // untouched, so the caller must check nButtonUp before using the text.
    if ((pLink->msg != WM_LBUTTONUP && pLink->msg != WM_RBUTTONUP) || length <= 0)
        return TRUE;
    // The extra character is for the null that EM_GETTEXTRANGE writes at the end; ReleaseBuffer
    // then finds the string's length by it.
    TEXTRANGEA range = {pLink->chrg, strLink.GetBuffer(length + 1)};
    m_pRichView->SendMessage(EM_GETTEXTRANGE, 0, (LPARAM)&range);
    strLink.ReleaseBuffer();
    nButtonUp = pLink->msg;
    return TRUE;
}

BOOL CSmsListPage::AnyMarked()
{
    ReadMarks();
    CSMSBox* pStore = Store();
    for (int i = 0; pStore && i < pStore->GetCount(); ++i) {
        if (pStore->GetAt(i)->m_bMarked)
            return TRUE;
    }
    return FALSE;
}

int CSmsListPage::AskYesNo(UINT nStringId)
{
    // MB_DEFBUTTON2 makes No the default, so pressing Enter by reflex deletes nothing.
    return CUtility::AppMessageBoxId(nStringId, m_hWnd, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
}

void CSmsListPage::DeleteMarked()
{
    // The ticks live in the list's rows until they are copied into the messages, and the store
    // deletes by the messages' marks.
    ReadMarks();
    CSMSBox* pStore = Store();
    if (!pStore || pStore->GetCount() == 0 || AskYesNo(IDS_SMS_DELETE_MARKED_ASK) != IDYES)
        return;
    pStore->DeleteMarked();
    Refresh();
}

void CSmsListPage::DeleteAll()
{
    CSMSBox* pStore = Store();
    if (!pStore || pStore->GetCount() == 0 || AskYesNo(IDS_SMS_DELETE_ALL_ASK) != IDYES)
        return;
    pStore->RemoveAll(TRUE);
    Refresh();
    if (pStore->GetCount() == 0) {
        SetPreviewText("");
        m_nPreviewId = 0;
    }
}

void CSmsListPage::DeleteThis()
{
    CSMSBox* pStore = Store();
    if (!pStore || AskYesNo(IDS_SMS_DELETE_THIS_ASK) != IDYES)
        return;
    // Looked up only after the question is answered: the message box handles window messages while
    // it is open, so a pointer fetched earlier could be stale by now.
    CSMSMessage* pMessage = GetSelectedMessage();
    if (!pMessage)
        return;
    // A flag of its own, separate from m_bMarked, so other messages that happen to be ticked are
    // not deleted along with this one.
    pMessage->m_bDeleteFlag = 1;
    pStore->DeleteFlagged();
    Refresh();
}

LRESULT CSmsListPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CDlgSMSManager::UM_SMS_UPDATE_MENU) {
        UpdateMenu();
        return 0;
    }
    // The list reports to its parent with its own control identifier as the message number, the
    // kind of event in wParam and the row in lParam.
    if (m_list.GetSafeHwnd() && message == (UINT)m_list.GetDlgCtrlID()) {
        int row = (int)lParam;
        switch ((int)wParam) {
        case CSortListCtrl::kNotifyClick:
            // A click beside the rows is ignored; passing its negative row on would empty the
            // preview.
            if (row >= 0)
                ShowPreview(row);
            break;
        case CSortListCtrl::kNotifyDoubleClick:
            if (row >= 0)
                OnRowDoubleClick(row);
            break;
        case CSortListCtrl::kNotifyColumnClick:
            // Before the list sorts: a sort by the marks needs them.
            ReadMarks();
            break;
        }
        return 0;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

BOOL CSmsListPage::PreTranslateMessage(MSG* pMsg)
{
    // Caught before the key reaches the focused control, so Delete acts on the ticked messages
    // even while the focus is in the preview.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE) {
        DeleteMarked();
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL CSmsListPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case ID_SMS_DELETE: DeleteMarked(); return TRUE;
    case ID_SMS_DELETE_ALL: DeleteAll(); return TRUE;
    case ID_SMS_DELETE_THIS: DeleteThis(); return TRUE;
    default: return CPropertyPage::OnCommand(wParam, lParam);
    }
}

void CSmsListPage::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    // Sizes can arrive before CreateControls has run; Layout returns at once in that case.
    Layout();
}

void CSmsListPage::Layout()
{
    if (!m_list.GetSafeHwnd())
        return;
    CRect page;
    GetWindowRect(&page);
    ScreenToClient(&page);
    // For a page bottom of 600 the list ends at 322, the preview runs from there to 539, and the
    // picture and status text start at 554.
    int listBottom = (int)((float)page.bottom * kListShare);
    m_list.MoveWindow(page.left, page.top, page.Width(), listBottom - page.top);
    CWnd* pPreview = m_pRichView ? (CWnd*)m_pRichView : (CWnd*)&m_edit;
    int previewBottom = page.bottom - kPreviewBottomGap;
    pPreview->MoveWindow(page.left, listBottom, page.Width(), previewBottom - listBottom);
    for (CWnd* pWnd : {m_pPicture, (CWnd*)&m_status}) {
        if (!pWnd || !pWnd->GetSafeHwnd())
            continue;
        CRect place;
        pWnd->GetWindowRect(&place);
        ScreenToClient(&place);
        // Only the vertical position changes; left edge and size are kept. Having no picture set
        // is allowed, as the loop skips NULL.
        pWnd->MoveWindow(place.left, previewBottom + kPictureGap, place.Width(), place.Height());
    }
}
