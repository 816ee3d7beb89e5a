// The Inbox tab; see PPSmsInbox.h.
#include "PPSmsInbox.h"

#include <shellapi.h>

#include "DlgAddPhoneNumber.h"
#include "DlgPhonebook.h"
#include "DlgSMSManager.h"
#include "DlgSMSOut.h"
#include "SMSBox.h"
#include "SmsPageText.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "mainwnd/SmsGauge.h"
#include "resource.h"

namespace {

// Shows the received messages of the inbox store in a list with a preview and lets the user act on
// them. OnInitDialog builds the controls and posts a reload, which WindowProc answers by dropping
// expired messages and refreshing the list. Showing another row passes through BeforeShowRow,
// which marks the message being left as read, and AfterShowRow, which updates the counts. A
// clicked link is kept in m_strLink by SetLink before OnLink or a menu command uses it. The
// context menu takes its texts and states from the manager's menu, so SetContextMenu must run
// before a context menu can appear.
const DWORD kHelpInbox = 191;
const int kCheckWidth = 24;
const int kPriorityWidth = 16;

BOOL Hyphenate()
{
    return g_pAppData && g_pAppData->m_prefs.m_user.m_nAutoHyphenation != 0;
}

const PriValues* Pri()
{
    return g_pAppData ? &g_pAppData->m_prefs.m_pri : NULL;
}

void DeleteItem(CMenu* pMenu, UINT nId)
{
    if (pMenu)
        pMenu->DeleteMenu(nId, MF_BYCOMMAND);
}

}  // namespace

HINSTANCE(WINAPI* CPPSmsInbox::s_pfnShellExecute)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) = ShellExecuteA;

BEGIN_MESSAGE_MAP(CPPSmsInbox, CSmsListPage)
    ON_WM_CONTEXTMENU()
    ON_WM_HELPINFO()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPPSmsInbox::CPPSmsInbox()
    : CSmsListPage(IDD_SMS_INBOX_PAGE), m_pGauge(NULL), m_pAddNumberDlg(NULL), m_pContextMenu(NULL),
      m_pManagerMenu(NULL)
{
}

// The context menu belongs to this page. The manager's menu is borrowed and must not be deleted
// here, and the gauge is already gone after OnDestroy.
CPPSmsInbox::~CPPSmsInbox()
{
    delete m_pContextMenu;
}

CSMSBox* CPPSmsInbox::Store() const
{
    return g_pAppData ? g_pAppData->m_pInbox : NULL;
}

// CreateControls takes this as a plain function pointer, so it is static and reads the inbox
// through g_pAppData instead of Store(). The item data of a row is the message id, not a pointer,
// so a row whose message is no longer found simply counts as read.
BOOL CPPSmsInbox::IsUnread(DWORD_PTR dwItemData)
{
    CSMSMessage* pMessage = g_pAppData && g_pAppData->m_pInbox ? g_pAppData->m_pInbox->GetById((DWORD)dwItemData) : NULL;
    return pMessage && pMessage->m_nStatus == CSMSMessage::kUnread;
}

BOOL CPPSmsInbox::OnInitDialog()
{
    CSmsListPage::OnInitDialog();
    m_template.SubclassDlgItem(IDC_SMS_INBOX_TEMPLATE, this);
    m_gaugePlace.SubclassDlgItem(IDC_SMS_ICON_PLACE, this);
    // The order here fixes the column numbers used by FillRow, Compare and the SortByColumn call
    // below. Inserting a column means renumbering those and extending the array of six widths.
    static const Column kColumns[] = {
        {0, 4, kCheckWidth}, {0, 2, kPriorityWidth}, {IDS_SMS_COL_FROM, 0, -1},
        {IDS_SMS_COL_TEXT, 0, -1}, {IDS_SMS_COL_CALLBACK, 0, -1}, {IDS_SMS_COL_RECEIVED, 0, -1},
    };
    static const int kNoWidths[6] = {};
    const int* widths = g_pAppData ? g_pAppData->m_prefs.m_global.m_nSmsColumnWidth : kNoWidths;
    CreateControls(IDC_SMS_INBOX_TEMPLATE, IDC_SMS_INBOX_LIST, IDC_SMS_INBOX_HEADER, kColumns, widths, IsUnread);

    CRect place;
    m_gaugePlace.GetWindowRect(&place);
    ScreenToClient(&place);
    // A child window is placed in its parent's client coordinates, so the placeholder's screen
    // rectangle had to be converted before the gauge could be created over it.
    m_pGauge = new CSmsGauge;
    m_pGauge->Create(NULL, "", WS_CHILD | WS_VISIBLE, place, this, IDC_SMS_INBOX_GAUGE);
    SetPicture(m_pGauge);
    m_list.SortByColumn(5, 1);
    // The reload is posted, not called, so it runs from the message loop after the dialog has
    // finished its initialisation.
    PostMessage(UM_INBOX_RELOAD, kReloadTag, 0);
    return TRUE;
}

