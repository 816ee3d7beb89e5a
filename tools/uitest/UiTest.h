// Helpers for tests that drive real windows: find them, read and click their
// controls, start and stop programs, and photograph the screen. Screens are
// artefacts for people to look at; tests only check that they are not blank.
#pragma once

#include <windows.h>

#include <string>

namespace uitest {

// A top-level window whose caption (or, with byClass, class name) matches
// exactly, polled until timeoutMs runs out; nullptr when none showed up.
HWND WaitForWindow(const char* caption, DWORD timeoutMs = 5000, bool byClass = false);

// Waits until the window is gone; false when it is still there at the end.
bool WaitForWindowGone(HWND window, DWORD timeoutMs = 5000);

HWND FindChild(HWND parent, int controlId);
std::string GetText(HWND window);

// Clicks a button the way a user does (BM_CLICK); false when no such control.
bool ClickButton(HWND parent, int controlId);
void SendCommand(HWND window, int commandId);
void PostClose(HWND window);

// A started program: its process and how it ended.
struct Process {
    PROCESS_INFORMATION info{};
    bool Start(const std::string& commandLine);
    // Waits for the end; false on time-out. exitCode is then the process's.
    bool Wait(DWORD timeoutMs, DWORD* exitCode = nullptr);
    void Kill();
    ~Process();
};

// The folder of the running test program, with its trailing back-slash.
std::string ProgramFolder();

// Photographs the virtual screen, or one window when given, into
// <screens>/<name>.png and answers the file's Windows path ("" on failure).
std::string Screenshot(const char* name, HWND window = nullptr);

// True when the PNG exists and its pixels are not all one colour.
bool IsPictureNotBlank(const std::string& path);

}  // namespace uitest
