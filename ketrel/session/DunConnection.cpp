// The dial-up layer's connection side: dialling, hanging up (here and on
// the hang-up worker), the liveness test, adopting a connection that was
// up before the program, and the connection's address. See DunLayer.h.
#include "DunLayer.h"

#include <string.h>

#include <vector>

#include "AppData.h"
#include "DunState.h"
#include "ShuttingDown.h"
#include "TickDeadline.h"
#include "Utility.h"

namespace {

const int kLogMedium = 1;
const int kLogHigh = 2;
const DWORD kHangUpMs = 10000;
// How often a hang-up asks whether the connection has gone.
const DWORD kPollMs = 50;
const DWORD kMaxConnections = 40;

void Log(LPCSTR lpszText, int nLevel, int nLine, int nValue = 0)
{
    CUtility::LogMessage(lpszText, kDunLogSource, nLevel, nLine, nValue);
}

void LogWorker(LPCSTR lpszText, int nLine, int nValue = 0)
{
    CUtility::LogMessage(lpszText, kDunWorkerLogSource, kLogHigh, nLine, nValue);
}

// Copies at most nSize - 1 characters and always ends the text, so nSize must be at least 1. A
// 5-byte buffer given "FIFO1X" receives "FIFO". The source must not be NULL.
void CopyCut(char* pDest, size_t nSize, LPCSTR lpszSource)
{
    size_t n = strnlen(lpszSource, nSize - 1);
    memcpy(pDest, lpszSource, n);
    pDest[n] = '\0';
}

DWORD GetStatus(HRASCONN hConn, RASCONNSTATUS* pStatus)
{
    memset(pStatus, 0, sizeof *pStatus);
    // RAS reads dwSize to tell which form of the structure it was given and refuses the call
    // without it.
    pStatus->dwSize = sizeof *pStatus;
    return RasGetConnectStatusA(hConn, pStatus);
}

// A pause of the user-interface thread's waits: the window keeps answering
// (a hang-up can take ten seconds). FALSE when the program ended meanwhile.
BOOL PauseAnswering()
{
    CUtility::WaitPumpingMessages(kPollMs);
    return !IsShuttingDown();
}

// Closing the handle does not stop the thread, so this is called only after a wait has shown that
// it ended.
void ForgetWorker()
{
    DunState& d = Dun();
    CloseHandle(d.hWorker);
    d.hWorker = NULL;
}

// Waits for a hang-up worker that is still under way, answering the window
// meanwhile; FALSE when it has not ended in time, or the program ended.
BOOL WaitForWorker(DWORD dwMilliseconds)
{
    DunState& d = Dun();
    CTickDeadline deadline;
    deadline.Start(dwMilliseconds);
    while (d.hWorker) {
        // A zero wait only looks at the thread; the pause below keeps the window answering between
        // looks.
        if (WaitForSingleObject(d.hWorker, 0) == WAIT_OBJECT_0) {
            ForgetWorker();
            break;
        }
        if (deadline.IsExpired() || !PauseAnswering())
            return FALSE;
    }
    return TRUE;
}

// Hangs up the recorded connection away from the user-interface thread and posts the result to the
// manager window. It leaves the recorded handle in place; the next DunHangUp finds it invalid and
// clears it.
DWORD WINAPI RasDisconnectThread(LPVOID)
{
    DunState& d = Dun();
    LogWorker("RASDISCON: Begin", __LINE__);
    HRASCONN hConn = d.GetConn();
    int result = kDunErrNotInit;
    if (d.HasDevice() && hConn) {
        result = kDunErrTimeout;
        CTickDeadline deadline;
        deadline.Start(kHangUpMs);
        for (;;) {
            // The hang-up is asked for again on every turn. With 50 ms pauses and a 10000 ms limit
            // that makes about 200 turns at most, and at least one.
            LogWorker("RASDISCON: Hangup rc (%i)", __LINE__, static_cast<int>(RasHangUpA(hConn)));
            Sleep(kPollMs);
            RASCONNSTATUS status;
            DWORD rc = GetStatus(hConn, &status);
            // RAS drops the handle once the connection is fully gone, so an invalid handle here
            // means success.
            if (rc == RASERR_INVALID_HANDLE) {
                LogWorker("RASDISCON: Conn Terminated", __LINE__);
                result = kDunOk;
                break;
            }
            if (rc == 0 && status.rasconnstate == RASCS_Disconnected) {
                LogWorker("RASDISCON: Conn Disconnected", __LINE__);
                result = kDunOk;
                break;
            }
            if (deadline.IsExpired()) {
                LogWorker("RASDISCON: Timeout", __LINE__);
                break;
            }
        }
    }
    EnterCriticalSection(&d.lock);
    HWND hManager = d.hManager;
    LeaveCriticalSection(&d.lock);
    // Posted, not sent: the user-interface thread may be blocked in DunWaitForHangUpWorker, and a
    // sent message would then leave each waiting for the other.
    if (hManager && IsWindow(hManager))
        PostMessageA(hManager, UM_DUN_DISCONNECT_DONE, static_cast<WPARAM>(result), 0);
    LogWorker("RASDISCON: End", __LINE__);
    EnterCriticalSection(&d.lock);
    // Cleared as the last act, so whoever sees FALSE knows that the thread has only to return.
    d.bWorkerRunning = FALSE;
    LeaveCriticalSection(&d.lock);
    return 0;
}

}  // namespace