void CPPSmsInbox::FillRow(int nRow, const CSMSMessage& message)
{
    m_list.SetItem(nRow, 1, LVIF_IMAGE, NULL, CSmsPageText::PriorityImage(message.m_nPriority), 0, 0, 0);
    m_list.SetItemText(nRow, 2, CSmsPageText::InboxSender(message));
    // The text is cleaned in a copy; the stored message keeps its original characters for the
    // preview.
    CString text(message.m_strText);
    CUtility::CleanText(text, ' ');
    m_list.SetItemText(nRow, 3, text);
    m_list.SetItemText(nRow, 4, CSmsPageText::InboxCallback(message, Hyphenate()));
    m_list.SetItemText(nRow, 5, CUtility::FormatDateTime(message.m_timeStamp, FALSE));
}

CString CPPSmsInbox::PreviewText(const CSMSMessage& message)
{
    return CSmsPageText::InboxPreview(message, Hyphenate());
}

int CPPSmsInbox::Compare(const CSMSMessage& first, const CSMSMessage& second, int nColumn) const
{
    return CSmsPageText::CompareInbox(first, second, nColumn);
}

void CPPSmsInbox::UpdateStatus()
{
    // Without a store both counts are 0. The window checks let this run before the controls exist
    // and after OnDestroy has removed the gauge.
    CSMSBox* pStore = Store();
    int unread = 0;
    if (pStore)
        pStore->CountUnread(&unread, NULL);
    if (m_status.GetSafeHwnd())
        m_status.SetWindowText(CSmsPageText::InboxStatus(pStore ? pStore->GetCount() : 0, unread));
    if (m_pGauge && m_pGauge->GetSafeHwnd())
        m_pGauge->Update();
}

void CPPSmsInbox::MarkRead(CSMSMessage& message)
{
    // This changes the message in memory and flags the store, nothing more. The callers do the
    // rest: BeforeShowRow refills the list, and OnDestroy notifies the store of the change.
    message.m_nStatus = CSMSMessage::kRead;
    message.m_timeModified = CTime::GetCurrentTime();
    // The main timer's save writes a changed store.
    if (CSMSBox* pStore = Store())
        pStore->m_bDirty = TRUE;
}

// At this point the preview still holds the message the user is leaving. If unread message 7 is
// shown and the row of message 9 is chosen, 7 becomes read. A row number outside the list, such as
// -1, also counts as leaving it.
void CPPSmsInbox::BeforeShowRow(int nRow)
{
    CSMSMessage* pShown = GetPreviewMessage();
    if (!pShown || pShown->m_nStatus != CSMSMessage::kUnread)
        return;
    // The comparison uses the message id because a sort or refill can move the same message to
    // another row. Showing the same message again leaves it unread.
    if (nRow >= 0 && nRow < m_list.GetItemCount() && (DWORD)m_list.GetItemData(nRow) == pShown->m_nMsgId)
        return;
    MarkRead(*pShown);
    CSMSBox::Host().ClearTimedMessage();
    FillList();
}

// BeforeShowRow may just have turned an unread message into a read one, so the page's counts and
// the indicator outside it are brought up to date together.
void CPPSmsInbox::AfterShowRow()
{
    UpdateStatus();
    CSMSBox::Host().UpdateSmsIndicator();
}

