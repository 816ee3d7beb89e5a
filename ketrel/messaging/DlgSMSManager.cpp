// The SMS window; see DlgSMSManager.h.
#include "DlgSMSManager.h"

#include "DlgSMSOut.h"
#include "SMSBox.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "DlgSMSManager";

namespace {

// The same value that the compose window uses for its close command. OnCommand treats it like
// IDOK.
const UINT kCloseCommand = 0xE102;
const UINT kHelpTopicsCommand = 32780;
// OnCommand reports this id as handled and does nothing, so it does not reach CDialog.
const UINT kNoCommand = 65535;
const DWORD kHelpInbox = 191;
const DWORD kHelpOutbox = 192;
const DWORD kHelpIndex = 269;

}  // namespace

// With m_nNoHelp at 0, F1 inside the sheet goes to the parent. A host that wants the other
// behaviour sets it to 1 afterwards.
CPPSmsPropertySheet::CPPSmsPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage), m_nNoHelp(0)
{
}

// Runs ahead of the sheet's message map, so the two messages it catches do not reach
// CPropertySheet. Without a parent, Enter falls through to the sheet's own handling, while F1
// still counts as handled.
LRESULT CPPSmsPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Help and Enter belong to whichever dialog hosts the sheet.
    if (message == WM_HELP) {
        // Sent rather than posted: the parent has shown its help before this returns.
        if (m_nNoHelp != 1 && GetParent())
            GetParent()->SendMessage(WM_HELP, wParam, lParam);
        return 1;
    }
    // Posted, so that the parent closes once, after the sheet's own
    // command has run.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && GetParent()) {
        // In the SMS window this arrives as IDOK in CDlgSMSManager::OnCommand and ends in Close().
        GetParent()->PostMessage(WM_COMMAND, IDOK, 0);
        return 0;
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

