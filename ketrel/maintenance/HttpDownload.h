// One HTTP or HTTPS GET on a worker thread of its own, stored in a local
// file; every stage reaches the owner window as a posted UM_HTTP_EVENT.
// The version manager fetches the server's version file with it and the
// update download window the update program.
#pragma once

#include <afxwin.h>

#include <atomic>

#include "HttpUrl.h"
#include "UserMessages.h"

class CHttpDownload {
public:
    // wParam of UM_HTTP_EVENT; every download ends with exactly one of
    // EventDone, EventReadError, EventCancelled or EventConnectError.
    enum Event {
        EventStage = 5,          // 0 session, connection, request or send; 1 status 200; 2 file created
        EventSize = 6,           // the content length
        EventReceived = 7,       // the running total written to the file
        EventDone = 8,           // 0
        EventReadError = 9,      // 0 status not 200; 1 file not created or not written; 2 a read failed or ended short
        EventCancelled = 10,     // 0
        EventConnectError = 11,  // 0 session; 1 connect; 2 open request; 3 send; 4 status not read
    };

    CHttpDownload();
    // Cancels a running download and waits for its worker; nothing is
    // posted from then on, not even the cancellation.
    ~CHttpDownload();

    // Both set by the owner before Start; no events without an owner.
    void SetOwner(HWND hOwner) { m_hOwner = hOwner; }
    void SetTarget(const CString& strTarget) { m_strTarget = strTarget; }

    // TRUE when a worker was started; FALSE for a missing or refused URL or
    // while a download runs.
    BOOL Start(LPCSTR lpszUrl);
    // TRUE when nothing runs; otherwise asks the worker to stop (it ends
    // with EventCancelled after the chunk it is reading) and returns FALSE.
    BOOL Cancel();
    bool IsRunning() const { return m_bRunning; }
    DWORD GetReceived() const { return m_dwReceived; }

    // Fills host, port, request path and the secure flag from the URL.
    BOOL ParseUrl(LPCSTR lpszUrl);
    const HttpUrlParts& GetUrlParts() const { return m_url; }

private:
    static unsigned __stdcall ThreadMain(void* pParam);
    void Run();
    // The worker's steps after the session is open; returns the final
    // event and its detail.
    void Transfer(void* hRequest, Event* pEvent, LPARAM* pDetail);
    void Post(Event event, LPARAM lDetail);
    void ReapWorker();

    HWND m_hOwner;
    CString m_strTarget;
    HttpUrlParts m_url;
    // No user of the class sets them: the connection has no credentials
    // and uses the system's proxy configuration.
    CString m_strUser;
    CString m_strPassword;
    CString m_strProxy;
    std::atomic<DWORD> m_dwReceived;
    HANDLE m_hThread;
    unsigned m_nThreadId;
    HANDLE m_hCancel;
    std::atomic<bool> m_bRunning;
    // Set by the destructor under the lock that every post takes: the
    // owner may be gone, and nothing is posted once it returns.
    bool m_bDetached;
    CRITICAL_SECTION m_postLock;

    CHttpDownload(const CHttpDownload&) = delete;
    CHttpDownload& operator=(const CHttpDownload&) = delete;
};
