// The Call Log window; its filters and the text it saves live in
// CCallLogFilter and CCallLogExport.
#include "DlgCallLog.h"

#include <mbstring.h>

#include "DlgAddPhoneNumber.h"
#include "DlgPhonebook.h"
#include "LogItem.h"
#include "LogList.h"
#include "MessagingHost.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "maintenance/DlgByteCounter.h"
#include "resource.h"

namespace {

// Shows the call log's records in a sortable list, filtered by kind and direction, and lets the
// user dial, copy, store, delete or export them. Fill is the centre: it rebuilds the rows from
// CLogList through m_filter, and each row's item data is a pointer to a record of the log, not a
// copy. Whatever removes records must therefore call Fill before the rows are used again. The
// filters come from the global preferences in OnInitDialog and go back in OnDestroy, while the
// missed-calls view uses a temporary filter that must not be saved.
struct Column {
    UINT nTitle;
    int nWidth;
};
// Column 0 has a picture for its title on screen and "Direction" in files.
const Column kColumnLooks[CDlgCallLog::kColumns] = {{0, 27},
                                                {IDS_CALL_LOG_FROM, 110},
                                                {IDS_CALL_LOG_TO, 110},
                                                {IDS_CALL_LOG_DATE_TIME, 100},
                                                {IDS_CALL_LOG_NAME, 135},
                                                {IDS_CALL_LOG_TYPE, 50}};
const int kDirectionHeaderPicture = 3;

// Indexed by m_nDirection, so the order must stay that of CLogItem's directions; RowTexts checks
// the range first.
const UINT kDirectionTexts[] = {IDS_CALL_INCOMING, IDS_CALL_OUTGOING, IDS_CALL_MISSED};

// The View menu's six filters, each a command that toggles it.
const struct {
    UINT nCommand;
    CCallLogFilter::Filter filter;
} kFilterCommands[] = {{ID_CALLLOG_VOICE, CCallLogFilter::kVoice},       {ID_CALLLOG_DATA, CCallLogFilter::kData},
                       {ID_CALLLOG_FAX, CCallLogFilter::kFax},           {ID_CALLLOG_INCOMING, CCallLogFilter::kIncoming},
                       {ID_CALLLOG_OUTGOING, CCallLogFilter::kOutgoing}, {ID_CALLLOG_MISSED, CCallLogFilter::kMissed}};

CString Str(UINT nId)
{
    CString text;
    if (nId)
        text.LoadString(nId);
    return text;
}

// Case-insensitive, multi-byte aware.
int CompareTexts(const CString& s1, const CString& s2)
{
    return _mbsicmp((const unsigned char*)(LPCSTR)s1, (const unsigned char*)(LPCSTR)s2);
}

// Neither pointer is tested, so the application data and its log must exist for as long as this
// window does.
CLogList& CallLog()
{
    return *g_pAppData->m_callLog;
}

const PriValues& Pri()
{
    return g_pAppData->m_prefs.m_pri;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCallLog, CDialog)
    ON_COMMAND(ID_CALLLOG_DIAL, OnDial)
    ON_COMMAND(ID_DIAL_SELECTED, OnDial)
    ON_COMMAND(ID_CALLLOG_SAVE_AS, OnSaveAs)
    ON_COMMAND(ID_CALLLOG_CLOSE, OnCloseCommand)
    ON_COMMAND(ID_CALLLOG_COPY_NUMBER, OnCopyNumber)
    ON_COMMAND(ID_CALLLOG_ADD_NUMBER, OnAddNumber)
    ON_COMMAND(ID_CALLLOG_DELETE, OnDelete)
    ON_COMMAND(0xFFFF, OnDelete)
    ON_COMMAND(ID_CALLLOG_DELETE_ALL, OnDeleteAll)
    ON_COMMAND(ID_CALLLOG_BYTE_COUNTER, OnByteCounter)
    ON_COMMAND(ID_CALLLOG_ALL_DIRECTIONS, OnAllDirections)
    ON_COMMAND(ID_CALLLOG_ALL_TYPES, OnAllKinds)
    ON_MESSAGE(UM_REFRESH_VIEW, OnRefreshView)
    ON_MESSAGE(UM_CONTACTS_CHANGED, OnContactsChanged)
    ON_MESSAGE(IDC_CALL_LOG_LIST, OnListNotify)
    ON_WM_INITMENUPOPUP()
    ON_WM_SIZE()
    ON_WM_HELPINFO()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgCallLog::CDlgCallLog(CWnd* pParent)
    : CDialog(IDD, pParent), m_pAddNumberDlg(NULL), m_pImageList(NULL), m_pMenu(NULL), m_pFileDlg(NULL),
      m_bMissedView(FALSE)
{
}

CDlgCallLog::~CDlgCallLog()
{
    if (m_pImageList) {
        m_pImageList->DeleteImageList();
        delete m_pImageList;
    }
    // m_pFileDlg is set only while OnSaveAs runs its dialog. The window a CFileDialog wraps is a
    // child of the real file dialog, so the close goes to its parent.
    if (m_pFileDlg && m_pFileDlg->GetSafeHwnd())
        ::PostMessage(::GetParent(m_pFileDlg->GetSafeHwnd()), WM_CLOSE, 0, 0);
    m_titles.RemoveTitles();
}

BOOL CDlgCallLog::OnInitDialog()
{
    CDialog::OnInitDialog();
    HINSTANCE hResources = AfxGetResourceHandle();
    SetIcon((HICON)LoadImageA(hResources, MAKEINTRESOURCEA(IDI_CALL_LOG), IMAGE_ICON, 32, 32, 0), TRUE);
    SetIcon((HICON)LoadImageA(hResources, MAKEINTRESOURCEA(IDI_CALL_LOG_SMALL), IMAGE_ICON, 16, 16, 0), FALSE);

    CRect rcList;
    if (CWnd* pTemplate = GetDlgItem(IDC_CALL_LOG_TEMPLATE)) {
        m_template.SubclassWindow(pTemplate->GetSafeHwnd());
        m_template.GetWindowRect(&rcList);
        ScreenToClient(&rcList);
    }
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, rcList, this,
                  IDC_CALL_LOG_LIST);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.SetCompareFunc(CompareEntries);
    if (CHeaderCtrl* pHeader = m_list.GetHeaderCtrl())
        pHeader->SetDlgCtrlID(IDC_CALL_LOG_HEADER);

