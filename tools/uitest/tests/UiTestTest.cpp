// The kit's wait for a window's thread to be idle: a test posts a click and
// waits, so the wait must not return before what was posted ahead of it has
// been handled, even when the thread is still busy with something else and
// the handler is slow or asks the waiting thread something on the way.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <thread>

#include "UiTest.h"

namespace {

const UINT UM_HOLD = WM_APP + 1;  // keeps the thread busy while more is posted
const UINT UM_WORK = WM_APP + 2;  // the posted "click" the wait must cover
const UINT UM_ASK = WM_APP + 3;   // sent by the work to the waiting thread

const char kProbeClass[] = "UiTestIdleProbe";

struct Probe {
    HWND ask = nullptr;  // the waiting thread's window the work asks, if any
    std::atomic<bool> asked{false};
    std::atomic<bool> done{false};
};

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Probe* probe = reinterpret_cast<Probe*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case UM_HOLD:
        Sleep(300);
        return 0;
    case UM_WORK:
        Sleep(100);
        if (probe->ask)
            SendMessageA(probe->ask, UM_ASK, 0, 0);
        probe->done = true;
        return 0;
    case UM_ASK:
        probe->asked = true;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateProbe(Probe* probe)
{
    static ATOM registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ProbeProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kProbeClass;
        return RegisterClassA(&wc);
    }();
    if (!registered)
        return nullptr;
    HWND window = CreateWindowA(kProbeClass, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (window)
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(probe));
    return window;
}

// A thread with a probe window and a plain message loop, as a dialog's.
class ProbeThread {
public:
    explicit ProbeThread(Probe* probe)
        : m_ready(CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_ended(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        m_thread = std::thread([this, probe] {
            m_id = GetCurrentThreadId();
            m_window = CreateProbe(probe);
            SetEvent(m_ready);
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0)
                DispatchMessageA(&msg);
            if (m_window)
                DestroyWindow(m_window);
            SetEvent(m_ended);
        });
        WaitForSingleObject(m_ready, 10000);
    }
    // Work still running may be asking this thread something: it is
    // answered until the thread is done, so a failing wait ends the test
    // instead of hanging it.
    ~ProbeThread()
    {
        PostThreadMessageA(m_id, WM_QUIT, 0, 0);
        uitest::WaitUntil([this] { return WaitForSingleObject(m_ended, 0) == WAIT_OBJECT_0; }, 10000);
        m_thread.join();
        CloseHandle(m_ready);
        CloseHandle(m_ended);
    }
    HWND Window() const { return m_window; }

private:
    HANDLE m_ready;
    HANDLE m_ended;
    std::thread m_thread;
    DWORD m_id = 0;
    HWND m_window = nullptr;
};

}  // namespace

TEST(WaitForIdle, ReturnsOnlyOnceWhatWasPostedBeforeIsHandled)
{
    const struct {
        const char* name;
        bool ownThread;  // the window is the waiting thread's own
        bool asks;       // the posted work sends the waiting thread a message
    } rows[] = {
        {"another thread, busy when the work is posted", false, false},
        {"another thread whose work asks the waiting thread", false, true},
        {"the waiting thread's own window", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Probe probe;
        Probe asker;
        HWND ask = nullptr;
        if (row.asks) {
            ask = CreateProbe(&asker);
            ASSERT_NE(nullptr, ask);
            probe.ask = ask;
        }
        std::unique_ptr<ProbeThread> thread;
        HWND window;
        if (row.ownThread) {
            window = CreateProbe(&probe);
        } else {
            thread.reset(new ProbeThread(&probe));
            window = thread->Window();
        }
        ASSERT_NE(nullptr, window);

        PostMessageA(window, UM_HOLD, 0, 0);
        PostMessageA(window, UM_WORK, 0, 0);
        EXPECT_TRUE(uitest::WaitForIdle(window, 10000));
        EXPECT_TRUE(probe.done);
        EXPECT_EQ(row.asks, asker.asked.load());

        thread.reset();
        if (row.ownThread)
            DestroyWindow(window);
        if (ask)
            DestroyWindow(ask);
    }
}