// Menu commands and the UM_SMS_ messages are not listed here. OnCommand and WindowProc pick them
// out before the map is searched.
BEGIN_MESSAGE_MAP(CDlgSMSManager, CDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgSMSManager::CDlgSMSManager()
    : CDialog(IDD, NULL),
      m_pCurrentMenu(NULL),
      m_pMenuInbox(NULL),
      m_pMenuOutbox(NULL),
      m_pSheet(NULL),
      m_pActivePage(NULL),
      m_bSending(FALSE),
      m_bClosed(FALSE)
{
}

// Walks the compose windows directly, because RemoveCompose would erase from the vector during the
// loop. Nobody is asked about unsaved text at this point; Close() does that earlier.
CDlgSMSManager::~CDlgSMSManager()
{
    for (CDlgSMSOut* pCompose : m_composeWindows) {
        pCompose->SetClosing();
        pCompose->DestroyWindow();
        delete pCompose;
    }
    // The sheet refers to the two page members, which are destroyed after this body, so it has to
    // go first. m_pCurrentMenu only points at one of the two menus and is not deleted itself.
    delete m_pSheet;
    delete m_pMenuInbox;
    delete m_pMenuOutbox;
}

// Returns an empty string when the application data or the product info is absent. The limit that
// comes back with the name is not used here.
CString CDlgSMSManager::GetServiceName()
{
    CString name;
    UINT limit = 0;
    if (g_pAppData && g_pAppData->m_pProductInfo)
        g_pAppData->m_pProductInfo->GetSmsServiceName(name, limit);
    return name;
}

// Static, so that compose windows can call it with their own icon ids. TRUE sets the large icon
// and FALSE the small one.
void CDlgSMSManager::SetIcons(CWnd* pWnd, UINT nLargeId, UINT nSmallId)
{
    HINSTANCE hResources = AfxGetResourceHandle();
    pWnd->SetIcon((HICON)LoadImageA(hResources, MAKEINTRESOURCEA(nLargeId), IMAGE_ICON, 32, 32, 0), TRUE);
    pWnd->SetIcon((HICON)LoadImageA(hResources, MAKEINTRESOURCEA(nSmallId), IMAGE_ICON, 16, 16, 0), FALSE);
}

BOOL CDlgSMSManager::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcons(this, IDI_SMS_MANAGER, IDI_SMS_MANAGER_SMALL);
    SetWindowText(GetServiceName());
    const COLORREF kMask = RGB(0xFF, 0x00, 0xFF);
    // Created before the pages, which get at these lists through GetCheckImages and
    // GetSmallImages. The handle test keeps a second call from creating them again.
    if (!m_checkImages.GetSafeHandle()) {
        m_checkImages.Create(IDB_SMS_CHECKS, 13, 0, kMask);
        m_smallImages.Create(IDB_SMS_SMALL, 23, 0, kMask);
        m_tabImages.Create(IDB_SMS_TABS, 16, 0, kMask);
    }

    // Loaded before the sheet exists, since OnPageActivated picks one of these two menus for the
    // page that comes up.
    m_pMenuInbox = new CMenu;
    m_pMenuInbox->LoadMenu(IDR_SMS_INBOX_MENU);
    m_pMenuOutbox = new CMenu;
    m_pMenuOutbox->LoadMenu(IDR_SMS_OUTBOX_MENU);

    // Without application data, sending counts as available and the Outbox page is added.
    BOOL moSms = !g_pAppData || g_pAppData->m_prefs.m_pri.m_bMoSms;
    if (!m_pSheet) {
        m_pSheet = new CPPSmsPropertySheet("", this, 0);
        m_pSheet->m_nNoHelp = 0;
        m_pageInbox.SetManager(this);
        // PSP_PREMATURE creates the page's window together with the sheet instead of on first
        // display, so code that needs its handle works before the user has opened the tab.
        m_pageInbox.m_psp.dwFlags |= PSP_PREMATURE;
        m_pSheet->AddPage(&m_pageInbox);
        if (moSms) {
            m_pageOutbox.SetManager(this);
            m_pageOutbox.m_psp.dwFlags |= PSP_PREMATURE;
            m_pSheet->AddPage(&m_pageOutbox);
        }
        // The placeholder control gives the sheet its first position. GetWindowRect answers in
        // screen coordinates, while MoveWindow on a child needs the dialog's client coordinates.
        CRect place;
        GetDlgItem(IDC_SMS_SHEET_PLACE)->GetWindowRect(&place);
        ScreenToClient(&place);
        m_pSheet->Create(this, WS_CHILD | WS_VISIBLE, 0);
        // Lets the Tab key move from the dialog into the controls nested in the sheet.
        m_pSheet->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
        m_pSheet->MoveWindow(&place);
    }
    if (CTabCtrl* pTabs = m_pSheet->GetTabControl()) {
        pTabs->SetImageList(&m_tabImages);
        static const UINT kTabTexts[] = {IDS_SMS_TAB_INBOX, IDS_SMS_TAB_OUTBOX};
        // The index serves as tab number, picture number and text number alike, so the order of
        // kTabTexts must match the order of AddPage. Without the Outbox page the loop runs once.
        for (int i = 0; i < pTabs->GetItemCount() && i < 2; ++i) {
            CString text;
            text.LoadString(kTabTexts[i]);
            TCITEMA item = {};
            item.mask = TCIF_TEXT | TCIF_IMAGE;
            item.iImage = i;
            item.pszText = text.GetBuffer(0);
            pTabs->SetItem(i, &item);
            text.ReleaseBuffer();
        }
    }
    // m_pCurrentMenu is set in OnPageActivated alone, so this passes on the menu of a page
    // activated while the sheet was being created, or NULL if there was none.
    m_pageInbox.SetContextMenu(m_pCurrentMenu);
    if (g_pAppData && g_pAppData->m_pInbox)
        g_pAppData->m_pInbox->DeleteExpired();
    CRect client;
    GetClientRect(&client);
    // A WM_SIZE that came before the sheet existed returned early from OnSize, so the layout is
    // done here by hand.
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    return TRUE;
}

