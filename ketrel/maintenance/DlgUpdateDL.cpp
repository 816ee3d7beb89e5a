// The downloaded program is checked before "Update File" names it: a file
// whose signature or signer does not pass is deleted and never offered for
// launch. The window's end always goes through the main window, which owns
// and deletes it.
#include "DlgUpdateDL.h"

#include "AppData.h"
#include "ShuttingDown.h"
#include "UpdateSignature.h"
#include "UserMessages.h"
#include "Utility.h"

static const char kLogSource[] = "DlgUpdateDL";

// Macros rather than functions, so that __LINE__ gives the line of the logging call.
#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)
#define LOG1(text, level, value) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(value))

namespace {

const int kLevelMedium = 1;
const int kLevelError = 3;
const UINT kTickMs = 500;
const UINT kTimerId = 6201;
const DWORD kRatePeriodMs = 3000;
const DWORD kRateSeconds = 3;

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgUpdateDL, CDialog)
    ON_MESSAGE(UM_HTTP_EVENT, OnHttpEvent)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgUpdateDL::CDlgUpdateDL(CWnd* pParent)
    : CDialog(IDD, pParent), m_bSourceSet(false), m_bDownloading(false), m_dwTotal(0), m_dwReceived(0),
      m_dwStartTick(0), m_bRateStarted(false), m_dwRateTick(0), m_dwRateBytes(0)
{
}

CDlgUpdateDL::~CDlgUpdateDL()
{
    // This merely signals a running worker. The wait for its end happens in the destructor of
    // m_download, which runs after this body.
    m_download.Cancel();
}

int CDlgUpdateDL::SetSource(const CString& strUrl, const CString& strTarget)
{
    if (strUrl.IsEmpty() || strTarget.IsEmpty())
        return -2;
    // The stored file name is emptied and saved before the new download begins, so an earlier
    // program is not named while this one is still unchecked. Finish fills it again after the
    // signature passes.
    if (g_pAppData) {
        g_pAppData->m_prefs.m_global.m_strUpdateFile.Empty();
        g_pAppData->m_prefs.SaveGlobalPrefs();
    }
    m_strUrl = strUrl;
    m_strTarget = strTarget;
    m_bSourceSet = true;
    return 1;
}

int CDlgUpdateDL::Percent(DWORD dwReceived, DWORD dwTotal)
{
    if (dwTotal == 0)
        return 0;
    // The result is rounded down and capped: 50 of 80 bytes gives 62, and 120 of 100 gives 100,
    // which keeps the bar inside its range.
    ULONGLONG percent = (ULONGLONG)dwReceived * 100 / dwTotal;
    return percent > 100 ? 100 : (int)percent;
}

CString CDlgUpdateDL::FormatTimeLeft(DWORD dwSeconds)
{
    CString text;
    // For example, 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as 01:02:05.
    // Hours are not wrapped at 24, so 360000 seconds show as 100:00:00.
    text.Format("%02lu:%02lu:%02lu", (unsigned long)(dwSeconds / 3600), (unsigned long)(dwSeconds / 60 % 60),
                (unsigned long)(dwSeconds % 60));
    return text;
}

BOOL CDlgUpdateDL::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_progress.SubclassDlgItem(IDC_UPDATE_DL_PROGRESS, this);
    for (int nId : {IDC_UPDATE_DL_TIME_LEFT, IDC_UPDATE_DL_BYTES, IDC_UPDATE_DL_RATE})
        SetDlgItemText(nId, "");
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    // Without a source the window opens idle, with neither a timer nor a worker.
    if (!m_bSourceSet || !g_pAppData)
        return TRUE;
    // The slot is emptied when a window's timer stops; each window asks
    // for the same id again.
    g_pAppData->m_nUpdateTimerId = kTimerId;
    g_pAppData->StartWindowTimer(&g_pAppData->m_nUpdateTimerId, kTickMs, this);
    CString strFolder = g_pAppData->m_strAppDir + "bin2";
    ::CreateDirectoryA(strFolder, NULL);
    // Owner and target must be set before Start, because the worker reads both from its own
    // thread.
    m_download.SetOwner(GetSafeHwnd());
    m_download.SetTarget(m_strTarget);
    LOG("Commencing DL", kLevelMedium);
    LOG(m_strUrl, kLevelMedium);
    m_download.Start(m_strUrl);
    return TRUE;
}

void CDlgUpdateDL::OnDestroy()
{
    m_download.Cancel();
    if (g_pAppData)
        g_pAppData->StopWindowTimer(&g_pAppData->m_nUpdateTimerId, this);
    CDialog::OnDestroy();
}

void CDlgUpdateDL::AskToClose()
{
    if (IsShuttingDown())
        return;
    // Posted rather than sent, so the handler that called this can return before the main window
    // deletes the object. During shutdown no request is made.
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->PostMessage(UM_CLOSE_UPDATE_DL, 0, 0);
}

void CDlgUpdateDL::Fail(UINT nStringId)
{
    // Cleared before the message box opens, so OnCancel does nothing while the box is up.
    m_bDownloading = false;
    CUtility::AppMessageBoxId(nStringId, GetSafeHwnd(), MB_OK | MB_ICONINFORMATION);
    AskToClose();
}

