/*
 * Captures the modem's debug output in one of two ways: external, through a COM port or file
 * opened with the Vyx calls, or local, as rows in this window's list. m_nMode holds which way is
 * chosen and whether it runs, and a start or stop changes it only once the Vyx call has succeeded.
 * In local mode a UM_DEBUG_CAPTURE message makes OnDebugCapture drain the shared DebugCaptureRing
 * into AddCaptureRows, and OnListDispInfo later supplies the cell texts. Each row is a heap object
 * that belongs to the list once inserted. A message box lets the program end while it is up, so
 * code that goes on to use the window tests IsShuttingDown first.
 */
#include "DlgDebugTool.h"

#include <afxdlgs.h>
#include <mbstring.h>
#include <stdio.h>
#include <stdlib.h>

#include <new>

#include "DebugCapture.h"
#include "VyxCdma1x.h"
#include "app/AppData.h"
#include "app/LogFormat.h"
#include "app/ShuttingDown.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "messaging/CallLogExport.h"

namespace {

const char kLogSource[] = "DlgDebugTool";
const int kLogError = 3;
const int kLevels = 5;
// An item's position is the level number itself: it is what StartLocal sends to the modem and what
// the preferences store, so the order must not change.
const char* const kLevelItems[kLevels] = {"Level 1 - Low", "Level 2 - Medium", "Level 3 - High",
                                          "Level 4 - Error", "Level 5 - Fatal"};
// StartExternal turns the chosen text into a number with atol, so an item has to begin with its
// digits.
const char* const kBaudItems[] = {"38400", "115200"};
// Six characters can spell at most 999999, so a typed size cannot overflow the strtol in
// ParseBufferSize.
const int kBufferTextMax = 6;

struct ColumnLook {
    UINT nTitle;
    int nFormat;
    int nWidth;
};
// Indexed by column in the same order as a row's cells: 0 time, 1 file, 2 line, 3 level, 4 text.
// TextCells, AddCaptureRows and SaveTo rely on that order.
const ColumnLook kColumnLooks[CDlgDebugTool::kColumns] = {
    {IDS_DBG_COL_TIME, LVCFMT_RIGHT, 85}, {IDS_DBG_COL_FILE, LVCFMT_RIGHT, 75},
    {IDS_DBG_COL_LINE, LVCFMT_RIGHT, 50}, {IDS_DBG_COL_LEVEL, LVCFMT_RIGHT, 60},
    {IDS_DBG_COL_TEXT, LVCFMT_LEFT, 295},
};

CString Str(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

// NULL while there is no application data, so callers test the result and fall back on defaults of
// their own.
GlobalPrefs* Global()
{
    return g_pAppData ? &g_pAppData->m_prefs.m_global : NULL;
}

// Text of the selected item, or an empty string when there is no combo, no selection or no text.
// The buffer has one char more than CB_GETLBTEXTLEN reports, because that length leaves out the
// terminator.
CString ComboText(CWnd* pCombo)
{
    CString text;
    int sel = pCombo ? (int)pCombo->SendMessage(CB_GETCURSEL) : CB_ERR;
    if (sel == CB_ERR)
        return text;
    int length = (int)pCombo->SendMessage(CB_GETLBTEXTLEN, sel);
    if (length <= 0)
        return text;
    std::vector<char> buffer(length + 1);
    pCombo->SendMessage(CB_GETLBTEXT, sel, (LPARAM)buffer.data());
    return CString(buffer.data());
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDebugTool, CDialog)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_DBG_EXTERNAL, OnExternalRadio)
    ON_BN_CLICKED(IDC_DBG_LOCAL, OnLocalRadio)
    ON_CBN_SELCHANGE(IDC_DBG_PORT, OnPortChange)
    ON_BN_CLICKED(IDC_DBG_EXT_START, OnExternalStartStop)
    ON_BN_CLICKED(IDC_DBG_LOCAL_START, OnLocalStartStop)
    ON_BN_CLICKED(IDC_DBG_SAVE, OnSave)
    ON_BN_CLICKED(IDC_DBG_CLEAR, OnClear)
    ON_MESSAGE(UM_DEBUG_CAPTURE, OnDebugCapture)
    ON_NOTIFY(LVN_GETDISPINFO, IDC_DBG_LIST, OnListDispInfo)
    ON_NOTIFY(LVN_DELETEITEM, IDC_DBG_LIST, OnListDeleteItem)
END_MESSAGE_MAP()

CDlgDebugTool::CDlgDebugTool() : CDialog(IDD), m_nMode(ModeLocal), m_bPortSink(true)
{
    DebugCaptureRing::Instance().Restart();
}

BOOL CDlgDebugTool::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return CDialog::Create(nIDTemplate, pParentWnd);
}

