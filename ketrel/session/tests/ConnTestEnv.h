// What the connection manager's tests share: the application data, the
// utility object with its log file switched on, the main window object
// (without a window: the log writes only while it exists) and a clock the
// call objects read instead of the system's.
#pragma once

#include <afxwin.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeConnHost.h"
#include "ModemTestSupport.h"
#include "session/ObjConnMgr.h"

class CDlgKetrel;

class CConnTestEnv {
public:
    CConnTestEnv();
    ~CConnTestEnv();

    // Makes the objects and opens the log. Tests with a simulated modem call
    // it once the modem runs: under Wine, starting the modem's (Linux)
    // program closes a handle of this process that is not the program's,
    // which must not be the log's.
    void Open();

    // The log written since the environment was made.
    std::string Log() const;
    bool Logged(const std::string& line) const { return Log().find(line) != std::string::npos; }
    // Lines of the log that hold this text.
    int LoggedCount(const std::string& text) const;

    // The time the call objects see from now on.
    static void SetClock(int hour, int minute, int second);

private:
    CConnTestEnv(const CConnTestEnv&) = delete;
    CConnTestEnv& operator=(const CConnTestEnv&) = delete;

    CDlgKetrel* m_pMain;
};

// A connection manager with its hidden window and its call objects, on a
// simulated modem whose session is open, with the recording host and
// dial-up layer.
class ConnMgrModemTest : public ModemTest {
protected:
    void SetUp() override;
    void TearDown() override;

    CConnTestEnv env;
    CFakeConnHost host;
    CFakeDun dun;
    CObjConnMgr m_mgr;
};

// The same, with the modem's call notifications routed to the manager as
// the notification pump routes them, and the carrier's voice switched on.
class CallModemTest : public ConnMgrModemTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets the manager's window handle what waits for it.
    void Pump();
    // Pumps until done() holds; FALSE after the time-out.
    bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);
    // The modem library's calls of a function, as the modem logged them
    // ("VyxSetDTMFBurst(...; t=...) -> 0"), oldest first.
    std::vector<std::string> ModemCalls(const std::string& function);
    // A main-timer tick of the manager; RingTick lets the ring's interval
    // have passed first.
    void Tick() { m_mgr.ConnPeriodicCheck(); }
    void RingTick();
};
