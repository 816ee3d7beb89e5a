// The worker owns every internet handle, the read buffer and the file; the
// owner's thread only starts, cancels and destroys. The cancel event is the
// one signal from the owner to the worker and is looked at once per chunk.
// A body that ends before its Content-Length, or a write that does not
// take every byte, is an error, never a completed download.
#include "HttpDownload.h"

#include <process.h>
#include <wininet.h>

#include <vector>

#include "Utility.h"

static const char kLogSource[] = "http";

#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)
#define LOG1(text, level, value) CUtility::LogMessage(text, kLogSource, level, __LINE__, (int)(value))

namespace {

const int kLevelMedium = 1;
const int kLevelError = 3;
const char kAgent[] = "VYXPSA/1.0 IOTA/1.0";
// The most bytes taken per read, and so the most that arrive between two looks at the cancel
// event.
const DWORD kChunk = 4096;
// In milliseconds; Transfer applies it to connecting, sending and receiving.
const DWORD kTimeout = 10000;

void CALLBACK IgnoreStatus(HINTERNET, DWORD_PTR, DWORD, LPVOID, DWORD) {}

}  // namespace

CHttpDownload::CHttpDownload()
    : m_hOwner(NULL), m_dwReceived(0), m_hThread(NULL), m_nThreadId(0), m_bRunning(false), m_bDetached(false)
{
    ::InitializeCriticalSection(&m_postLock);
    // Auto-reset and initially unset: the worker's successful wait consumes the request.
    m_hCancel = ::CreateEventA(NULL, FALSE, FALSE, NULL);
}

CHttpDownload::~CHttpDownload()
{
    ::EnterCriticalSection(&m_postLock);
    // Detaching comes first. Taking the lock lets a post in progress finish, and later ones see
    // the flag and send nothing. Only then is the worker signalled and awaited, and the event and
    // the lock it uses are released after it has ended.
    m_bDetached = true;
    ::LeaveCriticalSection(&m_postLock);
    if (m_hThread) {
        ::SetEvent(m_hCancel);
        ::WaitForSingleObject(m_hThread, INFINITE);
        ::CloseHandle(m_hThread);
        m_hThread = NULL;
    }
    if (m_hCancel)
        ::CloseHandle(m_hCancel);
    ::DeleteCriticalSection(&m_postLock);
}

BOOL CHttpDownload::ParseUrl(LPCSTR lpszUrl)
{
    HttpUrlParts parts;
    if (!ParseHttpUrl(lpszUrl, &parts))
        return FALSE;
    // Copied only on success, so a refused URL leaves the previous parts in place.
    m_url = parts;
    return TRUE;
}

// Start calls this once m_bRunning is false. The worker clears that flag shortly before its last
// post, so the wait covers just that tail and the thread's exit.
void CHttpDownload::ReapWorker()
{
    // The last worker has posted its final event; its handle goes now.
    if (m_hThread) {
        ::WaitForSingleObject(m_hThread, INFINITE);
        ::CloseHandle(m_hThread);
        m_hThread = NULL;
    }
}

BOOL CHttpDownload::Start(LPCSTR lpszUrl)
{
    // The running test comes before ParseUrl, which would otherwise overwrite m_url while a worker
    // is using it.
    if (m_bRunning || !m_hCancel || !lpszUrl || !*lpszUrl || !ParseUrl(lpszUrl))
        return FALSE;
    ReapWorker();
    ::ResetEvent(m_hCancel);
    m_dwReceived = 0;
    // Set before the thread exists. A quick worker could finish before _beginthreadex returns, and
    // setting the flag afterwards would undo its clearing and block every later Start.
    m_bRunning = true;
    uintptr_t thread = _beginthreadex(NULL, 0, ThreadMain, this, 0, &m_nThreadId);
    if (!thread) {
        m_bRunning = false;
        return FALSE;
    }
    m_hThread = (HANDLE)thread;
    return TRUE;
}

BOOL CHttpDownload::Cancel()
{
    // Does not wait for the worker, so the owner's thread stays responsive; the outcome arrives as
    // the final event.
    if (!m_bRunning)
        return TRUE;
    ::SetEvent(m_hCancel);
    return FALSE;
}

unsigned __stdcall CHttpDownload::ThreadMain(void* pParam)
{
    static_cast<CHttpDownload*>(pParam)->Run();
    return 0;
}