BOOL CDlgDebugTool::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWnd* pPort = GetDlgItem(IDC_DBG_PORT);
    // The file choice goes in first because IsFileSelected knows it by index 0. The combo must
    // stay unsorted, or a port could take that place.
    pPort->SendMessage(CB_ADDSTRING, 0, (LPARAM)(LPCSTR)Str(IDS_DBG_FILE));
    m_ports = EnumerateComPorts();
    for (UINT nPort : m_ports) {
        char name[16];
        snprintf(name, sizeof name, "Com%u", nPort);
        pPort->SendMessage(CB_ADDSTRING, 0, (LPARAM)name);
    }
    for (const char* item : kBaudItems)
        SendDlgItemMessage(IDC_DBG_BAUD, CB_ADDSTRING, 0, (LPARAM)item);
    for (const char* item : kLevelItems)
        SendDlgItemMessage(IDC_DBG_LEVEL, CB_ADDSTRING, 0, (LPARAM)item);
    GlobalPrefs* pGlobal = Global();
    int nCapture = pGlobal ? pGlobal->m_nCapture : 1;
    // OnDestroy stores -1 when no level was selected. That value comes back here as index 1,
    // "Level 2 - Medium", which is also the choice when there are no preferences.
    SendDlgItemMessage(IDC_DBG_LEVEL, CB_SETCURSEL, nCapture == -1 ? 1 : nCapture);
    CheckDlgButton(IDC_DBG_AUTOSCROLL, pGlobal && pGlobal->m_nScroll ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessage(IDC_DBG_BUFFER, EM_LIMITTEXT, kBufferTextMax);
    SetDlgItemInt(IDC_DBG_BUFFER, BufferMax(), TRUE);
    // The ring gets the same limit as the list from the start; later changes go through
    // SetBufferMax.
    DebugCaptureRing::Instance().SetKeep(BufferMax());

    CRect rcList;
    if (CWnd* pPlace = GetDlgItem(IDC_DBG_LIST_PLACE)) {
        // The placeholder's rectangle comes in screen coordinates, while a child window is created
        // in its parent's client coordinates.
        pPlace->GetWindowRect(&rcList);
        ScreenToClient(&rcList);
    }
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, rcList, this,
                  IDC_DBG_LIST);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    for (int i = 0; i < kColumns; i++)
        m_list.InsertColumn(i, Str(kColumnLooks[i].nTitle), kColumnLooks[i].nFormat, kColumnLooks[i].nWidth);
    // The rows' data are the window's rows, which a sort must keep.
    m_list.SetCompareFunc(CompareRows);
    // Comes after the list is created, so that UpdateControls finds it among the controls it
    // enables.
    SetMode(ModeLocal);
    return TRUE;
}

int CDlgDebugTool::BufferMax() const
{
    GlobalPrefs* pGlobal = Global();
    return pGlobal ? pGlobal->m_nBufferMax : 5000;
}

// Stores the limit for BufferMax, which trims the list, and passes it to the ring, so the two stay
// in step.
void CDlgDebugTool::SetBufferMax(int nLines)
{
    if (GlobalPrefs* pGlobal = Global())
        pGlobal->m_nBufferMax = nLines;
    DebugCaptureRing::Instance().SetKeep(nLines);
}

