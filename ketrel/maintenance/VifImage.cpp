/*
 * Computes the CRC-32 of everything before the last four bytes and compares it with the value
 * stored there, so a change in header or text is refused before a length is reported.
 */
#include "VifImage.h"

#include "Crc32.h"

namespace VifImage {

BOOL Check(const BYTE* pData, DWORD dwSize, DWORD* pdwBodyLength)
{
    if (!pData || dwSize < kMinSize)
        return FALSE;
    DWORD dwCovered = dwSize - kTrailerSize;
    DWORD dwCrc = Crc32Update(pData, dwCovered, 0xFFFFFFFF) ^ 0xFFFFFFFF;
    const BYTE* pTrailer = pData + dwCovered;
    DWORD dwStored = (DWORD)pTrailer[0] | (DWORD)pTrailer[1] << 8 | (DWORD)pTrailer[2] << 16 |
                     (DWORD)pTrailer[3] << 24;
    if (dwCrc != dwStored)
        return FALSE;
    // The smallest image, 96 bytes, gives 96 - 4 - 92 = 0, an empty text.
    if (pdwBodyLength)
        *pdwBodyLength = dwCovered - kHeaderSize;
    return TRUE;
}

}  // namespace VifImage
