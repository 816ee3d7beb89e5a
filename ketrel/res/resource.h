// Resource ids of ZJKetrel, shared by the code and the resource script.
#pragma once

// Gives the C++ code and the resource script one shared set of numbers for dialogs, menus,
// commands, bitmaps, icons, controls and texts. Windows finds a resource by its type and number
// together, so one number can serve several types: 102 is both the main dialog and the program's
// name. Within a single type a number has to stay unique, while control ids need to differ only
// inside one window. The sections follow the program's areas and not numeric order, so a gap in
// one section may be filled in another.
#define IDR_MAINFRAME               128

// Application foundation: start-up, log levels and time stamps, product
// identity, message boxes. The numbers are the ones the program has always
// used, since the help and other parts of the suite refer to them.
#define IDB_SORT_ARROWS             296
// Carrier logos by service state (2, 5, 14); none is in the script yet.
#define IDB_LOGO_SERVICE_5          281
#define IDB_LOGO_SERVICE_2          282
// The logo numbers do not follow the service states: state 2 is 282, state 5 is 281 and state 14
// is 383. A logo has to be chosen by comparing the state, not by adding it to a base.
#define IDB_LOGO_SERVICE_14         383
#define IDS_VALUE_RANGE             276
// The six level names run from 290 to 295 in rising severity, except that the last one, 295,
// stands for no level. Keep them together and in order if a level is ever turned into an offset.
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
// Strings are stored in blocks of 16, and the block number is id / 16 + 1. This one is entry 5 of
// block 108, since 107 * 16 = 1712; IDS_TIP_GPS_DATA, 1718, is its neighbour there although it is
// defined much further down.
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
// Bytes, kilobytes and megabytes are 213, 214 and 215, so the number rises by one for each step up
// in unit.
#define IDS_BYTES                   213
#define IDS_KILOBYTES               214
#define IDS_MEGABYTES               215
#define IDS_EMERGENCY_NUMBER        233
#define IDS_UNKNOWN_NAME            491

// Application foundation: the carrier's default connection names
#define IDS_PRI_1X_ENTRY_NAME       139
// The connectoid and entry names are spread over 139 and 1595 to 1619 with gaps between them, so
// each has to be used by name; no offset leads from a connectoid to its entry name.
#define IDS_PRI_1X_CONNECTOID       1595
#define IDS_PRI_QNC_CONNECTOID      1598
#define IDS_PRI_YMR_CONNECTOID      1616
#define IDS_PRI_YMR_ENTRY_NAME      1619

// Main window and status panes: templates, menus, commands, skins, icons,
// placeholders and texts. The numbers are the ones the program has always
// used; the help, the branding files and the other windows refer to them.
#define IDD_WARNING                 191
#define IDD_SPLASH                  225
#define IDD_DATA_PANE               254
#define IDD_VOICE_PANE              255
#define IDD_SCRATCH_PAD             287
#define IDD_PANE_TABS               292
// 293 is also IDS_LOG_LEVEL_ERROR. The two do not clash, because one is looked up among the
// dialogs and the other among the strings.
#define IDD_COMPACT                 293
#define IDD_SIGNAL_PANEL            395

// Shares 130 with IDS_ELLIPSIS, which is harmless between a menu and a string but would not be
// between two menus.
#define IDR_MAIN_MENU               130
#define IDR_TRAY_MENU               367
#define IDR_SERVICE_MENU            376

