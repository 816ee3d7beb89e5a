// The stand-in's connections: each dial runs on a thread of its own, which
// walks the dial states, posts each as the registered "RasDialEvent"
// message to the caller's window, and drives the simulated modem's data
// call so that the modem's call notifications come as they would for real.
// Handles are numbers, never addresses, so a stale one is merely unknown.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StandInSettings.h"
#include "ZjRas.h"

class CConnections {
public:
    struct Status {
        RASCONNSTATE state;
        DWORD error;
        std::string entry;
        std::string ipAddress;
    };

    static CConnections& Instance();

    // The new handle; the states follow on the dial thread.
    HRASCONN Dial(const std::string& entry, const std::string& number, HWND hNotify);
    // FALSE for an unknown handle.
    BOOL HangUp(HRASCONN handle);
    BOOL GetStatus(HRASCONN handle, Status* pStatus);
    std::vector<std::pair<HRASCONN, std::string>> List();

private:
    struct Conn {
        std::string entry;
        std::string number;
        HWND hNotify = NULL;
        RASCONNSTATE state = RASCS_OpenPort;
        DWORD error = 0;
        HANDLE hHangUp = NULL;
        StandInSettings settings;
    };

    CConnections();
    static DWORD WINAPI DialThread(LPVOID pParam);
    void Run(UINT_PTR id);
    // Posts a state; FALSE once a hang-up was asked for.
    bool Step(UINT_PTR id, RASCONNSTATE state, DWORD error, DWORD waitMs = 0);
    void Remove(UINT_PTR id);

    CRITICAL_SECTION m_lock;
    UINT_PTR m_nextId;
    std::map<UINT_PTR, std::shared_ptr<Conn>> m_conns;
};