int CDlgDebugTool::Box(UINT nStringId, UINT nType)
{
    return CUtility::AppMessageBoxId(nStringId, m_hWnd, nType);
}

bool CDlgDebugTool::IsFileSelected()
{
    return SendDlgItemMessage(IDC_DBG_PORT, CB_GETCURSEL) == 0;
}

// The mode is stored before the controls are updated because UpdateControls works from m_nMode
// alone.
void CDlgDebugTool::SetMode(int nMode)
{
    m_nMode = nMode;
    UpdateControls();
}

// Derives the radio mark and the enabled controls from m_nMode. A running mode keeps its own start
// button enabled, since that button also stops it, but locks its settings: in ModeExternalRunning
// the port and baud boxes are off, and so are all the local controls. The baud box also needs a
// port to be chosen, as a file has no speed.
void CDlgDebugTool::UpdateControls()
{
    bool bExternal = m_nMode == ModeExternal || m_nMode == ModeExternalRunning;
    CheckRadioButton(IDC_DBG_EXTERNAL, IDC_DBG_LOCAL, bExternal ? IDC_DBG_EXTERNAL : IDC_DBG_LOCAL);
    struct Enable {
        int nId;
        bool bOn;
    } const enables[] = {
        {IDC_DBG_EXT_START, bExternal},
        {IDC_DBG_PORT, m_nMode == ModeExternal},
        {IDC_DBG_BAUD, m_nMode == ModeExternal && !IsFileSelected()},
        {IDC_DBG_LOCAL_START, !bExternal},
        {IDC_DBG_CLEAR, !bExternal},
        {IDC_DBG_SAVE, !bExternal},
        {IDC_DBG_AUTOSCROLL, !bExternal},
        {IDC_DBG_LIST, !bExternal},
        {IDC_DBG_LEVEL, m_nMode == ModeLocal},
        {IDC_DBG_BUFFER, m_nMode == ModeLocal},
    };
    for (const Enable& e : enables)
        if (CWnd* pControl = GetDlgItem(e.nId))
            pControl->EnableWindow(e.bOn);
}

// Switches only from the idle local mode. While a local capture runs the click is refused, and
// UpdateControls puts the radio mark back where the click may have moved it.
void CDlgDebugTool::OnExternalRadio()
{
    if (m_nMode == ModeLocal)
        SetMode(ModeExternal);
    else if (m_nMode == ModeLocalRunning) {
        Box(IDS_DBG_LOCAL_ACTIVE);
        if (IsShuttingDown())
            return;
        UpdateControls();
    }
}

void CDlgDebugTool::OnLocalRadio()
{
    if (m_nMode == ModeExternal)
        SetMode(ModeLocal);
    else if (m_nMode == ModeExternalRunning) {
        Box(IDS_DBG_CAIT_ACTIVE);
        if (IsShuttingDown())
            return;
        UpdateControls();
    }
}

void CDlgDebugTool::OnPortChange()
{
    UpdateControls();
}

void CDlgDebugTool::OnExternalStartStop()
{
    if (m_nMode == ModeExternal)
        StartExternal();
    else if (m_nMode == ModeExternalRunning)
        StopExternal();
}