// Commands of the main menu and the popups.
#define ID_TOOLS_UNLOCK             101
// From here the commands start at 32774, which is 0x8006; ID_TOOLS_UNLOCK, 101, is the one command
// below 0x8000. They fit the 16 bits that WM_COMMAND carries only as unsigned values: held in a
// signed short, 32774 would turn into -32762 and match no command.
#define ID_VIEW_ALWAYS_ON_TOP       32774
#define ID_VIEW_DOCKING             32775
#define ID_HELP_TOPICS              32780
#define ID_HELP_ABOUT               32781
#define ID_TOOLS_CONNECTION_MANAGER 32785
#define ID_ADV_FIRMWARE_UPGRADE     32786
#define ID_TOOLS_SMS                32787
#define ID_ADV_PRL_UPGRADE          32788
#define ID_ADV_PROTOCOL_STATS       32789
#define ID_ADV_DEBUG_LOG            32793
#define ID_TOOLS_CALL_LOG           32795
#define ID_TOOLS_OPTIONS            32796
#define ID_TOOLS_ACTIVATION         32798
#define ID_TOOLS_KEYGUARD           32811
#define ID_ADV_MODEM_CONFIG         32817
#define ID_VIEW_TOGGLE_COMPACT      32822
#define ID_TOOLS_PHONE_BOOK         32823
#define ID_ADV_LAUNCH_MIP           32837
#define ID_ADV_IOTA_URL             32838
#define ID_SERVICE_FACTORY_DEFAULTS 32840
#define ID_TOOLS_DATA_PROVISIONING  32841
#define ID_TOOLS_SOFTWARE_UPDATES   32842
#define ID_TOOLS_SPEED_DIAL         32843
// The number just before this one, 32849, is taken: ID_ADV_ERI_UPGRADE is defined with the
// maintenance windows near the end.
#define ID_TOOLS_DISPLAY_GPS        32850
#define ID_CONFIG_DIGITAL           32851
#define ID_CONFIG_ANALOG            32852
#define ID_TOOLS_DISPLAY_IO         32853
#define ID_CONFIG_GPS               32854
#define ID_ADV_DEVICE_DEBUG         32855
#define ID_ADV_LOOPBACK             32856

// Whole-window skins: background, second and third look (main window and
// compact window), the splash picture and the strips of the panes.
#define IDB_SMS_GAUGE_0             148
// Gauges 1 to 4 are 151 plus the level, so level 3 is 154. Level 0 does not fit that rule: it is
// 148, not 151, and needs a case of its own.
#define IDB_SMS_GAUGE_1             152
#define IDB_SMS_GAUGE_2             153
#define IDB_SMS_GAUGE_3             154
#define IDB_SMS_GAUGE_4             155
#define IDB_SPLASH                  226
// The looks count downwards: third is 239, second 240 and the plain background 241.
#define IDB_SKIN_THIRD              239
#define IDB_SKIN_SECOND             240
#define IDB_SKIN_BACKGROUND         241
#define IDB_CONN_STATE              244
// The button's three pictures are consecutive: 257 normal, 258 pressed, 259 disabled.
#define IDB_CONNMGR_NORMAL          257
#define IDB_CONNMGR_PRESSED         258
#define IDB_CONNMGR_DISABLED        259
// The compact window's looks keep the main window's order, each 73 higher: 239 becomes 312, 240
// becomes 313 and 241 becomes 314. Moving one picture alone would break that distance.
#define IDB_COMPACT_THIRD           312
#define IDB_COMPACT_SECOND          313
#define IDB_COMPACT_BACKGROUND      314
#define IDB_ROAMING                 369
#define IDB_RX_ACTIVITY             370
#define IDB_TX_ACTIVITY             371
#define IDB_RSSI_BARS               394
#define IDB_1X_STATE                397
#define IDB_SPLASH_LOGO             401

