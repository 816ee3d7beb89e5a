// The notification pump: turns the modem library's notifications, which
// arrive on the library's own thread, into messages posted to a hidden
// window on the user-interface thread.
#pragma once

#include <afxwin.h>

#include <atomic>

class ProcNotif : public CWnd {
public:
    ProcNotif();
    virtual ~ProcNotif();
};

// The pump; cleared before its window and object go at shut-down, so the
// modem library's callback drops whatever arrives after.
extern std::atomic<ProcNotif*> g_pProcNotif;
