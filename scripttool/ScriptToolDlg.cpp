// The main dialog: the run's steps in order, the two channels to the modem
// and the log view. Boxes are shown here only; what goes to the log view
// and when a run stops is decided by the core's classes.
#include "ScriptToolDlg.h"

#include <afxdlgs.h>
#include <dbt.h>
#include <string.h>

#include "AboutDlg.h"
#include "ComReply.h"
#include "ModemEntries.h"
#include "ScriptCommandLine.h"
#include "Vyx32Lyra.h"

namespace {

// A run starts from the OK button or the auto-run timer and goes through its steps in one call on
// the window's thread: open the library session, read the device's data, choose the channel, open
// the script, check the model, run the lines. CScriptRunner gets this dialog as its host for
// sending, logging and pumping messages. Since messages are dispatched during a run,
// m_bScriptRunning keeps a second one from starting, and m_bApiBusy puts off device changes while
// the session opens or closes. Finished and stopped runs both end in EndRun, which releases the
// session, the port and the file.
const UINT_PTR kAutoRunTimer = 1625;
const UINT kAutoRunDelayMs = 1000;
// The semaphore every Corvane program of the modem's family creates: one
// of them running keeps the tool from talking to the modem beside it.
const char kInstanceSemaphore[] = "LinkoraLyraSola";
const char kLogFileName[] = "ZJScriptLog.log";
const DWORD kBaudRate = 115200;
// The port is read this often while a reply is gathered.
const DWORD kPortPollMs = 10;

// An id without a string gives an empty text, so the callers can join results unchecked.
CString Load(UINT nID)
{
    CString strText;
    strText.LoadString(nID);
    return strText;
}

// The library's callback: the tool wants no notification.
void WINAPI IgnoreNotification(const DWORD*) {}

// A text record's text, zero-terminated within the record whatever came.
template <typename Record>
CString RecordText(Record& record)
{
    record.szText[sizeof record.szText - 1] = '\0';
    return CString(record.szText);
}

}  // namespace

// The run has no entry here: the OK button and the Enter key reach it through the OnOK override.
BEGIN_MESSAGE_MAP(CScriptToolDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_TIMER()
    ON_WM_DEVICECHANGE()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_LOG_RESULTS, OnLogResults)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDHELP, OnHelpSyntax)
END_MESSAGE_MAP()

CScriptToolDlg::CScriptToolDlg(CWnd* pParent)
    : CDialog(IDD, pParent),
      m_hIcon(NULL),
      m_hSemaphore(NULL),
      m_bAutoRun(FALSE),
      m_bExitAfterRun(TRUE),
      m_bLogAfterRun(TRUE),
      m_bScriptRunning(FALSE),
      m_bApiOpen(FALSE),
      m_bApiBusy(FALSE),
      m_nPendingDeviceEvent(0),
      m_nChannel(CScriptChannel::ChannelNone),
      m_pScript(NULL)
{
}

// EndRun clears m_pScript when it closes the file, so the file is closed here only if a run never
// got that far. The semaphore is held for the dialog object's whole life.
CScriptToolDlg::~CScriptToolDlg()
{
    if (m_pScript)
        fclose(m_pScript);
    if (m_hSemaphore)
        ::CloseHandle(m_hSemaphore);
}

BOOL CScriptToolDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu) {
        pSysMenu->AppendMenu(MF_SEPARATOR);
        pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, Load(IDS_ABOUTBOX));
    }

    m_hSemaphore = ::CreateSemaphoreA(NULL, 0, 1, kInstanceSemaphore);
    // The error code must be read straight after the creation, before another call replaces it.
    // The handle is valid even when the semaphore already existed, and the destructor closes it.
    if (m_hSemaphore && ::GetLastError() == ERROR_ALREADY_EXISTS) {
        AfxMessageBox(Load(IDS_OTHER_COPY), MB_OK | MB_ICONERROR);
        // Returning here skips the timer below, so no unattended run starts beside the other
        // program.
        EndDialog(IDCANCEL);
        return TRUE;
    }

    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    // A long script's dialogue outgrows an edit's default limit.
    static_cast<CEdit*>(GetDlgItem(IDC_LOG))->LimitText(0);

    CScriptCommandLine line = CScriptCommandLine::Parse(AfxGetApp()->m_lpCmdLine);
    SetDlgItemText(IDC_FILENAME, line.strFile);
    m_bAutoRun = line.bAutoRun;
    m_bExitAfterRun = line.bExitAfterRun;
    m_bLogAfterRun = line.bLogAfterRun;
    if (m_bAutoRun) {
        // The run waits for the timer because the dialog is not yet on screen inside OnInitDialog.
        // The buttons are disabled meanwhile.
        SetTimer(kAutoRunTimer, kAutoRunDelayMs);
        EnableButtons(FALSE);
    }
    SetDlgItemText(IDC_VERSION, Load(IDS_VERSION));
    return TRUE;
}

