// Shared pieces of the window tests. The program has an application object,
// as every program on the class library does, so message boxes carry its
// name and commands reach it.
#include "WinTestSupport.h"

#include "UiTest.h"

const char kTestAppName[] = "MfcWindowsTest";

static CWinApp theApp(kTestAppName);

UserThread::UserThread(const char* caption, std::function<void(HWND)> steps)
{
    std::string title = caption;
    m_thread = std::thread([this, title, steps] {
        HWND hWnd = uitest::WaitForWindow(title.c_str(), 10000);
        m_found = hWnd;
        if (hWnd != NULL)
            steps(hWnd);
        if (hWnd != NULL && IsWindow(hWnd) && IsWindowVisible(hWnd))
            PostMessageA(hWnd, WM_CLOSE, 0, 0);
    });
}

UserThread::~UserThread()
{
    m_thread.join();
}

HWND FocusOf(HWND hWnd)
{
    GUITHREADINFO info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(hWnd, NULL), &info))
        return NULL;
    return info.hwndFocus;
}

void ClickAt(HWND hWnd, int x, int y)
{
    PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    // Let the window's thread take both before the caller looks. Neither a
    // sent click (a handler may open a modal loop that this thread must end)
    // nor a recorder subclassing another thread's control was safe here.
    Sleep(200);
}
