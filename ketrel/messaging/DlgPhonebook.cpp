// The PhoneBook window: its tree, letter buttons, menus and the update
// thread. The thread only loads or synchronises; what it changes in this
// window (progress, the end of the run) it posts, and the tree is filled
// here, on the user-interface thread, so neither thread waits on the other.
#include "DlgPhonebook.h"

#include "AppData.h"
#include "DlgSMSManager.h"
#include "DlgSMSOut.h"
#include "DlgSpeedDial.h"
#include "MessagingHost.h"
#include "Utility.h"
#include "resource.h"

// Runs the phone book window around one worker thread and a queue of update requests.
// StartUpdateThread starts the thread on m_running, or appends to m_pending while one is running;
// the thread loads or synchronises m_book and posts UM_PHONEBOOK_UPDATED, and OnUpdated closes the
// handle, fills the requested tree and starts the next request. CheckModify refuses changes during
// that time. Dialling and speed dial take name and number from the selected row's text and reach
// the other windows through IMessagingHost.
CDlgPhonebook* CDlgPhonebook::s_pInstance = NULL;

namespace {

// The letter buttons and the letters of each.
struct LetterButton {
    UINT nId;
    const char* letters;
};
// LayoutLetters places the buttons from left to right in this order and counts to a literal 9, so
// the table and that loop must change together.
const LetterButton kLetters[] = {
    {IDC_PB_LETTERS_AB, "#ab"}, {IDC_PB_LETTERS_CE, "cde"}, {IDC_PB_LETTERS_FH, "fgh"},
    {IDC_PB_LETTERS_IK, "ijk"}, {IDC_PB_LETTERS_LN, "lmn"}, {IDC_PB_LETTERS_OQ, "opq"},
    {IDC_PB_LETTERS_RT, "rst"}, {IDC_PB_LETTERS_UW, "uvw"}, {IDC_PB_LETTERS_XZ, "xyz"},
};
// The row label of each field 2 to 12.
const UINT kRowLabels[] = {IDS_PB_ROW_WORK,    IDS_PB_ROW_WORK2,   IDS_PB_ROW_HOME,    IDS_PB_ROW_HOME2,
                           IDS_PB_ROW_MOBILE,  IDS_PB_ROW_PAGER,   IDS_PB_ROW_WORKFAX, IDS_PB_ROW_HOMEFAX,
                           IDS_PB_ROW_EMAIL1,  IDS_PB_ROW_EMAIL2,  IDS_PB_ROW_EMAIL3};
// The tree starts below the letter buttons.
const int kLetterRowHeight = 21;

// Appends a row below hParent and returns its handle, which FillTree needs as the parent of the
// number rows. It works on a bare window handle because the tree may belong to another window.
// nIndex, the contact's position in the phone book, is kept as the row's lParam.
HTREEITEM InsertRow(HWND hTree, HTREEITEM hParent, LPCSTR lpszText, int nIndex, int nImage)
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPSTR>(lpszText);
    insert.item.lParam = nIndex;
    // The same image for both states keeps the icon from changing when the row is selected.
    insert.item.iImage = insert.item.iSelectedImage = nImage;
    return (HTREEITEM)::SendMessageA(hTree, TVM_INSERTITEMA, 0, (LPARAM)&insert);
}

