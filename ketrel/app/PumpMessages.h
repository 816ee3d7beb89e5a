// Long work on the user-interface thread keeps the program alive by handing
// every waiting window message to its window now and then. Callers check
// for shut-down afterwards, before they touch what the exit frees.
#pragma once

#include <windows.h>

// Removes and dispatches (translate, then dispatch) every message waiting
// in this thread's queue, input and close requests too, then returns. A
// WM_QUIT is put back for the loop that owns it.
void PumpWaitingMessages();