// Each early return leaves the mode at ModeExternal, so the user can correct the choice and press
// the button again.
void CDlgDebugTool::StartExternal()
{
    CWnd* pPort = GetDlgItem(IDC_DBG_PORT);
    if (pPort->SendMessage(CB_GETCURSEL) == CB_ERR) {
        Box(IDS_DBG_CHOOSE_PORT);
        if (!IsShuttingDown())
            GotoDlgCtrl(pPort);
        return;
    }
    if (!IsFileSelected()) {
        // Remembers which kind of output is being opened, so that StopExternal closes the matching
        // one.
        m_bPortSink = true;
        CString baud = ComboText(GetDlgItem(IDC_DBG_BAUD));
        if (baud.IsEmpty()) {
            Box(IDS_DBG_CHOOSE_BAUD);
            if (!IsShuttingDown())
                GotoDlgCtrl(GetDlgItem(IDC_DBG_BAUD));
            return;
        }
        // Windows needs the device prefix to open ports numbered 10 and above: "Com12" becomes
        // "\\.\Com12".
        CString device = CString("\\\\.\\") + ComboText(pPort);
        VYX_RCODE rc = VyxApiOpenDebugPort(device, atol(baud));
        if (rc != VYX_RC_OK) {
            CUtility::LogMessage("OpenDbgPort Failed %i", kLogSource, kLogError, __LINE__, (int)rc);
            Box(IDS_DBG_PORT_OPEN_FAILED);
            return;
        }
    } else {
        m_bPortSink = false;
        CString name;
        // Asks the modem for its ESN, so this can wait up to the modem timeout before the file
        // dialog appears.
        MakeDebugFileName(&name);
        CFileDialog dlg(FALSE, "vyx", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "VYX Log Files (*.vyx)|*.vyx|All Files (*.*)|*.*||", this);
        INT_PTR result = dlg.DoModal();
        if (IsShuttingDown() || result != IDOK)
            return;
        VYX_RCODE rc = VyxApiOpenDebugFile(dlg.GetPathName());
        if (rc != VYX_RC_OK) {
            CUtility::LogMessage("OpenDbgFile failed %i", kLogSource, kLogError, __LINE__, (int)rc);
            return;
        }
    }
    SetMode(ModeExternalRunning);
    SetDlgItemText(IDC_DBG_EXT_START, Str(IDS_DBG_STOP));
}

// A failed close returns FALSE with the mode and button text unchanged, so the capture still
// counts as running and the stop can be tried again.
BOOL CDlgDebugTool::StopExternal()
{
    if (!m_bPortSink) {
        VYX_RCODE rc = VyxApiCloseDebugFile();
        if (rc != VYX_RC_OK) {
            CUtility::LogMessage("CloseDbgFile failed %i", kLogSource, kLogError, __LINE__, (int)rc);
            return FALSE;
        }
    } else {
        VYX_RCODE rc = VyxApiCloseDebugPort();
        if (rc != VYX_RC_OK) {
            CUtility::LogMessage("CloseDbgPort Failed %i", kLogSource, kLogError, __LINE__, (int)rc);
            Box(IDS_DBG_PORT_CLOSE_FAILED);
            return FALSE;
        }
    }
    SetMode(ModeExternal);
    SetDlgItemText(IDC_DBG_EXT_START, Str(IDS_DBG_START));
    return TRUE;
}

void CDlgDebugTool::OnLocalStartStop()
{
    if (m_nMode == ModeLocal)
        StartLocal();
    else if (m_nMode == ModeLocalRunning)
        StopLocal();
}

