// What the foundation's log and help need of the main window, which is
// built on top of it: whether it exists yet (nothing is logged before),
// its window handle (help's owner), and the road of each log record to the
// Modem Debug window's capture ring. The main window sets its own when it
// is made; the one that knows no window stands in before.
#pragma once

#include <windows.h>

#include "LogRecord.h"

class IAppMainWindow {
public:
    virtual ~IAppMainWindow() {}

    // The main window object exists: the log serves records from then on.
    virtual BOOL Exists() { return FALSE; }
    // Its window, NULL before it is made.
    virtual HWND GetHwnd() { return NULL; }
    // On any thread, under the log's lock: the record goes to the Modem
    // Debug window when that is open and the debug switch or the log
    // switch bLog is on.
    virtual void CaptureLogRecord(const LogRecord& /*record*/, BYTE /*bLog*/) {}

    // NULL puts back the one that knows no window.
    static void Set(IAppMainWindow* pWindow);
    static IAppMainWindow& Get();
};
