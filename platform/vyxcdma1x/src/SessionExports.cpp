// The exports that open and close the session and register the callback.
#include "LibraryCall.h"
#include "LinkSession.h"
#include "VyxCdma1x.h"

extern "C" {

VYX_RCODE WINAPI VyxApiOpenEx(DWORD kind, VYX_OPEN_BLOCK* block)
{
    return Guarded([&] {
        return OpenLinkSession(kind, block, sizeof *block, block ? block->dwRemotePort : 0);
    });
}

VYX_RCODE WINAPI VyxApiClose(void)
{
    return Guarded([] { return CloseLinkSession(); });
}

VYX_RCODE WINAPI VyxRegisterCallback(VYX_CALLBACK callback)
{
    return Guarded([&] { return RegisterLinkCallback(callback); });
}

}  // extern "C"
