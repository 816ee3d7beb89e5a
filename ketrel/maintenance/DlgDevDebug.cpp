// The Device Debug console's handlers. Rows, their count and the log file
// are the window thread's alone; the library thread only hands texts over.
#include "DlgDevDebug.h"

#include <afxdlgs.h>

#include <time.h>

#include "ShuttingDown.h"
#include "VyxCdma1x.h"

// Shows debug traffic as rows of time, type and message, and can append each row to a log file.
// Incoming text crosses threads in steps: QueueDebugText finds the open window under s_openLock,
// OnDebugText stores a copy in m_pending under m_lock and posts UM_DEV_DEBUG_TEXT, and
// OnDebugTextArrived turns the queue into rows. OnSend either makes a loopback call, whose answer
// becomes a row at once, or issues an asynchronous command. Where both locks are held, s_openLock
// is taken first and m_lock second; the reverse order could deadlock.
std::atomic<int> g_devDebugMessageCount{0};

namespace {

const UINT UM_DEV_DEBUG_TEXT = WM_APP + 51;
const DWORD kLoopbackTimeoutMs = 1000;

// The open console, and the lock that keeps it while a text is queued.
std::mutex s_openLock;
// Set in OnInitDialog and cleared in OnDestroy and the destructor, each time under s_openLock.
CDlgDevDebug* s_pOpen = NULL;

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

CString NowText()
{
    time_t now = time(NULL);
    struct tm local = {};
    // localtime can return null; the zeroed struct then gives "00:00:00 ".
    if (const struct tm* p = localtime(&now))
        local = *p;
    char text[16];
    strftime(text, sizeof text, "%H:%M:%S ", &local);
    return text;
}

// The flag counts only for an answer row: 0 and 1 pick a text from the resources, and another
// value, such as the 2 from OnViewLog, gives "ZJ".
CString TypeText(CDlgDevDebug::RowKind kind, int nFlag)
{
    switch (kind) {
    case CDlgDevDebug::RowOutgoing:
        return LoadText(IDS_DD_OUTGOING);
    case CDlgDevDebug::RowIncoming:
        return LoadText(IDS_DD_INCOMING);
    case CDlgDevDebug::RowLoopback:
        return "L ";
    default:
        return nFlag == 0 ? LoadText(IDS_DD_FLAG_B) : nFlag == 1 ? LoadText(IDS_DD_FLAG_A) : CString("ZJ");
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDevDebug, CDialog)
    ON_BN_CLICKED(IDC_DD_SEND, OnSend)
    ON_BN_CLICKED(IDC_DD_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_DD_VIEW_LOG, OnViewLog)
    ON_BN_CLICKED(IDC_DD_CLEAR_LOG, OnClearLog)
    ON_BN_CLICKED(IDC_DD_CLEAR_SCREEN, OnClearScreen)
    ON_BN_CLICKED(IDC_DD_ADD_TO_LOG, OnAddToLog)
    ON_BN_CLICKED(IDC_DD_CLOSE, OnClose)
    ON_WM_CLOSE()
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
    ON_MESSAGE(UM_DEV_DEBUG_TEXT, OnDebugTextArrived)
END_MESSAGE_MAP()

CDlgDevDebug::CDlgDevDebug(CWnd* pParent) : CDialog(IDD, pParent)
{
    memset(m_sendBuffer, 0, sizeof m_sendBuffer);
    memset(m_receiveBuffer, 0, sizeof m_receiveBuffer);
}

CDlgDevDebug::~CDlgDevDebug()
{
    std::lock_guard<std::mutex> hold(s_openLock);
    // The comparison leaves the registration alone when another console holds it.
    if (s_pOpen == this)
        s_pOpen = NULL;
}

BOOL CDlgDevDebug::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_bModeless = true;
    return CDialog::Create(nIDTemplate, pParentWnd);
}

BOOL CDlgDevDebug::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_DD_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.SetFont(GetFont());
    m_list.InsertColumn(0, LoadText(IDS_DD_TIME), LVCFMT_RIGHT, 70);
    m_list.InsertColumn(1, LoadText(IDS_DD_TYPE), LVCFMT_RIGHT, 40);
    m_list.InsertColumn(2, LoadText(IDS_DD_MESSAGE), LVCFMT_LEFT, 1000);
    CheckDlgButton(IDC_DD_AUTO_SCROLL, BST_CHECKED);
    CheckDlgButton(IDC_DD_SEND_TO_ZJ, BST_UNCHECKED);
    ::SendDlgItemMessageA(m_hWnd, IDC_DD_COMMAND, CB_LIMITTEXT, kCommandMax, 0);
    ShowLogSize();
    {
        // Registration waits until the list has its columns; from here on other threads can queue
        // texts for this window.
        std::lock_guard<std::mutex> hold(s_openLock);
        s_pOpen = this;
    }
    GetDlgItem(IDC_DD_COMMAND)->SetFocus();
    // FALSE keeps the focus set on the line above; TRUE would let the dialog manager move it to
    // the first control.
    return FALSE;
}

