// Resource ids of ZJScriptTool, shared by its code and its script.
#pragma once

// The system menu's About command; the system keeps the low four bits.
#define IDM_ABOUTBOX                0x0010

#define IDD_ABOUTBOX                100
#define IDS_ABOUTBOX                101
#define IDD_ZJSCRIPTTOOL_DIALOG     102
#define IDR_MAINFRAME               128

// Main dialog controls
#define IDC_PROMPT                  1000
#define IDC_LOG                     1001
#define IDC_LOG_RESULTS             1005
#define IDC_FILENAME                1006
#define IDC_BROWSE                  1007
#define IDC_VERSION                 1008

// Texts of the main dialog
#define IDS_OTHER_COPY              200
#define IDS_NO_COM_PORT             201
#define IDS_APPLICATION_ERROR       202
#define IDS_SEARCHING               203
#define IDS_COMM_FAILED             204
#define IDS_FIRMWARE_HINT           205
#define IDS_ENTER_FILENAME          206
#define IDS_CANNOT_FIND             207
#define IDS_APPLY_FAILED            208
#define IDS_WRONG_MODEL             209
#define IDS_CONNECT_ZJ              210
#define IDS_FINISHED                211
#define IDS_VERSION                 212
#define IDS_LOG_WRITTEN             213
#define IDS_LOG_NOT_WRITTEN         214
#define IDS_BROWSE_FILTER           215
#define IDS_HELP_1                  216
#define IDS_HELP_2                  217
#define IDS_HELP_3                  218
#define IDS_HELP_4                  219
#define IDS_HELP_5                  220
