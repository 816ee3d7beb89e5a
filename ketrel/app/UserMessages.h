// Window messages that the parts of ZJKetrel post to each other. Numbers
// are per window; the comment names the window that receives each one.
#pragma once

#include <windows.h>

// Main window: a second copy of the program asks the first to come forward.
#define UM_SHOW_INSTANCE (WM_USER + 70)
// Modem Debug window: wParam is the ring slot of a new capture record.
#define UM_DEBUG_CAPTURE (WM_USER + 116)
