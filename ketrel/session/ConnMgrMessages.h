// Messages of the connection manager's hidden window and the one it posts
// to the status display. Numbers are per window (see app/UserMessages.h).
#pragma once

#include <windows.h>

// Status display: the manager or a call object changed; repaint from them.
#define UM_STATECHANGED (WM_USER + 96)

// Connection manager's window.
// The main window's 500 ms tick.
#define UM_TICK (WM_USER + 95)
// The dial-up disconnect worker has finished.
#define UM_DUN_DISCONNECT_DONE (WM_USER + 99)
// The modem lost service under a dial-up connection (the pump's number).
#define UM_FORCE_RAS_DISCONNECT (WM_USER + 121)
// The provisioning result the pump passes on; it changes nothing here.
#define UM_CNS_IOTA_STATUS (WM_USER + 153)
// An adopted dial-up connection is still being set up; wParam its RAS state.
#define UM_RAS_DIALING_STATE (WM_USER + 169)
// RAS failed; wParam the RAS state, lParam the RAS error code.
#define UM_RAS_ERROR (WM_USER + 170)
#define UM_RAS_DIALLING (WM_USER + 171)
#define UM_RAS_CONNECTED (WM_USER + 174)
#define UM_RAS_DISCONNECTED (WM_USER + 175)
// A progress text to show; wParam its string id, lParam 1 while authenticating.
#define UM_RAS_STATUS (WM_USER + 176)
// What a completed hang-up must tell the user, shown once the hang-up lock
// is left; wParam the HangupNotice bits.
#define UM_HANGUP_NOTICE (WM_USER + 177)
