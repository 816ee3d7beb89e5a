// How the modem's network adapter is known to Windows: the description and
// adapter name its driver gives it, and the first three bytes of its MAC
// address. The driver and the program must agree on all three.
#pragma once

#include <windows.h>

inline constexpr char kModemAdapterDescription[] = "Corvane ZJ Series Network Adapter";
inline constexpr char kModemAdapterName[] = "LinkoraVesta1";

// The maker's identifier that begins the adapter's MAC address, a setting
// of the build (-DZJ_MODEM_MAC_OUI=0xAABBCC); the default is a locally
// administered prefix.
#ifndef ZJ_MODEM_MAC_OUI
#define ZJ_MODEM_MAC_OUI 0x025A4A
#endif
inline constexpr BYTE kModemMacOui[3] = {(BYTE)(ZJ_MODEM_MAC_OUI >> 16), (BYTE)(ZJ_MODEM_MAC_OUI >> 8),
                                         (BYTE)ZJ_MODEM_MAC_OUI};
