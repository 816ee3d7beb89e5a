// The recording host of the connection manager's tests.
#include "FakeConnHost.h"

#include "session/ConnMgrMessages.h"

namespace {
// Keeps what the connection manager tells its host as texts and numbers a test can compare, and
// answers its questions from fields the test sets beforehand. A hidden window stands for the
// status display: DisplayProc counts the state changes that a message loop dispatches to it, and
// TakeStateChanges adds those still in the queue. The window finds its host through its user data,
// while the static control's own procedure is kept once for all hosts.
WNDPROC s_pfnStaticProc = NULL;

// State changes that a message loop of the code under test dispatched
// still count: they reached the display.
LRESULT CALLBACK DisplayProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_STATECHANGED) {
        if (auto* pHost = (CFakeConnHost*)GetWindowLongPtrA(hWnd, GWLP_USERDATA))
            pHost->stateChangesDispatched++;
        return 0;
    }
    return CallWindowProcA(s_pfnStaticProc, hWnd, message, wParam, lParam);
}
}  // namespace

CFakeConnHost::CFakeConnHost()
{
    display = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 0, 0, NULL, NULL, NULL, NULL);
    // Stored before the procedure is swapped, so that DisplayProc finds its host from its first
    // message on.
    SetWindowLongPtrA(display, GWLP_USERDATA, (LONG_PTR)this);
    s_pfnStaticProc = (WNDPROC)SetWindowLongPtrA(display, GWLP_WNDPROC, (LONG_PTR)DisplayProc);
}

CFakeConnHost::~CFakeConnHost()
{
    // The window goes while the object still exists, since its user data points here.
    DestroyWindow(display);
}

void CFakeConnHost::ShowTimedMessage(LPCSTR lpszText, int nMode, DWORD dwDuration)
{
    timedTexts.push_back(std::string(lpszText) + "|" + std::to_string(nMode) + "|" + std::to_string(dwDuration));
}

void CFakeConnHost::ShowLargeMessage(LPCSTR lpszText, int nMode, DWORD dwDuration)
{
    ShowTimedMessage(lpszText, nMode, dwDuration);
    // The last entry is the one just added: "Hi" with mode 1 and 500 ms becomes "Hi|1|500|large".
    timedTexts.back() += "|large";
}

void CFakeConnHost::UpdateDataPane(int nButton, BOOL bEnable, BOOL bFlag)
{
    paneStates.push_back({nButton, bEnable, bFlag});
}

void CFakeConnHost::SetCompressionActive(BOOL bActive, int nKind, LPCSTR lpszEntry)
{
    compression.push_back(std::to_string(bActive) + "|" + std::to_string(nKind) + "|" + lpszEntry);
}

void CFakeConnHost::ShowCallMessage(LPCSTR lpszText, BYTE bBringForward, int nPaneMode)
{
    callMessages.push_back(std::string(lpszText) + "|" + std::to_string(bBringForward) + "|" +
                           std::to_string(nPaneMode));
    // Runs after the record is made, so the callback already finds this message in the list.
    if (onBox)
        onBox();
}

void CFakeConnHost::DisplayMIPError()
{
    mipErrors++;
    if (onBox)
        onBox();
}

void CFakeConnHost::ShowMessageBox(LPCSTR lpszText)
{
    boxes.push_back(lpszText);
    if (onBox)
        onBox();
}

BOOL CFakeConnHost::ConfirmWarning(UINT nCaptionId, UINT nHeadingId, LPCSTR lpszText, int* pnShowPref)
{
    warnings.push_back(std::to_string(nCaptionId) + "|" + std::to_string(nHeadingId) + "|" + lpszText + "|" +
                       (pnShowPref ? "pref" : "-"));
    if (onBox)
        onBox();
    // Read after onBox has run, so the callback can still choose the answer.
    return warningAnswer;
}

BOOL CFakeConnHost::AskDunPassword(LPCSTR lpszPrompt, LPCSTR lpszUserName, CString& strPassword, BOOL& bSave)
{
    passwordPrompts.push_back(std::string(lpszPrompt) + "|" + lpszUserName);
    if (onBox)
        onBox();
    strPassword = typedPassword.c_str();
    bSave = savePassword;
    return passwordAnswer;
}

int CFakeConnHost::ShowMessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    boxes.push_back(std::string(lpszCaption) + "|" + lpszText + "|" + std::to_string(nType));
    return boxAnswer;
}

void CFakeConnHost::PostConnectError(LPCSTR lpszText, UINT nIconFlags)
{
    connectErrors.push_back(std::string(lpszText) + "|" + std::to_string(nIconFlags));
}

int CFakeConnHost::TakeStateChanges()
{
    int count = stateChangesDispatched;
    stateChangesDispatched = 0;
    MSG msg;
    // Removed messages are not dispatched, so none is counted twice: one dispatched and two queued
    // give 3, and a second call gives 0.
    while (PeekMessageA(&msg, display, UM_STATECHANGED, UM_STATECHANGED, PM_REMOVE))
        count++;
    return count;
}
