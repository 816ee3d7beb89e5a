// Window helpers for tests. Screenshots are taken by ImageMagick's `import` on
// the X display that Wine draws to: Wine starts a Linux program as it starts a
// Windows one, so the picture shows exactly what a person would see.
#include "UiTest.h"

#include <commctrl.h>

#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace uitest {

namespace {

// What a wait looks for among the top-level windows.
struct FindRequest {
    const char* caption;
    const char* className;
    bool ownProcess;
    HWND skip;
    HWND found;
};

BOOL CALLBACK MatchTopWindow(HWND window, LPARAM param)
{
    auto* request = reinterpret_cast<FindRequest*>(param);
    if (window == request->skip || !IsWindowVisible(window))
        return TRUE;
    if (request->ownProcess) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != GetCurrentProcessId())
            return TRUE;
    }
    char buffer[256];
    if (request->className) {
        GetClassNameA(window, buffer, sizeof buffer);
        if (lstrcmpA(buffer, request->className) != 0)
            return TRUE;
    }
    if (request->caption) {
        GetWindowTextA(window, buffer, sizeof buffer);
        if (lstrcmpA(buffer, request->caption) != 0)
            return TRUE;
    }
    request->found = window;
    return FALSE;
}

HWND WaitForTopWindow(FindRequest request, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            request.found = nullptr;
            EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&request));
            found = request.found;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

BOOL CALLBACK CollectStatic(HWND child, LPARAM param)
{
    char className[32];
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") == 0) {
        char text[1024];
        GetWindowTextA(child, text, sizeof text);
        if (text[0]) {
            auto* out = reinterpret_cast<std::string*>(param);
            if (!out->empty())
                *out += '|';
            *out += text;
        }
    }
    return TRUE;
}

// A Linux path as Windows programs name it: Z: is the Linux root.
std::string WindowsOf(const std::string& unixPath)
{
    std::string windows = "Z:" + unixPath;
    for (char& ch : windows)
        if (ch == '/')
            ch = '\\';
    return windows;
}

// Lets this thread's own windows (a test may run the dialog it waits for on
// another thread of the same process) and Wine's services move on.
void Breathe()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    Sleep(20);
}

std::string ScreensFolder()
{
    const char* unixFolder = getenv("ZJ_SCREENS_DIR");
    return WindowsOf(unixFolder ? unixFolder : ZJ_SCREENS_DEFAULT);
}

// Runs a Linux shell command through Wine and waits for it. Wine starts a
// Linux program without a process handle to wait on, so the command leaves a
// marker file when it is done, and its output, if any, in another file.
// The Linux path of a Windows path: Z: is the Linux root in every prefix,
// and other drives are links inside the prefix that Linux reaches the same way.
std::string UnixOf(const std::string& windowsPath)
{
    std::string path = windowsPath;
    if (path.size() >= 2 && path[1] == ':') {
        if (toupper((unsigned char)path[0]) == 'Z') {
            path = path.substr(2);
        } else {
            const char* prefix = getenv("WINEPREFIX");
            path = std::string(prefix ? prefix : "") + "/dosdevices/" +
                   (char)tolower((unsigned char)path[0]) + ":" + path.substr(2);
        }
    }
    for (char& ch : path)
        if (ch == '\\')
            ch = '/';
    return path;
}

bool RunLinux(const std::string& command, std::string* output, DWORD timeoutMs = 20000)
{
    char folder[MAX_PATH], base[MAX_PATH];
    if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "zjx", 0, base))
        return false;
    std::string done = std::string(base) + ".done", out = std::string(base) + ".out";
    DeleteFileA(done.c_str());
    std::string line = "Z:\\bin\\sh -c \"" + command + " >'" + UnixOf(out) + "' 2>&1 && : >'" +
                       UnixOf(done) + "'\"";

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back(0);
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return false;
    // The handles Wine hands back for a Linux program are no handles of
    // ours: their numbers may already name another object of this process,
    // which closing them would close.

    DWORD start = GetTickCount();
    bool finished = false;
    while (!(finished = GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES) &&
           GetTickCount() - start < timeoutMs)
        Sleep(20);
    if (finished && output) {
        HANDLE file = CreateFileA(out.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        char chunk[512];
        DWORD got = 0;
        while (file != INVALID_HANDLE_VALUE && ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got)
            output->append(chunk, got);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    DeleteFileA(done.c_str());
    DeleteFileA(out.c_str());
    DeleteFileA(base);
    return finished;
}


}  // namespace

HWND WaitForWindow(const char* text, DWORD timeoutMs, bool byClass)
{
    return WaitForTopWindow({byClass ? nullptr : text, byClass ? text : nullptr, false, nullptr, nullptr},
                            timeoutMs);
}

HWND WaitForOwnWindow(const char* caption, const char* className, HWND skip, DWORD timeoutMs)
{
    return WaitForTopWindow({caption, className, true, skip, nullptr}, timeoutMs);
}

bool WaitForWindowGone(HWND window, DWORD timeoutMs)
{
    return WaitUntil([window] { return !IsWindow(window); }, timeoutMs);
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (done())
            return true;
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Breathe();
    }
}

