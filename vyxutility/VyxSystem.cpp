// Helpers of VyxUtility over the system: the program's folder, file tests,
// 3D colours, window classes, and the empty hooks other code calls.
#include "VyxUtility.h"
#include "VyxUtilityInternal.h"

#include <cstring>

// Small helpers over Win32 calls that keep no state between calls. VyxModulePath supplies the path
// from which GetExeDirectory cuts the folder, and VyxTimeUp compares a start tick kept by the
// caller with the present one. VyxNotify, VyxNope, VyxTrace and VyxAsk do nothing with their
// arguments.
CString VyxModulePath(HMODULE hModule)
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(hModule, path, MAX_PATH);
    // A result equal to the buffer size means the path was cut short, so it counts as a failure.
    if (length == 0 || length >= MAX_PATH)
        return CString();
    return CString(path, (int)length);
}

bool VyxTimeUp(int nSeconds, DWORD dwStart)
{
    // -1 means no limit. The unsigned difference stays right when the tick count wraps: from
    // 0xFFFFFF00 to 0x100 is 512 ms.
    return nSeconds != -1 && ::GetTickCount() - dwStart >= (DWORD)nSeconds * 1000;
}

CString GetExeDirectory()
{
    CString path = VyxModulePath(NULL);
    // Keeps the closing backslash; an empty path gives -1 + 1 = 0 characters.
    return path.Left(path.ReverseFind('\\') + 1);
}

bool VyxFileExists(LPCSTR lpszPath, DWORD dwAttributeMask)
{
    if (!lpszPath)
        return false;
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA(lpszPath, &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    bool exists = false;
    do {
        // One shared attribute bit is enough, and a zero mask accepts the first match. The path
        // may hold wildcards, hence the loop.
        if (!dwAttributeMask || (found.dwFileAttributes & dwAttributeMask)) {
            exists = true;
            break;
        }
    } while (FindNextFileA(hFind, &found));
    FindClose(hFind);
    return exists;
}

COLORREF RGB_Face()
{
    return GetSysColor(COLOR_BTNFACE);
}

COLORREF RGB_Shadow()
{
    return GetSysColor(COLOR_BTNSHADOW);
}

COLORREF RGB_Hilite()
{
    return GetSysColor(COLOR_BTNHIGHLIGHT);
}

COLORREF RGB_Frame()
{
    return GetSysColor(COLOR_WINDOWFRAME);
}

UINT VyxWndClassId(HWND hWnd)
{
    static const char* const kClassNames[] = {"Static", "Edit", "Button", "ComboBox",
                                              "Afx:400000:0", "GXWND"};
    if (!hWnd || !IsWindow(hWnd))
        return 0;
    char className[63];
    if (!GetClassNameA(hWnd, className, sizeof className))
        return 0;
    for (UINT i = 0; i < sizeof kClassNames / sizeof kClassNames[0]; i++)
        if (strcmp(className, kClassNames[i]) == 0)
            return i + 1;
    return 0;
}

bool VyxNotify()
{
    return false;
}

bool VyxNope(LPCSTR, int)
{
    return false;
}

void VyxTrace(char, char, int, LPCSTR, ...) {}

void VyxAsk(LPCSTR) {}

bool VyxBool(int n)
{
    return n != 0;
}