    m_pImageList = new CImageList;
    // Magenta is the mask colour and is drawn transparent. In a state image list the pictures are
    // chosen by a one-based number, which Fill allows for.
    if (m_pImageList->Create(IDB_CALL_DIRECTIONS, 21, 0, RGB(0xFF, 0x00, 0xFF)))
        m_list.SetImageList(m_pImageList, LVSIL_STATE);

    for (int i = 0; i < kColumns; ++i)
        m_list.InsertColumn(i, Str(kColumnLooks[i].nTitle), LVCFMT_LEFT, kColumnLooks[i].nWidth);
    if (CHeaderCtrl* pHeader = m_list.GetHeaderCtrl()) {
        pHeader->SetImageList(&g_pAppData->m_imageList);
        HDITEMA item;
        memset(&item, 0, sizeof(item));
        item.mask = HDI_FORMAT | HDI_IMAGE;
        item.fmt = HDF_IMAGE;
        item.iImage = kDirectionHeaderPicture;
        pHeader->SetItem(0, &item);
    }

    // The order matters: Fill needs the filters, and UpdateMenuState does nothing until
    // PrepareMenu has fetched m_pMenu.
    ReadFilters();
    m_bMissedView = FALSE;
    Fill();
    PrepareMenu();
    UpdateMenuState();
    m_list.SortByColumn(3, 1);
    return TRUE;
}

