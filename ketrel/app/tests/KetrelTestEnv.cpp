// Shared helpers of the foundation's tests; see KetrelTestEnv.h.
#include "KetrelTestEnv.h"

#include <stdio.h>

namespace ketreltest {

namespace {

const char kGlobalKey[] = "Software\\Corvane Inc\\ZJ Vesta\\Generic\\Ketrel\\Global";

struct OwnWindow {
    const char* caption;
    const char* className;
    HWND skip;
    HWND found;
};

BOOL CALLBACK MatchOwnWindow(HWND window, LPARAM param)
{
    auto* request = reinterpret_cast<OwnWindow*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || window == request->skip || !IsWindowVisible(window))
        return TRUE;
    char className[64];
    GetClassNameA(window, className, sizeof className);
    if (request->className && lstrcmpA(className, request->className) != 0)
        return TRUE;
    // Reading the caption sends the window a message: its thread must
    // be pumping, as a modal loop or BoxWatcher::Wait does.
    char caption[256];
    GetWindowTextA(window, caption, sizeof caption);
    if (lstrcmpA(caption, request->caption) != 0)
        return TRUE;
    request->found = window;
    return FALSE;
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

}  // namespace

std::string ProgramFolder()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.rfind('\\') + 1);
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

std::string SourceFile(const char* name)
{
    // Z: is the Linux root in every Wine prefix.
    std::string path = std::string("Z:") + KETREL_TEST_SOURCE_DIR + "/" + name;
    for (char& ch : path)
        if (ch == '/')
            ch = '\\';
    return path;
}

void SetLogSwitch(DWORD value)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kGlobalKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) ==
        ERROR_SUCCESS) {
        RegSetValueExA(key, "log", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
}

HWND WaitForOwnWindow(const char* caption, const char* className, HWND skip, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        OwnWindow request = {caption, className, skip, NULL};
        EnumWindows(MatchOwnWindow, reinterpret_cast<LPARAM>(&request));
        if (request.found || GetTickCount() - start >= timeoutMs)
            return request.found;
        Sleep(20);
    }
}

std::string StaticTexts(HWND dialog)
{
    std::string texts;
    EnumChildWindows(dialog, CollectStatic, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

BoxWatcher::BoxWatcher(const char* caption, int button, DWORD timeoutMs)
    : m_caption(caption), m_button(button), m_timeoutMs(timeoutMs), m_thread(&BoxWatcher::Run, this)
{
}

BoxWatcher::~BoxWatcher()
{
    Wait();
}

bool BoxWatcher::Wait()
{
    // The watcher reads captions of this thread's windows, which needs
    // this thread to answer.
    while (!m_done) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
    if (m_thread.joinable())
        m_thread.join();
    return m_found;
}

void BoxWatcher::Run()
{
    HWND box = WaitForOwnWindow(m_caption.c_str(), "#32770", NULL, m_timeoutMs);
    if (box) {
        m_box.caption = m_caption;
        m_box.text = StaticTexts(box);
        m_found = true;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(m_button, BN_CLICKED), 0);
    }
    m_done = true;
}

}  // namespace ketreltest
