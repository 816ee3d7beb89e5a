// The vehicle modem's start-up connection as the program keeps it: the
// remote address and the two UDP ports of its network link, as stored
// under the program's "Startup" key and in the modem's own start-up block.
#pragma once

#include <windows.h>

#include "VyxCdma1x.h"

#pragma pack(push, 1)
struct ZjStartupSettings {
    // 28, the size of this record.
    DWORD dwSize;
    // Dotted quad, at most 15 characters and a zero.
    char szRemoteIp[16];
    DWORD dwRemotePort;
    DWORD dwLocalPort;
};
#pragma pack(pop)

static_assert(sizeof(ZjStartupSettings) == 28, "the start-up record is 28 bytes");

// Defaults of the "Startup" values when they are missing.
inline constexpr char kZjDefaultRemoteIp[] = "10.0.0.1";
inline constexpr DWORD kZjDefaultRemotePort = 2103;
inline constexpr DWORD kZjDefaultLocalPort = 2104;