CCallLogExport::Row CDlgCallLog::RowTexts(const CLogItem& item, BOOL bHyphenate)
{
    CCallLogExport::Row texts(kColumns);
    if (item.m_nDirection >= CLogItem::kIncoming && item.m_nDirection <= CLogItem::kMissed)
        texts[0] = "  " + Str(kDirectionTexts[item.m_nDirection]);
    // The other side's number may be shown formatted; our own side, which
    // the log keeps as a text of its own, is shown as stored.
    BOOL bOutgoing = item.m_nDirection == CLogItem::kOutgoing;
    texts[1] = bHyphenate && !bOutgoing ? CUtility::FormatPhoneNumber(item.m_strFrom) : item.m_strFrom;
    texts[2] = bHyphenate && bOutgoing ? CUtility::FormatPhoneNumber(item.m_strTo) : item.m_strTo;
    SYSTEMTIME start;
    if (item.m_timeStart.GetAsSystemTime(start))
        texts[3] = CUtility::FormatTimeStamp(start);
    texts[4] = item.m_strName;
    switch (item.m_nCallType) {
    case CLogItem::kDataModem:
    case CLogItem::kDataDialUp: texts[5] = Str(IDS_CALL_TYPE_DATA); break;
    case CLogItem::kVoice: texts[5] = Str(IDS_CALL_TYPE_VOICE); break;
    case CLogItem::kFax: texts[5] = Str(IDS_CALL_TYPE_FAX); break;
    }
    return texts;
}

void CDlgCallLog::Fill()
{
    if (!m_list.GetSafeHwnd())
        return;
    m_list.DeleteAllItems();
    // The names are keyed by record address, so they go out with the rows: the address of a freed
    // record may come back for a new one.
    m_sortNames.clear();
    BOOL bHyphenate = g_pAppData->m_prefs.m_user.m_nAutoHyphenation != 0;
    CLogList& log = CallLog();
    for (int i = 0; i < log.GetCount(); ++i) {
        CLogItem* pItem = log.GetAt(i);
        if (!pItem || !m_filter.Passes(*pItem))
            continue;
        CCallLogExport::Row texts = RowTexts(*pItem, bHyphenate);
        int nRow = m_list.GetItemCount();
        // State image 0 means no picture, hence the + 1: a missed call, direction 2, asks for
        // image 3, which INDEXTOSTATEIMAGEMASK shifts to 0x3000.
        nRow = m_list.InsertItem(LVIF_TEXT | LVIF_STATE | LVIF_PARAM, nRow, texts[0],
                                 INDEXTOSTATEIMAGEMASK(pItem->m_nDirection + 1), LVIS_STATEIMAGEMASK, 0,
                                 (LPARAM)pItem);
        if (nRow < 0)
            continue;
        for (int nColumn : {3, 1, 2, 4, 5})
            m_list.SetItemText(nRow, nColumn, texts[nColumn]);
        CString name;
        // The row shows the name stored with the call, while sorting by the name column goes by
        // the name looked up here. Doing it once per row keeps the lookup out of the comparisons.
        CUtility::LookupContactName(CCallLogFilter::NumberOf(*pItem), name, pItem->m_strName, FALSE);
        m_sortNames[pItem] = name;
    }
    m_list.SortByColumn(-1, -1);
}

// Compares two rows by their item data. The case numbers are the positions in kColumnLooks and
// must change with them. The list's parent is cast without a test, so the list has to stay a
// direct child of this dialog.
int CALLBACK CDlgCallLog::CompareEntries(LPARAM lData1, LPARAM lData2, LPARAM lList)
{
    const CSortListCtrl* pList = (const CSortListCtrl*)lList;
    const CLogItem* p1 = (const CLogItem*)lData1;
    const CLogItem* p2 = (const CLogItem*)lData2;
    if (!p1 || !p2)
        return 0;
    // Each row by its own name, read before the sort began.
    const CDlgCallLog* pDlg = (const CDlgCallLog*)pList->GetParent();
    switch (pList->GetSortColumn()) {
    case 0: return CSortListCtrl::CompareInts(p1->m_nDirection, p2->m_nDirection);
    case 1: return CompareTexts(p1->m_strFrom, p2->m_strFrom);
    case 2: return CompareTexts(p1->m_strTo, p2->m_strTo);
    case 3: return CSortListCtrl::CompareTimes(p1->m_timeStart, p2->m_timeStart);
    case 4: return CompareTexts(pDlg->SortName(p1), pDlg->SortName(p2));
    case 5: return CSortListCtrl::CompareInts(p1->m_nCallType, p2->m_nCallType);
    default: return 0;
    }
}

