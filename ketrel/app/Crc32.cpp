// The table is built once at first use rather than typed out: 256 constants
// are easier to get wrong than the eight-step loop that makes them.
#include "Crc32.h"

namespace {

struct Crc32Table {
    DWORD entry[256];
    Crc32Table()
    {
        for (DWORD n = 0; n < 256; n++) {
            DWORD value = n;
            for (int bit = 0; bit < 8; bit++)
                value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
            entry[n] = value;
        }
    }
};

}  // namespace

DWORD Crc32Update(const void* pData, DWORD nLength, DWORD dwCrc)
{
    static const Crc32Table table;
    const BYTE* p = static_cast<const BYTE*>(pData);
    if (!p)
        return dwCrc;
    for (DWORD i = 0; i < nLength; i++)
        dwCrc = (dwCrc >> 8) ^ table.entry[(dwCrc ^ p[i]) & 0xFF];
    return dwCrc;
}
