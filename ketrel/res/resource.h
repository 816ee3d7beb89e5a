// Resource ids of ZJKetrel, shared by the code and the resource script.
#pragma once

#define IDR_MAINFRAME               128

// Application foundation: start-up, log levels and time stamps, product
// identity, message boxes. The numbers are the ones the program has always
// used, since the help and other parts of the suite refer to them.
#define IDB_SORT_ARROWS             296
// Carrier logos by service state (2, 5, 14); none is in the script yet.
#define IDB_LOGO_SERVICE_5          281
#define IDB_LOGO_SERVICE_2          282
#define IDB_LOGO_SERVICE_14         383
#define IDS_VALUE_RANGE             276
#define IDS_LOG_LEVEL_LOW           290
#define IDS_LOG_LEVEL_MEDIUM        291
#define IDS_LOG_LEVEL_HIGH          292
#define IDS_LOG_LEVEL_ERROR         293
#define IDS_LOG_LEVEL_FATAL         294
#define IDS_LOG_LEVEL_NONE          295
#define IDS_TIME_STAMP              311
#define IDS_DATA_WARNING            325
#define IDS_SMS_QUICKPOST           500
#define IDS_SMS_NETPOST             501
#define IDS_SMS_POCKETPOST          502
#define IDS_DEVICE_WORD             553
#define IDS_COMPANY_NAME            557
#define IDS_CARRIER_NAME            564
#define IDS_PRODUCT_NAME            1717

// Messaging and contacts: the stores' load failures at start-up
#define IDS_SMS_INBOX_ERROR         467
#define IDS_SMS_OUTBOX_ERROR        468
#define IDS_CALL_LOG_ERROR          488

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

// Application foundation: the carrier's default connection names
#define IDS_PRI_1X_ENTRY_NAME       139
#define IDS_PRI_1X_CONNECTOID       1595
#define IDS_PRI_QNC_CONNECTOID      1598
#define IDS_PRI_YMR_CONNECTOID      1616
#define IDS_PRI_YMR_ENTRY_NAME      1619

// Modem session: the dial-up layer and its lists (res/SessionDialup.rc2)
#define IDS_DUN_LIST_ERROR          2160