// Checks the level and the buffer size before anything is sent to the modem, then sets the level
// and last of all turns the debug output on. The mode changes only when that last call succeeds.
void CDlgDebugTool::StartLocal()
{
    CWnd* pLevel = GetDlgItem(IDC_DBG_LEVEL);
    int nLevel = (int)pLevel->SendMessage(CB_GETCURSEL);
    if (nLevel == CB_ERR) {
        Box(IDS_DBG_CHOOSE_LEVEL);
        if (!IsShuttingDown())
            GotoDlgCtrl(pLevel);
        return;
    }
    CString text;
    GetDlgItemText(IDC_DBG_BUFFER, text);
    int nLines = 0;
    if (!ParseBufferSize(text, &nLines)) {
        CString message;
        message.Format(IDS_VALUE_RANGE, (unsigned)kBufferMin, (unsigned)kBufferMaxLines);
        CUtility::AppMessageBox(message, m_hWnd, MB_OK);
        if (IsShuttingDown())
            return;
        CWnd* pEdit = GetDlgItem(IDC_DBG_BUFFER);
        GotoDlgCtrl(pEdit);
        // Selects the whole rejected text, so that typing replaces it.
        pEdit->SendMessage(EM_SETSEL, 0, -1);
        return;
    }
    // Shows the number that was really taken, since parsing stops at the first character that is
    // not a digit: "2000x", if 2000 is in range, becomes 2000.
    SetDlgItemInt(IDC_DBG_BUFFER, nLines, TRUE);
    SetBufferMax(nLines);
    WORD wLevel = nLevel >= 0 && nLevel < kLevels ? (WORD)nLevel : 255;
    if (VyxSetDebugMsgLevel(wLevel, CUtility::GetModemTimeout()) != VYX_RC_OK) {
        Box(IDS_DBG_LEVEL_FAILED);
        if (IsShuttingDown())
            return;
        // The combo is cleared so that it does not show a level the modem refused. The start goes
        // on from here all the same.
        pLevel->SendMessage(CB_SETCURSEL, (WPARAM)-1);
    }
    if (VyxSetDebugStatus(1, CUtility::GetModemTimeout()) != VYX_RC_OK) {
        Box(IDS_DBG_SESSION_FAILED);
        return;
    }
    SetMode(ModeLocalRunning);
    SetDlgItemText(IDC_DBG_LOCAL_START, Str(IDS_DBG_STOP));
}

// When the modem refuses, the mode stays ModeLocalRunning and the button still reads as a stop.
BOOL CDlgDebugTool::StopLocal()
{
    if (VyxSetDebugStatus(0, CUtility::GetModemTimeout()) != VYX_RC_OK) {
        Box(IDS_DBG_SESSION_FAILED);
        return FALSE;
    }
    SetMode(ModeLocal);
    SetDlgItemText(IDC_DBG_LOCAL_START, Str(IDS_DBG_START));
    return TRUE;
}

// Only ever stops a capture; in the two idle modes it does nothing.
void CDlgDebugTool::ToggleLogging()
{
    if (m_nMode == ModeLocalRunning)
        StopLocal();
    else if (m_nMode == ModeExternalRunning)
        StopExternal();
}

void CDlgDebugTool::OnClose()
{
    if (m_nMode == ModeExternalRunning || m_nMode == ModeLocalRunning) {
        int answer = Box(IDS_DBG_CLOSE_ASK, MB_YESNO | MB_ICONQUESTION);
        // The program may have ended while the question was up; its exit
        // closed this window already.
        if (IsShuttingDown() || answer != IDYES)
            return;
        ToggleLogging();
        if (IsShuttingDown())
            return;
    }
    // CDialog::OnClose is not called, so the default closing does not run. The main window is told
    // by a posted message, which it handles only after this handler has returned, and only if it
    // still points at this dialog. Otherwise the window is just hidden.
    CDlgKetrel* pMainWnd = g_pDlgKetrel;
    if (pMainWnd && pMainWnd->m_pDebugToolDlg == this && pMainWnd->GetSafeHwnd())
        pMainWnd->PostMessage(UM_CLOSE_DEBUG_TOOL);
    else
        ShowWindow(SW_HIDE);
}

void CDlgDebugTool::OnDestroy()
{
    // Child controls still exist during WM_DESTROY, so their state can be read here. The buffer
    // size is not among the values saved, because StartLocal has already stored it.
    if (GlobalPrefs* pGlobal = Global()) {
        pGlobal->m_nCapture = (int)SendDlgItemMessage(IDC_DBG_LEVEL, CB_GETCURSEL);
        pGlobal->m_nScroll = IsDlgButtonChecked(IDC_DBG_AUTOSCROLL) == BST_CHECKED ? 1 : 0;
    }
    // The rows go while this window can still be told of each.
    if (m_list.GetSafeHwnd())
        m_list.DeleteAllItems();
    CDialog::OnDestroy();
}