LRESULT CPPSmsInbox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != UM_INBOX_RELOAD)
        return CSmsListPage::WindowProc(message, wParam, lParam);
    // Expired messages go before the refresh, otherwise the list would be filled with rows for
    // messages that are then deleted. The tag in wParam is not looked at.
    if (CSMSBox* pStore = Store())
        pStore->DeleteExpired();
    Refresh();
    return 0;
}

BOOL CPPSmsInbox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The link commands work on the link last stored by SetLink. With no link stored, the SMS and
    // copy commands are still consumed but do nothing.
    switch (LOWORD(wParam)) {
    case ID_SMS_LINK_DIAL: DialLink(); return TRUE;
    case ID_SMS_LINK_SMS:
        if (!m_strLink.IsEmpty())
            CDlgPhonebook::AddSMSAction("", m_strLink);
        return TRUE;
    case ID_SMS_LINK_ADD: AddToPhoneBook(FALSE); return TRUE;
    case ID_SMS_LINK_COPY:
        if (!m_strLink.IsEmpty())
            CUtility::CopyToClipboard(m_strLink);
        return TRUE;
    case ID_SMS_ADD_CONTACT: AddSenderToPhoneBook(); return TRUE;
    default: return CSmsListPage::OnCommand(wParam, lParam);
    }
}

// Commands that the preferences switch off are removed from the manager's own menu, and the
// removal lasts. The others are enabled or grayed from the current selection. Deleting an item
// that is already gone merely fails, so this can run before each display of a menu.
void CPPSmsInbox::UpdateMenu()
{
    CMenu* pMenu = ManagerMenu();
    const PriValues* pri = Pri();
    if (!pMenu || !pri)
        return;
    if (!pri->m_bMoSms) {
        for (UINT id : {ID_SMS_NEW, ID_SMS_FORWARD, ID_SMS_REPLY})
            DeleteItem(pMenu, id);
    }
    if (!pri->m_bPhoneBook)
        DeleteItem(pMenu, ID_SMS_ADD_CONTACT);
    // Delete follows the marked rows, while reply, call back, add and forward below follow the
    // selected message. Either can exist without the other.
    EnableMenuItem(ID_SMS_DELETE, AnyMarked());
    CSMSBox* pStore = Store();
    if (const CSMSMessage* pMessage = GetSelectedMessage()) {
        BOOL canReply = !pMessage->m_strFrom.IsEmpty();
        // For this carrier id a message that came from the user's own number cannot be replied to.
        if (canReply && pri->m_nCarrierId == 5)
            canReply = pMessage->m_strFrom != CDlgSMSOut::OwnNumber();
        EnableMenuItem(ID_SMS_REPLY, canReply);
        EnableMenuItem(ID_SMS_CALL_BACK, !pMessage->m_strCallback.IsEmpty());
        BOOL addable = !CUtility::FormatPhoneNumber(pMessage->m_strCallback).IsEmpty() ||
                       !CUtility::FormatPhoneNumber(pMessage->m_strFrom).IsEmpty();
        EnableMenuItem(ID_SMS_ADD_CONTACT, addable);
        EnableMenuItem(ID_SMS_FORWARD, TRUE);
    } else {
        for (UINT id : {ID_SMS_REPLY, ID_SMS_CALL_BACK, ID_SMS_ADD_CONTACT, ID_SMS_FORWARD})
            EnableMenuItem(id, FALSE);
    }
    if (!pri->m_bVoice)
        DeleteItem(pMenu, ID_SMS_CALL_BACK);
    EnableMenuItem(ID_SMS_DELETE_ALL, pStore && pStore->GetCount() > 0);
    CUtility::DeleteMenuItemById(pMenu);
}

