// The program's side of the modem library: every call answers a VYX_RCODE,
// 0 being success and nothing else told apart, and takes the modem-call
// time-out of the application data or a multiple of it. A failed call is
// logged with the call's name and its result by the caller.
#pragma once

#include <windows.h>

#include "VyxCdma1x.h"

// The modem-call time-out times nTimes, in milliseconds (1000 ms each
// before the application data exists).
DWORD ModemTimeout(UINT nTimes = 1);
