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
// Main window: show a connection-error box; wParam a string id (its error
// code in lParam's high word, the box style in the low word), or 0 for a
// box the main window queued (lParam its ticket).
#define UM_CONNECT_ERROR (WM_USER + 61)  // 1085
// Main window: the Windows session ends, asked by the connection manager.
#define UM_QUERYENDSESSION (WM_USER + 79)  // 1103
// Main window: a delivery acknowledgement it queued; wParam its ticket.
#define UM_SMS_DELIVERED (WM_USER + 111)  // 1135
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

// The software update check's result (wParam 1 newer, 0 none, -1 no
// connection, -2 unreadable; lParam 1 when the user asked) and the end of
// the update download, both to the main window.
#define UM_VIF_CHECK_RESULT (WM_USER + 50)  // 1074
#define UM_UPDATE_DL_DONE (WM_USER + 51)    // 1075
// Answered by a handler that does nothing.
#define UM_NOOP (WM_USER + 1999)  // 3023
// The Call Log closed itself: the main window destroys and deletes it once
// the Call Log's own handler has returned.
#define UM_CLOSE_CALL_LOG (WM_USER + 230)
// The call log changed: an open Call Log fills its list again.
#define UM_REFRESH_VIEW (WM_USER + 97)  // 1121
// A download's stage, size, progress and end, posted by its worker thread
// to the owner (wParam the event, lParam its detail).
#define UM_HTTP_EVENT (WM_USER + 40)  // 1064
// The update download window has ended: the main window destroys and
// deletes it once the window's own handler has returned.
#define UM_CLOSE_UPDATE_DL (WM_USER + 231)
// The Modem Debug window closed itself: the main window ends its session,
// destroys and deletes it once the window's own handler has returned.
#define UM_CLOSE_DEBUG_TOOL (WM_USER + 240)
// The Protocol Statistics window closed itself: the main window destroys
// and deletes it once the window's own handler has returned.
#define UM_CLOSE_PROTO_STATS 45000