void CHttpDownload::Post(Event event, LPARAM lDetail)
{
    ::EnterCriticalSection(&m_postLock);
    // The lock is held across the post, so the destructor cannot detach between the test and the
    // message. PostMessage does not wait for the owner to handle it, so a destructor waiting in
    // the owner's thread causes no deadlock.
    if (m_hOwner && !m_bDetached)
        ::PostMessageA(m_hOwner, UM_HTTP_EVENT, (WPARAM)event, lDetail);
    ::LeaveCriticalSection(&m_postLock);
}

void CHttpDownload::Run()
{
    // Failure to connect is the starting assumption; each failed step fills in its own detail, and
    // Transfer replaces both values once a request is open.
    Event final = EventConnectError;
    LPARAM detail = 0;
    HINTERNET hSession = NULL, hConnect = NULL, hRequest = NULL;
    LOG("Calling InternetOpen", kLevelMedium);
    // An empty proxy text selects the system's configuration.
    hSession = ::InternetOpenA(kAgent, m_strProxy.IsEmpty() ? INTERNET_OPEN_TYPE_PRECONFIG : INTERNET_OPEN_TYPE_PROXY,
                               m_strProxy.IsEmpty() ? NULL : (LPCSTR)m_strProxy, NULL, 0);
    if (!hSession) {
        LOG("InternetOpen failed", kLevelError);
        detail = 0;
    } else {
        Post(EventStage, 0);
        LOG("Calling InternetConnect", kLevelMedium);
        hConnect = ::InternetConnectA(hSession, m_url.strHost, m_url.nPort,
                                      m_strUser.IsEmpty() ? NULL : (LPCSTR)m_strUser,
                                      m_strPassword.IsEmpty() ? NULL : (LPCSTR)m_strPassword, INTERNET_SERVICE_HTTP,
                                      0, 0);
        if (!hConnect) {
            LOG("InternetConnect failed", kLevelError);
            detail = 1;
        } else {
            Post(EventStage, 0);
            LOG("Calling HttpOpenReqest", kLevelMedium);
            DWORD dwFlags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
            if (m_url.bSecure)
                dwFlags |= INTERNET_FLAG_SECURE;
            hRequest = ::HttpOpenRequestA(hConnect, "GET", m_url.strPath.IsEmpty() ? NULL : (LPCSTR)m_url.strPath,
                                          "HTTP/1.0", NULL, NULL, dwFlags, 0);
            if (!hRequest) {
                LOG("HttpOpenReq failed", kLevelError);
                detail = 2;
            } else {
                Post(EventStage, 0);
                Transfer(hRequest, &final, &detail);
            }
        }
    }
    // All paths meet here, and handles never opened are still NULL. They close from the inside
    // out: request, connection, session.
    if (hRequest) {
        ::InternetSetOptionA(hRequest, INTERNET_OPTION_END_BROWSER_SESSION, NULL, 0);
        ::InternetCloseHandle(hRequest);
    }
    if (hConnect)
        ::InternetCloseHandle(hConnect);
    if (hSession)
        ::InternetCloseHandle(hSession);
    // Cleared before the final post, so an owner handling that event can already call Start again,
    // and Cancel answers TRUE.
    m_bRunning = false;
    Post(final, detail);
}

