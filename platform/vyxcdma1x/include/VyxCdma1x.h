// The modem library VyxCdma1x as the program calls it: one header for the
// program and for our stand-in DLL, C names, __stdcall, exported undecorated.
// Records are byte-packed to the modem's offsets; their first word is their
// size, filled by the caller before a read. Texts are 8-bit ANSI.
#pragma once

#include <windows.h>

#include "VyxCodes.h"

// The DLL exports through its .def file (bare names on every architecture).
#ifdef VYXCDMA1X_BUILD
#define VYXAPI
#else
// Declares the C interface through which a program opens a session with the modem library and then
// reads or changes modem state, with results placed in memory that the caller owns. One set of
// declarations serves both sides: a program compiles them as imports, while a build that defines
// VYXCDMA1X_BUILD gets an empty macro because its .def file does the exporting. Record layout,
// argument width and argument order are therefore a binary contract, and a change to one of them
// needs both sides rebuilt. What the modem reports by itself arrives through a registered
// callback, outside the calls.
#define VYXAPI __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Each function below returns this code and delivers its data through pointers, so a caller looks
// at the code first. SmsKindsTest does so when it compares a result with VYX_RC_OK before it reads
// the outputs.
typedef DWORD VYX_RCODE;

// The record is valid only during the call; it comes on the library's thread.
typedef void(WINAPI* VYX_CALLBACK)(const DWORD* record);

#pragma pack(push, 1)

// With one-byte packing the members follow each other without gaps: 4 + 4 + 16 + 4 + 4 + 4 + 8 + 4
// = 48. A member added or widened here shifts the ones behind it and makes the size word wrong.
typedef struct VYX_OPEN_BLOCK {
    DWORD dwSize;            // 48
    DWORD dwFixed28;         // 28
    char szRemoteIp[16];
    DWORD dwRemotePort;      // 2103
    DWORD dwLocalPort;       // 2104
    DWORD dwFixed12;         // 12
    // Leaves room for seven characters and a zero, enough for a plain port name such as COM12 but
    // not for a device path.
    char szComPort[8];
    DWORD dwCnxType;         // 0 serial, 1 USB, 2 LAN, 3 default
} VYX_OPEN_BLOCK;

// The array has a fixed place for 122 ids, and 4 + 4 + 122 * 4 gives the 496 in the size word. The
// record keeps that size however few ids are used, so dwCount has to say how many count, and it
// must not exceed 122.
typedef struct VYX_ZJ_NOTIFY_GROUP {
    DWORD dwSize;            // 496
    DWORD dwCount;
    DWORD dwIds[122];
} VYX_ZJ_NOTIFY_GROUP;

// A vehicle-modem text read: the text follows the size, cut to fit.
typedef struct VYX_ZJ_TEXT92 {
    DWORD dwSize;            // 92
    char szText[88];
} VYX_ZJ_TEXT92;

// The text blocks share one shape but not one length, and each read function is declared for its
// own block. A cast from a shorter one would let the library write past its end: this block is 4
// bytes longer than VYX_ZJ_TEXT12.
typedef struct VYX_ZJ_TEXT16 {
    DWORD dwSize;            // 16
    char szText[12];
} VYX_ZJ_TEXT16;

// The About page's vehicle-modem blocks: hardware version, factory serial
// number, batch number and test history.
typedef struct VYX_ZJ_TEXT12 {
    DWORD dwSize;            // 12
    char szText[8];
} VYX_ZJ_TEXT12;

// The 16 text bytes after the size word include any closing zero, so a terminated serial number
// has at most 15 characters.
typedef struct VYX_ZJ_FSN {
    DWORD dwSize;            // 20
    char szText[16];
} VYX_ZJ_FSN;

typedef struct VYX_ZJ_TEXT8 {
    DWORD dwSize;            // 8
    char szText[4];
} VYX_ZJ_TEXT8;

// Has the same 8 bytes as VYX_ZJ_TEXT8, so the size word cannot tell the two apart. Here the
// second half is a number, there it is characters.
typedef struct VYX_ZJ_VALUE8 {
    DWORD dwSize;            // 8
    DWORD dwValue;
} VYX_ZJ_VALUE8;

// Goes to VyxZjConnect by value, so all 12 bytes including dwReserved are copied. Clearing the
// record before it is filled keeps stray stack contents out of the call.
typedef struct VYX_ZJ_CONNECT {
    DWORD dwSize;            // 12
    DWORD dwProfile;         // 1 the 1x entry, 2 the QNC entry, n of "**##n"
    DWORD dwReserved;
} VYX_ZJ_CONNECT;

typedef struct VYX_ZJ_ACTIVE_SETUP {
    DWORD dwSize;            // 8
    DWORD dwActiveProfile;
} VYX_ZJ_ACTIVE_SETUP;

// The offsets follow from the packing: the two flag bytes at 12 and 13, the name at 14, the user
// at 45, the password at 118 and the dial string at 150, ending at 184. Default alignment would
// keep these positions, but a change to any text length moves each later field.
typedef struct VYX_STRUCT_ZjVestaCnxSetup {
    DWORD dwSize;            // 184
    DWORD dwUnused;
    // This works as input even on a read: VyxGetZjVestaCnxSetup takes from it which set-up to
    // fetch, so it must be set together with dwSize before the call.
    DWORD dwSetup;           // 1-3 profiles, 4 fallback
    BYTE bFlag;              // written as 1
    BYTE bPacketData;        // 1 for set-up 1
    char szName[31];
    char szUser[73];
    char szPassword[32];
    char szDialString[34];
} VYX_STRUCT_ZjVestaCnxSetup;

// Six words, 24 bytes. It is read through a pointer and written by value; reading first and
// changing only the wanted member keeps the other settings as they were.
typedef struct VYX_ZJ_NETCONF {
    DWORD dwSize;            // 24
    DWORD dwFallbackInterval;
    DWORD dwInactivityInterval;
    DWORD dwRecoveryAction;  // 0 disconnect, 1 nothing
    DWORD dwOperatingMode;   // 0 always on, 1 on demand
    DWORD dwBarredServices;
} VYX_ZJ_NETCONF;

typedef struct VYX_ZJ_STARTUP {
    DWORD dwSize;            // 32
    DWORD dwRemotePort;
    DWORD dwLocalPort;
    DWORD dwAddressLength;   // 4
    BYTE bReserved[12];
    BYTE bRemoteIp[4];       // one byte per dotted number, in text order
} VYX_ZJ_STARTUP;

