// What each thread of the class library keeps for its windows: the window
// whose creation the hook waits for, the message being handled (for
// Default), and the thread's CWinThread object.
#pragma once

#include <afxwin.h>

struct AFX_WINDOW_THREAD_STATE {
    CWnd* pWndInit = nullptr;       // attached by the creation hook
    HHOOK hHookCbt = nullptr;
    MSG lastSentMsg{};              // the message CWnd::Default passes on
    MSG msgCur{};                   // the message the pump took last
    CWinThread* pThread = nullptr;  // the CWinThread of this thread, if any
    // Style that the next property sheet's template gets (Create's own).
    DWORD dwSheetStyle = 0;
    DWORD dwSheetExStyle = 0;
};

AFX_WINDOW_THREAD_STATE& AfxWindowThreadState();

// Whether the message just handled may have changed what idle work sees;
// the thread object decides when there is one.
BOOL AfxIsIdleMessage(MSG* pMsg);

// The entry that takes a window message in a message map or its bases'
// maps, NULL when none does.
const AFX_MSGMAP_ENTRY* AfxFindWindowMessage(const AFX_MSGMAP* pMap, UINT message);

// Passes a command that a dialog or sheet did not handle to its owner and
// then to the thread's object (the application, for ID_APP_EXIT).
BOOL AfxRouteCommand(CWnd* pWnd, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

#ifndef WM_KICKIDLE
#define WM_KICKIDLE 0x036A
#endif