// Drops separators at the ends of a popup and doubled ones.
void TidySeparators(HMENU hMenu)
{
    // Goes backwards so that a deletion does not shift the items still to be visited. For
    // separator, Edit, separator, separator, Add, separator it deletes positions 5, 2 and 0 and
    // leaves Edit, separator, Add. The count is read again on each pass, so once a trailing
    // separator is gone, one before it is seen as the last.
    for (int i = ::GetMenuItemCount(hMenu) - 1; i >= 0; --i) {
        BOOL bSep = ::GetMenuState(hMenu, i, MF_BYPOSITION) & MF_SEPARATOR;
        int n = ::GetMenuItemCount(hMenu);
        BOOL bNextSep = i + 1 < n && (::GetMenuState(hMenu, i + 1, MF_BYPOSITION) & MF_SEPARATOR);
        if (bSep && (i == 0 || i == n - 1 || bNextSep))
            ::DeleteMenu(hMenu, i, MF_BYPOSITION);
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgPhonebook, CDialog)
    ON_COMMAND_RANGE(IDC_PB_LETTERS_AB, IDC_PB_LETTERS_XZ, &CDlgPhonebook::OnLetter)
    ON_COMMAND(ID_PB_DIAL, &CDlgPhonebook::OnDial)
    ON_COMMAND(ID_PB_SPEEDDIAL, &CDlgPhonebook::OnSpeedDial)
    ON_BN_CLICKED(IDC_PB_SPEEDDIAL, &CDlgPhonebook::OnSpeedDial)
    ON_BN_CLICKED(IDC_PB_DIAL, &CDlgPhonebook::OnDial)
    ON_BN_CLICKED(IDC_PB_ADD, &CDlgPhonebook::OnDial)
    ON_BN_CLICKED(IDC_PB_REFRESH, &CDlgPhonebook::OnRefresh)
    ON_COMMAND(ID_PB_SYNC_OUTLOOK, &CDlgPhonebook::OnRefresh)
    ON_COMMAND(ID_PB_REFRESH, &CDlgPhonebook::OnRefresh)
    ON_COMMAND(ID_PB_ADD_CONTACT, &CDlgPhonebook::OnAddContact)
    ON_COMMAND(ID_PB_EDIT_CONTACT, &CDlgPhonebook::OnEditContact)
    ON_COMMAND(ID_PB_DELETE_CONTACT, &CDlgPhonebook::OnDeleteContact)
    ON_WM_CONTEXTMENU()
    ON_WM_INITMENU()
    ON_WM_SYSCOMMAND()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_HELPINFO()
    ON_NOTIFY(NM_DBLCLK, IDC_PB_TREE, &CDlgPhonebook::OnTreeDblClk)
    ON_NOTIFY(TVN_ITEMEXPANDEDA, IDC_PB_TREE, &CDlgPhonebook::OnTreeExpanded)
    ON_MESSAGE(UM_PHONEBOOK_DIAL, &CDlgPhonebook::OnDialRequest)
    ON_MESSAGE(UM_PHONEBOOK_SYNC_OUTLOOK, &CDlgPhonebook::OnOutlookSyncOn)
    ON_MESSAGE(UM_PHONEBOOK_UPDATED, &CDlgPhonebook::OnUpdated)
    ON_MESSAGE(UM_PHONEBOOK_PROGRESS, &CDlgPhonebook::OnProgress)
END_MESSAGE_MAP()

CDlgPhonebook::CDlgPhonebook()
    : CDialog(IDD, NULL), m_bSynchronised(FALSE), m_outlook(*this), m_bBusy(FALSE), m_hThread(NULL),
      m_running(), m_hErrorOwner(NULL), m_bForLookups(FALSE), m_bInOutlook(FALSE), m_bRefillDeferred(FALSE),
      m_pOpenDialog(NULL), m_nOpenConflicts(0)
{
    s_pInstance = this;
}

CDlgPhonebook::~CDlgPhonebook()
{
    // The thread works on this object and its m_book, so the object must outlive it.
    if (m_hThread) {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
    }
    m_contextMenu.DestroyMenu();
    if (s_pInstance == this)
        s_pInstance = NULL;
}

CDlgPhonebook* CDlgPhonebook::GetInstance()
{
    return s_pInstance;
}

CDlgPhonebook* CDlgPhonebook::GetOrCreate()
{
    if (s_pInstance)
        return s_pInstance;
    CDlgPhonebook* pBook = new CDlgPhonebook;
    // Must be set before Create: that runs OnInitDialog, which starts the thread, and RunUpdate
    // reads the flag to hold back an automatic synchronisation.
    pBook->m_bForLookups = TRUE;
    if (!pBook->Create(IDD, CWnd::GetDesktopWindow())) {
        // The destructor also clears s_pInstance, so a later call can try again.
        delete pBook;
        return NULL;
    }
    return pBook;
}

BOOL CDlgPhonebook::AutoSync() const
{
    return g_pAppData && g_pAppData->m_prefs.m_user.m_nAutoSyncOutlook == 1;
}

BOOL CDlgPhonebook::OnInitDialog()
{
    CDialog::OnInitDialog();
    HICON hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDI_PHONEBOOK) : NULL;
    SetIcon(hIcon, TRUE);
    SetIcon(hIcon, FALSE);
    CenterWindow(CWnd::GetDesktopWindow());
    // The controls are attached before the calls below, since UpdateMenuState asks m_tree for its
    // selection and ShowLoading uses m_progress.
    m_tree.SubclassDlgItem(IDC_PB_TREE, this);
    m_progress.SubclassDlgItem(IDC_PB_PROGRESS, this);
    BuildMenus();
    LayoutLetters();
    ShowLoading(FALSE);
    CString title;
    title.LoadString(IDS_PB_TITLE);
    SetWindowText(title);

    // Reads the file on this thread first, so that the contacts do not depend on the worker having
    // run. The tree itself is filled in OnUpdated, once the message loop delivers the thread's
    // message.
    m_book.LoadFile();
    StartUpdateThread(TRUE, FALSE, m_tree.m_hWnd, FALSE);
    return TRUE;
}