// Takes the listener's address as text, unlike VYX_ZJ_STARTUP, which holds the four numbers as
// bytes.
typedef struct VYX_REMOTE_LOG {
    DWORD dwSize;            // 28
    char szListenerIp[16];
    DWORD dwListenerPort;
    BYTE bOn;
    // The packing adds no filler of its own, so these three bytes are spelled out to bring the
    // record from 25 to its 28 bytes.
    BYTE bPadding[3];
} VYX_REMOTE_LOG;

// A NAM's home systems: 20 pairs, the first the home system. No size word.
typedef struct VYX_SIDNID_PAIR {
    WORD wSid;
    WORD wNid;
} VYX_SIDNID_PAIR;

// With no size word in front, the table is exactly 20 * 4 = 80 bytes and neither side can check
// its length at run time. The order matters, because the first pair is the home system.
typedef struct VYX_SIDNID_TABLE {
    VYX_SIDNID_PAIR pairs[20];
} VYX_SIDNID_TABLE;

// Enable flags of the six Mobile IP profiles; size 16.
typedef struct VYX_STRUCT_MipEnabled {
    // Set to 16 by the caller, 4 bytes for this word and 6 * 2 for the flags. Note the plain
    // member name, where most records here use dwSize.
    DWORD size;
    // One WORD for each of six profiles, so a valid index runs from 0 to 5. Setting the flags
    // replaces the whole array, and a caller that wants to change one profile has to read the
    // others first.
    WORD enabled[6];
} VYX_STRUCT_MipEnabled;

// The status has to be looked at before the file size, as only a status of 1 says that there is a
// file. The two pad words keep dwFileSize at offset 8 and the total at 16.
typedef struct VYX_STRUCT_EFileInfo {
    DWORD dwSize;            // 16
    WORD wStatus;            // 1 the file exists
    WORD wPad;
    DWORD dwFileSize;
    WORD wValue;
    WORD wPad2;
} VYX_STRUCT_EFileInfo;

// A command line for the GPS receiver, and a line of its answer.
typedef struct VYX_GPS_TEXT {
    DWORD dwSize;            // 136
    // Leaves 131 characters and a closing zero for a line.
    char szText[132];
} VYX_GPS_TEXT;

// Holds counts only. The messages themselves are fetched one at a time with VyxRetrieveSMSMessage.
typedef struct VYX_STRUCT_SMS_Status {
    DWORD dwSize;            // 16
    DWORD dwWaiting;
    DWORD dwCount2;
    DWORD dwCount3;
} VYX_STRUCT_SMS_Status;

// 244 bytes on 32-bit Windows, where the user-data pointer takes 4.
typedef struct VYX_STRUCT_SMS_RetrieveSms {
    // The byte offsets are what counts here: teleservice 20, message type 28, address 37,
    // voice-mail count 191, encoding 196 and time stamp 200. SmsKindsTest reads the record at
    // these numbers, so a change of one field's length breaks it along with the library.
    DWORD dwSize;
    BYTE bReserved1[12];
    DWORD dwCategory;
    DWORD dwTeleservice;
    WORD wServiceCategory;
    BYTE bTlAckRequest;
    BYTE bReserved2;
    DWORD dwMessageType;     // 1 deliver, 4 delivery acknowledgement
    BYTE bDigitMode;
    BYTE bNumberMode;
    BYTE bNumberType;
    BYTE bNumberingPlan;
    BYTE bAddressLength;
    // Starts at the odd offset 37, right after its length byte. Only the one-byte packing makes
    // that possible for the fields around it to stay at their places.
    char szAddress[50];
    BYTE bSubaddressType;
    BYTE bSubaddressOdd;
    BYTE bSubaddressLength;
    char szSubaddress[50];
    BYTE bCallbackLength;
    char szCallback[35];
    DWORD dwPriority;
    DWORD dwPrivacy;
    DWORD dwLanguage;
    BYTE bUserAck;
    BYTE bDeliveryAck;
    BYTE bUserResponse;
    // Both bytes can be digits, as with a count of 12, and then no zero follows. Reading it as an
    // ordinary C string would run on into bDeliveryAlert.
    char szVoiceMailCount[2];
    BYTE bDeliveryAlert;
    BYTE bReserved3[2];
    // Decides how the bytes at pUserData are read, so it has to be checked before they are treated
    // as text. In UTF-16LE the letter A is 41 00, and an 8-bit reading would stop after one
    // character.
    DWORD dwEncoding;        // 4 UTF-16LE, anything else 8-bit
    // Each byte holds two decimal digits: the year 2010 is 0x10, which is 16 when taken as a plain
    // number. Convert with high nibble * 10 + low nibble and add 2000 to the year.
    BYTE bTimeStamp[6];      // BCD: year - 2000, month, day, hour, minute, second
    BYTE bReserved4[18];
    DWORD dwMessageId;
    DWORD dwRemaining;
    // The caller points this at its own 240-byte buffer before the call, and the buffer must stay
    // valid until the call returns. In a 64-bit build the pointer takes 8 bytes, which moves the
    // fields after it and makes the record 248 bytes long.
    char* pUserData;         // 240 bytes, the caller's
    // Gives the number of bytes, not characters: a UTF-16 text of 10 units has 20. Use it rather
    // than searching for a zero, since UTF-16 text contains zero bytes.
    DWORD dwUserDataLength;
    BYTE bReserved5[4];
} VYX_STRUCT_SMS_RetrieveSms;

