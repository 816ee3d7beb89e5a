// Start-up and shut-down of ZJKetrel: one running copy, the main dialog run
// modally, the remote-access library bound from the program's own folder.
#include <windows.h>

#include "VyxUtility.h"
#include "resource.h"

#define UM_SHOW_INSTANCE (WM_USER + 70)

// Each \xB2 is the byte 0xB2 of the ANSI code page; other programs of the
// suite look for this exact name.
static const char kInstanceMutex[] = "Linkora Vesta Ketrel -\xB2OneInstanceOnly\xB2";
static const char kAppTitle[] = "ZJ Vesta GPS Ketrel";

static INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowTextA(dialog, kAppTitle);
        return TRUE;
    case UM_SHOW_INSTANCE:
        ShowWindow(dialog, SW_RESTORE);
        SetForegroundWindow(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

static HMODULE LoadOwnLibrary(const char* name)
{
    CString path = GetExeDirectory();
    if (path.IsEmpty())
        return nullptr;
    char full[MAX_PATH];
    if (lstrlenA(path) + lstrlenA(name) >= MAX_PATH)
        return nullptr;
    lstrcpyA(full, path);
    lstrcatA(full, name);
    return LoadLibraryA(full);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    HANDLE mutex = CreateMutexA(nullptr, TRUE, kInstanceMutex);
    bool otherCopyRuns = GetLastError() == ERROR_ALREADY_EXISTS;
    if (mutex)
        ReleaseMutex(mutex);

    HMODULE ymr = LoadOwnLibrary("VyxYmr.dll");
    if (!ymr) {
        char text[256], caption[128];
        LoadStringA(instance, IDS_COMPONENTS_MISSING, text, sizeof text);
        LoadStringA(instance, IDS_UNABLE_TO_LAUNCH, caption, sizeof caption);
        MessageBoxA(nullptr, text, caption, MB_OK);
        return 1;
    }

    if (otherCopyRuns) {
        if (HWND first = FindWindowA(nullptr, kAppTitle))
            PostMessageA(first, UM_SHOW_INSTANCE, 0, 0);
        FreeLibrary(ymr);
        return 0;
    }

    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_KETREL_DIALOG), nullptr, MainDialogProc, 0);
    FreeLibrary(ymr);
    return 0;
}
