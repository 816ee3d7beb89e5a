// The check runs on the download's worker thread; its events come back to
// this hidden window, so every handler here runs on the user-interface
// thread. A connection error leaves the check due; a read error or a
// completed comparison records the time and clears it.
#include "VIFMgr.h"

#include <time.h>

#include "AppData.h"
#include "Utility.h"

static const char kLogSource[] = "VIFMgr";

// These are macros so that __LINE__ gives the line of the caller.
#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)
#define LOG1(text, level, value) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(value))
#define LOG2(text, level, a, b) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(a), (int)(b))

namespace {

const int kLevelMedium = 1;
const int kLevelError = 3;
const char kVersionFile[] = "build.vif";

}  // namespace

BEGIN_MESSAGE_MAP(CVIFMgr, CWnd)
    ON_MESSAGE(UM_HTTP_EVENT, OnHttpEvent)
END_MESSAGE_MAP()

CVIFMgr::CVIFMgr() : m_bBusy(false), m_bLocalLoaded(FALSE), m_hOwner(NULL), m_dwCookie(0) {}

CVIFMgr::~CVIFMgr()
{
    m_download.Cancel();
}

CString CVIFMgr::DownloadFolder()
{
    // Without application data the folder is relative to the current directory.
    return (g_pAppData ? g_pAppData->m_strAppDir : CString()) + "bin2\\";
}

BOOL CVIFMgr::LoadLocalVIF(LPCSTR lpszPath)
{
    m_bLocalLoaded = m_localVif.Read(lpszPath);
    return m_bLocalLoaded;
}

void CVIFMgr::StartCheck(CWnd* pOwner, DWORD dwCookie)
{
    if (m_bBusy) {
        LOG("DL already in progress", kLevelMedium);
        return;
    }
    // This window must exist already, because the download reports to its handle.
    if (!pOwner || !g_pAppData || !GetSafeHwnd())
        return;
    m_hOwner = pOwner->GetSafeHwnd();
    m_dwCookie = dwCookie;
    // Emptied so that a check that fails does not leave the address of an earlier one for
    // GetUpdateUrl.
    m_strUpdateUrl.Empty();
    CString strFolder = DownloadFolder();
    m_strTarget = strFolder + kVersionFile;
    ::CreateDirectoryA(strFolder.Left(strFolder.GetLength() - 1), NULL);
    m_download.SetOwner(GetSafeHwnd());
    m_download.SetTarget(m_strTarget);
    const CString& strUrl = g_pAppData->m_prefs.m_pri.m_strUpdateUrl;
    LOG("Commencing DL", kLevelMedium);
    LOG(strUrl, kLevelMedium);
    m_download.Start(strUrl);
}

void CVIFMgr::PostResult(int nResult)
{
    // The owner may have been destroyed during the download, so its handle is tested first.
    // Posting returns at once, without waiting for the owner to handle the result.
    if (m_hOwner && ::IsWindow(m_hOwner))
        ::PostMessageA(m_hOwner, UM_VIF_CHECK_RESULT, (WPARAM)nResult, (LPARAM)m_dwCookie);
}

void CVIFMgr::RecordCheck()
{
    if (!g_pAppData)
        return;
    CPreferences& prefs = g_pAppData->m_prefs;
    prefs.m_global.m_nLastUpdateCheck = (int)time(NULL);
    prefs.m_global.m_nUpdateCheckReqd = 0;
    prefs.SaveGlobalPrefs();
}

// Follows one download from start to end. The first stage event sets the busy flag, and each of
// the four endings (done, read error, connection error, cancelled) clears it so that StartCheck
// accepts a new request.
LRESULT CVIFMgr::OnHttpEvent(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case CHttpDownload::EventStage:
        LOG1("HTTP dl start (%u)", kLevelMedium, lParam);
        m_bBusy = true;
        break;
    case CHttpDownload::EventSize:
        LOG1("HTTP FileSize: %u", kLevelMedium, lParam);
        break;
    case CHttpDownload::EventReceived:
        LOG1("HTTP DL: %u B", kLevelMedium, lParam);
        break;
    case CHttpDownload::EventDone:
        LOG("HTTP DL done", kLevelMedium);
        m_bBusy = false;
        // IsUpdateNewer also records the check, so without an owner neither the comparison nor the
        // record is made.
        if (m_hOwner)
            PostResult(IsUpdateNewer() ? 1 : 0);
        break;
    case CHttpDownload::EventReadError:
        LOG1("HTTP Read Error: %u", kLevelError, lParam);
        m_bBusy = false;
        if (m_hOwner) {
            PostResult(-2);
            RecordCheck();
        }
        break;
    case CHttpDownload::EventConnectError:
        LOG1("HTTP Conn Err: %u", kLevelError, lParam);
        m_bBusy = false;
        if (m_hOwner)
            PostResult(-1);
        break;
    // A cancelled check posts no result and records no time, so it stays due; the target file is
    // removed so that no partial download remains.
    case CHttpDownload::EventCancelled:
        LOG1("HTTP Read Cancelled: %u", kLevelError, lParam);
        m_bBusy = false;
        ::DeleteFileA(m_strTarget);
        break;
    default:
        LOG1("HTTP ?Event: %u", kLevelError, wParam);
        break;
    }
    return 0;
}

BOOL CVIFMgr::IsUpdateNewer()
{
    // Recorded before the file is read, so a fetched file that turns out unreadable still counts
    // as a completed check and is posted as 0.
    RecordCheck();
    CDatVIF update;
    if (!update.Read(DownloadFolder() + kVersionFile)) {
        LOG("Update VIF n/a", kLevelMedium);
        return FALSE;
    }
    // Kept before the package numbers are compared, so GetUpdateUrl gives the server's address
    // even when the update is not newer.
    m_strUpdateUrl = update.GetUrl();
    // With nothing installed to compare against, any readable server file counts as newer.
    if (!m_bLocalLoaded) {
        LOG("Local VIF n/a", kLevelMedium);
        return TRUE;
    }
    LOG2("LocVIF(%u), UpdtVIF(%u)", kLevelMedium, m_localVif.GetPackage(), update.GetPackage());
    // Strictly larger: with 12 installed, a server package of 13 is newer, while 12 or 11 is not.
    if (update.GetPackage() > m_localVif.GetPackage()) {
        LOG("Update VIF > Local VIF", kLevelMedium);
        return TRUE;
    }
    return FALSE;
}