void CDlgDevDebug::OnDestroy()
{
    {
        // Taking the lock makes destruction wait for a QueueDebugText call in progress, so its
        // post still goes to a living window.
        std::lock_guard<std::mutex> hold(s_openLock);
        if (s_pOpen == this)
            s_pOpen = NULL;
    }
    CDialog::OnDestroy();
}

void CDlgDevDebug::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // The focus move is posted, so it runs after the show has been handled. WM_NEXTDLGCTL also
    // keeps the default button's border in step, which SetFocus would not.
    if (bShow)
        ::PostMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)::GetDlgItem(m_hWnd, IDC_DD_SEND), TRUE);
}

void CDlgDevDebug::OnClose()
{
    // Hiding keeps the rows, the chosen log file and the registration, so texts go on arriving
    // while the window is out of sight.
    ShowWindow(SW_HIDE);
}

void CDlgDevDebug::OnOK()
{
    // Enter sends the command instead of closing the dialog.
    OnSend();
}

bool CDlgDevDebug::IsChecked(int nId) const
{
    return ::IsDlgButtonChecked(m_hWnd, nId) == BST_CHECKED;
}

void CDlgDevDebug::QueueDebugText(LPCSTR lpszText, int nLength)
{
    std::lock_guard<std::mutex> hold(s_openLock);
    if (s_pOpen)
        s_pOpen->OnDebugText(lpszText, nLength);
}

void CDlgDevDebug::OnDebugText(LPCSTR lpszText, int nLength)
{
    // A negative length would turn into a huge size in the cast below.
    if (!lpszText || nLength < 0)
        return;
    // Counted on arrival, before the row exists. The counter is atomic because the window's thread
    // resets and reads it.
    g_devDebugMessageCount++;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // The copy ends at the first zero byte or at nLength, whichever comes first, so the text
        // needs no terminator: "OK" followed by two zero bytes, with length 4, is stored as 2
        // characters.
        m_pending.emplace_back(lpszText, strnlen(lpszText, (size_t)nLength));
    }
    ::PostMessageA(m_hWnd, UM_DEV_DEBUG_TEXT, 0, 0);
}

LRESULT CDlgDevDebug::OnDebugTextArrived(WPARAM, LPARAM)
{
    std::deque<std::string> texts;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // The swap empties the queue in one step, so the lock is free while rows are added. If
        // three texts arrive before the first message is handled, that message adds three rows and
        // the other two find nothing.
        texts.swap(m_pending);
    }
    for (const std::string& text : texts)
        AddRow(RowIncoming, CString(text.c_str()));
    return 0;
}

int CDlgDevDebug::GetRowCount() const
{
    return m_nRows;
}

void CDlgDevDebug::AddRow(RowKind kind, const CString& strText, int nFlag)
{
    CString strTime = NowText();
    CString strType = TypeText(kind, nFlag);
    CString strMessage = strText;
    if (kind == RowIncoming) {
        // Each line end or tab becomes three blanks, which keeps an incoming text on one row, in
        // the list and in the log alike.
        strMessage.Replace("\r\n", "   ");
        strMessage.Replace("\t", "   ");
    }
    int nIndex = m_list.InsertItem(m_list.GetItemCount(), strTime);
    m_list.SetItemText(nIndex, 1, strType);
    m_list.SetItemText(nIndex, 2, strMessage);
    m_nRows = m_list.GetItemCount();
    if (IsChecked(IDC_DD_AUTO_SCROLL))
        ::SendMessageA(m_list.GetSafeHwnd(), LVM_SCROLL, 0, nIndex);
    // Logged before the trimming below, so the file keeps rows the list drops. A loopback command
    // "AT" is written as "12:34:56 L  AT" with CR LF.
    if (m_bAddToLog)
        AppendToLog(strTime + strType + " " + strMessage + "\r\n");
    // The oldest row goes first: with 500 rows kept, the 501st removes row 0. The indexes of the
    // remaining rows shift down, so nIndex must not be used after this.
    while (m_list.GetItemCount() > kMaxRows)
        m_list.DeleteItem(0);
    m_nRows = m_list.GetItemCount();
}