// Takes ownership of pCompose. On failure the object is already deleted and NULL comes back, so
// callers must not touch their pointer again without checking. Any Prepare call has to come before
// this one, because Create runs the compose window's OnInitDialog, which reads the prepared
// message.
CDlgSMSOut* CDlgSMSManager::OpenCompose(CDlgSMSOut* pCompose)
{
    if (!pCompose->Create(CDlgSMSOut::IDD, CWnd::GetDesktopWindow())) {
        delete pCompose;
        return NULL;
    }
    pCompose->ShowWindow(SW_SHOWNORMAL);
    pCompose->SetActiveWindow();
    m_composeWindows.push_back(pCompose);
    return pCompose;
}

void CDlgSMSManager::OnComposeNewmessage()
{
    CUtility::LogMessage("OnComposeNewmessage()", kLogSource, 0, __LINE__);
    OpenCompose(new CDlgSMSOut(this));
}

// If a window with this message id is open, it is brought forward instead of opening a second one.
// Reply and forward have no such check, as each starts a new message.
void CDlgSMSManager::OpenComposeForEdit(const CSMSMessage* pMessage)
{
    if (!pMessage || ActivateCompose(pMessage->m_nMsgId))
        return;
    CDlgSMSOut* pCompose = new CDlgSMSOut(this);
    pCompose->PrepareForEdit(*pMessage);
    OpenCompose(pCompose);
}

void CDlgSMSManager::OpenComposeForReply(const CSMSMessage* pMessage)
{
    if (!pMessage)
        return;
    CDlgSMSOut* pCompose = new CDlgSMSOut(this);
    pCompose->PrepareForReply(pMessage->m_strFrom);
    // The recipient is already filled in, so typing can start in the text. The result is tested
    // because a failed OpenCompose has deleted pCompose.
    if (OpenCompose(pCompose))
        pCompose->GetDlgItem(IDC_SMS_TEXT)->SetFocus();
}

void CDlgSMSManager::OpenComposeForForward(const CSMSMessage* pMessage)
{
    if (!pMessage)
        return;
    CDlgSMSOut* pCompose = new CDlgSMSOut(this);
    pCompose->PrepareForForward(*pMessage);
    OpenCompose(pCompose);
}

// TRUE means a window was found and the caller need not open one. The posted SC_RESTORE brings
// back a minimized window.
BOOL CDlgSMSManager::ActivateCompose(DWORD nMsgId)
{
    for (CDlgSMSOut* pCompose : m_composeWindows) {
        if (pCompose->GetMessageId() != nMsgId)
            continue;
        pCompose->ShowWindow(SW_SHOWNORMAL);
        pCompose->SetActiveWindow();
        pCompose->PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        return TRUE;
    }
    return FALSE;
}

// Destroys the window and deletes the object, so the pointer is dead on return. A window calling
// this on itself must do nothing afterwards. The object is deleted only if it is found in the
// list.
void CDlgSMSManager::RemoveCompose(CDlgSMSOut* pCompose)
{
    if (!pCompose)
        return;
    pCompose->SetClosing();
    pCompose->DestroyWindow();
    for (auto it = m_composeWindows.begin(); it != m_composeWindows.end(); ++it) {
        if (*it == pCompose) {
            m_composeWindows.erase(it);
            delete pCompose;
            return;
        }
    }
}

CDlgSMSOut* CDlgSMSManager::GetComposeAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetComposeCount())
        return NULL;
    return m_composeWindows[nIndex];
}

void CDlgSMSManager::SetActivePage(CPropertyPage* pPage)
{
    if (m_pSheet && m_pSheet->GetSafeHwnd())
        m_pSheet->SetActivePage(pPage);
}

