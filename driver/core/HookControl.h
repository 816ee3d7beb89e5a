// The control procedure of the Win9x hook services, as a plain function:
// the edge's device block hands it the Win32 device-I/O-control requests
// that user-mode programs make on Windows 98 and ME.
#pragma once

#include "KivraDriver.h"

namespace kivra {

enum : u32 {
    HookDeviceIoControl = 0x23,     // the Win32 device-I/O-control message
    HookNotSupported = 50,
    HookInvalidParameter = 87,
    HookVersionLow = 0x1234,
    HookVersionHigh = 0x5678,
};

enum : s32 {
    HookOpen = 0,
    HookClose = -1,
    HookQuery = 1,
    HookVersion = 2,
};

struct HookRequest {
    s32 serviceCode;
    const u8* input;
    u32 inputLength;
    u8* output;
    u32 outputLength;
    u32* bytesReturned;         // may be null
};

// Answers the message's result; every other message answers 0.
u32 KivraHookControl(CKivraDriver& driver, u32 message, const HookRequest& request);

} // namespace kivra
