// See BoxWatcher.h.
#include "BoxWatcher.h"

#include "UiTest.h"

namespace uitest {

BoxWatcher::BoxWatcher(const char* caption, int button, DWORD timeoutMs)
    : m_caption(caption),
      m_button(button),
      m_timeoutMs(timeoutMs),
      m_done(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_thread(&BoxWatcher::Run, this)
{
}

BoxWatcher::~BoxWatcher()
{
    Wait();
    CloseHandle(m_done);
}

bool BoxWatcher::Wait()
{
    // The watcher reads captions of this thread's windows, which needs this
    // thread to answer until the watcher is done.
    while (MsgWaitForMultipleObjects(1, &m_done, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    if (m_thread.joinable())
        m_thread.join();
    return m_found;
}

void BoxWatcher::Run()
{
    HWND box = WaitForOwnWindow(m_caption.c_str(), "#32770", nullptr, m_timeoutMs);
    if (box) {
        m_box.caption = m_caption;
        m_box.text = StaticTexts(box);
        m_found = true;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(m_button, BN_CLICKED), 0);
    }
    SetEvent(m_done);
}

}  // namespace uitest
