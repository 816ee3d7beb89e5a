// Shared pieces of the class library's window tests: the test program's
// application object, a "user" thread that drives a dialog while the test
// thread runs it, and small readers of another thread's windows.
#pragma once

#include <afxwin.h>

#include <functional>
#include <string>
#include <thread>

#include "UiTest.h"

// The caption of the test program's message boxes (its application name).
extern const char kTestAppName[];

// Runs the steps of a test user on a thread of its own while the test's
// thread runs the dialog; the steps end the dialog if they leave it open,
// so a failing test never hangs the run. Joined when the object goes.
class UserThread {
public:
    UserThread(const char* caption, std::function<void(HWND)> steps);
    ~UserThread();

    // The dialog the steps found, or NULL when it never showed.
    HWND Found() const { return m_found; }

private:
    std::thread m_thread;
    HWND m_found = NULL;
};

// The window that has the keyboard focus in the thread that owns hWnd.
HWND FocusOf(HWND hWnd);

// Posts a click at the point of a control's client area, as the mouse
// does, and gives the window's thread a moment to take it.
void ClickAt(HWND hWnd, int x, int y);

using uitest::Photograph;
