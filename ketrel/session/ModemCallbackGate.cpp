// The callback gate; see ModemCallbackGate.h. A count of callbacks under way
// and an event that the last one leaving sets (the waiter also checks the
// count, so a late reset or set costs a round, never a wrong answer). No
// lock is held while a callback runs, so it may send to the waiting thread.
#include "ModemCallbackGate.h"

#include <atomic>

namespace {

struct Gate {
    std::atomic<LONG> running{0};
    std::atomic<BOOL> shut{FALSE};
    HANDLE hIdle = CreateEventA(NULL, TRUE, TRUE, NULL);
};

Gate& TheGate()
{
    static Gate gate;
    return gate;
}

}  // namespace

BOOL CModemCallbackGate::Enter()
{
    Gate& gate = TheGate();
    ++gate.running;
    ResetEvent(gate.hIdle);
    // Checked after counting in, so that Shut either sees this callback
    // or this callback sees the gate shut.
    if (gate.shut) {
        Leave();
        return FALSE;
    }
    return TRUE;
}

void CModemCallbackGate::Leave()
{
    Gate& gate = TheGate();
    if (--gate.running == 0)
        SetEvent(gate.hIdle);
}

void CModemCallbackGate::WaitForCallbacks()
{
    Gate& gate = TheGate();
    while (gate.running > 0) {
        DWORD wait = MsgWaitForMultipleObjects(1, &gate.hIdle, FALSE, INFINITE, QS_SENDMESSAGE);
        if (wait == WAIT_OBJECT_0 + 1) {
            // Answers the messages sent to this thread, and only those.
            MSG msg;
            PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        } else if (wait != WAIT_OBJECT_0) {
            return;
        }
    }
}

void CModemCallbackGate::Shut()
{
    TheGate().shut = TRUE;
    WaitForCallbacks();
}

void CModemCallbackGate::Open()
{
    TheGate().shut = FALSE;
}