// The menu is built once; later calls, and calls without a manager menu, return at once. Item
// texts are copied from the manager's menu, so the items must still be in it when this runs.
void CPPSmsInbox::SetContextMenu(CMenu* pManagerMenu)
{
    if (m_pContextMenu || !pManagerMenu)
        return;
    m_pManagerMenu = pManagerMenu;
    m_pContextMenu = new CMenu;
    m_pContextMenu->CreatePopupMenu();
    const PriValues* pri = Pri();
    // An id of 0 stands for a separator. With m_bMoSms set and m_bVoice clear, the menu becomes
    // new, separator, forward, reply, separator, add contact, and m_contextIds receives the four
    // real ids. Without preferences nothing is left out.
    std::vector<UINT> ids;
    if (!pri || pri->m_bMoSms)
        ids = {ID_SMS_NEW, 0, ID_SMS_FORWARD, ID_SMS_REPLY, 0};
    if (!pri || pri->m_bVoice)
        ids.push_back(ID_SMS_CALL_BACK);
    ids.push_back(ID_SMS_ADD_CONTACT);
    for (UINT id : ids) {
        if (!id) {
            m_pContextMenu->AppendMenu(MF_SEPARATOR);
            continue;
        }
        CString text;
        pManagerMenu->GetMenuString(id, text, MF_BYCOMMAND);
        m_pContextMenu->AppendMenu(MF_STRING, id, text);
        m_contextIds.push_back(id);
    }
}

void CPPSmsInbox::OnContextMenu(CWnd*, CPoint point)
{
    // The manager's menu must be current before its states are copied to the context menu below.
    UpdateMenu();
    CMenu* pMenu = ManagerMenu();
    if (!m_pContextMenu || !pMenu || !m_pManager)
        return;
    for (UINT id : m_contextIds) {
        UINT state = pMenu->GetMenuState(id, MF_BYCOMMAND);
        // GetMenuState returns -1 for an item that is not in the menu. Taken as flags, that value
        // has all bits set and would show the item as checked, so it is replaced by plain grayed.
        if (state == (UINT)-1)
            state = MF_GRAYED;
        m_pContextMenu->CheckMenuItem(id, MF_BYCOMMAND | (state & MF_CHECKED));
        m_pContextMenu->EnableMenuItem(id, MF_BYCOMMAND | (state & (MF_GRAYED | MF_DISABLED)));
    }
    CRect area;
    m_template.GetWindowRect(&area);
    // The rectangle and the point are both in screen coordinates. The chosen command goes to the
    // manager window, not to this page.
    if (area.PtInRect(point))
        m_pContextMenu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, m_pManager);
}

BOOL CPPSmsInbox::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CString link;
    UINT button = 0;
    if (!IsPreviewLink(lParam, link, button))
        return CSmsListPage::OnNotify(wParam, lParam, pResult);
    // A zero button means the notification concerns a link but carries no click to act on. It is
    // still consumed. SetLink comes first because OnLink leads to code that reads m_strLink.
    if (button) {
        SetLink(link);
        OnLink(m_pRichView, link, button);
    }
    *pResult = 0;
    return TRUE;
}

CString CPPSmsInbox::WebAddress(const CString& strLink)
{
    int end = 0;
    // The link must span the whole string; text with anything after the link gives an empty
    // address.
    if (CRichMessageView::DetectLink(strLink, 0, &end) != CRichMessageView::kWebLink || end != strLink.GetLength())
        return CString();
    // Only the copy is lower-cased for the scheme test, so a scheme in capitals is recognised and
    // the returned address keeps its case, which can matter in a path.
    CString lower(strLink);
    lower.MakeLower();
    if (lower.Left(7) == "http://" || lower.Left(8) == "https://")
        return strLink;
    return "http://" + strLink;
}

// The kind of link is detected again from its text. A web link reacts to the left button alone; a
// phone link dials on the left button and opens its menu on another. Dialling and the menu read
// m_strLink, not strLink, so callers must pass the same link to SetLink first, as both pages do.
void CPPSmsInbox::OnLink(CRichMessageView*, const CString& strLink, UINT nMouseMessage)
{
    int end = 0;
    switch (CRichMessageView::DetectLink(strLink, 0, &end)) {
    case CRichMessageView::kWebLink:
        if (nMouseMessage == WM_LBUTTONUP) {
            CString address = WebAddress(strLink);
            if (!address.IsEmpty())
                s_pfnShellExecute(NULL, NULL, address, NULL, NULL, 0);
        }
        break;
    case CRichMessageView::kPhoneLink:
        if (nMouseMessage == WM_LBUTTONUP)
            DialLink();
        else
            ShowLinkMenu();
        break;
    default:
        break;
    }
}

void CPPSmsInbox::DialLink()
{
    // The number is stripped in a copy, so m_strLink keeps the text as the message shows it for
    // the menu and the clipboard. If nothing remains, no call is made.
    CString number(m_strLink);
    CUtility::RemoveChar(number);
    if (!number.IsEmpty())
        CSMSBox::Host().DialVoice(number);
}