void CScriptToolDlg::OnOK()
{
    OnRunScript();
}

// Exit is disabled while a script runs; closing the window then waits too,
// since the run's steps still use what closing frees.
void CScriptToolDlg::OnCancel()
{
    if (!m_bScriptRunning)
        EndDialog(IDCANCEL);
}

void CScriptToolDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of a system command for itself, so they are masked off before
    // the comparison.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CScriptToolDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kAutoRunTimer)
        OnRunScript();
    else
        CDialog::OnTimer(nIDEvent);
}

BOOL CScriptToolDlg::OnDeviceChange(UINT nEventType, DWORD_PTR)
{
    if (!m_bScriptRunning)
        return TRUE;
    if (nEventType != DBT_DEVICEREMOVECOMPLETE && nEventType != DBT_DEVICEARRIVAL &&
        nEventType != DBT_DEVNODES_CHANGED)
        return TRUE;
    // Only the latest event is kept: a second one that arrives while the session is busy replaces
    // the first.
    if (m_bApiBusy) {
        m_nPendingDeviceEvent = nEventType;
        return TRUE;
    }
    ApplyDeviceChange(nEventType);
    RunPendingDeviceChange();
    PumpMessages();
    return TRUE;
}

void CScriptToolDlg::ApplyDeviceChange(UINT nEventType)
{
    // Removal closes only an open session and arrival opens only a missing one. A changed device
    // tree does not tell what changed, so there the session is closed and opened again.
    switch (nEventType) {
    case DBT_DEVICEREMOVECOMPLETE:
        if (m_bApiOpen)
            CloseModemApi();
        break;
    case DBT_DEVICEARRIVAL:
        if (!m_bApiOpen)
            ConnectModemApi();
        break;
    case DBT_DEVNODES_CHANGED:
        CloseModemApi();
        ConnectModemApi();
        break;
    default:
        break;
    }
}

void CScriptToolDlg::RunPendingDeviceChange()
{
    while (m_nPendingDeviceEvent && !m_bApiBusy && m_bScriptRunning) {
        UINT nEventType = m_nPendingDeviceEvent;
        // Cleared before the event is applied: a new one that arrives while the session reopens
        // sets the field again and gets its own pass of the loop, instead of being wiped out
        // afterwards.
        m_nPendingDeviceEvent = 0;
        ApplyDeviceChange(nEventType);
    }
}

void CScriptToolDlg::OnDestroy()
{
    KillTimer(kAutoRunTimer);
    CloseModemApi();
    m_port.Close();
    CDialog::OnDestroy();
}

