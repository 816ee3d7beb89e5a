// Messages of the notification pump's hidden window. Numbers are the pump
// window's own (the connection manager's window gives some of the same
// numbers other meanings). A message whose comment says "copy" carries in
// wParam a heap copy of the notification's payload words, which the
// handler frees.
#pragma once

#include <windows.h>

#define UM_COMPRESSION_STATUS           (WM_USER + 118)  // 1142
#define UM_CNS_RSSI                     (WM_USER + 120)  // 1144
#define UM_CNS_SERVICE                  (WM_USER + 121)  // 1145
#define UM_CNS_ROAMING                  (WM_USER + 122)  // 1146
#define UM_CNS_SMS_RECEIVED_MSG_STATUS  (WM_USER + 123)  // 1147
#define UM_CNS_SMS_SEND_STATUS          (WM_USER + 124)  // 1148
#define UM_CNS_HEADSET                  (WM_USER + 125)  // 1149
#define UM_CNS_V42BIS_ENABLED           (WM_USER + 141)  // 1165
#define UM_CNS_PREV                     (WM_USER + 142)  // 1166
#define UM_CNS_RESET                    (WM_USER + 143)  // 1167
#define UM_NDIS_IND_SHUTDOWN            (WM_USER + 144)  // 1168
#define UM_CNS_CALL_PRIVACY             (WM_USER + 145)  // 1169
#define UM_CNS_E911_MODE                (WM_USER + 146)  // 1170
#define UM_CNS_TECH_PACKET_ZONE         (WM_USER + 148)  // 1172
#define UM_NDIS_IND_DHCP                (WM_USER + 149)  // 1173
#define UM_CNS_FLASH_BURN               (WM_USER + 152)  // 1176
#define UM_CNS_EXCESS_SPC_FAILURES      (WM_USER + 154)  // 1178
#define UM_CNS_POWER_SAVE               (WM_USER + 155)  // 1179
#define UM_CNS_HEART_BEAT               (WM_USER + 156)  // 1180
#define UM_CNS_POSITION                 (WM_USER + 503)  // 1527, copy of 35 words
#define UM_CNS_EXTIO_1                  (WM_USER + 504)  // 1528, copy of 3 words
#define UM_CNS_EXTIO_2                  (WM_USER + 505)  // 1529, copy of 11 words
#define UM_CNS_GPS_RECORD               (WM_USER + 506)  // 1530, copy of 34 words
#define UM_CNS_HDR_ZJ_CONNECT           (WM_USER + 507)  // 1531, copy of 3 words
#define UM_CNS_ZJ_DISCONNECT            (WM_USER + 508)  // 1532
#define UM_CNS_58                       (WM_USER + 510)  // 1534, copy of 3 words
#define UM_CNS_ZJ_RADIO_DISCONNECT      (WM_USER + 511)  // 1535

// Posted by the pump to the connection manager's window.
#define UM_MGR_FORCE_RAS_DISCONNECT     (WM_USER + 121)  // 1145
#define UM_MGR_CNS_IOTA_STATUS          (WM_USER + 153)  // 1177