// Hangs up on the calling thread and waits for the handle to become invalid, answering the window
// meanwhile. Returns 1 when the connection is gone or there was none, and 0 when time ran out or
// the program ended.
int DunHangUp()
{
    DunState& d = Dun();
    HRASCONN hConn = d.GetConn();
    if (!hConn)
        return 1;
    RasHangUpA(hConn);
    CTickDeadline deadline;
    deadline.Start(kHangUpMs);
    int result = 0;
    for (;;) {
        RASCONNSTATUS status;
        if (GetStatus(hConn, &status) == RASERR_INVALID_HANDLE) {
            result = 1;
            break;
        }
        if (deadline.IsExpired() || !PauseAnswering())
            break;
    }
    // The handle is forgotten even after a timeout, so a later call finds no connection and
    // returns 1.
    d.SetConn(NULL);
    return result;
}

// Blocks without answering the window, unlike WaitForWorker. TRUE means that no worker is left and
// its handle is closed.
BOOL DunWaitForHangUpWorker(DWORD dwMilliseconds)
{
    DunState& d = Dun();
    if (!d.hWorker)
        return TRUE;
    if (WaitForSingleObject(d.hWorker, dwMilliseconds) != WAIT_OBJECT_0)
        return FALSE;
    ForgetWorker();
    return TRUE;
}

// Ends any earlier connection, gathers the entry's fields and number, and starts the dial. kDunOk
// means only that dialling has begun; its progress arrives as messages at hNotify.
int DunDial(LPCSTR lpszName, BOOL bUsePrefix1, BOOL bUseAreaCode, BOOL bUsePassword, LPCSTR lpszPassword,
            LPCSTR lpszNumber, HWND hNotify)
{
    DunState& d = Dun();
    if (!d.HasDevice())
        return kDunErrNotInit;
    // A hang-up of the last connection still under way ends first. Both
    // waits answer the window; a program that ended meanwhile dials no more.
    if (!WaitForWorker(kHangUpMs) || DunHangUp() == 0 || IsShuttingDown())
        return kDunErrTimeout;
    RASDIALPARAMS params;
    memset(&params, 0, sizeof params);
    params.dwSize = sizeof params;
    CopyCut(params.szEntryName, sizeof params.szEntryName, lpszName);
    DunEntryFields fields;
    memset(&fields, 0, sizeof fields);
    int result = DunGetEntry(lpszName, &fields);
    CopyCut(params.szUserName, sizeof params.szUserName, fields.szUserName);
    // The caller's password is used only when bUsePassword is set and one was given; otherwise the
    // entry's stored password is dialled with.
    CopyCut(params.szPassword, sizeof params.szPassword,
            bUsePassword && lpszPassword ? lpszPassword : fields.szPassword);
    CopyCut(params.szDomain, sizeof params.szDomain, fields.szDomain);
    SecureZeroMemory(fields.szPassword, sizeof fields.szPassword);
    if (result == kDunOk)
        result = DunBuildDialString(lpszName, bUsePrefix1, bUseAreaCode, params.szPhoneNumber,
                                    sizeof params.szPhoneNumber);
    // A number given by the caller replaces the built one, but only after the entry was read and
    // its own number could be built.
    if (result == kDunOk && lpszNumber && *lpszNumber)
        CopyCut(params.szPhoneNumber, sizeof params.szPhoneNumber, lpszNumber);
    HRASCONN hConn = NULL;
    DWORD rc = result == kDunOk ? RasDialA(NULL, NULL, &params, RASDIAL_NOTIFIER_HWND, hNotify, &hConn) : 0;
    // Wiped before any of the returns below, so no path leaves the password on the stack.
    SecureZeroMemory(params.szPassword, sizeof params.szPassword);
    if (result != kDunOk)
        return result;
    if (rc != 0) {
        // RAS can hand back a handle even when the dial fails, and that handle still has to be
        // hung up.
        if (hConn)
            RasHangUpA(hConn);
        d.SetConn(NULL);
        return kDunErrDial;
    }
    d.SetConn(hConn);
    return kDunOk;
}