LRESULT CDlgDebugTool::OnDebugCapture(WPARAM, LPARAM)
{
    // One wake-up stands for every record that arrived since the last. The
    // batch is held locally while its rows are made, then its storage is
    // kept for the next one.
    std::vector<LogRecord> batch;
    batch.swap(m_arrived);
    DebugCaptureRing::Instance().TakeNew(&batch);
    AddCaptureRows(batch);
    m_arrived.swap(batch);
    return 0;
}

void CDlgDebugTool::AddCaptureRow(const LogRecord& record)
{
    AddCaptureRows(std::vector<LogRecord>(1, record));
}

// Appends a batch of records as rows and keeps the list within BufferMax by deleting rows from the
// top. An empty batch leaves the list untouched.
void CDlgDebugTool::AddCaptureRows(const std::vector<LogRecord>& records)
{
    if (records.empty())
        return;
    int nMax = BufferMax();
    // At least one row is kept. A negative limit would also turn into a huge number in the size_t
    // comparison below.
    if (nMax < 1)
        nMax = 1;
    // Rows the trimming would take out again at once are not made.
    size_t first = records.size() > (size_t)nMax ? records.size() - nMax : 0;
    // One batch arrives at one moment; the stamp and the level names are
    // made once for all its rows, sparing the writers' threads the locks
    // that loading texts takes.
    SYSTEMTIME now;
    GetLocalTime(&now);
    CString stamp = CUtility::FormatTimeStamp(now);
    // Slots 0 to 4 cache the names of the five levels, and slot 5 serves any value outside them. A
    // slot is filled when its level first turns up in the batch.
    CString levels[6];
    // Stops the list repainting for each row. The loop has no return in it, so the matching
    // SetRedraw(TRUE) is reached even when memory runs out.
    m_list.SetRedraw(FALSE);
    int nRow = -1;
    for (size_t i = first; i < records.size(); i++) {
        // Makes room before adding: with a limit of 1000 and 1000 rows present, row 0 goes and the
        // new row becomes number 999.
        while (m_list.GetItemCount() > 0 && m_list.GetItemCount() >= nMax)
            m_list.DeleteItem(0);
        LONG nLevel = records[i].nLevel;
        CString& level = levels[nLevel >= 0 && nLevel < 5 ? nLevel : 5];
        if (level.IsEmpty())
            level = CUtility::GetLevelName(nLevel);
        // When memory runs out the rest of the batch is dropped, and the rows already made stay.
        CaptureRow* pRow = new (std::nothrow) CaptureRow;
        if (!pRow)
            break;
        pRow->cells[0] = stamp;
        pRow->cells[3] = level;
        // Fills cells 1, 2 and 4, which leaves the stamp and level set just above intact.
        TextCells(records[i], pRow->cells);
        // The list is given the row's pointer but no text, so it asks for text through
        // OnListDispInfo when it needs some.
        nRow = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_list.GetItemCount(), LPSTR_TEXTCALLBACK, 0, 0, 0,
                                 (LPARAM)pRow);
        // A row that was not inserted never reaches OnListDeleteItem, so it has to be freed here.
        if (nRow < 0)
            delete pRow;
    }
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
    if (nRow >= 0 && IsDlgButtonChecked(IDC_DBG_AUTOSCROLL) == BST_CHECKED)
        m_list.EnsureVisible(nRow, FALSE);
}

// Answers the list's request for one cell's text. The row is found through its item data and not
// by its position, because sorting moves the items.
void CDlgDebugTool::OnListDispInfo(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    LVITEMA& item = ((NMLVDISPINFOA*)pNotify)->item;
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0)
        return;
    const CaptureRow* pRow = (const CaptureRow*)m_list.GetItemData(item.iItem);
    item.pszText[0] = '\0';
    // cchTextMax counts the terminator, so a longer text is cut: a limit of 260 shows 259
    // characters.
    if (pRow && item.iSubItem >= 0 && item.iSubItem < kColumns)
        lstrcpynA(item.pszText, pRow->cells[item.iSubItem], item.cchTextMax);
}

