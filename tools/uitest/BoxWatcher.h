// Answers a message box that the code under test shows, as a user would:
// a thread of its own waits for the box, notes what it says and presses a
// button, while the test's thread runs the call that shows it.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace uitest {

// A message box as a watcher found it.
struct SeenBox {
    std::string caption;
    std::string text;  // its static texts, as StaticTexts joins them
};

// Waits for a dialog-class window of this process with the caption and
// presses the button (IDOK by default).
class BoxWatcher {
public:
    explicit BoxWatcher(const char* caption, int button = IDOK, DWORD timeoutMs = 10000);
    ~BoxWatcher();
    // Waits for the watcher to finish, answering this thread's messages
    // meanwhile; true when a box was found.
    bool Wait();
    const SeenBox& Box() const { return m_box; }

private:
    void Run();
    std::string m_caption;
    int m_button;
    DWORD m_timeoutMs;
    SeenBox m_box;
    bool m_found = false;
    HANDLE m_done;
    std::thread m_thread;
};

}  // namespace uitest