void CDlgPhonebook::BuildMenus()
{
    CMenu* pBar = GetMenu();
    BOOL bVoice = g_pAppData && g_pAppData->m_prefs.m_pri.m_bVoice;
    if (pBar) {
        // Comes before the separators are tidied, because removing Dial can leave one at the edge
        // of its popup.
        if (!bVoice)
            pBar->DeleteMenu(ID_PB_DIAL, MF_BYCOMMAND);
        for (int i = 0; i < (int)pBar->GetMenuItemCount(); ++i) {
            if (HMENU hPopup = ::GetSubMenu(pBar->m_hMenu, i))
                TidySeparators(hPopup);
        }
        UpdateMenuState(pBar);
    }
    m_contextMenu.CreatePopupMenu();
    // A 0 stands for a separator. Starting at index 2 leaves out Dial together with the separator
    // after it.
    const UINT items[] = {ID_PB_DIAL, 0, ID_PB_EDIT_CONTACT, ID_PB_DELETE_CONTACT, ID_PB_ADD_CONTACT, 0,
                          ID_PB_SYNC_OUTLOOK};
    // Without voice calls the menu begins at Edit.
    for (size_t i = bVoice ? 0 : 2; i < sizeof(items) / sizeof(items[0]); ++i) {
        UINT id = items[i];
        CString text;
        // The texts are taken from the menu bar, so both menus read the same.
        if (id && pBar)
            pBar->GetMenuString(id, text, MF_BYCOMMAND);
        m_contextMenu.AppendMenu(id ? MF_STRING : MF_SEPARATOR, id, id ? (LPCSTR)text : NULL);
    }
}

void CDlgPhonebook::LayoutLetters()
{
    CWnd* pFirst = GetDlgItem(kLetters[0].nId);
    if (!pFirst)
        return;
    CRect rcButton;
    pFirst->GetClientRect(&rcButton);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // Nine equal widths, rounded down: a window 275 wide gives (275 - 5) / 9 = 30, with the
    // buttons at 0, 30 and so on to 240.
    int width = (rcWindow.Width() - 5) / 9;
    for (int i = 0; i < 9; ++i) {
        if (CWnd* pButton = GetDlgItem(kLetters[i].nId))
            pButton->MoveWindow(i * width, 0, width, rcButton.Height());
    }
}

void CDlgPhonebook::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the dialog is still being created, before OnInitDialog has attached
    // the tree.
    if (!m_tree.m_hWnd)
        return;
    m_tree.MoveWindow(0, kLetterRowHeight, cx, cy - kLetterRowHeight);
    LayoutLetters();
}

// The loading text and progress bar take turns with the letter buttons: showing one group hides
// the other.
void CDlgPhonebook::ShowLoading(BOOL bShow)
{
    GetDlgItem(IDC_PB_LOADING)->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    m_progress.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    for (const LetterButton& button : kLetters)
        GetDlgItem(button.nId)->ShowWindow(bShow ? SW_HIDE : SW_SHOW);
}

BOOL CDlgPhonebook::IsUpdating() const
{
    // The handle stays set until OnUpdated runs, so a thread that has finished but whose result is
    // not yet in the tree still counts. The queue keeps the answer TRUE while OnUpdated has closed
    // the handle and not yet started the next request.
    return m_hThread != NULL || !m_pending.empty();
}

BOOL CDlgPhonebook::IsBusy() const
{
    return m_bBusy || IsUpdating() || m_pOpenDialog || m_nOpenConflicts > 0;
}

BOOL CDlgPhonebook::CanModify(LPCSTR lpszPrefix, CWnd* pOwner)
{
    return CheckModify(lpszPrefix, pOwner, TRUE);
}