LRESULT CDlgUpdateDL::OnHttpEvent(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case CHttpDownload::EventStage: {
        LOG1("HTTP dl start (%u)", kLevelMedium, lParam);
        m_bDownloading = true;
        static const UINT kStages[] = {IDS_UPDATE_DL_CONNECTING, IDS_UPDATE_DL_RETRIEVING, IDS_UPDATE_DL_DOWNLOADING};
        // The detail indexes the three stage texts; a value outside 0 to 2 blanks the status
        // instead of reading past the array.
        SetDlgItemText(IDC_UPDATE_DL_STATUS, lParam >= 0 && lParam < 3 ? LoadText(kStages[lParam]) : CString());
        m_dwStartTick = ::GetTickCount();
        break;
    }
    case CHttpDownload::EventSize:
        LOG1("HTTP FileSize: %u", kLevelMedium, lParam);
        // This event comes only if the server stated a length. Until then the total stays 0 and
        // UpdateProgress leaves the bar and the byte text alone.
        m_dwTotal = (DWORD)lParam;
        break;
    case CHttpDownload::EventReceived:
        m_dwReceived = (DWORD)lParam;
        break;
    case CHttpDownload::EventDone:
        LOG("HTTP DL done", kLevelMedium);
        SetDlgItemText(IDC_UPDATE_DL_STATUS, "");
        // The flag drops before the signature check, so a cancel can no longer delete the file
        // under it.
        m_bDownloading = false;
        Finish();
        break;
    case CHttpDownload::EventReadError:
        LOG1("HTTP Read Error: %u", kLevelError, lParam);
        Fail(IDS_UPDATE_DL_FAILED);
        break;
    case CHttpDownload::EventConnectError:
        LOG1("HTTP Conn Err: %u", kLevelError, lParam);
        Fail(IDS_UPDATE_SERVER_FAILED);
        break;
    // The worker closes the file before it posts this event, so the partial file can be deleted
    // here.
    case CHttpDownload::EventCancelled:
        LOG1("HTTP Read Cancelled: %u", kLevelError, lParam);
        m_bDownloading = false;
        ::DeleteFileA(m_strTarget);
        AskToClose();
        break;
    default:
        LOG1("HTTP ?Event: %u", kLevelError, wParam);
        break;
    }
    return 0;
}

void CDlgUpdateDL::Finish()
{
    CUpdateSignature::Result result = CUpdateSignature::CheckWithSetting(m_strTarget);
    LOG1(CUpdateSignature::Describe(result), result == CUpdateSignature::Accepted ? kLevelMedium : kLevelError,
         result);
    if (result != CUpdateSignature::Accepted) {
        ::DeleteFileA(m_strTarget);
        Fail(IDS_UPDATE_DL_FAILED);
        return;
    }
    if (g_pAppData) {
        // The name is saved before the main window is told, so its handler finds the setting in
        // place. The done message is posted ahead of the close request and therefore arrives
        // first.
        g_pAppData->m_prefs.m_global.m_strUpdateFile = m_strTarget;
        g_pAppData->m_prefs.SaveGlobalPrefs();
    }
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->PostMessage(UM_UPDATE_DL_DONE, 0, 0);
    AskToClose();
}

void CDlgUpdateDL::OnCancel()
{
    if (!m_bDownloading)
        return;
    // FALSE means a worker is still running: the window stays open until EventCancelled arrives
    // and cleans up. TRUE means no worker is left to answer the request, so the cleanup is done
    // here.
    if (m_download.Cancel()) {
        m_bDownloading = false;
        ::DeleteFileA(m_strTarget);
        AskToClose();
    }
}

void CDlgUpdateDL::OnTimer(UINT_PTR nIDEvent)
{
    // The id is compared with the shared slot, which is emptied when the timer stops; other ticks
    // go to the base class.
    if (!g_pAppData || nIDEvent != g_pAppData->m_nUpdateTimerId) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    if (IsShuttingDown())
        return;
    UpdateProgress();
}

void CDlgUpdateDL::UpdateProgress()
{
    if (m_dwTotal) {
        m_progress.SetPos(Percent(m_dwReceived, m_dwTotal));
        SetDlgItemText(IDC_UPDATE_DL_BYTES,
                       CUtility::FormatByteCount(m_dwReceived) + " / " + CUtility::FormatByteCount(m_dwTotal));
    }
    DWORD dwNow = ::GetTickCount();
    // The first tick just takes a sample, as a rate needs two.
    if (!m_bRateStarted) {
        m_bRateStarted = true;
        m_dwRateTick = dwNow;
        m_dwRateBytes = m_dwReceived;
        return;
    }
    // Ticks come about every 500 ms, and the rate is renewed at the first one past 3000 ms.
    // Unsigned subtraction keeps the period right when the tick count wraps.
    if (dwNow - m_dwRateTick <= kRatePeriodMs)
        return;
    // Going from 90,000 to 390,000 bytes gives 300,000 / 3 = 100,000 bytes per second. With a
    // total of 1,000,000, the 610,000 left take 6 seconds, shown as 00:00:06.
    DWORD dwRate = (m_dwReceived - m_dwRateBytes) / kRateSeconds;
    m_dwRateTick = dwNow;
    m_dwRateBytes = m_dwReceived;
    CString strRate;
    strRate.Format(LoadText(IDS_UPDATE_DL_RATE_FMT), (LPCSTR)CUtility::FormatByteCount(dwRate));
    SetDlgItemText(IDC_UPDATE_DL_RATE, strRate);
    // Guards the division against a stalled rate of 0, and the unsigned subtraction against an
    // unknown or exceeded total.
    if (dwRate && m_dwTotal > m_dwReceived)
        SetDlgItemText(IDC_UPDATE_DL_TIME_LEFT, FormatTimeLeft((m_dwTotal - m_dwReceived) / dwRate));
    else
        SetDlgItemText(IDC_UPDATE_DL_TIME_LEFT, "");
}
