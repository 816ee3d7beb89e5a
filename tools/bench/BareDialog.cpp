// The yardstick of the start-up benchmark: the least a Win32 program with a
// dialog for its main window does, built with the suite's toolchain. It
// shows its dialog and ends when the dialog is closed. With "--tick" it also
// runs a 500 ms timer that does nothing, under the title "Bare Dialog
// Ticking": the idle benchmark's measure of what a heartbeat alone costs.
#include <windows.h>

#include "BareDialog.h"

namespace {

const UINT_PTR kTick = 1;

INT_PTR CALLBACK DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        if (lParam) {
            SetWindowTextA(hDlg, "Bare Dialog Ticking");
            SetTimer(hDlg, kTick, 500, NULL);
        }
        return TRUE;
    case WM_TIMER:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(hDlg, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int)
{
    LPARAM tick = lstrcmpA(lpCmdLine, "--tick") == 0;
    DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_BARE_DIALOG), NULL, DialogProc, tick);
    return 0;
}
