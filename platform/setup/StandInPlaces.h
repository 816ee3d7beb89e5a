// Where the platform keeps the pieces our stand-ins take the place of, in
// the Wine prefix: shared by the program that installs them there and by
// the tests that reach them.
#pragma once

#include <windows.h>

// Below the prefix's "Program Files": Outlook's automation server and the
// folder that Macara's setup registers under HKLM "Software\Macara".
#define ZJ_OUTLOOK_FOLDER "Outlook"
#define ZJ_OUTLOOK_SERVER "ZJOutlook.dll"
#define ZJ_MACARA_FOLDER "Macara"
#define ZJ_MACARA_CLIENT "MacaraCL.dll"

// The dial-up libraries in the system folder; a process chooses them over
// Wine's own with the override rasapi32,netcfgx=n.
#define ZJ_RAS_LIBRARY "rasapi32.dll"
#define ZJ_NETCFG_LIBRARY "netcfgx.dll"
#define ZJ_NETCFG_CLSID "{5B035261-40F9-11D1-AAEC-00805FC1270E}"