void CDlgDevDebug::AppendToLog(const CString& strLine)
{
    if (m_strLogFile.IsEmpty())
        return;
    // OPEN_ALWAYS creates a missing file, and the move to the end makes the write an append. The
    // file is closed again after each line, so OnClearLog can delete it between rows.
    HANDLE hFile = ::CreateFileA(m_strLogFile, GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    ::SetFilePointer(hFile, 0, NULL, FILE_END);
    DWORD dwWritten = 0;
    ::WriteFile(hFile, (LPCSTR)strLine, (DWORD)strLine.GetLength(), &dwWritten, NULL);
    ::CloseHandle(hFile);
    ShowLogSize();
}

long CDlgDevDebug::LogFileSize(const CString& strPath)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // No chosen file and a missing file both count as size 0, which is what the window shows after
    // OnClearLog.
    if (strPath.IsEmpty() || !::GetFileAttributesExA(strPath, GetFileExInfoStandard, &data))
        return 0;
    return (long)data.nFileSizeLow;
}

void CDlgDevDebug::ShowLogSize()
{
    m_lLogSize = LogFileSize(m_strLogFile);
    CString text;
    text.Format("%ld", m_lLogSize);
    SetDlgItemText(IDC_DD_LOG_SIZE, text);
}

void CDlgDevDebug::OnSend()
{
    GetDlgItemText(IDC_DD_COMMAND, m_strCommand);
    m_strCommand.Trim();
    m_strCommand.MakeUpper();
    // Clearing both buffers keeps the tail of a longer earlier packet from remaining behind a
    // shorter one.
    memset(m_sendBuffer, 0, sizeof m_sendBuffer);
    memset(m_receiveBuffer, 0, sizeof m_receiveBuffer);
    DWORD dwToZj = IsChecked(IDC_DD_SEND_TO_ZJ) ? 1 : 0;
    if (IsChecked(IDC_DD_LOOPBACK)) {
        AddRow(RowLoopback, m_strCommand);
        size_t nLength = (size_t)m_strCommand.GetLength();
        if (nLength > sizeof m_sendBuffer)
            nLength = sizeof m_sendBuffer;
        memcpy(m_sendBuffer, (LPCSTR)m_strCommand, nLength);
        // Goes in as the number of bytes sent and comes back as the length of the answer.
        WORD wLength = (WORD)nLength;
        BYTE bFlag = 0;
        if (VyxLoopBack2(m_sendBuffer, m_receiveBuffer, &wLength, &bFlag, dwToZj, kLoopbackTimeoutMs) ==
            VYX_RC_OK) {
            // The answer is as long as the library says, never past the buffer.
            int nAnswer = wLength < sizeof m_receiveBuffer ? wLength : (int)sizeof m_receiveBuffer;
            AddRow(RowAnswer, CString(m_receiveBuffer, nAnswer), bFlag);
        }
    } else {
        AddRow(RowOutgoing, m_strCommand);
        // Reset before the command is issued; done afterwards, it could lose texts that had
        // already arrived in reply.
        g_devDebugMessageCount = 0;
        VyxAsyncDebugCommand(m_strCommand, dwToZj);
    }
    ::SendDlgItemMessageA(m_hWnd, IDC_DD_COMMAND, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)m_strCommand);
    GetDlgItem(IDC_DD_COMMAND)->SetFocus();
}

void CDlgDevDebug::OnBrowse()
{
    CFileDialog dlg(FALSE, "log", m_strLogFile, OFN_HIDEREADONLY, LoadText(IDS_DD_LOG_FILTER), this);
    INT_PTR nAnswer = dlg.DoModal();
    // The file dialog runs its own message loop, so the program may be ending or this window gone
    // when it returns. Members are touched only after these tests.
    if (IsShuttingDown() || !::IsWindow(m_hWnd) || nAnswer != IDOK)
        return;
    m_strLogFile = dlg.GetPathName();
    ShowLogSize();
}

void CDlgDevDebug::OnAddToLog()
{
    m_bAddToLog = !m_bAddToLog;
    if (m_strLogFile.IsEmpty()) {
        ::MessageBoxA(m_hWnd, LoadText(IDS_DD_NO_LOG_FILE), LoadText(IDS_DD_LOG_FILE_ERROR), MB_OK);
        return;
    }
    ShowLogSize();
}

void CDlgDevDebug::OnViewLog()
{
    CString text;
    text.Format(LoadText(IDS_DD_MESSAGE_COUNT_FMT), (int)g_devDebugMessageCount);
    AddRow(RowAnswer, text, 2);
}

void CDlgDevDebug::OnClearLog()
{
    if (!m_strLogFile.IsEmpty())
        ::DeleteFileA(m_strLogFile);
    ShowLogSize();
}

void CDlgDevDebug::OnClearScreen()
{
    // Only the list is emptied; the log file and texts still waiting in m_pending stay.
    m_list.DeleteAllItems();
    m_nRows = 0;
}
