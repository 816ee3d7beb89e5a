// What the foundation's tests share: the program folder and its files, the
// "log" switch in the registry, the application's registry key, and a
// watcher that answers the message box a call under test shows on the
// test's own thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace ketreltest {

// The folder of the running test program, with its trailing backslash;
// the program keeps its log and data files there.
std::string ProgramFolder();
bool ReadWholeFile(const std::string& path, std::string& data);
bool WriteWholeFile(const std::string& path, const std::string& data);
bool FileExists(const std::string& path);
// A file of this test's source folder (golden files).
std::string SourceFile(const char* name);

// The global preference "log" that the program reads at start-up.
void SetLogSwitch(DWORD value);

// Sets or clears the application's registry key, as start-up does; only
// in test programs whose application object is the test's own.
void SetAppRegistryKey(LPCSTR lpszKey);

// A visible top-level window of this process with the caption (and the
// class, when given), other than skip, polled until the time runs out.
// Other test programs may show windows with the same caption meanwhile.
HWND WaitForOwnWindow(const char* caption, const char* className = NULL, HWND skip = NULL,
                      DWORD timeoutMs = 10000);

// The texts of a dialog's static controls, joined by '|', icons left out.
std::string StaticTexts(HWND dialog);

// A message box as a watcher found it.
struct SeenBox {
    std::string caption;
    std::string text;
};

// Waits on a thread of its own for a message box with the caption, notes
// what it shows and presses the button (IDOK by default).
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
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

}  // namespace ketreltest