void CScriptToolDlg::OnRunScript()
{
    if (m_bScriptRunning)
        return;
    // Set before the first step that can dispatch messages, so that a timer tick or the Enter key
    // during the run returns at the check above.
    m_bScriptRunning = TRUE;
    m_nPendingDeviceEvent = 0;
    // A window timer repeats until it is killed; left alive, it would start the script again after
    // the run.
    KillTimer(kAutoRunTimer);
    EnableButtons(FALSE);
    SetLog(Load(IDS_SEARCHING));

    if (!m_bApiOpen && !ConnectModemApi()) {
        StopRun(FailureText(), FALSE);
        return;
    }
    // This must come before SelectChannel, which closes the library session that these queries
    // use.
    ReadDeviceInfo();
    SelectChannel();
    if (m_nChannel == CScriptChannel::ChannelNone) {
        StopRun(FailureText(), FALSE);
        return;
    }

    CString strFile;
    GetDlgItemText(IDC_FILENAME, strFile);
    if (strFile.IsEmpty()) {
        StopRun(Load(IDS_ENTER_FILENAME), FALSE);
        return;
    }
    // Binary mode hands the script's bytes, line ends included, to the runner unaltered.
    m_pScript = fopen(strFile, "rb");
    if (!m_pScript) {
        CString strText;
        AfxFormatString1(strText, IDS_CANNOT_FIND, strFile);
        StopRun(strText, FALSE);
        return;
    }

    // 1 is an accepted model, 6 means that no reply text came, and 0 that the reply named
    // something else. Only 6 gets the communication failure text.
    int nModel = CheckModemModel();
    if (nModel != 1) {
        CString strText = Load(IDS_APPLY_FAILED) + "\r\n";
        if (nModel == 6)
            strText += FailureText();
        else
            strText += Load(IDS_WRONG_MODEL) + Load(IDS_CONNECT_ZJ);
        StopRun(strText, FALSE);
        return;
    }

    CScriptRunner runner(*this, m_bAutoRun);
    if (!runner.Run(m_pScript)) {
        // The runner has put its reason into the log view.
        StopRun(NULL, TRUE);
        return;
    }
    AppendLog(Load(IDS_FINISHED));
    EndRun();
    if (m_bAutoRun) {
        ::Sleep(2000);
        // OnLogResults itself ends in CloseIfDone, so both branches can close the tool.
        if (m_bLogAfterRun)
            OnLogResults();
        else
            CloseIfDone();
    }
}

void CScriptToolDlg::StopRun(LPCSTR lpszText, BOOL bScriptStarted)
{
    // NULL leaves the view as it stands, for a reason that is already shown there.
    if (lpszText) {
        if (bScriptStarted)
            AppendLog(lpszText);
        else
            SetLog(lpszText);
    }
    // The modem and the script file are released before the log is written, because OnLogResults
    // can show a box or end the dialog.
    EndRun();
    // An unattended run leaves its log whatever -nolog said: nobody saw why
    // it stopped.
    if (m_bAutoRun)
        OnLogResults();
}

void CScriptToolDlg::EndRun()
{
    EnableButtons(TRUE);
    CloseModemApi();
    m_port.Close();
    if (m_pScript) {
        fclose(m_pScript);
        m_pScript = NULL;
    }
    // Cleared last: closing the session can dispatch messages, and until it is done the flag still
    // holds off a new run and the closing of the window.
    m_bScriptRunning = FALSE;
}

void CScriptToolDlg::CloseIfDone()
{
    if (m_bAutoRun && m_bExitAfterRun)
        EndDialog(IDOK);
}

CString CScriptToolDlg::FailureText() const
{
    return Load(IDS_COMM_FAILED) + Load(IDS_FIRMWARE_HINT);
}

void CScriptToolDlg::OnLogResults()
{
    CString strView;
    GetDlgItemText(IDC_LOG, strView);
    CString strWhen = CTime::GetCurrentTime().Format("%A, %B %d, %H:%M:%S %Z");
    CString strRecord = CScriptLog::Compose(strWhen, m_info, strView);

    // Binary: the record's line ends are plain line feeds on purpose.
    BOOL bWritten = FALSE;
    // The name has no folder, so the record goes to the process's current directory, after the
    // records already there.
    if (FILE* pLog = fopen(kLogFileName, "ab")) {
        size_t cb = (size_t)strRecord.GetLength();
        bWritten = fwrite((LPCSTR)strRecord, 1, cb, pLog) == cb;
        // Buffered data may reach the disk only in fclose, so its result counts as well. It stands
        // first in the condition so that the file is closed even after a short write.
        bWritten = fclose(pLog) == 0 && bWritten;
    }
    // A failure is reported in an unattended run too; success is reported only to a user who is
    // present.
    if (!bWritten)
        AfxMessageBox(Load(IDS_LOG_NOT_WRITTEN) + kLogFileName);
    else if (!m_bAutoRun)
        AfxMessageBox(Load(IDS_LOG_WRITTEN) + kLogFileName);
    CloseIfDone();
}

