// The recorders; see PumpRecorders.h.
#include "PumpRecorders.h"

#include <algorithm>

#include "session/CallNotifMessages.h"
#include "session/CallNotifPoster.h"

namespace {

// Set while the program's static objects are initialised, which happens on its first thread; the
// tests are taken to run there too.
DWORD s_dwUiThread = GetCurrentThreadId();

// Where a library-thread call ran, for the journal.
const char* ThreadTag()
{
    // The tag has two values: any thread other than the first reads as "on lib", whoever created
    // it.
    return GetCurrentThreadId() == s_dwUiThread ? " on ui" : " on lib";
}

// Takes a byte offset, as the tests write them: offset 8 is word 2. It must be a multiple of 4, or
// the division rounds down to the word around it.
DWORD WordAt(const DWORD* pRecord, size_t nOffset)
{
    return pRecord[nOffset / 4];
}

}  // namespace

CJournal::CJournal()
{
    InitializeCriticalSection(&m_lock);
}

CJournal::~CJournal()
{
    DeleteCriticalSection(&m_lock);
}

// Called from the test's thread and from the library's, so each access to the lines is made under
// the lock.
void CJournal::Add(const std::string& line)
{
    EnterCriticalSection(&m_lock);
    m_lines.push_back(line);
    LeaveCriticalSection(&m_lock);
}

// Returns a copy, so callers can go through it while the other thread goes on adding.
std::vector<std::string> CJournal::Lines()
{
    EnterCriticalSection(&m_lock);
    std::vector<std::string> lines = m_lines;
    LeaveCriticalSection(&m_lock);
    return lines;
}

// Compares whole lines, not parts of them. It searches the copy from Lines, so the lock isn't held
// during the search.
bool CJournal::Has(const std::string& line)
{
    std::vector<std::string> lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void CJournal::Clear()
{
    EnterCriticalSection(&m_lock);
    m_lines.clear();
    LeaveCriticalSection(&m_lock);
}

// Commas stand between the words: 7, 8 and 0 give "7,8,0", and no words give an empty text.
std::string JoinWords(const DWORD* pWords, size_t nWords)
{
    std::string text;
    for (size_t i = 0; i < nWords; ++i)
        text += (i ? "," : "") + std::to_string(pWords[i]);
    return text;
}

// Each recorder registers the same class; from the second on this fails because the class exists,
// and the one already registered serves. The window belongs to the creating thread, which has to
// dispatch its messages.
CRecordingWindow::CRecordingWindow(CJournal& journal, const char* name) : m_journal(journal), m_name(name)
{
    static const char kClass[] = "ZjPumpTestRecorder";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
    m_hWnd = CreateWindowA(kClass, "", WS_POPUP, 0, 0, 0, 0, NULL, NULL, wc.hInstance, NULL);
    // Messages sent during creation come before this and find no object, so WndProc passes them to
    // the default handler. The window keeps the address, so the object must stay where it is.
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CRecordingWindow::~CRecordingWindow()
{
    DestroyWindow(m_hWnd);
}

LRESULT CALLBACK CRecordingWindow::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CRecordingWindow*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    // The limit keeps the system's own messages out of the journal.
    if (self && message >= WM_USER) {
        // The call notifications' texts are taken (and freed) as the
        // manager's window would.
        std::string w = std::to_string(wParam), l = std::to_string(lParam);
        // The caller messages carry their text in wParam and the PPP state carries it in lParam.
        // Taking it frees it, so this must happen once per message.
        if (message == UM_CNS_CALL_CALLER_ID || message == UM_CNS_CALL_EXTENDED_CALLER_ID)
            w = "'" + std::string(CCallNotifPoster::TakeText(wParam)) + "'";
        else if (message == UM_NDIS_PPP_STATE)
            l = "'" + std::string(CCallNotifPoster::TakeText(static_cast<UINT_PTR>(lParam))) + "'";
        self->m_journal.Add(self->m_name + " " + std::to_string(message) + " " + w + " " + l);
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

void CFakeConnMgr::OnModemCallNotification(const DWORD* pRecord)
{
    std::string line = "mgr.Call " + std::to_string(pRecord[0]) + " ";
    // In these two kinds the text starts at byte 8 and is read in place up to its terminating
    // zero. Other kinds show the words at 8 and 12 whatever they hold.
    if (pRecord[0] == 13 || pRecord[0] == 14)
        line += std::string("'") + (reinterpret_cast<const char*>(pRecord) + 8) + "'";
    else
        line += std::to_string(WordAt(pRecord, 8)) + " " + std::to_string(WordAt(pRecord, 12));
    // The line is added before onCall runs, so a test that sees it can't assume that onCall has
    // finished.
    m_journal.Add(line + ThreadTag());
    if (onCall)
        onCall(pRecord);
}

BOOL CFakeConnMgr::DataCall_Start(LPCSTR lpszEntry, LPCSTR lpszNumber, BYTE bUser, BYTE bForce)
{
    m_journal.Add(std::string("mgr.DataCall_Start ") + lpszEntry + " " + lpszNumber + " " + std::to_string(bUser) +
                  " " + std::to_string(bForce));
    return TRUE;
}

void CFakeConnMgr::Note(const char* what, int value)
{
    m_journal.Add(std::string("mgr.") + what + " " + std::to_string(value));
}

void CFakeMainWindow::SetIndicator(DWORD dwMask, BOOL bOn)
{
    Note("SetIndicator " + std::to_string(dwMask) + " " + std::to_string(bOn));
}

// Answers at once without showing a box, so no test stops at a dialog waiting for a click.
int CFakeMainWindow::ShowMessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    Note(std::string("ShowMessageBox '") + lpszText + "' '" + lpszCaption + "' " + std::to_string(nType));
    return IDOK;
}

void CFakeMainWindow::UpdateDataPane(int nButton, BOOL bEnable, BOOL bFlag)
{
    Note("UpdateDataPane " + std::to_string(nButton) + " " + std::to_string(bEnable) + " " +
         std::to_string(bFlag));
}

void CFakeMainWindow::ShowTimedMessage(LPCSTR lpszText, int nMode, DWORD dwDuration)
{
    Note(std::string("ShowTimedMessage '") + lpszText + "' " + std::to_string(nMode) + " " +
         std::to_string(dwDuration));
}

void CFakeViews::OnDebugText(LPCSTR lpszText, int nLength)
{
    // Journalled first, then the hook runs on the calling thread. A hook that waits therefore
    // holds the library's callback open, as the test of taking the views back needs.
    Note(std::string("OnDebugText '") + lpszText + "' " + std::to_string(nLength) + ThreadTag());
    if (onDebugText)
        onDebugText();
}

void CFakeViews::OnFwUpdateInfo(DWORD dwWord4, DWORD dwWord8)
{
    Note("OnFwUpdateInfo " + std::to_string(dwWord4) + " " + std::to_string(dwWord8) + ThreadTag());
}
