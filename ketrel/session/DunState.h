// The dial-up layer's one set of state, shared by its two source files.
// The connection handle and the worker's mark are also touched by the
// hang-up worker, so they are read and written only under m_lock.
#pragma once

#include <windows.h>

#include "BlockList.h"
#include "ZjRas.h"

struct DunState {
    DunState();

    char szDeviceName[RAS_MaxDeviceName + 1];
    CBlockList names;
    DWORD nEntrySize;
    DWORD nDeviceInfoSize;
    // The last hang-up worker's thread, kept until it has ended; only the
    // user-interface thread touches it.
    HANDLE hWorker;

    CRITICAL_SECTION lock;
    HWND hManager;
    HRASCONN hConn;
    BOOL bWorkerRunning;

    BOOL HasDevice() const { return szDeviceName[0] != '\0'; }
    HRASCONN GetConn();
    void SetConn(HRASCONN hConn);
    BOOL IsWorkerRunning();
};

DunState& Dun();

// The layer's log records carry the source name "IF"; the worker's
// "ObjConnMgr".
extern const char kDunLogSource[];
extern const char kDunWorkerLogSource[];