void CScriptToolDlg::OnBrowse()
{
    CFileDialog dlg(TRUE, "txt", NULL, OFN_HIDEREADONLY, Load(IDS_BROWSE_FILTER), this);
    if (dlg.DoModal() == IDOK)
        SetDlgItemText(IDC_FILENAME, dlg.GetPathName());
}

void CScriptToolDlg::OnHelpSyntax()
{
    AfxMessageBox(Load(IDS_HELP_1) + Load(IDS_HELP_2) + Load(IDS_HELP_3) + Load(IDS_HELP_4) + Load(IDS_HELP_5));
}

void CScriptToolDlg::EnableButtons(BOOL bEnable)
{
    static const int kButtons[] = {IDOK, IDCANCEL, IDC_LOG_RESULTS};
    for (int nID : kButtons) {
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->EnableWindow(bEnable);
    }
}

void CScriptToolDlg::SetLog(LPCSTR lpszText)
{
    SetDlgItemText(IDC_LOG, lpszText);
    CEdit* pLog = static_cast<CEdit*>(GetDlgItem(IDC_LOG));
    // Setting the text puts the view back at its top. Scrolling by the full line count is more
    // than enough to reach the end, where the edit control stops.
    pLog->LineScroll(pLog->GetLineCount());
    // Painted at once, since the run may hold the thread for seconds before messages are pumped
    // again.
    pLog->UpdateWindow();
}

void CScriptToolDlg::AppendLog(LPCSTR lpszText)
{
    // The control itself holds the log's text: each addition reads it, extends it and sets it
    // again, and OnLogResults takes the record from it.
    CString strView;
    GetDlgItemText(IDC_LOG, strView);
    strView += lpszText;
    SetLog(strView);
}

void CScriptToolDlg::ShowBox(LPCSTR lpszText)
{
    AfxMessageBox(lpszText);
}

void CScriptToolDlg::PumpMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The modal loop ends on it: handed back for that loop.
            ::PostQuitMessage((int)msg.wParam);
            return;
        }
        // The dialog's own keyboard handling, such as Tab and Enter, has to see the message first,
        // as it does in the modal loop.
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // The queue is empty now, so an event that was put off while the session was busy can be
    // applied.
    RunPendingDeviceChange();
}

BOOL CScriptToolDlg::CanSend()
{
    // The answer can change during a run: a removed device closes the session, and the library
    // channel then cannot send.
    switch (m_nChannel) {
    case CScriptChannel::ChannelLibrary:
        return m_bApiOpen;
    case CScriptChannel::ChannelCom:
        return m_port.IsOpen();
    default:
        return FALSE;
    }
}

// The buffer carries the command in and the reply out. It must hold kAtBufferSize bytes, because
// the port's path copies the reply back with that limit.
BOOL CScriptToolDlg::SendAtCommand(char* pszBuffer, DWORD dwLibraryMs, int nPortSeconds)
{
    switch (m_nChannel) {
    case CScriptChannel::ChannelLibrary:
        return SendOverLibrary(pszBuffer, dwLibraryMs);
    case CScriptChannel::ChannelCom:
        return SendOverPort(pszBuffer, nPortSeconds);
    default:
        pszBuffer[0] = '\0';
        return FALSE;
    }
}

// The library's result is not what tells a reply; but a call that failed
// brought none, and the command left in the buffer must not pass for one.
BOOL CScriptToolDlg::SendOverLibrary(char* pszBuffer, DWORD dwMs)
{
    if (!m_bApiOpen) {
        pszBuffer[0] = '\0';
        return FALSE;
    }
    if (VyxAtCmd(pszBuffer, (DWORD)lstrlenA(pszBuffer), dwMs) != VYX_RC_OK)
        pszBuffer[0] = '\0';
    // TRUE says only that the command was tried; the caller has to look for the reply in the
    // buffer.
    return TRUE;
}

