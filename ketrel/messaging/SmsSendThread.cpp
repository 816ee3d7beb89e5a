// The sending thread; see SmsSendThread.h.
#include "SmsSendThread.h"

#include "SMSMessage.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "DlgSMSOut";

DWORD CSmsSendThread::s_dwStatusLimitMs = 2 * 60 * 1000;

namespace {

const DWORD kWaitStepMs = 1000;

}  // namespace

CSmsSendThread::CSmsSendThread() : m_pSteps(NULL), m_hThread(NULL), m_bCancel(false)
{
    // Auto-reset and initially unset: one wait uses up a signal, and a signal set while the thread
    // is not waiting is kept for its next wait.
    m_hWake = ::CreateEventA(NULL, FALSE, FALSE, NULL);
}

CSmsSendThread::~CSmsSendThread()
{
    // Join waits without limit, so the cancel has to come first. The event is closed last because
    // the thread may wait on it until it ends.
    Cancel();
    Join();
    ::CloseHandle(m_hWake);
}

BOOL CSmsSendThread::Start(ISmsSendSteps* pSteps)
{
    // The handle stays set after the thread has ended, so a new Start is refused until Join
    // releases it.
    if (m_hThread)
        return FALSE;
    m_pSteps = pSteps;
    // Flag and event are reset before the thread exists; afterwards this could wipe out a Cancel
    // meant for the new run.
    m_bCancel = false;
    ::ResetEvent(m_hWake);
    m_hThread = ::CreateThread(NULL, 0, ThreadProc, this, 0, NULL);
    return m_hThread != NULL;
}

void CSmsSendThread::Cancel()
{
    // The flag goes first, so a thread woken by the event already sees it.
    m_bCancel = true;
    ::SetEvent(m_hWake);
}

void CSmsSendThread::Wake()
{
    ::SetEvent(m_hWake);
}

void CSmsSendThread::Join()
{
    if (!m_hThread)
        return;
    for (;;) {
        // A plain wait would deadlock: the thread's steps need this thread to answer them.
        // WAIT_OBJECT_0 + 1 means a sent message is pending; other results end the loop.
        DWORD result = ::MsgWaitForMultipleObjects(1, &m_hThread, FALSE, INFINITE, QS_SENDMESSAGE);
        if (result != WAIT_OBJECT_0 + 1)
            break;
        // Serves only the messages other threads send to this one.
        MSG msg;
        ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    ::CloseHandle(m_hThread);
    m_hThread = NULL;
}

DWORD WINAPI CSmsSendThread::ThreadProc(LPVOID pParam)
{
    static_cast<CSmsSendThread*>(pParam)->Run();
    return 0;
}

void CSmsSendThread::Run()
{
    int stored = 0;
    // The slot advances only in the body, so a refused one is tried again. If slots 0 to 2 are
    // stored and 3 is refused, three copies are sent, then slot 3 is retried.
    for (int slot = 0; slot < CSMSMessage::kMaxRecipients;) {
        if (m_bCancel) {
            m_pSteps->PostDone(0);
            return;
        }
        int result = m_pSteps->StoreCopy(slot);
        if (result == ISmsSendSteps::kStored)
            ++stored;
        if (result != ISmsSendSteps::kRefused) {
            ++slot;
            continue;
        }
        CUtility::LogMessage("SMS Store Failed(%i stored)", kLogSource, 3, __LINE__, stored);
        // Refused with nothing stored, so sending would free no room. This also keeps a slot that
        // is refused again from looping forever.
        if (stored == 0) {
            m_pSteps->PostDone(m_bCancel ? 0 : IDS_SMS_STORE_FAILED);
            return;
        }
        // The modem's store is full: send what it holds, then store the
        // rest, beginning again with this recipient.
        if (!SendAndWait()) {
            m_pSteps->PostDone(m_bCancel ? 0 : IDS_SMS_SEND_FAILED);
            return;
        }
        stored = 0;
    }
    if (stored > 0 && !SendAndWait()) {
        m_pSteps->PostDone(m_bCancel ? 0 : IDS_SMS_SEND_FAILED);
        return;
    }
    m_pSteps->PostDone(0);
}

BOOL CSmsSendThread::SendAndWait()
{
    if (m_bCancel)
        return FALSE;
    if (!m_pSteps->SendStoredCopies()) {
        CUtility::LogMessage("Send SMS Failed!", kLogSource, 3, __LINE__);
        return FALSE;
    }
    CUtility::LogMessage("SMS Send", kLogSource, 1, __LINE__);
    int waiting = m_pSteps->CountWaiting();
    DWORD lastNews = ::GetTickCount();
    while (waiting > 0) {
        if (m_bCancel)
            return FALSE;
        // Unsigned subtraction stays right when the tick count wraps to zero.
        DWORD silent = ::GetTickCount() - lastNews;
        if (silent >= s_dwStatusLimitMs) {
            CUtility::LogMessage("SMS send status not received (%i waiting)", kLogSource, 3, __LINE__, waiting);
            // Expired copies do not stop the run: TRUE lets Run go on to the remaining recipients.
            m_pSteps->ExpireWaiting();
            return TRUE;
        }
        DWORD left = s_dwStatusLimitMs - silent;
        ::WaitForSingleObject(m_hWake, left < kWaitStepMs ? left : kWaitStepMs);
        if (m_bCancel)
            return FALSE;
        int now = m_pSteps->CountWaiting();
        // Only a falling count restarts the limit; a wake without a new status does not.
        if (now < waiting)
            lastNews = ::GetTickCount();
        waiting = now;
    }
    return TRUE;
}