// 232 bytes on 32-bit Windows. The program leaves dwSize unset.
typedef struct VYX_STRUCT_SMS_StoreSms {
    // Up to offset 200 the layout runs largely parallel to the retrieve record, with teleservice
    // at 20, the number at 37 and the encoding at 196. Behind that they part: the text pointer is
    // at 224 here and at 232 there, so one record cannot be passed as the other.
    DWORD dwSize;
    WORD wCopyId;
    BYTE bReserved1[6];
    DWORD dwParameterMask;
    DWORD dwCategory;
    DWORD dwTeleservice;
    WORD wServiceCategory;
    BYTE bTlAckRequest;
    BYTE bReserved2;
    // Stands at offset 28, which is the number in its name.
    DWORD dwField28;
    BYTE bDigitMode;
    BYTE bNumberMode;
    BYTE bReserved3[2];
    BYTE bDestinationLength;
    // The number is counted by bDestinationLength and has no closing zero, so it must be copied by
    // length. String functions would read on into the bytes after it.
    char destination[52];    // not terminated
    BYTE bField89;
    BYTE bReserved4[50];
    BYTE bCallbackLength;
    char callback[35];       // not terminated
    DWORD dwPriority;
    DWORD dwPrivacy;
    DWORD dwLanguage;
    BYTE bUserAck;
    BYTE bDeliveryAck;
    BYTE bUserResponse;
    BYTE bReserved5[2];
    BYTE bDeliveryAlert;
    BYTE bReserved6[2];
    DWORD dwEncoding;        // 2 7-bit ASCII, 4 UTF-16
    BYTE bReserved7[24];
    // Refers to the caller's text and does not contain it, so the text has to stay in place until
    // VyxStoreSMSMessage returns. The limit is in bytes: 240 allow 120 units of UTF-16.
    const BYTE* pText;       // at most 240 bytes
    DWORD dwTextLength;
} VYX_STRUCT_SMS_StoreSms;

// The vehicle modem's digital I/O line 1 to 4: type 0 input, 1 output, 255
// not used; alarm 0 none, 1 low, 2 high, 3 log only; state 0 low, 1 high
// (written for an output, read as the line's value).
typedef struct ExtDigitalConfig {
    // Three texts of 21 bytes follow the three leading words and end at 75; the single pad byte
    // then puts dwAlarm at 76.
    DWORD dwSize;            // 84
    DWORD dwLine;
    DWORD dwType;
    char szLabel[21];
    char szLowName[21];
    char szHighName[21];
    BYTE bPad1;
    DWORD dwAlarm;
    // What it means depends on dwType: for an output it is the level to set, for an input the
    // level that was read. Writing back a record that was just read therefore also writes the
    // state of an output.
    BYTE bState;
    BYTE bPad2[3];
} ExtDigitalConfig;

// Analog input 1 to 4: the raw and current values are measured; the scale
// runs from zero to full, each 0 to 65535.
typedef struct ExtAnalogConfig {
    // The two texts end at 50, and two pad bytes put dwRaw at 52. Four words from there give 68.
    DWORD dwSize;            // 68
    DWORD dwInput;
    char szLabel[21];
    char szUnit[21];
    BYTE bPad[2];
    DWORD dwRaw;
    // This and dwFull are the limits that a caller sets, while dwRaw and dwCurrent beside them are
    // measurements. All four are DWORDs although the values stop at 65535.
    DWORD dwZero;
    DWORD dwFull;
    DWORD dwCurrent;
} ExtAnalogConfig;

#pragma pack(pop)

#ifdef __cplusplus
// Stops the build when a change moves these two records off their agreed size. The check sees only
// the total, so two members of equal size could still be swapped without notice. It stands inside
// the C++ guard, so a C compiler does not perform it.
static_assert(sizeof(ExtDigitalConfig) == 84, "the digital line's block");
static_assert(sizeof(ExtAnalogConfig) == 68, "the analog input's block");
#endif

