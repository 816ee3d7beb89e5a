// What the connection manager's tests share: the application data, the
// utility object with its log file switched on, the main window object
// (without a window: the log writes only while it exists) and a clock the
// call objects read instead of the system's.
#pragma once

#include <afxwin.h>

#include <string>

class CDlgKetrel;

class CConnTestEnv {
public:
    CConnTestEnv();
    ~CConnTestEnv();

    // The log written since the environment was made.
    std::string Log() const;
    bool Logged(const std::string& line) const { return Log().find(line) != std::string::npos; }

    // The time the call objects see from now on.
    static void SetClock(int hour, int minute, int second);

private:
    CConnTestEnv(const CConnTestEnv&) = delete;
    CConnTestEnv& operator=(const CConnTestEnv&) = delete;

    CDlgKetrel* m_pMain;
};