CString CDlgCallLog::SortName(const CLogItem* pItem) const
{
    auto name = m_sortNames.find(pItem);
    return name != m_sortNames.end() ? name->second : CString();
}

// Goes by the selection mark, which is -1 when there is none, and checks it against the count
// because a refill can leave fewer rows. The pointer still belongs to the log and holds only until
// the record is removed.
CLogItem* CDlgCallLog::GetSelectedItem() const
{
    int nRow = m_list.GetSelectionMark();
    if (nRow < 0 || nRow >= m_list.GetItemCount())
        return NULL;
    return (CLogItem*)m_list.GetItemData(nRow);
}

void CDlgCallLog::ReadFilters()
{
    const GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    m_filter.FromMasks((DWORD)global.m_nCallLogFilter, (DWORD)global.m_nCallLogTypeFilter);
}

// Starts from the stored masks because ToMasks changes only the filters' own bits. With 0x0F
// stored and only fax turned off, bit 2 is cleared and 0x0B goes back, with bit 3 untouched.
void CDlgCallLog::SaveFilters()
{
    GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    DWORD dwKinds = (DWORD)global.m_nCallLogFilter, dwDirections = (DWORD)global.m_nCallLogTypeFilter;
    m_filter.ToMasks(dwKinds, dwDirections);
    global.m_nCallLogFilter = (int)dwKinds;
    global.m_nCallLogTypeFilter = (int)dwDirections;
}

// Turning the view on first saves the user's own filters, then replaces them with missed calls
// only. A second call while it is on must not save, or the temporary filter would overwrite the
// user's choice; OnClose and OnDestroy go by the same flag.
void CDlgCallLog::SetMissedView(BOOL bMissed)
{
    if (!bMissed) {
        m_bMissedView = FALSE;
        return;
    }
    if (!m_bMissedView)
        SaveFilters();
    m_filter.ShowMissedOnly(Pri().m_bVoice);
    UpdateMenuState();
    Fill();
    m_bMissedView = TRUE;
}

void CDlgCallLog::PrepareMenu()
{
    m_pMenu = GetMenu();
    if (!m_pMenu)
        return;
    const PriValues& pri = Pri();
    CDWordArray removed;
    if (!pri.m_bFax)
        removed.Add(ID_CALLLOG_FAX);
    if (!pri.m_bVoice) {
        for (UINT nId : {ID_CALLLOG_DIAL, ID_CALLLOG_COPY_NUMBER, ID_CALLLOG_ADD_NUMBER, ID_CALLLOG_VOICE})
            removed.Add(nId);
    }
    // Without voice this command is already in the array; deleting it a second time just fails.
    if (!pri.m_bPhoneBook)
        removed.Add(ID_CALLLOG_ADD_NUMBER);
    for (INT_PTR i = 0; i < removed.GetSize(); ++i)
        m_pMenu->DeleteMenu(removed[i], MF_BYCOMMAND);
    // This goes by position, not by command: the first entry of the third top-level menu. A change
    // of order in the menu resource must be followed here.
    if (!pri.m_bCallTimers)
        if (CMenu* pView = m_pMenu->GetSubMenu(2))
            pView->DeleteMenu(0, MF_BYPOSITION);
    CUtility::DeleteSubMenuItem(m_pMenu);
    DrawMenuBar();
}

// Runs after filter changes and whenever a menu opens. Calls for commands that PrepareMenu has
// deleted have no effect, so it need not know which are left.
void CDlgCallLog::UpdateMenuState()
{
    if (!m_pMenu)
        return;
    for (const auto& command : kFilterCommands)
        m_pMenu->CheckMenuItem(command.nCommand,
                               MF_BYCOMMAND | (m_filter.m_bShow[command.filter] ? MF_CHECKED : MF_UNCHECKED));
    auto enable = [&](UINT nId, BOOL bOn) { m_pMenu->EnableMenuItem(nId, MF_BYCOMMAND | (bOn ? MF_ENABLED : MF_GRAYED)); };
    enable(ID_CALLLOG_DELETE_ALL, m_list.GetItemCount() > 0);
    CLogItem* pItem = GetSelectedItem();
    enable(ID_CALLLOG_DELETE, pItem != NULL);
    BOOL bNumber = pItem && CCallLogFilter::HasUsableNumber(*pItem);
    for (UINT nId : {ID_CALLLOG_DIAL, ID_CALLLOG_COPY_NUMBER, ID_CALLLOG_ADD_NUMBER})
        enable(nId, bNumber);
}

