// The reflected IEEE 802.3 CRC-32 (polynomial 0xEDB88320) over a buffer. The
// caller chooses the start value and any final inversion, as the version
// file reader does.
#pragma once

#include <windows.h>

DWORD Crc32Update(const void* pData, DWORD nLength, DWORD dwCrc);