namespace {

// A message sent across threads overtakes what was posted before it, so an
// answered WM_NULL says nothing of a click a test posted just before. The
// wait posts a mark of its own behind the click instead and learns from a
// hook on the window's thread when that thread takes the mark from its
// queue: everything posted before it has been taken and handled by then.
// Marks are numbered; a mark taken after its waiter gave up finds no entry.
std::mutex g_idleMarksLock;
std::map<LPARAM, HANDLE> g_idleMarks;
LPARAM g_nextIdleMark = 0;

UINT IdleMarkMessage()
{
    static const UINT message = RegisterWindowMessageA("ZJ uitest idle mark");
    return message;
}

// Runs on the window's thread whenever it takes a message from its queue.
// The mark becomes WM_NULL, so no message loop or window ever sees it.
LRESULT CALLBACK SeeIdleMark(int code, WPARAM removal, LPARAM lParam)
{
    MSG* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && removal == PM_REMOVE && msg->hwnd == nullptr && msg->message == IdleMarkMessage()) {
        {
            std::lock_guard<std::mutex> hold(g_idleMarksLock);
            auto found = g_idleMarks.find(msg->lParam);
            if (found != g_idleMarks.end())
                SetEvent(found->second);
        }
        msg->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, removal, lParam);
}

// Waits for the event while this thread answers what is sent to it (the
// window's thread may be asking it something), and, when the window is
// this thread's own, handles its posted messages as well.
bool WaitForMark(HANDLE seen, HANDLE thread, bool own, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    HANDLE handles[2] = {seen, thread};
    DWORD count = thread ? 2 : 1;
    for (;;) {
        MSG msg;
        if (own) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        } else {
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        DWORD spent = GetTickCount() - start;
        if (spent >= timeoutMs)
            return WaitForSingleObject(seen, 0) == WAIT_OBJECT_0;
        DWORD got = MsgWaitForMultipleObjects(count, handles, FALSE, timeoutMs - spent,
                                              own ? QS_ALLINPUT : QS_SENDMESSAGE);
        if (got == WAIT_OBJECT_0)
            return true;
        if (got != WAIT_OBJECT_0 + count)
            return false;  // the thread ended, or the time ran out
    }
}

}  // namespace

bool WaitForIdle(HWND window, DWORD timeoutMs)
{
    DWORD process = 0;
    DWORD threadId = GetWindowThreadProcessId(window, &process);
    if (threadId == 0)
        return false;
    if (process != GetCurrentProcessId()) {
        // A hook on another program's thread needs a library loaded there;
        // what was sent is all that can be waited for.
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
    }
    bool own = threadId == GetCurrentThreadId();
    HANDLE seen = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!seen)
        return false;
    HANDLE thread = own ? nullptr : OpenThread(SYNCHRONIZE, FALSE, threadId);
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, SeeIdleMark, nullptr, threadId);
    LPARAM mark;
    {
        std::lock_guard<std::mutex> hold(g_idleMarksLock);
        mark = ++g_nextIdleMark;
        g_idleMarks[mark] = seen;
    }
    bool idle = hook && (own || thread) && PostThreadMessageA(threadId, IdleMarkMessage(), 0, mark) &&
                WaitForMark(seen, thread, own, timeoutMs);
    if (hook)
        UnhookWindowsHookEx(hook);
    {
        std::lock_guard<std::mutex> hold(g_idleMarksLock);
        g_idleMarks.erase(mark);
    }
    if (thread)
        CloseHandle(thread);
    CloseHandle(seen);
    return idle;
}