// Tray icons by state, and signal levels 1 to 5 connected (402 to 406)
// and not connected (407 to 411).
#define IDI_TRAY_NOT_CONNECTED      335
// Here the connected icon comes after the unconnected one, while in the signal sets below the
// connected icons come first.
#define IDI_TRAY_CONNECTED          336
#define IDI_TRAY_SMS                337
#define IDI_TRAY_MISSED_CALL        338
#define IDI_TRAY_VOICE_MAIL         339
// Level 5 comes first and levels 1 to 4 follow, so the icon is 402 + level % 5: level 3 gives 405
// and level 5 gives 402. Plain counting from 402 would show every level wrongly.
#define IDI_TRAY_CONNECTED_5        402
#define IDI_TRAY_CONNECTED_1        403
#define IDI_TRAY_CONNECTED_2        404
#define IDI_TRAY_CONNECTED_3        405
#define IDI_TRAY_CONNECTED_4        406
// The same order as the connected set, 5 higher: level 5 is 407 and level 2 is 409.
#define IDI_TRAY_NOT_CONNECTED_5    407
#define IDI_TRAY_NOT_CONNECTED_1    408
#define IDI_TRAY_NOT_CONNECTED_2    409
#define IDI_TRAY_NOT_CONNECTED_3    410
#define IDI_TRAY_NOT_CONNECTED_4    411
#define IDI_TRAY_NO_SERVICE         412
// Level 0 has its own icon outside both sets. It must be handled before the remainder is taken,
// because 0 % 5 is 0 and would pick the icon for level 5.
#define IDI_TRAY_SIGNAL_0           413

// Child windows of the main window, and the controls the skinned windows
// report with (the message number is the control id).
#define IDC_SKIN_AREA               560
// As these ids double as message numbers, giving a control a new number also changes the message
// its parent has to handle.
#define IDC_ICON_POWER_OFF          565
#define IDC_ICON_GPS                566
#define IDC_ICON_SILENT_RINGER      567
#define IDC_ICON_MISSED_CALLS       568
#define IDC_ICON_HEADSET            569
#define IDC_ICON_AUTO_ANSWER        570
#define IDC_ICON_SMS                571
#define IDC_ICON_VOICE_MAIL         572
#define IDC_ICON_COMPRESSION        573
#define IDC_ICON_PRIVACY            574
#define IDC_INDICATOR_BAR           576
#define IDC_PANE_HOST               577
#define IDC_STATUS_DISPLAY          579
#define IDC_BTN_EXIT                580
#define IDC_BTN_MINIMIZE            581
#define IDC_MENU_BUTTONS            582
#define IDC_BTN_CONNMGR             584
#define IDC_BTN_VIEW_TOGGLE         622
#define IDC_CONN_MANAGER            641
#define IDC_NOTIFY_PUMP             642

// Placeholders of the main window (template 102) and the compact window
// (293): hidden statics whose rectangles place the skinned windows.
#define IDC_PH_DATA_TAB             1105
// A placeholder only lends its rectangle, so its number differs from that of the window put there:
// the exit button is IDC_BTN_EXIT, 580, but its place is IDC_PH_EXIT, 1113.
#define IDC_PH_VOICE_TAB            1106
#define IDC_PH_VOICE_MAIL           1108
#define IDC_PH_SMS                  1109
#define IDC_PH_PRIVACY              1110
#define IDC_PH_COMPRESSION          1111
#define IDC_PH_MINIMIZE             1112
#define IDC_PH_EXIT                 1113
#define IDC_PH_AUTO_ANSWER          1114
#define IDC_PH_MENU_VIEW            1115
#define IDC_PH_GPS                  1116
#define IDC_PH_MENU_TOOLS           1117
#define IDC_PH_MENU_HELP            1118
#define IDC_PH_MENU_ADVANCED        1119
#define IDC_PH_MISSED_CALLS         1120
#define IDC_PH_STATUS               1121
#define IDC_PH_HEADSET              1122
#define IDC_PH_SILENT_RINGER        1123
#define IDC_PH_TITLE                1124
#define IDC_PH_VIEW_TOGGLE          1125
#define IDC_PH_POWER_OFF            1126
#define IDC_PH_SCRATCH_PAD          1127
#define IDC_PH_PANE                 1167
#define IDC_PH_CALL_KEYS            1168
// Digits 1 to 9 are 1168 plus the digit, so 7 is 1175. The rule fails for 0, because 1168 itself
// is IDC_PH_CALL_KEYS.
#define IDC_PH_KEY_1                1169
#define IDC_PH_KEY_2                1170
#define IDC_PH_KEY_3                1171
#define IDC_PH_KEY_4                1172
#define IDC_PH_KEY_5                1173
#define IDC_PH_KEY_6                1174
#define IDC_PH_KEY_7                1175
#define IDC_PH_KEY_8                1176
#define IDC_PH_KEY_9                1177
#define IDC_PH_KEY_STAR             1178
// Zero stands between star and pound, as on a telephone keypad, and not before 1.
#define IDC_PH_KEY_0                1179
#define IDC_PH_KEY_POUND            1180
#define IDC_PH_KEY_TALK             1181
#define IDC_PH_KEY_CLEAR            1182
#define IDC_PH_KEY_MUTE             1183
// Volume down comes before volume up here, whereas the tool tips have up at 608 and down at 609.
// The two pairs cannot be matched by a common offset.
#define IDC_PH_KEY_VOLUME_DOWN      1184
#define IDC_PH_KEY_VOLUME_UP        1185
#define IDC_PH_KEY_END              1186
#define IDC_PH_KEY_PHONE_BOOK       1187
#define IDC_PH_KEY_SCRATCH_PAD      1188
#define IDC_PH_INDICATORS           1191
#define IDC_PH_SIGNAL               1245
#define IDC_PH_TABS                 1246
#define IDC_PH_FOOTER               1247
#define IDC_PH_CARRIER_LOGO         1248
#define IDC_PH_SPARE                1324