int StartRasDisconnect()
{
    DunState& d = Dun();
    if (d.IsWorkerRunning()) {
        Log("Disconn Thread already up", kLogMedium, __LINE__);
        return kDunErrProps;
    }
    // The last worker has marked itself gone: only its handle is left.
    DunWaitForHangUpWorker(INFINITE);
    Log("Creating Disconect Thread", kLogMedium, __LINE__);
    EnterCriticalSection(&d.lock);
    // Set before the thread exists. Set afterwards, it could overwrite the FALSE of a worker that
    // had already finished, and the hang-up would seem to run for ever.
    d.bWorkerRunning = TRUE;
    LeaveCriticalSection(&d.lock);
    d.hWorker = CreateThread(NULL, 0, RasDisconnectThread, NULL, 0, NULL);
    if (!d.hWorker) {
        EnterCriticalSection(&d.lock);
        d.bWorkerRunning = FALSE;
        LeaveCriticalSection(&d.lock);
        return kDunErrRas;
    }
    return kDunOk;
}

BOOL DunIsHangingUp()
{
    return Dun().IsWorkerRunning();
}

// Returns 1 for a connection that RAS still knows and that is not disconnected, 0 for one that has
// gone, and -1 when that cannot be told, as without a device or during a hang-up. *pnState is
// written only with 1.
int VyxDunIsAlive(int* pnState)
{
    DunState& d = Dun();
    if (!d.HasDevice()) {
        LogWorker("? VyxDunIsAlive(), no init", __LINE__);
        return -1;
    }
    if (d.IsWorkerRunning())
        return -1;
    RASCONNSTATUS status;
    DWORD rc = GetStatus(d.GetConn(), &status);
    if (rc == RASERR_INVALID_HANDLE || (rc == 0 && status.rasconnstate == RASCS_Disconnected)) {
        LogWorker("!VyxDunIsAlive()", __LINE__);
        return 0;
    }
    // RAS could not say (a record it refuses, say): not a live connection.
    if (rc != 0)
        return -1;
    *pnState = static_cast<int>(status.rasconnstate);
    return 1;
}

// Looks through the connections RAS has up and adopts the first live one on a modem of ours.
// lpszName must hold RAS_MaxEntryName + 1 characters and lpszNumber RAS_MaxPhoneNumber + 1.
BOOL DunFindActiveConnection(LPSTR lpszName, LPSTR lpszNumber, int* pnState)
{
    DunState& d = Dun();
    if (!d.HasDevice() || d.IsWorkerRunning())
        return FALSE;
    std::vector<RASCONN> conns(kMaxConnections);
    // RAS needs the structure size in the first element only.
    conns[0].dwSize = sizeof(RASCONN);
    DWORD bytes = static_cast<DWORD>(conns.size() * sizeof(RASCONN)), count = 0;
    if (RasEnumConnectionsA(conns.data(), &bytes, &count) != 0 || count == 0)
        return FALSE;
    for (DWORD i = 0; i < count && i < kMaxConnections; ++i) {
        RASCONNSTATUS status;
        if (!conns[i].hrasconn || GetStatus(conns[i].hrasconn, &status) != 0 ||
            status.rasconnstate == RASCS_Disconnected)
            continue;
        char type[RAS_MaxDeviceType + 1], device[RAS_MaxDeviceName + 1];
        CopyCut(type, sizeof type, status.szDeviceType);
        CopyCut(device, sizeof device, status.szDeviceName);
        if (!DunIsModemDevice(type, device))
            continue;
        // From here on the hang-up, the liveness test and the address query act on this connection
        // as if DunDial had started it.
        d.SetConn(conns[i].hrasconn);
        CopyCut(lpszName, RAS_MaxEntryName + 1, conns[i].szEntryName);
        DunEntryFields fields;
        memset(&fields, 0, sizeof fields);
        // The result is not needed: if the entry cannot be read, the zeroed fields give an empty
        // number and the connection is still adopted.
        DunGetEntry(lpszName, &fields);
        SecureZeroMemory(fields.szPassword, sizeof fields.szPassword);
        CopyCut(lpszNumber, RAS_MaxPhoneNumber + 1, fields.szPhoneNumber);
        *pnState = static_cast<int>(status.rasconnstate);
        return TRUE;
    }
    return FALSE;
}

// Gives the address that PPP agreed for the connection, so it fails until that has happened. The
// buffer must hold RAS_MaxIpAddress + 1 characters and is left untouched on FALSE.
BOOL DunGetIpAddress(LPSTR lpszAddress)
{
    HRASCONN hConn = Dun().GetConn();
    if (!hConn)
        return FALSE;
    RASPPPIP ip;
    memset(&ip, 0, sizeof ip);
    ip.dwSize = sizeof ip;
    DWORD bytes = sizeof ip;
    if (RasGetProjectionInfoA(hConn, RASP_PppIp, &ip, &bytes) != 0)
        return FALSE;
    CopyCut(lpszAddress, RAS_MaxIpAddress + 1, ip.szIpAddress);
    return TRUE;
}
