// Resource ids of VyxUtility's language library, shared by the library's code
// and the script. The error box's controls are numbered after its dialog.
#pragma once

#define IDD_VYX_ERROR_BOX       5101
#define IDC_VYX_ERROR_TOGGLE    5100
#define IDC_VYX_ERROR_DETAIL    5101
#define IDC_VYX_ERROR_MESSAGE   5102
#define IDC_VYX_ERROR_ICON      5103

#define IDS_VYX_ERROR_UNKNOWN   5102
#define IDS_VYX_BUTTON_FONT     5104

#define IDB_VYX_TAB_MARKS       5125
