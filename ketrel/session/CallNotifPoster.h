// The library-thread half of the call notifications: what the connection
// manager's handler reads out of a record and posts to its window. It
// writes only the manager's four call values, each with one aligned store;
// everything else, texts included, crosses inside the posted message, so a
// handler decides on what its own message carries. Restarting the idle
// timer on byte counts is the window's work, so that the timer's start is
// written on the user-interface thread only.
#pragma once

#include <afx.h>

#include <atomic>

class CCallNotifPoster {
public:
    // The connection manager's call values the notifications keep current.
    struct Values {
        std::atomic<DWORD>* pdwCallState;
        std::atomic<DWORD>* pnCallType;
        std::atomic<DWORD>* pnEndReason;
        std::atomic<DWORD>* pnCallError;
    };

    // Library thread: posts the record's message to hWnd; FALSE for ids it
    // does not know or when the post failed (a text copy is then freed).
    static BOOL Post(HWND hWnd, const DWORD* pRecord, const Values& values);
    // User-interface thread: the text a message carried, which it frees.
    // Call it also for a message that is otherwise ignored.
    static CString TakeText(UINT_PTR nCopy);
};
