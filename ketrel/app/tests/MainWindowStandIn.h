// The main window as the foundation sees it, for the foundation's tests,
// which run without the main window built on top of it: while this object
// lives the main window exists, so the log writes, and hWnd owns help.
#pragma once

#include "AppMainWindow.h"

namespace ketreltest {

class MainWindowStandIn : public IAppMainWindow {
public:
    explicit MainWindowStandIn(HWND hWnd = NULL) : m_hWnd(hWnd) { IAppMainWindow::Set(this); }
    ~MainWindowStandIn() override { IAppMainWindow::Set(NULL); }
    BOOL Exists() override { return TRUE; }
    HWND GetHwnd() override { return m_hWnd; }

    HWND m_hWnd;
};

}  // namespace ketreltest
