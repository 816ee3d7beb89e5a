// The Win9x hook services. The caller's buffers are read and written only
// as far as the lengths it gives.
#include "HookControl.h"

namespace kivra {

// Answers Win32 device-control requests with either a version pair or the result of an OID query.
// The request's service code picks the branch, and queries go on to the driver's miniport query
// handler, which fills the caller's buffer directly.
static void PutLe32(u8* p, u32 v)
{
    for (u32 i = 0; i < 4; i++)
        p[i] = (u8)(v >> (8 * i));
}

u32 KivraHookControl(CKivraDriver& driver, u32 message, const HookRequest& r)
{
    if (message != HookDeviceIoControl)
        return 0;
    switch (r.serviceCode) {
    case HookOpen:
        return 0;
    case HookClose:
        return 1;
    case HookQuery: {
        // A null output is accepted only with a length of zero.
        if (!r.input || r.inputLength < 4 || (!r.output && r.outputLength))
            return HookInvalidParameter;
        // Each byte is widened before its shift, so a top byte of 0x80 or more never reaches a
        // signed int's sign bit. Bytes 0E 01 01 00 give 0x0001010E.
        u32 oid = (u32)r.input[0] | ((u32)r.input[1] << 8) | ((u32)r.input[2] << 16) | ((u32)r.input[3] << 24);
        u32 written = 0, needed = 0;
        driver.MiniportQueryInformation(oid, r.output, r.outputLength, &written, &needed);
        if (r.bytesReturned)
            *r.bytesReturned = written;
        return 0;
    }
    case HookVersion:
        if (!r.output || r.outputLength < 8)
            return HookInvalidParameter;
        PutLe32(r.output, HookVersionLow);
        PutLe32(r.output + 4, HookVersionHigh);
        if (r.bytesReturned)
            *r.bytesReturned = 8;
        return 0;
    default:
        return HookNotSupported;
    }
}

} // namespace kivra