// Records the page that SelectedMessage, OnCommand, OnHelpTopics and the refresh go by, and swaps
// the menu bar to match. A page that is neither of the two leaves the menu as it was.
void CDlgSMSManager::OnPageActivated(CPropertyPage* pPage)
{
    m_pActivePage = pPage;
    if (pPage == &m_pageInbox)
        m_pCurrentMenu = m_pMenuInbox;
    else if (pPage == &m_pageOutbox)
        m_pCurrentMenu = m_pMenuOutbox;
    if (m_pCurrentMenu && GetSafeHwnd())
        SetMenu(m_pCurrentMenu);
}

// An inbox that is busy in the background does not count; it must also be the active page.
BOOL CDlgSMSManager::IsPageBusy()
{
    return m_pActivePage == &m_pageInbox && m_pageInbox.IsBusy();
}

// Does not wait for a running send: the critical section is held just long enough to test and set
// the flag. FALSE means the flag is taken, even if the caller itself took it. After TRUE, the
// caller owes one UnlockSending.
BOOL CDlgSMSManager::TryLockSending()
{
    CSingleLock lock(&m_csSending, TRUE);
    if (m_bSending)
        return FALSE;
    m_bSending = TRUE;
    return TRUE;
}

// Does not check who set the flag, so a window whose TryLockSending failed must not call this.
void CDlgSMSManager::UnlockSending()
{
    CSingleLock lock(&m_csSending, TRUE);
    m_bSending = FALSE;
}

// NULL when no page is active; the OpenCompose methods that take a message accept that and do
// nothing.
const CSMSMessage* CDlgSMSManager::SelectedMessage()
{
    if (m_pActivePage == &m_pageInbox)
        return m_pageInbox.GetSelectedMessage();
    if (m_pActivePage == &m_pageOutbox)
        return m_pageOutbox.GetSelectedMessage();
    return NULL;
}

// Dials the callback number stored in the message, not the sender address. With an empty callback
// nothing is dialled.
void CDlgSMSManager::OnCallBackSender()
{
    const CSMSMessage* pMessage = SelectedMessage();
    if (pMessage && !pMessage->m_strCallback.IsEmpty())
        CSMSBox::Host().DialVoice(pMessage->m_strCallback);
}

void CDlgSMSManager::OnHelpTopics()
{
    CUtility* pUtility = g_pUtility;
    if (!pUtility)
        return;
    if (m_pActivePage == &m_pageInbox)
        pUtility->ShowHelpTopic(kHelpInbox, FALSE);
    else if (m_pActivePage == &m_pageOutbox)
        pUtility->ShowHelpTopic(kHelpOutbox, FALSE);
    else
        pUtility->ShowHelpTopic(kHelpIndex, TRUE);
}

// Decides by command id alone, whatever the source. SelectedMessage supplies the message for
// reply, edit and forward, so these act on the active page.
BOOL CDlgSMSManager::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case ID_SMS_NEW:
        OnComposeNewmessage();
        return TRUE;
    case ID_SMS_REPLY:
        OpenComposeForReply(SelectedMessage());
        return TRUE;
    case ID_SMS_EDIT:
        OpenComposeForEdit(SelectedMessage());
        return TRUE;
    case ID_SMS_FORWARD:
        OpenComposeForForward(SelectedMessage());
        return TRUE;
    case ID_SMS_DELETE:
    case ID_SMS_DELETE_ALL:
        // The page does the deleting. The command is posted, so it runs after the menu command has
        // returned.
        if (m_pActivePage && m_pActivePage->GetSafeHwnd())
            m_pActivePage->PostMessage(WM_COMMAND, LOWORD(wParam), 0);
        return TRUE;
    case ID_SMS_CALL_BACK:
        OnCallBackSender();
        return TRUE;
    case ID_SMS_ADD_CONTACT:
        // Goes to the Inbox page whichever page is active.
        m_pageInbox.AddSenderToPhoneBook();
        return TRUE;
    case kHelpTopicsCommand:
        OnHelpTopics();
        return TRUE;
    case kCloseCommand:
    case IDOK:
        Close();
        return TRUE;
    case kNoCommand:
        return TRUE;
    default:
        // Cancel takes this way: CDialog routes it to OnCancel, which calls Close().
        return CDialog::OnCommand(wParam, lParam);
    }
}

