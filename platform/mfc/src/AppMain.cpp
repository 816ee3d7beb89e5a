// The entry point of a program written on the class library. It lives in
// the small static library mfcmain, which each Windows program on the
// library links after the C runtime's start-up library, so a program that
// still has a WinMain of its own keeps that one.
#include <afxwin.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
