// The call test's handlers and its worker.
#include "DlgDialTest.h"

#include "ShuttingDown.h"
#include "Utility.h"

namespace {

// Plays the dial string the chosen number of times. OnStart copies the inputs and starts the
// worker, Run walks the string and posts progress and keys, and OnIteration and OnKey handle them
// on the window's thread, where m_pressKey is called. The thread handle and m_bRunning stay set
// after the last key, until OnStop has waited for the worker. m_bStop and the event m_hStop are
// set together: the flag ends the loops, the event cuts a pause short.
const DWORD kKeyPauseMs = 350;
const DWORD kCommaPauseMs = 1000;

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDialTest, CDialog)
    ON_BN_CLICKED(IDC_DT_START, OnStart)
    ON_BN_CLICKED(IDC_DT_STOP, OnStop)
    ON_MESSAGE(UM_DIAL_ITERATION, OnIteration)
    ON_MESSAGE(UM_DIAL_KEY, OnKey)
END_MESSAGE_MAP()

CDlgDialTest::CDlgDialTest(CWnd* pParent) : CDialog(IDD, pParent)
{
    // Manual reset: once set, the event ends each later pause too, until OnStart resets it.
    m_hStop = ::CreateEventA(NULL, TRUE, FALSE, NULL);
}

CDlgDialTest::~CDlgDialTest()
{
    // The window cannot close while the test runs; this is the last guard.
    m_bStop = true;
    if (m_hStop)
        ::SetEvent(m_hStop);
    // The worker uses this object's members, so it must have ended before they go. The event is
    // closed last because Pause waits on it.
    if (m_hThread) {
        ::WaitForSingleObject(m_hThread, INFINITE);
        ::CloseHandle(m_hThread);
    }
    if (m_hStop)
        ::CloseHandle(m_hStop);
}

BOOL CDlgDialTest::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

void CDlgDialTest::OnStart()
{
    if (m_bRunning)
        return;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DT_DIAL_STRING), FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DT_ITERATIONS), FALSE);
    m_bRunning = true;
    // Flag and event are both cleared before the thread starts; left set, either would end the new
    // test at once.
    m_bStop = false;
    ::ResetEvent(m_hStop);
    GetDlgItemText(IDC_DT_DIAL_STRING, m_strDialString);
    // Run compares with capital S and E only, so "s" and "e" work through this step.
    m_strDialString.MakeUpper();
    CString strIterations;
    GetDlgItemText(IDC_DT_ITERATIONS, strIterations);
    // Empty or non-numeric text gives 0, and Run then returns without pressing a key.
    m_nIterations = atoi(strIterations);
    if (!m_hThread)
        m_hThread = ::CreateThread(NULL, 0, DialTestThread, this, 0, NULL);
}

void CDlgDialTest::OnStop()
{
    if (m_hThread) {
        m_bStop = true;
        ::SetEvent(m_hStop);
        DWORD dwWait = 2 * CUtility::GetModemTimeout();
        // The timeout only sets the length of one wait; the loop goes on until the worker has
        // ended. The worker posts and never sends, so it cannot be held up by the window's thread
        // waiting here.
        while (::WaitForSingleObject(m_hThread, dwWait) == WAIT_TIMEOUT) {
        }
        ::CloseHandle(m_hThread);
        m_hThread = NULL;
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DT_DIAL_STRING), TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DT_ITERATIONS), TRUE);
    m_bRunning = false;
}

DWORD WINAPI CDlgDialTest::DialTestThread(LPVOID pParam)
{
    static_cast<CDlgDialTest*>(pParam)->Run();
    return 0;
}

bool CDlgDialTest::Pause(DWORD dwMs)
{
    return ::WaitForSingleObject(m_hStop, dwMs) == WAIT_TIMEOUT && !m_bStop;
}

// Reads only what the user cannot change while the test runs.
void CDlgDialTest::Run()
{
    HWND hWnd = m_hWnd;
    if (m_strDialString.IsEmpty() || m_nIterations < 1)
        return;
    // "1,S" posts key "1" and waits 350 ms, waits 1000 ms for the comma, then posts 13 and waits
    // 350 ms: 1700 ms a round. Progress is posted for each character, and a character without a
    // branch is skipped without a pause.
    for (int nIteration = 1; nIteration <= m_nIterations && !m_bStop; nIteration++) {
        for (int i = 0; i < m_strDialString.GetLength() && !m_bStop; i++) {
            ::PostMessageA(hWnd, UM_DIAL_ITERATION, (WPARAM)nIteration, 0);
            char ch = m_strDialString[i];
            if ((ch >= '0' && ch <= '9') || ch == '#' || ch == '*') {
                ::PostMessageA(hWnd, UM_DIAL_KEY, (WPARAM)(BYTE)ch, 0);
                Pause(kKeyPauseMs);
            } else if (ch == 'S') {
                ::PostMessageA(hWnd, UM_DIAL_KEY, 13, 0);
                Pause(kKeyPauseMs);
            } else if (ch == 'E') {
                ::PostMessageA(hWnd, UM_DIAL_KEY, 27, 0);
                Pause(kKeyPauseMs);
            } else if (ch == ',') {
                Pause(kCommaPauseMs);
            }
        }
    }
}

LRESULT CDlgDialTest::OnIteration(WPARAM wParam, LPARAM)
{
    CString text;
    text.Format("%i/%i", (int)wParam, m_nIterations);
    SetDlgItemText(IDC_DT_PROGRESS, text);
    return 0;
}

LRESULT CDlgDialTest::OnKey(WPARAM wParam, LPARAM)
{
    // Calling an empty std::function throws, so keys are dropped while no target is set.
    if (!m_pressKey)
        return 0;
    char ch = (char)wParam;
    // Send and End act on a whole press; the keypad's keys go down and up,
    // as a user presses them, or the pane would never send them.
    if (ch == 13 || ch == 27) {
        m_pressKey(ch, 0);
    } else {
        m_pressKey(ch, WM_KEYDOWN);
        m_pressKey(ch, WM_KEYUP);
    }
    return 0;
}

void CDlgDialTest::TryClose(int nResult)
{
    if (m_bRunning) {
        CString strTitle;
        GetWindowText(strTitle);
        ::MessageBoxA(m_hWnd, LoadText(IDS_DT_STOP_FIRST), strTitle, MB_OK);
        return;
    }
    EndDialog(nResult);
}

void CDlgDialTest::OnOK()
{
    TryClose(IDOK);
}

void CDlgDialTest::OnCancel()
{
    TryClose(IDCANCEL);
}