// The wait is counted in milliseconds: counted in the clock's whole seconds
// a one-second wait could end at once, when the second turns.
BOOL CScriptToolDlg::SendOverPort(char* pszBuffer, int nSeconds)
{
    // The reply object keeps its own copy of the command, which it needs to find the echo after
    // the buffer is overwritten.
    CComReply reply(pszBuffer);
    CString strCommand = CComReply::CommandToSend(pszBuffer);
    if (m_port.IsOpen() && m_port.Write(strCommand, (DWORD)strCommand.GetLength())) {
        DWORD dwStart = ::GetTickCount();
        DWORD dwLimit = (DWORD)nSeconds * 1000;
        char szChunk[kAtBufferSize];
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to
        // 0x00000010 it is 32 ms.
        while (!reply.HasOk() && ::GetTickCount() - dwStart < dwLimit) {
            ::Sleep(kPortPollMs);
            int n = m_port.Read(szChunk, sizeof szChunk);
            if (n < 0)
                break;
            reply.Feed(szChunk, n);
        }
    }
    // Done on failure too, so the command never stays in the buffer as if it were a reply; when
    // nothing was received the buffer becomes empty.
    reply.CopyBack(pszBuffer, kAtBufferSize);
    return reply.HasOk();
}

void CScriptToolDlg::BeforeRetry()
{
    if (m_nChannel == CScriptChannel::ChannelLibrary) {
        CloseModemApi();
        ConnectModemApi();
    }
}

void CScriptToolDlg::Sleep(DWORD dwMs)
{
    ::Sleep(dwMs);
}

int CScriptToolDlg::FindModemComPort(CString& strPort)
{
    return CModemEntries::FindModemComPort(CModemEntries::CurrentFamily(), strPort);
}

BOOL CScriptToolDlg::ProbeComPort(LPCSTR lpszPort)
{
    m_strPort = lpszPort;
    m_port.Close();
    // Windows needs the device prefix to open ports from COM10 upwards; it works for the lower
    // ones as well.
    if (!m_port.Open(CString("\\\\.\\") + lpszPort, kBaudRate))
        return FALSE;
    char szBuffer[kAtBufferSize] = "AT";
    // A port that answers stays open for the run to use; a silent one is closed again below.
    if (SendOverPort(szBuffer, 1))
        return TRUE;
    m_port.Close();
    return FALSE;
}

BOOL CScriptToolDlg::ProbeLibrary()
{
    if (!m_bApiOpen && !ConnectModemApi())
        return FALSE;
    char szBuffer[kAtBufferSize] = "AT";
    SendOverLibrary(szBuffer, 1000);
    // The reply text decides, since SendOverLibrary also returns TRUE when the call failed.
    return strstr(szBuffer, "OK") != NULL;
}

BOOL CScriptToolDlg::ConnectModemApi()
{
    // Opening can show a box, which dispatches messages; a device change that comes then must not
    // open or close the session underneath this call.
    m_bApiBusy = TRUE;
    BOOL bOpen = OpenModemApi();
    m_bApiBusy = FALSE;
    return bOpen;
}

BOOL CScriptToolDlg::OpenModemApi()
{
    CString strPort;
    if (FindModemComPort(strPort) == 0) {
        MessageBox(Load(IDS_NO_COM_PORT), Load(IDS_APPLICATION_ERROR), MB_OK);
        return FALSE;
    }
    VYX_OPEN_BLOCK52 block;
    memset(&block, 0, sizeof block);
    block.dwSize = sizeof block;
    block.dwFixed28 = 28;
    lstrcpynA(block.szRemoteIp, "10.0.0.1", sizeof block.szRemoteIp);
    block.dwRemotePort = 2103;
    block.dwLocalPort = 2104;
    block.dwFixed16 = 16;
    // The lookup lets only names that fit the field through.
    lstrcpynA(block.szComPort, strPort, sizeof block.szComPort);
    block.dwBaudRate = kBaudRate;
    block.dwCnxType = 1;
    VYX_RCODE rc = VyxApiOpenEx(VYX_LYRA_OPEN_KIND, &block);
    // Connection type 1 is tried first and 0 only after it fails, with the rest of the block
    // unchanged.
    if (rc != VYX_RC_OK) {
        block.dwCnxType = 0;
        rc = VyxApiOpenEx(VYX_LYRA_OPEN_KIND, &block);
    }
    if (rc != VYX_RC_OK) {
        // Called directly because m_bApiOpen is still FALSE, and CloseModemApi would return
        // without doing anything.
        VyxApiClose();
        return FALSE;
    }
    if (VyxRegisterCallback(IgnoreNotification) != VYX_RC_OK) {
        VyxApiClose();
        return FALSE;
    }
    VYX_ZJ_NOTIFY_GROUP group;
    memset(&group, 0, sizeof group);
    group.dwSize = sizeof group;
    group.dwCount = 3;
    group.dwIds[0] = 75;
    group.dwIds[1] = 69;
    group.dwIds[2] = 65;
    // The results of this call and of the mode query are ignored: the session counts as open even
    // if they fail.
    VyxEnableZjNotif(&group, 9000);
    DWORD dwMode = 0;
    VyxGetSwitchMode(&dwMode);
    m_bApiOpen = TRUE;
    return TRUE;
}

