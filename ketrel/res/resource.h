// Resource ids of ZJKetrel, shared by the code and the resource script.
#pragma once

#define IDR_MAINFRAME               128

// Dialogs
#define IDD_KETREL_DIALOG           102

// Strings
#define IDS_APP_NAME                102
#define IDS_COMPONENTS_MISSING      105
#define IDS_UNABLE_TO_LAUNCH        198

// Application foundation: formatting and contact names
#define IDS_ELLIPSIS                130
#define IDS_VOICE_MAIL              140
#define IDS_BYTES                   213
#define IDS_KILOBYTES               214
#define IDS_MEGABYTES               215
#define IDS_EMERGENCY_NUMBER        233
#define IDS_UNKNOWN_NAME            491
