// What every modem library of the suite shares with its callers: the result
// of a call and the notification callback. Vyx32Lyra.h and the link code
// both libraries use take them from here, so the link names no export;
// VyxCdma1x.h repeats the same two typedefs, which C++ allows.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef DWORD VYX_RCODE;

// The record is valid only during the call; it comes on the library's thread.
typedef void(WINAPI* VYX_CALLBACK)(const DWORD* record);

#ifdef __cplusplus
}
#endif
