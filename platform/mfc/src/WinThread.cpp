// Threads: the worker threads AfxBeginThread starts, and the message pump
// every loop of a thread shares (the application's Run and each modal loop),
// which hands each message to PreTranslateMessage up the window's parents
// before dispatching it.
#include <afxwin.h>

#include <process.h>

#include "HandleMap.h"
#include "WindowState.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread()
    : m_pMainWnd(NULL),
      m_pActiveWnd(NULL),
      m_bAutoDelete(TRUE),
      m_hThread(NULL),
      m_nThreadID(0),
      m_msgCur{},
      m_pfnThreadProc(NULL),
      m_pThreadParams(NULL),
      m_msgLastMouseMove{}
{
}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread()
{
    m_pfnThreadProc = pfnThreadProc;
    m_pThreadParams = pParam;
}

CWinThread::~CWinThread()
{
    if (m_hThread != NULL)
        ::CloseHandle(m_hThread);
    AFX_WINDOW_THREAD_STATE& state = AfxWindowThreadState();
    if (state.pThread == this)
        state.pThread = NULL;
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

unsigned __stdcall AfxThreadEntry_(void* pParam)
{
    CWinThread* pThread = (CWinThread*)pParam;
    AfxWindowThreadState().pThread = pThread;
    UINT nResult = 0;
    try {
        if (pThread->m_pfnThreadProc != NULL) {
            nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
        } else if (pThread->InitInstance()) {
            nResult = (UINT)pThread->Run();
        } else {
            nResult = (UINT)pThread->ExitInstance();
        }
    } catch (CException* e) {
        // A thread's exception must not take the process down with it.
        e->Delete();
        nResult = (UINT)-1;
    } catch (...) {
        nResult = (UINT)-1;
    }
    AfxEndThread(nResult);
    return nResult;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    unsigned nThreadID = 0;
    uintptr_t hThread = _beginthreadex(lpSecurityAttrs, nStackSize, AfxThreadEntry_, this,
                                       dwCreateFlags | CREATE_SUSPENDED, &nThreadID);
    if (hThread == 0)
        return FALSE;
    m_hThread = (HANDLE)hThread;
    m_nThreadID = nThreadID;
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    return TRUE;
}

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        pThread->Delete();
        return NULL;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    return pThread;
}

void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    AFX_WINDOW_THREAD_STATE& state = AfxWindowThreadState();
    CWinThread* pThread = state.pThread;
    AfxReleaseThreadTemps();
    if (pThread != NULL) {
        state.pThread = NULL;
        if (bDelete)
            pThread->Delete();
    }
    _endthreadex(nExitCode);
}

CWinThread* AFXAPI AfxGetThread()
{
    return AfxWindowThreadState().pThread;
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pActiveWnd != NULL ? m_pActiveWnd : m_pMainWnd;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return (int)m_msgCur.wParam;
}

// Paints, the caret's blink and timer ticks change nothing that idle work
// (command states) looks at: a timer's handler updates what it shows
// itself, and the temporary objects it made (one per handle) go at the next
// idle round. Input, commands and posted notifications call for one.
static BOOL IsMessageOfNoConsequence(UINT message)
{
    return message == WM_PAINT || message == 0x0118 || message == WM_TIMER;
}

BOOL AfxIsIdleMessage(MSG* pMsg)
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->IsIdleMessage(pMsg);
    return !IsMessageOfNoConsequence(pMsg->message);
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    // Mouse moves that go nowhere change nothing either.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (m_msgLastMouseMove.message == pMsg->message && m_msgLastMouseMove.pt.x == pMsg->pt.x &&
            m_msgLastMouseMove.pt.y == pMsg->pt.y)
            return FALSE;
        m_msgLastMouseMove = *pMsg;
        return TRUE;
    }
    return !IsMessageOfNoConsequence(pMsg->message);
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    // One round of idle work: the temporaries of this thread's outermost
    // loop go; nothing else needs more rounds.
    if (lCount <= 0)
        AfxDeleteTempObjects(AfxMessageLoopDepth());
    return FALSE;
}

BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg)
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->PreTranslateMessage(pMsg);
    if (pMsg->hwnd == NULL)
        return FALSE;
    return CWnd::WalkPreTranslateTree(NULL, pMsg);
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == NULL)
        return FALSE;
    CWnd* pMainWnd = AfxGetMainWnd();
    return CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg);
}

BOOL AFXAPI AfxPumpMessage()
{
    // The modal loops' pump: the message stays in this thread's state, so
    // the application's m_msgCur keeps what its own loop saw (its exit code).
    MSG& msg = AfxWindowThreadState().msgCur;
    if (!::GetMessageA(&msg, NULL, 0, 0))
        return FALSE;
    MSG copy = msg;
    if (copy.message != WM_KICKIDLE && !AfxPreTranslateMessage(&copy)) {
        ::TranslateMessage(&copy);
        ::DispatchMessageA(&copy);
    }
    return TRUE;
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessageA(&m_msgCur, NULL, 0, 0))
        return FALSE;
    // A copy: handlers may pump further messages into m_msgCur.
    MSG msg = m_msgCur;
    if (msg.message != WM_KICKIDLE && !AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

void AFXAPI AfxPostQuitMessage(int nExitCode)
{
    ::PostQuitMessage(nExitCode);
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    AfxEnterMessageLoop();
    for (;;) {
        // The queue is looked at only when idle work is due; otherwise the
        // loop waits for the next message at once.
        while (bIdle && !::PeekMessageA(&m_msgCur, NULL, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        if (!PumpMessage()) {
            AfxLeaveMessageLoop();
            return ExitInstance();
        }
        if (IsIdleMessage(&m_msgCur)) {
            bIdle = TRUE;
            lIdleCount = 0;
        }
    }
}
