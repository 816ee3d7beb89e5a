// Plays the adapter manager ("kelvarin") or the setup's autorun front end
// ("demoshield") for the export tests: shows their windows and appends each
// close and minimise/restore command it gets to messages.txt in its folder.
// As "ostype <library>" it answers the library's OS type as its exit code,
// so that a test can give it a Windows version of its own.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

int g_windows = 0;

void Note(HWND wnd, const char* what) {
    char cls[64];
    GetClassNameA(wnd, cls, sizeof cls);
    FILE* f = fopen("messages.txt", "ab");
    if (!f) return;
    fprintf(f, "%s %s\n", cls, what);
    fclose(f);
}

LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MINIMIZE) Note(wnd, "minimize");
        if ((wParam & 0xFFF0) == SC_RESTORE) Note(wnd, "restore");
        break;
    case WM_CLOSE:
        Note(wnd, "close");
        DestroyWindow(wnd);
        return 0;
    case WM_DESTROY:
        if (--g_windows == 0) PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

void Show(const char* cls, const char* title) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = cls;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    RegisterClassA(&wc);
    HWND wnd = CreateWindowA(cls, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, NULL, NULL,
                             wc.hInstance, NULL);
    if (wnd) ++g_windows;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && strcmp(argv[1], "ostype") == 0) {
        HMODULE lib = LoadLibraryA(argv[2]);
        if (!lib) return 255;
        typedef int(__stdcall * OsTypeFn)(void);
        OsTypeFn osType = (OsTypeFn)(void*)GetProcAddress(lib, "InstallAPIGetOsType");
        return osType ? osType() : 254;
    }
    if (argc > 1 && strcmp(argv[1], "kelvarin") == 0) Show("KELVARIN_V2", "Corvane - Kelvarin");
    if (argc > 1 && strcmp(argv[1], "demoshield") == 0) {
        Show("WinSupBackClass", "");
        Show("WinSupClass", "DemoShield");
    }
    if (g_windows == 0) return 1;
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
