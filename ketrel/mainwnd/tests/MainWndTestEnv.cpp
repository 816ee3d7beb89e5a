// Helpers of the main window's tests.
#include "MainWndTestEnv.h"
#include "ProgramParts.h"

#include "app/AppData.h"
#include "session/DatERI.h"

namespace mainwndtest {

// Keeps windows alive while a test waits, observes what they send and paint, and builds the data
// they read. PumpUntil alternates its condition with Pump, so the calling thread's windows go on
// working during the wait. RecordingParent notes chosen messages as they pass through its window
// procedure, whether posted or sent. AppDataScope holds the global g_pAppData for the length of a
// test.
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
        // The unsigned difference stays right when the tick count wraps. The condition is tested
        // first, so one that already holds succeeds even with a timeout of 0.
        if (GetTickCount() - start > timeoutMs)
            return false;
        // Wakes on a new message or after 20 ms, so a condition changed by another thread is
        // noticed too.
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
    // Carries out a pending paint first; otherwise the pixel could be an old one.
    pWnd->UpdateWindow();
    HDC hdc = ::GetDC(pWnd->GetSafeHwnd());
    COLORREF colour = ::GetPixel(hdc, x, y);
    ::ReleaseDC(pWnd->GetSafeHwnd(), hdc);
    return colour;
}

// Header, three empty call prompts, the records (icon in the high nibble
// of the second byte, text in encoding 2), a pad byte to an even length
// and the check.
std::vector<BYTE> EriImage(const std::vector<EriRecord>& records)
{
    // The count sits above the two low bits: two records give 0x08. One byte holds at most 63.
    std::vector<BYTE> image = {0x01, 0x00, (BYTE)(records.size() << 2), 0x00};
    for (BYTE prompt = 1; prompt <= 3; prompt++)
        image.insert(image.end(), {0, (BYTE)(prompt << 4), 2, 0});
    for (const EriRecord& r : records) {
        image.insert(image.end(), {(BYTE)r.indicator, (BYTE)(r.icon << 4), 2, (BYTE)r.text.size()});
        image.insert(image.end(), r.text.begin(), r.text.end());
    }
    if (image.size() % 2)
        image.push_back(0);
    // The check covers the pad byte and is stored high byte first.
    WORD crc = CDatERI::Crc16(image.data(), (DWORD)image.size());
    image.push_back((BYTE)(crc >> 8));
    image.push_back((BYTE)crc);
    return image;
}

AppDataScope::AppDataScope()
{
    // Scopes must not nest: an inner one would overwrite the pointer and leave it NULL for the
    // outer.
    UseProgramParts();
    g_pAppData = new CAppData;
}

AppDataScope::~AppDataScope()
{
    delete g_pAppData;
    g_pAppData = NULL;
}

}  // namespace mainwndtest
