// The vehicle modem's options: its device name and the power-off timer of
// its ignition sense.
#include <windows.h>

#include "LibraryCall.h"
#include "VyxCdma1x.h"

static_assert(sizeof(VYX_ZJ_TEXT40) == 40, "size word and a 36-byte text");

extern "C" {

VYX_RCODE WINAPI VyxGetZjDeviceName(VYX_ZJ_TEXT40* block, DWORD timeout)
{
    return CallModem("VyxGetZjDeviceName", timeout, {InOut(block, sizeof *block)});
}

VYX_RCODE WINAPI VyxSetZjDeviceName(VYX_ZJ_TEXT40 block, DWORD timeout)
{
    return CallModem("VyxSetZjDeviceName", timeout, {InRecord(&block, sizeof block)});
}

VYX_RCODE WINAPI VyxGetZjIgnitionSense(DWORD* minutes, DWORD timeout)
{
    return CallModem("VyxGetZjIgnitionSense", timeout, {Out(minutes)});
}

VYX_RCODE WINAPI VyxSetZjIgnitionSense(DWORD minutes, DWORD timeout)
{
    return CallModem("VyxSetZjIgnitionSense", timeout, {In(minutes)});
}

}  // extern "C"
