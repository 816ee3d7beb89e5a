// Helpers of the main window's tests.
#include "MainWndTestEnv.h"

#include "app/AppData.h"

namespace mainwndtest {

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    return true;
}

RecordingParent::RecordingParent(int width, int height)
{
    // Shown without taking the focus, which window tests of other
    // programs may need.
    if (CreateEx(WS_EX_TOOLWINDOW, NULL, "Skin test parent", WS_POPUP, 40, 40, width, height, NULL, NULL))
        SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

RecordingParent::~RecordingParent()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

LRESULT RecordingParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message >= kFirstReport && message <= kLastReport) || message == WM_COMMAND)
        m_received.emplace_back(message, wParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

std::vector<std::string> Texts(const StatusScreen& screen)
{
    std::vector<std::string> texts;
    for (const StatusDrawItem& item : screen.items)
        texts.push_back((LPCSTR)item.text);
    return texts;
}

COLORREF PixelOf(CWnd* pWnd, int x, int y)
{
    pWnd->UpdateWindow();
    HDC hdc = ::GetDC(pWnd->GetSafeHwnd());
    COLORREF colour = ::GetPixel(hdc, x, y);
    ::ReleaseDC(pWnd->GetSafeHwnd(), hdc);
    return colour;
}

AppDataScope::AppDataScope()
{
    g_pAppData = new CAppData;
}

AppDataScope::~AppDataScope()
{
    delete g_pAppData;
    g_pAppData = NULL;
}

}  // namespace mainwndtest
