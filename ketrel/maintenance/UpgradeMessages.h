// Messages from a firmware or PRL download to the upgrade dialog. lParam
// always points at the download's status cell; see CPstUpgrade for codes.
#pragma once

#include <windows.h>

#define UM_PRL_STATUS (WM_USER + 20)        // 1044: a new status of a PRL download
#define UM_PRL_PENDING (WM_USER + 21)       // 1045: still waiting for a reply
#define UM_UPGRADE_STEP (WM_USER + 22)      // 1046: as 1051; nothing sends it
#define UM_FW_STATUS (WM_USER + 25)         // 1049: a new status of a firmware download
#define UM_FW_PENDING (WM_USER + 26)        // 1050: still waiting for a reply
#define UM_UPGRADE_PROGRESS (WM_USER + 27)  // 1051: one more percent written