void CHttpDownload::Transfer(void* hRequestIn, Event* pEvent, LPARAM* pDetail)
{
    HINTERNET hRequest = (HINTERNET)hRequestIn;
    ::InternetSetStatusCallbackA(hRequest, IgnoreStatus);
    const DWORD kOptions[] = {INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                              INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                              INTERNET_OPTION_CONNECT_TIMEOUT};
    // A refused timeout is logged and the transfer goes on with the value the library already has.
    for (DWORD dwOption : kOptions) {
        DWORD dwValue = kTimeout;
        if (!::InternetSetOptionA(hRequest, dwOption, &dwValue, sizeof dwValue))
            LOG("SetTimeout Failed!", kLevelError);
    }
    LOG("Calling HttpSendReqest", kLevelMedium);
    if (!::HttpSendRequestA(hRequest, NULL, 0, NULL, 0)) {
        LOG("HttpSendReq failed", kLevelError);
        *pEvent = EventConnectError, *pDetail = 3;
        return;
    }
    Post(EventStage, 0);

    LOG("Calling HttpQueryInfo", kLevelMedium);
    char status[1024] = "";
    DWORD dwLength = sizeof status;
    if (!::HttpQueryInfoA(hRequest, HTTP_QUERY_STATUS_CODE, status, &dwLength, NULL)) {
        LOG("HttpQueryInfo failed", kLevelError);
        *pEvent = EventConnectError, *pDetail = 4;
        return;
    }
    status[sizeof status - 1] = '\0';
    DWORD dwStatus = strtoul(status, NULL, 10);
    // Any other status ends here, before the target is opened: a 404 page is not stored as the
    // download, and an existing file stays untouched.
    if (dwStatus != 200) {
        LOG1("HttpQueryInfo Status(%u)", kLevelError, dwStatus);
        *pEvent = EventReadError, *pDetail = 0;
        return;
    }
    Post(EventStage, 1);

    char length[32] = "";
    dwLength = sizeof length;
    // A missing length is no error. It leaves the owner without a size event and turns off the
    // length comparison after the loop.
    bool bLengthKnown = false;
    DWORD dwContentLength = 0;
    if (::HttpQueryInfoA(hRequest, HTTP_QUERY_CONTENT_LENGTH, length, &dwLength, NULL)) {
        length[sizeof length - 1] = '\0';
        dwContentLength = strtoul(length, NULL, 10);
        bLengthKnown = true;
        Post(EventSize, (LPARAM)dwContentLength);
    }

    // CREATE_ALWAYS empties an existing file, so nothing of an earlier download remains behind the
    // new bytes.
    HANDLE hFile = ::CreateFileA(m_strTarget, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
    if (m_strTarget.IsEmpty() || hFile == INVALID_HANDLE_VALUE) {
        LOG("CreateFile failed", kLevelError);
        *pEvent = EventReadError, *pDetail = 1;
        return;
    }
    Post(EventStage, 2);

    std::vector<BYTE> buffer(kChunk + 1);
    DWORD dwTotal = 0;
    *pEvent = EventDone, *pDetail = 0;
    // The result stands at EventDone and each failure overwrites it before leaving the loop.
    // Errors use break rather than return from here on, so that the file is closed below.
    for (;;) {
        DWORD dwRead = 0;
        if (!::InternetReadFile(hRequest, buffer.data(), kChunk, &dwRead)) {
            LOG("InternetReadFile failed", kLevelError);
            *pEvent = EventReadError, *pDetail = 2;
            break;
        }
        DWORD dwWritten = 0;
        // A read of 0 bytes skips the write, as there is nothing to store.
        if (dwRead && (!::WriteFile(hFile, buffer.data(), dwRead, &dwWritten, NULL) || dwWritten != dwRead)) {
            LOG("WriteFile failed", kLevelError);
            *pEvent = EventReadError, *pDetail = 1;
            break;
        }
        dwTotal += dwRead;
        m_dwReceived = dwTotal;
        Post(EventReceived, (LPARAM)dwTotal);
        // Looked at after the write and before the end test, so a cancel that arrives with the
        // last read wins over completion. A cancel made while connecting or sending is noticed
        // here too, after the first read.
        if (::WaitForSingleObject(m_hCancel, 0) == WAIT_OBJECT_0) {
            LOG("Download Cancelled", kLevelError);
            *pEvent = EventCancelled, *pDetail = 0;
            break;
        }
        // A successful read of 0 bytes is how InternetReadFile reports the end of the data.
        if (dwRead == 0)
            break;
    }
    // With a stated length of 10000 and a connection that ends after two chunks of 4096, the total
    // is 8192 and the download becomes a read error. A body longer than stated fails as well.
    if (*pEvent == EventDone && bLengthKnown && dwTotal != dwContentLength) {
        LOG1("Download short of its length: %u", kLevelError, dwTotal);
        *pEvent = EventReadError, *pDetail = 2;
    }
    // CloseHandle stands first in the condition so that it runs whatever the result. Its failure
    // replaces only EventDone, which keeps an earlier error or a cancellation as the reported
    // cause.
    if (!::CloseHandle(hFile) && *pEvent == EventDone) {
        LOG("CloseHandle failed", kLevelError);
        *pEvent = EventReadError, *pDetail = 1;
    }
}
