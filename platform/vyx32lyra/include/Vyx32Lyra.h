// The script tool's modem library Vyx32Lyra as the tool calls it: one header
// for the tool and for our stand-in DLL, C names, __stdcall, exported
// undecorated. It reaches the same modem as VyxCdma1x with an open block of
// its own; a program includes one library's header, never both.
#pragma once

#include <windows.h>

#include "VyxCodes.h"
#include "VyxTypes.h"

#ifdef VYX32LYRA_BUILD
#define VYXLYRAAPI
#else
#define VYXLYRAAPI __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The open block version of this library.
#define VYX_LYRA_OPEN_KIND 10

// The reply of VyxAtCmd replaces the command in the caller's buffer, which
// the call is given no size of: the buffer holds at least this many bytes.
#define VYX_AT_BUFFER_SIZE 2048

#pragma pack(push, 1)

typedef struct VYX_OPEN_BLOCK52 {
    DWORD dwSize;            // 52
    DWORD dwFixed28;         // 28
    char szRemoteIp[16];
    DWORD dwRemotePort;      // 2103
    DWORD dwLocalPort;       // 2104
    DWORD dwFixed16;         // 16
    char szComPort[8];
    DWORD dwBaudRate;        // 115200
    DWORD dwCnxType;         // 1 USB, 0 serial
} VYX_OPEN_BLOCK52;

typedef struct VYX_ZJ_NOTIFY_GROUP {
    DWORD dwSize;            // 496
    DWORD dwCount;
    DWORD dwIds[122];
} VYX_ZJ_NOTIFY_GROUP;

// Vehicle-modem text reads: the text follows the size, cut to fit.
typedef struct VYX_ZJ_TEXT20 {
    DWORD dwSize;            // 20
    char szText[16];
} VYX_ZJ_TEXT20;

typedef struct VYX_ZJ_TEXT40 {
    DWORD dwSize;            // 40
    char szText[36];
} VYX_ZJ_TEXT40;

typedef struct VYX_ZJ_TEXT92 {
    DWORD dwSize;            // 92
    char szText[88];
} VYX_ZJ_TEXT92;

#pragma pack(pop)

VYXLYRAAPI VYX_RCODE WINAPI VyxApiOpenEx(DWORD kind, VYX_OPEN_BLOCK52* block);
VYXLYRAAPI VYX_RCODE WINAPI VyxApiClose(void);
VYXLYRAAPI VYX_RCODE WINAPI VyxRegisterCallback(VYX_CALLBACK callback);
VYXLYRAAPI VYX_RCODE WINAPI VyxEnableZjNotif(VYX_ZJ_NOTIFY_GROUP* group, DWORD timeout);
VYXLYRAAPI VYX_RCODE WINAPI VyxGetSwitchMode(DWORD* mode);
VYXLYRAAPI VYX_RCODE WINAPI VyxStopNotify(DWORD id, DWORD timeout);
// buffer: the command, zero-terminated, in a buffer of VYX_AT_BUFFER_SIZE
// bytes; the modem's reply replaces it. No reply leaves it empty.
VYXLYRAAPI VYX_RCODE WINAPI VyxAtCmd(char* buffer, DWORD length, DWORD timeout);
VYXLYRAAPI VYX_RCODE WINAPI VyxGetImei(char* buffer, DWORD size, DWORD timeout);
VYXLYRAAPI VYX_RCODE WINAPI VyxGetSerialNumber(char* buffer, DWORD size, DWORD timeout);
VYXLYRAAPI VYX_RCODE WINAPI VyxGetZjFsn(VYX_ZJ_TEXT20* block, DWORD timeout);
VYXLYRAAPI VYX_RCODE WINAPI VyxGetZjFwVersion(VYX_ZJ_TEXT92* block, DWORD timeout);
VYXLYRAAPI VYX_RCODE WINAPI VyxGetZjDeviceName(VYX_ZJ_TEXT40* block, DWORD timeout);
VYXLYRAAPI VYX_RCODE WINAPI VyxGetFirmwareVersion(char* buffer, DWORD size, DWORD timeout);
VYXLYRAAPI VYX_RCODE WINAPI VyxGetLinkoraType(DWORD* type, DWORD timeout);

#ifdef __cplusplus
}
#endif
