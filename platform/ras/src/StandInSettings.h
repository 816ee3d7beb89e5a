// What a test asks of the stand-in, read afresh at each call from
// HKEY_CURRENT_USER "Software\ZJ Stand-ins\rasapi32", so that a test can
// steer the remote-access service of another process (the program) too.
#pragma once

#include <windows.h>

#include <string>

#include "ZjRas.h"

struct StandInSettings {
    // The one modem device's name.
    std::string deviceName = "Corvane ZJ Series Modem";
    // Further devices that are no modem, listed before it.
    DWORD extraDevices = 0;
    // Size of the entry record RAS asks for: 2884 (XP), 2088 (2000).
    DWORD entrySize = 2884;
    // A dial fails with this error: 619 as the modem is reached, 691 once
    // the peer has refused the credentials. 0: dials go through.
    DWORD dialError = 0;
    // RasDial itself answers this error (633: the port is in use), with
    // no connection started and nothing reported afterwards. 0: it starts.
    DWORD dialRefused = 0;
    // The link is lost this long after the call came up; 0: never.
    DWORD dropAfterMs = 0;
    // RasGetConnectStatus answers this error for a live connection.
    DWORD statusError = 0;
    // A hang-up is accepted but the connection never goes.
    BOOL hangUpHangs = FALSE;
    // The address the peer gives the connection.
    std::string ipAddress = "10.64.0.7";

    static StandInSettings Read();
    static const char kKey[];
};

// The simulated modem's port: ZJ_MODEM_PORT, else 2103, as the modem library.
WORD ModemPort();
