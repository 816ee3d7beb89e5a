// Vyx32Lyra's functions, each one line over the link VyxCdma1x uses too: its
// name and its arguments in the order the tool passes them, marked as going
// to the modem or coming back. Only the open block is this library's own.
#include <stddef.h>
#include <string.h>

#include "LibraryCall.h"
#include "LinkSession.h"
#include "Vyx32Lyra.h"

static_assert(sizeof(VYX_OPEN_BLOCK52) == 52, "the script tool's open block");
static_assert(offsetof(VYX_OPEN_BLOCK52, szComPort) == 36, "port name after the fixed 16");
static_assert(offsetof(VYX_OPEN_BLOCK52, dwCnxType) == 48, "connection type after the baud rate");
static_assert(sizeof(VYX_ZJ_NOTIFY_GROUP) == 496, "size, count and 122 ids");
static_assert(sizeof(VYX_ZJ_TEXT20) == 20 && sizeof(VYX_ZJ_TEXT40) == 40 && sizeof(VYX_ZJ_TEXT92) == 92,
              "the text records' sizes are their first fields");

extern "C" {

VYX_RCODE WINAPI VyxApiOpenEx(DWORD kind, VYX_OPEN_BLOCK52* block)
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

VYX_RCODE WINAPI VyxEnableZjNotif(VYX_ZJ_NOTIFY_GROUP* group, DWORD timeout)
{
    return CallModem("VyxEnableZjNotif", timeout, {InRecord(group, sizeof *group)});
}

VYX_RCODE WINAPI VyxGetSwitchMode(DWORD* mode)
{
    return CallModemUntimed("VyxGetSwitchMode", {Out(mode)});
}

VYX_RCODE WINAPI VyxStopNotify(DWORD id, DWORD timeout)
{
    return CallModem("VyxStopNotify", timeout, {In(id)});
}

// The command is read up to its zero and never past the buffer the tool
// promises; the reply goes back into the same buffer, at most 2047
// characters and a zero. A call that brings no reply leaves the buffer
// empty: the command left in it would read as the modem's answer, and a
// command holding "OK" as a success.
VYX_RCODE WINAPI VyxAtCmd(char* buffer, DWORD length, DWORD timeout)
{
    if (!buffer)
        return VYX_RC_BAD_ARGUMENT;
    size_t n = strnlen(buffer, VYX_AT_BUFFER_SIZE - 1);
    VYX_RCODE rc = CallModem("VyxAtCmd", timeout,
                             {InRecord(buffer, n), In(length), OutText(buffer, VYX_AT_BUFFER_SIZE)});
    if (rc != VYX_RC_OK)
        buffer[0] = '\0';
    return rc;
}

VYX_RCODE WINAPI VyxGetImei(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxGetImei", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxGetSerialNumber(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxGetSerialNumber", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxGetZjFsn(VYX_ZJ_TEXT20* block, DWORD timeout)
{
    return CallModem("VyxGetZjFsn", timeout, {InOut(block, sizeof *block)});
}

VYX_RCODE WINAPI VyxGetZjFwVersion(VYX_ZJ_TEXT92* block, DWORD timeout)
{
    return CallModem("VyxGetZjFwVersion", timeout, {InOut(block, sizeof *block)});
}

VYX_RCODE WINAPI VyxGetZjDeviceName(VYX_ZJ_TEXT40* block, DWORD timeout)
{
    return CallModem("VyxGetZjDeviceName", timeout, {InOut(block, sizeof *block)});
}

VYX_RCODE WINAPI VyxGetFirmwareVersion(char* buffer, DWORD size, DWORD timeout)
{
    return CallModem("VyxGetFirmwareVersion", timeout, {OutText(buffer, size)});
}

VYX_RCODE WINAPI VyxGetLinkoraType(DWORD* type, DWORD timeout)
{
    return CallModem("VyxGetLinkoraType", timeout, {Out(type)});
}

}  // extern "C"
