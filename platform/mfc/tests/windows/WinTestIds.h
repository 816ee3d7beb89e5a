// Resource ids of the dialogs that the window tests of the class library run.
#pragma once

#define IDD_TEST_DATA 100
#define IDD_TEST_KEYS 101
#define IDD_TEST_HOST 102
#define IDD_TEST_PAGE_NAME 103
#define IDD_TEST_PAGE_NUMBER 104
#define IDD_TEST_LIST 105

#define IDC_NAME 1000
#define IDC_NUMBER 1001
#define IDC_ENABLED 1002
#define IDC_CHOICE 1003
#define IDC_ITEMS 1004
#define IDC_FIRST_MODE 1005
#define IDC_SECOND_MODE 1006
#define IDC_THIRD_MODE 1007
#define IDC_APPLY 1008
#define IDC_SHEET_PLACE 1009
#define IDC_PAGE_NAME 1010
#define IDC_PAGE_NUMBER 1011
#define IDC_TYPED 1012
#define IDC_LIST 1013

#define IDS_TEST_TITLE 2000

#define IDM_TEST 200
#define ID_TEST_OPTIONS 32796