// Controls of the small dialogs: the splash, the warning box, the signal
// panel, the scratch pad and the data pane.
#define IDC_SPLASH_LOGO             401
// The two sets are mirrored: logo and version are 1200 and 1201 in the first, version and logo
// 1202 and 1203 in the second. The distance is 3 for the logo and 1 for the version.
#define IDC_SPLASH_LOGO_PH          1200
#define IDC_SPLASH_VERSION_PH       1201
#define IDC_SPLASH_VERSION_PPC      1202
#define IDC_SPLASH_LOGO_PPC         1203
#define IDC_WARN_DONT_SHOW          1045
#define IDC_WARN_HEADING            1165
#define IDC_WARN_MESSAGE            1166
// The value 3 equals the system's IDABORT, so a command with this number cannot be told from that
// standard button by its id alone.
#define IDC_WARN_TEMPLATE           3
#define IDC_SIGNAL_1X               1128
#define IDC_SIGNAL_ROAMING          1129
#define IDC_SIGNAL_RSSI             1444
#define IDC_SIGNAL_CONN             1446
#define IDC_SIGNAL_VOICE            1447
#define IDC_SCRATCH_EDIT            1097
// Also the number of IDC_PH_STATUS. The two belong to different windows, and a lookup by control
// id searches just the window it is given.
#define IDC_SCRATCH_FRAME           1121
#define IDC_SCRATCH_CLEAR           1202
// This is not the standard IDOK, which is 1, so a click arrives as command 1208 and the dialog's
// built-in OK handling does not run for it.
#define IDC_SCRATCH_OK              1208
#define IDC_DATA_CONNECT            1083
#define IDC_DATA_CONNECTION         1082
#define IDC_DATA_CONNMGR_PH         1084
#define IDC_DATA_DIALUP_PENDING     1192
#define IDC_DATA_DIALUP_FAILED      1218
#define IDC_DATA_NUMBER             1257
#define IDC_DATA_NUMBER_LABEL       1259
#define IDC_DATA_ACCOUNT_LABEL      1260
#define IDC_DATA_CALL_TEST          1280
#define IDC_DATA_ACCOUNT            1348

