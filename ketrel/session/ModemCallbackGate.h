// The modem library calls the program back on a thread of its own. Every
// callback runs inside this gate, so that an owner taking back an object
// the callback reaches can wait for a callback under way, and shut-down
// can shut the gate for good before it frees anything.
#pragma once

#include <windows.h>

class CModemCallbackGate {
public:
    // Library thread: FALSE once the gate is shut; otherwise the caller
    // runs its callback and then calls Leave.
    static BOOL Enter();
    static void Leave();

    // User-interface thread: returns when no callback that began before
    // the call is still running. Messages sent to this thread's windows
    // are answered meanwhile, since some callbacks send to them.
    static void WaitForCallbacks();
    // No callback enters from now on; waits for the one under way.
    static void Shut();
    // For a new run after Shut (tests).
    static void Open();
};