std::string StaticTexts(HWND dialog)
{
    std::string texts;
    EnumChildWindows(dialog, CollectStatic, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

namespace {

struct ToolQuery {
    HWND owner;
    UINT_PTR id;
    std::string text;
};

BOOL CALLBACK AskToolTip(HWND window, LPARAM lParam)
{
    char className[32] = "";
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpiA(className, "tooltips_class32") != 0)
        return TRUE;
    ToolQuery* query = reinterpret_cast<ToolQuery*>(lParam);
    char buffer[256] = "";
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = query->owner;
    tool.uId = query->id;
    tool.lpszText = buffer;
    if (!SendMessageA(window, TTM_GETTOOLINFOA, 0, (LPARAM)&tool))
        return TRUE;
    tool.lpszText = buffer;
    SendMessageA(window, TTM_GETTEXTA, 0, (LPARAM)&tool);
    query->text = buffer;
    return FALSE;
}

}  // namespace

std::string ToolTipText(HWND owner, UINT_PTR toolId)
{
    ToolQuery query{owner, toolId, std::string()};
    EnumThreadWindows(GetCurrentThreadId(), AskToolTip, reinterpret_cast<LPARAM>(&query));
    return query.text;
}

HWND FindChild(HWND parent, int controlId)
{
    return GetDlgItem(parent, controlId);
}

std::string GetText(HWND window)
{
    // WM_GETTEXT works across processes, GetWindowText does not for controls.
    // The whole text, however long: a long edit field is compared whole.
    LRESULT wanted = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::vector<char> buffer((wanted > 0 ? (size_t)wanted : 0) + 1024);
    LRESULT length = SendMessageA(window, WM_GETTEXT, buffer.size(), (LPARAM)buffer.data());
    return std::string(buffer.data(), length > 0 ? (size_t)length : 0);
}

bool ClickButton(HWND parent, int controlId)
{
    HWND button = FindChild(parent, controlId);
    if (!button)
        return false;
    // Posted, so a click that opens a modal box does not block the test.
    PostMessageA(button, BM_CLICK, 0, 0);
    return true;
}

void SendCommand(HWND window, int commandId)
{
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

void PostClose(HWND window)
{
    PostMessageA(window, WM_CLOSE, 0, 0);
}

bool Process::Start(const std::string& commandLine, const std::string& program,
                    const std::string& currentFolder)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    return CreateProcessA(program.empty() ? nullptr : program.c_str(), line.data(), nullptr, nullptr,
                          FALSE, 0, nullptr, currentFolder.empty() ? nullptr : currentFolder.c_str(),
                          &startup, &info) != FALSE;
}

bool Process::Wait(DWORD timeoutMs, DWORD* exitCode)
{
    if (!info.hProcess || WaitForSingleObject(info.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return false;
    if (exitCode)
        GetExitCodeProcess(info.hProcess, exitCode);
    return true;
}

void Process::Kill()
{
    if (info.hProcess)
        TerminateProcess(info.hProcess, 99);
}

Process::~Process()
{
    if (info.hProcess) {
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
            Kill();
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
}

std::string ProgramFolder()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.rfind('\\') + 1);
}

std::string SuiteFolder()
{
    const char* unixFolder = getenv("ZJ_PROGRAM_DIR");
    return WindowsOf(unixFolder ? unixFolder : ZJ_PROGRAM_DEFAULT) + "\\";
}

std::string Screenshot(const char* name, HWND window)
{
    std::string file = ScreensFolder() + "\\" + name + ".png";
    std::string command = "import -window root ";
    if (window) {
        RECT rect;
        if (!GetWindowRect(window, &rect))
            return "";
        char crop[96];
        snprintf(crop, sizeof crop, "-crop %ldx%ld+%ld+%ld +repage ", rect.right - rect.left,
                 rect.bottom - rect.top, rect.left, rect.top);
        command += crop;
    }
    // Let the window finish painting before it is photographed.
    if (window)
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Breathe();
    command += "'" + UnixOf(file) + "'";
    return RunLinux(command, nullptr) ? file : "";
}

bool IsPictureNotBlank(const std::string& path)
{
    std::string colours;
    if (!RunLinux("identify -format %k '" + UnixOf(path) + "'", &colours))
        return false;
    return atoi(colours.c_str()) > 1;
}

bool Photograph(const char* name, HWND window)
{
    std::string picture = Screenshot(name, window);
    return !picture.empty() && IsPictureNotBlank(picture);
}

bool ReadWholeFile(const std::string& path, std::string& data)
{
    data.clear();
    // Shared as the log is, so a file the program still holds can be read.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char buffer[4096];
    DWORD got;
    while (ReadFile(file, buffer, sizeof buffer, &got, NULL) && got > 0)
        data.append(buffer, got);
    CloseHandle(file);
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& data)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = fwrite(data.data(), 1, data.size(), file) == data.size();
    return fclose(file) == 0 && ok;
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace uitest

namespace uitest {

bool LinkComPort(int number, const std::string& unixTarget, DWORD timeoutMs)
{
    const char* prefix = getenv("WINEPREFIX");
    if (!prefix)
        return false;
    std::string link = std::string(prefix) + "/dosdevices/com" + std::to_string(number);
    std::string output;
    if (!RunLinux("ln -sfn '" + unixTarget + "' '" + link + "'", &output))
        return false;
    std::string name = "\\\\.\\COM" + std::to_string(number);
    return WaitUntil(
        [&] {
            HANDLE port = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
            if (port == INVALID_HANDLE_VALUE)
                return false;
            CloseHandle(port);
            return true;
        },
        timeoutMs);
}

void UnlinkComPort(int number)
{
    const char* prefix = getenv("WINEPREFIX");
    if (!prefix)
        return;
    std::string output;
    RunLinux("rm -f '" + std::string(prefix) + "/dosdevices/com" + std::to_string(number) + "'", &output);
}

}  // namespace uitest

namespace uitest {

bool StartPtyReader(const std::string& link, const std::string& out, DWORD timeoutMs)
{
    const char* python = getenv("ZJ_PYTHON3");
    const char* script = getenv("ZJ_PTY_READER");
    if (!python || !script)
        return false;
    std::string output;
    if (!RunLinux(std::string("( '") + UnixOf(python) + "' '" + script + "' '" + link + "' '" + out +
                      "' </dev/null >/dev/null 2>&1 & )",
                  &output))
        return false;
    // Wine does not follow a link to a terminal for its attributes: ask Linux.
    return WaitUntil([&] { return RunLinux("test -L '" + link + "'", &output, 1000); }, timeoutMs);
}

}  // namespace uitest