// Main window and status panes: texts (user-visible text, tool tips and
// formats; the number is the one the other windows and the help use).
#define IDS_SMS_BAD_DESTINATION     738
#define IDS_SMS_BAD_DESTINATION_5   748
#define IDS_CONTACTS                1396
#define IDS_ABOUT_FMT               101
#define IDS_INITIALIZING_FMT        103
#define IDS_READY_TO_CONNECT        107
#define IDS_EXIT_VOICE_FMT          109
#define IDS_CLOSE_SMS_FIRST_FMT     110
#define IDS_CLOSE_ITEM              112
#define IDS_NOT_IN_SERVICE          113
#define IDS_GOODBYE                 114
#define IDS_HEADSET_VOLUME          125
#define IDS_KEYPAD_VOLUME           127
// 128 is IDR_MAINFRAME as well. A string loaded by that id would be this text, so the shared
// number matters wherever code loads a string by the id of a frame.
#define IDS_CLOSE_CONTACTS_FIRST    128
#define IDS_CLOSE_DOWNLOAD_FIRST    129
#define IDS_EXIT_DATA_FMT           138
#define IDS_VOICE_MAIL_PROMPT_FMT   141
#define IDS_VOICE_MAIL_PROMPT       144
#define IDS_NEW_VOICE_MAIL          147
#define IDS_UNCHECKED_FMT           148
#define IDS_VOICE_MAIL_NO_NUMBER    149
#define IDS_DISCONNECTING           150
#define IDS_SELECT_CONNECTION       177
#define IDS_CONNECT                 178
#define IDS_CANCEL                  179
#define IDS_DISCONNECT              180
#define IDS_NUMBER_BLANK            182
#define IDS_PRESS_TALK_MAILBOX      192
#define IDS_INIT_CONNECTIONS        193
#define IDS_DATA_DISABLED           194
#define IDS_DUN_FAILED_KETREL       195
#define IDS_DUN_FAILED              196
#define IDS_INCORRECT_MODEM         197
#define IDS_CONNECTED               199
#define IDS_NOT_CONNECTED           203
#define IDS_POWER_SAVE              208
#define IDS_SERVICE_REQUIRED        209
#define IDS_TIME_LABEL              210
#define IDS_RX_LABEL                211
#define IDS_TX_LABEL                212
#define IDS_NOT_ACTIVATED           217
#define IDS_VOICE_CALL_FROM         218
#define IDS_DATA_CALL_FROM          219
#define IDS_FAX_CALL_FROM           220
#define IDS_LOCKED_FMT              222
#define IDS_KEYGUARD_ENABLED        223
#define IDS_MUTED                   224
#define IDS_ROAM_CALL_FROM          225
#define IDS_CALL_ALERT_FROM         226
#define IDS_VOICE_CALL_ACTIVE       227
#define IDS_DATA_CALL_ACTIVE        228
#define IDS_FAX_CALL_ACTIVE         229
#define IDS_ACTIVATION_ACTIVE       230
#define IDS_EMERGENCY_MODE          231
#define IDS_SEARCHING_FMT           234
// The four spinner texts are consecutive, so a running count n can select one as 235 + n % 4; n =
// 5 gives 236. Adding a fifth would run into 239, which is IDS_DORMANT.
#define IDS_SPINNER_1               235
#define IDS_SPINNER_2               236
#define IDS_SPINNER_3               237
#define IDS_SPINNER_4               238
#define IDS_DORMANT                 239
#define IDS_IN_USE                  240
#define IDS_CONFIG_PASSWORD_PROMPT  257
#define IDS_UNLOCK_FMT              258
#define IDS_AUTHENTICATION          260
#define IDS_ADVANCED_PASSWORD_PROMPT 261
#define IDS_SERVICE_CODE_PROMPT     262
#define IDS_LOCK_CODE_PROMPT        263
#define IDS_LOCK_CODE_WRONG         264
#define IDS_WARNING                 320
#define IDS_ATTENTION               326
#define IDS_DEVICE_IN_USE_FMT       511
#define IDS_PROVIDER_CARRIER_2      563
#define IDS_TIP_CLOSE               600
#define IDS_TIP_MINIMIZE            601
#define IDS_TIP_PHONE_BOOK          605
#define IDS_TIP_SCRATCH_PAD         606
#define IDS_TIP_SILENT_RINGER       607
#define IDS_TIP_VOLUME_UP           608
#define IDS_TIP_VOLUME_DOWN         609
#define IDS_TIP_RSSI_FMT            610
#define IDS_TIP_AUTO_ANSWER_FMT     611
#define IDS_TIP_UNREAD_SMS_FMT      612
#define IDS_TIP_VOICE_MAIL_FMT      613
#define IDS_TIP_MISSED_CALLS_FMT    614
#define IDS_TIP_HEADSET_ON          615
#define IDS_TIP_HEADSET_OFF         616
#define IDS_TIP_SILENT_RINGER_FMT   617
#define IDS_TIP_PRIVACY_FMT         618
#define IDS_TIP_NO_COMPRESSION      619
// The "on" text has the lower number, so adding a BOOL to 620 gives the opposite text: TRUE leads
// to 621, which is "off". The headset tips 615 and 616 have the same order.
#define IDS_ON                      620
#define IDS_OFF                     621
#define IDS_TIP_IN_USE_HIGH_SPEED   622
#define IDS_TIP_IN_USE_DATA         623
#define IDS_TIP_IN_USE_VOICE        624
#define IDS_TIP_NOT_IN_USE          625
#define IDS_TIP_IN_USE_FAX          626
#define IDS_TIP_IN_USE_DORMANT      627
#define IDS_TIP_CONNECTION_MANAGER  630
#define IDS_TIP_URGENT_FMT          632
#define IDS_TIP_VIEW_TOGGLE         633
// Roaming and 1X follow the same order as on and off: the positive text comes first, at 634 and
// 636, and its negative is one higher.
#define IDS_TIP_ROAMING             634
#define IDS_TIP_NOT_ROAMING         635
#define IDS_TIP_1X_AVAILABLE        636
#define IDS_TIP_1X_NOT_AVAILABLE    637
#define IDS_TIP_INIT_FAILED         638
#define IDS_TIP_COMPRESSION_FMT     639
#define IDS_TIP_SENDING             640
#define IDS_TIP_RECEIVING           641
#define IDS_FIRMWARE_UPGRADE        685
#define IDS_NO_UPDATE               707
#define IDS_UPDATE_SERVER_FAILED    708
#define IDS_UPDATE_DOWNLOADED_FMT   713
#define IDS_DELIVERY_ACK            778
#define IDS_V42BIS                  780
#define IDS_MACARA                  782
#define IDS_COMPRESSION_RESTART_FMT 783
#define IDS_LINK_DIAL_MODE          826
#define IDS_LINK_DIAL_SEND          827
// The number 828 is skipped, so the wait text is 2 above the send text and not 1.
#define IDS_LINK_DIAL_WAIT          829
#define IDS_NEW_NUMERIC_PAGE        1290
#define IDS_NUMERIC_PAGE_FMT        1291
#define IDS_NEW_UPDATE_FMT          1300
#define IDS_UPDATE_TOOL_FAILED      1303
#define IDS_ERROR_FMT               1309
#define IDS_LAUNCH_MIP              1610
#define IDS_IOTA_URL_DIALOG         1611
#define IDS_LAUNCH_PROVISIONING     1618
#define IDS_RESTORE_DEFAULTS_PROMPT 1626
#define IDS_RESTORE_DEFAULTS_DONE   1627
#define IDS_RESTORE_DEFAULTS_FAILED 1628
#define IDS_TIP_GPS_DATA            1718
#define IDS_TIP_SATELLITES_FMT      1726
#define IDS_NO_SERVICE              1728
#define IDS_MODEM_NOT_FOUND         1735
#define IDS_DEVICE_UNAVAILABLE      1736
#define IDS_FIRMWARE_UPDATE         1749
#define IDS_TIP_POWER_OFF_FMT       1750
// Modem session: the connection manager and its call objects
#define IDS_CONN_LOST               145
#define IDS_CONN_BAD_PASSWORD       146
// These are text ids and not the dial-up service's own state values; a reported state has to be
// mapped to one of them.
#define IDS_RAS_CALLBACK            158
#define IDS_RAS_AUTHENTICATING      159
#define IDS_RAS_AUTHENTICATED       160
#define IDS_CONN_DIALING            216
#define IDS_UNKNOWN_NUMBER          490

