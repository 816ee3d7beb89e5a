// Whether a time from the network may set the PC clock: never to a day
// before this program was built (a modem without a proper network time
// answers one from long ago). A system that refuses the change (no
// privilege) is reported once per run, not at every in-service notice.
#pragma once

#include <windows.h>

class CNetworkClock {
public:
    // The day this file was compiled, at midnight.
    static SYSTEMTIME BuildDate();
    // False for a time whose day lies before the build date's.
    static bool IsAcceptable(const SYSTEMTIME& time, const SYSTEMTIME& build);
    // True the first time in this run that the system refused for want of
    // the privilege; false after.
    static bool FirstPrivilegeRefusal();
    static void ResetPrivilegeRefusal() { s_bRefused = false; }

private:
    static bool s_bRefused;
};