// Returns TRUE when the phone book may be changed, otherwise tells the user and returns FALSE.
// With bOtherWindows the call log is asked first, then the SMS manager, and a busy one refuses the
// change even if nothing runs here. A NULL or empty prefix leaves the standard text alone.
BOOL CDlgPhonebook::CheckModify(LPCSTR lpszPrefix, CWnd* pOwner, BOOL bOtherWindows)
{
    IMessagingHost& host = IMessagingHost::Get();
    CWnd* pBusyWindow = bOtherWindows ? host.GetBusyCallLog() : NULL;
    if (bOtherWindows && !pBusyWindow)
        pBusyWindow = host.GetBusySmsManager();
    if (!pBusyWindow && !m_bBusy && !IsUpdating())
        return TRUE;
    CString text = "The Phonebook is currently being updated.\n\nUnable to perform operation.";
    if (lpszPrefix && *lpszPrefix) {
        CString prefixed;
        prefixed.Format("%s\n%s", lpszPrefix, (LPCSTR)text);
        text = prefixed;
    }
    CUtility::AppMessageBox(text, pOwner ? pOwner->m_hWnd : m_hWnd, MB_OK | MB_ICONINFORMATION);
    // Once the message is dismissed, the window that blocks the change is brought forward.
    if (pBusyWindow) {
        pBusyWindow->ShowWindow(SW_SHOW);
        pBusyWindow->SetActiveWindow();
        pBusyWindow->PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    }
    return FALSE;
}

int CDlgPhonebook::StartUpdateThread(BOOL bReload, BOOL bRecipientMode, HWND hTree, BOOL bSync)
{
    UpdateRequest request = {bReload, bRecipientMode, hTree, bSync};
    // One thread at a time: a request made meanwhile waits its turn, and the caller gets 1 in both
    // cases.
    if (m_hThread) {
        m_pending.push_back(request);
        return 1;
    }
    // Written only while no thread is running, which is why the thread can read it without a lock.
    m_running = request;
    ::EnableWindow(hTree, FALSE);
    ::SetCursor(::LoadCursor(NULL, IDC_WAIT));
    DWORD id = 0;
    m_hThread = ::CreateThread(NULL, 0, UpdateThread, this, 0, &id);
    // Without a thread the message is posted from here, so OnUpdated still enables the tree again,
    // fills it from what m_book holds and goes on with the queue.
    if (!m_hThread)
        PostMessage(UM_PHONEBOOK_UPDATED);
    return 1;
}

DWORD WINAPI CDlgPhonebook::UpdateThread(LPVOID pParam)
{
    CDlgPhonebook* pThis = (CDlgPhonebook*)pParam;
    pThis->RunUpdate(pThis->m_running);
    ::PostMessageA(pThis->m_hWnd, UM_PHONEBOOK_UPDATED, 0, 0);
    return 0;
}

void CDlgPhonebook::RunUpdate(const UpdateRequest& request)
{
    // A phone book made for a lookup answers from its file until the user
    // opens it; no lookup starts a synchronisation.
    BOOL bAuto = AutoSync() && !m_bForLookups;
    // A reload synchronises when automatic synchronisation applies or the request asks for it.
    // Without a reload it happens only if automatic synchronisation applies and none has been done
    // yet. Refill passes FALSE for both, so once m_bSynchronised is set nothing is loaded and
    // OnUpdated just rebuilds the tree.
    BOOL bSync = request.bReload ? (bAuto || request.bSync) : (bAuto && !m_bSynchronised);
    if (bSync) {
        // A synchronisation whose file could not be written (0) left the
        // phone book right; only a failed one goes back to the file.
        if (SyncWithOutlook() < 0)
            m_book.LoadFile();
        // OLE is set up per thread, so this belongs on the worker and not in OnUpdated.
        OleUninitialize();
    } else if (request.bReload) {
        m_book.LoadFile();
    }
}

LRESULT CDlgPhonebook::OnUpdated(WPARAM, LPARAM)
{
    if (m_hThread) {
        // The thread posts its message just before it returns, so this wait is short.
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        // Must be cleared before StartUpdateThread below, which would otherwise put the request
        // back into the queue and start nothing.
        m_hThread = NULL;
    }
    FillTree(m_running.hTree, m_running.bRecipientMode);
    ::EnableWindow(m_running.hTree, TRUE);
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    if (!m_pending.empty()) {
        // Copied before the erase, which would invalidate a reference to the first element.
        UpdateRequest next = m_pending.front();
        m_pending.erase(m_pending.begin());
        StartUpdateThread(next.bReload, next.bRecipientMode, next.hTree, next.bSync);
    }
    return 0;
}