// Modem session: the notification pump
#define IDS_SPC_MODEM_FROZEN        547
#define IDS_SPC_MODEM_RESET         581
// The run from 1727 to 1734 has one number defined elsewhere: 1728 is IDS_NO_SERVICE, among the
// main window's texts. Adding a failure text there would define that string twice.
#define IDS_ZJ_GENERAL_FAILURE      1727
#define IDS_ZJ_NO_PACKET_SERVICE    1729
#define IDS_ZJ_NO_PROFILE           1730
#define IDS_ZJ_SERVICE_BARRED       1731
#define IDS_ZJ_INVALID_SERVICE_TYPE 1732
#define IDS_ZJ_MODEM_BUSY           1733
#define IDS_ZJ_INVALID_PROFILE      1734

// Messaging: the SMS stores, new messages and the call log
#define IDS_CALL_LOG_HERE           492
// One new message has a text of its own, 1633, so a count of 1 has to be tested for before this
// one is used.
#define IDS_SMS_NEW_COUNT           1632
#define IDS_SMS_ONE_NEW             1633
// Modem session: the dial-up layer and its lists (res/SessionDialup.rc2)
#define IDS_DUN_LIST_ERROR          2160

// Main window commands, maintenance, updates and hidden codes
// (res/Commands.rc2): the code prompt, and the windows the commands open
// that other parts of the program fill in later. Numbers given by the
// other windows' own tables where they have one.
#define IDD_CODE_PROMPT             237
// Fills the place between the speed dial command, 32843, and the GPS display, 32850, so it belongs
// to the command range above in spite of standing here.
#define ID_ADV_ERI_UPGRADE          32849
#define IDD_PREF                    159
#define IDD_DEBUG_TOOL              204
#define IDD_PROTO_STATS             219
#define IDD_CALL_LOG                235
#define IDD_SPEED_DIAL              346
#define IDD_UPDATE_DL               381
#define IDD_LOOPBACK                1060
#define IDD_DEV_DEBUG               1067
#define IDD_GPS_SETTINGS            1600
#define IDD_GPS                     1601
// The twelve templates run from 2301 to 2312 without a gap, clear of the older dialog numbers, of
// which 1601 is the highest.
#define IDD_ABOUT_NOT_YET           2301
#define IDD_IOTA_URL_NOT_YET        2302
#define IDD_MODEM_CONFIG_NOT_YET    2303
#define IDD_PROVISION_NOT_YET       2304
#define IDD_BIN_UPGRADE_NOT_YET     2305
#define IDD_FW_UPDATE_NOT_YET       2306
#define IDD_ERI_UPGRADE_NOT_YET     2307
#define IDD_SOFTWARE_UPDATE_NOT_YET 2308
#define IDD_IO_STATUS_NOT_YET       2309
#define IDD_IO_ANALOG_NOT_YET       2310
#define IDD_IO_DIGITAL_NOT_YET      2311
#define IDD_YMR_CREDENTIALS_NOT_YET 2312
#define IDC_CODE_PROMPT_TEXT        2320
#define IDC_CODE_ENTRY              2321
// One id is enough for the text of several templates, because each dialog is searched separately
// for its controls.
#define IDC_NOT_YET_TEXT            2322
#define IDC_UPDATE_AUTO_CHECK       2323