void CPPSmsInbox::ShowLinkMenu()
{
    // The menu is loaded anew for each display, so items deleted below are back the next time.
    CMenu menu;
    if (!menu.LoadMenu(IDR_SMS_LINK_MENU))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    const PriValues* pri = Pri();
    if (!pPopup || !pri)
        return;
    if (!pri->m_bVoice)
        DeleteItem(pPopup, ID_SMS_LINK_DIAL);
    if (!pri->m_bMoSms)
        DeleteItem(pPopup, ID_SMS_LINK_SMS);
    if (!pri->m_bPhoneBook)
        DeleteItem(pPopup, ID_SMS_LINK_ADD);
    UpdateMenu();
    CUtility::DeleteMenuItemById(pPopup);
    CString dial;
    dial.Format(Str(IDS_SMS_DIAL_LINK), (LPCSTR)m_strLink);
    // If the dial item was deleted above, this call finds nothing to modify and has no effect.
    pPopup->ModifyMenu(ID_SMS_LINK_DIAL, MF_BYCOMMAND | MF_STRING, ID_SMS_LINK_DIAL, dial);
    DWORD pos = GetMessagePos();
    // The casts to short keep the sign of screen coordinates: on a monitor left of the primary
    // one, a low word of 65526 means -10. The page itself owns the popup, so the choice arrives in
    // OnCommand above.
    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, (short)LOWORD(pos), (short)HIWORD(pos), this);
}

void CPPSmsInbox::AddSenderToPhoneBook()
{
    AddToPhoneBook(TRUE);
}

void CPPSmsInbox::AddToPhoneBook(BOOL bSender)
{
    CDlgPhonebook* pBook = CDlgPhonebook::GetInstance();
    if (pBook && !pBook->CanModify("", this))
        return;
    const CSMSMessage* pMessage = bSender ? GetSelectedMessage() : NULL;
    if (bSender && !pMessage)
        return;
    // A non-null pointer is what IsBusy reports while DoModal runs, so it must be set back to NULL
    // after the delete.
    m_pAddNumberDlg = new CDlgAddPhoneNumber(this);
    if (!bSender) {
        // A link is taken as a number as it stands. For a sender the callback number comes first,
        // then an address that goes into the e-mail field, and last the plain sender text as a
        // number.
        m_pAddNumberDlg->m_strNumber = m_strLink;
    } else if (!pMessage->m_strCallback.IsEmpty()) {
        m_pAddNumberDlg->m_strNumber = pMessage->m_strCallback;
    } else if (CUtility::IsValidNai(pMessage->m_strFrom)) {
        m_pAddNumberDlg->m_strEmail = pMessage->m_strFrom;
        m_pAddNumberDlg->SetMode(TRUE, FALSE);
    } else {
        m_pAddNumberDlg->m_strNumber = pMessage->m_strFrom;
    }
    m_pAddNumberDlg->DoModal();
    delete m_pAddNumberDlg;
    m_pAddNumberDlg = NULL;
}

BOOL CPPSmsInbox::OnHelpInfo(HELPINFO*)
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(kHelpInbox, FALSE);
    return TRUE;
}

void CPPSmsInbox::OnDestroy()
{
    CSMSMessage* pShown = GetPreviewMessage();
    // Closing the window counts as moving on from the shown message, but just when this tab is in
    // front; on a hidden tab the user may not have seen it.
    if (m_pManager && m_pManager->GetActivePage() == this && pShown && pShown->m_nStatus == CSMSMessage::kUnread) {
        MarkRead(*pShown);
        if (CSMSBox* pStore = Store())
            pStore->NotifyChange(FALSE);
    }
    if (g_pAppData)
        StoreColumnWidths(g_pAppData->m_prefs.m_global.m_nSmsColumnWidth);
    CSMSBox::Host().ClearTimedMessage();
    CSmsListPage::OnDestroy();
    // Clearing the pointer makes a later UpdateStatus skip the gauge.
    if (m_pGauge) {
        m_pGauge->DestroyWindow();
        delete m_pGauge;
        m_pGauge = NULL;
    }
}
