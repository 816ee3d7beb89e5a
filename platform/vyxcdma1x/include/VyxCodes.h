// Numbers of the modem library that both sides of it know: results,
// notification ids, call-state bits and call types. Kept free of Windows
// headers, because the simulated modem (a Linux process) uses them too.
#pragma once

// Results of every library call. Callers test only for 0, except the Mobile
// IP profile reads, which the program repeats while they answer 100.
#define VYX_RC_OK            0u
#define VYX_RC_FAILED        1u  // general failure, refused by the modem
#define VYX_RC_NO_SESSION    2u  // no session open
#define VYX_RC_TIMEOUT       3u  // the modem did not answer in time
#define VYX_RC_BAD_ARGUMENT  4u  // size field wrong, index out of range
#define VYX_RC_NOT_READY     5u  // resetting or switching
#define VYX_RC_BUSY_RETRY    100u

// Notification ids: word 0 of the record handed to the callback.
#define VYX_NOTIFY_HeartBeat                1
#define VYX_NOTIFY_Rssi                     2
#define VYX_NOTIFY_ServiceIndication        5
#define VYX_NOTIFY_RoamingStatus            6
#define VYX_NOTIFY_CallByteCounter          9
#define VYX_NOTIFY_CallConnecting           10
#define VYX_NOTIFY_CallConnected            11
#define VYX_NOTIFY_CallIncoming             12
#define VYX_NOTIFY_CallCallerID             13
#define VYX_NOTIFY_CallExtendedCallerID     14
#define VYX_NOTIFY_CallDisconnected         15
#define VYX_NOTIFY_CallError                16
#define VYX_NOTIFY_SmsStatus                17
#define VYX_NOTIFY_SmsSendStatus            18
#define VYX_NOTIFY_Prev                     19
#define VYX_NOTIFY_HeadsetState             20
#define VYX_NOTIFY_TechPacketZone           27
#define VYX_NOTIFY_V42BisEnabled            32
#define VYX_NOTIFY_CallNotificationStatus   33
#define VYX_NOTIFY_CallDormant              34
#define VYX_NOTIFY_CallPrivacy              35
#define VYX_NOTIFY_E911Mode                 36
#define VYX_NOTIFY_Otasp                    38
#define VYX_NOTIFY_PowerSaveEnter           39
#define VYX_NOTIFY_PowerSaveExit            40
#define VYX_NOTIFY_FlashBurn                41
#define VYX_NOTIFY_ExcSPCFail               42
#define VYX_NOTIFY_Reset                    45
#define VYX_NOTIFY_DriverShutdown           46
#define VYX_NOTIFY_DriverDhcp               47
#define VYX_NOTIFY_DriverPppPhase           48
#define VYX_NOTIFY_DebugNotice              49
#define VYX_NOTIFY_IotaStatus               50
#define VYX_NOTIFY_DeviceDebugText          51
#define VYX_NOTIFY_FwUpdateInfo             52
#define VYX_NOTIFY_ZjPosition               53
#define VYX_NOTIFY_ZjDigitalStatus          54
#define VYX_NOTIFY_ZjAnalogStatus           55
#define VYX_NOTIFY_ZjGroupLast              66
#define VYX_NOTIFY_ZjConnectStatus          63
#define VYX_NOTIFY_ZjDisconnect             65
#define VYX_NOTIFY_ZjRadioDisconnect        66

// Call-state bits (word 8 of 11, 15, 34, 65; VyxGetCallConnectionState).
#define VYX_CALL_PACKET_OWN     0x0001u
#define VYX_CALL_VOICE          0x0002u
#define VYX_CALL_PACKET         0x0004u
#define VYX_CALL_RAS_QNC        0x0010u
#define VYX_CALL_VOICE_OBJECT   0x0020u
#define VYX_CALL_RAS_1X         0x0040u
#define VYX_CALL_FAX            0x0080u
#define VYX_CALL_UNLOGGED       0x0400u
#define VYX_CALL_DORMANT        0x4000u

// Call types (word 8 of 10 and 12).
#define VYX_CALLTYPE_VOICE          0
#define VYX_CALLTYPE_DATA           1
#define VYX_CALLTYPE_OTASP          5
#define VYX_CALLTYPE_VOICE_WAITING  256

// The open block version the program passes to VyxApiOpenEx.
#define VYX_OPEN_KIND 9

// The code that VyxLockModem takes as "lock now". Program and modem share it;
// it is the default of the modem's lock.requestCode setting.
#define VYX_LOCK_REQUEST_CODE "9999"
