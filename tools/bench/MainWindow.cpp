// Waits for a program's main window, found by its caption, and closes it as
// a user does, with a close message: tools/run.sh ends ZJKetrel this way, so
// that its shut-down steps run, and the start-up benchmark learns when each
// main window appeared.
//   MainWindow wait <caption> <timeout-ms>   prints "shown <time>" once shown
//   MainWindow close <caption> <timeout-ms>  the same, then posts WM_CLOSE
//   MainWindow ok <caption> <timeout-ms>     the same, then presses its OK
//                                            (a confirmation the close asks)
//   MainWindow cancel <caption> <timeout-ms> the same, then presses its Cancel
//                                            (a prompt the user turns down)
// <time> is Unix time in seconds (Wine's system time is the Unix clock with
// 100 ns steps). "waiting" is printed first, once the watch has begun. The
// exit code is 0 when the window was seen, 1 on time-out, 2 on bad arguments.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

HWND WaitShown(const char* caption, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        HWND found = FindWindowA(NULL, caption);
        if (found && IsWindowVisible(found))
            return found;
        Sleep(1);
    }
    return NULL;
}

double UnixNow()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    const ULONGLONG kUnixEpoch = 116444736000000000ULL;  // 1970 in 100 ns since 1601
    return (ticks.QuadPart - kUnixEpoch) / 1e7;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (strcmp(argv[1], "wait") != 0 && strcmp(argv[1], "close") != 0 && strcmp(argv[1], "ok") != 0 &&
                      strcmp(argv[1], "cancel") != 0))
        return 2;
    _setmode(_fileno(stdout), _O_BINARY);  // lines end in LF, for the shell
    printf("waiting\n");
    fflush(stdout);
    HWND hWnd = WaitShown(argv[2], strtoul(argv[3], NULL, 10));
    if (!hWnd)
        return 1;
    printf("shown %.6f\n", UnixNow());
    fflush(stdout);
    if (strcmp(argv[1], "close") == 0)
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
    else if (strcmp(argv[1], "ok") == 0)
        PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
    else if (strcmp(argv[1], "cancel") == 0)
        PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
    return 0;
}