// Rows that were inserted are freed here and nowhere else. Trimming, OnClear and OnDestroy all
// reach this through the list's own notifications, so none of them may delete a row itself.
void CDlgDebugTool::OnListDeleteItem(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    delete (CaptureRow*)((NMLISTVIEW*)pNotify)->lParam;
}

// Compares two rows by the list's current sort column, as text and ignoring case. A missing row or
// a column outside the table counts as equal. The last argument must be the CSortListCtrl itself.
int CALLBACK CDlgDebugTool::CompareRows(LPARAM lRow1, LPARAM lRow2, LPARAM lList)
{
    const CaptureRow* pRow1 = (const CaptureRow*)lRow1;
    const CaptureRow* pRow2 = (const CaptureRow*)lRow2;
    int nColumn = ((const CSortListCtrl*)lList)->GetSortColumn();
    if (!pRow1 || !pRow2 || nColumn < 0 || nColumn >= kColumns)
        return 0;
    return _mbsicmp((const unsigned char*)(LPCSTR)pRow1->cells[nColumn],
                    (const unsigned char*)(LPCSTR)pRow2->cells[nColumn]);
}

// Builds all five cells for a single record, with the time passed in by the caller.
void CDlgDebugTool::CaptureCells(const LogRecord& record, const SYSTEMTIME& now, CString cells[kColumns])
{
    cells[0] = CUtility::FormatTimeStamp(now);
    cells[3] = CUtility::GetLevelName(record.nLevel);
    TextCells(record, cells);
}

void CDlgDebugTool::TextCells(const LogRecord& record, CString cells[kColumns])
{
    // The fixed-size field may lack a terminator, so the length is capped at one less than its
    // size. The record's text below is read the same way.
    cells[1] = CString(record.szFile, (int)strnlen(record.szFile, sizeof record.szFile - 1));
    // Padding to six digits lets the text comparison in CompareRows sort in number order: 9
    // becomes 000009 and comes before 000123.
    cells[2].Format("%.6d", (int)record.nLine);
    // The text is the modem's or the log's, never a format of its own.
    CString text(record.szText, (int)strnlen(record.szText, sizeof record.szText - 1));
    cells[4] = FormatLogText(text, record.nValue1, record.nValue2, record.nValue3);
}

// Reads a decimal line count between kBufferMin and kBufferMaxLines. Empty text fails because
// strtol then consumes nothing. The output is written only on success, so the caller's value
// survives a failure.
BOOL CDlgDebugTool::ParseBufferSize(LPCSTR lpszText, int* pnSize)
{
    if (!lpszText || !pnSize)
        return FALSE;
    char* end = NULL;
    long value = strtol(lpszText, &end, 10);
    if (end == lpszText || value < kBufferMin || value > kBufferMaxLines)
        return FALSE;
    *pnSize = (int)value;
    return TRUE;
}

CString CDlgDebugTool::SaveLine(const CString cells[kColumns])
{
    // Log texts hold commas ("Wsh(%u,%u)"): quoted, every line keeps its
    // five columns.
    CString line;
    for (int i = 0; i < kColumns; i++) {
        if (i)
            line += ',';
        line += CCallLogExport::Field(cells[i], ',', FALSE);
    }
    line += "\r\n";
    return line;
}