void CDlgPhonebook::FillTree(HWND hTree, BOOL bRecipientMode)
{
    // The window that owns the tree may have been closed while the thread was running.
    if (!::IsWindow(hTree))
        return;
    // Held for the whole fill, so that the contact pointers and the positions stored in the rows
    // come from one state of the list.
    CPhoneBook::Lock lock(m_book);
    if (m_book.m_contacts.GetSize() == 0) {
        ::SendMessageA(hTree, TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT);
        return;
    }
    ::ShowWindow(hTree, SW_HIDE);
    ::SendMessageA(hTree, TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT);
    // The tree is hidden while it is rebuilt. Any way out of this loop must reach the ShowWindow
    // below it, so leave it with break and not with return.
    for (int i = 0; i < m_book.m_contacts.GetSize(); ++i) {
        const CContactStruct* pContact = m_book.GetAt(i);
        if (!pContact)
            break;
        CDWordArray fields;
        // Contacts marked as deleted stay in the book but get no row, so a row's place in the tree
        // is not its contact's position: if contact 0 is deleted, the first row can carry 1.
        if (pContact->GetSyncState() == CContactStruct::SYNC_DELETED ||
            !CPhoneBook::TreeRows(*pContact, bRecipientMode, fields))
            continue;
        HTREEITEM hTop = InsertRow(hTree, TVI_ROOT,
                                   FormatContactName(pContact->m_fields[CContactStruct::kFirstName],
                                                     pContact->m_fields[CContactStruct::kLastName]),
                                   i, 0);
        for (INT_PTR k = 0; k < fields.GetSize(); ++k) {
            int field = (int)fields[k];
            CString format;
            // The labels begin at the first phone field, so field 10, the first e-mail address,
            // takes entry 8. The string is a format with a place for the number.
            format.LoadString(kRowLabels[field - CContactStruct::kFirstPhone]);
            CString row;
            row.Format(format, (LPCSTR)pContact->m_fields[field]);
            // The field number doubles as the image index, so the order of the tree's images is
            // tied to the order of the fields.
            InsertRow(hTree, hTop, row, i, field);
        }
    }
    ::ShowWindow(hTree, SW_SHOW);
}

void CDlgPhonebook::Refill()
{
    // While this flag is set the wish is only noted and no update is queued.
    if (m_bInOutlook) {
        m_bRefillDeferred = TRUE;
        return;
    }
    StartUpdateThread(FALSE, FALSE, m_tree.m_hWnd, FALSE);
}

// wParam 0 begins a run with lParam steps, 1 advances by one, and other values end it. After 0
// with 40, forty messages with 1 fill the bar.
LRESULT CDlgPhonebook::OnProgress(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0) {
        m_progress.SetRange32(0, (int)lParam);
        m_progress.SetPos(0);
        ShowLoading(TRUE);
    } else if (wParam == 1) {
        m_progress.SetPos(m_progress.GetPos() + 1);
    } else {
        ShowLoading(FALSE);
    }
    return 0;
}