// The base version is not called, as it would end the dialog without asking the compose windows.
void CDlgSMSManager::OnOK()
{
    Close();
}

void CDlgSMSManager::OnCancel()
{
    Close();
}

// Closes the compose windows from the front; each RemoveCompose shortens the list, so the loop
// ends. If the user refuses, this window stays open, but those already closed stay closed: with
// three open and a refusal at the second, two remain. The host call comes last because it is given
// this object to close.
void CDlgSMSManager::Close()
{
    while (!m_composeWindows.empty()) {
        CDlgSMSOut* pFirst = m_composeWindows.front();
        if (!pFirst->CanClose())
            return;
        RemoveCompose(pFirst);
    }
    CSMSBox::Host().CloseSmsManager(this);
}

LRESULT CDlgSMSManager::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITMENUPOPUP:
        // Sent, so the page has updated the menu items before the popup appears. The message then
        // goes on to CDialog for its normal handling.
        if (m_pActivePage && m_pActivePage->GetSafeHwnd())
            m_pActivePage->SendMessage(UM_SMS_UPDATE_MENU, 0, 0);
        break;
    case UM_SMS_REMOVE_COMPOSE:
        RemoveCompose(reinterpret_cast<CDlgSMSOut*>(wParam));
        return 1;
    case UM_SMS_REFRESH:
        // Refreshes the visible page alone. A compose window posts this after storing a message in
        // the Outbox.
        if (m_pActivePage == &m_pageInbox)
            m_pageInbox.Refresh();
        else if (m_pActivePage == &m_pageOutbox)
            m_pageOutbox.Refresh();
        return 1;
    case WM_HELP:
        OnHelpTopics();
        return TRUE;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// The sheet and its tab control fill the whole client area, and the pages fill what the tabs leave
// free. Calls that come before the sheet or its tab control exists do no layout.
void CDlgSMSManager::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_pSheet || !m_pSheet->GetSafeHwnd())
        return;
    CTabCtrl* pTabs = m_pSheet->GetTabControl();
    if (!pTabs || !pTabs->GetSafeHwnd())
        return;
    m_pSheet->MoveWindow(0, 0, cx, cy);
    pTabs->MoveWindow(0, 0, cx, cy);
    CRect tabClient, page;
    pTabs->GetClientRect(&tabClient);
    // FALSE turns the tab control's full rectangle into the area below the tabs. The pages are
    // made 3 pixels smaller each way, so an area of 400 by 300 gives a page of 397 by 297.
    pTabs->AdjustRect(FALSE, &tabClient);
    for (int i = 0; i < m_pSheet->GetPageCount(); ++i) {
        CPropertyPage* pPage = m_pSheet->GetPage(i);
        if (pPage && pPage->GetSafeHwnd())
            pPage->MoveWindow(tabClient.left, tabClient.top, tabClient.Width() - 3, tabClient.Height() - 3);
    }
}

// The window handle is still valid during WM_DESTROY, so the rectangle can be read here. What is
// stored are the screen positions of the edges, not a width and height.
void CDlgSMSManager::OnDestroy()
{
    CDialog::OnDestroy();
    CRect window;
    GetWindowRect(&window);
    if (!g_pAppData)
        return;
    GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    global.m_nSmsCoordX1 = window.left;
    global.m_nSmsCoordY1 = window.top;
    global.m_nSmsCoordX2 = window.right;
    global.m_nSmsCoordY2 = window.bottom;
}