// Writes the column titles and then every row, in the order the list shows them. An existing file
// is emptied as soon as it is opened, so a failure later on leaves it incomplete.
BOOL CDlgDebugTool::SaveTo(LPCSTR lpszPath)
{
    HANDLE hFile = CreateFileA(lpszPath, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    CString cells[kColumns];
    for (int i = 0; i < kColumns; i++)
        cells[i] = Str(kColumnLooks[i].nTitle);
    BOOL bOk = TRUE;
    // Row -1 stands for the titles already in cells: a list of two rows goes through -1, 0 and 1
    // and writes three lines. A failed write ends the loop.
    for (int nRow = -1; bOk && nRow < m_list.GetItemCount(); nRow++) {
        if (nRow >= 0)
            for (int i = 0; i < kColumns; i++)
                cells[i] = m_list.GetItemText(nRow, i);
        CString line = SaveLine(cells);
        DWORD written = 0;
        // A write that stores fewer bytes than asked counts as a failure too.
        bOk = WriteFile(hFile, (LPCSTR)line, line.GetLength(), &written, NULL) &&
              written == (DWORD)line.GetLength();
    }
    // The flush stands first so that it runs even after a failed write, and its own failure also
    // makes the save fail.
    bOk = FlushFileBuffers(hFile) && bOk;
    CloseHandle(hFile);
    return bOk;
}

void CDlgDebugTool::OnSave()
{
    CFileDialog dlg(FALSE, "txt", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, Str(IDS_DBG_SAVE_FILTER), this);
    CString folder = g_pAppData ? g_pAppData->m_strAppDir : CString();
    // The dialog keeps only a pointer to this text, so folder has to outlive DoModal.
    dlg.m_ofn.lpstrInitialDir = folder;
    INT_PTR result = dlg.DoModal();
    if (IsShuttingDown() || result != IDOK)
        return;
    if (!SaveTo(dlg.GetPathName()))
        Box(IDS_CALL_LOG_FILE_ERROR);
}

void CDlgDebugTool::OnClear()
{
    // Empties the list without touching the capture, so new records keep arriving.
    m_list.DeleteAllItems();
}

// Lists the numbers of the COM ports on this machine. On the NT family they come from the system's
// device names, in the order it gives them; elsewhere each possible port is tried. A failed name
// query gives an empty list.
std::vector<UINT> CDlgDebugTool::EnumerateComPorts()
{
    std::vector<UINT> ports;
    OSVERSIONINFOA version;
    memset(&version, 0, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        const DWORD kChars = 65535;
        // QueryDosDevice returns names one after another, closed by an empty one. The zero-filled
        // spare char makes sure the walk below meets that end.
        std::vector<char> names(kChars + 1, 0);
        if (!QueryDosDeviceA(NULL, names.data(), kChars))
            return ports;
        for (const char* p = names.data(); *p; p += strlen(p) + 1)
            if (strlen(p) > 3 && _strnicmp(p, "COM", 3) == 0) {
                char* end = NULL;
                unsigned long n = strtoul(p + 3, &end, 10);
                // The rest of the name must be digits only: "COM12" gives 12, while "COM3A" is
                // left out.
                if (end != p + 3 && *end == 0)
                    ports.push_back((UINT)n);
            }
        return ports;
    }
    for (UINT n = 1; n <= 255; n++) {
        char name[16];
        snprintf(name, sizeof name, "\\\\.\\COM%u", n);
        HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            ports.push_back(n);
        } else if (GetLastError() == ERROR_ACCESS_DENIED || GetLastError() == ERROR_GEN_FAILURE) {
            // A port that another program holds, or whose device does not respond, cannot be
            // opened but does exist, so it is listed.
            ports.push_back(n);
        }
    }
    return ports;
}

// Suggests a file name made of the ESN in hex, a dash and the time, year first: the time 9:05:07
// ends the name in 090507.vyx. If the modem gives no ESN the name starts with 0.
void CDlgDebugTool::MakeDebugFileName(CString* pstrName)
{
    DWORD esn = 0;
    VYX_RCODE rc = VyxGetESN(&esn, CUtility::GetModemTimeout());
    if (rc != VYX_RC_OK) {
        CUtility::LogMessage("VyxGetESN %i", kLogSource, kLogError, __LINE__, (int)rc);
        esn = 0;
    }
    SYSTEMTIME time;
    // Without network time the computer's clock is used, read as UTC and not as local time.
    if (!CUtility::GetNetworkTime(&time))
        ::GetSystemTime(&time);
    char name[64];
    snprintf(name, sizeof name, "%lX-%d%02d%02d%02d%02d%02d.vyx", (unsigned long)esn, time.wYear, time.wMonth,
             time.wDay, time.wHour, time.wMinute, time.wSecond);
    *pstrName = name;
}
