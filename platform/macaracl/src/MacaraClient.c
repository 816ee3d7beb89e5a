/* A stand-in for Macara's data-compression client. The seven entry points
 * are plain C calls (the caller removes the arguments) answering a 32-bit
 * int; the status callback runs on a thread of the client's own, which
 * MacaraCloseCompressionClient stops before it returns. Every call is
 * recorded for the tests, which read it back through the hooks below. */
#include <windows.h>
#include <string.h>

#define MACARA_API __declspec(dllexport)

typedef void(WINAPI* MacaraCallback)(const DWORD* status, DWORD unused);

/* Status types the client reports: 1 compression state. */
enum { kTypeCompression = 1, kModeDefault = 2, kQueueSize = 16, kLogSize = 4096 };

static CRITICAL_SECTION s_lock;
static MacaraCallback s_callback;
static int s_openResult;
static HANDLE s_thread;
static HANDLE s_wake;
static int s_stop;
static DWORD s_queue[kQueueSize][5];
static int s_queued;
static char s_log[kLogSize];

static void Record(const char* text)
{
    size_t used, length = strlen(text);
    EnterCriticalSection(&s_lock);
    used = strlen(s_log);
    /* The oldest lines are not kept once the record is full. */
    if (used + length + 2 > sizeof s_log)
        used = s_log[0] = 0;
    if (length + 2 <= sizeof s_log) {
        memcpy(s_log + used, text, length);
        s_log[used + length] = '\n';
        s_log[used + length + 1] = 0;
    }
    LeaveCriticalSection(&s_lock);
}

static DWORD WINAPI CallbackThread(LPVOID unused)
{
    (void)unused;
    for (;;) {
        DWORD status[5];
        int have = 0;
        MacaraCallback callback;
        WaitForSingleObject(s_wake, INFINITE);
        for (;;) {
            EnterCriticalSection(&s_lock);
            if (s_stop) {
                LeaveCriticalSection(&s_lock);
                return 0;
            }
            have = s_queued > 0;
            if (have) {
                memcpy(status, s_queue[0], sizeof status);
                memmove(s_queue[0], s_queue[1], sizeof s_queue[0] * (size_t)(s_queued - 1));
                s_queued--;
            }
            callback = s_callback;
            LeaveCriticalSection(&s_lock);
            if (!have)
                break;
            if (callback)
                callback(status, 0);
        }
    }
}

/* Queues one status report for the callback thread; dropped while closed. */
static void Report(DWORD type, DWORD mode, DWORD on)
{
    EnterCriticalSection(&s_lock);
    if (s_thread && s_queued < kQueueSize) {
        DWORD* status = s_queue[s_queued++];
        status[0] = 0;
        status[1] = type;
        status[2] = mode;
        status[3] = 0;
        status[4] = on;
        SetEvent(s_wake);
    }
    LeaveCriticalSection(&s_lock);
}

static void StopThread(void)
{
    HANDLE thread;
    EnterCriticalSection(&s_lock);
    thread = s_thread;
    s_stop = 1;
    SetEvent(s_wake);
    LeaveCriticalSection(&s_lock);
    if (thread) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    EnterCriticalSection(&s_lock);
    s_thread = NULL;
    s_stop = 0;
    s_queued = 0;
    LeaveCriticalSection(&s_lock);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)instance;
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        InitializeCriticalSection(&s_lock);
        s_wake = CreateEventA(NULL, FALSE, FALSE, NULL);
    }
    return TRUE;
}

MACARA_API int __cdecl MacaraOpenCompressionClient(void)
{
    Record("Open");
    if (s_openResult != 0)
        return s_openResult;
    EnterCriticalSection(&s_lock);
    if (!s_thread) {
        s_stop = 0;
        s_thread = CreateThread(NULL, 0, CallbackThread, NULL, 0, NULL);
    }
    LeaveCriticalSection(&s_lock);
    return 0;
}

MACARA_API int __cdecl MacaraCloseCompressionClient(void)
{
    Record("Close");
    StopThread();
    EnterCriticalSection(&s_lock);
    s_callback = NULL;
    LeaveCriticalSection(&s_lock);
    return 0;
}

MACARA_API int __cdecl MacaraRegisterCallBack(MacaraCallback callback)
{
    Record(callback ? "RegisterCallBack" : "RegisterCallBack(null)");
    EnterCriticalSection(&s_lock);
    s_callback = callback;
    LeaveCriticalSection(&s_lock);
    return 0;
}

MACARA_API int __cdecl MacaraSetCompressionMode(int mode)
{
    char line[64];
    wsprintfA(line, "SetCompressionMode(%d)", mode);
    Record(line);
    return mode == kModeDefault ? 0 : 1;
}

MACARA_API int __cdecl MacaraSetActiveConnection(int kind, const char* entry)
{
    char line[160];
    char name[100];
    /* The program's buffer holds 99 characters; more would be its fault. */
    lstrcpynA(name, entry ? entry : "(null)", sizeof name);
    wsprintfA(line, "SetActiveConnection(%d, %s)", kind, name);
    Record(line);
    return 0;
}

MACARA_API int __cdecl MacaraBeginCompression(void)
{
    Record("BeginCompression");
    Report(kTypeCompression, kModeDefault, 1);
    return 0;
}

#ifndef MACARA_WITHOUT_END
MACARA_API int __cdecl MacaraEndCompression(void)
{
    Record("EndCompression");
    Report(kTypeCompression, kModeDefault, 0);
    return 0;
}
#endif

/* Test hooks. */

/* What the next opens answer: 0 opened, 2 restart needed, other failure. */
MACARA_API void __cdecl MacaraTestSetOpenResult(int result)
{
    s_openResult = result;
}

/* Reports a status through the callback thread, as the client would. */
MACARA_API void __cdecl MacaraTestFireCallback(DWORD type, DWORD mode, DWORD on)
{
    Report(type, mode, on);
}

/* The calls recorded since the last clear, one a line; the text is cut to
 * the buffer's size with its zero. */
MACARA_API void __cdecl MacaraTestGetLog(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    EnterCriticalSection(&s_lock);
    lstrcpynA(buffer, s_log, size);
    LeaveCriticalSection(&s_lock);
}

MACARA_API void __cdecl MacaraTestClearLog(void)
{
    EnterCriticalSection(&s_lock);
    s_log[0] = 0;
    LeaveCriticalSection(&s_lock);
}
