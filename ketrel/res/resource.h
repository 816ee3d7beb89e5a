// Resource ids of ZJKetrel, shared by the code and the resource script.
#pragma once

#define IDR_MAINFRAME               128

// Dialogs
#define IDD_KETREL_DIALOG           102

// Strings
#define IDS_APP_NAME                102
#define IDS_COMPONENTS_MISSING      105
#define IDS_UNABLE_TO_LAUNCH        198