void CDlgPhonebook::EnsureExpandedVisible(HWND hTree)
{
    HTREEITEM hSelected = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CARET, 0);
    if (!hSelected)
        return;
    HTREEITEM hLast = NULL;
    // Walks to the last child of the selected row. That child is scrolled into view first and the
    // selected row after it, so when both do not fit, the selected row wins.
    for (HTREEITEM h = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)hSelected); h;
         h = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)h))
        hLast = h;
    if (hLast)
        ::SendMessageA(hTree, TVM_ENSUREVISIBLE, 0, (LPARAM)hLast);
    ::SendMessageA(hTree, TVM_ENSUREVISIBLE, 0, (LPARAM)hSelected);
    ::RedrawWindow(hTree, NULL, NULL, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void CDlgPhonebook::OnTreeExpanded(NMHDR*, LRESULT* pResult)
{
    EnsureExpandedVisible(m_tree.m_hWnd);
    *pResult = 0;
}

void CDlgPhonebook::OnTreeDblClk(NMHDR*, LRESULT* pResult)
{
    // Posted, so that dialling starts after the tree has finished handling the mouse.
    PostMessage(UM_PHONEBOOK_DIAL);
    *pResult = 0;
}

LRESULT CDlgPhonebook::OnDialRequest(WPARAM, LPARAM)
{
    OnDial();
    return 0;
}

BOOL CDlgPhonebook::PreTranslateMessage(MSG* pMsg)
{
    // Caught here because the key message is addressed to the control with the focus, not to the
    // dialog.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        OnDial();
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgPhonebook::OnLetter(UINT nId)
{
    m_tree.SetFocus();
    HTREEITEM hSelected = m_tree.GetSelectedItem();
    if (!hSelected)
        return;
    // Climbs from a number row to its contact, since the jump is counted in contact rows.
    while (HTREEITEM hParent = m_tree.GetParentItem(hSelected))
        hSelected = hParent;
    CStringArray rows;
    std::vector<HTREEITEM> items;
    int selected = -1;
    // rows and items are filled in step, so the position LetterJump returns also finds the tree
    // item. A negative position leaves the selection alone.
    for (HTREEITEM h = m_tree.GetRootItem(); h; h = m_tree.GetNextSiblingItem(h)) {
        if (h == hSelected)
            selected = (int)items.size();
        rows.Add(m_tree.GetItemText(h));
        items.push_back(h);
    }
    for (const LetterButton& button : kLetters) {
        if (button.nId != nId)
            continue;
        int target = CPhoneBook::LetterJump(rows, selected, button.letters);
        if (target >= 0)
            m_tree.SelectItem(items[target]);
    }
}

// Succeeds only on a number row. A contact row has no parent and gives FALSE, as does a
// switched-off phone book. Both values are parsed back out of the displayed texts, so the row
// formats FillTree loads must stay readable to ParseNumberRow.
BOOL CDlgPhonebook::GetSelectedEntry(CString& strNumber, CString& strDisplayName)
{
    HTREEITEM hSelected = m_tree.GetSelectedItem();
    HTREEITEM hParent = hSelected ? m_tree.GetParentItem(hSelected) : NULL;
    if (!hParent || !g_pAppData || !g_pAppData->m_prefs.m_pri.m_bPhoneBook)
        return FALSE;
    return CPhoneBook::ParseNumberRow(m_tree.GetItemText(hParent), m_tree.GetItemText(hSelected), strNumber,
                                      strDisplayName);
}

void CDlgPhonebook::OnDial()
{
    // BuildMenus removes just the menu item; the buttons, Return and a double-click still arrive
    // here, so the setting is checked again.
    if (!g_pAppData || !g_pAppData->m_prefs.m_pri.m_bVoice)
        return;
    CString number;
    CString name;
    if (GetSelectedEntry(number, name))
        IMessagingHost::Get().DialVoice(number, name);
}

void CDlgPhonebook::OnSpeedDial()
{
    if (!g_pAppData || !g_pAppData->m_prefs.m_pri.m_bSpeedDial)
        return;
    CDlgSpeedDial* pSpeedDial = IMessagingHost::Get().GetSpeedDial();
    if (!pSpeedDial)
        return;
    pSpeedDial->ShowWindow(SW_SHOW);
    pSpeedDial->SetActiveWindow();
    pSpeedDial->PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    CString number;
    CString name;
    // The speed dial window opens in any case; a contact is handed over only if a number row is
    // selected.
    if (GetSelectedEntry(number, name))
        pSpeedDial->SetAssignContact(1, number, name);
}

void CDlgPhonebook::AddSMSAction(LPCSTR lpszName, LPCSTR lpszNumber)
{
    CUtility::LogMessage("AddSMSAction()", "CDlgPhonebook", 0, __LINE__);
    CDlgSMSManager* pManager = IMessagingHost::Get().LaunchSmsManager();
    if (!pManager)
        return;
    // With no message being written a new one is opened first, so that position 0 can be filled.
    // If several are open, the first gets the recipient.
    if (pManager->GetComposeCount() == 0)
        pManager->OnComposeNewmessage();
    if (CDlgSMSOut* pCompose = pManager->GetComposeAt(0))
        pCompose->AddRecipient(lpszName, lpszNumber);
}

void CDlgPhonebook::OnRefresh()
{
    // Asked for by the user, so bSync is TRUE and the synchronisation runs even when the automatic
    // one is off.
    if (CanModify("", NULL))
        StartUpdateThread(TRUE, FALSE, m_tree.m_hWnd, TRUE);
}

// TRUE means that no synchronisation was needed or that one has been started or queued, not that
// it has finished. FALSE means it was refused and the user told. bForAddNumber leaves the other
// windows out of the check, because a call log with its Add Phone Number dialog open counts as
// busy and would block the request.
BOOL CDlgPhonebook::SyncIfNeeded(BOOL bForAddNumber)
{
    if (!AutoSync() || m_bSynchronised)
        return TRUE;
    CString prefix;
    prefix.LoadString(IDS_PB_SYNC_FAILED);
    if (!CheckModify(prefix, NULL, !bForAddNumber))
        return FALSE;
    // Cleared before the thread starts, since RunUpdate reads it there. From now on automatic
    // synchronisation applies to this phone book too.
    m_bForLookups = FALSE;
    StartUpdateThread(TRUE, FALSE, m_tree.m_hWnd, TRUE);
    return TRUE;
}

LRESULT CDlgPhonebook::OnOutlookSyncOn(WPARAM, LPARAM)
{
    if (!g_pAppData || !g_pAppData->m_prefs.m_pri.m_bPhoneBook || !CanModify("", NULL))
        return 0;
    m_bForLookups = FALSE;
    StartUpdateThread(TRUE, FALSE, m_tree.m_hWnd, TRUE);
    // The box runs its own message loop, so the thread's progress and end messages are still
    // handled while it is open.
    CString text;
    text.LoadString(IDS_PB_SYNC_ON);
    ::MessageBoxA(m_hWnd, text, CUtility::GetAppTitle(), MB_OK | MB_ICONEXCLAMATION);
    ShowWindow(SW_SHOW);
    SetActiveWindow();
    return 0;
}

void CDlgPhonebook::UpdateMenuState(CMenu* pMenu)
{
    // A contact row enables Edit and Delete; Dial also needs a parent, which means a number row.
    // The tree's handle is checked because there may be no control to ask yet.
    HTREEITEM hSelected = m_tree.m_hWnd ? m_tree.GetSelectedItem() : NULL;
    UINT nContact = hSelected ? MF_ENABLED : MF_GRAYED;
    UINT nDial = hSelected && m_tree.GetParentItem(hSelected) ? MF_ENABLED : MF_GRAYED;
    for (CMenu* p : {pMenu, &m_contextMenu}) {
        if (!p || !p->m_hMenu)
            continue;
        p->EnableMenuItem(ID_PB_EDIT_CONTACT, MF_BYCOMMAND | nContact);
        p->EnableMenuItem(ID_PB_DELETE_CONTACT, MF_BYCOMMAND | nContact);
        p->EnableMenuItem(ID_PB_DIAL, MF_BYCOMMAND | nDial);
    }
}

void CDlgPhonebook::OnInitMenu(CMenu* pMenu)
{
    CDialog::OnInitMenu(pMenu);
    // Passes the menu bar whichever menu is opening, as UpdateMenuState also covers the context
    // menu.
    UpdateMenuState(GetMenu());
}

void CDlgPhonebook::OnContextMenu(CWnd*, CPoint point)
{
    TVHITTESTINFO hit = {};
    hit.pt = point;
    // The hit test needs client coordinates, while TrackPopupMenu below takes the screen point
    // unchanged.
    m_tree.ScreenToClient(&hit.pt);
    HTREEITEM hItem = (HTREEITEM)m_tree.SendMessage(TVM_HITTEST, 0, (LPARAM)&hit);
    if (!hItem)
        return;
    // Selected before the menu state is set, because that state and the commands work from the
    // selection.
    m_tree.SelectItem(hItem);
    UpdateMenuState(GetMenu());
    m_contextMenu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CDlgPhonebook::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of nID itself, so they are masked off before comparing. The
    // result of SyncIfNeeded is not looked at: the window is restored even when the
    // synchronisation is refused.
    if ((nID & 0xFFF0) == SC_RESTORE)
        SyncIfNeeded();
    CDialog::OnSysCommand(nID, lParam);
}

void CDlgPhonebook::OnClose()
{
    // Hidden, not destroyed, so that m_book, a running thread and GetInstance's pointer outlast
    // the closing.
    ShowWindow(SW_HIDE);
}

BOOL CDlgPhonebook::OnHelpInfo(HELPINFO*)
{
    CUtility::GetInstance()->ShowHelpTopic(IDD, TRUE);
    return TRUE;
}
