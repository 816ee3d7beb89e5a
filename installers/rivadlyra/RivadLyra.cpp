// The exports of RivadLyra.dll: each builds the system's world and hands the
// call to the flows, or does the one window step it names.
#include "RivadLyra.h"

#include "LyraInstaller.h"
#include "LyraRules.h"
#include "LyraSystem.h"
#include "res/resource.h"

using namespace lyra;

namespace {

// Set once in DllMain and read by the exports, so that DialogBoxParamA looks for its template in
// this DLL and not in the program that loaded it.
HINSTANCE g_module;

// Called when dialog 129 opens: centred by its style, kept on the screen
// and brought in front of the setup program's windows.
INT_PTR CALLBACK InsertCardProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: {
        RECT r, work;
        GetWindowRect(dlg, &r);
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        int x = r.left < work.left ? work.left : r.left;
        int y = r.top < work.top ? work.top : r.top;
        // The right and bottom edges are tested after the left and top. With a work area 1024
        // wide, a dialog 300 wide at x 900 would end at 1200, so x becomes 724.
        if (x + (r.right - r.left) > work.right) x = work.right - (r.right - r.left);
        if (y + (r.bottom - r.top) > work.bottom) y = work.bottom - (r.bottom - r.top);
        SetWindowPos(dlg, HWND_TOP, x, y, 0, 0, SWP_NOSIZE);
        SetForegroundWindow(dlg);
        // TRUE leaves it to the dialog manager to give the first control the focus.
        return TRUE;
    }
    case WM_COMMAND:
        // Esc reaches a dialog as IDCANCEL, so it is taken here along with the OK button.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dlg, LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

void SendToDemoShield(const char* className, UINT msg, WPARAM wParam) {
    // The front window carries the title; the backdrop is found by class.
    HWND wnd = FindWindowA(className, lstrcmpA(className, "WinSupClass") == 0 ? "DemoShield" : NULL);
    // SendMessageA returns only once the window has handled the message, so the order of the calls
    // is the order in which the windows act. A window that is not found is passed over.
    if (wnd) SendMessageA(wnd, msg, wParam, 0);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = module;
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}

extern "C" {

int __stdcall InstallAPIGetOsType(void) {
    OSVERSIONINFOA info;
    ZeroMemory(&info, sizeof info);
    // GetVersionExA learns from this size which structure it was given, and fails when it is not
    // set.
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info)) return OsUnknown;
    return OsTypeFromVersion(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion);
}

int __stdcall Install(int osType, const char* sourceDir) {
    if (!IsNtInstallType(osType)) return kResultNotHere;
    if (!sourceDir) return kResultInfMissing;
    // The installer works through system, so system is declared first and destroyed last.
    CLyraSystem system(g_module);
    CLyraInstaller installer(system, system.Paths(), osType);
    return installer.Install(sourceDir);
}

int __stdcall InstallInfFile(const char* infPath) {
    if (!infPath) return kResultInfMissing;
    return CopyOemInf(infPath);
}

int __stdcall Uninstall(int osType) {
    if (!IsNtInstallType(osType)) return kResultNotHere;
    CLyraSystem system(g_module);
    CLyraInstaller installer(system, system.Paths(), osType);
    return installer.Uninstall();
}

int __stdcall InsertCardDlg(void) {
    DialogBoxParamA(g_module, MAKEINTRESOURCEA(IDD_LYRA_INSERT_CARD), NULL, InsertCardProc, 0);
    return 0;
}

int __stdcall LaunchKelvarin(void) {
    CLyraSystem system(g_module);
    return system.LaunchKelvarin();
}

int __stdcall CloseKelvarin(void) {
    CLyraSystem system(g_module);
    return system.CloseKelvarin();
}

int __stdcall MinimizeDemoShield(void) {
    SendToDemoShield("WinSupClass", WM_SYSCOMMAND, SC_MINIMIZE);
    SendToDemoShield("WinSupBackClass", WM_SYSCOMMAND, SC_MINIMIZE);
    return 0;
}

int __stdcall RestoreDemoShield(void) {
    // The backdrop goes first, the reverse of minimising, so that the front window is restored
    // last and ends up above it.
    SendToDemoShield("WinSupBackClass", WM_SYSCOMMAND, SC_RESTORE);
    SendToDemoShield("WinSupClass", WM_SYSCOMMAND, SC_RESTORE);
    return 0;
}

int __stdcall CloseDemoShield(void) {
    SendToDemoShield("WinSupClass", WM_CLOSE, 0);
    SendToDemoShield("WinSupBackClass", WM_CLOSE, 0);
    return 0;
}

int __stdcall RemoveNetworkAdapter(const char* descriptionPrefix) {
    if (!descriptionPrefix) return kResultNotHere;
    CLyraSystem system(g_module);
    return system.RemoveDevice(descriptionPrefix);
}

int __stdcall IsNetworkAdapterPresent(const char* descriptionPrefix) {
    if (!descriptionPrefix) return 0;
    CLyraSystem system(g_module);
    std::vector<std::string> adapters;
    // A list that cannot be read counts as no adapter present.
    if (!system.ListAdapters(&adapters)) return 0;
    for (const std::string& d : adapters) {
        // The length includes the terminating zero that c_str() supplies.
        if (DescriptionBeginsWith(d.c_str(), d.size() + 1, descriptionPrefix)) return 1;
    }
    return 0;
}

}  // extern "C"
