// The entry points and window messages of the provisioning client
// vyxpsa.dll, shared by the program, which loads it at run time, and our
// stand-in of it. Every export is __stdcall with its bare name.
#pragma once

#include <windows.h>

// Posted or sent to the window given to VYXPSA_Init.
#define UM_PSA_READFILE_COMPLETED (WM_USER + 300)  // lParam 1 read, 0 failed
#define UM_PSA_POSTFILE_COMPLETED (WM_USER + 301)  // lParam 0 failed, 1 more to come, 2 done
#define UM_PSA_NOTIFY (WM_USER + 302)
#define UM_PSA_RESET (WM_USER + 303)            // reset the modem after a successful session
#define UM_PSA_DISPLAY (WM_USER + 304)          // wParam text, lParam its length
#define UM_PSA_DISPLAY_CONFIRM (WM_USER + 305)  // wParam text, lParam its length

// Results of VYXPSA_Init and VYXPSA_RunFSM, and the events given to it.
enum {
    VYXPSA_INIT_OK = 0,
    VYXPSA_INIT_FAILED = 1,
    VYXPSA_RCODE_CONTINUE = 2,
    VYXPSA_RCODE_SESSION_TERMINATED = 4,
    VYXPSA_EVENT_READ_OK = 1,
    VYXPSA_EVENT_READ_FAILED = 2,
    VYXPSA_EVENT_POST_OK = 5,
    VYXPSA_EVENT_POST_MORE = 6,
};

#ifdef __cplusplus
extern "C" {
#endif

// Each text is a writable buffer of at least 240 characters, or NULL.
int WINAPI VYXPSA_Init(HWND hNotify, char* pszServerUrl, char* pszWdpProxy, char* pszUser, char* pszPassword,
                       int nReserved);
int WINAPI VYXPSA_RunFSM(int nEvent);
int WINAPI VYXPSA_Close(void);
int WINAPI VYXPSA_RestoreFactoryDefaults(int nReserved);

typedef int(WINAPI* PsaInitProc)(HWND, char*, char*, char*, char*, int);
typedef int(WINAPI* PsaRunFsmProc)(int);
typedef int(WINAPI* PsaCloseProc)(void);

#ifdef __cplusplus
}
#endif