int CScriptToolDlg::CloseModemApi()
{
    if (!m_bApiOpen)
        return 1;
    m_bApiBusy = TRUE;
    VyxStopNotify(12, 3000);
    VyxStopNotify(2, 3000);
    BOOL bClosed = VyxApiClose() == VYX_RC_OK;
    // After a failed close the flag stays set, so the next call tries again.
    if (bClosed)
        m_bApiOpen = FALSE;
    m_bApiBusy = FALSE;
    return bClosed ? 1 : 0;
}

void CScriptToolDlg::SelectChannel()
{
    // Both channels are closed before the choice, so the probes do not start from a session or
    // port left open earlier.
    m_nChannel = CScriptChannel::ChannelCom;
    CloseModemApi();
    m_strPort.Empty();
    m_port.Close();
    m_nChannel = CScriptChannel::Choose(*this);
}

int CScriptToolDlg::CheckModemModel()
{
    // ATE1 turns the modem's echo on, and its reply is not checked. The reply to AT+GMM then
    // replaces it in the same buffer and names the model.
    char szBuffer[kAtBufferSize] = "ATE1";
    SendAtCommand(szBuffer, 3000, 15);
    lstrcpynA(szBuffer, "AT+GMM", sizeof szBuffer);
    SendAtCommand(szBuffer, 3000, 15);
    if (CScriptRunner::IsAcceptedModel(szBuffer)) {
        ::Sleep(300);
        return 1;
    }
    AfxMessageBox(szBuffer);
    if (m_nChannel == CScriptChannel::ChannelCom)
        m_port.Close();
    return szBuffer[0] ? 0 : 6;
}

void CScriptToolDlg::ReadDeviceInfo()
{
    // Starts from an empty record: a query that fails leaves its field at the default instead of
    // showing the previous modem's data.
    m_info = CScriptDeviceInfo();
    char szText[1000];
    if (VyxGetImei(szText, sizeof szText, 3000) == VYX_RC_OK)
        m_info.strImei = szText;
    if (VyxGetSerialNumber(szText, sizeof szText, 3000) == VYX_RC_OK)
        m_info.strSerial = szText;
    // The record's first field carries its own size, and the text starts out zeroed.
    VYX_ZJ_TEXT20 fsn = {sizeof fsn, {0}};
    if (VyxGetZjFsn(&fsn, 3000) == VYX_RC_OK)
        m_info.strFsn = RecordText(fsn);
    VYX_ZJ_TEXT92 zjFirmware = {sizeof zjFirmware, {0}};
    if (VyxGetZjFwVersion(&zjFirmware, 3000) == VYX_RC_OK)
        m_info.strZjFirmware = RecordText(zjFirmware);
    if (VyxGetFirmwareVersion(szText, sizeof szText, 3000) == VYX_RC_OK)
        m_info.strModemFirmware = szText;
    VYX_ZJ_TEXT40 name = {sizeof name, {0}};
    if (VyxGetZjDeviceName(&name, 3000) == VYX_RC_OK)
        m_info.strDeviceName = RecordText(name);
    DWORD dwType = 0;
    if (VyxGetLinkoraType(&dwType, 3000) == VYX_RC_OK)
        m_info.strCardType = CScriptLog::CardTypeName(dwType);
}