void CDlgCallLog::Refilter()
{
    UpdateMenuState();
    Fill();
}

BOOL CDlgCallLog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Menu picks arrive with a zero high word. The six filter commands have no entry in the
    // message map and are handled here; everything else goes on to the base class.
    if (HIWORD(wParam) == 0) {
        for (const auto& command : kFilterCommands) {
            if (LOWORD(wParam) == command.nCommand) {
                m_filter.Toggle(command.filter);
                Refilter();
                return TRUE;
            }
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgCallLog::OnAllDirections()
{
    // With the group already complete there is nothing to change, and the list keeps its rows and
    // selection.
    if (m_filter.AllShown(CCallLogFilter::kIncoming))
        return;
    m_filter.ShowAll(CCallLogFilter::kIncoming);
    Refilter();
}

void CDlgCallLog::OnAllKinds()
{
    if (m_filter.AllShown(CCallLogFilter::kVoice))
        return;
    m_filter.ShowAll(CCallLogFilter::kVoice);
    Refilter();
}

BOOL CDlgCallLog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        OnDial();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgCallLog::OnDial()
{
    if (!Pri().m_bVoice)
        return;
    CallLog().Save();
    // Enter and a double click dial only what the greyed menu would: a
    // caller that sent no number leaves a word such as "Private".
    CLogItem* pItem = GetSelectedItem();
    if (pItem && CCallLogFilter::HasUsableNumber(*pItem))
        IMessagingHost::Get().DialVoice(CCallLogFilter::NumberOf(*pItem), pItem->m_strName);
}

void CDlgCallLog::OnCopyNumber()
{
    CLogItem* pItem = GetSelectedItem();
    if (!pItem)
        return;
    CUtility::CopyToClipboard(pItem->m_nCallType == CLogItem::kVoice ? CCallLogFilter::NumberOf(*pItem) : CString());
}

void CDlgCallLog::OnAddNumber()
{
    if (!IMessagingHost::Get().CanModifyPhoneBook(this))
        return;
    CLogItem* pItem = GetSelectedItem();
    // The number is copied before the dialog runs: this window stays usable meanwhile, so the user
    // can delete the record while the dialog is open.
    CString number = pItem ? CCallLogFilter::NumberOf(*pItem) : CString();
    if (number.IsEmpty())
        return;
    // Kept in a member while it runs, so that OnContactsChanged can pass the news on and OnClose
    // can refuse to close; it must return to NULL once deleted. Without a SetMode call the dialog
    // opens for a phone number and an existing contact.
    m_pAddNumberDlg = new CDlgAddPhoneNumber(AfxGetMainWnd());
    m_pAddNumberDlg->m_strNumber = number;
    m_pAddNumberDlg->DoModal();
    delete m_pAddNumberDlg;
    m_pAddNumberDlg = NULL;
}

void CDlgCallLog::OnDelete()
{
    CLogItem* pItem = GetSelectedItem();
    if (!pItem)
        return;
    // pItem is not used after this, and Fill drops the row that still holds it.
    CallLog().RemoveEntry(pItem);
    Fill();
}

CString CDlgCallLog::BoxCaption()
{
    CString caption;
    GetWindowText(caption);
    caption = CUtility::AppendStringId(caption);
    m_titles.AddTitle(caption);
    return caption;
}

void CDlgCallLog::OnDeleteAll()
{
    CString caption = BoxCaption();
    if (MessageBox(Str(IDS_CALL_LOG_DELETE_ALL), caption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CallLog().RemoveAll();
    Fill();
}

void CDlgCallLog::OnByteCounter()
{
    CDlgByteCounter dlg(this);
    dlg.DoModal();
}

void CDlgCallLog::OnSaveAs()
{
    CFileDialog dlg(FALSE, "txt", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, Str(IDS_CALL_LOG_FILTER), this);
    // lpstrInitialDir keeps only the pointer, so folder has to live until DoModal returns.
    CString folder = g_pAppData->m_strAppDir;
    dlg.m_ofn.lpstrInitialDir = folder;
    m_pFileDlg = &dlg;
    INT_PTR result = dlg.DoModal();
    m_pFileDlg = NULL;
    if (result == IDOK)
        ExportTo(dlg.GetPathName());
}

// Writes what the list shows: the rows that passed the filters, in their current order, with the
// texts read back from the cells. Column 0 gets its header by hand because its title id is 0. A
// failed write shows a message and returns FALSE.
BOOL CDlgCallLog::ExportTo(LPCSTR lpszPath)
{
    CCallLogExport::Row header(kColumns);
    header[0] = Str(IDS_CALL_LOG_DIRECTION);
    for (int i = 1; i < kColumns; ++i)
        header[i] = Str(kColumnLooks[i].nTitle);
    std::vector<CCallLogExport::Row> rows;
    for (int nRow = 0; nRow < m_list.GetItemCount(); ++nRow) {
        CCallLogExport::Row row(kColumns);
        for (int i = 0; i < kColumns; ++i)
            row[i] = m_list.GetItemText(nRow, i);
        rows.push_back(row);
    }
    if (CCallLogExport::Write(lpszPath, Str(IDS_CALL_LOG_NOTICE), header, rows, kNameColumn))
        return TRUE;
    CString caption = BoxCaption();
    MessageBox(Str(IDS_CALL_LOG_FILE_ERROR), caption, MB_OK | MB_ICONERROR);
    return FALSE;
}

LRESULT CDlgCallLog::OnRefreshView(WPARAM, LPARAM)
{
    Fill();
    return 0;
}

LRESULT CDlgCallLog::OnContactsChanged(WPARAM, LPARAM)
{
    if (m_pAddNumberDlg)
        m_pAddNumberDlg->OnContactsChanged();
    return 0;
}

LRESULT CDlgCallLog::OnListNotify(WPARAM wParam, LPARAM)
{
    // Posted rather than sent, so that dialling begins after the list has finished with the double
    // click.
    if ((int)wParam == CSortListCtrl::kNotifyDoubleClick)
        PostMessage(WM_COMMAND, ID_CALLLOG_DIAL);
    return 0;
}

void CDlgCallLog::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    CDialog::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    // Selecting or deleting a row does not update the menu, so its state is worked out as it
    // opens.
    UpdateMenuState();
}

void CDlgCallLog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can come before OnInitDialog has created the list.
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(0, 0, cx, cy);
}

BOOL CDlgCallLog::OnHelpInfo(HELPINFO*)
{
    if (CUtility* pUtility = g_pUtility)
        pUtility->ShowHelpTopic(IDD, TRUE);
    return TRUE;
}

void CDlgCallLog::OnCloseCommand()
{
    SendMessage(WM_CLOSE);
}

void CDlgCallLog::OnClose()
{
    // Its Add Phone Number dialog belongs to the main window, so this window
    // stays usable meanwhile; it does not go while that dialog runs from
    // inside it. The dialog is brought before the user instead.
    if (m_pAddNumberDlg) {
        if (m_pAddNumberDlg->GetSafeHwnd())
            m_pAddNumberDlg->SetForegroundWindow();
        return;
    }
    CLogList& log = CallLog();
    log.Save();
    log.m_nNewMissedCalls = 0;
    IMessagingHost::Get().ClearMissedCallNotice();
    // ReadFilters brings back the filters saved when the missed view began; with the flag cleared,
    // OnDestroy then stores those and not the temporary ones.
    if (m_bMissedView) {
        ReadFilters();
        m_bMissedView = FALSE;
    }
    m_titles.ActivateOpenTitle();
    // The host is asked first to close the window, which destroys itself only when the host
    // returns FALSE.
    if (!IMessagingHost::Get().CloseCallLogDlg())
        DestroyWindow();
}

void CDlgCallLog::OnDestroy()
{
    // If the window is destroyed without OnClose while the missed view is on, its filter must not
    // be saved: the user's own is already in the preferences.
    if (m_bMissedView)
        m_bMissedView = FALSE;
    else
        SaveFilters();
    CDialog::OnDestroy();
}