// Session, notifications and modem state
VYXAPI VYX_RCODE WINAPI VyxApiOpenEx(DWORD kind, VYX_OPEN_BLOCK* block);
// Takes no session argument: the interface has no handle, so the open session belongs to the
// library as a whole and not to one caller.
VYXAPI VYX_RCODE WINAPI VyxApiClose(void);
// The function must be declared with WINAPI, since on 32-bit Windows a different calling
// convention would unbalance the stack. It runs on the library's thread, so it should copy what it
// needs from the record and guard data shared with other threads.
VYXAPI VYX_RCODE WINAPI VyxRegisterCallback(VYX_CALLBACK callback);
VYXAPI VYX_RCODE WINAPI VyxNotify(DWORD id, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxStopNotify(DWORD id, DWORD timeout);
// Passes many ids in one record, where VyxNotify takes a single one. The group is a pointer, so it
// has to carry its size of 496 beforehand.
VYXAPI VYX_RCODE WINAPI VyxEnableZjNotif(VYX_ZJ_NOTIFY_GROUP* group, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxStopAllZjNotif(DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxIsModemReady(DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxResetModem(void);
// Writes a full DWORD, while many reads below write only a WORD. The variable must have the
// declared width: two bytes written into an uninitialized DWORD would leave its upper half
// undefined.
VYXAPI VYX_RCODE WINAPI VyxGetSwitchMode(DWORD* mode);
VYXAPI VYX_RCODE WINAPI VyxSwitchMode(DWORD mode);
VYXAPI VYX_RCODE WINAPI VyxSetNdisPowerCtrlStatus(DWORD status, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetServiceIndication(DWORD* indication, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetRoamingStatus(DWORD* status, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechPowersaveMode(WORD* mode, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetHeadsetState(WORD* state, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetV42BISEnableStatus(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetCallPrivacy(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetE911Mode(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetE911Mode(WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetActivationStatus(WORD* status, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetNamValidStatus(WORD* value, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetLockStatus(WORD* state, DWORD timeout);
// The day comes before the day of the week, whereas the Windows SYSTEMTIME has wDayOfWeek before
// wDay. When filling a SYSTEMTIME, pair the members by name and not by position.
VYXAPI VYX_RCODE WINAPI VyxGetSystemTime(WORD* year, WORD* month, WORD* day, WORD* dayOfWeek,
                                         WORD* hour, WORD* minute, WORD* second, DWORD timeout);
// Writes the protocol revision as a WORD at the start of the record, nothing else.
VYXAPI VYX_RCODE WINAPI VyxGetCurrentBaseStation(void* record, DWORD timeout);

// Identity and versions
VYXAPI VYX_RCODE WINAPI VyxGetPhoneNumber(char* buffer, DWORD size, DWORD timeout);
// The caller owns the buffer and passes its size, which is the only limit the library gets. Give
// the size of the array itself; sizeof on a char pointer would yield the pointer's size.
VYXAPI VYX_RCODE WINAPI VyxGetFirmwareVersion(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetFirmwareBuildDate(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetBootVersion(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetCarrierID(LONG* id, DWORD timeout);
// Returns its text in a record of fixed length, unlike VyxGetFirmwareVersion above, which takes a
// buffer and a size. The length is announced through dwSize, which therefore has to be 92 before
// the call.
VYXAPI VYX_RCODE WINAPI VyxGetZjFwVersion(VYX_ZJ_TEXT92* block, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetZjFwBuildDate(VYX_ZJ_TEXT16* block, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetZjHwVersion(VYX_ZJ_TEXT12* block, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetZjBootLoaderVersion(VYX_ZJ_TEXT92* block, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetZjFsn(VYX_ZJ_FSN* block, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetZjBatchNumber(VYX_ZJ_TEXT8* block, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetZjTestHistory(VYX_ZJ_VALUE8* block, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechHardwareVersion(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTotalUpTime(DWORD* minutes, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTotalCallDuration(DWORD* seconds, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetPriChksum(WORD* sum, DWORD timeout);

// Provisioning, emergency numbers and locks
VYXAPI VYX_RCODE WINAPI VyxPstMSLUnlock(DWORD spc, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetCurrentNam(WORD* nam, DWORD timeout);
// Reports in three places: the return code for the call itself, and the two WORDs for status and
// errors. A caller that looks only at the return code misses the other two.
VYXAPI VYX_RCODE WINAPI VyxPstLock(DWORD commit, WORD nam, WORD* status, WORD* errors, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetCurrentNam(WORD nam, DWORD timeout);
// Opens the same write session as VyxPstMSLUnlock, with the activation code.
VYXAPI VYX_RCODE WINAPI VyxPstUnlock(DWORD code, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetMobileDirNum(WORD nam, const char* mdn, DWORD timeout);
// The IMSI_S as at most 10 digits.
VYXAPI VYX_RCODE WINAPI VyxSetIMSI(WORD nam, const char* imsi, DWORD timeout);
// The NAM comes first and the buffer second, while VyxGetPhoneNumber has no NAM at all. Calls that
// look alike differ here, so check the argument list when copying one.
VYXAPI VYX_RCODE WINAPI VyxGetIMSI(WORD nam, char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetESN(DWORD* esn, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetE911Info(WORD set, WORD* firstIndex, WORD* unused, WORD* mask,
                                       DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetDialPhonebook(WORD index, WORD* a, WORD* b, char* number,
                                               DWORD numberSize, char* name, DWORD nameSize,
                                               DWORD timeout);
// The state comes back through the pointer in addition to the return code, so an accepted call and
// the resulting lock state are two separate answers.
VYXAPI VYX_RCODE WINAPI VyxLockModem(const char* code, WORD* state, DWORD timeout);

// NAM identification and CDMA parameters, the NAM index first
VYXAPI VYX_RCODE WINAPI VyxPstGetNamName(WORD nam, char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetNamName(WORD nam, const char* name, DWORD timeout);
// Reports the length separately from the text. The matching setter takes only the text, so its
// string has to be zero-terminated.
VYXAPI VYX_RCODE WINAPI VyxPstGetDirNumPcs(WORD nam, WORD* length, char* buffer, DWORD size,
                                           DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetDirNumPcs(WORD nam, const char* mdn, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetAccolc(WORD nam, WORD* value, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetAccolc(WORD nam, WORD value, DWORD timeout);
// The IMSI is kept in pieces: country code, digits 11 and 12, and the two parts of the number.
// Reading or changing a whole one takes four calls with the same NAM, and if one of them fails the
// earlier ones have already taken effect.
VYXAPI VYX_RCODE WINAPI VyxPstGetImsiMcc(WORD nam, WORD* code, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetImsiMcc(WORD nam, WORD code, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetImsi1112(WORD nam, WORD* code, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetImsi1112(WORD nam, WORD code, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetImsiMS1(WORD nam, DWORD* min1, DWORD timeout);
// Takes a DWORD, while the matching call for the second part takes a WORD. The first part codes
// seven digits in 24 bits and would not fit into 16; the second codes three digits in 10 bits.
VYXAPI VYX_RCODE WINAPI VyxPstSetImsiMS1(WORD nam, DWORD min1, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetImsiMS2(WORD nam, WORD* min2, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetImsiMS2(WORD nam, WORD min2, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetPrimaryChan(WORD nam, WORD* a, WORD* b, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetPrimaryChan(WORD nam, WORD a, WORD b, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetSecondaryChan(WORD nam, WORD* a, WORD* b, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetSecondaryChan(WORD nam, WORD a, WORD b, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetHomeSidNid(WORD nam, VYX_SIDNID_TABLE* table, DWORD timeout);
// The table is passed by value, so 80 bytes are copied for the call, while the read above takes a
// pointer. On 32-bit Windows the called function removes its arguments from the stack, and both
// sides must therefore agree on the table's exact size.
VYXAPI VYX_RCODE WINAPI VyxPstSetHomeSidNid(WORD nam, VYX_SIDNID_TABLE table, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetTermHome(WORD nam, WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetTermHome(WORD nam, WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetTermSid(WORD nam, WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetTermSid(WORD nam, WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetTermNid(WORD nam, WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetTermNid(WORD nam, WORD on, DWORD timeout);

// Carrier (PRI) values
VYXAPI VYX_RCODE WINAPI VyxPriGetActivationMask(WORD* mask, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriGetSidActivPrompt(WORD* prompt, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriGetQncActivPrompt(WORD* prompt, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriGetSIPUserIDFormat(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriGetConnectoidName1x(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriGetConnectoidNameQnc(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriGetCreateQnc(WORD* create, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriGetDataWarningMask(WORD* mask, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriGetGUISettings(WORD* mask, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriGetEnableDmu(WORD* enabled, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriGetVoiceDataMask(WORD* mask, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriGetSMSMask(WORD* mask, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriGetMaxMosmsLen(WORD* length, DWORD timeout);
// Gives both ends of the allowed range in one call, so a length check needs no second read.
VYXAPI VYX_RCODE WINAPI VyxPriGetMDNLength(WORD* minimum, WORD* maximum, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriGetOTASPDialstring(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriGetVoicemailDialstring(char* buffer, DWORD size, DWORD timeout);

// Calls, DTMF and audio
// Originate and flash take the modem-call time-out; answer and disconnect
// take none.
VYXAPI VYX_RCODE WINAPI VyxSetCallOriginateCmd(DWORD options, const char* number, DWORD timeout);
// Takes no time-out, so a caller has no way here to limit the wait, unlike with the originate call
// above.
VYXAPI VYX_RCODE WINAPI VyxSetCallAnswerCmd(void);
VYXAPI VYX_RCODE WINAPI VyxSetCallFlashCmd(DWORD options, const char* digits, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetCallDisconnectCmd(void);
VYXAPI VYX_RCODE WINAPI VyxSetDTMFBurst(const char* digits, DWORD timeout);
// Press and release are separate calls and the release names no key. A caller that leaves early,
// for instance when a window loses focus, still has to make the second call.
VYXAPI VYX_RCODE WINAPI VyxSetKeyPressed(char key);
VYXAPI VYX_RCODE WINAPI VyxSetKeyReleased(void);
VYXAPI VYX_RCODE WINAPI VyxSetDTMFKey(char key, DWORD timeout);
// Pairs with VyxSetKeyDtmfStop below, which again takes no key. The start has a time-out and the
// stop has none.
VYXAPI VYX_RCODE WINAPI VyxSetKeyDtmfStart(char key, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetKeyDtmfStop(void);
VYXAPI VYX_RCODE WINAPI VyxGetDtmfMode(WORD* mode, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetSpeakerVolume(WORD* volume, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetSpeakerVolume(WORD volume, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetToneLevel(WORD* level, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetToneLevel(WORD level, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetMICMuteStatus(WORD* muted, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetMICMuteStatus(WORD muted, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetCallDuration(DWORD* seconds, DWORD timeout);

// Data calls, credentials and Mobile IP
VYXAPI VYX_RCODE WINAPI VyxGetCallConnectionState(DWORD* state, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetByteCounter(DWORD* sent, DWORD* received, DWORD timeout);
// The request is copied: 12 bytes and the time-out, 16 bytes of arguments on 32-bit Windows.
// Nothing can come back through it, so the course of the connection must be learned from the state
// call or from notifications.
VYXAPI VYX_RCODE WINAPI VyxZjConnect(VYX_ZJ_CONNECT request, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxZjDisconnect(DWORD timeout);
// The vehicle modem's radio link; notification 66 follows.
VYXAPI VYX_RCODE WINAPI VyxZjRadioDisconnect(DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetZjActiveSetup(VYX_ZJ_ACTIVE_SETUP* setup, DWORD timeout);
// Reads the set-up whose number (1-4) the caller put in dwSetup.
VYXAPI VYX_RCODE WINAPI VyxGetZjVestaCnxSetup(VYX_STRUCT_ZjVestaCnxSetup* setup, DWORD timeout);
// Passes 184 bytes by value. On 32-bit Windows they lie on the stack themselves; on 64-bit Windows
// a pointer to the caller's copy is passed instead. In both cases the library cannot alter the
// caller's record.
VYXAPI VYX_RCODE WINAPI VyxSetZjVestaCnxSetup(VYX_STRUCT_ZjVestaCnxSetup setup, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetZjNetworkConf(VYX_ZJ_NETCONF* conf, DWORD timeout);
// Writes all settings of the record at once, so a single change calls for a read with
// VyxGetZjNetworkConf beforehand.
VYXAPI VYX_RCODE WINAPI VyxSetZjNetworkConf(VYX_ZJ_NETCONF conf, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetMIPSessionPassword(WORD profile, const char* password, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetPktCallDialString(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetQncDialString(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetPapUserId(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetPapUserId(const char* user, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetPapPassword(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetPapPassword(const char* password, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetSipUserId(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetSipUserId(const char* user, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetSipPassword(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetSipPassword(const char* password, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetSip2UserId(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetSip2UserId(const char* user, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetSip2Password(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetSip2Password(const char* password, DWORD timeout);
// The NAI size comes before the NAI buffer, as the program passes them.
VYXAPI VYX_RCODE WINAPI VyxPstGetDsMipGenUser(WORD profile, DWORD naiSize, char* nai,
                                              WORD* mnHaSpiEnabled, DWORD* mnHaSpi,
                                              WORD* mnAaaSpiEnabled, DWORD* mnAaaSpi,
                                              WORD* reverseTunnel, DWORD* homeAddress,
                                              DWORD* primaryHa, DWORD* secondaryHa,
                                              DWORD timeout);
// The second argument is the length of the NAI being written, whereas in the read above it is the
// room in the buffer. Passing the buffer's size here would count the unused bytes behind the text
// as part of it.
VYXAPI VYX_RCODE WINAPI VyxPstSetDsMipGenUser(WORD profile, DWORD naiLength, const char* nai,
                                              WORD mnHaSpiEnabled, DWORD mnHaSpi,
                                              WORD mnAaaSpiEnabled, DWORD mnAaaSpi,
                                              WORD reverseTunnel, DWORD homeAddress,
                                              DWORD primaryHa, DWORD secondaryHa, DWORD timeout);
// Secrets come back with their lengths and without a zero; one longer than its
// buffer is cut to it and its full length reported.
VYXAPI VYX_RCODE WINAPI VyxPstGetDsMipSsUserProf(WORD profile, char* mnHa, WORD* mnHaLength,
                                                 DWORD mnHaSize, char* mnAaa, WORD* mnAaaLength,
                                                 DWORD mnAaaSize, DWORD timeout);
// Here each length stands before its secret. In the read above the order is buffer, length
// pointer, buffer size, so the arguments cannot be carried over one for one. Secrets are counted
// and may contain zero bytes, which rules out strlen for binary ones.
VYXAPI VYX_RCODE WINAPI VyxPstSetDsMipSsUserProf(WORD profile, DWORD mnHaLength, const char* mnHa,
                                                 DWORD mnAaaLength, const char* mnAaa,
                                                 DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetDsMipNumProf(WORD* count, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetDsMipNumProf(WORD count, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetDsMipEnableProf(VYX_STRUCT_MipEnabled* flags, DWORD timeout);
// Takes the 16-byte record by value, and its size word has to be set for this direction too.
VYXAPI VYX_RCODE WINAPI VyxPstSetDsMipEnableProf(VYX_STRUCT_MipEnabled flags, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetDsMipActiveProf(WORD* profile, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetDsMipActiveProf(WORD profile, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetDsMipGenUserBak(WORD profile, DWORD naiSize, char* nai,
                                                 WORD* mnHaSpiEnabled, DWORD* mnHaSpi,
                                                 WORD* mnAaaSpiEnabled, DWORD* mnAaaSpi,
                                                 WORD* reverseTunnel, DWORD* homeAddress,
                                                 DWORD* primaryHa, DWORD* secondaryHa,
                                                 DWORD timeout);
// The backup secrets: size before buffer, written zero-terminated.
VYXAPI VYX_RCODE WINAPI VyxPstGetDsMipSsUserBak(WORD profile, DWORD mnHaSize, char* mnHa,
                                                DWORD mnAaaSize, char* mnAaa, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetDsQcMip(WORD* mode, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetDsQcMip(WORD mode, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetDsMipRetryInt(WORD* index, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetDsMipRetryInt(WORD index, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetDsMipRetries(WORD* retries, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetDsMipRetries(WORD retries, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetDsMipPrereRrqTime(WORD* minutes, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetDsMipPrereRrqTime(WORD minutes, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetDsMip2002BisMnHaAuth(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetDsMip2002BisMnHaAuth(WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetDsMipRrqIfTfrk(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetDsMipRrqIfTfrk(WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetDsMipQcDrsOpt(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetDsMipQcDrsOpt(WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetDMUPublicKeyIndex(WORD* index, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetDMUPublicKeyIndex(WORD index, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetDMUMnAuth(DWORD* value, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxResetDMUMnAuth(DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetMipErrCode(WORD* code, DWORD timeout);
// Adds a second WORD to what VyxGetMipErrCode gives; both pointers need their own variable.
VYXAPI VYX_RCODE WINAPI VyxGetMipErrCodeEx(WORD* code, WORD* extra, DWORD timeout);

// SMS
VYXAPI VYX_RCODE WINAPI VyxGetSMSMessageStatus(VYX_STRUCT_SMS_Status* status, DWORD timeout);
// Works in both directions: the caller sets the user-data pointer, the library fills in the rest
// and the text. One call gives one message, and SmsKindsTest repeats it until the code is no
// longer VYX_RC_OK.
VYXAPI VYX_RCODE WINAPI VyxRetrieveSMSMessage(VYX_STRUCT_SMS_RetrieveSms* message, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxStoreSMSMessage(VYX_STRUCT_SMS_StoreSms* message, DWORD timeout);
// Takes no message, so what is to be sent must have been handed over earlier with
// VyxStoreSMSMessage. A failed store has to stop the sequence before this call.
VYXAPI VYX_RCODE WINAPI VyxSendSMS(DWORD timeout);

// Vehicle-modem start-up and logging
VYXAPI VYX_RCODE WINAPI VyxGetZjStartupCfg(VYX_ZJ_STARTUP* block, DWORD timeout);
// Has the record by value and a time-out, while VyxEnableRemoteLogging below has only the record.
VYXAPI VYX_RCODE WINAPI VyxSetZjStartupCfg(VYX_ZJ_STARTUP block, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxEnableRemoteLogging(VYX_REMOTE_LOG block);

// Modem files
VYXAPI VYX_RCODE WINAPI VyxGetEFileInfo(const char* name, VYX_STRUCT_EFileInfo* info,
                                        DWORD timeout);
// The size is a WORD, so one call can ask for at most 65535 bytes, although VyxGetEFileInfo
// reports file sizes as a DWORD. A size of 70000 cast to WORD becomes 4464, so compare before
// converting.
VYXAPI VYX_RCODE WINAPI VyxGetEFile(const char* name, BYTE* buffer, WORD size, DWORD timeout);

// The preferred roaming list
VYXAPI VYX_RCODE WINAPI VyxGetActiveNam(WORD* nam, DWORD timeout);
// The list is binary and may contain zero bytes, so its length is passed along. As a WORD it
// cannot exceed 65535.
VYXAPI VYX_RCODE WINAPI VyxSetPRL(WORD nam, const BYTE* prl, WORD length, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetPRLLocked(WORD* locked, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetPRLVersion(WORD* version, DWORD timeout);

// Liveness probe and the library's debug file
VYXAPI VYX_RCODE WINAPI VyxGetChannelNumber(DWORD* channel, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxApiOpenDebugFile(const char* fileName);
VYXAPI VYX_RCODE WINAPI VyxApiCloseDebugFile(void);
VYXAPI VYX_RCODE WINAPI VyxApiOpenDebugPort(const char* port, LONG baud);
VYXAPI VYX_RCODE WINAPI VyxApiCloseDebugPort(void);
VYXAPI VYX_RCODE WINAPI VyxSetDebugMsgLevel(WORD level, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetDebugStatus(WORD on, DWORD timeout);

// Statistics. The finger and active-set records carry their own size and
// their entries' sizes, which the caller fills before a read.
typedef DWORD VYX_TYPE_TechBandClass;  // 0 cellular, 1 PCS
// Every entry carries its own size of 20, apart from the size of the record around it. These types
// stand outside the packed section, but as they consist of 4-byte members only, default alignment
// adds no gaps either.
typedef struct VYX_STRUCT_TechFingerEntry {
    DWORD size;  // 20
    DWORD pnOffset;
    DWORD walsh1;
    DWORD walsh2;
    DWORD rssi;
} VYX_STRUCT_TechFingerEntry;
// Before a read, set this size to 88 and that of each of the four entries to 20: 4 + 4 + 4 * 20 =
// 88.
typedef struct VYX_STRUCT_TechFinger {
    DWORD size;  // 88
    // Tells how many of the four entries hold data. Limit a loop to the smaller of this and 4.
    DWORD count;
    VYX_STRUCT_TechFingerEntry entries[4];
} VYX_STRUCT_TechFinger;
typedef struct VYX_STRUCT_TechActiveSetEntry {
    DWORD size;  // 12
    DWORD pnOffset;
    // Counts half decibels downwards: a value of 14 stands for -7 dB. A larger number therefore
    // means a weaker signal, which matters when entries are compared or sorted.
    LONG ecio;   // in -0.5 dB
} VYX_STRUCT_TechActiveSetEntry;
// Prepared like the finger record but with other numbers: six entries of 12 bytes each and 4 + 4 +
// 6 * 12 = 80 for the whole.
typedef struct VYX_STRUCT_TechActiveSet {
    DWORD size;  // 80
    DWORD count;
    VYX_STRUCT_TechActiveSetEntry entries[6];
} VYX_STRUCT_TechActiveSet;

VYXAPI VYX_RCODE WINAPI VyxGetTechSID(WORD* sid, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechNID(WORD* nid, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechFrame(DWORD* first, DWORD* second, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetECIO(WORD* ecio, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechBSInfo(LONG* latitude, LONG* longitude, DWORD timeout);
// The value is signed. Stored in a WORD, -75 would read as 65461, so keep it in a SHORT until it
// is widened.
VYXAPI VYX_RCODE WINAPI VyxGetTransmitPower(SHORT* power, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetReceivePower(SHORT* power, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTemperature(LONG* celsius, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechBandClass(VYX_TYPE_TechBandClass* bandClass, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechPacketZone(WORD* zone, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechFinger(VYX_STRUCT_TechFinger* fingers, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechActiveSet(VYX_STRUCT_TechActiveSet* activeSet, DWORD timeout);
// The signature names no element count, so the library cannot learn how large the array is. The
// caller must supply as many WORDs as this particular statistic has; the other counter calls below
// follow the same pattern.
VYXAPI VYX_RCODE WINAPI VyxGetTechPppStat(WORD* counters, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetTechPppStat(WORD* counters, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechRlpStat(WORD* counters, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetTechRlpStat(WORD* counters, DWORD timeout);
// These counters are DWORDs, unlike those of the neighbouring statistics. An array of WORDs of the
// same count would be only half as large as what gets written.
VYXAPI VYX_RCODE WINAPI VyxGetTechRlp33Stat(DWORD* counters, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetTechRlp33Stat(DWORD* counters, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechIcmpStat(WORD* counters, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetTechIcmpStat(WORD* counters, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechIpStat(WORD* counters, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetTechIpStat(WORD* counters, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechTcpStat(WORD* counters, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetTechTcpStat(WORD* counters, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechUdpStat(WORD* counters, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetTechUdpStat(WORD* counters, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTechErrorNumber(WORD* count, DWORD timeout);
// One entry is read by its index; VyxGetTechErrorNumber gives the count with which to limit the
// loop. The size belongs to the file buffer alone, as the other outputs have fixed widths.
VYXAPI VYX_RCODE WINAPI VyxGetTechErrorStat(WORD index, BYTE* mark, BYTE* count, char* file, DWORD size,
                                            WORD* line, DWORD timeout);
// Takes the same entry as the read above but no size for the file name, which is an input here and
// ends at its zero.
VYXAPI VYX_RCODE WINAPI VyxSetTechErrorStat(WORD index, BYTE mark, BYTE count, const char* file, WORD line,
                                            DWORD timeout);

// Configuration pages: true IMSI and EVRC per NAM, data settings, user-defined
// emergency numbers, features and alerts
VYXAPI VYX_RCODE WINAPI VyxPstGetTrueImsiMcc(WORD nam, WORD* code, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetTrueImsiMcc(WORD nam, WORD code, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetTrueImsi1112(WORD nam, WORD* code, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetTrueImsi1112(WORD nam, WORD code, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetImsiTS1(WORD nam, DWORD* s1, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetImsiTS1(WORD nam, DWORD s1, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetImsiTS2(WORD nam, WORD* s2, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetImsiTS2(WORD nam, WORD s2, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetEvrcVoiceService(WORD nam, WORD* enabled, WORD* homePage, WORD* homeOrig, WORD* roamOrig, DWORD timeout);
// Sets four values together, so changing one of them means reading the others first and passing
// them back.
VYXAPI VYX_RCODE WINAPI VyxPstSetEvrcVoiceService(WORD nam, WORD enabled, WORD homePage, WORD homeOrig, WORD roamOrig, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetPrimaryDns(DWORD* address, DWORD timeout);
// The address is a single DWORD, not text and not four bytes as in VYX_ZJ_STARTUP, so it needs
// converting before it is passed between the two.
VYXAPI VYX_RCODE WINAPI VyxPstSetPrimaryDns(DWORD address, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetSecondaryDns(DWORD* address, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetSecondaryDns(DWORD address, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetPktCallDialString(const char* dialString, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetQncDialString(const char* dialString, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetMdrDataMode(WORD* mode, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetMdrDataMode(WORD mode, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetDataCallOption(WORD* option, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetDataCallOption(WORD option, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetQncCallEnable(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetQncCallEnable(WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetScrmEnabled(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetScrmEnabled(WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetDataPktAutoDetect(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetDataPktAutoDetect(WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriSetCreateQnc(WORD create, DWORD timeout);
// Takes the length of the number as an argument of its own, placed before both texts. The read
// takes buffer sizes instead, each after its buffer.
VYXAPI VYX_RCODE WINAPI VyxPstSetDialPhonebook(WORD index, WORD kind, WORD length, const char* number, const char* name, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetAutoRedial(WORD* enabled, WORD* seconds, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetAutoRedial(WORD enabled, WORD seconds, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetVoicePrivacy(WORD* value, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetVoicePrivacy(WORD value, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetDtmfMode(WORD mode, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetRoamRinger(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetRoamRinger(WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetVoicePrivacyAlert(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetVoicePrivacyAlert(WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetServiceAreaAlert(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetServiceAreaAlert(WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetCallFadeAlert(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetCallFadeAlert(WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetMinuteCallBeep(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetMinuteCallBeep(WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetMessageAlertVolume(WORD* volume, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetMessageAlertVolume(WORD volume, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetSmsTimeFormat(WORD* format, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetSmsTimeFormat(WORD format, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetSmsReminderTone(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetSmsReminderTone(WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetSmsTrafficOnly(WORD* on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetSmsTrafficOnly(WORD on, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPriSetDataWarningMask(WORD mask, DWORD timeout);

// Options: answering, NAM and system selection, TTY, DTMF, locks and the
// voice-mail indicator
VYXAPI VYX_RCODE WINAPI VyxGetAnswerState(DWORD* state, DWORD timeout);
// Has no time-out although the matching read has one.
VYXAPI VYX_RCODE WINAPI VyxSetAnswerState(DWORD state);
VYXAPI VYX_RCODE WINAPI VyxGetSelectNam(WORD* nam, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetSelectNam(WORD nam, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetNamInfo(WORD* count, WORD* second, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetProvisioningDate(WORD nam, char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetMobileDirNum(WORD nam, char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetTtyOption(WORD* option, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetTtyOption(WORD option, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetDTMFMuteStatus(WORD* muted, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetDTMFMuteStatus(WORD muted, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetDTMFDuration(WORD* d1, WORD* d2, WORD* d3, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetDTMFDuration(WORD d1, WORD d2, WORD d3, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetAutoLock(WORD* mode, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetAutoLock(WORD mode, DWORD timeout);
// The old code comes first. Both are plain strings, so the compiler does not notice when they are
// swapped. The result of the change is returned through the status pointer besides the return
// code.
VYXAPI VYX_RCODE WINAPI VyxChangeLockPIN(const char* oldCode, const char* newCode, WORD* status,
                                         DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxClearVoicemail(DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetSystemPref(WORD nam, WORD* pref, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetSystemPref(WORD nam, WORD pref, DWORD timeout);
// System and Sounds pages: preferred mode per NAM (1, 7, 8), CAI revision
// (1-6), preferred radio configuration (1-5), earpiece and key-beep levels.
VYXAPI VYX_RCODE WINAPI VyxPstGetPrefMode(WORD nam, WORD* mode, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetPrefMode(WORD nam, WORD mode, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetMobCaiRev(WORD* revision, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetMobCaiRev(WORD revision, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetPrefRC(WORD* rc, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetPrefRC(WORD rc, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetEarPieceVolume(WORD* level, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetEarPieceVolume(WORD level, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetKeyBeepVolume(WORD* level, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetKeyBeepVolume(WORD level, DWORD timeout);

// Vehicle-modem service: its firmware download (progress as notification
// 52), files of its file system, the debug interpreter (answers as 51),
// loopback, the lifetime byte counters (units of 1000 bytes) and the GPS
// receiver (answers as 56).
VYXAPI VYX_RCODE WINAPI VyxZjFwDownload(const char* imagePath);
// The size is a DWORD here but a WORD in VyxGetEFile, so a file larger than 65535 bytes can be
// passed to this call but not asked for in full by that one.
VYXAPI VYX_RCODE WINAPI VyxSetEFile(const char* name, const BYTE* data, DWORD size, DWORD timeout);
// Returns no answer text. The interpreter's output comes later as notification 51, so the callback
// has to be in place before the command is sent.
VYXAPI VYX_RCODE WINAPI VyxAsyncDebugCommand(const char* command, DWORD toZj);
VYXAPI VYX_RCODE WINAPI VyxLoopBack2(const char* send, char* receive, WORD* length, BYTE* flag, DWORD toZj,
                                     DWORD timeout);
// The same test without the toZj argument. The receive buffer has no size of its own in the
// signature, so it needs to be at least as large as the reply to what was sent.
VYXAPI VYX_RCODE WINAPI VyxLoopBack(const char* send, char* receive, WORD* length, BYTE* flag, DWORD timeout);
// Counts thousands of bytes: a value of 2500 means 2,500,000 bytes. Widen to 64 bits before
// multiplying, since a DWORD product overflows from a count of 4,294,968 on.
VYXAPI VYX_RCODE WINAPI VyxGetCumulativeByteCounter(DWORD* tx, DWORD* rx, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxResetCumulativeByteCounter(DWORD timeout);
// The line is passed by value in its 136-byte record and the answer does not come back in it, but
// as notification 56.
VYXAPI VYX_RCODE WINAPI VyxSetGPSCommand(VYX_GPS_TEXT command, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetGpsReset(DWORD timeout);

// Modem Configuration's Security-2 and Modem Settings pages: the access
// lock, the codes and warranty texts, the one-time subsidy lock's counters,
// the SPC-change flag and the slot cycle index.
VYXAPI VYX_RCODE WINAPI VyxPstGetModemAutoPowerLock(WORD* mode, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetModemAutoPowerLock(WORD mode, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetModemAccessLockCode(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetModemAccessLockCode(const char* code, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetModemAccessLock(WORD* locked, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetModemAccessLock(WORD locked, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetServProgCode(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetFieldServCode(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetWarDateCode(char* buffer1, DWORD size1, char* buffer2, DWORD size2,
                                             DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetOneTimeSubsidyLock(char* buffer, DWORD size, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetOTKSLCounter(WORD* uses, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetOTKSLMaxFailures(WORD* failures, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetSci(WORD* sci, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstSetSci(WORD sci, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxPstGetSpcChgEnabled(WORD* enabled, DWORD timeout);
// Vehicle-modem options: its device name (a text of at most 35 characters
// after the size word) and the power-off timer of its ignition sense, in
// minutes.
#pragma pack(push, 1)
typedef struct VYX_ZJ_TEXT40 {
    // The packing is switched on again for this one record because the first packed section ended
    // further up.
    DWORD dwSize;            // 40
    char szText[36];
} VYX_ZJ_TEXT40;
#pragma pack(pop)

VYXAPI VYX_RCODE WINAPI VyxGetZjDeviceName(VYX_ZJ_TEXT40* block, DWORD timeout);
// Takes the record by value, with the size word set to 40 and the name closed by a zero within the
// 36 bytes.
VYXAPI VYX_RCODE WINAPI VyxSetZjDeviceName(VYX_ZJ_TEXT40 block, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetZjIgnitionSense(DWORD* minutes, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxSetZjIgnitionSense(DWORD minutes, DWORD timeout);
// Vehicle-modem external I/O: a line's or input's configuration with its
// values; setting an output's state sends notification 54.
VYXAPI VYX_RCODE WINAPI VyxGetExternalDigitalIOConfig(ExtDigitalConfig* config, DWORD timeout);
// The whole record is written, the three names and the alarm as well as the state. To switch one
// output, read its configuration, change bState and pass it back; otherwise the names would be
// overwritten too.
VYXAPI VYX_RCODE WINAPI VyxSetExternalDigitalIOConfig(ExtDigitalConfig config, DWORD timeout);
VYXAPI VYX_RCODE WINAPI VyxGetExternalAnalogIOConfig(ExtAnalogConfig* config, DWORD timeout);
// Copies the 68-byte record, including the measured members, which are results of a read and not
// settings.
VYXAPI VYX_RCODE WINAPI VyxSetExternalAnalogIOConfig(ExtAnalogConfig config, DWORD timeout);

#ifdef __cplusplus
}
#endif
