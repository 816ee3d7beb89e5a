// Window messages that the parts of ZJKetrel post to each other. Numbers
// are per window; the comment names the window that receives each one.
#pragma once

#include <windows.h>

// Main window: a second copy of the program asks the first to come forward.
#define UM_SHOW_INSTANCE (WM_USER + 70)
// Modem Debug window: wParam is the ring slot of a new capture record.
#define UM_DEBUG_CAPTURE (WM_USER + 116)

// Main window and its skinned children.
// Tray icon: wParam the icon id, lParam the mouse message.
#define UM_TRAYICON (WM_USER + 60)
// Skin button: drop the pressed look without a report.
#define UM_CANCEL_PRESS (WM_USER + 71)
// Main window: the state read has finished; wParam the start-up flags.
#define UM_MODEMSTATE (WM_USER + 93)
// Main window: try to open the modem session.
#define UM_OPENMODEM (WM_USER + 94)
// Every 500 ms from the main timer (status display, strip, panel, splash).
#define UM_TICK (WM_USER + 95)
// Status display: repaint; posted by whatever changed what it shows.
#define UM_STATECHANGED (WM_USER + 96)
// The maker's adapter-manager program: the connection manager has started.
#define UM_NICMGR_NOTIFY 4025
