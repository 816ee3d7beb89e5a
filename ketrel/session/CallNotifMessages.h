// Messages that call notifications become on the connection manager's
// window (numbers are that window's own). Those whose comment says "text"
// carry a heap copy that the handler takes with CCallNotifPoster::TakeText.
#pragma once

#include <windows.h>

#define UM_CNS_CALL_BYTE_COUNTER        (WM_USER + 126)  // 1150: received, sent
#define UM_CNS_CALL_INCOMING            (WM_USER + 128)  // 1152: call type
#define UM_CNS_CALL_CALLER_ID           (WM_USER + 129)  // 1153: text (wParam)
#define UM_CNS_CALL_EXTENDED_CALLER_ID  (WM_USER + 132)  // 1156: text (wParam)
#define UM_CNS_CALL_CONNECTED           (WM_USER + 133)  // 1157: call state, value
#define UM_CNS_CALL_DISCONNECTED        (WM_USER + 135)  // 1159: call state, end reason
#define UM_CNS_CALL_ERROR               (WM_USER + 137)  // 1161: halves 8 and 12, word 16
#define UM_CNS_CALL_CONNECTING          (WM_USER + 140)  // 1164: call type, origination
#define UM_CNS_CALL_DORMANT             (WM_USER + 147)  // 1171: call state, error code
#define UM_NDIS_PPP_STATE               (WM_USER + 150)  // 1174: phase, text (lParam)
#define UM_CNS_OTASP                    (WM_USER + 151)  // 1175: step, succeeded
