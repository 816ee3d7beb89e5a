// Helpers for tests that drive real windows: find them, read and click their
// controls, start and stop programs, and photograph the screen. Screens are
// artefacts for people to look at; tests only check that they are not blank.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace uitest {

// A top-level window whose caption (or, with byClass, class name) matches
// exactly, polled until timeoutMs runs out; nullptr when none showed up.
HWND WaitForWindow(const char* caption, DWORD timeoutMs = 5000, bool byClass = false);

// A visible top-level window of this process with the caption (and the
// class, when given), other than skip, polled until the time runs out.
// Reading a caption sends the window a message, so the thread that owns it
// must be answering (a modal loop, or BoxWatcher::Wait). Other test
// programs may show windows with the same caption meanwhile.
HWND WaitForOwnWindow(const char* caption, const char* className = nullptr, HWND skip = nullptr,
                      DWORD timeoutMs = 10000);

// Waits until the window is gone; false when it is still there at the end.
bool WaitForWindowGone(HWND window, DWORD timeoutMs = 5000);

// Answers this thread's messages until done() holds or the time runs out;
// what done() said last. For waits on a state no event announces.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// Waits until the thread that owns the window has handled the messages
// posted to it before the call (a click, a command) and is back at its
// messages; false when the time runs out or the thread ends first. On this
// thread's own window it handles them itself. A handler that opens a modal
// box counts as back once the box's loop takes messages. For a window of
// another program only what was sent to it can be waited for.
bool WaitForIdle(HWND window, DWORD timeoutMs = 5000);

// The texts of a dialog's static controls, joined by '|', icons left out.
std::string StaticTexts(HWND dialog);

// The text a tool tip of this thread shows for the tool (owner window and
// tool id); empty when no tool tip knows the tool.
std::string ToolTipText(HWND owner, UINT_PTR toolId = 1);

HWND FindChild(HWND parent, int controlId);
std::string GetText(HWND window);

// Clicks a button the way a user does (BM_CLICK); false when no such control.
bool ClickButton(HWND parent, int controlId);
void SendCommand(HWND window, int commandId);
void PostClose(HWND window);

// A started program: its process and how it ended.
struct Process {
    PROCESS_INFORMATION info{};
    // Starts the command line; the program given runs in place of the
    // command line's first word, in the current folder given.
    bool Start(const std::string& commandLine, const std::string& program = "",
               const std::string& currentFolder = "");
    // Waits for the end; false on time-out. exitCode is then the process's.
    bool Wait(DWORD timeoutMs, DWORD* exitCode = nullptr);
    void Kill();
    ~Process();
};

// The folder of the running test program, with its trailing back-slash:
// its own working folder, where what it writes belongs.
std::string ProgramFolder();

// The suite's program folder, as an installation lays it out (the program,
// its libraries, res\), with its trailing back-slash. Tests copy from it;
// they never write into it.
std::string SuiteFolder();

// Photographs the virtual screen, or one window when given, into
// <screens>/<name>.png and answers the file's Windows path ("" on failure).
std::string Screenshot(const char* name, HWND window = nullptr);

// True when the PNG exists and its pixels are not all one colour.
bool IsPictureNotBlank(const std::string& path);

// Photographs one window and checks the picture shows something.
bool Photograph(const char* name, HWND window);

// Whole files, read shared with a writer that still holds them (the log).
bool ReadWholeFile(const std::string& path, std::string& data);
bool WriteWholeFile(const std::string& path, const std::string& data);
bool FileExists(const std::string& path);

}  // namespace uitest

namespace uitest {

// Links COM<number> of the Wine prefix to a Linux path (a pseudo-terminal or
// a link to one), as the modem's installation and tools/modem.sh do; true
// once the port opens. Unlinking takes the name away again.
bool LinkComPort(int number, const std::string& unixTarget, DWORD timeoutMs = 10000);
void UnlinkComPort(int number);

}  // namespace uitest

namespace uitest {

// Starts a Linux reader on a pseudo-terminal linked at <link> (Linux path)
// that appends what it receives to <out>; it ends once the link is removed.
// True once the link is there (Linux path).
bool StartPtyReader(const std::string& link, const std::string& out, DWORD timeoutMs = 10000);

}  // namespace uitest
